/*
 * Turns the screen's size or density into a scale factor and hands it to the canvas on the same
 * object. The setters store their value, some of them clamped, and call Handle, which works the
 * factor out afresh; disabling puts the canvas back to 1.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"

namespace engine {

void CanvasScaler::set_uiScaleMode(ScaleMode m) {
  uiScaleMode_ = m;
  Handle();
}
void CanvasScaler::set_scaleFactor(float f) {
  // Kept above zero because the canvas ignores a factor of zero or less and would stay at its old
  // scale.
  scaleFactor_ = std::max(0.01f, f);
  Handle();
}
void CanvasScaler::set_referenceResolution(Vector2 r) {
  // A zero reference would divide by zero; the engine keeps it just above.
  constexpr float kMin = 0.00001f;
  referenceResolution_ = {std::max(r.x, kMin), std::max(r.y, kMin)};
  Handle();
}
void CanvasScaler::set_screenMatchMode(ScreenMatchMode m) {
  screenMatchMode_ = m;
  Handle();
}
void CanvasScaler::set_matchWidthOrHeight(float m) {
  matchWidthOrHeight_ = std::clamp(m, 0.f, 1.f);
  Handle();
}
void CanvasScaler::set_physicalUnit(Unit u) {
  physicalUnit_ = u;
  Handle();
}
void CanvasScaler::set_fallbackScreenDPI(float dpi) {
  fallbackScreenDPI_ = dpi;
  Handle();
}
void CanvasScaler::set_defaultSpriteDPI(float dpi) {
  defaultSpriteDPI_ = std::max(1.f, dpi);
  Handle();
}
void CanvasScaler::set_referencePixelsPerUnit(float v) {
  referencePixelsPerUnit_ = v;
  Handle();
}

float CanvasScaler::ComputeScaleFactor() const {
  switch (uiScaleMode_) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor_;
    case ScaleMode::ScaleWithScreenSize: {
      const float w = static_cast<float>(Screen::width());
      const float h = static_cast<float>(Screen::height());
      // Without a screen size the logarithms and ratios below mean nothing, so the scale stays
      // neutral.
      if (w <= 0.f || h <= 0.f) return 1.f;
      switch (screenMatchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          const float logWidth = std::log2(w / referenceResolution_.x);
          const float logHeight = std::log2(h / referenceResolution_.y);
          // Blending logarithms lets opposite ratios cancel: width at 2 and height at 0.5, matched
          // half-way, give 2^0 = 1, where a plain average gives 1.25.
          return std::pow(2.f, logWidth + (logHeight - logWidth) * matchWidthOrHeight_);
        }
        case ScreenMatchMode::Expand:
          // For 1600 × 900 against 800 × 600 the ratios are 2 and 1.5. Expand takes 1.5, so the
          // canvas is never smaller than the reference; Shrink takes 2, so it is never larger.
          return std::min(w / referenceResolution_.x, h / referenceResolution_.y);
        case ScreenMatchMode::Shrink:
          return std::max(w / referenceResolution_.x, h / referenceResolution_.y);
      }
      return 1.f;
    }
    case ScaleMode::ConstantPhysicalSize: {
      // A density of 0 counts as unknown.
      const float dpi = Screen::dpi() == 0.f ? fallbackScreenDPI_ : Screen::dpi();
      float target = 1.f;
      switch (physicalUnit_) {
        case Unit::Centimeters:
          target = 2.54f;
          break;
        case Unit::Millimeters:
          target = 25.4f;
          break;
        case Unit::Inches:
          target = 1.f;
          break;
        case Unit::Points:
          target = 72.f;
          break;
        case Unit::Picas:
          target = 6.f;
          break;
      }
      // The target is units per inch, so points at 96 dpi give 96 / 72, about 1.33 pixels each.
      return dpi / target;
    }
  }
  return 1.f;
}

void CanvasScaler::Handle() {
  // While inactive, the setters only store their values.
  if (!isActiveAndEnabled()) return;
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace) return;
  canvas->set_scaleFactor(ComputeScaleFactor());
}

void CanvasScaler::OnDisable() {
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->set_scaleFactor(1.f);
}

}  // namespace engine
