#include "game/drive/game_play_manager.h"

#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "game/drive/vehicle_camera.h"
#include "game/save/game_stats.h"
#include "game/state/car_customizer.h"
#include "game/state/the_manager.h"

namespace game {

void GamePlayManager::Awake() {
  TheManager::currentScene = "Gameplay";
  TheManager::menu = false;
  TheManager::driftExtremeMode = false;
  TheManager::driftMode = false;
  const GameStats* stats = GameStats::Ins();
  TheManager::set_currentCarID(engine::PlayerPrefs::GetString("CurrentCarID", stats ? stats->defaultCar : ""));
  engine::Time::set_timeScale(1.f);

  TheManager::CreateCarForGamePlay(carStartPoint.get(), customizeUpdate.get());
  TheManager::EnableCarSounds(true);
  TheManager::RefillNOSTank();

  if (VehicleCamera* rig = TheManager::vehicle_camera()) {
    engine::Camera* camera = rig->cam.get();
    TheManager::mainGamePlayCam = camera;
    TheManager::cameraPosition = camera ? camera->transform() : rig->transform();
  }
}

}  // namespace game
