#pragma once
// One wheel of the player's car: camber, the brake caliper, and the grip it hands to its physics
// wheel: the drift or grip curves, the ground's stiffness, the dirt road and the drift particles.

#include <array>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/physics/wheel_collider.h"

namespace game {

class VehicleController;

// A wheel of the car and its friction set-up.
class VehicleWheel : public engine::MonoBehaviour {
 public:
  float camber = 0.f;  // degrees
  engine::WeakRef<engine::GameObject> caliper;
  bool caliperLeft = false;  // a left-side wheel: its caliper is mirrored
  bool uc = false;           // the caliper follows the wheel's steering

  engine::WheelFrictionCurve forwardFrictionCurve;
  engine::WheelFrictionCurve sidewaysFrictionCurve;
  engine::WheelFrictionCurve startForwardFrictionCurve;
  engine::WheelFrictionCurve startSidewaysFrictionCurve;
  float startForceAppPointDistance = 0.f;
  float defaultOrgForwardStiffnes = 1.f;
  float orgForwardStiffness = 1.f;
  bool sandSet = false;
  float wheelSlipAmountForward = 0.f;
  float wheelSlipAmountSideways = 0.f;
  float minForwardStiffness = 0.75f;
  float maxForwardStiffness = 1.f;
  float minSidewaysStiffness = 0.75f;
  float maxSidewaysStiffness = 1.f;
  float tractionHelpedSidewaysStiffness = 1.f;
  // The tyre's own share of the grip along and across, on top of the ground's: below 1 while burned.
  float tyreForwardStiffness = 1.f;
  float tyreSidewaysStiffness = 1.f;
  // The ground's slip beyond which drift particles show.
  float groundSlip = 0.25f;
  float waitTime = 0.f;  // seconds the drift particles are held after the slip ends
  bool ap = false;       // drift particles pending switch-off
  std::array<engine::WeakRef<engine::GameObject>, 2> wheelParticles;

  // The physics wheel on the same object, found on first use.
  engine::WheelCollider* wheelCollider() const;
  // Re-applies the grip of the current drift mode to the physics wheel.
  void SetProperBehaviourSettings();
  // Front wheels steer and get the lower grip limits in a drift.
  bool isFront() const;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void TakeStartValues();
  void Frictions(VehicleController& car, engine::WheelCollider& wheel);
  void DriftAdaptation(engine::WheelCollider& wheel);
  VehicleController* car() const;

  mutable engine::WeakRef<engine::WheelCollider> collider_;
  bool startTaken_ = false;
};

}  // namespace game
