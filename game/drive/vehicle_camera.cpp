/*
 * Each LateUpdate samples the car's motion into eased speed and acceleration totals, then places
 * the third-person view from them and runs the drift shake; in the other modes the rig is not
 * moved here. Changing the car, or resetting into third person, only clears placed_, and the next
 * third-person frame then snaps height and yaw to the car instead of easing from old values. The
 * car's controller comes from TheManager and the followed object from SetPlayerCar, so either can
 * be null without the other.
 */
#include "game/drive/vehicle_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_shortcuts.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

using engine::Mathf;
using engine::Vector3;

// Turns the short way round: from 350 to 10 the difference of -340 becomes +20, so half way is
// 360. The result is not wrapped, which is harmless because fmod drops whole turns on the next
// call.
float LerpAngle(float a, float b, float t) {
  float delta = std::fmod(b - a, 360.f);
  if (delta > 180.f) delta -= 360.f;
  if (delta < -180.f) delta += 360.f;
  return a + delta * Mathf::Clamp01(t);
}

}  // namespace

void VehicleCamera::Awake() {
  if (!cam) cam = GetComponentInChildren<engine::Camera>(true);
}

void VehicleCamera::SetPlayerCar(engine::GameObject* player) {
  playerCar_ = player;
  placed_ = false;
}

void VehicleCamera::ChangeCamera(CameraMode mode) {
  cameraMode = mode;
  ResetCamera();
}

void VehicleCamera::ChangeCamera() {
  // The 7 must match the number of CameraMode values: ORBIT is 6, and (6 + 1) % 7 gives 0, TPS.
  ChangeCamera(static_cast<CameraMode>((static_cast<int>(cameraMode) + 1) % 7));
}

void VehicleCamera::ResetCamera() {
  if (cameraMode == CameraMode::TPS) {
    // ThirdPerson writes a world position each frame, so the rig must not also be carried along by
    // a parent.
    transform()->SetParent(nullptr);
    placed_ = false;
  }
  if (engine::Camera* camera = cam.get()) camera->fieldOfView = TPSMinimumFOV;
}

void VehicleCamera::DisableShake() {
  // Kill the tween before zeroing the position, or the endless loop would go on writing its own
  // offset.
  shake_.Kill();
  if (engine::GameObject* shake = cameraShake.get()) shake->transform()->set_localPosition(Vector3::zero());
}

void VehicleCamera::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  VehicleController* car = TheManager::vehicle_controller.get();
  engine::Rigidbody* body = car ? car->rigid.get() : nullptr;
  if (body) {
    const Vector3 v = body->velocity();
    acceleration = car->crash.acceleration;
    accelerationVertical = v.y - lastVertical_;
    lastVertical_ = v.y;
    // Each total gathers the changes of speed and drains towards zero by one unit a second, so a
    // burst of acceleration fades instead of vanishing.
    totalAcceleration = Mathf::MoveTowards(totalAcceleration + acceleration, 0.f, dt);
    totalAccelerationVertical = Mathf::MoveTowards(totalAccelerationVertical + accelerationVertical, 0.f, dt);
    // The dot product keeps the sign: rolling backwards gives a negative speed, which ThirdPerson
    // needs to turn the view round.
    const float forward = Vector3::Dot(v, car->transform()->forward()) * 3.6f;
    speed = Mathf::Lerp(speed, forward, 3.f * dt);
  }
  if (cameraMode == CameraMode::TPS) ThirdPerson(dt);
  Shake();
}

void VehicleCamera::ThirdPerson(float dt) {
  engine::GameObject* target = playerCar_.get();
  VehicleController* car = TheManager::vehicle_controller.get();
  if (!target) return;
  const float carSpeed = car ? car->speed : 0.f;
  // With limits of 50 and 70, a car speed of 75 gives 60 degrees; from 150 on the view stays at
  // the maximum.
  if (engine::Camera* camera = cam.get())
    camera->fieldOfView = Mathf::Lerp(TPSMinimumFOV, TPSMaximumFOV, std::min(std::fabs(carSpeed) / 150.f, 1.f));
  engine::Transform* t = target->transform();
  const Vector3 carPosition = t->position();
  float targetHeight = carPosition.y + TPSHeight;
  // On a slope the camera shifts by a third of the height between the left wheels: rear at 1.0 and
  // front at 1.6 lowers it by 0.2 going forward, and raises it by 0.2 in reverse.
  if (carGrounded && car) {
    VehicleWheel* rearLeft = car->RearLeftWheelCollider.get();
    VehicleWheel* frontLeft = car->FrontLeftWheelCollider.get();
    if (rearLeft && frontLeft)
      targetHeight += (rearLeft->transform()->position().y - frontLeft->transform()->position().y) / 3.f *
                      static_cast<float>(car->direction);
  }
  float yaw = t->eulerAngles().y;
  // Looks behind the car once it is clearly reversing; the margin of 10 keeps a slight roll
  // backwards from swinging the view round.
  if (speed < -10.f) yaw += 180.f;
  if (!placed_) {
    currentHeight_ = targetHeight;
    currentYaw_ = yaw;
    placed_ = true;
  }
  currentHeight_ = Mathf::Lerp(currentHeight_, targetHeight, (carGrounded ? 15.f : 8.f) * dt);
  // Yaw follows faster as the car speeds up, reaching the full rate of 5 at speed 40; at a
  // standstill the rate is 0 and the yaw holds.
  const float damping = std::min(std::fabs(carSpeed) / 40.f, 1.f) * 5.f;
  currentYaw_ = LerpAngle(currentYaw_, yaw, damping * dt);
  // With a distance of 6, a total of 10 gives a share of 0.2 and 7.2 units. The stretch stops at
  // 7.8, and braking pulls the camera in no closer than 5.7.
  const float share = totalAcceleration / 50.f;
  const float distance = share >= -0.05f ? TPSDistance * (1.f + std::min(share, 0.3f)) : TPSDistance * 0.95f;
  Vector3 position = carPosition - engine::Quaternion::Euler(0.f, currentYaw_, 0.f) * Vector3::forward() * distance;
  position.y = currentHeight_;
  transform()->set_position(position);
  transform()->LookAt(carPosition + Vector3::up());
}

void VehicleCamera::Shake() {
  VehicleController* car = TheManager::vehicle_controller.get();
  engine::GameObject* shake = cameraShake.get();
  if (!car || !shake) return;
  if (TheManager::driftMode) {
    float slipForward = 0.f, slipSideways = 0.f;
    if (VehicleWheel* rearLeft = car->RearLeftWheelCollider.get())
      if (engine::WheelCollider* wheel = rearLeft->wheelCollider()) {
        engine::WheelHit hit;
        if (wheel->GetGroundHit(hit)) {
          slipForward = std::fabs(hit.forwardSlip);
          slipSideways = std::fabs(hit.sidewaysSlip);
        }
      }
    const float s = car->speed;
    // Fades in up to speed 10 and fades out above 60, and the test for zero avoids dividing by a
    // standstill. At speed 30 with sideways slip 0.2, no forward slip, full gas and a multiplier
    // of 1, the strength is 0.2.
    const float strength = Mathf::Clamp01(s / 10.f) * (s > 0.f ? Mathf::Clamp01(60.f / s) : 0.f) *
                           ((1.f + slipSideways) * (1.f + slipForward) - 1.f) *
                           (car->gasInput + car->handbrakeInput) * cameraShakeOffroadMultiplier;
    // Starting only when none is active keeps a single tween on the child instead of stacking one
    // per frame.
    if (!shake_.IsActive()) {
      shake_ = engine::DOLocalMove(shake->transform(), Vector3(0.05f, 0.04f, 0.f) * strength, 0.05f);
      shake_.SetLoops(-1, engine::LoopType::Yoyo).SetTarget(shake->transform());
    }
  } else if (car->offroadValue == 0.f) {
    DisableShake();
  }
}

}  // namespace game
