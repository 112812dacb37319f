#pragma once
// The push a speed-boost pad gives the car for a while after it drives over one.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

namespace game {

// Created from "Misc/SpeedBooster" by the car's trigger dispatch, which hands it the car's body;
// while it lives it pushes that body forward every physics step.
class SpeedBooster : public engine::MonoBehaviour {
 public:
  // Newtons along the car's own forward axis.
  static constexpr float kPush = 50000.f;

  engine::WeakRef<engine::Rigidbody> carRigidbody;

 protected:
  void FixedUpdate() override;
};

}  // namespace game
