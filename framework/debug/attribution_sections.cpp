/*
 * Two console sections turn live state into text. Each has a static summary builder that reads the
 * singletons afresh on every call, and Refresh writes the result into the section's summary
 * through SafeDebugText. The attribution section can also send the manager's longer debug text to
 * the detail viewer. Neither section caches what it shows, so a summary is as old as its last
 * Refresh. The registration function at the end must run before scene data naming these types can
 * be loaded.
 */
#include "framework/debug/attribution_sections.h"

#include "engine/core/scene_file.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/debug/detail_viewer.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/tracking/adjust_manager.h"

namespace tarn {

namespace {

using engine::text::Format;

constexpr std::string_view kAdjustTitle = "Adjust debug";
constexpr std::string_view kAdjustHint = "Use this to inspect attribution state, saved user properties, and timeout state.";
constexpr std::string_view kAdjustViewerTitle = "Adjust Debug";
constexpr std::string_view kDiagnosticsTitle = "Diagnostics system";
constexpr std::string_view kDiagnosticsHint =
    "This section shows the active NetFlowDebugSystem preset. Change the preset in Configs SO or Build Tool before build.";
// The engine's own logger, as the second state line names it.
constexpr std::string_view kEngineLoggerLabel = "Engine Debug.Log:";

std::string_view EnabledText(bool enabled) { return enabled ? "Enabled" : "Disabled"; }

}  // namespace

// --- AdjustSection ---

void AdjustSection::BindActions() {
  SetText(titleText.get(), kAdjustTitle);
  SetText(hintText.get(), kAdjustHint);
  BindButton(openViewerButton.get(), [this] { OpenViewer(); });
}

void AdjustSection::Start() { Refresh(); }

// Reads the manager on each call, so a manager created or destroyed between two refreshes is
// picked up. Without one, the fixed missing text is the whole summary.
std::string AdjustSection::BuildSummary() {
  const AdjustManager* adjust = AdjustManager::Ins();
  if (!adjust) return std::string(kMissing);
  std::string s = "Lifecycle: " + adjust->DebugLifecycle() + "\n";
  s += Format("Attribution ready: {0} | Timeout: {1}\n", adjust->AttributionFromAdjustReady(), adjust->DidAdjustWaitTimeout());
  // The network name is optional; while it is absent the line reads "Network:  | NetworkReady:
  // False", with nothing between the label and the bar.
  s += Format("Network: {0} | NetworkReady: {1}\n", adjust->NetworkName().value_or(""), adjust->NetworkReadyRaised());
  s += "Open Full Viewer for the raw attribution and stored user properties.";
  return s;
}

void AdjustSection::Refresh() { SetText(summaryText.get(), SafeDebugText(&AdjustSection::BuildSummary)); }

void AdjustSection::OpenViewer() {
  DebugDetailViewer* viewer = detailViewer.get();
  if (!viewer) return;
  // The text is built at the click, so the viewer gets the manager's state at that moment and not
  // the state of the last Refresh.
  viewer->Open(kAdjustViewerTitle, SafeDebugText([] {
                 const AdjustManager* adjust = AdjustManager::Ins();
                 return adjust ? adjust->GetDebugInfo() : std::string(kMissing);
               }));
}

// --- DiagnosticsSystemSection ---

void DiagnosticsSystemSection::Awake() {
  ApplyStaticText();
  DebugSectionBase::Awake();
}

void DiagnosticsSystemSection::ApplyStaticText() {
  SetText(titleText.get(), kDiagnosticsTitle);
  SetText(hintText.get(), kDiagnosticsHint);
}

// Puts the running preset next to the stored one. They can differ, because the running preset can
// be changed without touching the settings asset.
std::string DiagnosticsSystemSection::BuildSummary() {
  const DebugPreset running = NetFlowDebugSystem::CurrentPreset();
  const int preset = static_cast<int>(running);
  std::string s = Format("Runtime Preset: {0}\n", ToString(running)) + NetFlowDebugSystem::DescribePresetVi(preset);
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  // The running preset needs no asset, so that part is still returned when the settings are
  // missing.
  if (!settings) return s + "\n\nConfigs SO not found.";
  // Taken from the running preset, not the stored one: with FullDebug stored and Off running, both
  // state lines say "Disabled".
  const bool enabled = NetFlowDebugSystem::IsEnabledForPreset(preset);
  s += "\n\n";
  s += Format("Configs SO Preset: {0}\n", ToString(settings->Debug_Preset()));
  s += "Runtime State: " + std::string(EnabledText(enabled));
  s += "\n" + std::string(kEngineLoggerLabel) + " " + std::string(EnabledText(enabled));
  s += "\nLayers: " + NetFlowDebugSystem::DescribeLayersVi(preset);
  s += "\nTracking Detail: " + NetFlowDebugSystem::DescribeTrackingVi(preset);
  s += "\nTracking Firebase: " + std::string(settings->Tracking_SendToFirebase() ? "ON (release AAB only)" : "OFF");
  return s;
}

void DiagnosticsSystemSection::Refresh() {
  ApplyStaticText();
  // Without a target text the summary is not built at all; the title and hint are still rewritten.
  if (!summaryText) return;
  SetText(summaryText.get(), SafeDebugText(&DiagnosticsSystemSection::BuildSummary));
}

void RegisterAttributionSectionSceneTypes() {
  // The quoted names are the keys looked up in the scene data, so renaming one here means renaming
  // it there too.
  engine::SceneComponents::Register<AdjustSection>("AdjustSection", [](AdjustSection& c, const engine::SceneFields& f) {
    f.Ref("titleText", c.titleText);
    f.Ref("hintText", c.hintText);
    f.Ref("summaryText", c.summaryText);
    f.Ref("openViewerButton", c.openViewerButton);
    f.Ref("detailViewer", c.detailViewer);
  });
  engine::SceneComponents::Register<DiagnosticsSystemSection>(
      "DiagnosticsSystemSection", [](DiagnosticsSystemSection& c, const engine::SceneFields& f) {
        f.Ref("titleText", c.titleText);
        f.Ref("hintText", c.hintText);
        f.Ref("summaryText", c.summaryText);
      });
}

}  // namespace tarn
