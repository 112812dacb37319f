#pragma once
// Joints that tie a body to another: only the anchor set-up the game configures.

#include "engine/core/game_object.h"

namespace engine {

// A joint whose connected anchor may be worked out from the bodies' current poses.
class ConfigurableJoint : public Component {
 public:
  bool autoConfigureConnectedAnchor = false;
  Vector3 anchor;
  Vector3 connectedAnchor;
};

}  // namespace engine
