#pragma once
// The onboarding intro of the first launch, run from the scene "Intro" (assets/Scenes/Intro.json).
//
// On its first frame it reads "intro_config" and "ads_info_config" and runs the configured screens in
// order. Each screen is drawn by the view of its entry's type ("IntroCanvas/IntroLayoutAL" for type 0,
// "IntroCanvas/IntroLayoutAR" for type 1), shows those of its launch ads that the store already has
// ready, starts loading the next screen's ads, counts down ("Next in 3s.", "Next in 2s.", ... on the
// view's "Countdown" line), then goes on by itself (AutoNext) or shows the Next button and waits for a
// tap on "IntroCanvas/IntroLayoutAL/Next" (or "IntroCanvas/IntroLayoutAR/Next"). After the last screen
// it hides the pop-up ads it left on screen and loads the scene "intro_config" names; a blank or
// unknown scene name, one that leads back to the launch or to the intro itself (or a missing or
// malformed configuration) logs and loads the garage instead.
// Steps are reported to Firebase Analytics as "ff_5_intro_init", "ff_5_intro_init_d",
// "ff_5_intro_<i>", "ff_5_intro_<i>_d", "ff_5_intro_next" and "ff_5_intro_next_d".

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "framework/ads/api/pu_layout.h"
#include "launch/ad_storage.h"
#include "launch/intro_layout_view.h"
#include "launch/intro_transition.h"
#include "launch/launch_records.h"
#include "launch/launch_records_provider.h"
#include "launch/splash_ad_handler.h"

namespace AppBootstrap::Splash {

// The scene name the intro is registered under.
inline constexpr const char* kIntroScene = "Intro";

// Registers the intro's scene and the component kinds its file names.
void RegisterIntroScene();

// Runs the intro's screens and then loads its next scene.
class IntroBootstrap : public engine::MonoBehaviour {
 public:
  // Where the intro goes when its configuration names no scene it can load.
  static constexpr std::string_view kFallbackScene = "Garage";

  // One ad a screen showed.
  struct ShownIntroAd {
    AdGroupType Type = AdGroupType::None;
    std::string GroupName;
    std::string Position;
  };

  int ExecutionOrder() const override { return -1000; }

  // Scene fields.
  engine::WeakRef<tarn::PULayout> _puLayoutTemplate;
  IAdStorage* _adStorageService = nullptr;  // the shared store asset; null = a store of its own
  std::vector<engine::WeakRef<IntroLayoutView>> _introLayoutViews;

  // Test seams, used before the object wakes.
  void UseConfigProvider(std::unique_ptr<RemoteConfigProvider> provider) { _configProvider = std::move(provider); }
  void UseSceneTransitionService(std::unique_ptr<ISplashSceneTransitionService> service) {
    _sceneTransitionService = std::move(service);
  }

  const std::optional<IntroConfig>& introConfig() const { return _introConfig; }
  IAdStorage* adStorage() const { return _adStorageService; }

 protected:
  void Awake() override { Installer(); }
  void Start() override;

 private:
  void Installer();
  void RegisterHandler(std::shared_ptr<ISplashAdHandler> handler);
  engine::Task<> RunAsync();
  void UpdateRemoteSettings();
  engine::Task<> RunIntroAsync();
  engine::Task<> HandleEntryActionAsync(engine::WeakRef<IntroLayoutView> view, const IntroEntry& entry);
  engine::Task<> LoadConfiguredNextSceneAsync();
  std::vector<ShownIntroAd> ShowReadyAds(const IntroEntry& entry, engine::CancellationToken token);
  std::vector<AdGroupEntry> ResolveIntroAdEntries(const IntroEntry* entry) const;
  bool TryResolveReadyResult(const AdGroupEntry& entry, SplashAdExecutionResult& result, std::string& reason) const;
  void PreloadNextIntroAds(std::size_t index, engine::CancellationToken token);
  void HideShownAds(const std::vector<ShownIntroAd>& shown) const;
  void ShowOnly(IntroLayoutView* view);
  void HideAllViews();
  std::shared_ptr<ISplashAdHandler> HandlerFor(AdGroupType type) const;

  std::optional<IntroConfig> _introConfig;
  std::optional<AdInfoConfig> _adInfoConfig;
  std::unique_ptr<RemoteConfigProvider> _configProvider;
  SplashAdShowContext _showContext;
  std::unique_ptr<ISplashSceneTransitionService> _sceneTransitionService;
  std::map<IntroLayoutType, engine::WeakRef<IntroLayoutView>> _viewByType;
  // Shared with the showings and preloads still running when the intro goes.
  std::map<AdGroupType, std::shared_ptr<ISplashAdHandler>> _handlersByType;
};

}  // namespace AppBootstrap::Splash
