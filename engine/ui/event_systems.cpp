/*
 * Delivers a pointer event to the components of one object that implement the matching handler
 * interface. The public functions differ only in the interface and method they name; all go
 * through the Execute template, which first collects the handlers and then calls them, checking
 * each again just before its turn.
 */
#include "engine/ui/event_systems.h"

#include <vector>

namespace engine {

template <class Handler, class Call>
int ExecuteEvents::Execute(GameObject* target, Call&& call) {
  if (!target || !target->activeInHierarchy()) return 0;
  // Handlers may destroy components or the object itself: take weak references first.
  std::vector<WeakRef<Component>> handlers;
  // The handler interfaces do not derive from Component, so dynamic_cast is what finds them on the
  // concrete object.
  for (const auto& c : target->components())
    if (!c->destroyPending() && dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
  int count = 0;
  for (auto& h : handlers) {
    Component* c = h.get();
    if (!c || c->destroyPending()) continue;
    // Checked at call time, so a handler that an earlier one disabled is skipped and not counted.
    // Components that are no Behaviour have no enabled state and pass.
    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
    ++count;
    call(*dynamic_cast<Handler*>(c));
  }
  return count;
}

int ExecuteEvents::PointerClick(GameObject* target, const PointerEventData& data) {
  return Execute<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}
int ExecuteEvents::PointerDown(GameObject* target, const PointerEventData& data) {
  return Execute<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}
int ExecuteEvents::PointerUp(GameObject* target, const PointerEventData& data) {
  return Execute<IPointerUpHandler>(target, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
}
int ExecuteEvents::BeginDrag(GameObject* target, const PointerEventData& data) {
  return Execute<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
}
int ExecuteEvents::Drag(GameObject* target, const PointerEventData& data) {
  return Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
}
int ExecuteEvents::EndDrag(GameObject* target, const PointerEventData& data) {
  return Execute<IEndDragHandler>(target, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace engine
