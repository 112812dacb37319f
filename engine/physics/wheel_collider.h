#pragma once
// Wheel colliders: the suspension and size data a vehicle's wheels are tuned through.

#include "engine/core/game_object.h"

namespace engine {

// A spring with its damper, pulling toward a target position (0 = fully extended, 1 = compressed).
struct JointSpring {
  float spring = 0.f;
  float damper = 0.f;
  float targetPosition = 0.f;
  constexpr bool operator==(const JointSpring&) const = default;
};

// One wheel's contact with the ground, described by its radius and suspension.
class WheelCollider : public Component {
 public:
  float radius = 0.5f;
  float mass = 20.f;
  float suspensionDistance = 0.3f;
  JointSpring suspensionSpring{35000.f, 4500.f, 0.5f};
};

}  // namespace engine
