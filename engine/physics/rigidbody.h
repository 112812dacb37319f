#pragma once
// Bodies moved by the physics step: mass properties and the pose they hand to their transform.

#include "engine/core/game_object.h"

namespace engine {

// A simulated body; there is no simulation yet, so moves go straight to the object's transform.
class Rigidbody : public Component {
 public:
  float mass = 1.f;
  Vector3 centerOfMass;
  float drag = 0.f;
  float angularDrag = 0.05f;
  // Kept from turning by collisions and forces; moving the rotation directly still turns it.
  bool freezeRotation = false;

  Vector3 position() const { return transform()->position(); }
  Quaternion rotation() const { return transform()->rotation(); }
  void MovePosition(Vector3 position) { transform()->set_position(position); }
  void MoveRotation(Quaternion rotation) { transform()->set_rotation(rotation); }
};

}  // namespace engine
