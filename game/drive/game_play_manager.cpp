/*
 * Brings a drive up and puts its global state back when the scene goes. Awake resets the shared
 * statics, picks and builds the chosen car, then hands the car, camera and traffic references to
 * TheManager and the other components, and ends by starting the menu controller. Start follows
 * with the first-play event, the music and the daytime look. GetTargetMissionSignal reads the
 * event markers on demand and keeps nothing between calls.
 */
#include "game/drive/game_play_manager.h"

#include <limits>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/material.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/audio/audio_channel_so.h"
#include "game/drive/controls.h"
#include "game/drive/menu_controller.h"
#include "game/drive/nos.h"
#include "game/drive/scene_markers.h"
#include "game/drive/vehicle_camera.h"
#include "game/save/game_stats.h"
#include "game/save/user_tracking.h"
#include "game/garage/customize_update.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

// Every static a drive sets and that outlives its scene, back to its value outside a drive: no pedal,
// arrow or boost held, no drift mode, the airborne downforce on and new tyres. Run when a drive starts
// and when it ends, so a run left by any way out leaves nothing behind.
void ResetDriveStatics() {
  GasButton::pressed = false;
  NOS::pressed = false;
  ArrowsControlButton::rightInput = 0.f;
  ArrowsControlButton::leftInput = 0.f;
  TheManager::boosting = false;
  TheManager::driftMode = false;
  TheManager::driftExtremeMode = false;
  TheManager::dontApplyDownforce = false;
  TheManager::burnedTires = false;
}

}  // namespace

void GamePlayManager::Awake() {
  // An instance already registered keeps its place; a second manager still runs the rest of Awake.
  if (!ins_) ins_ = this;
  engine::Application::set_targetFrameRate(80);
  // The list is rebuilt from the tagged objects, so entries authored in the scene are dropped.
  // Start switches the collected ones off.
  nightObjects.clear();
  for (engine::GameObject* night : engine::GameObject::FindGameObjectsWithTag("no")) nightObjects.emplace_back(night);
  TheManager::currentScene = "Gameplay";
  TheManager::menu = false;
  ResetDriveStatics();
  const GameStats* stats = GameStats::Ins();
  // With no GameStats present the id comes straight from the saved preference, and is empty when
  // none was saved.
  TheManager::set_currentCarID(stats ? stats->CurrentCarID() : engine::PlayerPrefs::GetString("CurrentCarID", ""));
  engine::Time::set_timeScale(1.f);

  // Everything below relies on a built car, starting with the carObject() dereference on the next
  // line. When the car cannot be built, the menu controller is neither wired nor started here.
  if (!TheManager::CreateCarForGamePlay(carStartPositionMain.get(), customizeUpdate.get())) return;
  if (TrafficPlayerLink* link = trafficPlayerLink.get()) link->player = TheManager::carObject()->transform();
  TheManager::EnableCarSounds(true);
  VehicleCamera* rig = TheManager::vehicle_camera();
  if (rig) EventIconRotator::ct = rig->transform();
  TheManager::RefillNOSTank();

  if (rig) {
    engine::Camera* camera = rig->GetComponentInChildren<engine::Camera>(true);
    TheManager::mainGamePlayCam = camera;
    // A rig without a camera below it still gives a usable position: its own transform.
    TheManager::cameraPosition = camera ? camera->transform() : rig->transform();
  }
  TheManager::menuController = menuController;
  MenuController* controller = menuController.get();
  if (controller) controller->gpm = this;
  // Outside traffic mode the traffic object goes before the controller starts.
  if (!TheManager::trafficMode)
    if (engine::GameObject* traffic = trafficManager.get()) engine::Object::Destroy(traffic);
  // Last, so that InitAwake finds the car, the camera references and its gpm back reference
  // already set.
  if (controller) controller->InitAwake();
}

void GamePlayManager::Start() {
  // The saved flag is set right after the event is sent, so later drives skip this block.
  if (!UserTracking::GetTrackFirstOpenGamePlay()) {
    tarn::NetCallerAPI::LogEvent("gamestep_firstplay", {{"value", "0"}});
    UserTracking::CompleteTrackFirstOpenGamePlay();
  }
  if (!bgMusic.empty())
    if (auto* music = engine::Resources::Load<tarn::PlayListAudioChannelSO>(bgMusic)) music->Play();
  // The default name is stored in the field itself, so the field is filled in from here on even
  // when no material is set.
  if (mainBuildingAtlasDay.empty()) mainBuildingAtlasDay = "Misc/MainBuildingAtlasDay";
  if (mainBuildingMaterial) mainBuildingMaterial->SetTexture("_MainTex", mainBuildingAtlasDay);
  for (const auto& night : nightObjects)
    if (engine::GameObject* go = night.get()) go->SetActive(false);
}

void GamePlayManager::OnDestroy() { ResetDriveStatics(); }

// Scans for the smallest distance to the car, passing over speed cameras. With a speed camera at
// 80 m and other markers at 120 m and 200 m, the one at 120 m is returned; on a tie the earlier
// child wins.
EventProperties* GamePlayManager::GetTargetMissionSignal() const {
  engine::GameObject* parent = eventsParent.get();
  engine::GameObject* car = TheManager::carObject();
  if (!parent || parent->transform()->childCount() == 0) return nullptr;
  // A marker component sits on the first child of each entry under eventsParent, not on the entry
  // itself.
  auto markerOf = [](engine::Transform* child) -> EventProperties* {
    return child->childCount() > 0 ? child->GetChild(0)->GetComponent<EventProperties>() : nullptr;
  };
  EventProperties* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (engine::Transform* child : parent->transform()->children()) {
    EventProperties* marker = markerOf(child);
    // Without a car no marker qualifies, and the fallback below decides.
    if (!marker || marker->eventType == "SpeedCamera" || !car) continue;
    const float d = engine::Vector3::Distance(marker->transform()->position(), car->transform()->position());
    if (d < bestDistance) {
      bestDistance = d;
      best = marker;
    }
  }
  // The fallback takes the first entry whatever its type, so it can be a speed camera, or null
  // when that entry carries no marker.
  return best ? best : markerOf(parent->transform()->GetChild(0));
}

}  // namespace game
