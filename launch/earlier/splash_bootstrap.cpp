/*
 * Runs a launch sequence as one coroutine chain: a bounded wait for Firebase, an unbounded one for
 * the network, then the SDKs, the remote splash settings with their ads, and the change of scene.
 * Start wires the services through Installer before it launches the chain, because the steps use
 * them without null checks. The settings step stores the parsed configuration that the scene step
 * later reads for the scene's name. The view and the pop-up are held as weak handles and looked up
 * at each use, so a missing one only costs its display. The last step may outlive the object
 * itself and then works from local copies.
 */
#include "launch/earlier/splash_bootstrap.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/json/json_utility.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "framework/ads/api/pu_layout.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/garage/garage_scene.h"
#include "launch/ad_storage.h"
#include "launch/earlier/splash_ads_runner.h"
#include "launch/earlier/splash_loading_view.h"
#include "launch/intro_transition.h"
#include "launch/launch_records_names.h"
#include "launch/splash_ad_handler.h"
#include "launch/splash_logger.h"
#include "launch/splash_tracking.h"

namespace AppBootstrap::Splash {

namespace {

constexpr double kFirebaseWaitSeconds = 5;
// While offline the link is looked at again this often (real time), so its return ends the wait.
constexpr double kNetworkRecheckSeconds = 1;
// Runs on scaled time, unlike the network recheck, so it stretches or halts with the time scale.
constexpr double kAfterSdkSeconds = 0.5;

}  // namespace

// A parse failure ends here as an exception and leaves as nullopt, so the caller treats a missing
// and a malformed record alike: no ads are run and the garage opens.
std::optional<SplashConfig> SplashConfigProvider::LoadSplashConfig() {
  const std::string text = ReadRemoteText(SplashConfigKey);
  if (text.empty()) return std::nullopt;
  try {
    return SplashConfig::FromJson(text);
  } catch (const std::exception& e) {
    SplashLogger::Error(
        [&] { return "Load " + std::string(SplashConfigKey) + " failed: malformed JSON (" + e.what() + ")"; });
    return std::nullopt;
  }
}

// Without a settings asset the answer is false and the live splash keeps the launch.
bool SplashBootstrap::Chosen() {
  const tarn::NetConfigsSO* settings = tarn::NetConfigsSO::Ins();
  return settings && settings->Splash_EarlierBootstrap();
}

// Joins prefix and step: "ff" and "_1_it" are logged as "ff_1_it". Being static, it can still be
// called after a scene load has destroyed the splash object.
void SplashBootstrap::Track(std::string_view suffix) {
  launch::LogLaunchEvent(std::string(TrackingPrefix()) + std::string(suffix));
}

void SplashBootstrap::ViewText(const std::string& text) const {
  if (SplashLoadingView* view = _view.get()) view->SetRealLoadingText(text);
}

// The order matters: the default network service is built on *_networkDetected, and the default
// ads runner takes the store and the configuration provider by reference, so those must exist
// first. An injected service replaces its default one by one; an empty slot gets the default.
void SplashBootstrap::Installer() {
  _networkDetected = std::make_unique<NetworkDetected>(_networkTimeoutSeconds);
  _networkService = injected_.network ? injected_.network : std::make_shared<SplashNetworkService>(*_networkDetected);
  _sdkInitializationService = injected_.sdk ? injected_.sdk : std::make_shared<SplashSdkInitializationService>();
  _configProvider = injected_.configProvider ? injected_.configProvider : std::make_shared<SplashConfigProvider>();
  _sceneTransitionService =
      injected_.sceneTransition ? injected_.sceneTransition : std::make_shared<SplashSceneTransitionService>();
  // store_ never owns. It points either at the asset set in the scene or at the fallback held by
  // runtimeStore_, which therefore has to live as long as store_ is used.
  store_ = _adStorageService;
  if (!store_) {
    SplashLogger::Warn("AdStorageService asset is missing, creating runtime instance");
    runtimeStore_ = std::make_unique<AdStorageService>();
    store_ = runtimeStore_.get();
  }
  // Comes before the early return below, so the store is initialized for an injected runner too.
  store_->Initialize();
  if (injected_.adsRunner) {
    _adsRunner = injected_.adsRunner;
    return;
  }
  std::vector<std::shared_ptr<ISplashAdHandler>> handlers{std::make_shared<SplashPUAdHandler>(),
                                                          std::make_shared<SplashFAAdHandler>()};
  _adsRunner = std::make_shared<SplashAdsRunner>(std::move(handlers), _puLayoutTemplate, *store_, *_configProvider);
}

void SplashBootstrap::Start() {
  // Stands aside unless the settings choose the earlier splash.
  if (!Chosen()) return;
  Installer();
  // Start cannot await, so the chain is let go here; the token, cancelled when this object is
  // destroyed, is what ends it early.
  RunAsync(GetCancellationTokenOnDestroy()).Forget();
}

engine::Task<> SplashBootstrap::RunAsync(engine::CancellationToken token) {
  engine::Task<> firebase = WaitFirebaseInitializeOrTimeOut(token);
  co_await firebase;
  engine::Task<> network = WaitNetworkConnection(token);
  co_await network;
  engine::Task<> sdk = WaitSdkInitialization(token);
  co_await sdk;
  engine::Task<> settings = UpdateRemoteSettingsAsync(token);
  co_await settings;
  engine::Task<> next = HandleSceneTransitionAsync(token);
  co_await next;
}

// Does not report which condition ended the wait, because the launch goes on either way. A wait
// begun at time 2 gives up at 7. The remote configuration is looked up anew on each poll, so an
// instance created during the wait still counts.
engine::Task<> SplashBootstrap::WaitFirebaseInitializeOrTimeOut(engine::CancellationToken token) {
  const double until = engine::Time::timeAsDouble() + kFirebaseWaitSeconds;
  auto readyOrLate = [until] {
    const tarn::RemoteConfig* remote = tarn::RemoteConfig::Ins();
    return (remote && remote->IsFirebaseInitialized()) || engine::Time::timeAsDouble() >= until;
  };
  co_await engine::WaitUntilAsync(readyOrLate, token);
}

// Starts one check without awaiting it and reports only its failure; going on once online is left
// to the loop in WaitNetworkConnection. The callback holds a weak handle because the answer may
// come after the splash is gone.
void SplashBootstrap::TryConnectInternet(engine::CancellationToken token) {
  if (engine::GameObject* popup = _noInternetPopup.get()) popup->SetActive(false);
  engine::WeakRef<SplashBootstrap> self = this;
  _networkService
      ->WaitUntilInternetAvailableAsync(
          [self](const NetworkDetected::Status& status) {
            SplashBootstrap* bootstrap = self.get();
            if (!bootstrap || status.IsInternetAvailable()) return;
            if (engine::GameObject* popup = bootstrap->_noInternetPopup.get()) popup->SetActive(true);
            bootstrap->ViewText("No internet. Turn it on for the best gameplay experience.");
            bootstrap->Track("_1_w_it_f");
          },
          token)
      .Forget();
}

engine::Task<> SplashBootstrap::WaitNetworkConnection(engine::CancellationToken token) {
  Track("_1_it");
  if (SplashLoadingView* view = _view.get()) view->SetView("System checking for Internet Connection", 0.1f);
  TryConnectInternet(token);
  ISplashNetworkService* service = _networkService.get();
  auto online = [service] { return service->GetNetworkStatus().HasInternet; };
  // One check would leave a splash that started offline waiting for ever: look again while offline,
  // and take the pop-up down once the link is back.
  while (!online()) {
    // Real time keeps the rechecks going even at time scale 0.
    engine::Task<> pause = engine::Delay(kNetworkRecheckSeconds, engine::TimeKind::Realtime, token);
    co_await pause;
    // The empty callback keeps rechecks silent: the pop-up and the "_1_w_it_f" event come from the
    // first check alone, however long the link stays down.
    engine::Task<> check = service->WaitUntilInternetAvailableAsync({}, token);
    co_await check;
  }
  if (engine::GameObject* popup = _noInternetPopup.get()) popup->SetActive(false);
  Track("_1_it_d");
}

// Sets no time limit of its own: while the SDK service is not ready, the launch stays here and
// "_2_sdk_d" is not tracked.
engine::Task<> SplashBootstrap::WaitSdkInitialization(engine::CancellationToken token) {
  ViewText("System downloading game content");
  if (SplashLoadingView* view = _view.get()) view->StartFakeLoading(0.1f, 0.2f, 2.f);
  engine::Task<> ready = _sdkInitializationService->WaitUntilReadyAsync(token);
  co_await ready;
  engine::Task<> settle = engine::Delay(kAfterSdkSeconds, engine::TimeKind::Scaled, token);
  co_await settle;
  if (SplashLoadingView* view = _view.get()) view->StopLoadingAndCompleteLoading("Game content downloaded");
  Track("_2_sdk_d");
}

engine::Task<> SplashBootstrap::UpdateRemoteSettingsAsync(engine::CancellationToken token) {
  Track("_3_ads");
  ViewText("Updating splash remote settings");
  _splashConfig = _configProvider->LoadSplashConfig();
  // Leaves before the ads run and before "_3_ads_d" is tracked, but the scene step still follows.
  if (!_splashConfig) {
    SplashLogger::Warn("Splash config is null");
    co_return;
  }
  // The bar takes at least one second: seconds 0.2 gives 1, seconds 4 gives 4. It goes on from
  // 0.2, where the SDK step's range ended.
  if (SplashLoadingView* view = _view.get()) view->StartFakeLoading(0.2f, 0.9f, std::max(_splashConfig->seconds, 1.f));
  SplashLogger::Log([&] {
    return engine::text::Format("Splash config parsed seconds={0} adsCount={1}", _splashConfig->seconds,
                                static_cast<int>(_splashConfig->adEntryLoadings.size()));
  });
  engine::Task<> ads = _adsRunner->RunAsync(_splashConfig, token);
  co_await ads;
  if (SplashLoadingView* view = _view.get()) view->StopLoadingAndCompleteLoading("Remote settings updated");
  SplashLogger::Log("UpdateRemoteSettings complete");
  Track("_3_ads_d");
}

std::string SplashBootstrap::ResolveNextSceneName() const {
  if (!_splashConfig) return {};
  std::string name = _splashConfig->nextSceneName;
  // A blank first-open name does not override: with nextSceneName "Drive" and no first-open name,
  // a first open also goes to "Drive".
  if (IsFirstOpenSession && !_splashConfig->firstOpenNextSceneName.empty())
    name = _splashConfig->firstOpenNextSceneName;
  SplashLogger::Log([&] {
    return engine::text::Format("Resolved splash next scene firstOpenSession={0} sceneName={1}", IsFirstOpenSession,
                                name);
  });
  // Remote text names the scene: only a scene the app knows, and not the launch again, is loaded.
  return NextSceneOr(name, {}, game::kGarageScene, "splash next");
}

engine::Task<> SplashBootstrap::HandleSceneTransitionAsync(engine::CancellationToken token) {
  Track("_4_next_scene");
  ViewText("Opening next scene");
  if (SplashLoadingView* view = _view.get()) view->StartFakeLoading(0.9f, 1.f, 1.5f);
  // A deferred ad has two possible moments. This one is awaited before the load, while the splash
  // is still present; the other comes after the next scene has started.
  if (_adsRunner->PendingDeferredTrigger() == AdShowTriggerType::OnCloseAndNextScene) {
    SplashLogger::Log("Handling deferred app launcher on close and next scene");
    engine::Task<> shown = _adsRunner->CheckAndShowDeferredAsync(AdShowTriggerType::OnCloseAndNextScene, token);
    co_await shown;
  }
  // Fixed in a local before the load, since the token, the late ad and the final clean-up must all
  // follow the same decision.
  const bool keepAlive = _adsRunner->PendingDeferredTrigger() == AdShowTriggerType::OnNextSceneStarted;
  // Keeping the root carries everything below it, this object included, over the scene change.
  if (keepAlive) DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
  _adsRunner->OnEndSceneHideAd();
  // Without a configuration there is no scene to name; the garage still follows.
  std::string scene = ResolveNextSceneName();
  if (scene.empty()) scene = KnownSceneOr(scene, game::kGarageScene, "splash next");
  // The load replaces the splash scene, and this object with it unless kept: from here on it is reached
  // through a handle only, and the load itself is not cancelled by that destruction.
  std::shared_ptr<ISplashAdsRunner> runner = _adsRunner;
  // Together with the runner above, this copy lives in the coroutine's frame, so both services
  // outlast this object's own pointers to them.
  std::shared_ptr<ISplashSceneTransitionService> transition = _sceneTransitionService;
  engine::WeakRef<SplashBootstrap> self = this;
  engine::Task<bool> load =
      transition->LoadNextSceneAsync(scene, keepAlive ? token : engine::CancellationToken::None());
  const bool loaded = co_await load;
  if (!loaded) {
    if (SplashBootstrap* alive = self.get())
      if (SplashLoadingView* view = alive->_view.get()) view->StopLoadingAndCompleteLoading("Next scene load failed");
    if (SplashBootstrap* alive = self.get()) alive->done_ = true;
    co_return;
  }
  if (keepAlive) {
    SplashLogger::Log("Handling deferred app launcher after next scene started");
    // The ad waits one more frame after the load. The token is still usable here because this
    // branch runs only when the object was kept.
    engine::Task<> frame = engine::NextFrameAsync(token);
    co_await frame;
    engine::Task<> shown = runner->CheckAndShowDeferredAsync(AdShowTriggerType::OnNextSceneStarted, token);
    co_await shown;
  }
  Track("_4_next_scene_d");
  // The handle is empty when the splash went with its scene, and then nothing is left to finish. A
  // kept object survived the load, so it has to be destroyed explicitly, after done_ is set.
  if (SplashBootstrap* alive = self.get()) {
    if (SplashLoadingView* view = alive->_view.get()) view->StopLoadingAndCompleteLoading("Next scene opened");
    alive->done_ = true;
    if (keepAlive) Destroy(alive->gameObject());
  }
}

void SplashBootstrap::MarkFirstOpenCompleted() {
  engine::PlayerPrefs::SetInt(FirstOpenCompletedKey, 1);
  engine::PlayerPrefs::Save();
}

}  // namespace AppBootstrap::Splash
