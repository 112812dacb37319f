/*
 * Adds the driven distance to one stored total at each physics step and hands out a reward when
 * the total reaches the current mission's mark. FixedUpdate feeds the total to CheckCompletion,
 * which writes the reward down as pending, moves the mission record on and starts RewardRoutine.
 * The routine's time-out and the claim button both end in ClaimReward, while the payment itself
 * happens in PayPendingReward, which Awake also calls for a reward left from before. The
 * preference key ties these together: the caller that finds it and deletes it is the one that
 * pays.
 */
#include "game/garage/mission_mileage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "engine/text/rounding.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/common/load_scene_manager.h"
#include "game/drive/message_board.h"
#include "game/drive/vehicle_controller.h"
#include "game/events/event_popup.h"
#include "game/events/game_event_manager.h"
#include "game/garage/magnet_coin_control.h"
#include "game/garage/reward_offer.h"
#include "game/save/mission_mileage_data.h"
#include "game/save/user_inventory.h"
#include "game/save/user_mission.h"
#include "game/state/game_manager.h"
#include "game/state/resources_warpper.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

constexpr const char* kShowingCarKey = "Showing Car";

// Ownership is the value 1 stored under the car's own id; another value or an empty id counts as
// not owned.
bool CarOwned(const std::string& carId) { return !carId.empty() && engine::PlayerPrefs::GetInt(carId) == 1; }

// The mission record and the pending mark reach the preference file together.
void SaveNow() {
  UserMission::Save();
  if (!engine::PlayerPrefs::Save()) engine::Debug::LogWarning("[MissionMileage] The mission progress could not be saved");
}

// The one conversion behind the amount paid, logged and shown, so the three cannot differ.
int CashOf(const MissionMileageData& mission) { return engine::text::SaturateToInt(mission.CashReward.Value); }

// Faster than any car of the game goes, with every upgrade and nitro.
constexpr float kFastestSpeed = 1000.f;

// The shortest distance between one mission and the next (from 0 for the first).
float ShortestMission() {
  std::vector<float> marks;
  for (const MissionMileageData* mission : ResourcesWarpper::GetAllMissionMileageData())
    if (mission) marks.push_back(mission->RequireKilometer);
  std::sort(marks.begin(), marks.end());
  // Stays infinite when no mission has a mark above 0. Marks of 5 and 15 give gaps of 5 and 10, so
  // the answer is 5.
  float shortest = INFINITY;
  float from = 0.f;
  for (float mark : marks) {
    // Strictly greater, so that two missions at the same mark do not make a gap of 0, which would
    // refuse every step.
    if (mark > from) shortest = std::min(shortest, mark - from);
    from = std::max(from, mark);
  }
  return shortest;
}

// A step whose one physics step of driving is not a finite distance, or passes a whole mission, would
// pay missions nobody drove.
bool StepMakesSense(float delta) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(delta > 0.f) || !std::isfinite(delta)) return false;
  const float stepKm = kFastestSpeed / delta;
  // The finite check is needed on its own: with no missions the limit is infinite, and an infinite
  // step would pass the comparison. With a shortest mission of 5, a delta of 150 gives 1000 / 150
  // = 6.67 and is refused, while 1500 gives 0.67 and is accepted.
  return std::isfinite(stepKm) && stepKm <= ShortestMission();
}

}  // namespace

// ---- the pending reward ----

bool MissionMileage::PayPendingReward(int missionId) {
  if (!engine::PlayerPrefs::HasKey(kPendingRewardKey)) return false;
  const int pending = engine::PlayerPrefs::GetInt(kPendingRewardKey, -1);
  if (missionId >= 0 && pending != missionId) return false;
  // The mark goes before the lookup and on every path below, so an id with no mission behind it is
  // warned about once and not again at each start.
  engine::PlayerPrefs::DeleteKey(kPendingRewardKey);
  const MissionMileageData* mission = ResourcesWarpper::GetMissionMileageData(pending);
  if (!mission) {
    engine::Debug::LogWarning([&] { return engine::text::Format("[MissionMileage] No mission {0} for its pending reward", pending); });
  } else if (mission->IsCashReward()) {
    UserInventory::ChangeCurrency(CurrencyType::Cash, CashOf(*mission), true, false);
    engine::Debug::Log([&] {
      return engine::text::Format("[MissionMileage] Mission {0} reward paid: {1} cash", pending, CashOf(*mission));
    });
  } else {
    // The car does not become owned here. Only its id is noted, and ReloadNoti goes on counting it
    // until the car's own key holds 1.
    engine::PlayerPrefs::SetString(kShowingCarKey, mission->CarReward.CarId);
    engine::Debug::Log([&] {
      return engine::text::Format("[MissionMileage] Mission {0} reward: car {1} to collect", pending, mission->CarReward.CarId);
    });
  }
  SaveNow();
  return true;
}

// ---- MissionMileage ----

float MissionMileage::CurrentKilomter() const { return UserMission::GetKilometer(); }

std::string MissionMileage::ProgressText(float total, float requireKilometer) {
  return engine::text::Format("{0}/{1} KM", engine::text::ToString(total, "0.00"), engine::text::SaturateToInt(requireKilometer));
}

void MissionMileage::SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

void MissionMileage::Awake() {
  ins_ = this;
  if (const GameManager* manager = GameManager::Ins()) {
    // A remote value of 0 or less leaves the scene's step in place without a warning; only a
    // positive value that fails the check is logged.
    if (const float delta = manager->remoteCustomConfig().missionMileage_DeltaKM; delta > 0.f) {
      if (StepMakesSense(delta)) {
        _kilometerDelta = delta;
      } else {
        engine::Debug::LogWarning([&] {
          return engine::text::Format(
              "[MissionMileage] custom_config missionMileage_DeltaKM = {0} refused (one step of driving would "
              "not be a finite distance within a mission); the step stays {1}",
              delta, _kilometerDelta);
        });
      }
    }
  }
  // A reward announced in an earlier drive and never claimed is paid now.
  PayPendingReward();
  // Null once the stored id is past the last mission. Start then shows no message, and FixedUpdate
  // hides the view and counts nothing.
  _missionMileageData = ResourcesWarpper::GetMissionMileageData(UserMission::GetMissionMileageId());
  SetShown(_missionCompleteParent, false);
  SetShown(_missionRewardParent, false);
  SetShown(_btnClaim, false);
  SetShown(_missionView, false);
  ReloadNoti();
}

void MissionMileage::Start() {
  if (!_missionMileageData) return;
  const float left = _missionMileageData->RequireKilometer - CurrentKilomter();
  MessageBoard::ShowMessage("Drive " + engine::text::ToString(left, "0.0") + " KM to unlock New Reward!", 5.f);
}

void MissionMileage::OnDestroy() {
  // Another instance may have taken the slot in its Awake before this one is destroyed, so only
  // the current holder empties it.
  if (ins_.get() == this) ins_ = nullptr;
}

void MissionMileage::FixedUpdate() {
  const GameEventManager* events = _gameEventManager.get();
  // Distance driven during an event does not count. The last test keeps a zero, negative or NaN
  // step out of the division below.
  if ((events && events->IsPlayEvent()) || !_missionMileageData || !(_kilometerDelta > 0.f)) {
    SetShown(_missionView, false);
    return;
  }
  // A reference into the mission record, so the addition below changes the stored total itself.
  float& total = UserMission::GetMissionData().Mileage.Kilometer;
  // The step is a divisor: at 200000, a speed of 100 adds 0.0005 per physics step.
  if (const VehicleController* car = TheManager::vehicle_controller.get()) {
    // The stored total stays a finite number whatever one step measured.
    const float next = total + car->speed / _kilometerDelta;
    if (std::isfinite(next)) total = next;
  }
  const float required = _missionMileageData->RequireKilometer;
  if (engine::Text* text = _currentKilometerTxt.get()) text->set_text(ProgressText(total, required));
  // A total of 4.996 against 5 fills 0.9992 of the bar; a mission that requires nothing shows a
  // full bar instead of dividing by zero.
  if (engine::Image* fill = _missionFillImage.get()) fill->set_fillAmount(required > 0.f ? total / required : 1.f);
  SetShown(_missionView, !_isShowReward);
  const EventPopup* popup = _eventPopup.get();
  // An active event popup only postpones completion. The total keeps growing, and the same check
  // runs again at the next step.
  if (!popup || !popup->event_IsActive) CheckCompletion(total);
}

void MissionMileage::CheckCompletion(float total) {
  // One reward shows at a time; the next mission completes once it is paid.
  if (_isShowReward || !_missionMileageData || total < _missionMileageData->RequireKilometer) return;
  const MissionMileageData* done = _missionMileageData;
  // Written down before anything shows, so that leaving now cannot lose it.
  PayPendingReward();
  // The key holds a single id, so the call above settles an older mark that this write would
  // otherwise overwrite.
  engine::PlayerPrefs::SetInt(kPendingRewardKey, done->Id());
  UserMission::CompleteMissionMileage();
  SaveNow();
  _cacheMissionMileageData = done;
  _routineReward = StartCoroutine(RewardRoutine(done));
  tarn::NetCallerAPI::LogEvent(engine::text::Format("mission_mileage_complete_{0}", done->Id()));
  // Read after CompleteMissionMileage has moved the stored id on; the finished mission stays
  // reachable through the cache until it is claimed.
  _missionMileageData = ResourcesWarpper::GetMissionMileageData(UserMission::GetMissionMileageId());
}

void MissionMileage::ShowRewardStart(const MissionMileageData& mission) {
  const bool car = mission.IsCarReward();
  if (engine::Image* icon = _carRewardIcon.get()) {
    icon->set_sprite(mission.CarReward.CarIcon);
    // Both icons stay active, and the alpha alone picks the one that is seen.
    icon->set_color(car ? engine::Color(1.f, 1.f, 1.f, 1.f) : engine::Color(1.f, 1.f, 1.f, 0.f));
  }
  if (engine::Image* icon = _cashRewardIcon.get())
    icon->set_color(car ? engine::Color(1.f, 1.f, 1.f, 0.f) : engine::Color(1.f, 1.f, 1.f, 1.f));
  // While this is set, CheckCompletion starts no other reward and the claim button accepts taps.
  _isShowReward = true;
  SetShown(_missionView, false);
  SetShown(_performanceParent, false);
  SetShown(_missionCompleteParent, true);
  if (engine::Text* text = _titleText.get()) text->set_text(mission.Title);
  if (engine::Text* text = _descriptionText.get()) text->set_text(mission.Description);
}

engine::Routine MissionMileage::RewardRoutine(const MissionMileageData* mission) {
  ShowRewardStart(*mission);
  co_await engine::WaitForSeconds{kBannerSeconds};
  SetShown(_missionCompleteParent, false);
  SetShown(_btnClaim, true);
  SetShown(_missionRewardParent, true);
  co_await engine::WaitForSeconds{kRewardPanelSeconds};
  // Reached only when nobody taps during the panel's ten seconds, because a claim stops this
  // routine.
  ClaimReward(false);
}

void MissionMileage::ClaimReward(bool tap) {
  SetShown(_missionRewardParent, false);
  SetShown(_missionView, true);
  SetShown(_performanceParent, true);
  SetShown(_btnClaim, false);
  if (_routineReward.running()) StopCoroutine(_routineReward);
  _routineReward = {};
  const MissionMileageData* mission = _cacheMissionMileageData;
  if (!mission) return;
  // Cleared before paying, so a second call returns above without a payment, an event or a scene
  // load.
  _cacheMissionMileageData = nullptr;
  // Only the first of the claim and the time-out finds the reward still pending.
  const bool paid = PayPendingReward(mission->Id());
  if (paid && mission->IsCashReward()) {
    const int value = CashOf(*mission);
    // The cash has already been added by PayPendingReward; these calls only receive the amount for
    // display and the follow-up offer.
    if (MagnetCoinControl* coins = MagnetCoinControl::Ins()) coins->Play();
    GoldFly::Show(value);
    MoreGold::ShowAdsMoreGold(value);
  }
  // Only a tap leaves for the garage. After a time-out the player goes on driving, and the car
  // stays noted for later.
  if (mission->IsCarReward() && tap && !tarn::LoadSceneManager::IsLoading())
    tarn::LoadSceneManager::Instance()->LoadScene("Garage");
  if (tap) {
    tarn::NetCallerAPI::LogEvent(engine::text::Format("mileage_click_claim_{0}", mission->Id()));
    tarn::NetCallerAPI::FA_Show(kClaimPlacement);
  }
  // From the next physics step the progress view may show and a mission already passed may
  // complete.
  _isShowReward = false;
  ReloadNoti();
}

void MissionMileage::ReloadNoti() {
  const float total = CurrentKilomter();
  int count = 0;
  // Goes through all missions and not just the current one, so a car reached long ago keeps
  // counting until it is owned.
  for (const MissionMileageData* mission : ResourcesWarpper::GetAllMissionMileageData())
    if (mission->RequireKilometer <= total && mission->IsCarReward() && !CarOwned(mission->CarReward.CarId)) ++count;
  if (engine::Text* text = _notiTxt.get()) text->set_text(engine::text::Format("{0}", count));
  SetShown(_notiObj, count > 0);
}

// ---- MissionClaimButton ----

void MissionClaimButton::OnPointerClick(const engine::PointerEventData&) {
  if (MissionMileage* mission = target.get(); mission && mission->IsShowReward()) mission->ClaimReward(true);
}

}  // namespace game
