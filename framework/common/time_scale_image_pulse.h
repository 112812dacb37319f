#pragma once
// Makes an image pulse between two colours on game time, so the pulse stands still while paused.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace tarn {

// One full cycle takes 2 / speed seconds of scaled time, starting at colorA.
class TimeScaleImagePulse : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Image> targetImage;  // the image on its own object when left unset
  engine::Color colorA{1.f, 0.35f, 0.35f, 1.f};
  engine::Color colorB{0.25f, 0.8f, 1.f, 1.f};
  float speed = 1.f;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace tarn
