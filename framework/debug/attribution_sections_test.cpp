/*
 * Checks both attribution sections through the real overlay: a test prepares the settings, manager
 * or running preset, opens the console and compares the texts found at their scene paths. Expected
 * descriptions come from the same NetFlowDebugSystem calls the section uses, so rewording those
 * does not break the tests, while the labels and line order around them are fixed here. The last
 * test calls the summary builder directly, without an overlay.
 */
#include "framework/debug/attribution_sections.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "framework/debug/console_frame_test_support.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/adjust_manager.h"

namespace tarn::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class AttributionSectionsTest : public ConsoleTest {
 protected:
  std::string AdjustSummary() const { return TextAt(std::string(kPage) + "/Adjust/Body/Summary"); }
  std::string DiagnosticsSummary() const { return TextAt(std::string(kPage) + "/Diagnostics/Body/Summary"); }
  // The search includes inactive objects, so the section is found even while the console is
  // closed.
  AdjustSection* adjust() const { return overlay->GetComponentInChildren<AdjustSection>(true); }
};

TEST_F(AttributionSectionsTest, WithoutAnAttributionManagerBothTheSummaryAndTheViewerSaySo) {
  MakeOverlay();
  controller()->OpenPanel();
  Step();
  EXPECT_EQ(AdjustSummary(), "AdjustManager instance missing.");
  Click(adjust()->openViewerButton.get());
  EXPECT_EQ(viewer()->titleText->text(), "Adjust Debug");
  EXPECT_EQ(viewer()->bodyText->text(), "AdjustManager instance missing.");
  EXPECT_EQ(TextAt(std::string(kPage) + "/Adjust/Body/Hint"),
            "Use this to inspect attribution state, saved user properties, and timeout state.");
}

TEST_F(AttributionSectionsTest, TheSummaryFollowsTheManagersStateAndTheViewerShowsItsDebugText) {
  // A freshly created manager has no network name, which is why the expected text has two spaces
  // after "Network:".
  auto* manager = engine::GameObject::Create("AdjustManager")->AddComponent<AdjustManager>();
  MakeOverlay();
  controller()->OpenPanel();
  Step();
  EXPECT_EQ(AdjustSummary(), "Lifecycle: " + manager->DebugLifecycle() +
                                 "\nAttribution ready: False | Timeout: False\nNetwork:  | NetworkReady: False\n"
                                 "Open Full Viewer for the raw attribution and stored user properties.");
  Click(adjust()->openViewerButton.get());
  EXPECT_EQ(viewer()->bodyText->text(), manager->GetDebugInfo());
}

TEST_F(AttributionSectionsTest, TheRunningAndTheStoredPresetAreShownSideBySide) {
  // The stored value 2 is FullDebug, as the expected "Configs SO Preset" line shows.
  WriteSettings({{"debug_Preset", 2}, {"tracking_SendToFirebase", true}});
  MakeOverlay();
  // Off is set as the running preset so that it differs from the stored one; its number is 3,
  // hence the 3 in the expected descriptions.
  NetFlowDebugSystem::set_CurrentPreset(DebugPreset::Off);
  controller()->OpenPanel();
  Step();
  const std::string summary = DiagnosticsSummary();
  EXPECT_THAT(summary, StartsWith("Runtime Preset: Off\n" + NetFlowDebugSystem::DescribePresetVi(3) + "\n\n"));
  EXPECT_THAT(summary, HasSubstr("\n\nConfigs SO Preset: FullDebug\nRuntime State: Disabled\nEngine Debug.Log: Disabled\n"
                                 "Layers: " + NetFlowDebugSystem::DescribeLayersVi(3) +
                                 "\nTracking Detail: " + NetFlowDebugSystem::DescribeTrackingVi(3)));
  EXPECT_THAT(summary, EndsWith("\nTracking Firebase: ON (release AAB only)"));
  EXPECT_EQ(TextAt(std::string(kPage) + "/Diagnostics/Body/Title"), "Diagnostics system");
}

TEST_F(AttributionSectionsTest, TheDiagnosticsSummaryIsRewrittenEachTimeTheConsoleOpens) {
  MakeOverlay();
  NetFlowDebugSystem::set_CurrentPreset(DebugPreset::NormalDebug);
  controller()->OpenPanel();
  EXPECT_THAT(DiagnosticsSummary(), HasSubstr("Runtime State: Enabled\n"));
  EXPECT_THAT(DiagnosticsSummary(), EndsWith("\nTracking Firebase: OFF"));
  controller()->OnClickCloseBtn();
  // Changing the preset while the console is closed proves that opening it rebuilds the text
  // instead of showing the old one.
  NetFlowDebugSystem::set_CurrentPreset(DebugPreset::FullDebug);
  controller()->OpenPanel();
  EXPECT_THAT(DiagnosticsSummary(), StartsWith("Runtime Preset: FullDebug\n"));
}

// Uses no fixture, so it points the asset root at an empty folder and must reset the engine's
// statics itself at the end. QuickDebug is preset 0 in the expected description.
TEST(DiagnosticsSummaryTest, WithoutTheSettingsAssetOnlyTheRunningPresetIsKnown) {
  testsupport::TempFolder empty("no_settings");
  engine::Resources::SetAssetRoot(empty.path());
  NetFlowDebugSystem::set_CurrentPreset(DebugPreset::QuickDebug);
  EXPECT_EQ(DiagnosticsSystemSection::BuildSummary(),
            "Runtime Preset: QuickDebug\n" + NetFlowDebugSystem::DescribePresetVi(0) + "\n\nConfigs SO not found.");
  engine::Statics::ResetAll();
}

}  // namespace
}  // namespace tarn::testing
