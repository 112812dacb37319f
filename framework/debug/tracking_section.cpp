#include "framework/debug/tracking_section.h"

namespace tarn {

const std::vector<TrackingHistoryRecord>& TrackingSystemSection::HistoryRecords() {
  static const std::vector<TrackingHistoryRecord> none;
  return none;
}
std::int64_t TrackingSystemSection::historyVersion() { return 0; }
bool TrackingSystemSection::historyHookBound() { return false; }
void TrackingSystemSection::EnsureHistoryHookBound() {}
void TrackingSystemSection::ReleaseHistoryHook() {}
void TrackingSystemSection::HandleTrackedRawEvent(const std::string&) {}
void TrackingSystemSection::ClearTrackingHistory() {}
void TrackingSystemSection::Awake() { DebugSectionBase::Awake(); }
void TrackingSystemSection::OnDestroy() {}
void TrackingSystemSection::BindActions() {}
void TrackingSystemSection::Refresh() {}
void TrackingSystemSection::OpenTrackingOverviewSequential() {}
void TrackingSystemSection::OpenTrackingOverviewCount() {}
std::string TrackingSystemSection::BuildTrackingViewerBody(bool) const { return {}; }
void TrackingSystemSection::CopyTrackingViewerToClipboard() {}
void TrackingSystemSection::SelectAllTrackingMode() {}
void TrackingSystemSection::SelectRequestFlowMode() {}
void TrackingSystemSection::SelectActionFlowMode() {}
void TrackingSystemSection::OpenTrackingPrimaryPicker() {}
void TrackingSystemSection::OnTrackingSecondaryPressed() {}
void TrackingSystemSection::ResetTrackingFilters() {}
bool TrackingSystemSection::MatchesActiveTrackingFilter(std::string_view) const { return false; }
std::vector<TrackingRequestIdOption> TrackingSystemSection::GetSelectedRequestIdOptions() const { return {}; }
std::string TrackingSystemSection::FormatTrackingElapsedTime(double) { return {}; }
std::string_view TrackingSystemSection::ChannelToken(::tarn::Channel) { return {}; }
std::string_view TrackingSystemSection::FormatChannelToken(::tarn::Channel) { return {}; }
std::string_view TrackingSystemSection::FormatTrackingAction(TrackingViewerActionToken) { return {}; }
std::string_view TrackingSystemSection::BuildTrackingFilterModeId(TrackingViewerFilterMode) { return {}; }
bool TrackingSystemSection::IsLayerToken(std::string_view) { return false; }
bool TrackingSystemSection::IsPosActionToken(std::string_view) { return false; }
std::optional<::tarn::Channel> TrackingSystemSection::TryParseChannelToken(std::string_view) { return {}; }
std::optional<::tarn::Channel> TrackingSystemSection::TryParseChannelOption(std::string_view) { return {}; }
bool TrackingSystemSection::IsGroupIdToken(std::string_view) { return false; }
std::optional<TrackingSystemSection::TrackingTarget> TrackingSystemSection::TryExtractTrackingTarget(std::string_view) { return {}; }
std::optional<TrackingSystemSection::RequestSeed> TrackingSystemSection::TryExtractRequestSeedApiInfo(std::string_view) { return {}; }
bool TrackingSystemSection::IsRequestFlowEvent(std::string_view) { return false; }
std::string TrackingSystemSection::BuildRequestChannelSeedPattern(::tarn::Channel) { return {}; }
void TrackingSystemSection::ApplyStaticText() {}
void TrackingSystemSection::OpenTrackingViewer() {}
void TrackingSystemSection::RebuildTrackingFilterOptions() {}
void TrackingSystemSection::RefreshTrackingViewerChrome() {}
void TrackingSystemSection::OnTrackingDescriptionChanged(bool) {}
void TrackingSystemSection::OnTrackingViewerClosed() {}
void TrackingSystemSection::ResolveDialogs() {}
std::vector<const TrackingHistoryRecord*> TrackingSystemSection::FilteredSnapshot() const { return {}; }

}  // namespace tarn
