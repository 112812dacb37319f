#pragma once
// The console section for the analytics side of the ad framework: which tracking logs the preset
// enables, the history of the last 512 tracked event names (kept while a section exists), the legend
// of the event-name grammar, and the tracking viewer with the history in order or counted, filtered by
// request flow or action flow, optionally explained, and copied to the clipboard.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/debug/console_frame.h"
#include "framework/tracking/tracking_types.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace tarn {

class DebugDetailViewer;
class DebugOptionPicker;

// One tracked event as the history keeps it.
struct TrackingHistoryRecord {
  std::int64_t Sequence = 0;
  float ElapsedSeconds = 0;
  std::string EventName;
  std::string Explanation;
  std::optional<::tarn::Channel> Channel;
  TrackingHistoryAction Action = TrackingHistoryAction::Other;
  TrackingHistoryScope Scope = TrackingHistoryScope::System;
};

// A group id seen in request events, with the name fragments that mark its requests.
struct TrackingRequestIdOption {
  std::string Id;
  std::set<std::string, std::less<>> RequestPatterns;
};

// How the tracking viewer lists the history, what it filters by, and which action it keeps.
enum class TrackingViewerMode : std::int32_t { Sequential = 0, Count = 1 };
enum class TrackingViewerFilterMode : std::int32_t { AllTracking = 0, RequestFlow = 1, ActionFlow = 2 };
enum class TrackingViewerActionToken : std::int32_t { All = 0, Show = 1, Hide = 2, Activate = 3 };

// The section itself, and the history every instance shares.
class TrackingSystemSection : public DebugSectionBase {
 public:
  static constexpr std::size_t MaxHistoryEntries = 512;
  static constexpr std::string_view kNoMatch = "Không có tracking event nào khớp bộ lọc hiện tại.";

  engine::WeakRef<engine::Text> titleText;
  engine::WeakRef<engine::Text> hintText;
  engine::WeakRef<engine::Text> summaryText;
  engine::WeakRef<engine::Text> ruleLegendText;
  engine::WeakRef<engine::Toggle> trackingEventToggle;
  engine::WeakRef<engine::Toggle> trackingRevenueToggle;
  engine::WeakRef<engine::Toggle> trackingDetailsToggle;
  engine::WeakRef<engine::Toggle> trackingFirebaseToggle;
  engine::WeakRef<engine::Button> overviewSequentialButton;
  engine::WeakRef<engine::Button> overviewCountButton;
  engine::WeakRef<engine::Button> clearHistoryButton;
  engine::WeakRef<DebugDetailViewer> detailViewer;  // looked up when the viewer opens if unset
  engine::WeakRef<DebugOptionPicker> optionPicker;  // likewise
  bool showVietnameseTrackingDescription = false;

  // The shared history.
  static const std::vector<TrackingHistoryRecord>& HistoryRecords();
  static std::int64_t historyVersion();
  static bool historyHookBound();
  static void EnsureHistoryHookBound();
  static void ReleaseHistoryHook();
  static void HandleTrackedRawEvent(const std::string& eventName);
  static void ClearTrackingHistory();

  void Refresh() override;
  void OpenTrackingOverviewSequential();
  void OpenTrackingOverviewCount();
  std::string BuildTrackingViewerBody(bool includeDescription) const;
  void CopyTrackingViewerToClipboard();

  // The filter controls the viewer's row is bound to.
  void SelectAllTrackingMode();
  void SelectRequestFlowMode();
  void SelectActionFlowMode();
  void OpenTrackingPrimaryPicker();
  void OnTrackingSecondaryPressed();
  void ResetTrackingFilters();

  TrackingViewerMode trackingViewerMode() const { return trackingViewerMode_; }
  TrackingViewerFilterMode trackingFilterMode() const { return trackingFilterMode_; }
  TrackingViewerActionToken trackingActionFilter() const { return trackingActionFilter_; }
  bool trackingViewerOpen() const { return trackingViewerOpen_; }
  const std::vector<std::string>& detectedTrackingPoses() const { return detectedTrackingPoses_; }
  const std::vector<::tarn::Channel>& channelFilterOptions() const { return channelFilterOptions_; }
  const std::string& selectedTrackingPos() const { return selectedTrackingPos_; }
  std::optional<::tarn::Channel> selectedTrackingChannel() const { return selectedTrackingChannel_; }
  const std::string& selectedRequestId() const { return selectedRequestId_; }
  bool MatchesActiveTrackingFilter(std::string_view eventName) const;
  std::vector<TrackingRequestIdOption> GetSelectedRequestIdOptions() const;

  // The event-name grammar as the filters read it.
  static std::string FormatTrackingElapsedTime(double seconds);
  static std::string_view ChannelToken(::tarn::Channel channel);
  static std::string_view FormatChannelToken(::tarn::Channel channel);
  static std::string_view FormatTrackingAction(TrackingViewerActionToken action);
  static std::string_view BuildTrackingFilterModeId(TrackingViewerFilterMode mode);
  static bool IsLayerToken(std::string_view token);
  static bool IsPosActionToken(std::string_view token);
  static std::optional<::tarn::Channel> TryParseChannelToken(std::string_view token);
  static std::optional<::tarn::Channel> TryParseChannelOption(std::string_view label);
  static bool IsGroupIdToken(std::string_view token);
  struct TrackingTarget {
    std::string action;
    std::string target;
  };
  static std::optional<TrackingTarget> TryExtractTrackingTarget(std::string_view eventName);
  struct RequestSeed {
    ::tarn::Channel channel;
    std::string id;
  };
  static std::optional<RequestSeed> TryExtractRequestSeedApiInfo(std::string_view eventName);
  static bool IsRequestFlowEvent(std::string_view eventName);
  static std::string BuildRequestChannelSeedPattern(::tarn::Channel channel);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void BindActions() override;

 private:
  void ApplyStaticText();
  void OpenTrackingViewer();
  void RebuildTrackingFilterOptions();
  void RefreshTrackingViewerChrome();
  void OnTrackingDescriptionChanged(bool value);
  void OnTrackingViewerClosed();
  void ResolveDialogs();
  std::vector<const TrackingHistoryRecord*> FilteredSnapshot() const;

  bool trackingViewerOpen_ = false;
  TrackingViewerMode trackingViewerMode_ = TrackingViewerMode::Sequential;
  TrackingViewerFilterMode trackingFilterMode_ = TrackingViewerFilterMode::AllTracking;
  TrackingViewerActionToken trackingActionFilter_ = TrackingViewerActionToken::All;
  std::vector<std::string> detectedTrackingPoses_;
  std::vector<::tarn::Channel> channelFilterOptions_;
  std::map<::tarn::Channel, std::vector<TrackingRequestIdOption>> detectedRequestIdsByChannel_;
  std::string selectedTrackingPos_;
  std::optional<::tarn::Channel> selectedTrackingChannel_;
  std::string selectedRequestId_;
};

// Registers the scene type (and its field reader) for the overlay's data.
void RegisterTrackingSectionSceneType();

}  // namespace tarn
