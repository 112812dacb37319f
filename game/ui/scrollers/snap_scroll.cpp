/*
 * Turns an item index into a normalized scroll position and moves the scroll view there at once or
 * by a tween. SetupList has to run first, and again after a change of item count, size or
 * viewport, because TargetFor works from the lengths it stores.
 */
#include "game/ui/scrollers/snap_scroll.h"

#include "engine/tween/ease.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "framework/common/tween_helper.h"

namespace game {

void SnapScroll::SetupList() {
  const float width =
      itemLength * static_cast<float>(maxItem) + static_cast<float>(itemSpace) * static_cast<float>(maxItem - 1);
  if (engine::RectTransform* content = listContent.get()) {
    engine::Vector2 size = content->sizeDelta();
    size.x = width;
    content->set_sizeDelta(size);
    contentLength = content->sizeDelta().x;
  }
  if (engine::RectTransform* view = listViewPort.get()) viewPortLength = view->rect().width;
  contentMoveLength = contentLength - viewPortLength;
}

float SnapScroll::TargetFor(int item) const {
  const float centre = itemLength * 0.5f + (itemLength + static_cast<float>(itemSpace)) * static_cast<float>(item);
  const float half = viewPortLength * 0.5f;
  // An item too near either end to be centred clamps to that end. A row no wider than the viewport
  // also stops at one of these two returns.
  if (centre <= half) return 0.f;
  if (centre >= contentLength - half) return 1.f;
  // Reached only when the row is wider than the viewport, so the divisor is positive.
  return (centre - half) / contentMoveLength;
}

void SnapScroll::UpdateScroll(int item, bool animate) {
  const float target = TargetFor(item);
  // Killed even for an immediate jump, or the old tween would overwrite the new position on its
  // next update.
  tarn::TweenHelper::KillTween(listTween_);
  engine::ScrollRect* view = scroll.get();
  if (!view) return;
  if (!animate) {
    view->set_horizontalNormalizedPosition(target);
    return;
  }
  // The tween can outlive the scroll view, so its callback looks the view up afresh on each
  // update.
  engine::WeakRef<engine::ScrollRect> ref(view);
  listTween_ = tarn::TweenHelper::TweenFloatTime(view->horizontalNormalizedPosition(), target, 0.5f, [ref](float v) {
                 if (engine::ScrollRect* s = ref.get()) s->set_horizontalNormalizedPosition(v);
               }).SetEase(engine::Ease::OutBack);
}

void SnapScroll::SetActiveArrowBtn(bool active) {
  engine::Button* right = rightArrow.get();
  engine::Button* left = leftArrow.get();
  if (right) right->set_interactable(active);
  if (left) left->set_interactable(active);
  // The end checks come after the general setting so that they override an active true.
  if (right && currentNumber + 1 == maxItem) right->set_interactable(false);
  if (left && currentNumber == 0) left->set_interactable(false);
}

void SnapScroll::OnDestroy() { tarn::TweenHelper::KillTween(listTween_); }

}  // namespace game
