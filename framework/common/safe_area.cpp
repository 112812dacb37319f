/*
 * Fits a panel to the device's safe area by moving its anchors, which are fractions of the screen
 * size. Awake finds the panel and calls Refresh, which hands the area to ApplySafeArea when it
 * differs from the last one.
 */
#include "framework/common/safe_area.h"

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace tarn {

void SafeArea::Awake() {
  Panel = dynamic_cast<engine::RectTransform*>(transform());
  if (!Panel) {
    engine::Debug::LogError("Cannot apply safe area - no RectTransform found on " + gameObject()->name());
    engine::Object::Destroy(gameObject());
    return;  // nothing to apply to
  }
  Refresh();
}

void SafeArea::Refresh() {
  engine::Rect r = GetSafeArea();
  if (r != LastSafeArea) ApplySafeArea(r);
}

engine::Rect SafeArea::GetSafeArea() const { return engine::Screen::safeArea(); }

void SafeArea::ApplySafeArea(engine::Rect r) {
  LastSafeArea = r;
  engine::RectTransform* panel = Panel.get();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (!panel || w <= 0 || h <= 0) return;
  // Starts from the current anchors, so an edge whose flag is off keeps its value.
  engine::Vector2 min = panel->anchorMin();
  engine::Vector2 max = panel->anchorMax();
  // On a screen 1000 wide, x 50 and width 900 give min.x 0.05 and max.x 0.95.
  if (applyLeft) min.x = r.x / w;
  if (applyBot) min.y = r.y / h;
  if (applyRight) max.x = (r.x + r.width) / w;
  if (applyTop) max.y = (r.y + r.height) / h;
  panel->set_anchorMin(min);
  panel->set_anchorMax(max);
}

}  // namespace tarn
