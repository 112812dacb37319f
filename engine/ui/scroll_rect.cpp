/*
 * Scrolls a content rectangle behind a view by writing the content's anchored position. Drag
 * events place the content from the pointer's total travel, while LateUpdate springs it back, lets
 * it glide, measures the drag's speed and reports changes to listeners. Both work from the same
 * two boxes, view and content, expressed in the view's local space, and from CalculateOffset,
 * which tells how far the content must move to cover the view again. Normalized positions are
 * derived from those boxes as well.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

bool Approximately(float a, float b) {
  // The tolerance grows with the values, about 0.001 at 1000. The tiny floor makes two zeros count
  // as equal, since 0 < 0 would be false.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1210388e-44f);
}

// The engine's critically damped spring towards target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps omega finite when the smoothing time is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float originalTo = target;
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True once the step has reached or passed the target from either side; the result then lands
  // exactly on the target and the velocity becomes zero. The division needs a positive deltaTime,
  // which LateUpdate ensures.
  if ((originalTo - current > 0.f) == (output > originalTo)) {
    output = originalTo;
    velocity = (output - originalTo) / deltaTime;
  }
  return output;
}

// How far content dragged past its bounds by overStretching actually moves: less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
  // The result keeps the sign of the stretch and approaches viewSize without reaching it: 100 past
  // the edge of a 200 wide view gives (1 - 1 / 1.275) * 200, about 43.
  return (1.f - (1.f / ((std::fabs(overStretching) * 0.55f / viewSize) + 1.f))) * viewSize *
         (overStretching >= 0.f ? 1.f : -1.f);
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport_.get()) return v;
  // Without a viewport the object's own rectangle is the view. The cast is repeated only when the
  // hierarchy version has changed, and a null result is cached as well.
  if (ownRectVersion_ != detail::HierarchyVersion()) {
    ownRect_ = dynamic_cast<RectTransform*>(transform());
    ownRectVersion_ = detail::HierarchyVersion();
  }
  return ownRect_;
}

ScrollRect::Box ScrollRect::ViewBounds() const {
  RectTransform* view = viewRect();
  if (!view) return {};
  const Rect r = view->rect();
  return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
  RectTransform* content = content_.get();
  RectTransform* view = viewRect();
  if (!content || !view) return {};
  static_assert(sizeof(ContentKey) == 2 * sizeof(void*) + 2 * sizeof(std::uint64_t) + 2 * sizeof(Rect) + sizeof(Vector2),
                "compared byte for byte: no padding");
  // The key must hold every input of the box, including the pivot, which steers the padding below.
  // An input left out would let a stale box be returned.
  ContentKey key{content, view, detail::WorldStamp(*content), detail::WorldStamp(*view), content->rect(),
                 view->rect(), content->pivot()};
  // Compared bit for bit, so a cached box is exactly the one that would be worked out again.
  if (contentKnown_ && std::memcmp(&key, &contentKey_, sizeof key) == 0) return contentBox_;
  // Starts inside out, so the first corner replaces both ends.
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vector3& corner : content->GetWorldCorners()) {
    const Vector3 p = view->InverseTransformPoint(corner);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view is padded to the view's size, growing away from its pivot, so it
  // cannot scroll.
  const Box view_ = ViewBounds();
  Vector2 size = hi - lo;
  Vector2 center = (lo + hi) / 2.f;
  const Vector2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = At(view_.size(), axis) - At(size, axis);
    if (excess > 0.f) {
      // With pivot 0, content spanning 0 to 100 in a view spanning 0 to 300 has an excess of 200:
      // its centre moves from 50 to 150 and the box becomes 0 to 300.
      At(center, axis) -= excess * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(view_.size(), axis);
    }
  }
  contentKey_ = key;
  contentBox_ = {center - size / 2.f, center + size / 2.f};
  contentKnown_ = true;
  return contentBox_;
}

// Returns the correction needed after the content has moved by delta, or zero on an axis that is
// locked or still covered. With a view of 0 to 300 and content of 0 to 500, a delta of 40 opens a
// gap on the left and gives -40. ContentBounds pads small content, so opposite edges do not both
// show a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  const Box view = ViewBounds();
  Box content = ContentBounds();
  if (horizontal_) {
    content.min.x += delta.x;
    content.max.x += delta.x;
    const float maxOffset = view.max.x - content.max.x;
    const float minOffset = view.min.x - content.min.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical_) {
    content.min.y += delta.y;
    content.max.y += delta.y;
    const float maxOffset = view.max.y - content.max.y;
    const float minOffset = view.min.y - content.min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

float ScrollRect::horizontalNormalizedPosition() const {
  const Box view = ViewBounds(), content = ContentBounds();
  // With nothing to scroll the division below would be by zero or nearly so; the answer is then
  // just 0 or 1, by the side the content lies on.
  if (content.size().x <= view.size().x || Approximately(content.size().x, view.size().x))
    return view.min.x > content.min.x ? 1.f : 0.f;
  // A view of 0 to 300 over content of -50 to 450 gives 50 / 200 = 0.25. The value is not clamped,
  // so overstretched content reads below 0 or above 1.
  return (view.min.x - content.min.x) / (content.size().x - view.size().x);
}

float ScrollRect::verticalNormalizedPosition() const {
  const Box view = ViewBounds(), content = ContentBounds();
  if (content.size().y <= view.size().y || Approximately(content.size().y, view.size().y))
    return view.min.y > content.min.y ? 1.f : 0.f;
  return (view.min.y - content.min.y) / (content.size().y - view.size().y);
}

void ScrollRect::set_normalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* content = content_.get();
  if (!content) return;
  const Box view = ViewBounds(), bounds = ContentBounds();
  const float hidden = At(bounds.size(), axis) - At(view.size(), axis);
  const float contentMin = At(view.min, axis) - value * hidden;
  Vector2 position = content->anchoredPosition();
  // Shifts the position by the distance between the wanted and the present lower edge. With 200
  // hidden and both lower edges at 0, a value of 0.25 wants the edge at -50, so the position drops
  // by 50.
  const float next = At(position, axis) + contentMin - At(bounds.min, axis);
  if (std::fabs(At(position, axis) - next) > 0.01f) {
    At(position, axis) = next;
    content->set_anchoredPosition(position);
    // A jump ends any glide on this axis; otherwise LateUpdate would carry the content away from
    // the requested place.
    At(velocity_, axis) = 0.f;
  }
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* content = content_.get();
  if (!content) return;
  const Vector2 current = content->anchoredPosition();
  // Callers compute both axes freely; a locked axis is put back to its present value here.
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position != current) content->set_anchoredPosition(position);
}

Vector2 ScrollRect::ScreenToView(Vector2 screen) const {
  RectTransform* view = viewRect();
  if (!view) return screen;
  // Screen-space canvases place world units on screen pixels.
  const Vector3 local = view->InverseTransformPoint({screen.x, screen.y, 0.f});
  return {local.x, local.y};
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (!isActiveAndEnabled() || !content_) return;
  pointerStartLocal_ = ScreenToView(data.position);
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  RectTransform* content = content_.get();
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  // Measured from the start of the drag rather than from the last event, so the rubber band's
  // reduction does not pile up from event to event.
  const Vector2 delta = ScreenToView(data.position) - pointerStartLocal_;
  Vector2 position = contentStartPosition_ + delta;
  const Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  // Brings the content back to the edge, which is where a clamped drag stops. An elastic one then
  // gives part of the stretch back: an offset of -100 in a 200 wide view leaves the content about
  // 43 past the edge.
  position += offset;
  if (movementType_ == MovementType::Elastic) {
    const Box view = ViewBounds();
    if (offset.x != 0.f) position.x -= RubberDelta(offset.x, view.size().x);
    if (offset.y != 0.f) position.y -= RubberDelta(offset.y, view.size().y);
  }
  SetContentAnchoredPosition(position);
}

// The velocity is kept, so LateUpdate can let the content glide on after the release.
void ScrollRect::OnEndDrag(const PointerEventData& /*data*/) { dragging_ = false; }

// Forces a new snapshot at the next LateUpdate, so moves made while disabled count neither as
// speed nor as a change to report.
void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::UpdatePrevData() {
  RectTransform* content = content_.get();
  prevPosition_ = content ? content->anchoredPosition() : Vector2{};
  prevView_ = ViewBounds();
  prevContent_ = ContentBounds();
  hasPrev_ = true;
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.get();
  if (!content) return;
  if (!hasPrev_) UpdatePrevData();
  const float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset({});
  if (dt > 0.f) {
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
      Vector2 position = content->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType_ == MovementType::Elastic && At(offset, axis) != 0.f) {
          float speed = At(velocity_, axis);
          At(position, axis) =
              SmoothDamp(At(content->anchoredPosition(), axis),
                         At(content->anchoredPosition(), axis) + At(offset, axis), speed, elasticity_, dt);
          // The spring only creeps towards its target, so speeds below one unit per second are cut
          // to zero.
          if (std::fabs(speed) < 1.f) speed = 0.f;
          At(velocity_, axis) = speed;
        } else if (inertia_) {
          // The rate is the share of speed left after one second, whatever the frame rate: at 0.25
          // and a step of 0.5 s, a speed of 400 drops to 200 and the content moves 100.
          At(velocity_, axis) *= std::pow(decelerationRate_, dt);
          if (std::fabs(At(velocity_, axis)) < 1.f) At(velocity_, axis) = 0.f;
          At(position, axis) += At(velocity_, axis) * dt;
        } else {
          At(velocity_, axis) = 0.f;
        }
      }
      if (movementType_ == MovementType::Clamped) {
        // Checks the position about to be written, not the present one, so a fast glide stops at
        // the edge within the same frame.
        offset = CalculateOffset(position - content->anchoredPosition());
        position += offset;
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
      const Vector2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
      // Blending evens out jerky pointer input: a 0.02 s frame moves the velocity a fifth of the
      // way to the newly measured one.
      velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.f);
    }
  }
  if (ViewBounds() != prevView_ || ContentBounds() != prevContent_ || content->anchoredPosition() != prevPosition_) {
    // Saved before the listeners run, so if one of them moves the content, the next LateUpdate
    // sees the difference and reports it.
    UpdatePrevData();
    onValueChanged_.Invoke(normalizedPosition());
  }
}

}  // namespace engine
