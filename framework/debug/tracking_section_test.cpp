/*
 * Fires event names into the tracking system, clicks through the overlay's panel, viewer and
 * picker, and compares the resulting text with exact strings. An overlay has to exist before the
 * first name is fired, because recording depends on a live section, but the panel may still be
 * closed at that point. The history is static and shared by the sections, so the totals expected
 * here rely on each test starting with an empty one. The grammar and elapsed-time checks call
 * static functions directly and need no overlay.
 */
#include "framework/debug/tracking_section.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/debug/console_frame_test_support.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/tracking/net_tracking_event_explainer.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/device/clipboard.h"
#include "platform/sdk/sdk_calls.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using S = TrackingSystemSection;

// Raises the raw event directly, so a section's hook receives the name exactly as written. With no
// section alive the name goes unrecorded.
void Fire(const std::string& name) { NetTrackingSystem::OnTrackedRawEvent().Invoke(name); }

class TrackingSectionTest : public ConsoleTest {
 protected:
  // The base set-up runs first and the overlay is built on it. The lookup passes true to include
  // inactive objects, since the panel has not been opened yet.
  void SetUp() override {
    ConsoleTest::SetUp();
    MakeOverlay();
    section = overlay->GetComponentInChildren<TrackingSystemSection>(true);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // pointer without checking it.
    ASSERT_NE(section, nullptr);
  }
  std::string Summary() const { return section->summaryText->text(); }
  // The totals are the last line of the summary. If there were no line break, rfind would give
  // npos, which wraps to 0 when 1 is added, and the whole text would come back.
  std::string HistoryLine() const { return Summary().substr(Summary().rfind('\n') + 1); }
  std::string ViewerBody() const { return viewer()->bodyText->text(); }
  // Picks the option with that label in the open picker.
  void Choose(std::string_view label) {
    // Inactive buttons are passed over, so a hidden button with the same label cannot be chosen.
    // The return right after the click keeps the loop off a list that the click may have changed.
    for (engine::Button* button : picker()->optionButtons())
      if (button->gameObject()->activeSelf() && DebugSectionBase::ButtonLabel(button) == label) return Click(button);
    ADD_FAILURE() << "no option " << label;
  }
  // Not owned: the overlay's object holds the section, so this pointer dangles once a test
  // destroys the overlay and must not be used after that.
  TrackingSystemSection* section = nullptr;
};

TEST_F(TrackingSectionTest, TheHistoryKeepsTheLast512AndTheTotalCountsOn) {
  // 513 is one more than MaxHistoryEntries, so exactly one record, ev_1, is pushed out. The front
  // is then ev_2, still carrying Sequence 2: numbers belong to the event, not to its place in the
  // list.
  for (int i = 1; i <= 513; ++i) Fire("ev_" + std::to_string(i));
  const auto& records = S::HistoryRecords();
  ASSERT_EQ(records.size(), 512u);
  EXPECT_EQ(records.front().EventName, "ev_2");
  EXPECT_EQ(records.front().Sequence, 2);
  EXPECT_EQ(records.back().Sequence, 513);
  controller()->OpenPanel();
  EXPECT_EQ(HistoryLine(), "Total: 513 | Stored: 512 | Latest: ev_513");
  Click(section->clearHistoryButton.get());
  EXPECT_EQ(HistoryLine(), "Total: 0 | Stored: 0 | Latest: -");
  EXPECT_TRUE(S::HistoryRecords().empty());
  Fire("ev_again");
  // Clearing restarts the numbering as well as emptying the list, so the next event is number 1
  // and not 514.
  EXPECT_EQ(S::HistoryRecords().front().Sequence, 1);
}

TEST_F(TrackingSectionTest, TheSummaryShowsThePresetsSwitchesOnTogglesTheTesterCannotChange) {
  NetConfigsSO::Ins()->debug_Preset = DebugPreset::FullDebug;
  NetConfigsSO::Ins()->tracking_SendToFirebase = true;
  controller()->OpenPanel();
  // The expected switches come from the preset table itself, so changing what the preset enables
  // does not break this test.
  const auto state = NetFlowDebugSystem::GetPresetState(DebugPreset::FullDebug);
  auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
  EXPECT_EQ(Summary(), "Event: " + onOff(state.EnableTrackingEventLog) + " | Revenue: " +
                           onOff(state.EnableTrackingRevenueLog) + " | Details: " + onOff(state.EnableTrackingParamDetails) +
                           "\nFirebase: ON (release AAB only)\nTotal: 0 | Stored: 0 | Latest: -");
  std::vector<bool> shown;
  // The order of the toggles must match the order of the expected values below: event, revenue,
  // details, Firebase.
  for (auto* toggle : {section->trackingEventToggle.get(), section->trackingRevenueToggle.get(),
                       section->trackingDetailsToggle.get(), section->trackingFirebaseToggle.get()}) {
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(toggle->interactable());
    EXPECT_EQ(toggle->onValueChanged().Count(), 0u);
    shown.push_back(toggle->isOn());
  }
  EXPECT_EQ(shown, (std::vector<bool>{state.EnableTrackingEventLog, state.EnableTrackingRevenueLog,
                                      state.EnableTrackingParamDetails, true}));
  EXPECT_EQ(TextAt(std::string(kPage) + "/Tracking system/Body/Legend"), NetTrackingEventExplainer::GetLegendText());
}

struct ElapsedCase {
  double seconds;
  std::string text;
  friend void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.seconds; }
};

class ElapsedTimeTest : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedTimeTest, WholeSecondsAsHoursMinutesAndSeconds) {
  EXPECT_EQ(S::FormatTrackingElapsedTime(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Times, ElapsedTimeTest,
                         ::testing::Values(ElapsedCase{3725.9, "01:02:05"}, ElapsedCase{90000, "25:00:00"},
                                           ElapsedCase{59.999, "00:00:59"}, ElapsedCase{0, "00:00:00"},
                                           ElapsedCase{-4, "00:00:00"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(TrackingSectionTest, TheSequentialViewListsEachEventWithItsTimeAndOptionalExplanation) {
  RunFor(2);
  Fire("ad_gr_fa_rq_fa345pe_ini_api");
  // Times add up from the start of the test: 2 + 61 = 63 seconds, hence 00:01:03 for the second
  // event.
  RunFor(61);
  Fire("ad_evt_dsp_sh_fa345pe_fa0ms");
  controller()->OpenPanel();
  Click(section->overviewSequentialButton.get());
  EXPECT_EQ(viewer()->titleText->text(), "Tracking Overview | Sequential");
  EXPECT_EQ(ViewerBody(), "Total tracked events: 2\nStored events: 2\n\n"
                          "[00:00:02] ad_gr_fa_rq_fa345pe_ini_api\n[00:01:03] ad_evt_dsp_sh_fa345pe_fa0ms");
  // Switching the toggle must both store the choice in the section and rebuild the open body, with
  // no need to reopen the viewer.
  viewer()->trackingDescriptionToggle->set_isOn(true);
  EXPECT_TRUE(section->showVietnameseTrackingDescription);
  EXPECT_THAT(ViewerBody(), HasSubstr("[00:00:02] ad_gr_fa_rq_fa345pe_ini_api => " +
                                      NetTrackingEventExplainer::Explain("ad_gr_fa_rq_fa345pe_ini_api").Explanation));
  Fire("ad_evt_cls_sh_fa345pe_fa0ms");
  EXPECT_THAT(ViewerBody(), HasSubstr("Total tracked events: 3\n")) << "an open viewer follows new events";
  viewer()->Close();
  EXPECT_FALSE(section->trackingViewerOpen());
}

TEST_F(TrackingSectionTest, TheCountedViewRanksNamesByCountThenByName) {
  // ad_c is fired before ad_a and both occur once, so ad_a ranking second proves that ties are
  // broken by name and not by arrival.
  for (const char* name : {"ad_b", "ad_c", "ad_b", "ad_a"}) Fire(name);
  controller()->OpenPanel();
  Click(section->overviewCountButton.get());
  EXPECT_EQ(viewer()->titleText->text(), "Tracking Overview | Count");
  EXPECT_EQ(ViewerBody(), "Total tracked events: 4\nStored events: 4\nUnique event names: 3\n\n"
                          "1. ad_b | count=2\n2. ad_a | count=1\n3. ad_c | count=1");
}

TEST_F(TrackingSectionTest, AnEmptyHistorySaysNothingMatches) {
  controller()->OpenPanel();
  Click(section->overviewSequentialButton.get());
  // The message replaces the whole body: the header lines with the totals are left out too.
  EXPECT_EQ(ViewerBody(), S::kNoMatch);
}

TEST(TrackingNameGrammarTest, TargetsComeFromShowCallbacksAndLayerActions) {
  auto target = [](std::string_view name) {
    auto t = S::TryExtractTrackingTarget(name);
    return t ? t->action + ":" + t->target : std::string("none");
  };
  // Counting parts from 0 at "ad", an evt name has its action in part 3 and its position in part
  // 5. The group id in part 4 is skipped.
  EXPECT_EQ(target("ad_evt_dsp_sh_fa345pe_fa0ms"), "sh:fa0ms");
  EXPECT_EQ(target("ad_gr_sh_fa345pe_fa0ms_api"), "sh:fa0ms") << "gr with no channel part: part 4";
  EXPECT_EQ(target("ad_gr_fa_hid_x_bnmain_api"), "hid:bnmain") << "gr with a channel: part 5";
  EXPECT_EQ(target("ad_sy_bn_act_bnDef"), "act:bnDef");
  EXPECT_EQ(target("ad_gr_sh_fa345pe_n_nready"), "none") << "n is no position";
  EXPECT_EQ(target("ad_sy_fa_sh_api"), "none") << "api is no position";
  EXPECT_EQ(target("ad_gr_rq_fa345pe_ini"), "none");
  // Same shape as a valid show callback, but without the leading "ad" nothing is extracted.
  EXPECT_EQ(target("xx_evt_dsp_sh_a_b"), "none");
  EXPECT_TRUE(S::IsGroupIdToken("fa345pe"));
  // Differs from the accepted id in its first two letters alone, so the channel prefix is what
  // decides.
  EXPECT_FALSE(S::IsGroupIdToken("zz345pe"));
  EXPECT_FALSE(S::IsGroupIdToken("fa34-pe"));
  auto seed = S::TryExtractRequestSeedApiInfo("ad_gr_mr_rq_mr123ab_ini_api");
  ASSERT_TRUE(seed.has_value());
  EXPECT_EQ(seed->channel, Channel::Mrec);
  EXPECT_EQ(seed->id, "mr123ab");
  // The same name without its final "api" part gives no seed, so that ending is required.
  EXPECT_FALSE(S::TryExtractRequestSeedApiInfo("ad_gr_mr_rq_mr123ab_ini").has_value());
  EXPECT_EQ(S::TryParseChannelOption("MR"), Channel::Mrec);
  // "All" parses to no channel, which is also how the section stores an unfiltered choice.
  EXPECT_EQ(S::TryParseChannelOption("All"), std::nullopt);
}

TEST_F(TrackingSectionTest, TheActionFilterFollowsPositionsAndSteppedActions) {
  // Three of the five names yield a position. The one with "n" and ad_plain yield none, so action
  // flow drops them even while both filters stand at All. The positions come out sorted, not in
  // firing order.
  for (const char* name : {"ad_gr_sh_fa345pe_fa0ms_api", "ad_gr_sh_fa345pe_n_nready", "ad_sy_bn_hid_bnDef",
                           "ad_evt_dsp_sh_rw111aa_rwmain", "ad_plain"})
    Fire(name);
  controller()->OpenPanel();
  Click(section->overviewSequentialButton.get());
  Click(viewer()->trackingFilterChannelButton.get());  // "Action Flow"
  EXPECT_EQ(section->trackingFilterMode(), TrackingViewerFilterMode::ActionFlow);
  EXPECT_THAT(section->detectedTrackingPoses(), ElementsAre("bnDef", "fa0ms", "rwmain"));
  EXPECT_EQ(DebugSectionBase::ButtonLabel(viewer()->trackingFilterPrimaryButton.get()), "Pos: All");
  EXPECT_EQ(DebugSectionBase::ButtonLabel(viewer()->trackingFilterSecondaryButton.get()), "Action: All");
  EXPECT_THAT(ViewerBody(), HasSubstr("Stored events: 3\n"));

  Click(viewer()->trackingFilterSecondaryButton.get());  // All -> Show
  EXPECT_EQ(DebugSectionBase::ButtonLabel(viewer()->trackingFilterSecondaryButton.get()), "Action: Show");
  // The two "sh" events remain, one from a gr name and one from an evt name. The "hid" event goes.
  EXPECT_THAT(ViewerBody(), HasSubstr("Stored events: 2\n"));
  EXPECT_THAT(ViewerBody(), Not(HasSubstr("ad_sy_bn_hid_bnDef")));

  Click(viewer()->trackingFilterPrimaryButton.get());
  ASSERT_TRUE(picker()->IsOpen());
  EXPECT_EQ(picker()->titleText->text(), "Select Pos");
  Choose("fa0ms");
  EXPECT_EQ(section->selectedTrackingPos(), "fa0ms");
  // Position and action filters apply together. The first line still counts the whole history,
  // while "Stored events" counts what passed the filter.
  EXPECT_EQ(ViewerBody(), "Total tracked events: 5\nStored events: 1\n\n[00:00:00] ad_gr_sh_fa345pe_fa0ms_api");
  // The action steps round in a circle: from Show, three clicks pass Hide and Activate and return
  // to All.
  for (int i = 0; i < 3; ++i) Click(viewer()->trackingFilterSecondaryButton.get());  // Hide, Activate, All
  EXPECT_EQ(section->trackingActionFilter(), TrackingViewerActionToken::All);

  Click(viewer()->trackingFilterClearButton.get());
  EXPECT_EQ(section->trackingFilterMode(), TrackingViewerFilterMode::AllTracking);
  EXPECT_TRUE(section->selectedTrackingPos().empty());
  EXPECT_FALSE(viewer()->trackingFilterDetailRow->activeSelf());
}

TEST_F(TrackingSectionTest, TheRequestFilterSelectsByChannelAndGroupId) {
  for (const char* name : {"ad_gr_fa_rq_fa345pe_ini_api", "ad_evt_ls_rq_fa345pe_ini_f", "ad_gr_mr_rq_mr123ab_ini_api",
                           "ad_evt_lf_rq_mr123ab_rt1_ec3_net1_f", "ad_evt_dsp_sh_fa345pe_fa0ms"})
    Fire(name);
  controller()->OpenPanel();
  Click(section->overviewSequentialButton.get());
  Click(viewer()->trackingFilterPosButton.get());  // "Request Flow"
  EXPECT_EQ(DebugSectionBase::ButtonLabel(viewer()->trackingFilterPrimaryButton.get()), "Channel: All");
  EXPECT_THAT(ViewerBody(), HasSubstr("Stored events: 4\n")) << "every request event, whatever the id";

  Click(viewer()->trackingFilterPrimaryButton.get());
  EXPECT_EQ(picker()->titleText->text(), "Select Channel");
  std::vector<std::string> labels;
  for (auto* b : picker()->optionButtons())
    if (b->gameObject()->activeSelf()) labels.push_back(DebugSectionBase::ButtonLabel(b));
  // The eight channels are offered whether or not they occur: the events fired here touch FA and
  // MR alone.
  EXPECT_EQ(labels, (std::vector<std::string>{"All", "AL", "AR", "RW", "FA", "PU", "BN", "MR", "CL"}));
  Choose("MR");
  EXPECT_EQ(section->selectedTrackingChannel(), Channel::Mrec);
  EXPECT_EQ(DebugSectionBase::ButtonLabel(viewer()->trackingFilterPrimaryButton.get()), "Channel: MR");
  // The second name has no channel part of its own. Its group id mr123ab is what ties it to MR.
  EXPECT_EQ(ViewerBody(), "Total tracked events: 5\nStored events: 2\n\n"
                          "[00:00:00] ad_gr_mr_rq_mr123ab_ini_api\n[00:00:00] ad_evt_lf_rq_mr123ab_rt1_ec3_net1_f");

  Click(viewer()->trackingFilterSecondaryButton.get());
  EXPECT_EQ(picker()->titleText->text(), "Select ID");
  Choose("mr123ab");
  EXPECT_EQ(section->selectedRequestId(), "mr123ab");
  EXPECT_EQ(DebugSectionBase::ButtonLabel(viewer()->trackingFilterSecondaryButton.get()), "ID: mr123ab");

  Click(viewer()->trackingFilterPrimaryButton.get());
  Choose("All");
  EXPECT_EQ(section->selectedTrackingChannel(), std::nullopt);
  EXPECT_TRUE(section->selectedRequestId().empty()) << "a channel choice clears the id";
}

TEST_F(TrackingSectionTest, CopyPutsTheBodyOnTheClipboardAndSaysSo) {
  Fire("ad_gr_fa_rq_fa345pe_ini_api");
  controller()->OpenPanel();
  Click(section->overviewSequentialButton.get());
  Click(viewer()->trackingFilterCopyButton.get());
  // Explanations are off by default, so the copied text equals the body built with false.
  EXPECT_EQ(platform::Clipboard::Simulated().GetText(), section->BuildTrackingViewerBody(false));
  const auto calls = platform::SdkCalls::Of(platform::SimClipboard::kSdk, "SetText");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args["length"], section->BuildTrackingViewerBody(false).size());
  EXPECT_EQ(DebugSectionBase::ButtonLabel(viewer()->trackingFilterCopyButton.get()), "Copied to clipboard");
}

TEST_F(TrackingSectionTest, RecordingStopsWithTheLastSectionAndStartsWithTheNext) {
  Fire("ad_one");
  engine::Object::Destroy(overlay);
  // The destruction takes effect during this step, so the hook can be checked as released only
  // afterwards.
  Step();
  EXPECT_FALSE(S::historyHookBound());
  Fire("ad_unheard");
  EXPECT_EQ(S::historyVersion(), 1);
  MakeOverlay();
  EXPECT_TRUE(S::historyHookBound());
  Fire("ad_two");
  // The count goes from 1 to 2: the history outlives the section that recorded it, and the name
  // fired in between left no trace.
  EXPECT_EQ(S::historyVersion(), 2);
  EXPECT_EQ(S::HistoryRecords().back().EventName, "ad_two");
}

TEST_F(TrackingSectionTest, ASectionWokenBeforeTheOldOneGoesKeepsRecording) {
  // The second section wakes while the first still holds the hook, so the first one's destruction
  // must not unbind recording for both.
  engine::GameObject* second = engine::GameObject::Create("SecondSection");
  second->AddComponent<TrackingSystemSection>();
  engine::Object::Destroy(overlay);
  Step();
  EXPECT_TRUE(S::historyHookBound()) << "the section still showing holds the hook";
  Fire("ad_heard");
  // One event gives one record, which also shows that the overlap of two sections did not leave
  // the hook bound twice.
  EXPECT_EQ(S::historyVersion(), 1);
  ASSERT_EQ(S::HistoryRecords().size(), 1u);
  EXPECT_EQ(S::HistoryRecords().back().EventName, "ad_heard");
  engine::Object::Destroy(second);
  Step();
  EXPECT_FALSE(S::historyHookBound());
}

}  // namespace
}  // namespace tarn::testing
