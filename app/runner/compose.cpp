#include "app/runner/ad_operations.h"
#include "app/runner/session.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/mono_behaviour.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/channels/rewarded_system.h"
#include "framework/common/main_thread_dispatcher.h"
#include "framework/common/tarn_setup.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/remoteconfig/network_monitor.h"
#include "game/save/user_data_save.h"
#include "game/state/car_templates.h"

namespace app {

namespace {
// Applies the settings asset's ad configuration and starts mediation, as the remote-configuration
// apply does once it has its values.
class DefaultAdConfigApply : public engine::MonoBehaviour {
 protected:
  void Start() override {
    tarn::AdsLogic* hub = tarn::AdsLogic::Ins();
    const tarn::NetConfigsSO* configs = tarn::NetConfigsSO::Ins();
    if (!hub || !configs) return;
    hub->InitAdsConfig(configs->AdsConfigsDefault());
    std::string mediation;
    for (const auto& core : configs->ListAdCoreInfos())
      if (core.Core() && core.Core()->AdCoreName() == hub->AdCoreName()) mediation = core.DefaultConfigs();
    hub->InitMediation(mediation);
  }
};
}  // namespace

void ComposeApp() {
  RegisterAdOperations();
  // Before the first scene: the dispatcher takes its host object and the flow log reads its preset.
  engine::Engine::AddStartupHook(&tarn::MainThreadDispatcher::Bootstrap);
  engine::Engine::AddStartupHook(&tarn::NetFlowDebugSystem::InitConfigs);
  // Templates made by name: the saver of the player's stores and the catalogue's cars.
  engine::Engine::AddStartupHook([] { game::UserDataSave::RegisterTemplate(); });
  engine::Engine::AddStartupHook(&game::RegisterCarTemplates);

  // The first scene. Its persistent set-up object carries the framework across scenes; the launch
  // sequence fills the rest of the scene.
  engine::SceneManager::RegisterScene(kFirstScene, [] {
    auto* setup = engine::GameObject::Create("TARN_SETUP");
    setup->AddComponent<tarn::TARN_SETUP>();
    setup->AddComponent<tarn::NetworkMonitor>();
    auto* interstitial = setup->AddComponent<tarn::ForceAdSystem>();
    auto* rewarded = setup->AddComponent<tarn::RewardedSystem>();
    auto* hub = setup->AddComponent<tarn::AdsLogic>();
    hub->FA_ManagerIns = interstitial;
    hub->RW_ManagerIns = rewarded;
    setup->AddComponent<DefaultAdConfigApply>();
    // Makes the persistent saver that writes the player's stores when the app pauses or quits.
    engine::GameObject::Create("UserDataSave spawner")->AddComponent<game::AutoSpawnUserDataSave>();
  });
}

}  // namespace app
