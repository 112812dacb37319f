#include "app/runner/ad_operations.h"
#include "app/runner/session.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "framework/ads/api/ad_core_registry.h"
#include "framework/ads/api/ads_core_default.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/core/ad_core_main_android.h"
#include "framework/ads/channels/app_launch_system.h"
#include "framework/ads/channels/app_resume_system.h"
#include "framework/ads/channels/banner_system.h"
#include "framework/ads/channels/collap_system.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/channels/mrec_system.h"
#include "framework/ads/channels/popup_system.h"
#include "framework/ads/channels/rewarded_system.h"
#include "framework/audio/audio_player.h"
#include "framework/common/load_scene_manager.h"
#include "framework/common/main_thread_dispatcher.h"
#include "framework/common/tarn_setup.h"
#include "framework/debug/console_frame.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/country_region_checker.h"
#include "framework/remoteconfig/network_monitor.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/tracking/adjust_manager.h"
#include "framework/tracking/adjust_wrapper.h"
#include "framework/tracking/firebase_analytics_bridge.h"
#include "game/drive/drive_scene.h"
#include "game/drive/racekit/lap_race_scene.h"
#include "game/garage/garage_scene.h"
#include "game/garage/graphic_update.h"
#include "game/save/user_data_save.h"
#include "game/state/car_templates.h"
#include "game/state/game_manager.h"
#include "game/ui/loading/anim_load_scene.h"
#include "game/ui/loading/loading_manager.h"
#include "launch/intro_bootstrap.h"
#include "launch/splash_bootstrap_types.h"
#include "launch/splash_view_types.h"

namespace app {

namespace {

// The scene the engine boots into: it only hands over to the first scene, behind the loading screen.
class BootLoader : public engine::MonoBehaviour {
 protected:
  void Start() override { tarn::LoadSceneManager::Instance()->LoadScene(kFirstScene); }
};

// The no-op core asset: the ads hub runs it when the core "ads_config" names is not in the settings.
constexpr const char* kNoOpCoreAsset = "adcore_default_editor";

// The persistent set-up object of the first scene: the framework's services and the eight channel
// systems, wired to the ads hub before they wake, with its no-op core.
void BuildSetupObject() {
  auto* setup = engine::GameObject::Create("TARN_SETUP");
  setup->AddComponent<tarn::TARN_SETUP>();
  setup->AddComponent<tarn::NetworkMonitor>();
  auto* resume = setup->AddComponent<tarn::AppResumeSystem>();
  auto* launch = setup->AddComponent<tarn::AppLaunchSystem>();
  auto* interstitial = setup->AddComponent<tarn::ForceAdSystem>();
  auto* rewarded = setup->AddComponent<tarn::RewardedSystem>();
  auto* banner = setup->AddComponent<tarn::BannerSystem>();
  auto* mrec = setup->AddComponent<tarn::MrecSystem>();
  auto* popup = setup->AddComponent<tarn::PopUpSystem>();
  auto* collap = setup->AddComponent<tarn::CollapSystem>();
  auto* hub = setup->AddComponent<tarn::AdsLogic>();
  hub->AR_ManagerIns = resume;
  hub->AL_ManagerIns = launch;
  hub->FA_ManagerIns = interstitial;
  hub->RW_ManagerIns = rewarded;
  hub->BN_ManagerIns = banner;
  hub->Mrec_ManagerIns = mrec;
  hub->PU_ManagerIns = popup;
  hub->CL_ManagerIns = collap;
  hub->adsCoreDefault = engine::Resources::Load<tarn::AdsCoreDefault>(kNoOpCoreAsset);
  auto* checker = setup->AddComponent<tarn::CountryRegionChecker>();
  auto* remote = setup->AddComponent<tarn::RemoteConfig>();
  remote->countryRegionChecker = checker;
  tarn::CreateDebugOverlay();  // the debug console, kept across scenes like the set-up object
}

}  // namespace

void ComposeApp() {
  RegisterAdOperations();

  // Before the first scene: the dispatcher takes its host object and the flow log reads its preset.
  engine::Engine::AddStartupHook(&tarn::MainThreadDispatcher::Bootstrap);
  engine::Engine::AddStartupHook(&tarn::NetFlowDebugSystem::InitConfigs);
  // Templates made by name, and the attribution sink of ad revenue.
  engine::Engine::AddStartupHook([] {
    game::UserDataSave::RegisterTemplate();
    game::RegisterCarTemplates();
    game::RegisterDriveScene();
    game::RegisterGarageScene();
    AppBootstrap::Splash::RegisterIntroScene();
    game::racekit::RegisterLapRaceDemo();
    tarn::LoadSceneManager::RegisterTemplate();
    game::AnimLoadScene::RegisterTemplate();
    tarn::AudioPlayer::RegisterTemplate();
    game::LoadingManager::RegisterOverlayTemplates();
    tarn::AdjustWrapper::InstallRevenueSink();
    // The Android ad core, found by the settings asset's core list and the ads hub.
    tarn::AdCoreRegistry::RegisterKind<tarn::AdCore_MainAndroid>();
    // The splash's views and its launch sequence, as the first scene's file names them.
    launch::RegisterSplashViews();
    launch::RegisterSplashBootstrap();
  });
  // Analytics go through the bridge, which holds events until Firebase is ready; the set-up object's
  // debug-state refresh routes tracking.
  engine::Engine::AddStartupHook([] {
    tarn::NetEventsBinder::InstallTrackingRoutingHook();
    tarn::FirebaseAnalyticsBridge::SetReadinessSource(
        {[] {
           auto* remote = tarn::RemoteConfig::Ins();
           return remote && remote->IsFirebaseInitialized();
         },
         [](std::function<void()> handler) {
           return tarn::RemoteConfig::OnFirebaseInitialized().Subscribe(std::move(handler));
         }});
    tarn::NetEventsBinder::UseAnalyticsBridge();
  });

  engine::SceneManager::RegisterScene(kBootScene, [] {
    engine::GameObject::Create("BootLoader")->AddComponent<BootLoader>();
  });

  // The first scene: the persistent set-up object that carries the framework across scenes, built
  // here, and the splash's views with its launch sequence, authored in assets/Scenes/Splash.json.
  engine::SceneManager::RegisterScene(kFirstScene, [] {
    // Once per run: a splash loaded again finds the framework running and starts none of it twice
    // (a second remote configuration, ads hub and channels would each fetch, apply and subscribe).
    if (!tarn::TARN_SETUP::Ins()) BuildSetupObject();
    engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    // The graphics level the player chose applies from the first scene on.
    engine::GameObject::Create("Graphics")->AddComponent<game::GraphicUpdate>();
    engine::GameObject::Create("AdjustManager")->AddComponent<tarn::AdjustManager>();
    // Makes the persistent saver that writes the player's stores when the app pauses or quits.
    engine::GameObject::Create("UserDataSave spawner")->AddComponent<game::AutoSpawnUserDataSave>();
    engine::SceneFile::BuildFile(kFirstScene);
  });
}

}  // namespace app
