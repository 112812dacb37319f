#pragma once
// A lap-race car: the one input entry its driver (the player's keys or the AI) uses, driving the
// game's vehicle controller on the physics engine, its speed, revs and gear figures, and the tyre
// effects of its wheels.

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/animation_curve.h"

namespace engine {
class WheelCollider;
class WheelEffects;
class Rigidbody;
}  // namespace engine

namespace game {
class VehicleController;
}

namespace game::racekit {

enum class SpeedType { MPH = 0, KPH = 1 };

// Metres per second to the two road units.
inline constexpr float kMetresPerSecondToMph = 2.2369363f;
inline constexpr float kMetresPerSecondToKph = 3.6f;

// One car of the race; car 0 is the player's.
class CarEngine : public engine::MonoBehaviour {
 public:
  float _slipfactor = 1.f;  // slip at which a wheel smokes and skids
  int _maximumTurn = 30;    // steering lock in degrees
  engine::AnimationCurve _engineTorqueCurve;  // torque by engine revolutions
  float _transmissionEfficiency = 0.7f;
  float _brakeTorque = 1000.f;
  float _topSpeed = 180.f;  // in the units of CurrentSpeed (mph)
  bool _start = true;       // false holds the car on the grid
  bool _isPlayer = false;   // speed-sensitive steering
  bool _handbrake = false;
  float _rpm = 1000.f;
  SpeedType speedType = SpeedType::KPH;
  bool speedTypeMPH = false;
  int interiorActive = 0;
  engine::WeakRef<engine::GameObject> brakeEffect;
  engine::WeakRef<engine::GameObject> reverseEffect;
  // The interior: the steering wheel and the dial needles with the z angles their range runs between.
  engine::WeakRef<engine::Transform> steeringWheel;
  engine::WeakRef<engine::Transform> speedNeedle;
  engine::WeakRef<engine::Transform> revsNeedle;
  engine::Vector2 speedNeedleRange{0.f, -270.f};
  engine::Vector2 revsNeedleRange{0.f, -270.f};
  float _NeedleSmoothing = 1.f;

  // Steering -1..1, accel (the throttle), footbrake (negative brakes) and handbrake, once a physics step.
  void GetInput(float steering, float accel, float footbrake, float handbrake);

  float CurrentSpeed() const;  // |velocity| in mph
  float GetCurrentMPH() const;  // forward velocity
  float GetCurrentKPH() const;
  float GetCurrentMPS() const;
  float GetCurrentRPM() const;
  int GetCurrentGear() const;
  float GetTopSpeed() const { return _topSpeed; }
  float slipFactor() const { return _slipfactor; }
  float brakeTorque() const { return _brakeTorque; }
  bool isSlipping() const { return isSlipping_; }
  float BrakeInput() const { return brakeInput_; }
  float Revs() const { return revs_; }
  // The steering angle of the front wheels in degrees, as last given.
  float steer() const { return steer_; }
  bool AnySkidSoundPlaying() const;
  void CapSpeed() { speedTypeMPH = speedType == SpeedType::MPH; }

  static float Convert_Miles_Per_Hour_To_Meters_Per_Second(float mph) { return mph * 0.44704f; }
  static float Convert_Meters_Per_Second_To_Miles_Per_Hour(float mps) { return mps * 2.2369363f; }

  VehicleController* controller() const { return controller_.get(); }
  engine::WheelEffects* wheelEffects(int i) const;

  // Before the vehicle controller, which reads the inputs in the same step.
  int ExecutionOrder() const override { return -10; }

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void WheelSpinCheck();
  void DriveStep(VehicleController& car);
  void MoveNeedles();
  engine::Vector3 LocalVelocity() const;

  engine::WeakRef<VehicleController> controller_;
  engine::WeakRef<engine::Rigidbody> body_;
  // Front right, front left, rear right, rear left.
  std::array<engine::WeakRef<engine::WheelCollider>, 4> wheels_;
  std::array<engine::WeakRef<engine::WheelEffects>, 4> effects_;
  float throttle_ = 0.f;
  float brakeInput_ = 0.f;
  float steer_ = 0.f;
  float revs_ = 0.f;
  bool isSlipping_ = false;
  float steeringWheelAngle_ = 0.f;
  float speedNeedleAngle_ = 0.f;
  float revsNeedleAngle_ = 0.f;
};

// The player's keys: the horizontal arrows steer, the vertical ones throttle and brake, space is the
// handbrake.
class CarControl : public engine::MonoBehaviour {
 public:
  int ExecutionOrder() const override { return -20; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  engine::WeakRef<CarEngine> car_;
};

}  // namespace game::racekit
