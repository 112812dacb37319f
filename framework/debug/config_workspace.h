#pragma once
// The debug console's configuration workspace: the ads configuration "ads_config", the selected core's
// mediation document and every custom remote key of the settings asset, each as the remote service
// holds it now ("RC"), as the preference store cached it ("Cache") and as the running app applied it
// ("Real"); a summary of the settings asset; a review of the running documents against the asset's
// defaults; and the tracking token preview of the running configuration. Read-only: it writes no
// setting, no preference and no remote value. The JSON texts are pretty-printed, their top-level
// members collapsible per section, mode and core. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/object.h"
#include "framework/debug/console_frame.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace tarn {

class DebugDetailViewer;

// The console panel that shows the configuration layers side by side.
class ConfigWorkspaceSection : public DebugSectionBase {
 public:
  static constexpr std::string_view kSceneType = "ConfigWorkspaceSection";
  static constexpr std::string_view ToggleAllViewerOptionKey = "__all__";

  enum class ConfigViewerMode : std::int32_t { Remote = 0, Cache = 1, Real = 2 };

  // One top-level member of a pretty-printed JSON object whose value is an object or an array.
  struct TopLevelJsonSection {
    std::string Key;
    int StartLine = 0;
    // Inclusive.
    int EndLine = 0;
    // '{' or '['.
    char ContainerKind = '{';
    bool HasTrailingComma = false;
  };

  // The validator's unit-id entries of one channel or group.
  struct PreviewIdQuery {
    std::string Format;
    std::string Name;
    bool empty() const { return Format.empty() || Name.empty(); }
  };

  // ---- Scene references; any may be missing ----
  engine::WeakRef<engine::Text> titleText;
  engine::WeakRef<engine::Text> hintText;
  engine::WeakRef<engine::Text> summaryText;
  engine::WeakRef<engine::Button> openViewerButton;
  engine::WeakRef<engine::Button> trackingPreviewButton;
  engine::WeakRef<DebugDetailViewer> detailViewer;

  // Makes the type known to scene files under kSceneType, with the fields above by name.
  static void RegisterSceneType();

  // Takes the snapshots again, then rewrites the summary and the open viewer.
  void Refresh() override;
  void RefreshConfigCaches();
  void RefreshSummary();
  // Re-renders the viewer from the snapshots; nothing while the viewer is closed.
  void RefreshViewer();

  void OpenConfigsViewer();
  void SetViewerMode(ConfigViewerMode mode);
  void SetViewerSection(std::string_view section);
  void HandleCustomKeySelected(std::string_view key);
  void HandleViewerOptionSelected(const std::string& optionKey);

  // The texts the viewer shows.
  std::string BuildCurrentViewerBodyText();
  std::string BuildOverviewViewerText() const;
  std::string BuildConfigsSoSummaryText() const;
  std::string BuildRealConfigReviewText() const;
  std::string GetAdsConfigViewText(ConfigViewerMode mode) const;
  std::string GetMediationConfigViewText(ConfigViewerMode mode) const;
  std::string GetCustomConfigViewText(ConfigViewerMode mode, std::string_view key) const;
  std::string GetCurrentViewerCollapseStateKey() const;

  // The tracking token preview of the running configuration.
  void OpenTrackingPreview();
  std::string BuildTrackingPreviewText() const;

  static std::string_view ModeId(ConfigViewerMode mode);
  static std::string_view ModeTitle(ConfigViewerMode mode);
  std::string SectionTitle(std::string_view section) const;
  // The running core's name, else the first configured core's; "" when neither has one.
  static std::string ResolveCurrentAdCoreKey();
  // The same with "(none)" for no name.
  static std::string ResolveCurrentAdCoreName();
  static std::vector<std::string> GetCustomConfigKeys();

  // The top-level members of a pretty-printed JSON text; false when it has none.
  static bool TryParseTopLevelJsonSections(std::string_view text, std::vector<TopLevelJsonSection>& sections);
  // The text with the named members written on one line each.
  static std::string BuildCollapsedJsonText(std::string_view text, const std::set<std::string, std::less<>>& collapsed);

  ConfigViewerMode currentViewerMode() const { return currentViewerMode_; }
  const std::string& currentViewerSection() const { return currentViewerSection_; }
  const std::string& currentViewerCustomKey() const { return currentViewerCustomKey_; }
  bool hasReceivedAllJsonsComplete() const { return hasReceivedAllJsonsComplete_; }
  bool readinessEventsBound() const { return readinessEventsBound_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // What the viewer's key row offers for the current section.
  struct ViewerOptions {
    bool show = false;
    std::string header;
    std::vector<std::string> ids;
    std::vector<std::string> labels;
    std::string selected;
  };

  void BindActions() override;
  void ApplyStaticText();
  void BindReadinessEvents();
  void UnbindReadinessEvents();
  void OnReadinessEvent(bool allComplete);
  ViewerOptions BuildViewerOptions(std::string_view body);
  std::string UncollapsedSectionText() const;
  std::set<std::string, std::less<>>* CurrentCollapsedTopLevelKeys();
  void EnsureDefaultCollapsedState(const std::string& stateKey, const std::vector<TopLevelJsonSection>& sections);
  std::string BuildMediationOverviewText() const;

  // Token preview parts.
  void AppendTrackingPreviewTopNotes(std::vector<std::string>& lines) const;
  static std::vector<std::string> DistinctSorted(const std::vector<std::string>& names);
  static std::vector<std::string> GetForceAdPositions();
  static std::vector<std::string> GetPopupPositions();

  bool readinessEventsBound_ = false;
  std::vector<engine::Subscription> readinessSubscriptions_;
  bool hasReceivedAllJsonsComplete_ = false;
  bool hasAdsRemoteValue_ = false;
  bool hasAdsRealValue_ = false;
  bool hasMediationRemoteValue_ = false;
  bool hasMediationRealValue_ = false;

  std::string adsRemoteCache_;
  std::string adsPrefsSnapshot_;
  std::string adsFinalCache_;
  std::map<std::string, std::string, std::less<>> mediationRemoteByCore_;
  std::map<std::string, std::string, std::less<>> mediationPrefsSnapshotByCore_;
  std::map<std::string, std::string, std::less<>> mediationFinalByCore_;
  std::map<std::string, std::string, std::less<>> customRcRemoteCache_;
  std::map<std::string, std::string, std::less<>> customRcPrefsCache_;
  std::map<std::string, std::string, std::less<>> customRcFinalCache_;
  std::string cachedLocalOverviewText_;

  ConfigViewerMode currentViewerMode_ = ConfigViewerMode::Remote;
  std::string currentViewerSection_ = "overview";
  std::string currentViewerCustomKey_;
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> collapsedTopLevelKeysByViewer_;
  std::set<std::string, std::less<>> collapseInitializedViewerKeys_;
};

}  // namespace tarn
