/*
 * Keeps two separate kinds of progress in one record: a list of completed event ids and a counter
 * per event type. The methods work on the record in memory, and Save hands it to the store.
 */
#include "game/save/user_event.h"

#include <algorithm>

#include "engine/core/math.h"
#include "game/save/json_store.h"

namespace game {
namespace {

save_detail::JsonStore<EventData>& Store() {
  static save_detail::JsonStore<EventData> store("UserEvent", std::string(UserEvent::kKey));
  return store;
}

}  // namespace

EventData& UserEvent::GetEventData() { return Store().Get(); }

void UserEvent::Save() { Store().Save(); }

void UserEvent::CompleteEvent(std::string_view eventId) { GetEventData().EventCompletes.emplace_back(eventId); }

bool UserEvent::HasCompleteEvent(std::string_view eventId) {
  const auto& ids = GetEventData().EventCompletes;
  return std::find(ids.begin(), ids.end(), eventId) != ids.end();
}

int UserEvent::CompleteEventCount() { return static_cast<int>(GetEventData().EventCompletes.size()); }

// A linear search that appends on a miss, so even GetEventNo with an unknown type adds an entry to
// the record.
EventNoData& UserEvent::GetEventNoData(std::string_view eventType) {
  auto& entries = GetEventData().EventNoDatas;
  for (auto& entry : entries)
    if (entry.EventType == eventType) return entry;
  return entries.push_back(EventNoData{std::string(eventType), 0});
}

int UserEvent::GetEventNo(std::string_view eventType) { return GetEventNoData(eventType).EventNo; }

void UserEvent::CompleteEventNo(std::string_view eventType) {
  // The reference points into the record, so the increment needs no write back; a type not seen
  // before goes from 0 to 1.
  int& next = GetEventNoData(eventType).EventNo;
  next = engine::AddSaturated(next, 1);
}

}  // namespace game
