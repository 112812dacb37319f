#pragma once
// A scroll view: content moved inside a viewport by drags, with inertia and bounds, and read or set
// as a normalized position.

#include <cstdint>

#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/event_systems.h"

namespace engine {

class RectTransform;

// Moves its content rectangle inside its viewport (its own rectangle when none is set). The normalized
// position is 0 at the left (bottom) end of the content and 1 at the right (top) end; content no
// larger than the viewport reads 0 or 1 by which side sticks out. Changes of the content's position
// or of either rectangle are reported once per frame, in LateUpdate, with the new normalized position.
// The content is a child of the viewport, as scroll views are built: distances in the viewport's
// space are distances of the content's anchored position.
class ScrollRect : public MonoBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  RectTransform* content() const { return content_.get(); }
  void set_content(RectTransform* c) { content_ = c; }
  RectTransform* viewport() const { return viewport_.get(); }
  void set_viewport(RectTransform* v) { viewport_ = v; }
  bool horizontal() const { return horizontal_; }
  void set_horizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void set_vertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void set_movementType(MovementType m) { movementType_ = m; }
  // Seconds an elastic overshoot takes to settle back.
  float elasticity() const { return elasticity_; }
  void set_elasticity(float v) { elasticity_ = v; }
  bool inertia() const { return inertia_; }
  void set_inertia(bool v) { inertia_ = v; }
  // The share of the speed kept after one second of coasting.
  float decelerationRate() const { return decelerationRate_; }
  void set_decelerationRate(float v) { decelerationRate_ = v; }
  // Units per second, in the content's anchored position.
  Vector2 velocity() const { return velocity_; }
  void set_velocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void set_normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const;
  void set_horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition() const;
  void set_verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  Event<Vector2>& onValueChanged() { return onValueChanged_; }

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  bool dragging() const { return dragging_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Coasts, springs back or clamps on unscaled time, then reports a changed position.
  void LateUpdate() override;

 private:
  // Axis-aligned boxes in the viewport's local space.
  struct Box {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) / 2.f; }
    bool operator==(const Box&) const = default;
  };
  RectTransform* viewRect() const;
  Box ViewBounds() const;
  Box ContentBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetNormalizedPosition(float value, int axis);
  void SetContentAnchoredPosition(Vector2 position);
  Vector2 ScreenToView(Vector2 screen) const;
  void UpdatePrevData();

  WeakRef<RectTransform> content_;
  WeakRef<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Box prevView_, prevContent_;
  // The content's box and what it was worked out from: the corners walk both parent chains, and
  // most frames nothing on them has moved.
  struct ContentKey {
    const RectTransform* content = nullptr;
    const RectTransform* view = nullptr;
    std::uint64_t contentStamp = 0, viewStamp = 0;
    Rect contentRect, viewRect;
    Vector2 pivot;
  };
  mutable ContentKey contentKey_;
  mutable Box contentBox_;
  mutable bool contentKnown_ = false;
  // Our own rect transform when no viewport is set, looked up again when components change.
  mutable RectTransform* ownRect_ = nullptr;
  mutable std::uint64_t ownRectVersion_ = ~std::uint64_t{0};
  Vector2 prevPosition_;
  bool hasPrev_ = false;
  Event<Vector2> onValueChanged_;
};

}  // namespace engine
