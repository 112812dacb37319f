#pragma once
// What the car build asks of the garage's customisation component.

#include "engine/core/mono_behaviour.h"

namespace game {

class PartKeeperSimple;

// The scene component that applies the current car's stored customisation to the shared car
// materials and to the wheels of a part keeper (none keeps the one remembered from before).
class CarCustomizer : public engine::MonoBehaviour {
 public:
  virtual void UpdateCarCustomize(PartKeeperSimple* partKeeper) = 0;
};

}  // namespace game
