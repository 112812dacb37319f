#pragma once
// Bodies moved by the physics step: mass properties, motion, forces and the pose they hand to their
// transform after each step.

#include <cstdint>

#include "engine/core/game_object.h"

namespace engine {

namespace detail {
class PhysicsWorld;
}

// How a force or torque is applied: as a force (mass-dependent, over the step), an acceleration
// (mass-independent, over the step), an impulse (mass-dependent, at once) or a velocity change.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Axes a body may not move along or turn about, in world space.
enum class RigidbodyConstraints : std::int32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

// A simulated body. Its shapes are the colliders on its object and below it (up to another body);
// without any it still moves, with the inertia of a unit box.
class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.f;
  // Where the body turns about, local to its object.
  Vector3 centerOfMass;
  // Velocity lost per second, as a fraction: v *= 1 - drag × step.
  float drag = 0.f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved only by code (its transform, MovePosition); pushes dynamic bodies, is not pushed.
  bool isKinematic = false;
  // Kept from turning by collisions and forces; moving the rotation directly still turns it.
  bool freezeRotation = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  // Radians per second the body turns at most.
  float maxAngularVelocity = 7.f;
  // Mass-normalised kinetic energy below which the body falls asleep.
  float sleepThreshold = 0.005f;

  Vector3 velocity() const { return velocity_; }
  void set_velocity(Vector3 v);
  // Radians per second about each world axis.
  Vector3 angularVelocity() const { return angularVelocity_; }
  void set_angularVelocity(Vector3 w);

  Vector3 position() const { return transform()->position(); }
  Quaternion rotation() const { return transform()->rotation(); }
  Vector3 worldCenterOfMass() const;
  // Moves the body's transform; a kinematic body sweeps there over the next step, pushing others.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  // Forces and torques act on the next step.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);

  // The velocity of a world point moving with the body.
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  // The same for a point given in the body's local space.
  Vector3 GetRelativePointVelocity(Vector3 relativePoint) const;

  bool IsSleeping() const { return sleeping_; }
  void Sleep();
  void WakeUp();

 private:
  friend class detail::PhysicsWorld;
  // Applied as impulses and velocity changes at the next step, world space.
  Vector3 force_;          // N over the step
  Vector3 acceleration_;   // m/s² over the step
  Vector3 impulse_;        // N s
  Vector3 velocityChange_;
  Vector3 torque_;         // N m over the step
  Vector3 angularAcceleration_;
  Vector3 angularImpulse_;
  Vector3 angularVelocityChange_;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  bool velocitySet_ = false;
  bool sleeping_ = false;
  bool sleepRequested_ = false;
  bool wakeRequested_ = false;
  int slot_ = -1;  // its place in the world
};

}  // namespace engine
