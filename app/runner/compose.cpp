#include "app/runner/session.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "framework/common/main_thread_dispatcher.h"
#include "framework/common/tarn_setup.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/network_monitor.h"
#include "game/save/user_data_save.h"
#include "game/state/car_templates.h"

namespace app {

void ComposeApp() {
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
    // Makes the persistent saver that writes the player's stores when the app pauses or quits.
    engine::GameObject::Create("UserDataSave spawner")->AddComponent<game::AutoSpawnUserDataSave>();
  });
}

}  // namespace app
