/*
 * Turns stored driver inputs into forces, wheel torques and tyre grip once a physics step. The
 * driver's script has the lower execution order, so GetInput runs first: it steers the front
 * wheels at once but only stores the throttle, which FixedUpdate then eases and passes through
 * grip, drag, motor, brakes, revs and gearbox. The steps feed back through shared fields: revs,
 * gear and traction scale left by one step shape the torque of the next. Start must have found the
 * wheels and built the tyre curves before this works.
 */
#include "game/drive/racekit/car_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/wheel_effects.h"

namespace game::racekit {

namespace {

// Air density in kilograms a cubic metre, and gravity.
constexpr float kAirDensity = 1.2041f;
constexpr float kGravity = 9.81f;
// The revolutions the torque curve is read between.
constexpr float kCurveLowRpm = 1000.f;
constexpr float kCurveHighRpm = 5500.f;
// Below this forward speed (in the mph figure) the car is in its first gear.
constexpr float kFirstGearBelowMph = 5.f;

// Called every step with the wanted state, so it touches the object only when that state changes;
// a null object is ignored.
void SetShown(engine::GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// The sign of a figure, 0 counting as positive.
float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }

}  // namespace

void CarEngine::Awake() { body_ = GetComponent<engine::Rigidbody>(); }

void CarEngine::Start() {
  const std::vector<engine::WheelCollider*> found = GetComponentsInChildren<engine::WheelCollider>(true);
  // With fewer than four colliders the drivetrain stays off in FixedUpdate, though those found are
  // still set up and steered.
  hasWheels_ = found.size() >= wheels_.size();
  for (std::size_t i = 0; i < wheels_.size() && i < found.size(); ++i) {
    engine::WheelCollider* collider = found[i];
    // The order in which the colliders are found fixes their roles: 0 and 1 steer and take the
    // front spring, and 3 supplies the revs.
    wheels_[i] = collider;
    engine::Transform* t = collider->transform();
    if (t->childCount() > 0) {
      meshes_[i] = t->GetChild(0);
      // Must be read before the first GetInput, which overwrites the mesh's rotation.
      meshRotations_[i] = t->GetChild(0)->localRotation();
    }
    engine::WheelEffects* effects = collider->gameObject()->GetComponent<engine::WheelEffects>();
    effects_[i] = effects ? effects : collider->gameObject()->AddComponent<engine::WheelEffects>();
  }
  // The needles rest at the start of their ranges.
  speedNeedleAngle_ = speedNeedleRange.x;
  revsNeedleAngle_ = revsNeedleRange.x;
  SetShown(brakeEffect.get(), false);
  SetShown(reverseEffect.get(), false);
  _tractionScale = 1.f;
  // The centre of mass is held in the body's own space, so the marker's world position is
  // converted first.
  if (engine::Rigidbody* body = body_.get())
    if (engine::Transform* centre = _centerOfMass.get())
      body->centerOfMass = body->transform()->InverseTransformPoint(centre->position());
  _forwardsWFC = {0.4f, 1.f, 0.8f, 0.55f, 1.f};
  // Friction rescales the live stiffness every step; starting from this untouched copy keeps the
  // scaling from compounding.
  _cachedForwardsStiffness = _forwardsWFC.stiffness;
  _sidewaysWFC = {0.11f, 1.f, 2.5f, 0.55f, 0.75f};
  _brakeWFC = {1.1f, 1.5f, 2.f, 0.65f, 1.f};
  _hand_brakeWFC = {0.4f, 1.f, 0.8f, 0.55f, 0.2f};
  // Has to follow the curves above, since it hands them to the wheels.
  SetUpWheels();
  // Sets the flag that picks the speed dial's unit; it puts no limit on the car.
  CapSpeed();
}

void CarEngine::SetUpWheels() {
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    engine::WheelCollider* wheel = wheels_[i].get();
    if (!wheel) continue;
    wheel->suspensionDistance = _suspensionRange;
    wheel->suspensionSpring = {i < 2 ? _suspensionSpringFront : _suspensionSpringRear, _suspensionDamper, _suspensionTarget};
    wheel->mass = 150.f;
    wheel->wheelDampingRate = 1.25f;
    wheel->forceAppPointDistance = 0.f;
    wheel->sidewaysFriction = _sidewaysWFC;
    wheel->forwardFriction = _forwardsWFC;
  }
}

// An index outside 0..3 gives null, as does a wheel that was not found, so callers must check.
engine::WheelCollider* CarEngine::wheel(int i) const {
  return i >= 0 && i < 4 ? wheels_[static_cast<std::size_t>(i)].get() : nullptr;
}

engine::WheelEffects* CarEngine::wheelEffects(int i) const {
  return i >= 0 && i < 4 ? effects_[static_cast<std::size_t>(i)].get() : nullptr;
}

// Velocity along the car's own axes: x is sideways and z forward, negative when rolling back.
// Without a body it is zero.
engine::Vector3 CarEngine::LocalVelocity() const {
  const engine::Rigidbody* body = body_.get();
  return body ? transform()->InverseTransformDirection(body->velocity()) : engine::Vector3{};
}

// Counts sideways and vertical motion too and has no sign: rolling straight back at 10 m/s reads
// about 22.4 here and -22.4 from GetCurrentMPH.
float CarEngine::CurrentSpeed() const {
  const engine::Rigidbody* body = body_.get();
  return body ? body->velocity().magnitude() * kMetresPerSecondToMph : 0.f;
}

float CarEngine::GetCurrentMPH() const { return LocalVelocity().z * kMetresPerSecondToMph; }

float CarEngine::GetCurrentKPH() const { return LocalVelocity().z * kMetresPerSecondToKph; }

float CarEngine::GetCurrentMPS() const { return LocalVelocity().z; }

// While the car is held, the revs follow the pedal alone, so half throttle shows 2250.
float CarEngine::GetCurrentRPM() const { return _start ? _rpm : std::max(accel_, 0.f) * 4500.f; }

float CarEngine::GearRatio() const {
  if (_gearRatios.empty()) return 0.f;
  // The gear is clamped to the list, so a shorter list cannot be read past its end; an empty one
  // gives ratio 0 and thus no motor torque.
  return _gearRatios[static_cast<std::size_t>(std::clamp(gear_, 0, static_cast<int>(_gearRatios.size()) - 1))];
}

bool CarEngine::AnySkidSoundPlaying() const {
  return std::any_of(effects_.begin(), effects_.end(), [](const auto& e) { return e && e->PlayingAudio(); });
}

// Places the wheel meshes, stores the pedals and sets the steering; torques wait for FixedUpdate.
// The driver must call it every step, because the values stay until replaced.
void CarEngine::GetInput(float steering, float accel, float footbrake, float handbrake) {
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    engine::WheelCollider* wheel = wheels_[i].get();
    engine::Transform* mesh = meshes_[i].get();
    if (!wheel || !mesh) continue;
    engine::Vector3 position;
    engine::Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    mesh->set_position(position);
    // The mesh's own rotation is applied inside the wheel's pose, so the order of this product
    // matters.
    mesh->set_rotation(rotation * meshRotations_[i]);
  }
  accel_ = accel;
  // A footbrake of -0.4 is stored as 0.4 and positive values as 0. This figure drives the brake
  // effect and BrakeInput(); the braking torque itself is worked out from the throttle in Brakes.
  brakeInput_ = std::clamp(-footbrake, 0.f, 1.f);
  // Clamping would let NaN through, so it is turned into a released handbrake first.
  handbrakeInput_ = std::isnan(handbrake) ? 0.f : std::clamp(handbrake, 0.f, 1.f);
  // The player's car steers less as it goes faster; the others always steer with the full lock.
  const float speed = CurrentSpeed();
  float lock = static_cast<float>(_maximumTurn);
  if (_isPlayer && speed > 0.f) {
    // With a turn of 30 the lock is 300 / speed: 5 degrees at 60 mph. Below 10 mph the result
    // would pass 30, so the full lock stays.
    const float sensitive = static_cast<float>(_maximumTurn) * 10.f / speed;
    if (sensitive <= 30.f) lock = sensitive;
  }
  steer_ = std::clamp(steering, -1.f, 1.f) * lock;
  for (std::size_t i = 0; i < 2; ++i)
    if (engine::WheelCollider* front = wheels_[i].get()) front->steerAngle = steer_;

  engine::WheelCollider* frontRight = wheels_[0].get();
  const float frontRpm = frontRight ? frontRight->rpm() : 0.f;
  // Braking while the wheel turns backwards leaves the effect as it was; only releasing the brake
  // always hides it.
  if (brakeInput_ != 0.f && frontRpm > -0.01f) SetShown(brakeEffect.get(), true);
  if (brakeInput_ == 0.f) SetShown(brakeEffect.get(), false);
  SetShown(reverseEffect.get(), frontRpm < 0.f);
  if (interiorActive == 1)
    if (engine::Transform* wheel = steeringWheel.get()) {
      const float target = steering * static_cast<float>(_maximumTurn) * 1.5f;
      // Closes a fraction of the gap each step, 5% for a 0.02 s step, so the wheel in the cabin
      // trails the input.
      steeringWheelAngle_ = engine::Mathf::Lerp(steeringWheelAngle_, target, 2.5f * engine::Time::fixedDeltaTime());
      wheel->set_localEulerAngles({0.f, 0.f, steeringWheelAngle_});
    }
  WheelSpinCheck();
}

// Decides smoke, trail and sound per wheel; a wheel in the air counts as not slipping. When the
// wheel that carries the sound regains grip it stops it, and another slipping wheel starts it
// again on its turn.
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

// Keeps falling below 0 between gear changes; FixedUpdate clamps it before use.
void CarEngine::Update() { _gearChange -= engine::Time::deltaTime(); }

void CarEngine::FixedUpdate() {
  const engine::Vector3 velocity = LocalVelocity();
  // The clamped timer is the weight of the old throttle. At 0 the driver's throttle passes
  // straight through; after an upshift, with accel 1 and throttle 0, a timer of 0.5 gives 0.5, and
  // 0.48 on the next step gives 0.76.
  throttle_ = engine::Mathf::Lerp(accel_, throttle_, std::clamp(_gearChange, 0.f, 1.f));
  if (_start && hasWheels_) {
    // The order matters: RevsAndSlip has to come before Gearbox, which shifts on the new revs,
    // while Motor and Brakes still work with those of the step before.
    Friction(velocity);
    Resistance(velocity);
    Motor();
    Brakes(velocity);
    RevsAndSlip();
    Gearbox();
  }
  // The dials follow the car at the end of each step while the interior view is on.
  if (interiorActive == 1) MoveNeedles();
}

void CarEngine::Friction(engine::Vector3 velocity) {
  const float grip = _slipfactor * 2.5f;
  // An override of -1 means none, so that exact value can't be requested as a stiffness.
  _sidewaysWFC.stiffness = _sidewaysStiffnessOverride == -1.f ? grip : _sidewaysStiffnessOverride;
  _brakeWFC.stiffness = grip;
  // Low gears put less of the engine down.
  const float gears = static_cast<float>(std::max<std::size_t>(_gearRatios.size(), 1));
  // In gear 0 of six the weight is 1/6, giving 0.375 of the full stiffness; top gear gives all of
  // it.
  _forwardsWFC.stiffness = engine::Mathf::Lerp(0.25f * _cachedForwardsStiffness, _cachedForwardsStiffness,
                                               std::clamp((static_cast<float>(gear_) + 1.f) / gears, 0.f, 1.f));
  // Driving the way the car rolls grips with the driving curve; against it, with the braking one.
  const bool driving = Sign(throttle_) == Sign(velocity.z);
  // The scene may pull the handbrake for good; the driver pulls it while holding it.
  const bool handbrake = _handbrake || handbrakeInput_ > 0.f;
  for (const auto& ref : wheels_)
    if (engine::WheelCollider* wheel = ref.get()) {
      wheel->sidewaysFriction = handbrake ? _hand_brakeWFC : _sidewaysWFC;
      wheel->forwardFriction = driving ? _forwardsWFC : _brakeWFC;
    }
  // The override is used up here, so whoever wants it must set it again for each step.
  _sidewaysStiffnessOverride = -1.f;
}

void CarEngine::Resistance(engine::Vector3 velocity) {
  engine::Rigidbody* body = body_.get();
  if (!body) return;
  // With the defaults this is about 0.3, so 50 m/s forwards meets a force of roughly 750.
  const float drag = _coefDrag * 0.5f * _frontalArea * kAirDensity;
  const float side = _sideAreaMultiplier;
  // Speed times its absolute value squares it but keeps the sign, so each part opposes its own
  // motion. Sideways and vertical drag are three times as strong by default.
  body->AddRelativeForce({-velocity.x * std::fabs(velocity.x) * drag * side,
                          -velocity.y * std::fabs(velocity.y) * drag * side,
                          -velocity.z * std::fabs(velocity.z) * drag});
  if (!_canDrive) return;
  const float rolling = _coefRollingResistance * kGravity;
  // The same small figure, about 0.098, is also the least speed at which the force acts; without
  // that limit a nearly still car would be pushed back and forth across zero.
  if (std::fabs(velocity.z) >= rolling) body->AddRelativeForce({0.f, 0.f, -Sign(velocity.z) * rolling * body->mass});
}

void CarEngine::Motor() {
  // Revs are negative when rolling back, hence the absolute value. The lower bound lets a standing
  // car pull with the torque for 1000 revs.
  const float revs = std::clamp(std::fabs(_rpm), kCurveLowRpm, kCurveHighRpm);
  const float traction = _tractionControl ? _tractionScale : 1.f;
  // In first gear the factors 2.66, 3.42 and 0.7 multiply the curve's torque by about 6.4. The
  // wheels each get this whole amount; it is not divided among them.
  const float torque = _engineTorqueCurve.Evaluate(revs) * throttle_ * traction * GearRatio() * _diffRatio *
                       _transmissionEfficiency;
  for (const auto& ref : wheels_)
    if (engine::WheelCollider* wheel = ref.get()) wheel->motorTorque = torque;
  engine::WheelCollider* frontRight = wheels_[0].get();
  SetShown(reverseEffect.get(), frontRight && frontRight->rpm() < 0.f);
}

void CarEngine::Brakes(engine::Vector3 velocity) {
  float torque = 0.f;
  // A throttle against the way the car rolls brakes, with the engine's own braking on top.
  if (std::fabs(velocity.z) >= 0.01f && Sign(velocity.z) != Sign(throttle_))
    torque = _coefEngineBraking * _rpm / 60.f + std::fabs(throttle_) * _brakeTorque;
  for (const auto& ref : wheels_)
    if (engine::WheelCollider* wheel = ref.get()) wheel->brakeTorque = torque;
}

void CarEngine::RevsAndSlip() {
  // Engine revs are derived from the rear left wheel: 500 wheel revs in first gear make about
  // 4549. If that wheel is missing the last value stays.
  if (engine::WheelCollider* rearLeft = wheels_[3].get()) _rpm = rearLeft->rpm() * GearRatio() * _diffRatio;
  // Front wheels that spin or rear wheels that slide, in wheel order.
  isSlipping_ = false;
  for (std::size_t i = 0; i < wheels_.size() && !isSlipping_; ++i) {
    engine::WheelCollider* wheel = wheels_[i].get();
    engine::WheelHit hit;
    if (!wheel || !wheel->GetGroundHit(hit)) continue;
    // The front pair is judged by forward slip above 0.3, the rear pair by sideways slip above
    // 0.15; the first hit ends the loop.
    isSlipping_ = i < 2 ? std::fabs(hit.forwardSlip) > 0.3f : std::fabs(hit.sidewaysSlip) > 0.15f;
  }
}

void CarEngine::Gearbox() {
  const int top = static_cast<int>(_gearRatios.size()) - 1;
  // Uses signed forward speed, so reversing at any pace also selects the first gear.
  if (GetCurrentMPH() < kFirstGearBelowMph) {
    gear_ = 0;
  } else {
    // The wide gap between the two limits stops the box from hunting: 4549 revs in first shift up
    // and become about 3044 in second, well above the 2000 that would shift down.
    if (gear_ >= 1 && _rpm < _autoRPMChangeDown) {
      --gear_;
      // A downshift cancels any easing still running, so the driver's throttle applies in full at
      // the next step.
      _gearChange = 0.f;
    }
    if (gear_ < top && _rpm > _autoRPMChangeUp) {
      ++gear_;
      // The throttle comes back over the next half second.
      _gearChange = 0.5f;
      // Cutting the throttle gives the easing in FixedUpdate a zero to start from.
      throttle_ = 0.f;
    }
  }
  if (!_tractionControl) return;
  // The worst-spinning wheel on the ground decides.
  float spin = 0.f;
  for (const auto& ref : wheels_) {
    engine::WheelHit hit;
    if (engine::WheelCollider* wheel = ref.get(); wheel && wheel->GetGroundHit(hit))
      spin = std::max(spin, std::fabs(hit.forwardSlip));
  }
  // A slip of 0.35 is over the 0.3 limit and takes the scale from 1 to 0.95, which Motor applies
  // on the next step. It recovers at the same pace and stays within 0..1.
  _tractionScale = spin > _tractionControlSlip ? std::max(_tractionScale - _tractionControlStep, 0.f)
                                               : std::min(_tractionScale + _tractionControlStep, 1.f);
  revs_ = _rpm / 5000.f;
}

void CarEngine::MoveNeedles() {
  const float dt = engine::Time::fixedDeltaTime();
  const float speed = speedTypeMPH ? GetCurrentMPH() : GetCurrentKPH();
  // The dial spans 400 in either unit: 200 points halfway, at -135 degrees with the default range.
  // Reversing clamps to the rest position.
  const float speedTarget = engine::Mathf::Lerp(speedNeedleRange.x, speedNeedleRange.y, std::clamp(speed / 400.f, 0.f, 1.f));
  speedNeedleAngle_ = engine::Mathf::Lerp(speedNeedleAngle_, speedTarget, dt * _NeedleSmoothing);
  const float revsTarget = engine::Mathf::Lerp(revsNeedleRange.x, revsNeedleRange.y, std::clamp(GetCurrentRPM() / 9000.f, 0.f, 1.f));
  // Half the smoothing makes this needle settle more slowly than the speed one.
  revsNeedleAngle_ = engine::Mathf::Lerp(revsNeedleAngle_, revsTarget, dt * _NeedleSmoothing * 0.5f);
  if (engine::Transform* needle = speedNeedle.get()) needle->set_localEulerAngles({0.f, 0.f, speedNeedleAngle_});
  if (engine::Transform* needle = revsNeedle.get()) needle->set_localEulerAngles({0.f, 0.f, revsNeedleAngle_});
}

void CarControl::Awake() { car_ = GetComponent<CarEngine>(); }

void CarControl::FixedUpdate() {
  CarEngine* car = car_.get();
  if (!car) return;
  using engine::Input;
  const float vertical = Input::GetAxis("Vertical");
  // The vertical axis goes in twice: as throttle with its sign, and as footbrake, where only its
  // negative half registers.
  car->GetInput(Input::GetAxis("Horizontal"), vertical, vertical, Input::GetAxis("Jump"));
}

}  // namespace game::racekit
