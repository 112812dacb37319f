#include "engine/ui/canvas.h"

#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Canvas::set_renderMode(RenderMode mode) {
  renderMode_ = mode;
  drivenWidth_ = drivenHeight_ = -1;
  DriveRect();
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::Update() {
  if (Screen::width() != drivenWidth_ || Screen::height() != drivenHeight_) DriveRect();
}

void Canvas::DriveRect() {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt || renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  drivenWidth_ = Screen::width();
  drivenHeight_ = Screen::height();
  const Vector2 size{static_cast<float>(drivenWidth_), static_cast<float>(drivenHeight_)};
  rt->anchorMin_ = rt->anchorMax_ = Vector2::zero();
  rt->pivot_ = {0.5f, 0.5f};
  rt->sizeDelta_ = size;
  rt->anchoredPosition_ = size / 2.f;
  rt->Relayout();
}

}  // namespace engine
