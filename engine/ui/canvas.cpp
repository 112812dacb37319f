/*
 * Keeps the rectangle of a screen-space root canvas matched to the screen. The mode and scale
 * setters, Awake, OnEnable and Update lead to DriveRect, which records the width, height and scale
 * it applied. Update compares against those, so an unchanged screen costs no new layout.
 */
#include "engine/ui/canvas.h"

#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Canvas::set_renderMode(RenderMode mode) {
  renderMode_ = mode;
  // No screen is −1 wide, so if DriveRect returns early, Update keeps trying until the canvas can
  // be driven.
  drivenWidth_ = drivenHeight_ = -1;
  DriveRect();
}

void Canvas::set_scaleFactor(float factor) {
  // Written as a negation so that NaN is refused too.
  if (!(factor > 0.f)) return;  // a zero or negative scale would fold the UI to nothing
  scaleFactor_ = factor;
  if (factor != drivenScale_) DriveRect();
}

Rect Canvas::pixelRect() const {
  if (renderMode_ != RenderMode::WorldSpace && isRootCanvas())
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  if (auto* rt = dynamic_cast<const RectTransform*>(transform())) {
    auto c = rt->GetWorldCorners();
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  }
  return {};
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The walk goes on past the first canvas it finds, so the last one kept is the outermost.
  for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::Update() {
  if (Screen::width() != drivenWidth_ || Screen::height() != drivenHeight_ || scaleFactor_ != drivenScale_) DriveRect();
}

void Canvas::DriveRect() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  drivenWidth_ = Screen::width();
  drivenHeight_ = Screen::height();
  drivenScale_ = scaleFactor_;
  const Vector2 screen{static_cast<float>(drivenWidth_), static_cast<float>(drivenHeight_)};
  // With a scale of 2, a 1920 × 1080 screen gives a size of 960 × 540 and a centre at (960, 540).
  rt->anchorMin_ = rt->anchorMax_ = Vector2::zero();
  rt->pivot_ = {0.5f, 0.5f};
  rt->sizeDelta_ = screen / scaleFactor_;
  rt->anchoredPosition_ = screen / 2.f;
  rt->placing_ = true;  // the scale is ours too: keep the anchored position as written
  rt->set_localScale({scaleFactor_, scaleFactor_, scaleFactor_});
  rt->placing_ = false;
  rt->Relayout();
}

}  // namespace engine
