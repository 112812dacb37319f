#include "launch/splash_bootstrap.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/json/json_utility.h"
#include "engine/text/format.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/api/pu_layout.h"
#include "framework/ads/bridge/ads_utility.h"
#include "framework/common/load_scene_manager.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/garage/garage_scene.h"
#include "launch/ad_storage.h"
#include "launch/earlier/splash_bootstrap.h"
#include "launch/first_session_data.h"
#include "launch/launch_records_names.h"
#include "launch/loading_view.h"
#include "launch/no_internet.h"
#include "launch/splash_logger.h"
#include "launch/splash_tracking.h"

namespace launch {

using AppBootstrap::Splash::SplashLogger;

namespace {

constexpr const char* kNativeSplashPos = "na";
constexpr const char* kInterstitialPos = "it";
constexpr const char* kNativeAfterInterPos = "naf";

// The record read from a text; nothing for an empty or unreadable one.
std::optional<SplashConfigV2> Parse(std::string_view text, std::string_view source) {
  if (text.empty()) return std::nullopt;
  try {
    return engine::JsonUtility::FromJson<SplashConfigV2>(text);
  } catch (const std::exception& e) {
    SplashLogger::Warn(
        [&] { return engine::text::Format("splash_config from {0} unreadable: {1}", source, e.what()); });
    return std::nullopt;
  }
}

// The settings asset's default text of the key.
std::string SettingsDefault() {
  const tarn::NetConfigsSO* settings = tarn::NetConfigsSO::Ins();
  if (!settings) return {};
  for (const auto& entry : settings->ListCustomRemoteConfigs())
    if (entry.Key() == SplashBoostrapV2::kConfigKey) return entry.Content();
  return {};
}

// A scene of the app that does not lead back to the launch, or the garage (with a warning).
void CheckScene(std::string& scene, std::string_view field) {
  scene = AppBootstrap::Splash::NextSceneOr(scene, {}, game::kGarageScene, field);
}

// A layout the scene left without references covers its own rectangle on the nearest canvas above it.
void BindLayout(tarn::PULayout* layout) {
  if (!layout || layout->Target()) return;
  layout->set_Target(dynamic_cast<engine::RectTransform*>(layout->gameObject()->transform()));
  if (!layout->Canvas()) layout->set_Canvas(layout->GetComponentInParent<engine::Canvas>());
}

// Runs one launch ad's part. A fault in it (a Java exception of the ad SDK, say) ends that part alone,
// logged, and the launch goes on. Once the token is cancelled the owner may be gone: the part then ends
// with the cancellation, whatever it ended with, so that nothing resumes into the owner.
engine::Task<> Contained(engine::Task<> part, std::string what, engine::CancellationToken token) {
  std::string fault;
  try {
    co_await part;
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    fault = e.what();
  } catch (...) {
    fault = "unknown error";
  }
  token.ThrowIfCancellationRequested();
  if (!fault.empty()) SplashLogger::Error([&] { return "Launch ad " + what + " failed, going on without it: " + fault; });
}

// The show event that ends a launch ad's show: "_s_e" for a success, "_s_m" for a missed show.
std::string ShowMark(const std::string& prefix, bool succeeded) { return prefix + (succeeded ? "_s_e" : "_s_m"); }

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

SplashConfigV2 SplashBoostrapV2::ReadConfig(std::string_view remoteText) {
  std::optional<SplashConfigV2> config = Parse(remoteText, "remote");
  if (!config) {
    SplashLogger::Warn("splash_config missing or malformed, using the settings default");
    config = Parse(SettingsDefault(), "settings");
  }
  if (!config) {
    SplashLogger::Warn("splash_config settings default missing or malformed, launching without ads");
    config = SplashConfigV2{};
  }
  CheckScene(config->firstOpenNextScene, "splash_config firstOpenNextScene");
  CheckScene(config->nextScene, "splash_config nextScene");
  return *config;
}

void SplashBoostrapV2::Awake() {
  BindLayout(_nativeSplashLayout.get());
  BindLayout(_nativeSplashAdmobLayout.get());
  tarn::AdsUtility::SetEnvironment("staging");
  FirstSessionData::CheckAndCacheFirstOpenData();
  FirstSessionData::EndFirstOpenSession();
  rectLoadFailed_ = tarn::NetEventSystem::OnRectLoadFailed().Subscribe(
      [this](const tarn::AdInfo& info, std::int32_t code, const std::string& message) {
        OnRectAdLoadFailed(info, code, message);
      });
}

void SplashBoostrapV2::Start() {
  // The settings may hand the launch to the earlier splash on the same scene.
  if (AppBootstrap::Splash::SplashBootstrap::Chosen()) return;
  RunSequence(lifetime_.Token()).Forget();
}

void SplashBoostrapV2::OnDestroy() {
  rectLoadFailed_.Disconnect();
  lifetime_.Cancel();
  ReleaseRepositories();
}

void SplashBoostrapV2::OnRectAdLoadFailed(const tarn::AdInfo& info, std::int32_t, const std::string&) {
  if (!_config) return;
  if (info.group == _config->preloadAd) _isNativePreloadFailed = true;
}

void SplashBoostrapV2::Progress(float target, float duration) {
  if (LoadingViewer* view = _loadingView.get()) view->SetProgress(target, duration);
}

engine::Task<> SplashBoostrapV2::RunSequence(engine::CancellationToken token) {
  if (_adStorageService) _adStorageService->Initialize();
  SplashLogger::Log("Bootstrap V2 start");
  Progress(0.1f, 0.5f);

  co_await WaitFirebaseInitialize(token);
  SplashLogger::Log("Firebase initialized");
  SplashTracking::Tracking("1_firebase_end");
  Progress(0.15f, 0.5f);

  SplashTracking::Tracking("2_internet_start");
  co_await WaitInternetTracking(token);
  Progress(0.2f, 0.5f);
  SplashTracking::Tracking("2_internet_end");
  SplashLogger::Log("Internet available");

  SplashTracking::Tracking("3_admob_start");
  co_await WaitFirebaseRemoteAndAdmobSdk(token);
  SplashTracking::Tracking("3_admob_end");
  SplashLogger::Log("Remote & Admob available");

  SplashTracking::Tracking("4_remote_start");
  SplashLogger::Log("Load remote config");
  LoadRemoteConfiguration();
  SplashLogger::Log("Load remote end");
  SplashTracking::Tracking("4_remote_end");

  co_await RunAdPhase(token);
  token.ThrowIfCancellationRequested();

  Progress(1.f, 0.25f);
  if (_nativeSplashRepository) tarn::NetCallerAPI::PU_Hide(_nativeSplashRepository->GroupName());
  ReleaseRepositories();

  // The first scene's own load behind the loading screen ends first, so the two loads never overlap;
  // a loading screen that never ends holds the launch no longer than its bound.
  const double loadingFrom = engine::Time::realtimeSinceStartupAsDouble();
  auto loading = [loadingFrom] {
    return tarn::LoadSceneManager::IsLoading() &&
           engine::Time::realtimeSinceStartupAsDouble() - loadingFrom < kLoadingScreenWaitBoundSeconds;
  };
  co_await engine::WaitWhileAsync(loading, token);
  const std::string& next = FirstSessionData::IsFirstOpen() ? _config->firstOpenNextScene : _config->nextScene;
  engine::SceneManager::LoadSceneAsync(next, engine::LoadSceneMode::Single);
  SplashTracking::Tracking("6_end_splash");
  SplashLogger::Log("Bootstrap V2 done");
}

engine::Task<> SplashBoostrapV2::WaitFirebaseInitialize(engine::CancellationToken token) {
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  auto ready = [start] {
    const tarn::RemoteConfig* remote = tarn::RemoteConfig::Ins();
    return (remote && remote->IsFirebaseInitialized()) ||
           engine::Time::realtimeSinceStartupAsDouble() - start + 1e-9 >= kFirebaseWaitBoundSeconds;
  };
  co_await engine::WaitUntilAsync(ready, token);
  const tarn::RemoteConfig* remote = tarn::RemoteConfig::Ins();
  if (!remote || !remote->IsFirebaseInitialized())
    SplashLogger::Warn([&] {
      return engine::text::Format("Firebase not initialized after {0} s, going on", kFirebaseWaitBoundSeconds);
    });
}

engine::Task<> SplashBoostrapV2::WaitInternetTracking(engine::CancellationToken token) {
  SplashLogger::Log("Waiting for internet...");
  // Without a watcher in the scene there is nothing to wait for.
  auto linked = [this] {
    const NoInternetTracking* tracking = _noInternetTracking.get();
    return !tracking || tracking->internetStatus() == InternetStatus::InternetAvailable;
  };
  co_await engine::WaitUntilAsync(linked, token);
}

engine::Task<> SplashBoostrapV2::WaitFirebaseRemoteAndAdmobSdk(engine::CancellationToken token) {
  SplashLogger::Log("Waiting Firebase remote & admob...");
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  auto ready = [start] {
    return (tarn::NetCallerAPI::RemoteConfig_IsFetchComplete() &&
            tarn::NetCallerAPI::AdmobMediation_IsInitComplete()) ||
           engine::Time::realtimeSinceStartupAsDouble() - start + 1e-9 >= kRemoteAndAdmobWaitBoundSeconds;
  };
  co_await engine::WaitUntilAsync(ready, token);
  const bool fetched = tarn::NetCallerAPI::RemoteConfig_IsFetchComplete();
  const bool admob = tarn::NetCallerAPI::AdmobMediation_IsInitComplete();
  if (!fetched || !admob)
    SplashLogger::Warn([&] {
      return engine::text::Format("Remote & Admob not ready after {0} s (remote={1} admob={2}), going on",
                                  kRemoteAndAdmobWaitBoundSeconds, fetched, admob);
    });
}

void SplashBoostrapV2::LoadRemoteConfiguration() {
  const std::string raw = tarn::NetCallerAPI::RemoteConfig_GetCustom(kConfigKey);
  _config = ReadConfig(raw);
  SplashLogger::Log([&] { return "Remote config loaded raw=" + raw; });
}

engine::Task<> SplashBoostrapV2::RunAdPhase(engine::CancellationToken token) {
  // A fault in the ads must not keep the player from the game: it is logged and the launch goes on.
  try {
    SplashTracking::Tracking("5_ads_start");
    Progress(0.8f, 30.f);
    SplashLogger::Log("Start load ads");
    // Started in this order; the loads run side by side.
    std::vector<engine::Task<>> branches;
    branches.push_back(NativeSplashBranch(token));
    branches.push_back(Contained(WaitInterSplashAndShowing(token), kInterstitialPos, token));
    branches.push_back(Contained(WaitNativeAfterInterSplashAndShowing(token), kNativeAfterInterPos, token));
    co_await engine::WhenAll(std::move(branches));

    const bool preload = FirstSessionData::IsFirstOpen() && !_config->preloadAd.empty();
    if (preload) {
      SplashLogger::Log([&] {
        return engine::text::Format("Start load PU {0} - {1}", _config->preloadAd, _config->preloadAdTimeOut);
      });
      tarn::NetCallerAPI::PU_InitManually(_config->preloadAd);
    }
    SplashLogger::Log("Start load end");
    Progress(0.8f, 0.25f);

    co_await ShowingInterstitialAndNativeAfterInter(token);

    Progress(1.f, _config->preloadAdTimeOut);
    SplashTracking::Tracking("5_ads_end");
    SplashLogger::Log("Start load next scene");
    if (preload) co_await WaitPreloadAd(token);
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    // The owner may be gone once the token is cancelled: then nothing more of the launch runs.
    token.ThrowIfCancellationRequested();
    SplashLogger::Error([&] { return std::string("Launch ads failed, going on: ") + e.what(); });
  }
}

engine::Task<> SplashBoostrapV2::NativeSplashBranch(engine::CancellationToken token) {
  co_await Contained(WaitNativeSplashAndShowing(token), kNativeSplashPos, token);
  // Whatever ended the native splash, a fault included, the full-screen native load may start.
  _isNativeSplashLoaded = true;
}

engine::Task<> SplashBoostrapV2::WaitPreloadAd(engine::CancellationToken token) {
  const double start = engine::Time::timeAsDouble();
  const double limit = std::max(0.f, _config->preloadAdTimeOut);
  auto settled = [this, start, limit] {
    return tarn::NetCallerAPI::PU_AbleToShow(_config->preloadAd) || _isNativePreloadFailed ||
           engine::Time::timeAsDouble() - start + 1e-9 >= limit;
  };
  co_await engine::WaitUntilAsync(settled, token);
}

tarn::PULayout* SplashBoostrapV2::ChooseNativeSplashLayout() const {
  const std::string& source = _nativeSplashRepository->AdSourceAdapterClassName();
  const bool admob = !source.empty() && Lower(source).find(_admobAdapterRegex) != std::string::npos;
  return admob ? _nativeSplashAdmobLayout.get() : _nativeSplashLayout.get();
}

engine::Task<> SplashBoostrapV2::WaitNativeSplashAndShowing(engine::CancellationToken token) {
  if (_config->nativeSplashGroup.empty()) {
    _isNativeSplashLoaded = true;
    co_return;
  }
  _nativeSplashRepository = std::make_unique<PopupAdRepository>(
      _config->nativeSplashGroup, kNativeSplashPos, _config->nativeSplashLoadTimeOut, _config->nativeSplashShowTime);
  SplashTracking::Tracking("5_na_l_s");
  SplashLogger::Log([&] { return "Native splash load start group=" + _config->nativeSplashGroup; });
  const AdStatus status = co_await _nativeSplashRepository->LoadAsync(token);
  if (status != AdStatus::Loaded) {
    _isNativeSplashLoaded = true;
    SplashTracking::Tracking("5_na_l_m");
    co_return;
  }
  SplashLogger::Log("Native splash showing");
  SplashTracking::Tracking("5_na_l_e");
  SplashTracking::Tracking("5_na_s_s");
  _isNativeSplashLoaded = true;
  co_await Contained(_nativeSplashRepository->ShowAsync(ChooseNativeSplashLayout(), token), kNativeSplashPos, token);
  // A success is the paid impression the show waits for; a fault or the bound is a missed show.
  SplashTracking::Tracking(ShowMark("5_na", _nativeSplashRepository->PaidSeen()));
  SplashLogger::Log("Native splash shown & completed");
}

engine::Task<> SplashBoostrapV2::WaitInterSplashAndShowing(engine::CancellationToken token) {
  _interstitialAdRepository = std::make_unique<InterstitialAdRepository>(kInterstitialPos, _config->interSplashAdUnitId,
                                                                         _config->interLoadAdTimeout);
  SplashTracking::Tracking("5_it_l_s");
  SplashLogger::Log([&] { return "Interstitial splash load start group=" + _config->interSplashAdUnitId; });
  const AdStatus status = co_await _interstitialAdRepository->LoadAsync(token);
  SplashLogger::Log([&] { return engine::text::Format("Interstitial splash load status={0}", AdStatusName(status)); });
  SplashTracking::Tracking(status == AdStatus::Loaded ? "5_it_l_e" : "5_it_l_m");
}

engine::Task<> SplashBoostrapV2::WaitNativeAfterInterSplashAndShowing(engine::CancellationToken token) {
  if (_config->nativeAfterInterGroup.empty()) co_return;
  auto splashSettled = [this] { return _isNativeSplashLoaded; };
  co_await engine::WaitUntilAsync(splashSettled, token);
  _nativeForceAdRepository = std::make_unique<NativeForceAdRepository>(
      kNativeAfterInterPos, _config->nativeAfterInterGroup, _config->nativeAfterInterLoadTimeout);
  SplashTracking::Tracking("5_naf_l_s");
  SplashLogger::Log([&] { return "Native after interstitials load start group=" + _config->nativeAfterInterGroup; });
  const AdStatus status = co_await _nativeForceAdRepository->LoadAsync(token);
  SplashLogger::Log([&] {
    return engine::text::Format("Native after interstitials load status={0} timeout={1}", AdStatusName(status),
                                _config->nativeAfterInterLoadTimeout);
  });
  SplashTracking::Tracking(status == AdStatus::Loaded ? "5_naf_l_e" : "5_naf_l_m");
}

engine::Task<> SplashBoostrapV2::ShowingInterstitialAndNativeAfterInter(engine::CancellationToken token) {
  // A fault while the interstitial was made leaves no repository: it is skipped like a failed load.
  const std::string pos = _interstitialAdRepository ? _interstitialAdRepository->Position() : kInterstitialPos;
  // The status now, not the load's outcome: an ad that loaded after its time-out is shown.
  if (_interstitialAdRepository && _interstitialAdRepository->Status() == AdStatus::Loaded) {
    SplashLogger::Log([&] { return "Interstitial " + pos + " splash showing"; });
    SplashTracking::Tracking("5_" + pos + "_s_s");
    std::vector<engine::Task<>> shows;
    shows.push_back(Contained(_interstitialAdRepository->ShowAsync(token), pos, token));
    shows.push_back(Contained(CallShowingNativeAfterInter(token), kNativeAfterInterPos, token));
    co_await engine::WhenAll(std::move(shows));
    SplashLogger::Log([&] { return "Interstitial " + pos + " splash showing completed"; });
    // A success is the close the show waits for; a fault, a failed show or the bound is a missed show.
    SplashTracking::Tracking(ShowMark("5_" + pos, _interstitialAdRepository->ClosedSeen()));
  } else {
    SplashLogger::Log([&] { return "Interstitial " + pos + " load failed skipped"; });
    co_await Contained(CallShowingNativeAfterInter(token), kNativeAfterInterPos, token);
  }
}

engine::Task<> SplashBoostrapV2::CallShowingNativeAfterInter(engine::CancellationToken token) {
  if (!_nativeForceAdRepository) {
    SplashLogger::Log("Native after inter skipped");
    co_return;
  }
  const std::string pos = _nativeForceAdRepository->Position();
  if (_nativeForceAdRepository->Status() != AdStatus::Loaded) {
    SplashLogger::Log([&] { return "Native after inter " + pos + " load failed skipped"; });
    co_return;
  }
  SplashLogger::Log([&] { return "Native after interstitials " + pos + " splash showing"; });
  SplashTracking::Tracking("5_" + pos + "_s_s");
  co_await Contained(_nativeForceAdRepository->ShowAsync(token), pos, token);
  SplashLogger::Log([&] { return "Native after interstitials " + pos + " splash showing completed"; });
  // A refused show, a failed one or one never closed is a missed show.
  SplashTracking::Tracking(ShowMark("5_" + pos, _nativeForceAdRepository->ClosedSeen()));
}

void SplashBoostrapV2::ReleaseRepositories() {
  if (_nativeSplashRepository) _nativeSplashRepository->ReleaseSubscriptions();
  if (_interstitialAdRepository) _interstitialAdRepository->ReleaseSubscriptions();
  if (_nativeForceAdRepository) _nativeForceAdRepository->ReleaseSubscriptions();
}

}  // namespace launch
