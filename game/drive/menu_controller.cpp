/*
 * Runs one drive from scene load to unload. InitAwake reads the stored totals, Start prepares the
 * car, cameras and HUD, and then Update refreshes the nitrous gauges each frame while a coroutine
 * samples the distance driven. Totals are held as a stored starting value plus the trip, and their
 * sums are written on pause and on destroy. Buttons and triggers reach the controller by operation
 * name through Invoke, while actions that wait for an interstitial pass through
 * ShowInterstitialThen. The car, camera rig and collision come from TheManager, whose state is
 * shared with the rest of the game.
 */
#include "game/drive/menu_controller.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "game/drive/car_collision.h"
#include "game/drive/controls.h"
#include "game/drive/setting_gameplay.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/garage/iar_popup.h"
#include "game/save/user_setting.h"
#include "game/state/car_parts.h"
#include "game/state/scene_scripts.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

// A player who never moved the drive's view-distance slider has no stored multiplier; its lowest
// value keeps the car's stock distance (0 would put the camera in front of the car).
constexpr float kCarViewDistanceUnset = 0.87f;

void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.get()) go->SetActive(active);
}

// Per-car values are stored under the car's id followed by the suffix, so each car has its own
// totals; a car without a stored value starts from 0.
float CarFloat(std::string_view suffix) {
  return engine::PlayerPrefs::GetFloat(TheManager::currentCarID() + std::string(suffix), 0.f);
}

void ApplyWheelSettings(VehicleController* car) {
  if (!car) return;
  for (VehicleWheel* wheel : car->wheels())
    if (wheel) wheel->SetProperBehaviourSettings();
}

}  // namespace

void MenuController::InitAwake() {
  // An instance that is already set is kept, so a second controller does not take its place.
  if (!ins_) ins_ = this;
  if (IARPopup* popup = IarPopup.get()) popup->Show();
  VehicleCamera* rig = TheManager::vehicle_camera();
  if (engine::Camera* camera = rig ? rig->cam.get() : nullptr) {
    // The pose is local to the camera's parent, so it can be put back however far the rig has
    // moved.
    cacheCameraPosition = camera->transform()->localPosition();
    cacheCameraRotation = camera->transform()->localRotation();
  }
  driftEventMode = false;
  TheManager::burnedTires = false;
  SetActive(faderpanel, true);
  TheManager::GetCurrentCarValues(TheManager::currentCarID());
  startedDriveKM = engine::PlayerPrefs::GetFloat("DriveKM", 0.f);
  // Clamps the level to 1 through 10: 0 and 1 both give 1, 7 stays 7 and 14 gives 10.
  eventLevelNoZero = eventLevel < 2 ? 1 : std::min(eventLevel, 10);
  DisableHeadLights();
  burnedTires = false;
  startedCarDriveKM = CarFloat("TotalDrive");
  startedDriftKM = CarFloat("TotalDrift");
  startedJumpKM = CarFloat("TotalJump");
  // Set only after all the starting totals are read. SaveCurrentValues does nothing until then;
  // otherwise an early pause or unload would overwrite the stored totals with the trip alone.
  tripLive_ = true;
  ActiveRT_Freeroam();
}

void MenuController::Start() {
  VehicleCamera* rig = TheManager::vehicle_camera();
  if (rig) {
    // The rig's own limits are remembered here, before the drive changes its view.
    defMinFOV = rig->TPSMinimumFOV;
    defMaxFOV = rig->TPSMaximumFOV;
  }
  engine::GameObject* car = TheManager::carObject();
  if (car)
    if (auto* editor = car->GetComponentInChildren<MeshShadowEditor>(true)) {
      // The editor does its work on the renderers once and is then destroyed, so this call has to
      // come first.
      editor->EditRenderers();
      engine::Object::Destroy(editor);
    }
  if (car) {
    bestDriftScore = CarFloat("BestDrift");
    bestJumpScore = CarFloat("BestJump");
  }
  // Without a target texture the camera draws to the screen.
  if (engine::Camera* camera = TheManager::mainGamePlayCam.get()) camera->targetTexture = nullptr;
  TheManager::SetBrakeMaterial(TheManager::brakeLightsOnDefaultEmmision);
  if (CarCollision* collision = TheManager::carCollision.get()) collision->menuController = this;
  vehicleController = TheManager::vehicle_controller;
  VehicleController* controller = vehicleController.get();
  if (controller) controller->handbrakeInput = 0.f;
  // Both positions start at the car and must be set before the sampling begins, or the first
  // sample would count the distance from a stale point as driven.
  if (car) lastCarPosition = currentCarPosition = car->transform()->position();
  StartCoroutine(DriveKMSamples());

  const float m = engine::PlayerPrefs::GetFloat("CarViewDistanceMultiplier", kCarViewDistanceUnset);
  VehicleCameraConfig* config = car ? car->GetComponentInChildren<VehicleCameraConfig>(true) : nullptr;
  // Scales the car's config in place, so a second run on the same config would multiply the
  // distance again.
  if (config) config->distance *= m;
  engine::Rigidbody* body = controller ? controller->rigid.get() : nullptr;
  if (body) {
    body->set_velocity(engine::Vector3::zero());
    body->set_angularVelocity(engine::Vector3::zero());
  }
  // The second gauge needs a tank of at least 150 and the third one of at least 250. A tank of 200
  // therefore shows two gauges and a tank of 100 only the first.
  if (engine::Image* two = nosTankRateTwo.get(); two && TheManager::maxNosTank < 150.f) two->gameObject()->SetActive(false);
  if (engine::Image* three = nosTankRateThree.get(); three && TheManager::maxNosTank < 250.f)
    three->gameObject()->SetActive(false);
  // Without a target this only stops the car; it stays where it is.
  StopAndTeleCar(nullptr);

  if (CarKeeper* keeper = TheManager::carKeeper()) {
    for (engine::Transform* anchor : {keeper->hoodCameraTransform.get(), keeper->insideCameraTransform.get()})
      if (anchor)
        if (auto* joint = anchor->GetComponent<engine::ConfigurableJoint>()) joint->autoConfigureConnectedAnchor = false;
    if (engine::Transform* hood = keeper->hoodCameraTransform.get()) hood->gameObject()->SetActive(false);
    // The inside camera is hidden through its parent, which takes everything under that parent
    // along, while the hood camera above is switched off itself.
    if (engine::Transform* inside = keeper->insideCameraTransform.get(); inside && inside->parent())
      inside->parent()->gameObject()->SetActive(false);
  }
  // Prefers the car's config, then the rig, then 0. It is read before the rig's height is
  // overwritten below, so the scaling does not feed on its own result.
  stockTpsHeight = config ? config->height : (rig ? rig->TPSHeight : 0.f);
  UseTPSCamera();
  // The car build scaled the height by the slider too; this later value is the one that holds.
  if (rig) {
    // The two factors have different neutral points. With m = 1.07 the distance factor is 0.2 *
    // 1.5 + 1 = 1.3 and the height factor 0.17 * 0.3 + 1 = 1.051; with the unset 0.87 they are 1
    // and 0.991.
    rig->TPSDistance = TheManager::stockCarViewDistance() * ((m - 0.87f) * 1.5f + 1.f);
    rig->TPSHeight = stockTpsHeight * ((m - 0.9f) * 0.3f + 1.f);
  }
  if (controller) controller->mileMultiplier = TheManager::mileMultiplier;
  ResetCarInputs();
  // The subscription reports later changes only, so the handler is also called once by hand to
  // match the panels to the stored control type. The lambda holds this, which is why OnDestroy
  // disconnects it.
  controlChange_ = UserSetting::OnControlChange().Subscribe([this] { CallBack_ControlChange(); });
  CallBack_ControlChange();
  // The panel's saved sensitivities hold; never-saved ones give the controls their base gains.
  SettingGameplay::ApplyStoredSensitivities(steeringWheelController.get());
}

void MenuController::Update() {
  const VehicleController* controller = vehicleController.get();
  const float a = controller ? controller->NoS / 100.f : 0.f;
  const engine::WeakRef<engine::Image>* gauges[3] = {&nosTankRate, &nosTankRateTwo, &nosTankRateThree};
  // Each gauge covers 100 units of NoS. With 250, a is 2.5 and the gauges receive 2.5, 1.5 and
  // 0.5; the loop itself does not clamp values outside 0 to 1.
  for (int i = 0; i < 3; ++i)
    if (engine::Image* gauge = gauges[i]->get()) gauge->set_fillAmount(a - static_cast<float>(i));
  UpdateScoreRuns();
  if (activateWrongWay) WrongWayWatch();
}

// Samples for as long as the controller lives. WaitForSeconds counts game time, so sampling rests
// while time is stopped. Each sample measures a straight line, so a bend taken within one second
// counts as its chord.
engine::Routine MenuController::DriveKMSamples() {
  while (true) {
    UpdateDriveKM();
    co_await engine::WaitForSeconds{1.f};
  }
}

void MenuController::OnApplicationPause(bool paused) {
  // Called for resuming as well; only going into the pause saves.
  if (!paused) return;
  SaveMeshCar();
  // The totals are absolute, so saving on every pause never counts a trip twice.
  SaveCurrentValues();
}

void MenuController::OnDestroy() {
  // Disconnected first, since the handler would otherwise be called on a destroyed controller.
  controlChange_.Disconnect();
  // Leaving or restarting the drive unloads the scene: the trip counts.
  SaveCurrentValues();
}

// Each of the three control types turns its own panel on and the other two off, so two sets of
// controls are never left on together.
void MenuController::CallBack_ControlChange() {
  const EControlType type = UserSetting::GetControlType();
  SetActive(controllerArrows, type == EControlType::Buttons);
  SetActive(controllerSteering, type == EControlType::Steering);
  SetActive(controllerAccelerometer, type == EControlType::Gyro);
}

void MenuController::UpdateDriveKM() {
  engine::GameObject* car = TheManager::carObject();
  if (!car) return;
  currentCarPosition = car->transform()->position();
  // World units are metres and the trip is kept in kilometres: a sample 30 m from the last one
  // adds 0.03. The last position then moves up, so no stretch is counted twice.
  driveKM += engine::Vector3::Distance(lastCarPosition, currentCarPosition) / 1000.f;
  lastCarPosition = currentCarPosition;
}

void MenuController::SaveCurrentValues() {
  if (!tripLive_) return;
  engine::PlayerPrefs::SetFloat("DriveKM", startedDriveKM + driveKM);
  // The id is read now, but the car's starting totals were read in InitAwake. The current car must
  // therefore stay the same for the whole drive, or one car's totals would land under another's
  // keys.
  const std::string id = TheManager::currentCarID();
  engine::PlayerPrefs::SetFloat(id + "TotalDrive", startedCarDriveKM + driveKM);
  engine::PlayerPrefs::SetFloat(id + "TotalDrift", startedDriftKM + driftKM);
  engine::PlayerPrefs::SetFloat(id + "TotalJump", startedJumpKM + jumpKM);
}

void MenuController::SaveMeshCar() {
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->SaveBrokenMesh();
}

// Brings the pedals, steering, handbrake and boost back to rest, on the car and on the on-screen
// buttons alike. Both sides are reset because a button still holding its old input could feed it
// to the car again. A missing car does not stop the buttons from being reset.
void MenuController::ResetCarInputs() {
  VehicleController* car = TheManager::vehicle_controller.get();
  if (car) car->gasInput = 0.f;
  if (GasButton* gas = gasButton.get()) {
    gas->input = 0.f;
    gas->direction = -10.f;
  }
  if (car) car->steerInput = 0.f;
  for (ArrowsControlButton* arrow : {rightButton.get(), leftButton.get()})
    if (arrow) arrow->Release();
  if (car) {
    car->handbrakeInput = 0.f;
    car->boostInput = 1.f;
    car->brakeInput = 0.f;
  }
  TheManager::SetActiveLensFlares(false);
  // The flag is static and thus shared by the gas buttons, so it is cleared even when this
  // controller has none. It is cleared before Pressed() runs, which then sees it as false.
  GasButton::pressed = false;
  if (GasButton* gas = gasButton.get()) gas->Pressed();
  TheManager::SetBrakeMaterial(TheManager::brakeLightsOnDefaultEmmision);
  // Drift mode survives the reset only in the drift extreme event.
  if (!TheManager::driftExtremeMode) TheManager::driftMode = false;
  // Comes after the drift flag is settled, so the wheels are set up under the mode that will hold.
  ApplyWheelSettings(car);
}

// Stops the car and, given a target, moves it there. Without a car body nothing happens.
void MenuController::StopAndTeleCar(engine::Transform* target) {
  VehicleController* car = TheManager::vehicle_controller.get();
  engine::Rigidbody* body = car ? car->rigid.get() : nullptr;
  if (!body) return;
  body->set_angularVelocity(engine::Vector3::zero());
  body->set_velocity(engine::Vector3::zero());
  // The offset is one unit along the world's up, not the target's, so a tilted target still puts
  // the car straight above its position.
  if (target) StopAndTeleCar(target->position() + engine::Vector3::up(), target->rotation());
}

void MenuController::StopAndTeleCar(engine::Vector3 position, engine::Quaternion rotation) {
  VehicleController* car = TheManager::vehicle_controller.get();
  engine::Rigidbody* body = car ? car->rigid.get() : nullptr;
  if (!body) return;
  body->set_angularVelocity(engine::Vector3::zero());
  body->set_velocity(engine::Vector3::zero());
  // The speeds are cleared before the move, so the car does not carry its old motion to the new
  // place.
  body->transform()->SetPositionAndRotation(position, rotation);
  // Turns the rig at once to the car's new heading, so the camera need not swing round from the
  // old one. Only the rotation is set here.
  if (VehicleCamera* rig = TheManager::vehicle_camera()) rig->transform()->set_rotation(rotation);
  // Last, so whatever reacts to the teleport finds the car and the rig already in their new pose.
  OnCarTeleported();
}

void MenuController::StopCarForVisual() {
  // The reset releases the handbrake, so it has to run before the handbrake is pulled below.
  ResetCarInputs();
  if (VehicleController* car = TheManager::vehicle_controller.get()) {
    car->steerInput = 0.f;
    car->handbrakeInput = 1.f;
    car->boostInput = 1.f;
    car->gasInput = 0.f;
    car->brakeInput = 0.f;
  }
}

void MenuController::EnableCarSounds(bool enabled) { TheManager::EnableCarSounds(enabled); }

void MenuController::SetActiveAllButtons(bool active) {
  for (const auto& button : allGamePlayButtons) SetActive(button, active);
}

void MenuController::DisableBlur() {
  // Undoes both ways of taking the picture off the screen: drawing into a texture, and being
  // switched off as DisableMainCamera does.
  if (engine::Camera* camera = TheManager::mainGamePlayCam.get()) {
    camera->targetTexture = nullptr;
    camera->set_enabled(true);
  }
}

engine::Routine MenuController::DisableMainCamera(float seconds) {
  // Waits in real time, so the camera is switched off even while game time is stopped. It is
  // looked up after the wait, so a camera replaced meanwhile is not touched through an old
  // pointer.
  co_await engine::WaitForSecondsRealtime{seconds};
  if (engine::Camera* camera = TheManager::mainGamePlayCam.get()) camera->set_enabled(false);
}

void MenuController::DestroyFader() {
  if (engine::GameObject* fader = faderstart.get()) engine::Object::Destroy(fader);
  SetActive(faderpanel, false);
}

void MenuController::DisableFaderPanel() {
  SetActive(faderpanel, false);
  SetActive(faderEvent, false);
  SetActive(flashEventContinue, false);
}

// Shows one dashboard and hides the others. A null argument matches none of them, so a mode whose
// parent is not set ends with every dashboard hidden.
void MenuController::SetHud(engine::GameObject* shown) {
  for (engine::GameObject* hud : {driftExtremeDashboardParent.get(), parkourDashboardParent.get(),
                                  timeTrialDashboardParent.get(), freeroamParent.get()})
    if (hud) hud->SetActive(hud == shown);
}

void MenuController::ActiveRT_Freeroam() { SetHud(freeroamParent.get()); }
void MenuController::ActiveRT_DriftExtreme() { SetHud(driftExtremeDashboardParent.get()); }
void MenuController::ActiveRT_Parkour() { SetHud(parkourDashboardParent.get()); }
void MenuController::ActiveRT_TimeTrial() { SetHud(timeTrialDashboardParent.get()); }

// The ad may finish after the scene has been unloaded, so the callback holds a weak reference and
// skips the action when the controller is gone.
void MenuController::AfterInterstitial(void (*action)(MenuController&)) {
  engine::WeakRef<MenuController> self(this);
  ShowInterstitialThen("fa7_gmb", [self, action] {
    if (MenuController* controller = self.get()) action(*controller);
  });
}

// Runs the action at most once, whichever way the ad ends. Copies of the callback share one
// pending action through the shared pointer, so a call through one copy empties it for the others.
void MenuController::ShowInterstitialThen(std::string_view pos, std::function<void()> action) {
  auto pending = std::make_shared<std::function<void()>>(std::move(action));
  auto once = [pending] {
    if (!*pending) return;
    // The action is taken out and the shared slot cleared before it runs, so a callback that
    // arrives again during the action finds nothing left to do. The slot is cleared explicitly
    // because a moved-from std::function need not be empty.
    const std::function<void()> run = std::move(*pending);
    *pending = nullptr;
    run();
  };
  // A refused show has run the action already; an unbound facade runs none.
  if (!tarn::NetCallerAPI::FA_Show(pos, once)) once();
}

}  // namespace game

namespace game {

// A button whose controller is gone does nothing; a name the controller does not know is logged,
// since it comes from the button's data and no compiler checks it.
void HudButton::OnPointerClick(const engine::PointerEventData&) {
  MenuController* controller = target.get();
  if (controller && !controller->Invoke(operation))
    engine::Debug::LogWarning([&] { return "[HudButton] The drive has no operation \"" + operation + "\""; });
}

// Looks the name up in two tables and calls the matching method. True means the name was found,
// not that the operation had an effect. The trigger object goes only to the operations in the
// first table; the others ignore it.
bool MenuController::Invoke(std::string_view operation, engine::GameObject* trigger) {
  using TriggerOperation = void (MenuController::*)(engine::GameObject*);
  static constexpr std::pair<std::string_view, TriggerOperation> kTriggerOperations[] = {
      {"RepairCarTrigger", &MenuController::RepairCarTrigger},
      {"TireTrigger", &MenuController::TireTrigger},
      {"DoubleScoreTrigger", &MenuController::DoubleScoreTrigger},
  };
  for (const auto& [name, op] : kTriggerOperations)
    if (name == operation) {
      (this->*op)(trigger);
      return true;
    }
  using Operation = void (MenuController::*)();
  // The strings are the contract with the buttons, triggers and tests that call by name, and the
  // match is exact, case included. Renaming a method is checked by the compiler, but changing its
  // string breaks callers only at run time. Methods that need arguments do not fit this table's
  // signature.
  static constexpr std::pair<std::string_view, Operation> kOperations[] = {
      {"ActiveRT_Freeroam", &MenuController::ActiveRT_Freeroam},
      {"ActiveRT_DriftExtreme", &MenuController::ActiveRT_DriftExtreme},
      {"ActiveRT_Parkour", &MenuController::ActiveRT_Parkour},
      {"ActiveRT_TimeTrial", &MenuController::ActiveRT_TimeTrial},
      {"ResetCarInputs", &MenuController::ResetCarInputs},
      {"StopCarForVisual", &MenuController::StopCarForVisual},
      {"DisableBlur", &MenuController::DisableBlur},
      {"DestroyFader", &MenuController::DestroyFader},
      {"DisableFaderPanel", &MenuController::DisableFaderPanel},
      {"UseTPSCamera", &MenuController::UseTPSCamera},
      {"UseInsideCamera", &MenuController::UseInsideCamera},
      {"UseHoodCamera", &MenuController::UseHoodCamera},
      {"ChangeToTPSCamera", &MenuController::ChangeToTPSCamera},
      {"UpdateCamera", &MenuController::UpdateCamera},
      {"EnableHeadLights", &MenuController::EnableHeadLights},
      {"DisableHeadLights", &MenuController::DisableHeadLights},
      {"UpdateDriveKM", &MenuController::UpdateDriveKM},
      {"SaveCurrentValues", &MenuController::SaveCurrentValues},
      {"SaveMeshCar", &MenuController::SaveMeshCar},
      {"ChangeCamera", &MenuController::ChangeCamera},
      {"HeadLightsButton", &MenuController::HeadLightsButton},
      {"AbsButton", &MenuController::AbsButton},
      {"EspButton", &MenuController::EspButton},
      {"DriftGripButton", &MenuController::DriftGripButton},
      {"RepairCar", &MenuController::RepairCar},
      {"GearUp", &MenuController::GearUp},
      {"GearDown", &MenuController::GearDown},
      {"CashBonusAreaEnter", &MenuController::CashBonusAreaEnter},
      {"CashBonusAreaExit", &MenuController::CashBonusAreaExit},
      {"DisableScorePopup", &MenuController::DisableScorePopup},
      {"DisableBestScore", &MenuController::DisableBestScore},
      {"DisableExtraNosLabel", &MenuController::DisableExtraNosLabel},
      {"DisableCapturedSpeed", &MenuController::DisableCapturedSpeed},
      {"DisableLockedMapInfo", &MenuController::DisableLockedMapInfo},
      {"DisableTooSlow", &MenuController::DisableTooSlow},
      {"DisableFlash", &MenuController::DisableFlash},
      {"DisableGeneralCash", &MenuController::DisableGeneralCash},
      {"DisableDiamond", &MenuController::DisableDiamond},
      {"DisableMapCollected", &MenuController::DisableMapCollected},
      {"DisableNextLeagueParent", &MenuController::DisableNextLeagueParent},
      {"MoveCheckpointCollider", &MenuController::MoveCheckpointCollider},
      {"Event_Start", &MenuController::Event_Start},
      {"FinishedContinue", &MenuController::FinishedContinue},
      {"CancelEvent", &MenuController::CancelEvent},
      {"LeaveEvent", &MenuController::LeaveEvent},
      {"RetryEvent", &MenuController::RetryEvent},
      {"ReturnParkour", &MenuController::ReturnParkour},
      {"FalledFromParkour", &MenuController::FalledFromParkour},
      {"ActivateReturnParkourAdvisor", &MenuController::ActivateReturnParkourAdvisor},
      {"DisableReturnParkourAdvisor", &MenuController::DisableReturnParkourAdvisor},
      {"NextParkourCheckpoint", &MenuController::NextParkourCheckpoint},
      {"ExtraTime", &MenuController::ExtraTime},
      {"ExtraTimeSmash", &MenuController::ExtraTimeSmash},
      {"DoubleDrift", &MenuController::DoubleDrift},
      {"DisableExtraTimeParent", &MenuController::DisableExtraTimeParent},
      {"DisableFreeModeParent", &MenuController::DisableFreeModeParent},
      {"CloseMarketAsk", &MenuController::CloseMarketAsk},
      {"EnterNoGravityZone", &MenuController::EnterNoGravityZone},
      {"ExitNoGravityZone", &MenuController::ExitNoGravityZone},
      {"AudioReverbZoneEnter", &MenuController::AudioReverbZoneEnter},
      {"AudioReverbZoneExit", &MenuController::AudioReverbZoneExit},
      {"DisablePort", &MenuController::DisablePort},
      {"EnablePort", &MenuController::EnablePort},
      {"DisableCity", &MenuController::DisableCity},
      {"EnableOffroad", &MenuController::EnableOffroad},
      {"DisableAirport", &MenuController::DisableAirport},
      {"EnableAirport", &MenuController::EnableAirport},
      {"BurnedTires", &MenuController::BurnedTires},
      {"CrashedCarFinished", &MenuController::CrashedCarFinished},
      {"DisableEffects", &MenuController::DisableEffects},
      {"DisableGravityEffect", &MenuController::DisableGravityEffect},
      {"DisableMessage", &MenuController::DisableMessage},
      {"PlayCrashHuman", &MenuController::PlayCrashHuman},
      {"ResetCar", &MenuController::ResetCar},
      {"UnlockMapLocked", &MenuController::UnlockMapLocked},
      {"DisableTerrain", &MenuController::DisableTerrain},
      {"ActivateTerrain", &MenuController::ActivateTerrain},
      {"DisableCityProps", &MenuController::DisableCityProps},
      {"ActivateCityProps", &MenuController::ActivateCityProps},
      {"CheckFirstChallangesCompleted", &MenuController::CheckFirstChallangesCompleted},
      {"RestartGameButton", &MenuController::RestartGameButton},
      {"RestartFull", &MenuController::RestartFull},
      {"BackToGarageButton", &MenuController::BackToGarageButton},
      {"OpenPauseGeneral", &MenuController::OpenPauseGeneral},
      {"HandleShowResultMoney", &MenuController::HandleShowResultMoney},
      {"HandleShowResultDiamond", &MenuController::HandleShowResultDiamond},
  };
  for (const auto& [name, op] : kOperations)
    if (name == operation) {
      (this->*op)();
      return true;
    }
  // An unknown name changes nothing and leaves the reporting to the caller, as HudButton does with
  // its warning.
  return false;
}

}  // namespace game
