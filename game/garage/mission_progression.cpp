/*
 * Places a marker once enough distance has been driven, and when the car comes close to it, plays
 * a completion shot and pays cash. LoadNextMissionProgression picks the mission from the remote
 * list by the stored position; FixedUpdate counts the distance, spawns the marker and calls
 * Complete. Complete writes the reward down as pending, moves the record on and starts
 * CompleteRoutine. The end of that routine and the continue button both go through StopVideo,
 * which restores the drive and pays, and Awake pays what an earlier drive left pending.
 */
#include "game/garage/mission_progression.h"

#include <vector>

#include "engine/assets/asset_check.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/text/format.h"
#include "engine/text/rounding.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/drive/video_camera_manager.h"
#include "game/events/game_event_manager.h"
#include "game/garage/magnet_coin_control.h"
#include "game/garage/reward_offer.h"
#include "game/save/mission_mileage_data.h"
#include "game/save/money.h"
#include "game/save/user_data_save.h"
#include "game/save/user_inventory.h"
#include "game/save/user_mission.h"
#include "game/state/game_manager.h"
#include "game/state/resources_warpper.h"
#include "game/state/template_spawn.h"
#include "game/state/the_manager.h"

namespace game {

// The id comes from the asset's name, so renaming the asset changes the id that the remote list
// and the pending mark refer to.
int MissionProgressionData::Id() const { return MissionNumberInName(name(), kNamePrefix); }

void MissionProgressionData::CheckValues(engine::AssetCheck& check) { money::Check(check, "CashReward", CashReward); }

namespace {

// The group's object stays active. Raycasts are switched off along with the alpha, because an
// invisible group would otherwise still catch taps.
void SetGroup(const engine::WeakRef<engine::CanvasGroup>& group, bool shown) {
  if (engine::CanvasGroup* g = group.get()) {
    g->set_alpha(shown ? 1.f : 0.f);
    g->set_interactable(shown);
    g->set_blocksRaycasts(shown);
  }
}

void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

void SetCarCameraEnabled(bool enabled) {
  if (VehicleCamera* rig = TheManager::vehicle_camera())
    if (engine::Camera* camera = rig->cam.get()) camera->set_enabled(enabled);
}

}  // namespace

// Answers the amount paid, or nothing when no mark exists or it belongs to another mission; a
// negative id accepts the mark of any mission.
std::optional<int> MissionProgression::PayPendingReward(int missionId) {
  if (!engine::PlayerPrefs::HasKey(kPendingRewardKey)) return std::nullopt;
  const int pending = engine::PlayerPrefs::GetInt(kPendingRewardKey, -1);
  if (missionId >= 0 && pending != missionId) return std::nullopt;
  engine::PlayerPrefs::DeleteKey(kPendingRewardKey);
  // Stays empty when the pending id has no mission. The mark is removed all the same, and the
  // caller then shows no coins.
  std::optional<int> paid;
  if (const MissionProgressionData* mission = ResourcesWarpper::GetMissionProgressionData(pending)) {
    paid = engine::text::SaturateToInt(mission->CashReward);
    UserInventory::ChangeCurrency(CurrencyType::Cash, *paid, true, false);
    engine::Debug::Log([&] {
      return engine::text::Format("[MissionProgression] Mission {0} reward paid: {1} cash", pending, *paid);
    });
  } else {
    engine::Debug::LogWarning([&] {
      return engine::text::Format("[MissionProgression] No mission {0} for its pending reward", pending);
    });
  }
  UserDataSave::SavePayment();
  return paid;
}

void MissionProgression::Awake() {
  // A reward earned in an earlier drive whose cinematic never ended is paid now.
  PayPendingReward();
  const GameManager* manager = GameManager::Ins();
  if (!manager) return;
  const CustomConfig& config = manager->remoteCustomConfig();
  // The first marker has its own distance, and Complete switches to the second value for the later
  // ones. A remote value of 0 or less keeps the one already set.
  if (config.missionProgression_FirstRequireKM > 0.f) _requireStartMisison = config.missionProgression_FirstRequireKM;
  if (config.missionProgression_RequireKM > 0.f) _requireMisison = config.missionProgression_RequireKM;
}

void MissionProgression::Start() { LoadNextMissionProgression(); }

void MissionProgression::LoadNextMissionProgression() {
  // Emptied first, so each early return below leaves no mission and FixedUpdate places no further
  // marker.
  _missionProgressionData = nullptr;
  const int position = UserMission::GetMissionProgressionId();
  if (position < 0 || position > kLastPosition) return;
  const GameManager* manager = GameManager::Ins();
  // Static because the list is held by reference: without a manager it refers to this empty list,
  // and the size check then ends the chain.
  static const std::vector<MissionProgressionConfig> kNone;
  const std::vector<MissionProgressionConfig>& chain = manager ? manager->remoteCustomConfig().missionProgressions : kNone;
  // A remote list shorter than the chain ends the chain where it ends.
  if (static_cast<std::size_t>(position) >= chain.size()) {
    engine::Debug::Log([&] {
      return engine::text::Format("[MissionProgression] No mission configured at position {0}: the chain ends here", position);
    });
    return;
  }
  // The stored position is an index into the remote list, and the entry there names the mission,
  // so the order of play need not follow the ids.
  _missionProgressionData = ResourcesWarpper::GetMissionProgressionData(chain[static_cast<std::size_t>(position)].missionId);
}

void MissionProgression::FixedUpdate() {
  const VehicleController* car = TheManager::vehicle_controller.get();
  if (car) _currentKilometer += car->speed / kKilometreDivisor;
  // The empty marker reference makes this happen once per mission; if nothing was spawned, the
  // next step tries again.
  if (_missionProgressionData && !_wayPoint && _currentKilometer >= _requireStartMisison) {
    _wayPoint = detail::SpawnTemplate(_missionProgressionData->TargetMission);
    if (_wayPoint)
      engine::Debug::Log([&] {
        return engine::text::Format("[MissionProgression] Mission {0} marker placed", _missionProgressionData->Id());
      });
  }
  engine::GameObject* marker = _wayPoint.get();
  if (!marker || !car) return;
  // A straight-line distance between world positions, unlike the driven distance compared above.
  if (engine::Vector3::Distance(marker->transform()->position(), car->transform()->position()) <= _requireCompleteMisison)
    Complete();
}

void MissionProgression::Complete() {
  engine::GameObject* marker = _wayPoint.get();
  const MissionProgressionData* mission = _missionProgressionData;
  if (!marker || !mission) return;
  // A completion still showing is paid before the next begins.
  if (_missionProgressionDataCache) StopVideo();
  // Written down with the mission's record before anything shows, so that leaving now cannot lose it;
  // the routine may end, and pay, at once.
  PayPendingReward();
  // Only one id fits under the key, so the call above pays an older one before it is overwritten.
  engine::PlayerPrefs::SetInt(kPendingRewardKey, mission->Id());
  UserMission::CompleteMissionProgression();
  UserDataSave::SavePayment({&UserMission::Save});
  // Set before the routine starts, since the routine takes its texts from here and StopVideo takes
  // from here the mission to pay.
  _missionProgressionDataCache = mission;
  // Position and rotation are handed over by value, because the marker is destroyed below while
  // the routine may still be running.
  _routineComplete = StartCoroutine(
      CompleteRoutine(marker->transform()->position(), marker->transform()->rotation(), mission->Id()));
  _currentKilometer = 0.f;
  // From now on the regular distance applies, counted again from 0.
  _requireStartMisison = _requireMisison;
  tarn::NetCallerAPI::LogEvent(engine::text::Format("gamestep_checkpoint_{0}", mission->Id()), {{"value", "0"}});
  LoadNextMissionProgression();
  engine::Object::Destroy(marker);
  // Emptied so that FixedUpdate can place the marker of the next mission.
  _wayPoint = nullptr;
}

engine::Routine MissionProgression::CompleteRoutine(engine::Vector3 position, engine::Quaternion rotation, int pathIndex) {
  GameEventManager::TeleportCar(position, rotation);
  // The camera, the interface and the text group switched here are switched back in StopVideo, so
  // each way out of the shot has to pass through it.
  SetCarCameraEnabled(false);
  if (MenuController* menu = MenuController::Ins()) menu->ResetCarInputs();
  SetInterfaceShown(false);
  if (const MissionProgressionData* mission = _missionProgressionDataCache) {
    if (engine::Text* text = _titleText.get()) text->set_text(mission->Description);
    if (engine::Text* text = _descriptionText.get()) text->set_text(mission->Title);
  }
  SetShown(_tweenAnimationGroup, true);
  // Runs beside the shot, so the continue button can appear while this routine is still waiting.
  _routineContinue = StartCoroutine(ShowContinue());
  if (VideoCameraManager* video = _videoCameraManager.get()) {
    engine::Coroutine shot = video->Play(VideoGroup::EVideoOption::VIEW, pathIndex, 1.f, true, true);
    // Without a shot to wait for, the routine goes straight on to StopVideo, and the reward can be
    // paid within the call that started it.
    if (shot) co_await shot;
  }
  StopVideo();
}

engine::Routine MissionProgression::ShowContinue() {
  // Waits in real time, so a slowed or stopped game clock does not hold the button back.
  co_await engine::WaitForSecondsRealtime{kContinueDelay};
  SetShown(_continueBtn, true);
}

void MissionProgression::SetInterfaceShown(bool shown) {
  SetGroup(_gamePlayCanvas, shown);
  SetGroup(_eventPopupParent, shown);
}

void MissionProgression::StopVideo() {
  SetCarCameraEnabled(true);
  SetShown(_continueBtn, false);
  // Stopped so that a pending delay cannot bring the button back after the shot has been closed.
  if (_routineContinue.running()) StopCoroutine(_routineContinue);
  SetInterfaceShown(true);
  GameEventManager::FreeCarConstraints();
  SetShown(_tweenAnimationGroup, false);
  if (VideoCameraManager* video = _videoCameraManager.get()) video->StopVideo();
  // The continue button and the end of the shot both come here; only the first finds the reward pending.
  if (const MissionProgressionData* mission = _missionProgressionDataCache) {
    // Cleared before paying, so a later call only repeats the restoring steps above.
    _missionProgressionDataCache = nullptr;
    if (const std::optional<int> value = PayPendingReward(mission->Id())) {
      if (MagnetCoinControl* coins = MagnetCoinControl::Ins()) coins->Play();
      MoreGold::ShowAdsMoreGold(*value);
      GoldFly::Show(*value);
    }
  }
  // This method can be running inside that very routine, so it is stopped last, after the drive is
  // restored and the reward paid.
  if (_routineComplete.running()) StopCoroutine(_routineComplete);
}

void MissionProgressionContinue::OnPointerClick(const engine::PointerEventData&) {
  // Takes the same path as the natural end of the shot, so skipping pays just as waiting does.
  if (MissionProgression* mission = target.get()) mission->StopVideo();
}

}  // namespace game
