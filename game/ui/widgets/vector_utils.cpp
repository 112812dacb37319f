/*
 * Picks the freeze flag from |x| and |z| alone; (1, 0, -1) is a tie and freezes x.
 */
#include "game/ui/widgets/vector_utils.h"

#include <cmath>

namespace game {

RigidbodyConstraints VectorUtils::ConvertDirectionRightRoConstraint(engine::Vector3 direction) {
  return std::fabs(direction.x) >= std::fabs(direction.z) ? RigidbodyConstraints::FreezePositionX
                                                          : RigidbodyConstraints::FreezePositionZ;
}

}  // namespace game
