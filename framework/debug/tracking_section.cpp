/*
 * Records raw tracking event names in a capped, process-wide history and shows them, filtered, in
 * a debug viewer. An event arrives through a static hook, is explained and stored, and, if the
 * active section has its viewer open, causes the filter choices and the viewer to be refreshed.
 * The filters work on the names alone: a name is split at underscores and its position, action,
 * channel or request id is read from fixed places. Choices are rebuilt from the stored records
 * before the viewer's labels are refreshed, because rebuilding can drop a selection. Callbacks
 * given to buttons and dialogs hold weak references, so they do nothing once the section is gone.
 */
#include "framework/debug/tracking_section.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/core/scene_file.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/debug/detail_viewer.h"
#include "framework/debug/option_picker.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/tracking/net_tracking_event_explainer.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/device/clipboard.h"

namespace tarn {

namespace {

using engine::text::Format;

constexpr std::string_view kTitle = "Tracking system";
constexpr std::string_view kHint =
    "This section shows preset-based tracking debug status, history overview, and the tracking rule guide.";

// Ties a channel to the token used inside event names and the label shown in the pickers. A label
// has to be the upper-case form of its token, because a picked label is lowered and looked up as a
// token: "FA" becomes "fa", which gives ForceAd.
struct ChannelRow {
  Channel channel;
  std::string_view token;
  std::string_view label;
};
constexpr std::array<ChannelRow, 8> kChannels = {{{Channel::AppLaunch, "al", "AL"},
                                                  {Channel::AppResume, "ar", "AR"},
                                                  {Channel::ForceAd, "fa", "FA"},
                                                  {Channel::Rewarded, "rw", "RW"},
                                                  {Channel::Banner, "bn", "BN"},
                                                  {Channel::Mrec, "mr", "MR"},
                                                  {Channel::Popup, "pu", "PU"},
                                                  {Channel::Collap, "cl", "CL"}}};
// The order the channel picker lists them in.
constexpr std::array<Channel, 8> kChannelOptionOrder = {Channel::AppLaunch, Channel::AppResume, Channel::Rewarded,
                                                        Channel::ForceAd,   Channel::Popup,     Channel::Banner,
                                                        Channel::Mrec,      Channel::Collap};
// Prefixes of group ids, which are not the channel tokens: "ao" appears here, while "al" and "ar"
// do not. An event of channel "al" can therefore carry an id such as ao12345, but not al12345.
constexpr std::array<std::string_view, 7> kGroupIdPrefixes = {"ao", "rw", "fa", "pu", "bn", "mr", "cl"};
// Shown in the pickers for no restriction. A choice equal to it is stored as an empty string or an
// empty optional, so the filters never compare against this word.
constexpr std::string_view kAll = "All";

// The history shared by every section, for the life of the app (cleared with the process-wide state).
struct History {
  // Oldest first; when the cap is passed, the front record is dropped.
  std::vector<TrackingHistoryRecord> records;
  // Counts the events since the last clear, including those already dropped from records, and also
  // supplies the sequence numbers.
  std::int64_t version = 0;
  // Mirrors whether the static handler is attached, so that binding twice does not record an event
  // twice.
  bool hookBound = false;
  // The section woken last. It is the one refreshed on new events, and the one whose destruction
  // detaches the hook.
  engine::WeakRef<TrackingSystemSection> activeInstance;
};

// Creates the history on first use and never frees it, so it stays usable during shutdown. The
// reset callback is registered once, along with the creation, and empties the fields without
// replacing the object, which keeps references to it valid.
History& H() {
  static History* history = [] {
    auto* h = new History();
    // One slot more than the cap, because a new record is appended before the oldest is removed;
    // the vector thus never reallocates in normal recording.
    h->records.reserve(TrackingSystemSection::MaxHistoryEntries + 1);
    engine::Statics::OnReset("debug.tracking_history", [] {
      History& s = H();
      s.records.clear();
      s.version = 0;
      s.hookBound = false;
      s.activeInstance.reset();
    });
    return h;
  }();
  return *history;
}

// Splits at every underscore and keeps empty parts, so positions stay fixed: "a__b" gives "a", ""
// and "b", and an empty name gives one empty part. The parts are views into the name and must not
// outlive it.
std::vector<std::string_view> Split(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find('_', start);
    parts.push_back(name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// Filters out parts that stand where a position is expected but do not name one: an empty part,
// "n" and "api".
bool ValidTarget(std::string_view target) { return !target.empty() && target != "n" && target != "api"; }

std::optional<TrackingSystemSection::TrackingTarget> Target(std::string_view action, std::string_view target) {
  if (!ValidTarget(target)) return std::nullopt;
  return TrackingSystemSection::TrackingTarget{std::string(action), std::string(target)};
}

// Reads the callback form, where the action is the fourth part and the position the sixth:
// "ad_evt_fa_sh_ok_home" gives action sh and position home. The third and fifth parts are not
// checked.
std::optional<TrackingSystemSection::TrackingTarget> TryExtractNewShowCallbackTarget(
    const std::vector<std::string_view>& p) {
  if (p.size() < 6 || p[1] != "evt" || p[3] != "sh") return std::nullopt;
  return Target("sh", p[5]);
}

std::optional<TrackingSystemSection::TrackingTarget> TryExtractNewLayerActionTarget(
    const std::vector<std::string_view>& p) {
  using S = TrackingSystemSection;
  // Reads p[1] without a size check; the caller has already made sure that there are at least four
  // parts.
  if (!S::IsLayerToken(p[1])) return std::nullopt;
  // The "gr" layer has two forms, with and without a channel. "ad_gr_fa_sh_x_home" takes the sixth
  // part and "ad_gr_sh_x_home" the fifth, both giving home. The longer form is tried first;
  // "ad_gr_fa_sh_home" fits neither, since it has five parts and "fa" is not an action.
  if (p[1] == "gr") {
    if (p.size() >= 6 && S::TryParseChannelToken(p[2]) && S::IsPosActionToken(p[3])) return Target(p[3], p[5]);
    if (p.size() < 5 || !S::IsPosActionToken(p[2])) return std::nullopt;
    return Target(p[2], p[4]);
  }
  // The other layers need a channel and have the position directly after the action:
  // "ad_sy_fa_sh_home" gives home.
  if (p.size() < 5 || !S::TryParseChannelToken(p[2]) || !S::IsPosActionToken(p[3])) return std::nullopt;
  return Target(p[3], p[4]);
}

// Maps the filter to the token found in event names. The result is empty for All, which the filter
// handles before it gets here.
std::string_view ActionTokenOf(TrackingViewerActionToken action) {
  switch (action) {
    case TrackingViewerActionToken::Show: return "sh";
    case TrackingViewerActionToken::Hide: return "hid";
    case TrackingViewerActionToken::Activate: return "act";
    default: return {};
  }
}

// True if the name contains at least one pattern; an empty set matches nothing.
bool ContainsAny(std::string_view name, const std::set<std::string, std::less<>>& patterns) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [name](const std::string& pattern) { return name.find(pattern) != std::string_view::npos; });
}

// Used to remove the line break left after the last row. The cast matters because isspace is
// undefined for negative char values.
void TrimEnd(std::string& text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
}

}  // namespace

// --- the shared history ---

const std::vector<TrackingHistoryRecord>& TrackingSystemSection::HistoryRecords() { return H().records; }
// Goes on rising after the stored records have reached their cap, so it can exceed their number.
std::int64_t TrackingSystemSection::historyVersion() { return H().version; }
bool TrackingSystemSection::historyHookBound() { return H().hookBound; }

// May be called on every wake; the flag makes a repeated call harmless. The handler is a static
// function, so recording does not depend on a particular section object.
void TrackingSystemSection::EnsureHistoryHookBound() {
  History& h = H();
  if (h.hookBound) return;
  NetTrackingSystem::OnTrackedRawEvent().Add(&TrackingSystemSection::HandleTrackedRawEvent);
  h.hookBound = true;
}

// Must remove the same function that was added, and lowers the flag so that a later section can
// bind again.
void TrackingSystemSection::ReleaseHistoryHook() {
  History& h = H();
  if (!h.hookBound) return;
  NetTrackingSystem::OnTrackedRawEvent().Remove(&TrackingSystemSection::HandleTrackedRawEvent);
  h.hookBound = false;
}

void TrackingSystemSection::HandleTrackedRawEvent(const std::string& eventName) {
  History& h = H();
  // Raised before the record is filled, so the first event after a clear gets sequence 1.
  ++h.version;
  const NetTrackingEventExplanation explained = NetTrackingEventExplainer::Explain(eventName);
  TrackingHistoryRecord record;
  record.Sequence = h.version;
  record.ElapsedSeconds = engine::Time::realtimeSinceStartup();
  record.EventName = eventName;
  record.Explanation = explained.Explanation;
  record.Channel = explained.Channel;
  record.Action = explained.Action;
  record.Scope = explained.Scope;
  h.records.push_back(std::move(record));
  // At most one record is over the cap at this point, so removing a single one restores the limit.
  // Pointers into the history are not valid after this, because the remaining records shift
  // forward.
  if (h.records.size() > MaxHistoryEntries) h.records.erase(h.records.begin());
  // The event is stored whether or not a viewer is open; the flag just spares the cost of
  // rebuilding the choices and the text when nobody is looking.
  if (TrackingSystemSection* section = h.activeInstance.get(); section && section->trackingViewerOpen_) {
    // Runs first because the removed record may have been the last one with the selected position
    // or id; the labels set afterwards then show the corrected selection.
    section->RebuildTrackingFilterOptions();
    section->RefreshTrackingViewerChrome();
  }
}

// Empties the shared history for all sections and restarts the sequence numbers. It is static and
// refreshes no display, so the caller has to do that.
void TrackingSystemSection::ClearTrackingHistory() {
  History& h = H();
  h.records.clear();
  h.version = 0;
}

// --- life cycle ---

void TrackingSystemSection::Awake() {
  // Set before the hook is bound, so an event arriving right after binding already finds this
  // section.
  H().activeInstance = this;
  EnsureHistoryHookBound();
  ApplyStaticText();
  BindActions();
}

void TrackingSystemSection::OnDestroy() {
  History& h = H();
  trackingViewerOpen_ = false;
  // A section woken since took over the history; it keeps recording after this one goes.
  if (h.activeInstance.get() != this) return;
  h.activeInstance.reset();
  // The stored records stay; recording starts again when the next section wakes.
  ReleaseHistoryHook();
}

void TrackingSystemSection::ApplyStaticText() {
  SetText(titleText.get(), kTitle);
  SetText(hintText.get(), kHint);
  SetText(ruleLegendText.get(), NetTrackingEventExplainer::NormalizeDisplayText(NetTrackingEventExplainer::GetLegendText()));
}

void TrackingSystemSection::BindActions() {
  // The toggles only show the preset's switches: nothing listens to them.
  for (auto* toggle : {trackingEventToggle.get(), trackingRevenueToggle.get(), trackingDetailsToggle.get(),
                       trackingFirebaseToggle.get()})
    if (toggle) toggle->onValueChanged().Clear();
  // The buttons may still hold these callbacks after the section has been destroyed, so each one
  // checks the weak reference before using it.
  engine::WeakRef<TrackingSystemSection> self(this);
  BindButton(overviewSequentialButton.get(), [self] {
    if (auto* s = self.get()) s->OpenTrackingOverviewSequential();
  });
  BindButton(overviewCountButton.get(), [self] {
    if (auto* s = self.get()) s->OpenTrackingOverviewCount();
  });
  BindButton(clearHistoryButton.get(), [self] {
    // Runs even if the section is gone, since the history belongs to the process; the summary is
    // redrawn only while the section exists.
    ClearTrackingHistory();
    if (auto* s = self.get()) s->Refresh();
  });
}

// --- summary ---

void TrackingSystemSection::Refresh() {
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  // Without a settings asset the preset currently in force is shown, and Firebase counts as off.
  const DebugPreset preset = settings ? settings->Debug_Preset() : NetFlowDebugSystem::CurrentPreset();
  const NetFlowDebugSystem::PresetState state = NetFlowDebugSystem::GetPresetState(preset);
  const bool firebase = settings && settings->Tracking_SendToFirebase();
  const std::array<std::pair<engine::Toggle*, bool>, 4> toggles = {{{trackingEventToggle.get(), state.EnableTrackingEventLog},
                                                                    {trackingRevenueToggle.get(), state.EnableTrackingRevenueLog},
                                                                    {trackingDetailsToggle.get(), state.EnableTrackingParamDetails},
                                                                    {trackingFirebaseToggle.get(), firebase}}};
  for (const auto& [toggle, on] : toggles) {
    if (!toggle) continue;
    // Set without notification so that displaying a state cannot act like a user's change; the
    // toggle is then locked because it is just an indicator.
    toggle->SetIsOnWithoutNotify(on);
    toggle->set_interactable(false);
  }
  if (!summaryText) return;
  SetText(summaryText.get(), SafeDebugText([&] {
            auto onOff = [](bool on) { return on ? "ON" : "OFF"; };
            std::string latest = "-";
            const std::vector<TrackingHistoryRecord>& records = HistoryRecords();
            // Walks from newest to oldest and stops at the first record that passes the active
            // filter; "-" remains if none does. The Total and Stored figures ignore the filter, so
            // Latest can be "-" while both are above zero.
            for (auto it = records.rbegin(); it != records.rend(); ++it) {
              if (MatchesActiveTrackingFilter(it->EventName)) {
                latest = it->EventName;
                break;
              }
            }
            return std::string("Event: ") + onOff(state.EnableTrackingEventLog) + " | Revenue: " +
                   onOff(state.EnableTrackingRevenueLog) + " | Details: " + onOff(state.EnableTrackingParamDetails) +
                   "\n" + (firebase ? "Firebase: ON (release AAB only)" : "Firebase: OFF") + "\n" +
                   Format("Total: {0} | Stored: {1} | Latest: {2}", historyVersion(),
                          static_cast<std::int64_t>(records.size()), latest);
          }));
}

// --- viewer ---

void TrackingSystemSection::ResolveDialogs() {
  // Searches from the root and includes inactive objects, because a closed dialog may be inactive.
  // References already set, for example by the scene, are kept.
  engine::GameObject* root = transform()->root()->gameObject();
  if (!detailViewer) detailViewer = root->GetComponentInChildren<DebugDetailViewer>(true);
  if (!optionPicker) optionPicker = root->GetComponentInChildren<DebugOptionPicker>(true);
}

void TrackingSystemSection::OpenTrackingOverviewSequential() {
  trackingViewerMode_ = TrackingViewerMode::Sequential;
  OpenTrackingViewer();
}

void TrackingSystemSection::OpenTrackingOverviewCount() {
  trackingViewerMode_ = TrackingViewerMode::Count;
  OpenTrackingViewer();
}

// Opens the viewer in the mode its caller has just stored. The open flag has to be set before the
// last call, which returns at once when it is false, and the choices are rebuilt first because
// events that came while the viewer was closed did not update them.
void TrackingSystemSection::OpenTrackingViewer() {
  ResolveDialogs();
  trackingViewerOpen_ = true;
  RebuildTrackingFilterOptions();
  if (DebugDetailViewer* viewer = detailViewer.get()) {
    engine::WeakRef<TrackingSystemSection> self(this);
    viewer->OpenTrackingViewer(
        trackingViewerMode_ == TrackingViewerMode::Count ? "Tracking Overview | Count" : "Tracking Overview | Sequential",
        [self](bool describe) {
          // The viewer gets a function instead of finished text, so a later refresh can show new
          // events and changed filters. If the section is gone, the body is empty.
          auto* s = self.get();
          return s ? s->BuildTrackingViewerBody(describe) : std::string();
        },
        showVietnameseTrackingDescription,
        [self](bool value) {
          if (auto* s = self.get()) s->OnTrackingDescriptionChanged(value);
        },
        [self] {
          if (auto* s = self.get()) s->OnTrackingViewerClosed();
        });
  }
  RefreshTrackingViewerChrome();
}

// Remembered here so that the next opening and the clipboard copy use the same setting.
void TrackingSystemSection::OnTrackingDescriptionChanged(bool value) { showVietnameseTrackingDescription = value; }
// Ends the live updates; the filters and selections are kept for the next opening.
void TrackingSystemSection::OnTrackingViewerClosed() { trackingViewerOpen_ = false; }

// Passes the current mode, labels and callbacks to the viewer and then has it redraw. It is called
// after filter changes and, while the viewer is open, on each new event.
void TrackingSystemSection::RefreshTrackingViewerChrome() {
  DebugDetailViewer* viewer = detailViewer.get();
  if (!viewer || !trackingViewerOpen_) return;
  std::string primary;
  std::string secondary;
  // An empty selection reads as "All". In the All Tracking mode both labels stay empty.
  if (trackingFilterMode_ == TrackingViewerFilterMode::RequestFlow) {
    primary = "Channel: " + std::string(selectedTrackingChannel_ ? FormatChannelToken(*selectedTrackingChannel_) : kAll);
    secondary = "ID: " + (selectedRequestId_.empty() ? std::string(kAll) : selectedRequestId_);
  } else if (trackingFilterMode_ == TrackingViewerFilterMode::ActionFlow) {
    primary = "Pos: " + (selectedTrackingPos_.empty() ? std::string(kAll) : selectedTrackingPos_);
    secondary = "Action: " + std::string(FormatTrackingAction(trackingActionFilter_));
  }
  engine::WeakRef<TrackingSystemSection> self(this);
  // Turns a member function into a callback that does nothing after the section is destroyed,
  // which saves writing the weak check for every button.
  auto call = [self](void (TrackingSystemSection::*method)()) {
    return [self, method] {
      if (auto* s = self.get()) (s->*method)();
    };
  };
  const bool filtered = trackingFilterMode_ != TrackingViewerFilterMode::AllTracking;
  // Comes before the redraw below, so the labels already match the filter when the viewer asks for
  // its text.
  viewer->ConfigureTrackingFilters(
      BuildTrackingFilterModeId(trackingFilterMode_), "All Tracking", "Request Flow", "Action Flow", primary, secondary,
      filtered, filtered, call(&TrackingSystemSection::SelectAllTrackingMode),
      call(&TrackingSystemSection::SelectRequestFlowMode), call(&TrackingSystemSection::SelectActionFlowMode),
      call(&TrackingSystemSection::OpenTrackingPrimaryPicker), call(&TrackingSystemSection::OnTrackingSecondaryPressed),
      call(&TrackingSystemSection::ResetTrackingFilters), call(&TrackingSystemSection::CopyTrackingViewerToClipboard));
  viewer->RefreshTrackingViewer();
}

// The three mode switches change nothing but the mode. Selections made in another mode are kept
// and apply again on return to it; ResetTrackingFilters is what clears them.
void TrackingSystemSection::SelectAllTrackingMode() {
  trackingFilterMode_ = TrackingViewerFilterMode::AllTracking;
  RefreshTrackingViewerChrome();
}

void TrackingSystemSection::SelectRequestFlowMode() {
  trackingFilterMode_ = TrackingViewerFilterMode::RequestFlow;
  RefreshTrackingViewerChrome();
}

void TrackingSystemSection::SelectActionFlowMode() {
  trackingFilterMode_ = TrackingViewerFilterMode::ActionFlow;
  RefreshTrackingViewerChrome();
}

// Returns all filter state to its start values. The choice between sequence and count and the
// description setting are not filters and stay as they are.
void TrackingSystemSection::ResetTrackingFilters() {
  trackingFilterMode_ = TrackingViewerFilterMode::AllTracking;
  trackingActionFilter_ = TrackingViewerActionToken::All;
  selectedTrackingPos_.clear();
  selectedTrackingChannel_.reset();
  selectedRequestId_.clear();
  RebuildTrackingFilterOptions();
  RefreshTrackingViewerChrome();
}

// Offers channels in the request mode and positions in the action mode, and does nothing in All
// Tracking or without a picker. Channels come from a fixed list, while positions are those found
// in the stored events.
void TrackingSystemSection::OpenTrackingPrimaryPicker() {
  DebugOptionPicker* picker = optionPicker.get();
  if (!picker) return;
  engine::WeakRef<TrackingSystemSection> self(this);
  if (trackingFilterMode_ == TrackingViewerFilterMode::RequestFlow) {
    std::vector<std::string> options = {std::string(kAll)};
    for (Channel channel : channelFilterOptions_) options.emplace_back(FormatChannelToken(channel));
    const std::string current(selectedTrackingChannel_ ? FormatChannelToken(*selectedTrackingChannel_) : kAll);
    picker->Open("Select Channel", options, current,
                 [self](const std::string& choice) {
                   auto* s = self.get();
                   if (!s) return;
                   // Turns the label back into a channel; a label that matches no channel has the
                   // same effect as "All".
                   s->selectedTrackingChannel_ = choice == kAll ? std::nullopt : TryParseChannelOption(choice);
                   // The id was picked from the previous channel's list, so it is dropped along
                   // with that channel.
                   s->selectedRequestId_.clear();
                   s->RefreshTrackingViewerChrome();
                 },
                 "Choose one request channel to filter tracking.");
  } else if (trackingFilterMode_ == TrackingViewerFilterMode::ActionFlow) {
    std::vector<std::string> options = {std::string(kAll)};
    options.insert(options.end(), detectedTrackingPoses_.begin(), detectedTrackingPoses_.end());
    picker->Open("Select Pos", options, selectedTrackingPos_.empty() ? kAll : std::string_view(selectedTrackingPos_),
                 [self](const std::string& choice) {
                   auto* s = self.get();
                   if (!s) return;
                   s->selectedTrackingPos_ = choice == kAll ? std::string() : choice;
                   s->RefreshTrackingViewerChrome();
                 },
                 "Choose one pos to filter action tracking.");
  }
}

// The second button behaves differently by mode: in the action mode a press moves on to the next
// action, in the request mode it opens a list of ids, and in All Tracking it does nothing.
void TrackingSystemSection::OnTrackingSecondaryPressed() {
  if (trackingFilterMode_ == TrackingViewerFilterMode::ActionFlow) {
    // Relies on the four actions being numbered 0 to 3 without gaps: 3 + 1 = 4 wraps to 0. A new
    // action needs a new divisor here and a case in both token and label lookups.
    trackingActionFilter_ = static_cast<TrackingViewerActionToken>((static_cast<int>(trackingActionFilter_) + 1) % 4);
    RefreshTrackingViewerChrome();
    return;
  }
  if (trackingFilterMode_ != TrackingViewerFilterMode::RequestFlow) return;
  DebugOptionPicker* picker = optionPicker.get();
  if (!picker) return;
  std::vector<std::string> options = {std::string(kAll)};
  // With no channel chosen this offers the ids of all channels, merged and without repeats.
  for (const TrackingRequestIdOption& option : GetSelectedRequestIdOptions()) options.push_back(option.Id);
  engine::WeakRef<TrackingSystemSection> self(this);
  picker->Open("Select ID", options, selectedRequestId_.empty() ? kAll : std::string_view(selectedRequestId_),
               [self](const std::string& choice) {
                 auto* s = self.get();
                 if (!s) return;
                 s->selectedRequestId_ = choice == kAll ? std::string() : choice;
                 s->RefreshTrackingViewerChrome();
               },
               "Choose one group ID to filter request tracking.");
}

void TrackingSystemSection::CopyTrackingViewerToClipboard() {
  // Builds the text afresh with the current filter and description setting, so copying works even
  // if no viewer was found; just the feedback needs one.
  platform::Clipboard::Current().SetText(BuildTrackingViewerBody(showVietnameseTrackingDescription));
  if (DebugDetailViewer* viewer = detailViewer.get()) viewer->ShowTrackingCopyFeedback();
}

// --- filters ---

void TrackingSystemSection::RebuildTrackingFilterOptions() {
  // Everything is derived again from the stored records, so choices whose last event has dropped
  // out of the history disappear too.
  detectedTrackingPoses_.clear();
  detectedRequestIdsByChannel_.clear();
  channelFilterOptions_.clear();
  for (const TrackingHistoryRecord& record : HistoryRecords()) {
    // One name can feed both lists or neither, so the two extractions are independent of each
    // other.
    if (auto target = TryExtractTrackingTarget(record.EventName)) {
      if (std::find(detectedTrackingPoses_.begin(), detectedTrackingPoses_.end(), target->target) == detectedTrackingPoses_.end())
        detectedTrackingPoses_.push_back(target->target);
    }
    if (auto seed = TryExtractRequestSeedApiInfo(record.EventName)) {
      auto& options = detectedRequestIdsByChannel_[seed->channel];
      auto it = std::find_if(options.begin(), options.end(), [&](const TrackingRequestIdOption& o) { return o.Id == seed->id; });
      if (it == options.end()) {
        options.push_back({seed->id, {}});
        // Appending may reallocate the vector and make the old iterator invalid, so it is taken
        // anew from the end.
        it = std::prev(options.end());
      }
      // The pattern is later searched for in whole names, for example "_rq_fa12345_". The name it
      // was learned from contains it too, since extraction requires a further part after the id.
      it->RequestPatterns.insert("_rq_" + seed->id + "_");
    }
  }
  // Sorted so that the picker's order does not depend on when an id first appeared.
  for (auto& [channel, options] : detectedRequestIdsByChannel_)
    std::sort(options.begin(), options.end(), [](const auto& a, const auto& b) { return a.Id < b.Id; });
  // Channels are listed even if no event of theirs is stored, unlike positions and ids.
  channelFilterOptions_.assign(kChannelOptionOrder.begin(), kChannelOptionOrder.end());
  std::sort(detectedTrackingPoses_.begin(), detectedTrackingPoses_.end());

  // A selected position that no longer occurs in the history is dropped; otherwise the viewer
  // would stay empty with a choice the picker no longer offers.
  if (!selectedTrackingPos_.empty() &&
      std::find(detectedTrackingPoses_.begin(), detectedTrackingPoses_.end(), selectedTrackingPos_) == detectedTrackingPoses_.end())
    selectedTrackingPos_.clear();
  if (selectedTrackingChannel_ && std::find(channelFilterOptions_.begin(), channelFilterOptions_.end(),
                                            *selectedTrackingChannel_) == channelFilterOptions_.end()) {
    selectedTrackingChannel_.reset();
    selectedRequestId_.clear();
  }
  if (!selectedRequestId_.empty()) {
    // Comes after the channel has been settled, because the list of valid ids depends on it.
    const auto options = GetSelectedRequestIdOptions();
    if (std::none_of(options.begin(), options.end(), [&](const auto& o) { return o.Id == selectedRequestId_; }))
      selectedRequestId_.clear();
  }
}

// Returns copies, so the caller may keep them across a rebuild. A chosen channel without known ids
// gives an empty list.
std::vector<TrackingRequestIdOption> TrackingSystemSection::GetSelectedRequestIdOptions() const {
  if (selectedTrackingChannel_) {
    auto it = detectedRequestIdsByChannel_.find(*selectedTrackingChannel_);
    return it == detectedRequestIdsByChannel_.end() ? std::vector<TrackingRequestIdOption>{} : it->second;
  }
  // Without a channel, an id seen under several channels becomes one option holding the patterns
  // of all of them. The map also puts the result in id order.
  std::map<std::string, TrackingRequestIdOption> merged;
  for (const auto& [channel, options] : detectedRequestIdsByChannel_) {
    for (const TrackingRequestIdOption& option : options) {
      TrackingRequestIdOption& into = merged[option.Id];
      into.Id = option.Id;
      into.RequestPatterns.insert(option.RequestPatterns.begin(), option.RequestPatterns.end());
    }
  }
  std::vector<TrackingRequestIdOption> out;
  for (auto& [id, option] : merged) out.push_back(std::move(option));
  return out;
}

// Decides from the name alone, so the summary, the viewer and the clipboard copy select the same
// events. An empty name never matches, not even in All Tracking.
bool TrackingSystemSection::MatchesActiveTrackingFilter(std::string_view name) const {
  if (name.empty()) return false;
  switch (trackingFilterMode_) {
    case TrackingViewerFilterMode::ActionFlow: {
      // Names without a recognisable position are left out of the action mode, even when neither a
      // position nor an action is chosen.
      const auto target = TryExtractTrackingTarget(name);
      if (!target) return false;
      if (!selectedTrackingPos_.empty() && target->target != selectedTrackingPos_) return false;
      if (trackingActionFilter_ == TrackingViewerActionToken::All) return true;
      return target->action == ActionTokenOf(trackingActionFilter_);
    }
    case TrackingViewerFilterMode::RequestFlow: {
      if (!IsRequestFlowEvent(name)) return false;
      if (!selectedTrackingChannel_) return true;
      if (name.find(BuildRequestChannelSeedPattern(*selectedTrackingChannel_)) != std::string_view::npos) return true;
      // Some request events do not name the channel right before "rq" and are recognised by id
      // instead. After "ad_sy_fa_rq_fa12345_api" has been stored, "ad_gr_rq_fa12345_ok" matches
      // ForceAd through the pattern "_rq_fa12345_".
      const std::vector<TrackingRequestIdOption> options = GetSelectedRequestIdOptions();
      if (selectedRequestId_.empty())
        return std::any_of(options.begin(), options.end(), [&](const auto& o) { return ContainsAny(name, o.RequestPatterns); });
      auto it = std::find_if(options.begin(), options.end(), [&](const auto& o) { return o.Id == selectedRequestId_; });
      return it != options.end() && ContainsAny(name, it->RequestPatterns);
    }
    default:
      return true;
  }
}

// The pointers refer to the shared history and become invalid when it changes, so the result is
// for immediate use and must not be stored.
std::vector<const TrackingHistoryRecord*> TrackingSystemSection::FilteredSnapshot() const {
  std::vector<const TrackingHistoryRecord*> out;
  for (const TrackingHistoryRecord& record : HistoryRecords())
    if (MatchesActiveTrackingFilter(record.EventName)) out.push_back(&record);
  return out;
}

// Produces the text shown by the viewer and copied to the clipboard. The first figure counts the
// events since the last clear; the second counts the records that pass the filter.
std::string TrackingSystemSection::BuildTrackingViewerBody(bool includeDescription) const {
  const std::vector<const TrackingHistoryRecord*> records = FilteredSnapshot();
  if (records.empty()) return std::string(kNoMatch);
  auto explain = [](const std::string& name) { return NetTrackingEventExplainer::Explain(name).Explanation; };
  std::string body = Format("Total tracked events: {0}\n", historyVersion()) +
                     Format("Stored events: {0}\n", static_cast<std::int64_t>(records.size()));
  if (trackingViewerMode_ == TrackingViewerMode::Count) {
    std::map<std::string, int> counts;
    for (const TrackingHistoryRecord* record : records) ++counts[record->EventName];
    std::vector<std::pair<std::string, int>> ranked(counts.begin(), counts.end());
    // The map yields names alphabetically and the stable sort keeps that order among equal counts:
    // a=2, b=5, c=2 comes out as b, a, c.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    body += Format("Unique event names: {0}\n\n", static_cast<std::int64_t>(ranked.size()));
    for (std::size_t i = 0; i < ranked.size(); ++i) {
      body += Format("{0}. {1} | count={2}", static_cast<std::int64_t>(i + 1), ranked[i].first, ranked[i].second);
      // Explained anew from the name, because a counted row stands for several records and has
      // none of its own to read from.
      if (includeDescription) body += " | " + explain(ranked[i].first);
      body += "\n";
    }
  } else {
    body += "\n";
    for (const TrackingHistoryRecord* record : records) {
      body += "[" + FormatTrackingElapsedTime(record->ElapsedSeconds) + "] " + record->EventName;
      if (includeDescription) body += " => " + explain(record->EventName);
      body += "\n";
    }
  }
  TrimEnd(body);
  return body;
}

// --- the event-name grammar ---

std::string TrackingSystemSection::FormatTrackingElapsedTime(double seconds) {
  // Negative, infinite and undefined times become 0, as converting a non-finite value to an
  // integer is undefined.
  const double clamped = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
  const auto total = static_cast<std::int64_t>(std::floor(clamped));
  // Fractions are cut off, so 3725.9 seconds becomes 3725 and prints as 01:02:05. Hours are not
  // wrapped into days.
  return Format("{0:00}:{1:00}:{2:00}", total / 3600, total % 3600 / 60, total % 60);
}

std::string_view TrackingSystemSection::ChannelToken(Channel channel) {
  for (const ChannelRow& row : kChannels)
    if (row.channel == channel) return row.token;
  // A placeholder that is not in the table, so a pattern built from it does not stand for another
  // channel.
  return "xx";
}

std::string_view TrackingSystemSection::FormatChannelToken(Channel channel) {
  for (const ChannelRow& row : kChannels)
    if (row.channel == channel) return row.label;
  return "??";
}

// Has to cover the same actions as ActionTokenOf, or the label and the filter would disagree.
std::string_view TrackingSystemSection::FormatTrackingAction(TrackingViewerActionToken action) {
  switch (action) {
    case TrackingViewerActionToken::Show: return "Show";
    case TrackingViewerActionToken::Hide: return "Hide";
    case TrackingViewerActionToken::Activate: return "Activate";
    default: return "All";
  }
}

// Identifies the active mode to the viewer; the visible button names are passed separately.
std::string_view TrackingSystemSection::BuildTrackingFilterModeId(TrackingViewerFilterMode mode) {
  switch (mode) {
    case TrackingViewerFilterMode::RequestFlow: return "request";
    case TrackingViewerFilterMode::ActionFlow: return "action";
    default: return "all";
  }
}

// "evt" is not a layer, so a callback event cannot be read by the layer form, nor can it supply a
// request id.
bool TrackingSystemSection::IsLayerToken(std::string_view t) { return t == "sy" || t == "ac" || t == "atsy" || t == "gr"; }

// These have to match the tokens returned by ActionTokenOf; an action missing here would never be
// extracted and its filter would find nothing.
bool TrackingSystemSection::IsPosActionToken(std::string_view t) { return t == "sh" || t == "hid" || t == "act"; }

// Compares exactly, including case, so upper-case labels go through TryParseChannelOption instead.
std::optional<Channel> TrackingSystemSection::TryParseChannelToken(std::string_view token) {
  for (const ChannelRow& row : kChannels)
    if (row.token == token) return row.channel;
  return std::nullopt;
}

std::optional<Channel> TrackingSystemSection::TryParseChannelOption(std::string_view label) {
  std::string lower(label);
  // Takes unsigned char because tolower is undefined for negative char values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return TryParseChannelToken(lower);
}

// Accepts a known two-letter prefix followed by five letters or digits. "fa12345" passes; "fa1234"
// is too short, and "al12345" has a prefix that is not listed.
bool TrackingSystemSection::IsGroupIdToken(std::string_view token) {
  if (token.size() != 7) return false;
  if (std::find(kGroupIdPrefixes.begin(), kGroupIdPrefixes.end(), token.substr(0, 2)) == kGroupIdPrefixes.end()) return false;
  return std::all_of(token.begin() + 2, token.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::optional<TrackingSystemSection::TrackingTarget> TrackingSystemSection::TryExtractTrackingTarget(std::string_view name) {
  const std::vector<std::string_view> parts = Split(name);
  // Requires at least four parts, which lets the extractors below read the second part without
  // checking the size.
  if (parts.size() <= 3 || parts[0] != "ad") return std::nullopt;
  // The callback form is tried first. The result holds its own strings, so it remains valid after
  // the name is gone.
  if (auto target = TryExtractNewShowCallbackTarget(parts)) return target;
  return TryExtractNewLayerActionTarget(parts);
}

// Learns a channel and group id from an API request event: "ad_sy_fa_rq_fa12345_api" gives ForceAd
// and fa12345. The channel comes from the third part and not from the id's prefix, since the two
// may differ.
std::optional<TrackingSystemSection::RequestSeed> TrackingSystemSection::TryExtractRequestSeedApiInfo(std::string_view name) {
  // A cheap test before splitting; it accepts "_api" anywhere in the name, and the parts are
  // checked afterwards.
  if (name.find("_api") == std::string_view::npos) return std::nullopt;
  const std::vector<std::string_view> parts = Split(name);
  // The size is tested first because the later conditions read up to the fifth part. More than
  // five parts also means that an underscore follows the id, as the search pattern needs.
  if (parts.size() <= 5 || !IsLayerToken(parts[1]) || parts[3] != "rq" || !IsGroupIdToken(parts[4])) return std::nullopt;
  const std::optional<Channel> channel = TryParseChannelToken(parts[2]);
  if (!channel) return std::nullopt;
  return RequestSeed{*channel, std::string(parts[4])};
}

// The underscores on both sides make "rq" count as a whole part, and not at the very start or end
// of a name.
bool TrackingSystemSection::IsRequestFlowEvent(std::string_view name) { return name.find("_rq_") != std::string_view::npos; }

// For ForceAd this gives "_fa_rq_", which matches names that have the channel directly before the
// request marker.
std::string TrackingSystemSection::BuildRequestChannelSeedPattern(Channel channel) {
  return "_" + std::string(ChannelToken(channel)) + "_rq_";
}

// Makes the section creatable from scene data. The strings are the names looked up there, so
// renaming one means changing the scene as well, while the C++ member can be renamed freely.
void RegisterTrackingSectionSceneType() {
  engine::SceneComponents::Register<TrackingSystemSection>(
      "TrackingSystemSection", [](TrackingSystemSection& c, const engine::SceneFields& f) {
        f.Ref("titleText", c.titleText);
        f.Ref("hintText", c.hintText);
        f.Ref("summaryText", c.summaryText);
        f.Ref("ruleLegendText", c.ruleLegendText);
        f.Ref("trackingEventToggle", c.trackingEventToggle);
        f.Ref("trackingRevenueToggle", c.trackingRevenueToggle);
        f.Ref("trackingDetailsToggle", c.trackingDetailsToggle);
        f.Ref("trackingFirebaseToggle", c.trackingFirebaseToggle);
        f.Ref("overviewSequentialButton", c.overviewSequentialButton);
        f.Ref("overviewCountButton", c.overviewCountButton);
        f.Ref("clearHistoryButton", c.clearHistoryButton);
        // Both dialogs may be left unset in the scene; ResolveDialogs then searches for them when
        // the viewer is opened.
        f.Ref("detailViewer", c.detailViewer);
        f.Ref("optionPicker", c.optionPicker);
        f.Read("showVietnameseTrackingDescription", c.showVietnameseTrackingDescription);
      });
}

}  // namespace tarn
