/*
 * Keeps a timed loop going: enabling the object starts a routine that waits, picks the next page,
 * updates the tabs, slides the content there and starts the next wait. A drag stops the wait, and
 * its release snaps to the current page and begins a full new one. _currentItem links the two
 * paths, since both the timer and the scroll callback write it and the tabs and the snap read it.
 */
#include "game/ui/scrollers/scroll_pro.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/common/tween_helper.h"

namespace game {

void ScrollPro::OnEnable() {
  // Pages are collected and the scroll callback is subscribed on the first enable only, so
  // enabling again adds no duplicates. Children added to the content later do not become pages.
  if (!initialized_) {
    initialized_ = true;
    _scrollRect = GetComponent<engine::ScrollRect>();
    if (engine::ScrollRect* scroll = _scrollRect.get()) {
      if (engine::RectTransform* content = scroll->content())
        for (engine::Transform* child : content->children())
          if (auto* page = dynamic_cast<engine::RectTransform*>(child)) _items.emplace_back(page);
      scrollSubscription_ = scroll->onValueChanged().Subscribe([this](engine::Vector2) { OnScrollChanged(); });
    }
  }
  StartWaitNextItem();
}

void ScrollPro::OnDisable() { StopWaitNextItem(); }

void ScrollPro::StartWaitNextItem() {
  // A routine still running keeps running; only the handle moves to the new one.
  _delayNextItemRoutine = StartCoroutine(DelayNextItem());
}

void ScrollPro::StopWaitNextItem() {
  engine::Debug::Log("STOP");
  if (_delayNextItemRoutine) StopCoroutine(_delayNextItemRoutine);
}

void ScrollPro::OnBeginDrag(const engine::PointerEventData& /*data*/) { StopWaitNextItem(); }

void ScrollPro::OnEndDrag(const engine::PointerEventData& /*data*/) {
  SnapToCurrent();
  StartWaitNextItem();
}

engine::Routine ScrollPro::DelayNextItem() {
  engine::Debug::Log("START");
  co_await engine::WaitForSeconds{_delayNextItem};
  NextPage();
  UpdateTabs();
  SnapToCurrent();
  engine::Debug::Log("END");
  StartWaitNextItem();
}

void ScrollPro::NextPage() {
  const int count = static_cast<int>(_items.size());
  // Page 1 returns to page 0, so the timer alone never goes beyond the first two pages; a later
  // page becomes current through scrolling.
  if (_currentItem == 1) {
    _currentItem = 0;
    return;
  }
  int next = _currentItem + 1;
  if (_currentItem == 0 && next == 1) {
    engine::RectTransform* second = count > 1 ? _items[1].get() : nullptr;
    if (!second || !second->gameObject()->activeInHierarchy()) next = 0;
  }
  // Past the last page the carousel starts again at the first.
  if (next >= count) next = 0;
  _currentItem = next;
}

void ScrollPro::UpdateTabs() {
  const std::size_t pages = _items.size();
  for (std::size_t i = 0; i < pages && i < _tabs.size(); ++i) {
    engine::RectTransform* page = _items[i].get();
    if (engine::GameObject* tab = _tabs[i].get()) tab->SetActive(page && page->gameObject()->activeInHierarchy());
  }
  // Runs after the first loop and over all tabs, including those with no page, whose own active
  // state stays untouched.
  for (std::size_t i = 0; i < _tabs.size(); ++i) {
    engine::GameObject* tab = _tabs[i].get();
    if (!tab || tab->transform()->childCount() < 2) continue;
    tab->transform()->GetChild(1)->gameObject()->SetActive(static_cast<int>(i) == _currentItem);
  }
}

float ScrollPro::SnapTarget(int page) const {
  if (page < 0 || page >= static_cast<int>(_items.size())) return 0.f;
  engine::RectTransform* item = _items[static_cast<std::size_t>(page)].get();
  if (!item) return 0.f;
  const engine::Rect r = item->rect();
  // The item's right edge from its pivot, less its anchored x. A 1000-wide page with a centred
  // pivot at x 1500 gives -500 + 1000 - 1500 = -1000.
  return r.x + r.width - item->anchoredPosition().x;
}

void ScrollPro::SnapToCurrent() {
  engine::ScrollRect* scroll = _scrollRect.get();
  if (!scroll) return;
  scroll->StopMovement();
  engine::RectTransform* content = scroll->content();
  if (!content || _currentItem < 0 || _currentItem >= static_cast<int>(_items.size())) return;
  tarn::TweenHelper::TweenMoveAnchorTimeX(content, SnapTarget(_currentItem), 0.1f, false);
}

void ScrollPro::OnScrollChanged() {
  const float centre = transform()->position().x;
  int nearest = -1;
  float best = 0.f;
  for (std::size_t i = 0; i < _items.size(); ++i) {
    engine::RectTransform* page = _items[i].get();
    if (!page) continue;
    const float d = std::fabs(page->position().x - centre);
    // The strict comparison lets the lower index win a tie.
    if (nearest < 0 || d < best) {
      nearest = static_cast<int>(i);
      best = d;
    }
  }
  if (nearest >= 0) _currentItem = nearest;
  UpdateTabs();
}

}  // namespace game
