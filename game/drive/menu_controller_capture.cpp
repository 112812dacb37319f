// Speed cameras, pick-ups and locked areas of the drive controller.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/numbers.h"
#include "engine/text/rounding.h"
#include "engine/ui/graphic.h"
#include "game/drive/hud_panels.h"
#include "game/drive/menu_controller.h"
#include "game/drive/nos.h"
#include "game/drive/scene_markers.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/garage/magnet_coin_control.h"
#include "game/save/user_data_save.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

using Kind = UITweener::Kind;

// Speeds below this pass a camera unnoticed.
constexpr float kNoticedSpeed = 30.f;

void AddInt(const std::string& key, int amount) {
  // A missing key counts as 0, and the sum stops at the int limit instead of wrapping into a
  // negative total.
  engine::PlayerPrefs::SetInt(key, engine::AddSaturated(engine::PlayerPrefs::GetInt(key, 0), amount));
}

// Switches the panel on before its tweens restart. A null panel is skipped, so callers can pass
// what a weak reference returns without a test of their own.
void ShowTweened(engine::GameObject* panel, std::initializer_list<Kind> kinds) {
  if (!panel) return;
  panel->SetActive(true);
  for (Kind kind : kinds) hud::RestartTween(panel, kind);
}

// Null when there is no camera rig, so callers test the result. SpeedCamera moves this transform
// for the capture shot and DisableCapturedSpeed moves it back.
engine::Transform* CameraPivot() {
  VehicleCamera* rig = TheManager::vehicle_camera();
  return rig ? rig->transform()->Find("Pivot") : nullptr;
}

}  // namespace

// Fills the announcement for a speed camera and ignores markers with another event name. The
// required speed is converted with the manager's multiplier and rounded up: 160 at 0.621371 is
// 99.42 and reads "100 mph". A marker without a keeper announces 0.
void MenuController::EventInfo(engine::GameObject* marker) {
  EventProperties* properties = marker ? marker->GetComponent<EventProperties>() : nullptr;
  if (!properties || properties->eventName != "SpeedCamera") return;
  const auto* keeper = marker->GetComponent<SpeedCameraKeeper>();
  const float required = keeper ? keeper->requiredSpeed : 0.f;
  hud::SetText(fastEventNameLabel, "SPEED CAMERA");
  hud::SetText(fastEventPurposeLabel, std::to_string(engine::text::CeilToInt(required * TheManager::mileMultiplier)) +
                                          " " + TheManager::currentSpeedUnit);
  hud::SetText(fastEventCashLabel, std::to_string(properties->winCash));
  hud::SetActive(fastEventInfoParent, true);
}

// Judges one pass. The marker and requiredSpeed must be set on the controller beforehand, and
// without a car or a marker nothing happens. Speeds are compared in the car's own unit;
// mileMultiplier is applied just for the labels and the log. The capture branch freezes the scene
// and leaves it so until DisableCapturedSpeed runs.
void MenuController::SpeedCamera() {
  const VehicleController* car = vehicleController.get();
  if (!car) car = TheManager::vehicle_controller.get();
  EventProperties* camera = eventProperties.get();
  if (!car || !camera) return;
  currentSpeed = car->speed;
  // Reaching the limit exactly is enough: 120.5 against a required 120.5 is a capture.
  if (currentSpeed >= requiredSpeed) {
    UseTPSCamera();
    if (VehicleCamera* rig = TheManager::vehicle_camera()) rig->DisableShake();
    // The freeze keeps whatever scale ran before it (a slowed scene stays slowed when it goes on).
    if (!captureFrozen_) timeScaleBeforeCapture_ = engine::Time::timeScale();
    // DisableCapturedSpeed resumes and pays only while this is set. A second capture before that
    // finds it set and leaves the saved scale alone, which would otherwise be overwritten with 0.
    captureFrozen_ = true;
    engine::Time::set_timeScale(0.f);
    // The camera is destroyed below; what the continue button pays is kept here.
    const std::string eventType = camera->eventType;
    const std::string eventNo = camera->eventNo;
    capturedWinCash_ = camera->winCash;
    const int cupReward = camera->cupReward;
    // Must run before the level is read, because it raises that level. A first capture goes from 0
    // to 1, so the next marker is looked up under "Events/EventStarters/1/".
    SaveEvent();
    const int level = engine::PlayerPrefs::GetInt(eventType + "Level" + eventNo, 0);
    const std::string starter = "Events/EventStarters/" + std::to_string(level) + "/" + eventType + "/" + eventNo;
    // With no template for the new level no further marker appears, and the capture carries on as
    // usual.
    if (const engine::Prefab* prefab = engine::Prefab::Find(starter)) {
      engine::GameObject* manager = gameEventManager.get();
      engine::Transform* parent =
          manager && manager->transform()->childCount() > 0 ? manager->transform()->GetChild(0) : nullptr;
      engine::Instantiate(prefab, parent);
    }
    // A tenth of the cash plus ten points per cupReward: 1500 cash and a cupReward of 1 give 150 +
    // 10 = 160.
    TheManager::AddLevelPoints(static_cast<float>(capturedWinCash_) / 10.f + static_cast<float>(cupReward) * 10.f);
    hud::Play(captureSound);
    CheckForNextLeague();
    hud::SetActive(moneyMain, false);
    ShowTweened(speedCapturedParent.get(), {Kind::Alpha});
    hud::SetText(speedCamCapturedCashLabel, std::to_string(capturedWinCash_));
    hud::SetText(speedCapturedSpeedLabel,
                 engine::text::ToString(engine::text::CeilToInt(currentSpeed * mileMultiplier), "#"));
    ShowTweened(flash.get(), {Kind::Alpha});
    // The car sounds, the drive panel and moneyMain stay off until DisableCapturedSpeed turns them
    // on again. Whatever else is switched off here needs its counterpart there.
    EnableCarSounds(false);
    hud::SetActive(gamePlayParent, false);
    // Takes just the yaw, turned by half a circle: a speedCameraRot yaw of 270 degrees becomes 90,
    // with pitch and roll at 0.
    if (VehicleCamera* rig = TheManager::vehicle_camera())
      rig->transform()->set_rotation(engine::Quaternion::Euler(0.f, speedCameraRot.eulerAngles().y - 180.f, 0.f));
    // An offset for the capture shot; the continue step resets it to zero.
    if (engine::Transform* pivot = CameraPivot()) pivot->set_localPosition({0.f, -0.5f, 0.7f});
    ResetCarInputs();
    AddInt("TotalWin", 1);
    engine::Debug::Log([&] {
      return "[MenuController] Speed camera " + eventNo + " captured at " +
             std::to_string(engine::text::CeilToInt(currentSpeed * mileMultiplier));
    });
    // Has to stay behind SaveEvent, which reads the win and the level key from this marker.
    engine::Object::Destroy(camera->gameObject());
    return;
  }
  // The capture test comes first, so this limit applies to failed passes alone. With a required
  // speed of 25, a pass at 27 is captured and one at 22 goes by in silence. Exactly 30 is noticed.
  if (currentSpeed < kNoticedSpeed) return;
  hud::Play(captureSound);
  ShowTweened(tooSlowParent.get(), {Kind::Alpha});
  // The required speed goes to the nearest number while the measured one is cut down, so a failed
  // pass cannot read as faster than required. The two can look equal: 120.4 against 120.5 shows
  // 120 and 120.
  const std::string required =
      engine::text::ToString(engine::text::RoundToInt(requiredSpeed * mileMultiplier), "#");
  const std::string measured = engine::text::ToString(engine::text::FloorToInt(currentSpeed * mileMultiplier), "#");
  hud::SetText(tooSlowRequiredSpeedLabel, required);
  hud::SetText(tooSlowCapturedSpeedLabel, measured);
  if (engine::Text* label = tooSlowCapturedSpeedLabel.get()) hud::RestartTween(label->gameObject(), Kind::Scale);
  ShowTweened(flash.get(), {Kind::Alpha});
  hud::SetText(lowerSpeedDiamondLabel, std::to_string(eventLevelNoZero));
  // Made transparent before its alpha tween restarts below, so it does not show at full strength
  // first.
  hud::SetGroupAlpha(tooSlowRequiredPivot.get(), 0.f);
  hud::RestartTween(tooSlowBackground.get(), Kind::Scale);
  for (engine::GameObject* pivot : {tooSlowCapturedPivot.get(), tooSlowRequiredPivot.get()}) {
    hud::RestartTween(pivot, Kind::Position);
    hud::RestartTween(pivot, Kind::Alpha);
  }
  hud::RestartTween(tooSlowText.get(), Kind::Alpha);
  hud::RestartTween(tooSlowText.get(), Kind::Position);
  hud::RestartTween(tooSlowBackEffect.get(), Kind::Scale);
  hud::RestartTween(tooSlowBackEffect.get(), Kind::Alpha);
  engine::Debug::Log([&] { return "[MenuController] Too slow: " + measured + " of " + required; });
}

// The continue step after a capture. The flag is tested here and again inside the callback,
// because two taps could both get past the first test before either callback has run. The callback
// holds a weak reference, since the controller may be gone by then.
void MenuController::DisableCapturedSpeed() {
  if (!captureFrozen_) return;
  engine::WeakRef<MenuController> self(this);
  ShowInterstitialThen("fa13_geb", [self] {
    MenuController* controller = self.get();
    if (!controller || !controller->captureFrozen_) return;
    MenuController& c = *controller;
    // Cleared before anything is paid, so a later callback stops at the test above.
    c.captureFrozen_ = false;
    engine::Time::set_timeScale(c.timeScaleBeforeCapture_);
    hud::SetActive(c.speedCapturedParent, false);
    hud::SetActive(c.gamePlayParent, true);
    hud::SetActive(c.moneyMain, true);
    c.EnableCarSounds(true);
    // The second payment of the same win; SaveEvent made the first at the capture. With a win of
    // 1500 the player ends up 3000 richer. The amount comes from capturedWinCash_ because the
    // marker has been destroyed.
    UserInventory::ChangeCurrency(CurrencyType::Cash, c.capturedWinCash_, true, true);
    if (MagnetCoinControl* coins = MagnetCoinControl::Ins()) coins->Play();
    if (engine::Transform* pivot = CameraPivot()) pivot->set_localPosition(engine::Vector3::zero());
    if (VehicleCamera* rig = TheManager::vehicle_camera()) {
      // The maximum goes back to its default in every case, the minimum just while the boost is
      // pressed.
      rig->TPSMaximumFOV = defMaxFOV;
      if (NOS::pressed) rig->TPSMinimumFOV = defMinFOV;
    }
    if (c.currentCameraMode == "Inside") c.UseInsideCamera();
    if (c.currentCameraMode == "Hood") c.UseHoodCamera();
  });
}

// Pays the win and raises the event's level by one, under a key such as "SpeedCameraLevel1". It
// works on eventProperties, so FinishedEvent points that field at its own run's marker before
// calling. Without a marker nothing is paid or saved.
void MenuController::SaveEvent() {
  EventProperties* properties = eventProperties.get();
  if (!properties) return;
  UserInventory::ChangeCurrency(CurrencyType::Cash, properties->winCash, true, false);
  AddInt(properties->eventType + "Level" + properties->eventNo, 1);
  UserDataSave::SavePayment();  // the win and the level that moves the marker on, together
}

// Stores the event level when it differs from the saved one and then refreshes the controller's
// copies. A stored 10 is final and is not computed again.
void MenuController::CheckForNextLeague() {
  const int stored = engine::PlayerPrefs::GetInt("CurrentEventLevel", 0);
  if (stored == 10) return;
  const int level = TheManager::currentEventLevel(TheManager::currentLeague(TheManager::currentCup()));
  if (level == stored) return;
  engine::PlayerPrefs::SetInt("CurrentEventLevel", level);
  NextLeague();
}

void MenuController::NextLeague() {
  eventLevel = TheManager::currentEventLevel(TheManager::currentLeague(TheManager::currentCup()));
  // Held between 1 and 10, as ExtraTime and ExtraTimeSmash multiply by it: levels 0 and 1 give 1,
  // 5 stays 5, and 12 gives 10.
  eventLevelNoZero = eventLevel < 2 ? 1 : std::min(eventLevel, 10);
}

// The cash varies with the pick-up, while the level points are a fixed 10.
void MenuController::GeneralCash(int cash) {
  hud::SetText(generalCashLabel, engine::text::ToString(cash, "n0"));
  hud::SetActive(generalCashParent, true);
  hud::RestartTween(generalCashPivot.get(), Kind::Position);
  hud::RestartTween(generalCashPivot.get(), Kind::Alpha);
  TheManager::AddLevelPoints(10.f);
  UserInventory::ChangeCurrency(CurrencyType::Cash, cash, true, true);
}

// The found mark is the type and id joined, such as "CollectibleMap3", set to 1. Finding the same
// item again writes the same value. The popup belongs to collectible maps alone.
void MenuController::GeneralItem(const std::string& itemType, const std::string& itemId) {
  engine::PlayerPrefs::SetInt(itemType + itemId, 1);
  engine::Debug::Log([&] { return "[MenuController] Found " + itemType + " " + itemId; });
  if (itemType == "CollectibleMap") MapCollected();
}

void MenuController::MapCollected() {
  engine::GameObject* popup = mapCollectedParent.get();
  hud::SetGroupAlpha(popup, 0.f);
  ShowTweened(popup, {Kind::Alpha});
  hud::RestartTween(mapCollectedBackground.get(), Kind::Scale);
}

// The mark is written but not read here, so the caller has to leave out diamonds that already
// carry it.
void MenuController::DiamondCollect(const std::string& diamondId) {
  hud::Play(rewardSound);
  // Collected once: the mark that keeps it gone goes to disk with the diamond.
  engine::PlayerPrefs::SetInt("DiamondCollected" + diamondId, 1);
  UserInventory::ChangeCurrency(CurrencyType::Diamond, 1, true, true);
  hud::SetActive(diamondCollectParent, true);
  for (Kind kind : {Kind::Rotation, Kind::Alpha}) hud::RestartTween(diamondCollectPivot.get(), kind);
  for (Kind kind : {Kind::Alpha, Kind::Scale, Kind::Rotation}) hud::RestartTween(diamondVortex.get(), kind);
  TheManager::AddLevelPoints(100.f);
}

// Names are compared whole, so "AIRPORT" does not count as "PORT". A name outside the three known
// ones changes the title and leaves the text that was there before.
void MenuController::LockedMapInfo(const std::string& areaName) {
  if (areaName == "PORT" || areaName == "COUNTRYSIDE")
    hud::SetText(lockedMapInfo, "  New maps are coming soon! Wait for the next update!");
  else if (areaName == "BUY A CAR")
    hud::SetText(lockedMapInfo,
                 "  You need to buy a car to explore the rest of the world! Complete the available challenges and "
                 "drive to the CAR SHOP. Remember, you are driving your TEST car right now!");
  hud::SetText(lockedMapTitle, areaName);
  hud::RestartTween(lockedMapParent.get(), Kind::Alpha);
  hud::SetActive(lockedMapParent, true);
}

void MenuController::DisableLockedMapInfo() { hud::SetActive(lockedMapParent, false); }
void MenuController::DisableTooSlow() { hud::SetActive(tooSlowParent, false); }
void MenuController::DisableFlash() { hud::SetActive(flash, false); }
void MenuController::DisableGeneralCash() { hud::SetActive(generalCashParent, false); }
void MenuController::DisableDiamond() { hud::SetActive(diamondCollectParent, false); }
void MenuController::DisableMapCollected() { hud::SetActive(mapCollectedParent, false); }

// Also sets the handbrake input to 0, so closing the panel lets a held car roll again. Without a
// car just the panel is hidden.
void MenuController::DisableNextLeagueParent() {
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->handbrakeInput = 0.f;
  hud::SetActive(nextLevelParent, false);
}

}  // namespace game
