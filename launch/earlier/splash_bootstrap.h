#pragma once
// The earlier, configurable splash: checks the network, waits for the remote configuration and AdMob,
// runs the launch ads of its "splash_config" through its ads runner and opens the next scene, each step
// tracked as "ff"/"fo" + step. It runs only when the settings asset's splash_EarlierBootstrap chooses
// it over the live sequence; then the live one stands aside.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/task.h"
#include "launch/earlier/splash_config.h"
#include "launch/earlier/splash_network_service.h"
#include "launch/launch_records_provider.h"

namespace tarn {
class PULayout;
}

namespace AppBootstrap::Splash {

class AdStorageService;
class IAdStorage;
class ISplashAdsRunner;
class ISplashSceneTransitionService;
class SplashLoadingView;

// The remote records of the earlier splash: its "splash_config" besides the shared ones.
class SplashConfigProvider : public RemoteConfigProvider {
 public:
  static constexpr std::string_view SplashConfigKey = "splash_config";
  // None for an empty value; malformed text logs an error and gives none.
  std::optional<SplashConfig> LoadSplashConfig();
};

// The earlier splash's launch sequence, on the splash object beside the live one.
class SplashBootstrap : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view FirstOpenCompletedKey = "splash.first_open.completed";
  // Nothing sets it, so the earlier splash tracks "ff" and opens nextSceneName.
  static inline bool IsFirstOpenSession = false;
  // "fo" on a first open, else "ff".
  static std::string_view TrackingPrefix() { return IsFirstOpenSession ? "fo" : "ff"; }
  // Whether the settings asset chooses this splash over the live one.
  static bool Chosen();

  // Set in the scene.
  engine::WeakRef<SplashLoadingView> _view;
  engine::WeakRef<tarn::PULayout> _puLayoutTemplate;
  AdStorageService* _adStorageService = nullptr;
  engine::WeakRef<engine::GameObject> _noInternetPopup;
  int _networkTimeoutSeconds = 3;

  // Services a test puts in place before the first frame; the installer makes the others.
  struct Services {
    std::shared_ptr<ISplashNetworkService> network;
    std::shared_ptr<ISplashSdkInitializationService> sdk;
    std::shared_ptr<SplashConfigProvider> configProvider;
    std::shared_ptr<ISplashAdsRunner> adsRunner;
    std::shared_ptr<ISplashSceneTransitionService> sceneTransition;
  };
  void Inject(Services services) { injected_ = std::move(services); }

  void Installer();
  engine::Task<> WaitFirebaseInitializeOrTimeOut(engine::CancellationToken token);
  engine::Task<> WaitNetworkConnection(engine::CancellationToken token);
  void TryConnectInternet(engine::CancellationToken token);
  engine::Task<> WaitSdkInitialization(engine::CancellationToken token);
  engine::Task<> UpdateRemoteSettingsAsync(engine::CancellationToken token);
  engine::Task<> HandleSceneTransitionAsync(engine::CancellationToken token);
  // The configured next scene; a blank or unknown name gives the garage, with a warning.
  std::string ResolveNextSceneName() const;
  void MarkFirstOpenCompleted();
  void HandlerEndSceneDestroyAllAds() {}

  const std::optional<SplashConfig>& splashConfig() const { return _splashConfig; }
  // The sequence ran to its end (the next scene loaded or failed to).
  bool done() const { return done_; }

 protected:
  void Start() override;

 private:
  engine::Task<> RunAsync(engine::CancellationToken token);
  static void Track(std::string_view suffix);
  void ViewText(const std::string& text) const;

  std::optional<SplashConfig> _splashConfig;
  std::unique_ptr<NetworkDetected> _networkDetected;
  std::shared_ptr<ISplashNetworkService> _networkService;
  std::shared_ptr<ISplashSdkInitializationService> _sdkInitializationService;
  std::shared_ptr<SplashConfigProvider> _configProvider;
  std::shared_ptr<ISplashAdsRunner> _adsRunner;
  std::shared_ptr<ISplashSceneTransitionService> _sceneTransitionService;
  std::unique_ptr<AdStorageService> runtimeStore_;
  IAdStorage* store_ = nullptr;
  Services injected_;
  bool done_ = false;
};

}  // namespace AppBootstrap::Splash
