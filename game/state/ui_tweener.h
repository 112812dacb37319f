#pragma once
// What the game state asks of the UI toolkit's one-property tween components.

#include "engine/core/mono_behaviour.h"

namespace game {

// A tween component of the UI toolkit that animates one property of its object.
class UITweener : public engine::MonoBehaviour {
 public:
  enum class Kind { Alpha, Scale, Rotation, Position, Color };

  virtual Kind kind() const = 0;
  // Puts the tween back to its first value so that it plays again from the start.
  virtual void ResetToBeginning() = 0;
};

}  // namespace game
