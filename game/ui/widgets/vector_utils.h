#pragma once
// Direction helpers for physics set-up.

#include <cstdint>

#include "engine/core/math.h"

namespace game {

// The physics engine's rigidbody freeze flags, with its values.
enum class RigidbodyConstraints : std::int32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
};

class VectorUtils {
 public:
  // Freezes the position along world x when the direction points more along x than z (|x| >= |z|),
  // else along world z.
  static RigidbodyConstraints ConvertDirectionRightRoConstraint(engine::Vector3 direction);
};

// Marks a field as a range between two limits for the editing tool; nothing at run time.
struct MinMaxRangeAttribute {
  MinMaxRangeAttribute(float minLimit_, float maxLimit_) : minLimit(minLimit_), maxLimit(maxLimit_) {}
  float minLimit;
  float maxLimit;
};

}  // namespace game
