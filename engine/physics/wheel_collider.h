#pragma once
// Wheel colliders: a raycast suspension and a tyre model, pushing on the body that carries them.

#include "engine/core/game_object.h"

namespace engine {

class Collider;
class PhysicMaterial;
class Rigidbody;
namespace detail {
class PhysicsWorld;
}

// A spring with its damper, pulling toward a target position (0 = fully extended, 1 = compressed).
struct JointSpring {
  float spring = 0.f;
  float damper = 0.f;
  float targetPosition = 0.f;
  constexpr bool operator==(const JointSpring&) const = default;
};

// Grip against slip: rises from 0 to the extremum, falls to the asymptote and stays there; the
// value (times stiffness) is the force as a fraction of the wheel's load.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.f;
  constexpr bool operator==(const WheelFrictionCurve&) const = default;

  // The grip at that slip (its sign ignored), stiffness included.
  float Evaluate(float slip) const;
};

// A wheel's contact with the ground at the last step. The pointers are valid until objects are next
// destroyed.
struct WheelHit {
  Vector3 point;
  Vector3 normal;
  Vector3 forwardDir;
  Vector3 sidewaysDir;
  // The suspension's push, in newtons.
  float force = 0.f;
  // Wheel rim speed against ground speed along the wheel (positive when spinning faster than the car
  // goes), and the ground's speed across the wheel against its speed along it.
  float forwardSlip = 0.f;
  float sidewaysSlip = 0.f;
  Collider* collider = nullptr;
  // The ground's surface (its collider's material), nullptr for the default one.
  const PhysicMaterial* surface = nullptr;
};

// One wheel of a body: the suspension casts a ray down the body's up axis from the wheel's position
// (plus center), the spring and damper push the body up, and the tyre's grip along and across the
// wheel, from its slip through the friction curves, pushes it along the ground.
class WheelCollider : public Component {
 public:
  WheelCollider();
  ~WheelCollider() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }

  Vector3 center;
  float radius = 0.5f;
  float mass = 20.f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring{35000.f, 4500.f, 0.5f};
  // Where the tyre's forces act: this far above the base of the resting wheel.
  float forceAppPointDistance = 0.f;
  // How fast the wheel stops spinning by itself.
  float wheelDampingRate = 0.25f;
  WheelFrictionCurve forwardFriction{0.4f, 1.f, 0.8f, 0.5f, 1.f};
  WheelFrictionCurve sidewaysFriction{0.2f, 1.f, 0.5f, 0.75f, 1.f};

  // Newton metres: positive drives forward, negative backward.
  float motorTorque = 0.f;
  // Newton metres, always slowing the wheel toward standing still.
  float brakeTorque = 0.f;
  // Degrees about the body's up axis, positive to the right.
  float steerAngle = 0.f;

  // Revolutions per minute, positive rolling forward.
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // The ground contact; false (and hit untouched) while the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel's mesh goes: the centre on its suspension (fully extended before the first step),
  // turned by steering and spin, with the body where it is now.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;
  // The body that carries the wheel.
  Rigidbody* attachedRigidbody() const;

 private:
  friend class detail::PhysicsWorld;
  bool enabled_ = true;
  int slot_ = -1;
  bool grounded_ = false;
  WheelHit hit_;
  float rpm_ = 0.f;
  float angularVelocity_ = 0.f;  // radians per second
  float spinAngle_ = 0.f;        // degrees
  float compression_ = 0.f;      // metres into the suspension travel
  bool resting_ = false;         // standing, held to restPoint_ by the tyre's static friction
  Vector3 restPoint_;
};

}  // namespace engine
