#pragma once
// The lap race's AI driver: aims at the target its car's progress tracker moves along the route,
// slows where the target or its own turning asks for caution, weaves a little and makes room for
// cars it touches.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Rigidbody;
}

namespace game::racekit {

class CarEngine;

enum class BrakeCondition { NeverBrake = 0, TargetDirectionDiference = 1, TargetDistance = 2 };

// Drives its car through CarEngine::GetInput once a physics step.
class AiControl : public engine::MonoBehaviour {
 public:
  BrakeCondition _brakeCondition = BrakeCondition::TargetDistance;
  float _cautiousSpeedFactor = 0.05f;
  float _cautiousMaxAngle = 50.f;
  float _cautiousMaxDistance = 100.f;
  float _cautiousAngularVelocityFactor = 30.f;
  float _steerSensitivity = 0.05f;
  float _accelSensitivity = 0.04f;
  float _brakeSensitivity = 1.f;
  float _lateralWanderDistance = 3.f;
  float _lateralWanderSpeed = 0.1f;
  float _accelWanderAmount = 0.1f;
  float _accelWanderSpeed = 0.1f;
  bool _StopWhenTargetReached = false;
  float _reachTargetThreshold = 2.f;
  engine::WeakRef<engine::Transform> _target;

  // Sets the target and starts driving.
  void SetTarget(engine::Transform* target);
  bool driving() const { return driving_; }

  // A smooth noise in 0..1 of one variable and a seed.
  static float Noise(float x, float seed);

  // Before the car, which hands the inputs on in the same step.
  int ExecutionOrder() const override { return -20; }

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionStay(const engine::Collision& collision) override;

 private:
  engine::WeakRef<CarEngine> car_;
  engine::WeakRef<engine::Rigidbody> body_;
  float randomPerlin_ = 0.f;
  bool driving_ = false;
  float avoidOtherCarTime_ = 0.f;
  float avoidOtherCarSlowdown_ = 1.f;
  float avoidPathOffset_ = 0.f;
};

}  // namespace game::racekit
