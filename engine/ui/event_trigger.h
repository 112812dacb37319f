#pragma once
// Per-object UI event callbacks by event kind, as scene data wires them to buttons and panels.

#include <memory>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/input.h"
#include "engine/core/mono_behaviour.h"

namespace engine {

enum class EventTriggerType {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

// What a trigger callback learns: the kind of event and, for pointer events, the pointer.
struct BaseEventData {
  EventTriggerType eventType = EventTriggerType::PointerClick;
  PointerEventData pointer;
};

// Runs the callbacks of its entries whose kind matches an event reaching its object; a tap reaches it
// as PointerClick.
class EventTrigger : public MonoBehaviour, public IPointerClickHandler {
 public:
  using TriggerEvent = Event<const BaseEventData&>;
  // One kind of event and its callback list.
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    TriggerEvent callback;
  };

  // The entries in order; several may share a kind. Shared so that a callback may drop entries while
  // an event runs through them.
  std::vector<std::shared_ptr<Entry>>& triggers() { return triggers_; }
  const std::vector<std::shared_ptr<Entry>>& triggers() const { return triggers_; }

  // Runs every entry of the event's kind, in entry order.
  void Execute(const BaseEventData& data) const;
  void OnPointerClick(const PointerEventData& data) override;

 private:
  std::vector<std::shared_ptr<Entry>> triggers_;
};

}  // namespace engine
