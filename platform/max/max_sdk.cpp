/*
 * Turns ad records, formats and view positions into text, and empties the event groups of a
 * format.
 */
#include "platform/max/max_sdk.h"

#include <nlohmann/json.hpp>

namespace platform {

std::string MaxAdInfo::ToString() const {
  // ordered_json keeps the keys in the order written here; plain json would sort them.
  return nlohmann::ordered_json{{"adUnitId", AdUnitIdentifier},
                                {"format", AdFormat},
                                {"network", NetworkName},
                                {"networkPlacement", NetworkPlacement},
                                {"placement", Placement},
                                {"creativeId", CreativeIdentifier},
                                {"revenue", Revenue}}
      .dump();
}

std::string MaxErrorInfo::ToString() const {
  return nlohmann::ordered_json{{"code", Code}, {"message", Message}}.dump();
}

std::string_view MaxFormatName(MaxFullScreenFormat format) {
  switch (format) {
    case MaxFullScreenFormat::Interstitial: return "Interstitial";
    case MaxFullScreenFormat::Rewarded: return "Rewarded";
    case MaxFullScreenFormat::AppOpen: return "AppOpen";
  }
  // Reached only by a value outside the enumerators, since the switch returns for all three.
  return "Interstitial";
}

std::string_view MaxFormatName(MaxViewFormat format) { return format == MaxViewFormat::Banner ? "Banner" : "MRec"; }

std::string MaxViewPositionName(int position) {
  static constexpr std::string_view kNames[] = {"TopLeft",     "TopCenter",  "TopRight",     "Centered",   "CenterLeft",
                                                "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
  // The bound must follow the table above. 7 gives "BottomCenter", while 9 or -1 comes back as its
  // own digits.
  if (position >= 0 && position <= 8) return std::string(kNames[position]);
  return std::to_string(position);
}

// An event added to the struct must be added here too, or its handlers outlive SimMaxSdk::Reset.
void MaxFullScreenEvents::Clear() {
  OnAdLoadedEvent.Clear();
  OnAdLoadFailedEvent.Clear();
  OnAdDisplayedEvent.Clear();
  OnAdClickedEvent.Clear();
  OnAdRevenuePaidEvent.Clear();
  OnAdHiddenEvent.Clear();
  OnAdDisplayFailedEvent.Clear();
  OnAdReceivedRewardEvent.Clear();
}

void MaxViewEvents::Clear() {
  OnAdLoadedEvent.Clear();
  OnAdLoadFailedEvent.Clear();
  OnAdClickedEvent.Clear();
  OnAdRevenuePaidEvent.Clear();
}

}  // namespace platform
