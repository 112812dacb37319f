#pragma once
// Reads a tracking event name back into its parts for the debug console: a one-line explanation (partly
// in Vietnamese, as the testers read it) with the event's kind, channel, action and scope for the
// console's filters, and a legend of the grammar. It only reads names; tracking is never changed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/tracking/tracking_types.h"

namespace tarn {

enum class NetTrackingEventKind : std::int32_t { Unknown = 0, Command = 1, Callback = 2, Revenue = 3 };

// One explained event name.
struct NetTrackingEventExplanation {
  std::string EventName;
  std::string Explanation;
  NetTrackingEventKind Kind = NetTrackingEventKind::Unknown;
  std::string KindLabel = "Unknown";
  std::optional<::tarn::Channel> Channel;
  TrackingHistoryAction Action = TrackingHistoryAction::Other;
  TrackingHistoryScope Scope = TrackingHistoryScope::System;

  bool operator==(const NetTrackingEventExplanation&) const = default;
};

// Parses compact tracking names ("ad_gr_fa_rq_fa345pe_rt1_n_nready_main") back into words.
class NetTrackingEventExplainer {
 public:
  // Never fails: a name it cannot parse comes back as an Unknown explanation holding the name itself.
  static NetTrackingEventExplanation Explain(std::string_view eventName);
  // The grammar's legend, one line per item.
  static std::string GetLegendText();
  // The text, or the empty text when it is missing.
  static std::string NormalizeDisplayText(std::optional<std::string_view> text);
  // A missing label reads "Unknown"; other missing texts read empty.
  static NetTrackingEventExplanation Build(std::optional<std::string_view> eventName,
                                           std::optional<std::string_view> explanation, NetTrackingEventKind kind,
                                           std::optional<std::string_view> kindLabel,
                                           std::optional<::tarn::Channel> channel, TrackingHistoryAction action,
                                           TrackingHistoryScope scope);
};

}  // namespace tarn
