// The drive controller's camera views and the HUD's car-function and gear buttons.

#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/car_parts.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

// A null object is skipped, so the view and button code below can pass HUD and car objects that
// are not there.
void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

// Resolves the weak reference at the moment of the call; an object destroyed meanwhile reads as
// null and falls into the check above.
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) { SetActive(object.get(), active); }

engine::GameObject* Anchor(const engine::WeakRef<engine::Transform>& t) { return t ? t->gameObject() : nullptr; }

// The parent of the interior camera anchor, not the anchor itself: switching it takes everything
// under that parent along. Null when there is no keeper, no anchor or no parent.
engine::GameObject* InsideParent() {
  CarKeeper* keeper = TheManager::carKeeper();
  engine::Transform* inside = keeper ? keeper->insideCameraTransform.get() : nullptr;
  return inside && inside->parent() ? inside->parent()->gameObject() : nullptr;
}

engine::GameObject* HoodAnchor() {
  CarKeeper* keeper = TheManager::carKeeper();
  return keeper ? Anchor(keeper->hoodCameraTransform) : nullptr;
}

void SetWheelsShown(bool shown) {
  if (CarKeeper* keeper = TheManager::carKeeper())
    for (const auto& wheel : keeper->wheelTransforms) SetActive(wheel, shown);
}

// Hangs the camera rig on a car anchor so that it moves with the car. The local pose is set after
// the parenting, because SetParent with false carries the old local offset over to the new parent.
void ParentRig(engine::Transform* anchor, engine::Vector3 localPosition) {
  VehicleCamera* rig = TheManager::vehicle_camera();
  if (!rig || !anchor) return;
  rig->transform()->SetParent(anchor, false);
  rig->transform()->set_localPosition(localPosition);
  rig->transform()->set_localRotation(engine::Quaternion::identity());
}

}  // namespace

// Undoes what the inside and hood views change: the camera gets its cached local pose back, and
// the driver and wheels are shown again. Both car anchors are switched off.
void MenuController::UseTPSCamera() {
  VehicleCamera* rig = TheManager::vehicle_camera();
  if (engine::Camera* camera = rig ? rig->cam.get() : nullptr) {
    camera->transform()->set_localPosition(cacheCameraPosition);
    camera->transform()->set_localRotation(cacheCameraRotation);
  }
  CarKeeper* keeper = TheManager::carKeeper();
  if (keeper) SetActive(keeper->driver, true);
  if (rig) rig->ChangeCamera(VehicleCamera::CameraMode::TPS);
  currentCameraMode = "TPS";
  SetActive(HoodAnchor(), false);
  SetActive(InsideParent(), false);
  SetWheelsShown(true);
  // The other views hide the flares without touching headLightsOn, so that flag tells whether they
  // belong on here.
  if (headLightsOn) SetActive(TheManager::headLensFlares, true);
  currentCameraModeNumber = 0;
}

// Leaves currentCameraModeNumber alone; ChangeCamera sets it to 1 before calling, and UpdateCamera
// calls only while it is 1.
void MenuController::UseInsideCamera() {
  VehicleCamera* rig = TheManager::vehicle_camera();
  if (engine::Camera* camera = rig ? rig->cam.get() : nullptr) {
    // The camera's own offset is cleared as well as the rig's, which puts the eye exactly on the
    // interior anchor.
    camera->transform()->set_localPosition(engine::Vector3::zero());
    camera->transform()->set_localRotation(engine::Quaternion::identity());
  }
  CarKeeper* keeper = TheManager::carKeeper();
  if (keeper) SetActive(keeper->driver, false);
  // Comes before the rig is parented below it, since a child of an inactive object is inactive
  // too.
  SetActive(InsideParent(), true);
  if (rig) rig->cameraMode = VehicleCamera::CameraMode::FPS;
  if (keeper) ParentRig(keeper->insideCameraTransform.get(), engine::Vector3::zero());
  currentCameraMode = "Inside";
  // Comes after ParentRig: a rig still hanging on the hood anchor would be switched off with it.
  SetActive(HoodAnchor(), false);
  SetWheelsShown(false);
  SetActive(TheManager::headLensFlares, false);
}

// The rig sits 3 units along the hood anchor's local z axis. The view number is not changed, so a
// switch from here continues from the number of the view before.
void MenuController::UseHoodCamera() {
  SetActive(HoodAnchor(), true);
  VehicleCamera* rig = TheManager::vehicle_camera();
  if (rig) rig->cameraMode = VehicleCamera::CameraMode::FPS;
  if (CarKeeper* keeper = TheManager::carKeeper()) ParentRig(keeper->hoodCameraTransform.get(), {0.f, 0.f, 3.f});
  currentCameraMode = "Hood";
  SetActive(InsideParent(), false);
  SetWheelsShown(false);
  SetActive(TheManager::headLensFlares, false);
}

void MenuController::ChangeCamera() {
  AfterInterstitial(+[](MenuController& self) {
    if (VehicleCamera* rig = TheManager::vehicle_camera()) rig->DisableShake();
    // Alternates 0, 1, 0: from 0, (0 + 1) % 2 gives 1, the inside view; from 1, 2 % 2 gives 0, the
    // chase view. The hood view is not part of this cycle.
    self.currentCameraModeNumber = (self.currentCameraModeNumber + 1) % 2;
    if (self.currentCameraModeNumber == 1) {
      self.UseInsideCamera();
    } else {
      self.UseTPSCamera();
    }
  });
}

// Forces the chase view without an interstitial, and does nothing unless the inside view is the
// selected one.
void MenuController::ChangeToTPSCamera() {
  if (currentCameraModeNumber != 1) return;
  if (VehicleCamera* rig = TheManager::vehicle_camera()) rig->DisableShake();
  currentCameraModeNumber = 0;
  UseTPSCamera();
}

// Applies the inside view again in full, including parenting the rig to the keeper's current
// anchor; with number 0 nothing is touched.
void MenuController::UpdateCamera() {
  if (currentCameraModeNumber == 1) UseInsideCamera();
}

void MenuController::HeadLightsButton() {
  // The action is a plain function pointer, so the lambda captures nothing and gets the controller
  // as self. The lights' state is read when the action runs, not when the button is tapped.
  AfterInterstitial(+[](MenuController& self) {
    if (self.headLightsOn) {
      self.DisableHeadLights();
    } else {
      self.EnableHeadLights();
    }
  });
}

void MenuController::EnableHeadLights() {
  SetActive(TheManager::headLightsParent, true);
  if (engine::Image* button = headLightButton.get()) button->set_color({1.f, 1.f, 1.f, 1.f});
  // Flares are shown in the chase view only. When the lights are switched on in another view,
  // UseTPSCamera brings the flares back through headLightsOn.
  if (currentCameraMode == "TPS") SetActive(TheManager::headLensFlares, true);
  headLightsOn = true;
  SetActive(headlightsOnObject, true);
  SetActive(headlightsOffObject, false);
}

void MenuController::DisableHeadLights() {
  SetActive(TheManager::headLightsParent, false);
  if (engine::Image* button = headLightButton.get()) button->set_color({0.5f, 0.5f, 0.5f, 1.f});
  SetActive(TheManager::headLensFlares, false);
  headLightsOn = false;
  SetActive(headlightsOnObject, false);
  SetActive(headlightsOffObject, true);
}

void MenuController::AbsButton() {
  AfterInterstitial(+[](MenuController& self) {
    VehicleController* car = TheManager::vehicle_controller.get();
    if (!car) return;
    // The old value is kept so that the two indicators can be set from it after the flip: ABS on
    // before means the off object is shown now.
    const bool was = car->ABS;
    car->ABS = !was;
    SetActive(self.absOnObject, !was);
    SetActive(self.absOffObject, was);
  });
}

void MenuController::EspButton() {
  AfterInterstitial(+[](MenuController& self) {
    VehicleController* car = TheManager::vehicle_controller.get();
    if (!car) return;
    const bool was = car->ESP;
    car->ESP = !car->ESP;
    // TCS is flipped on its own value rather than copied from ESP, so the two stay equal only if
    // they were equal before. The indicators follow ESP.
    car->TCS = !car->TCS;
    SetActive(self.espOnObject, !was);
    SetActive(self.espOffObject, was);
  });
}

void MenuController::DriftGripButton() {
  AfterInterstitial(+[](MenuController& self) {
    TheManager::driftExtremeMode = !TheManager::driftExtremeMode;
    TheManager::driftMode = !TheManager::driftMode;
    // Runs after both mode flags have flipped, so a wheel that reads them while applying its
    // settings gets the new mode.
    if (VehicleController* car = TheManager::vehicle_controller.get())
      for (VehicleWheel* wheel : car->wheels())
        if (wheel) wheel->SetProperBehaviourSettings();
    SetActive(self.driftOnObject, TheManager::driftExtremeMode);
    SetActive(self.gripOnObject, !TheManager::driftExtremeMode);
  });
}

void MenuController::RepairCar() {
  AfterInterstitial(+[](MenuController&) { TheManager::RepairCarBody(); });
}

// Gears count from 0, so with totalGears 6 the top one is 5 and a further shift up is ignored, as
// is one during a running change. From reverse the target is gear 0, not currentGear + 1, which
// would skip it.
void MenuController::GearUp() {
  VehicleController* car = TheManager::vehicle_controller.get();
  if (!car || car->currentGear >= car->totalGears - 1 || car->changingGear) return;
  StartCoroutine(car->ChangingGear(car->direction == -1 ? 0 : car->currentGear + 1));
}

void MenuController::GearDown() {
  VehicleController* car = TheManager::vehicle_controller.get();
  // In reverse the gear reads 0 too; reverse is as low as it goes.
  if (!car || car->currentGear < 0 || car->direction == -1) return;
  // From gear 3 this asks for 2; from gear 0, while not in reverse, it asks for -1, the step below
  // the lowest forward gear.
  StartCoroutine(car->ChangingGear(car->currentGear - 1));
}

}  // namespace game
