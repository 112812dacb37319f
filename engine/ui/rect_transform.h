#pragma once
// Layout rectangles of the UI: a transform whose position and size follow anchors in the parent's
// rectangle, with the engine's rules for anchors, pivot, size delta and offsets.

#include <memory>
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;

// A transform laid out inside its parent's rectangle. The anchored position, anchors, pivot and size
// delta are what it keeps; its local position follows them when the parent's rectangle changes, and
// moving the local position directly moves the anchored position with it.
class RectTransform : public Transform {
 public:
  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(Vector2 v);
  // Kept in place: the rectangle moves around the pivot's point (see tarn::Master::SetPivot).
  Vector2 pivot() const { return pivot_; }
  void set_pivot(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void set_sizeDelta(Vector2 v);
  // The pivot's position relative to the anchors' reference point (the anchors interpolated by the pivot).
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void set_anchoredPosition(Vector2 v);
  // Lower-left corner relative to the lower-left anchor; upper-right corner relative to the upper-right one.
  Vector2 offsetMin() const;
  void set_offsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void set_offsetMax(Vector2 v);

  // Sets the width (axis 0) or height (axis 1) of the rectangle without changing its anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle in local space: x, y is its lower-left corner relative to the pivot.
  Rect rect() const;
  // The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;

 protected:
  void OnChanged() override;
  void OnParentChanged() override;

 private:
  friend class Canvas;
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parent) const;
  // Places the local position where the anchored position says, then lets children follow.
  void Relayout();
  void Place();
  void RelayoutChildren();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.f, 100.f};
  Vector2 anchoredPosition_{};
  Vector2 placed_{};      // the local x, y last written from the anchored position
  bool placing_ = false;  // our own write of the local position is under way
};

// The root of a UI template's copies: a layout rectangle (pass to Prefab::Register).
inline std::unique_ptr<Transform> MakeRectTransformRoot() { return std::make_unique<RectTransform>(); }

}  // namespace engine
