#pragma once
// A self-running horizontal carousel with page tabs: it advances after a delay, snaps to a page after
// a drag, and lights the tab of the page nearest its centre.

#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/event_systems.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// Lives on the scroll view's object. Pages are the children of the scroll view's content, in order;
// tab i belongs to page i and its second child marks the current page.
class ScrollPro : public engine::MonoBehaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  float _delayNextItem = 3.f;
  std::vector<engine::WeakRef<engine::GameObject>> _tabs;
  int _currentItem = 0;

  void StartWaitNextItem();
  // Logs "STOP" and stops the routine last started, if any.
  void StopWaitNextItem();

  void OnBeginDrag(const engine::PointerEventData& data) override;
  void OnEndDrag(const engine::PointerEventData& data) override;

  const std::vector<engine::WeakRef<engine::RectTransform>>& items() const { return _items; }
  // The content's anchored x that shows the page.
  float SnapTarget(int page) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine DelayNextItem();
  void NextPage();
  void UpdateTabs();
  void SnapToCurrent();
  void OnScrollChanged();

  engine::WeakRef<engine::ScrollRect> _scrollRect;
  std::vector<engine::WeakRef<engine::RectTransform>> _items;
  engine::Coroutine _delayNextItemRoutine;
  engine::Subscription scrollSubscription_;
  bool initialized_ = false;
};

}  // namespace game
