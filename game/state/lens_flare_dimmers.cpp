/*
 * Sets a flare's brightness each frame from the brightness read once in Start and the camera's
 * distance to the subclass's pivot.
 */
#include "game/state/lens_flare_dimmers.h"

#include <algorithm>

#include "game/state/the_manager.h"

namespace game {

void LensFlareDimmer::Start() {
  flare_ = GetComponent<engine::LensFlare>();
  if (flare_) startBrightness_ = flare_->brightness;
}

void LensFlareDimmer::Update() {
  engine::LensFlare* flare = flare_.get();
  engine::Transform* camera = TheManager::cameraPosition.get();
  engine::Transform* pivot = pivotTransform();
  if (!flare || !camera || !pivot) return;
  lastDistance_ = engine::Vector3::Distance(camera->position(), pivot->position());
  // From a start of 1, distance 7 gives 1 - 49 / 70 = 0.3 and distance 10 gives 0. The max keeps
  // the upper bound from dropping below the lower one, which std::clamp does not allow.
  const float brightness =
      std::clamp(startBrightness_ - lastDistance_ * lastDistance_ / 70.f, 0.f, std::max(startBrightness_, 0.f));
  flare->brightness = brightness * strength();
}

float FrontLens::strength() const { return TheManager::currentHeadLensFlareStrenght; }

}  // namespace game
