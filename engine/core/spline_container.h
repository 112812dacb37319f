#pragma once
// A path of knots laid in the scene: an authoring aid that tools lay objects along.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"

namespace engine {

// The knots of one path, in order, in the container's local space.
class SplineContainer : public MonoBehaviour {
 public:
  std::vector<Vector3> knots;
};

}  // namespace engine
