#pragma once
// Completed challenge events and the next event number per type, saved under "UserEvent".

#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fields.h"
#include "game/save/record_list.h"

namespace game {

// The next event number of one event type.
struct EventNoData {
  std::string EventType;
  int EventNo = 0;
  TARN_JSON_FIELDS(EventType, EventNo)
};

// The saved record of UserEvent.
struct EventData {
  std::vector<std::string> EventCompletes;
  RecordList<EventNoData> EventNoDatas;
  TARN_JSON_FIELDS(EventCompletes, EventNoDatas)
};

// Static store of challenge-event progress. Returned references stay valid for the run.
class UserEvent {
 public:
  static constexpr std::string_view kKey = "UserEvent";

  static EventData& GetEventData();
  static void Save();

  // Appends the id (repeats kept and counted).
  static void CompleteEvent(std::string_view eventId);
  static bool HasCompleteEvent(std::string_view eventId);
  static int CompleteEventCount();
  // The type's entry, appended with number 0 when missing.
  static EventNoData& GetEventNoData(std::string_view eventType);
  static int GetEventNo(std::string_view eventType);
  static void CompleteEventNo(std::string_view eventType);
};

}  // namespace game
