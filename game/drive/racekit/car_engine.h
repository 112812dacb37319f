#pragma once
// A lap-race car: the one input entry its driver (the player's keys or the AI) uses, its own
// drivetrain on the engine's wheel colliders (tyre grip, drag, engine and gearbox, brakes, traction
// control), its speed, revs and gear figures, the interior's dials and the tyre effects of its wheels.

#include <array>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/physics/wheel_collider.h"
#include "engine/tween/animation_curve.h"

namespace engine {
class WheelEffects;
class Rigidbody;
}  // namespace engine

namespace game::racekit {

enum class SpeedType { MPH = 0, KPH = 1 };

// Metres per second to the two road units.
inline constexpr float kMetresPerSecondToMph = 2.2369363f;
inline constexpr float kMetresPerSecondToKph = 3.6f;

// One car of the race; car 0 is the player's. Its wheels are the wheel colliders below it, in the
// order front right, front left, rear right, rear left; each wheel's first child is its mesh.
class CarEngine : public engine::MonoBehaviour {
 public:
  float _suspensionRange = 0.025f;  // suspension travel of each wheel
  float _suspensionDamper = 350.f;
  float _suspensionTarget = 0.5f;
  float _suspensionSpringFront = 9250.f;  // wheels 0-1
  float _suspensionSpringRear = 2250.f;   // wheels 2-3
  float _slipfactor = 1.f;  // slip at which a wheel smokes and skids; also scales the side grip
  int _maximumTurn = 30;    // steering lock in degrees
  bool _tractionControl = false;
  float _tractionControlStep = 0.05f;
  float _tractionControlSlip = 0.3f;
  engine::AnimationCurve _engineTorqueCurve;  // torque by engine revolutions
  float _transmissionEfficiency = 0.7f;
  std::vector<float> _gearRatios{2.66f, 1.78f, 1.30f, 1.00f, 0.74f, 0.50f};  // gears 0-5
  float _autoRPMChangeUp = 4500.f;
  float _autoRPMChangeDown = 2000.f;
  float _diffRatio = 3.42f;  // final drive
  float _frontalArea = 2.f;
  float _sideAreaMultiplier = 3.f;
  float _coefDrag = 0.25f;
  float _coefRollingResistance = 0.01f;
  float _coefEngineBraking = 0.54f;
  float _brakeTorque = 1000.f;
  float _topSpeed = 180.f;  // in the units of CurrentSpeed (mph)
  bool _start = true;       // false holds the car on the grid
  bool _isPlayer = false;   // speed-sensitive steering
  bool _canDrive = false;   // rolling resistance applies
  bool _handbrake = false;  // handbrake friction for good; the driver's handbrake adds to it
  float _sidewaysStiffnessOverride = -1.f;  // one step's side grip; -1 = none
  float _rpm = 1000.f;
  // Where the body turns about, when set.
  engine::WeakRef<engine::Transform> _centerOfMass;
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

  // The tyre curves, built at start: driving, across, braking and under the handbrake.
  engine::WheelFrictionCurve _forwardsWFC;
  engine::WheelFrictionCurve _sidewaysWFC;
  engine::WheelFrictionCurve _brakeWFC;
  engine::WheelFrictionCurve _hand_brakeWFC;
  float _cachedForwardsStiffness = 1.f;

  // Steering -1..1, accel (the throttle), footbrake (negative brakes) and handbrake (above 0 holds the
  // wheels on the handbrake's side grip), once a physics step.
  void GetInput(float steering, float accel, float footbrake, float handbrake);

  float CurrentSpeed() const;  // |velocity| in mph
  float GetCurrentMPH() const;  // forward velocity
  float GetCurrentKPH() const;
  float GetCurrentMPS() const;
  float GetCurrentRPM() const;
  int GetCurrentGear() const { return gear_; }
  float GetTopSpeed() const { return _topSpeed; }
  float topSpeed() const { return _topSpeed; }
  float slipFactor() const { return _slipfactor; }
  float sideAreaMultiplier() const { return _sideAreaMultiplier; }
  float frontalArea() const { return _frontalArea; }
  float brakeTorque() const { return _brakeTorque; }
  bool isSlipping() const { return isSlipping_; }
  float BrakeInput() const { return brakeInput_; }
  float Revs() const { return revs_; }
  // The steering angle of the front wheels in degrees, as last given.
  float steer() const { return steer_; }
  // The share of the engine's torque that traction control lets through, 0..1.
  float tractionScale() const { return _tractionScale; }
  bool AnySkidSoundPlaying() const;
  void CapSpeed() { speedTypeMPH = speedType == SpeedType::MPH; }
  void SetSidewaysStiffnessOverride(float value) { _sidewaysStiffnessOverride = value; }

  static float Convert_Miles_Per_Hour_To_Meters_Per_Second(float mph) { return mph * 0.44704f; }
  static float Convert_Meters_Per_Second_To_Miles_Per_Hour(float mps) { return mps * 2.2369363f; }

  engine::WheelCollider* wheel(int i) const;
  engine::WheelEffects* wheelEffects(int i) const;

  // After its driver, which hands it the inputs in the same step.
  int ExecutionOrder() const override { return -10; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void SetUpWheels();
  void WheelSpinCheck();
  void Friction(engine::Vector3 velocity);
  void Resistance(engine::Vector3 velocity);
  void Motor();
  void Brakes(engine::Vector3 velocity);
  void RevsAndSlip();
  void Gearbox();
  void MoveNeedles();
  float GearRatio() const;
  engine::Vector3 LocalVelocity() const;

  engine::WeakRef<engine::Rigidbody> body_;
  std::array<engine::WeakRef<engine::WheelCollider>, 4> wheels_;
  std::array<engine::WeakRef<engine::Transform>, 4> meshes_;
  // Each mesh's own turn inside its wheel, kept on top of the wheel's pose.
  std::array<engine::Quaternion, 4> meshRotations_{engine::Quaternion::identity(), engine::Quaternion::identity(),
                                                   engine::Quaternion::identity(), engine::Quaternion::identity()};
  std::array<engine::WeakRef<engine::WheelEffects>, 4> effects_;
  bool hasWheels_ = false;
  float accel_ = 0.f;     // the driver's throttle
  float throttle_ = 0.f;  // the throttle the engine runs on, eased over a gear change
  float _gearChange = 0.f;  // falls by the frame time; while above 0 the throttle eases back in
  int gear_ = 0;
  float _tractionScale = 1.f;
  float brakeInput_ = 0.f;
  float handbrakeInput_ = 0.f;  // the driver's, 0..1
  float steer_ = 0.f;
  float revs_ = 0.f;
  bool isSlipping_ = false;
  float steeringWheelAngle_ = 0.f;
  float speedNeedleAngle_ = 0.f;
  float revsNeedleAngle_ = 0.f;
};

// The player's keys: the "Horizontal" axis steers, the "Vertical" one throttles and brakes, and
// "Jump" is handed over as the handbrake.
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
