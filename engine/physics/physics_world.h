#pragma once
// The physics world behind Physics, Rigidbody, Collider and WheelCollider. Not for use outside
// engine/physics.

namespace engine::detail {

class PhysicsWorld {
 public:
  static void StepContacts();
};

}  // namespace engine::detail
