#include "engine/ui/event_trigger.h"

namespace engine {

void EventTrigger::Execute(const BaseEventData& data) const {
  // A snapshot: entries added or removed by a callback take effect from the next event.
  std::vector<std::shared_ptr<Entry>> matching;
  for (const auto& e : triggers_)
    if (e && e->eventID == data.eventType) matching.push_back(e);
  for (const auto& e : matching) e->callback.Invoke(data);
}

void EventTrigger::OnPointerClick(const PointerEventData& data) {
  Execute(BaseEventData{EventTriggerType::PointerClick, data});
}

}  // namespace engine
