/*
 * Blends an image between two colours along a triangle wave over game time.
 */
#include "framework/common/time_scale_image_pulse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace tarn {

void TimeScaleImagePulse::Awake() {
  if (!targetImage) targetImage = GetComponent<engine::Image>();
}

void TimeScaleImagePulse::Update() {
  engine::Image* image = targetImage.get();
  if (!image) return;
  const float t = engine::Time::time() * std::max(speed, 0.01f);
  // Folds t into [0, 2), over which f rises to 1 and falls back: t = 2.5 gives r = 0.5 and f =
  // 0.5.
  const float r = t - 2.f * std::floor(t / 2.f);
  const float f = std::clamp(1.f - std::fabs(r - 1.f), 0.f, 1.f);
  image->set_color({colorA.r + (colorB.r - colorA.r) * f, colorA.g + (colorB.g - colorA.g) * f,
                    colorA.b + (colorB.b - colorA.b) * f, colorA.a + (colorB.a - colorA.a) * f});
}

}  // namespace tarn
