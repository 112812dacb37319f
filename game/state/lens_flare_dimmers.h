#pragma once
// Lens flare dimmers: fade a car's light flares with the camera's distance from the car's lens pivot.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/render/light.h"

namespace game {

// Fades the flare on its object: start brightness - d² / 70, never below 0 or above the start, with d
// the distance from the camera anchor to the class's pivot.
class LensFlareDimmer : public engine::MonoBehaviour {
 public:
  float startBrightness() const { return startBrightness_; }
  float lastDistance() const { return lastDistance_; }

 protected:
  void Start() override;
  void Update() override;
  virtual engine::Transform* pivotTransform() const = 0;
  virtual float strength() const { return 1.f; }

 private:
  engine::WeakRef<engine::LensFlare> flare_;
  float startBrightness_ = 0.f;
  float lastDistance_ = 0.f;
};

// A head-light flare; also scaled by the car's head lens flare strength.
class FrontLens : public LensFlareDimmer {
 public:
  // Shared by every head flare: the displayed or built car's head lens pivot.
  static inline engine::WeakRef<engine::Transform> pivot;

 protected:
  engine::Transform* pivotTransform() const override { return pivot.get(); }
  float strength() const override;
};

// A rear-light flare.
class RearLensFlare : public LensFlareDimmer {
 public:
  // Shared by every rear flare: the displayed or built car's rear lens pivot.
  static inline engine::WeakRef<engine::Transform> pivot;

 protected:
  engine::Transform* pivotTransform() const override { return pivot.get(); }
};

}  // namespace game
