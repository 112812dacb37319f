#pragma once
// A harness that plays the coin fly effect on a key press, for trying the effect out by hand.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace game {
class MagnetCoinControl;
}

namespace Tarn_Library::MagnetCoin {

// Plays its effect, without callbacks, each time the space key goes down.
class ManagerDemo : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> trans;  // kept for the scene data; not used
  engine::WeakRef<game::MagnetCoinControl> magnetCoin;

 protected:
  void Update() override;
};

}  // namespace Tarn_Library::MagnetCoin
