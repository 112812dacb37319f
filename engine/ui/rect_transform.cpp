#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

void RectTransform::set_anchorMin(Vector2 v) {
  anchorMin_ = v;
  Relayout();
}

void RectTransform::set_anchorMax(Vector2 v) {
  anchorMax_ = v;
  Relayout();
}

void RectTransform::set_pivot(Vector2 v) {
  pivot_ = v;
  Relayout();
}

void RectTransform::set_sizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Relayout();
}

void RectTransform::set_anchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  Place();  // the rectangle only moves, so children keep their local places
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

void RectTransform::set_offsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
  Relayout();
}

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::set_offsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect parent = ParentRect();
  Vector2 delta = sizeDelta_;
  if (axis == 0)
    delta.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  else
    delta.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  set_sizeDelta(delta);
}

Rect RectTransform::ParentRect() const {
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  return {};  // under a plain transform the anchors meet at the parent's origin
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  Vector2 lo = parent.position() + Vector2::Scale(parent.size(), anchorMin_);
  Vector2 hi = parent.position() + Vector2::Scale(parent.size(), anchorMax_);
  return Lerp2(lo, hi, pivot_);
}

Rect RectTransform::rect() const {
  Rect parent = ParentRect();
  Vector2 size = Vector2::Scale(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
          TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

void RectTransform::Relayout() {
  Place();
  RelayoutChildren();
}

void RectTransform::Place() {
  Vector2 at = AnchorReference(ParentRect()) + anchoredPosition_;
  Vector3 lp = localPosition();
  placed_ = at;
  placing_ = true;
  set_localPosition({at.x, at.y, lp.z});
  placing_ = false;
}

void RectTransform::RelayoutChildren() {
  for (Transform* child : children())
    if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Relayout();
}

void RectTransform::OnChanged() {
  if (placing_) return;
  // Someone moved the local position (or the rotation or scale): keep the anchored position in step,
  // without letting float round trips creep in when x and y did not change.
  Vector3 lp = localPosition();
  if (lp.x != placed_.x || lp.y != placed_.y) {
    anchoredPosition_ = Vector2{lp.x, lp.y} - AnchorReference(ParentRect());
    placed_ = {lp.x, lp.y};
  }
}

void RectTransform::OnParentChanged() {
  // With the world position kept, OnChanged has already re-read the anchored position against the new
  // parent; with local values kept, the anchored position stays and the rectangle moves to its anchors.
  Relayout();
}

}  // namespace engine
