#pragma once
// The app's first scene turned into its first playable scene: waits for Firebase, a network link,
// the applied remote configuration and AdMob; reads "splash_config"; loads and shows the three launch
// ads; on a first launch gives the onboarding's pop-up group a bounded time; then loads the scene the
// configuration names for the first launch or for later ones. Every step is a launch event and moves
// the loading bar.
//
// Bounds: Firebase gets kFirebaseWaitBoundSeconds and the remote configuration with AdMob
// kRemoteAndAdmobWaitBoundSeconds of real time; past them the launch goes on with what is applied (the
// settings asset's defaults at worst) and logs a warning. The next scene waits for the first scene's
// own load behind the loading screen, at most kLoadingScreenWaitBoundSeconds. The wait for a network
// link has no bound: the connectivity guard shows the player why the launch waits. The whole sequence
// belongs to the splash object: destroying it cancels every wait and no scene is loaded afterwards.
// A fault in one launch ad (an exception of its SDK, say) ends that ad alone, logged, and the launch
// goes on with the others.
//
// A missing or malformed "splash_config" is replaced by the settings asset's default, and failing that
// by a record without launch ads; a next scene that is not a known scene of the app, or that would
// start the launch again (the boot scene, the splash), is replaced by the garage. Each replacement is
// logged.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/json/json_fields.h"
#include "launch/ad_repository.h"

namespace tarn {
class PULayout;
struct AdInfo;
}  // namespace tarn

namespace AppBootstrap::Splash {
class IAdStorage;
}  // namespace AppBootstrap::Splash

namespace launch {

class LoadingViewer;
class NoInternetTracking;

// The record of the custom remote key "splash_config".
struct SplashConfigV2 {
  std::string nativeSplashGroup;
  float nativeSplashShowTime = 0;
  float nativeSplashLoadTimeOut = 0;
  std::string preloadAd;
  float preloadAdTimeOut = 0;
  std::string interSplashAdUnitId;
  std::string interSplashBackupAdUnitId;
  float interLoadAdTimeout = 0;
  std::string nativeAfterInterGroup;
  float nativeAfterInterLoadTimeout = 0;
  std::string firstOpenNextScene;
  std::string nextScene;

  TARN_JSON_FIELDS(nativeSplashGroup, nativeSplashShowTime, nativeSplashLoadTimeOut, preloadAd, preloadAdTimeOut,
                   interSplashAdUnitId, interSplashBackupAdUnitId, interLoadAdTimeout, nativeAfterInterGroup,
                   nativeAfterInterLoadTimeout, firstOpenNextScene, nextScene)
};

// The launch sequence of the splash scene ("SplashBoostrapV2" in scene files). Runs once per start.
class SplashBoostrapV2 : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view kConfigKey = "splash_config";
  static constexpr double kFirebaseWaitBoundSeconds = 5;
  static constexpr double kRemoteAndAdmobWaitBoundSeconds = 10;
  static constexpr double kLoadingScreenWaitBoundSeconds = 10;

  // Set in the scene.
  AppBootstrap::Splash::IAdStorage* _adStorageService = nullptr;
  engine::WeakRef<LoadingViewer> _loadingView;
  engine::WeakRef<NoInternetTracking> _noInternetTracking;
  engine::WeakRef<tarn::PULayout> _nativeSplashLayout;
  engine::WeakRef<tarn::PULayout> _nativeSplashAdmobLayout;
  // Marks an AdMob ad source: plain containment in the lower-cased source name.
  std::string _admobAdapterRegex = "admob";

  // "splash_config" as the sequence reads it: the remote text, else the settings asset's default,
  // else a record without ads whose scenes are the garage; scene names checked against the known
  // scenes. Logs each replacement.
  static SplashConfigV2 ReadConfig(std::string_view remoteText);

  void OnRectAdLoadFailed(const tarn::AdInfo& info, std::int32_t code, const std::string& message);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Task<> RunSequence(engine::CancellationToken token);
  engine::Task<> WaitFirebaseInitialize(engine::CancellationToken token);
  engine::Task<> WaitInternetTracking(engine::CancellationToken token);
  engine::Task<> WaitFirebaseRemoteAndAdmobSdk(engine::CancellationToken token);
  void LoadRemoteConfiguration();
  engine::Task<> RunAdPhase(engine::CancellationToken token);
  engine::Task<> NativeSplashBranch(engine::CancellationToken token);
  engine::Task<> WaitNativeSplashAndShowing(engine::CancellationToken token);
  engine::Task<> WaitInterSplashAndShowing(engine::CancellationToken token);
  engine::Task<> WaitNativeAfterInterSplashAndShowing(engine::CancellationToken token);
  engine::Task<> ShowingInterstitialAndNativeAfterInter(engine::CancellationToken token);
  engine::Task<> CallShowingNativeAfterInter(engine::CancellationToken token);
  engine::Task<> WaitPreloadAd(engine::CancellationToken token);
  void Progress(float target, float duration);
  tarn::PULayout* ChooseNativeSplashLayout() const;
  void ReleaseRepositories();

  std::optional<SplashConfigV2> _config;
  std::unique_ptr<PopupAdRepository> _nativeSplashRepository;
  std::unique_ptr<InterstitialAdRepository> _interstitialAdRepository;
  std::unique_ptr<NativeForceAdRepository> _nativeForceAdRepository;
  bool _isNativeSplashLoaded = false;
  bool _isNativePreloadFailed = false;
  engine::CancellationTokenSource lifetime_;
  engine::Subscription rectLoadFailed_;
};

}  // namespace launch
