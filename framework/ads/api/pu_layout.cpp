#include "framework/ads/api/pu_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace tarn {

namespace {

// The canvas's rectangle in screen pixels: its own layout rectangle when it has one, else the screen.
engine::Rect CanvasPixelRect(const engine::Canvas& canvas) {
  if (const auto* rect = dynamic_cast<const engine::RectTransform*>(canvas.transform())) {
    const auto corners = rect->GetWorldCorners();
    return engine::Rect::MinMaxRect(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
  }
  return engine::Rect(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

void PULayout::set_Target(engine::RectTransform* target) {
  target_ = target;
  InvalidateCache();
}

void PULayout::InvalidateCache() {
  isCenterCached_ = false;
  isSizeCached_ = false;
}

engine::Vector2 PULayout::CenterNormalized() {
  if (isCenterCached_) return cachedCenterNormalized_;
  engine::Canvas* canvas = canvas_.get();
  engine::RectTransform* target = target_.get();
  engine::Vector2 center;
  if (canvas && target) {
    const engine::Rect local = target->rect();
    const engine::Vector3 world =
        target->TransformPoint(engine::Vector3(local.x + local.width * 0.5f, local.y + local.height * 0.5f, 0.f));
    const engine::Rect pixels = CanvasPixelRect(*canvas);
    if (pixels.width == 0.f || pixels.height == 0.f) {
      // A canvas not laid out yet: a division would give infinities or NaN that the native side
      // cannot place. Answer the neutral centre and compute again on the next read.
      engine::Debug::LogWarning("[PULayout] Canvas pixel rect has zero width or height; centre is (0, 0)");
      return center;
    }
    center = engine::Vector2(Clamp01((world.x - pixels.x) / pixels.width), Clamp01((world.y - pixels.y) / pixels.height));
  }
  cachedCenterNormalized_ = center;
  isCenterCached_ = true;
  return center;
}

engine::Vector2 PULayout::SizeInPixels() {
  if (isSizeCached_) return cachedSizePixels_;
  engine::Vector2 size;
  if (engine::RectTransform* target = target_.get()) {
    const auto corners = target->GetWorldCorners();
    size = engine::Vector2(std::fabs(corners[2].x - corners[0].x), std::fabs(corners[2].y - corners[0].y));
  }
  cachedSizePixels_ = size;
  isSizeCached_ = true;
  return size;
}

}  // namespace tarn
