/*
 * Once a physics step, turns the position and heading of a target transform into one steering
 * value and one pedal value for CarEngine::GetInput. The wanted speed comes first, cut by caution,
 * then the aim point is shifted sideways, and only then are speed gap and aim angle scaled into
 * inputs. Contact with another car leaves a slowdown, a side offset and an end time in fields that
 * later steps read. Nothing is driven until SetTarget has been given a non-null target.
 */
#include "game/drive/racekit/ai_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/text/rounding.h"
#include "game/drive/racekit/car_engine.h"

namespace game::racekit {

using engine::Mathf;
using engine::Vector3;

namespace {

constexpr float kRadToDeg = 57.29578f;

// Keeps only the fraction of a large sine, so the same cell and seed give the same value in 0..1.
// Subtracting the floor also lifts negatives: -0.25 becomes 0.75.
float Hash(int i, float seed) {
  const float s = std::sin(static_cast<float>(i) * 127.1f + seed * 311.7f) * 43758.5453f;
  return s - std::floor(s);
}

float AngleBetween(Vector3 a, Vector3 b) {
  const float m = a.magnitude() * b.magnitude();
  // A zero vector has no direction and counts as aligned, which also avoids a division by zero.
  if (m <= 0.f) return 0.f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  return std::acos(std::clamp(Vector3::Dot(a, b) / m, -1.f, 1.f)) * kRadToDeg;
}

}  // namespace

// Blends the hashes of the two whole numbers around x. At x = 2.5 the result is midway between
// cells 2 and 3; the curve is flat at whole numbers, so the slope doesn't jump there.
float AiControl::Noise(float x, float seed) {
  const float cell = std::floor(x);
  const int i = engine::text::SaturateToInt(cell);
  const float t = x - cell;
  const float smooth = t * t * (3.f - 2.f * t);
  return Hash(i, seed) + (Hash(i + 1, seed) - Hash(i, seed)) * smooth;
}

void AiControl::Awake() {
  car_ = GetComponent<CarEngine>();
  body_ = GetComponent<engine::Rigidbody>();
  randomPerlin_ = engine::Random::Range(0.f, 100.f);
}

void AiControl::Start() {
  // A target already placed in the field still has to pass through SetTarget, because driving_
  // begins false.
  if (engine::Transform* target = _target.get()) SetTarget(target);
}

void AiControl::SetTarget(engine::Transform* target) {
  _target = target;
  driving_ = target != nullptr;
}

void AiControl::FixedUpdate() {
  CarEngine* car = car_.get();
  if (!car) return;
  engine::Transform* target = _target.get();
  if (!target || !driving_) {
    // CarEngine keeps the last throttle it was given, so zeros must be sent to let go of it.
    car->GetInput(0.f, 0.f, 0.f, 0.f);
    return;
  }
  const engine::Rigidbody* body = body_.get();
  const Vector3 velocity = body ? body->velocity() : Vector3{};
  const Vector3 angularVelocity = body ? body->angularVelocity() : Vector3{};
  const float topSpeed = car->GetTopSpeed();
  const Vector3 fwd = velocity.magnitude() > 0.1f * topSpeed ? velocity : transform()->forward();

  float desiredSpeed = topSpeed;
  switch (_brakeCondition) {
    case BrakeCondition::NeverBrake:
      break;
    case BrakeCondition::TargetDirectionDiference: {
      const float approaching = AngleBetween(target->forward(), fwd);
      // Turning is put on the same scale as the angle: an angular velocity of 1 counts as 30
      // degrees, which against a limit of 50 is a caution of 0.6.
      const float spinning = angularVelocity.magnitude() * _cautiousAngularVelocityFactor;
      const float caution = Mathf::InverseLerp(0.f, _cautiousMaxAngle, std::max(spinning, approaching));
      desiredSpeed = Mathf::Lerp(topSpeed, topSpeed * _cautiousSpeedFactor, caution);
      break;
    }
    case BrakeCondition::TargetDistance: {
      const Vector3 delta = target->position() - transform()->position();
      // The ends are reversed so that caution grows as the target nears: 100 away gives 0, 25 away
      // gives 0.75, and a top speed of 180 then drops to 51.75.
      const float distanceCaution = Mathf::InverseLerp(_cautiousMaxDistance, 0.f, delta.magnitude());
      const float spinning = angularVelocity.magnitude() * _cautiousAngularVelocityFactor;
      const float caution = std::max(Mathf::InverseLerp(0.f, _cautiousMaxAngle, spinning), distanceCaution);
      desiredSpeed = Mathf::Lerp(topSpeed, topSpeed * _cautiousSpeedFactor, caution);
      break;
    }
  }

  const float time = engine::Time::time();
  Vector3 offsetTarget = target->position();
  if (time < avoidOtherCarTime_) {
    desiredSpeed *= avoidOtherCarSlowdown_;
    offsetTarget += target->right() * avoidPathOffset_;
  } else {
    // Noise in 0..1 is stretched to -1..1, so the weave reaches up to 3 units to either side.
    offsetTarget += target->right() * ((Noise(time * _lateralWanderSpeed, randomPerlin_) * 2.f - 1.f) * _lateralWanderDistance);
  }

  const float sensitivity = desiredSpeed < car->CurrentSpeed() ? _brakeSensitivity : _accelSensitivity;
  // Being 10 mph too slow gives 0.4 throttle, while 1 mph too fast already gives full braking.
  float accel = std::clamp((desiredSpeed - car->CurrentSpeed()) * sensitivity, -1.f, 1.f);
  // Scales the pedal by 0.9 to 1 at the default amount, so its sign is kept.
  accel *= (1.f - _accelWanderAmount) + Noise(time * _accelWanderSpeed, randomPerlin_) * _accelWanderAmount;

  const Vector3 local = transform()->InverseTransformPoint(offsetTarget);
  // The angle is signed, positive to the right; at 0.05 sensitivity, 20 degrees or more means full
  // lock.
  const float targetAngle = std::atan2(local.x, local.z) * kRadToDeg;
  const float steer = std::clamp(targetAngle * _steerSensitivity, -1.f, 1.f);
  // One value serves as throttle and footbrake, since GetInput counts only the negative part as
  // braking.
  car->GetInput(steer, accel, accel, 0.f);

  // Measured to the shifted aim point. The inputs for this step have already gone out, so the
  // release comes with the next one.
  if (_StopWhenTargetReached && local.magnitude() < _reachTargetThreshold) driving_ = false;
}

void AiControl::OnCollisionStay(const engine::Collision& collision) {
  // The touched collider may sit on a child object, so the body's own object is preferred when
  // looking for a CarEngine.
  engine::GameObject* other = collision.rigidbody ? collision.rigidbody->gameObject() : collision.gameObject;
  if (!other || !other->GetComponent<CarEngine>()) return;
  // Renewed for as long as contact lasts, so the avoidance ends one second after the last touch.
  avoidOtherCarTime_ = engine::Time::time() + 1.f;
  const Vector3 toOther = other->transform()->position() - transform()->position();
  // A car ahead slows this one; either way it steers away from the side the other car is on.
  avoidOtherCarSlowdown_ = AngleBetween(transform()->forward(), toOther) < 90.f ? 0.5f : 1.f;
  const Vector3 otherLocal = transform()->InverseTransformPoint(other->transform()->position());
  const float side = otherLocal.x > 0.f ? 1.f : -1.f;
  // A car on the right gives side 1 and an offset of -3, which moves the aim point to the target's
  // left.
  avoidPathOffset_ = _lateralWanderDistance * -side;
}

}  // namespace game::racekit
