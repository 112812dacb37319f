#include "game/drive/racekit/car_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/wheel_effects.h"
#include "game/drive/vehicle_controller.h"
#include "game/drive/vehicle_wheel.h"

namespace game::racekit {

namespace {

// The vehicle controller measures speed as four times the metres per second.
constexpr float kControllerSpeedPerMetrePerSecond = 4.f;

void SetShown(engine::GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

void CarEngine::Awake() {
  controller_ = GetComponent<VehicleController>();
  body_ = GetComponent<engine::Rigidbody>();
  if (VehicleController* car = controller_.get()) {
    // A race car carries no saved body damage of the player's garage.
    car->useDamage = false;
    const std::array<VehicleWheel*, 4> all = car->wheels();  // front left, front right, rear left, rear right
    const std::array<VehicleWheel*, 4> ordered = {all[1], all[0], all[3], all[2]};
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      engine::WheelCollider* wheel = ordered[i] ? ordered[i]->wheelCollider() : nullptr;
      wheels_[i] = wheel;
      if (!wheel) continue;
      engine::WheelEffects* effects = wheel->gameObject()->GetComponent<engine::WheelEffects>();
      effects_[i] = effects ? effects : wheel->gameObject()->AddComponent<engine::WheelEffects>();
    }
  }
}

void CarEngine::Start() {
  SetShown(brakeEffect.get(), false);
  SetShown(reverseEffect.get(), false);
  CapSpeed();
  // The needles rest at the start of their ranges.
  speedNeedleAngle_ = speedNeedleRange.x;
  revsNeedleAngle_ = revsNeedleRange.x;
}

void CarEngine::MoveNeedles() {
  const float dt = engine::Time::fixedDeltaTime();
  const float speed = speedTypeMPH ? GetCurrentMPH() : GetCurrentKPH();
  const float speedTarget = engine::Mathf::Lerp(speedNeedleRange.x, speedNeedleRange.y, std::clamp(speed / 400.f, 0.f, 1.f));
  speedNeedleAngle_ = engine::Mathf::Lerp(speedNeedleAngle_, speedTarget, dt * _NeedleSmoothing);
  const float revsTarget = engine::Mathf::Lerp(revsNeedleRange.x, revsNeedleRange.y, std::clamp(GetCurrentRPM() / 9000.f, 0.f, 1.f));
  revsNeedleAngle_ = engine::Mathf::Lerp(revsNeedleAngle_, revsTarget, dt * _NeedleSmoothing * 0.5f);
  if (engine::Transform* needle = speedNeedle.get()) needle->set_localEulerAngles({0.f, 0.f, speedNeedleAngle_});
  if (engine::Transform* needle = revsNeedle.get()) needle->set_localEulerAngles({0.f, 0.f, revsNeedleAngle_});
}

engine::WheelEffects* CarEngine::wheelEffects(int i) const {
  return i >= 0 && i < 4 ? effects_[static_cast<std::size_t>(i)].get() : nullptr;
}

engine::Vector3 CarEngine::LocalVelocity() const {
  const engine::Rigidbody* body = body_.get();
  return body ? transform()->InverseTransformDirection(body->velocity()) : engine::Vector3{};
}

float CarEngine::CurrentSpeed() const {
  const engine::Rigidbody* body = body_.get();
  return body ? body->velocity().magnitude() * kMetresPerSecondToMph : 0.f;
}

float CarEngine::GetCurrentMPH() const { return LocalVelocity().z * kMetresPerSecondToMph; }

float CarEngine::GetCurrentKPH() const { return LocalVelocity().z * kMetresPerSecondToKph; }

float CarEngine::GetCurrentMPS() const { return LocalVelocity().z; }

float CarEngine::GetCurrentRPM() const { return _start ? _rpm : std::max(throttle_, 0.f) * 4500.f; }

int CarEngine::GetCurrentGear() const {
  const VehicleController* car = controller_.get();
  return car ? car->currentGear : 0;
}

bool CarEngine::AnySkidSoundPlaying() const {
  return std::any_of(effects_.begin(), effects_.end(), [](const auto& e) { return e && e->PlayingAudio(); });
}

void CarEngine::GetInput(float steering, float accel, float footbrake, float /*handbrake*/) {
  throttle_ = accel;
  brakeInput_ = std::clamp(-footbrake, 0.f, 1.f);
  // The player's car steers less as it goes faster; the others always steer with the full lock.
  const float speed = CurrentSpeed();
  float lock = static_cast<float>(_maximumTurn);
  if (_isPlayer && speed > 0.f) {
    const float sensitive = static_cast<float>(_maximumTurn) * 10.f / speed;
    if (sensitive <= 30.f) lock = sensitive;
  }
  steer_ = std::clamp(steering, -1.f, 1.f) * lock;
  if (interiorActive == 1)
    if (engine::Transform* wheel = steeringWheel.get()) {
      const float target = steering * static_cast<float>(_maximumTurn) * 1.5f;
      steeringWheelAngle_ = engine::Mathf::Lerp(steeringWheelAngle_, target, 2.5f * engine::Time::fixedDeltaTime());
      wheel->set_localEulerAngles({0.f, 0.f, steeringWheelAngle_});
    }

  engine::WheelCollider* frontRight = wheels_[0].get();
  const float frontRpm = frontRight ? frontRight->rpm() : 0.f;
  if (brakeInput_ != 0.f && frontRpm > -0.01f) SetShown(brakeEffect.get(), true);
  if (brakeInput_ == 0.f) SetShown(brakeEffect.get(), false);
  SetShown(reverseEffect.get(), frontRpm < 0.f);

  if (VehicleController* car = controller_.get()) {
    car->canControl = _start;
    car->gasInput = _start ? std::max(accel, 0.f) : 0.f;
    car->brakeInput = _start ? brakeInput_ : 0.f;
    car->handbrakeInput = _handbrake ? 1.f : 0.f;
    car->steerInput = car->steerAngle > 0.f ? std::clamp(steer_ / car->steerAngle, -1.f, 1.f) : 0.f;
  }
  WheelSpinCheck();
}

void CarEngine::WheelSpinCheck() {
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    engine::WheelCollider* wheel = wheels_[i].get();
    engine::WheelEffects* effects = effects_[i].get();
    if (!wheel || !effects) continue;
    engine::WheelHit hit;
    const bool grounded = wheel->GetGroundHit(hit);
    if (grounded && (std::fabs(hit.forwardSlip) >= _slipfactor || std::fabs(hit.sidewaysSlip) >= _slipfactor)) {
      effects->EmitTyreSmoke();
      // One skid sound for the whole car.
      if (!AnySkidSoundPlaying()) effects->PlayAudio();
    } else {
      if (effects->PlayingAudio()) effects->StopAudio();
      effects->EndSkidTrail();
    }
  }
}

void CarEngine::FixedUpdate() {
  if (VehicleController* car = controller_.get()) DriveStep(*car);
  // The dials follow the car at the end of each step while the interior view is on.
  if (interiorActive == 1) MoveNeedles();
}

void CarEngine::DriveStep(VehicleController& car) {
  const float top = Convert_Miles_Per_Hour_To_Meters_Per_Second(_topSpeed) * kControllerSpeedPerMetrePerSecond;
  car.maxspeed = car.cacheMaxSpeed = top;
  car.brakeTorque = _brakeTorque;
  if (_engineTorqueCurve.length() > 0)
    car.defaultEngineTorque =
        _engineTorqueCurve.Evaluate(std::clamp(std::fabs(car.engineRPM), 1000.f, 5500.f)) * _transmissionEfficiency;
  if (!_start) {
    car.canControl = false;
    return;
  }
  _rpm = car.engineRPM;
  revs_ = _rpm / 5000.f;
  // Front wheels that spin or rear wheels that slide, in wheel order.
  isSlipping_ = false;
  for (std::size_t i = 0; i < wheels_.size() && !isSlipping_; ++i) {
    engine::WheelCollider* wheel = wheels_[i].get();
    engine::WheelHit hit;
    if (!wheel || !wheel->GetGroundHit(hit)) continue;
    isSlipping_ = i < 2 ? std::fabs(hit.forwardSlip) > 0.3f : std::fabs(hit.sidewaysSlip) > 0.15f;
  }
}

void CarControl::Awake() { car_ = GetComponent<CarEngine>(); }

void CarControl::FixedUpdate() {
  CarEngine* car = car_.get();
  if (!car) return;
  using engine::Input;
  using engine::KeyCode;
  auto axis = [](KeyCode plus, KeyCode plusAlt, KeyCode minus, KeyCode minusAlt) {
    float v = 0.f;
    if (Input::GetKey(plus) || Input::GetKey(plusAlt)) v += 1.f;
    if (Input::GetKey(minus) || Input::GetKey(minusAlt)) v -= 1.f;
    return v;
  };
  const float horizontal = axis(KeyCode::RightArrow, KeyCode::D, KeyCode::LeftArrow, KeyCode::A);
  const float vertical = axis(KeyCode::UpArrow, KeyCode::W, KeyCode::DownArrow, KeyCode::S);
  const float jump = Input::GetKey(KeyCode::Space) ? 1.f : 0.f;
  car->GetInput(horizontal, vertical, vertical, jump);
}

}  // namespace game::racekit
