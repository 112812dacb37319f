/*
 * Pointer presses, drags and device tilt become the car's gas, brake, handbrake and steering
 * inputs. Down, up and an app pause all funnel into OnPress; the brake and handbrake write to the
 * car there, while gas, arrows and wheel note the press and let Update move a value each frame and
 * write it. The car is looked up again at each use and skipped when there is none.
 */
#include "game/drive/controls.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/text/rounding.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/graphic.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

VehicleController* Car() { return TheManager::vehicle_controller.get(); }

void ApplyDriftHandling() {
  if (VehicleController* car = Car())
    for (VehicleWheel* wheel : car->wheels())
      if (wheel) wheel->SetProperBehaviourSettings();
}

}  // namespace

void PressControl::OnPointerDown(const engine::PointerEventData& data) {
  pointer_ = data.position;
  held_ = true;
  OnPress(true);
}

void PressControl::OnPointerUp(const engine::PointerEventData& data) {
  pointer_ = data.position;
  held_ = false;
  OnPress(false);
}

void PressControl::OnApplicationPause(bool paused) {
  if (!paused || !held_) return;
  held_ = false;
  OnPress(false);
}

void PressControl::Squeeze(bool pressed) {
  // The running tween is killed first, or a quick tap would leave two tweens pulling at the same
  // scale.
  squeeze_.Kill();
  engine::Transform* t = transform();
  const engine::Vector3 scale = t->localScale();
  squeeze_ = engine::DOScale(t, {scale.x, pressed ? 0.8f : 1.f, scale.z}, 0.1f);
  squeeze_.SetEase(engine::Ease::InQuad).SetTarget(t);
}

void GasButton::OnPress(bool isPressed) {
  direction = isPressed ? 8.f : -10.f;
  Squeeze(isPressed);
  pressed = isPressed;
}

void GasButton::Update() {
  input = engine::Mathf::Clamp01(input + engine::Time::deltaTime() * direction);
  Pressed();
}

void GasButton::Pressed() {
  if (VehicleController* car = Car()) car->gasInput = input;
  // Runs each frame while the gas is held, so it also puts out flares that a brake press lit.
  if (pressed) TheManager::SetActiveLensFlares(false);
}

void BrakeButton::OnPress(bool pressed) {
  if (VehicleController* car = Car()) car->brakeInput = pressed ? 1.f : 0.f;
  TheManager::SetBrakeMaterial(pressed ? 1.f : TheManager::brakeLightsOnDefaultEmmision);
  TheManager::SetActiveLensFlares(pressed);
  Squeeze(pressed);
}

void BrakeButtonForLight::OnPress(bool pressed) {
  TheManager::SetBrakeMaterial(pressed ? 0.7f : 0.f);
  TheManager::SetActiveLensFlares(pressed);
}

void HandBrakeButton::OnPress(bool pressed) {
  VehicleController* car = Car();
  if (pressed) {
    if (!TheManager::driftExtremeMode) {
      TheManager::driftMode = true;
      ApplyDriftHandling();
    }
  } else if (!TheManager::driftExtremeMode && !(car && car->driftingNow)) {
    // A drift still going on keeps its handling until the car straightens out.
    TheManager::driftMode = false;
    ApplyDriftHandling();
  }
  // Outside the mode branches, so the handbrake input still changes in drift extreme mode, where
  // driftMode is left alone.
  if (car) car->handbrakeInput = pressed ? 1.f : 0.f;
}

void ArrowsControlButton::OnPointerEnter() { OnPress(true); }
void ArrowsControlButton::OnPointerExit() { OnPress(false); }

void ArrowsControlButton::OnPress(bool pressed) {
  fade_.Kill();
  if (right) rpressing = pressed;
  if (left) lpressing = pressed;
  if (engine::Image* image = cover.get()) {
    fade_ = engine::DOFade(image, pressed ? 0.5f : 0.f, 0.15f);
    fade_.SetTarget(image);
  }
}

void ArrowsControlButton::Release() {
  rpressing = false;
  lpressing = false;
}

void ArrowsControlButton::Update() {
  const float dt = engine::Time::deltaTime();
  auto ramp = [&](float value, bool held) {
    return engine::Mathf::Clamp01(value + (held ? dt * sensitivity : -dt * gravity));
  };
  // The two inputs are static: each arrow ramps its own side and writes the shared difference, so
  // both held at full gives 1 - 1 = 0.
  if (right) rightInput = ramp(rightInput, rpressing);
  if (left) leftInput = ramp(leftInput, lpressing);
  if (VehicleController* car = Car()) car->steerInput = rightInput - leftInput;
}

void AccelerometerInputSetter::Update() {
  if (VehicleController* car = Car()) car->steerInput = engine::Input::acceleration().x * sensitivity;
}

void SteeringWheel::Start() {
  wheelRect = transform();
  const engine::Vector3 p = transform()->position();
  wheelCenter = {p.x, p.y};
}

engine::Vector2 SteeringWheel::PointerWorld() const {
  if (engine::Camera* camera = cameraUI.get()) {
    const engine::Vector3 w = camera->ScreenToWorldPoint({pointer_.x, pointer_.y, 0.f});
    return {w.x, w.y};
  }
  return pointer_;
}

// Unsigned, from 0 at the top to 180 at the bottom on either side; Update picks the direction. The
// cosine is clamped because rounding past 1 would make acos return NaN.
float SteeringWheel::AngleFromUp(engine::Vector2 v) {
  const float length = v.magnitude();
  if (length < 1e-15f) return 0.f;
  const float cosine = engine::Mathf::Clamp(v.y / length, -1.f, 1.f);
  return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

void SteeringWheel::OnPress(bool pressed) {
  isHold = pressed;
  if (!pressed) return;
  touchPos = PointerWorld();
  wheelTempAngle = AngleFromUp(touchPos - wheelCenter);
}

void SteeringWheel::OnDrag(const engine::PointerEventData& data) { pointer_ = data.position; }

void SteeringWheel::Update() {
  // Written before the drag below is applied, so the car steers by the angle of the frame before.
  if (VehicleController* car = Car()) car->steerInput = GetInput();
  if (isHold) {
    if (Interactable) {
      touchPos = PointerWorld();
      const engine::Vector2 fromCenter = touchPos - wheelCenter;
      wheelNewAngle = AngleFromUp(fromCenter);
      if (engine::Vector2::Distance(touchPos, wheelCenter) > centerDeadZoneRadius) {
        const float turn = wheelNewAngle - wheelTempAngle;
        // Clockwise motion makes the unsigned angle grow on the right and shrink on the left,
        // hence the sign flip: on the left, going from 150 to 90 is a turn of -60 and adds 60.
        wheelAngle += touchPos.x > wheelCenter.x ? turn : -turn;
      }
      wheelAngle = engine::Mathf::Clamp(wheelAngle, -maxAngle, maxAngle);
      // Updated even inside the dead zone, so leaving it turns the wheel only by the movement
      // since the last frame.
      wheelTempAngle = wheelNewAngle;
    }
  } else if (!engine::Mathf::Approximately(0.f, wheelAngle)) {
    // A last step shorter than wheelFreeSpeed snaps to 0; otherwise the wheel would swing back and
    // forth around the centre.
    if (std::fabs(wheelAngle) < wheelFreeSpeed) {
      wheelAngle = 0.f;
    } else {
      wheelAngle += wheelAngle > 0.f ? -wheelFreeSpeed : wheelFreeSpeed;
    }
  }
  if (engine::Transform* rect = wheelRect.get()) rect->set_eulerAngles({0.f, 0.f, -wheelAngle});
}

float SteeringWheel::GetInput() const {
  if (maxAngle == 0.f) return 0.f;
  return std::nearbyint(wheelAngle / maxAngle * 100.f) / 100.f;
}

int SteeringWheel::GetAngle() const { return engine::text::FloorToInt(wheelAngle); }

}  // namespace game
