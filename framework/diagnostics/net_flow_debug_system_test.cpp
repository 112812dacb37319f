/*
 * Tests drive NetFlowDebugSystem through its static calls and compare the exact text it hands to
 * the engine log and to its own history. FlowLogTest gives a test its own asset folder; UsePreset
 * then stores a preset in the settings object, reloads the switches from it and empties the
 * captured log. Flow and FlowNew return scope objects, and lines written while one is open carry
 * its #F number. The logger's state is static, so expected flow numbers and totals count from the
 * start of a test. The last test runs the same calls from several threads while another reads the
 * history.
 */
#include "framework/diagnostics/net_flow_debug_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "engine/assets/resources.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using FDS = NetFlowDebugSystem;

// A private asset folder holding a settings asset, so each test picks its own preset.
class FlowLogTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The counter separates tests within one process and the process id separates test processes
    // running side by side, so two tests do not share a folder.
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("tarn_flowlog_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(root_);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the folder becomes the asset root.
    std::ofstream(root_ / "Configs SO.json") << R"({"$type": "NetConfigsSO", "debug_Preset": 3})";
    engine::Resources::SetAssetRoot(root_);
  }
  void TearDown() override {
    // The base teardown runs while the asset folder still exists; the folder is deleted
    // afterwards.
    EngineTest::TearDown();
    std::error_code ec;
    // The error_code overload reports a failed delete through ec instead of throwing out of the
    // teardown.
    std::filesystem::remove_all(root_, ec);
  }

  // Changes the loaded settings object and leaves the JSON on disk at 3. The cast has no range
  // check, which lets tests store values outside the enum, such as 7. The log is cleared last, so
  // expected lines start after the reload.
  void UsePreset(int preset) {
    NetConfigsSO::Ins()->debug_Preset = static_cast<DebugPreset>(preset);
    FDS::ReloadFromConfig();
    log.Clear();
  }

  // Created in SetUp and removed in TearDown; a test may delete the settings asset inside it.
  std::filesystem::path root_;
};

// ---- Presets ----

TEST_F(FlowLogTest, NormalizePresetMapsEverySettingsValue) {
  // Stored values 4 and 5 are second spellings of NormalDebug and FullDebug. The other values
  // outside 0 to 3 tried here, negative ones included, fall back to Off.
  const std::vector<std::pair<int, DebugPreset>> cases = {
      {0, DebugPreset::QuickDebug}, {1, DebugPreset::NormalDebug}, {2, DebugPreset::FullDebug},
      {3, DebugPreset::Off},        {4, DebugPreset::NormalDebug}, {5, DebugPreset::FullDebug},
      {6, DebugPreset::Off},        {7, DebugPreset::Off},         {-1, DebugPreset::Off},
      {INT32_MIN, DebugPreset::Off}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(FDS::NormalizePreset(value), expected) << value;
}

TEST_F(FlowLogTest, PresetStatesFollowTheTable) {
  // Columns: Enabled Verbose OnlyFirstPerLayerModule Sys Adcore Group Tracking Event Revenue Param Firebase
  // FormatFilter, then the eight format switches (always on).
  struct Row {
    int preset;
    // Position is the only link between a value here and its switch, so this order, the column
    // comment and the array built in the loop must change together.
    std::array<bool, 12> switches;
  };
  // Preset 4 repeats row 1 and the unknown preset 9 repeats row 3, as normalizing them demands.
  // OnlyFirstPerLayerModule is 0 even for preset 0: the one-line-per-flow limit of QuickDebug is
  // not part of this state and is read through OnlyFirstLogPerFlow.
  const std::vector<Row> rows = {
      {0, {1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
      {1, {1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0}},
      {2, {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
      {3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {4, {1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0}},
      {9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Row& row : rows) {
    const FDS::PresetState s = FDS::GetPresetState(row.preset);
    const std::array<bool, 12> got = {s.Enabled,         s.Verbose,           s.OnlyFirstLogPerLayerModuleInFlow,
                                      s.EnableLayerSys,  s.EnableLayerAdcore, s.EnableLayerGroup,
                                      s.EnableLayerTracking, s.EnableTrackingEventLog, s.EnableTrackingRevenueLog,
                                      s.EnableTrackingParamDetails, s.EnableTrackingFirebase, s.EnableFormatFilter};
    // Comparing whole arrays shows all twelve switches at once when a row fails.
    EXPECT_EQ(got, row.switches) << "preset " << row.preset;
    EXPECT_TRUE(s.EnableFormatFA && s.EnableFormatRW && s.EnableFormatAL && s.EnableFormatAR && s.EnableFormatBN &&
                s.EnableFormatMrec && s.EnableFormatPU && s.EnableFormatCL)
        << "preset " << row.preset;
  }
}

TEST_F(FlowLogTest, ReloadAppliesTheSettingsPresetAndItsSwitches) {
  // The presets are applied one after another on the same static state, so a reload has to replace
  // what the previous one left, for example when going from Off (3) to 4.
  for (int stored : {0, 1, 2, 3, 4, 5, 7}) {
    UsePreset(stored);
    const DebugPreset expected = FDS::NormalizePreset(stored);
    EXPECT_EQ(FDS::CurrentPreset(), expected) << stored;
    EXPECT_EQ(FDS::RuntimeState(), FDS::GetPresetState(stored)) << stored;
    // Of the stored values tried, 0 alone turns the per-flow limit on, and the next reload must
    // turn it off again.
    EXPECT_EQ(FDS::OnlyFirstLogPerFlow(), expected == DebugPreset::QuickDebug) << stored;
  }
}

// No preset is applied here, so the switches hold their starting values. These differ from the Off
// row of the table: the four layers write, and the k=1 detail is missing from lines A and ad_x.
TEST_F(FlowLogTest, BeforeAnyPresetEveryLayerWritesWithoutDetailsWhileThePresetReadsOff) {
  EXPECT_EQ(FDS::CurrentPreset(), DebugPreset::Off);
  auto details = [](FDS::Detail& d) { d.AddKV("k", 1); };
  FDS::Log(Layer::sys, Module::rc, "A", nullptr, details);
  FDS::Log(Layer::adcore, Module::adcore, "B");
  FDS::Log(Layer::group, Module::fs_group, "C");
  FDS::LogTracking(Module::track_system, "ad_x", false, details);
  EXPECT_THAT(log.Messages(), ElementsAre("[sys][rc] A", "[adcore][adcore] B", "[group][fs_group] C",
                                          "[tracking][track_system] Event ad_x"));
}

TEST_F(FlowLogTest, MissingSettingsAssetChangesNothing) {
  // FullDebug is chosen because a fallback to Off would then show up in both checks.
  UsePreset(2);
  std::filesystem::remove(root_ / "Configs SO.json");
  // The file is deleted first and loaded assets are dropped second, so InitConfigs has neither a
  // file nor a loaded copy to take settings from.
  engine::Resources::UnloadAll();
  FDS::InitConfigs();
  EXPECT_EQ(FDS::CurrentPreset(), DebugPreset::FullDebug);
  EXPECT_EQ(FDS::RuntimeState(), FDS::GetPresetState(2));
}

// The setter changes the reported preset alone. The settings object still stores 2, so the reload
// brings back FullDebug and overwrites the Off set by hand.
TEST_F(FlowLogTest, SettingCurrentPresetChangesNoSwitchUntilReload) {
  UsePreset(2);
  FDS::set_CurrentPreset(DebugPreset::Off);
  EXPECT_EQ(FDS::CurrentPreset(), DebugPreset::Off);
  EXPECT_TRUE(FDS::RuntimeState().Enabled);
  FDS::ReloadFromConfig();
  EXPECT_EQ(FDS::CurrentPreset(), DebugPreset::FullDebug);
}

// ---- Lines ----

TEST_F(FlowLogTest, LinesRenderLayerModuleTitleMessageFlowAndDetails) {
  UsePreset(2);
  FDS::Log(Layer::sys, Module::rc, "Init Start", [] { return "Firebase"; });
  FDS::Log(Layer::adcore, Module::adcore, "Core.Init");
  // An empty message must add nothing, not even a trailing space after the title.
  FDS::Log(Layer::sys, Module::rc, "Empty message", [] { return std::string(); });
  FDS::Log(Layer::sys, Module::adslogic, "Setup", [] { return "x"; }, [](FDS::Detail& d) {
    // Details begin on a new line, get a "- " prefix and end with a newline of their own; booleans
    // print as True or False.
    d.AddKV("count", 3).AddKV("flag", true).Add("plain");
  });
  // A builder that adds nothing gives the same text as no builder, without a trailing newline.
  FDS::Log(Layer::sys, Module::adslogic, "No detail lines", nullptr, [](FDS::Detail&) {});
  // Values outside the enums print as empty names, but the brackets stay, so the line keeps its
  // shape.
  FDS::Log(static_cast<Layer>(9), static_cast<Module>(99), "Unknown names");
  {
    // A message takes the place of the word Start that a flow opened without one prints. The flow
    // number comes after the message, and the plain Log call below picks up the same #F1.
    auto scope = FDS::Flow(Layer::sys, Module::format_fa, "FA_Show", [] { return "pos=fa0_ms"; });
    FDS::Log(Layer::adcore, Module::format_fa, "Core.Show");
  }
  EXPECT_THAT(log.Messages(),
              ElementsAre("[sys][rc] Init Start Firebase", "[adcore][adcore] Core.Init", "[sys][rc] Empty message",
                          "[sys][adslogic] Setup x\n- count=3\n- flag=True\n- plain\n",
                          "[sys][adslogic] No detail lines", "[][] Unknown names",
                          "[sys][format_fa] FA_Show pos=fa0_ms #F1", "[adcore][format_fa] Core.Show #F1"));
}

TEST_F(FlowLogTest, LevelsReachTheEngineLogAtTheirOwnLevel) {
  UsePreset(2);
  FDS::Log(Layer::sys, Module::rc, "info");
  FDS::Warn(Layer::sys, Module::rc, "warn");
  FDS::Error(Layer::sys, Module::rc, "error");
  // The level argument decides the engine log type, so Log with LogLevel::Error ends up beside the
  // line written by Error.
  FDS::Log(Layer::sys, Module::rc, "error by level", nullptr, nullptr, LogLevel::Error);
  EXPECT_THAT(log.Messages(engine::LogType::Log), ElementsAre("[sys][rc] info"));
  EXPECT_THAT(log.Messages(engine::LogType::Warning), ElementsAre("[sys][rc] warn"));
  EXPECT_THAT(log.Messages(engine::LogType::Error), ElementsAre("[sys][rc] error", "[sys][rc] error by level"));
}

// Guard hands back the condition it was given, so callers can branch on it. The message is built
// on failure only: two calls leave built at 1.
TEST_F(FlowLogTest, GuardWarnsOnlyWhenTheConditionFails) {
  UsePreset(2);
  int built = 0;
  auto message = [&] {
    ++built;
    return std::string("gate closed");
  };
  EXPECT_TRUE(FDS::Guard(Layer::sys, Module::format_rw, "RW_Show Blocked", true, message));
  EXPECT_TRUE(log.Messages().empty());
  EXPECT_FALSE(FDS::Guard(Layer::sys, Module::format_rw, "RW_Show Blocked", false, message));
  EXPECT_THAT(log.Messages(engine::LogType::Warning), ElementsAre("[sys][format_rw] RW_Show Blocked gate closed"));
  EXPECT_EQ(built, 1);
}

TEST_F(FlowLogTest, QuickDebugWritesOnlyTheFirstLineOfEachFlow) {
  UsePreset(0);
  {
    // The opening line uses up the one line that F1 may write, so "Second line" is dropped.
    auto outer = FDS::Flow(Layer::sys, Module::format_fa, "FA_Show");
    FDS::Log(Layer::sys, Module::format_fa, "Second line");
    {
      // Inside an open flow, Flow joins it instead of starting another. The joined scope shares
      // F1's spent allowance, writes nothing, and does not end F1 when it closes.
      auto joined = FDS::Flow(Layer::adcore, Module::adcore, "Core.Show");
      EXPECT_FALSE(joined.endsFlow());
      FDS::Log(Layer::adcore, Module::adcore, "Inside joined");
    }
    {
      // FlowNew starts F2 with an allowance of its own, so its opening line is written and "Inside
      // new" is dropped.
      auto fresh = FDS::FlowNew(Layer::group, Module::fs_group, "OnAdLoaded");
      EXPECT_TRUE(fresh.endsFlow());
      FDS::Log(Layer::group, Module::fs_group, "Inside new");
    }
    // F1 is current again after F2 closes and its line is still spent, so the tracking line is
    // dropped too.
    FDS::LogTracking(Module::track_system, "ad_sys_fa_sh", false);
  }
  FDS::Log(Layer::sys, Module::rc, "Outside 1");
  // Outside a flow the limit does not apply and both lines appear. The detail is missing because
  // QuickDebug has parameter details off.
  FDS::Log(Layer::sys, Module::rc, "Outside 2", nullptr, [](FDS::Detail& d) { d.Add("never"); });
  EXPECT_THAT(log.Messages(), ElementsAre("[sys][format_fa] FA_Show Start #F1", "[group][fs_group] OnAdLoaded Start #F2",
                                          "[sys][rc] Outside 1", "[sys][rc] Outside 2"));
}

TEST_F(FlowLogTest, NormalDebugDropsTheGroupLayerAndPrintsDetails) {
  UsePreset(1);
  auto details = [](FDS::Detail& d) { d.AddKV("group", "fa_main"); };
  FDS::Log(Layer::group, Module::fs_group, "Load", nullptr, details);
  FDS::Log(Layer::adcore, Module::med_admob, "Init", nullptr, details);
  // The dropped group layer does not affect this line: LogTracking writes to the tracking layer,
  // whatever the module is called.
  FDS::LogTracking(Module::track_group, "ad_gr_rq", false, details);
  // The flag selects the word Revenue instead of Event.
  FDS::LogTracking(Module::track_revenue, "ad_impression", true);
  EXPECT_THAT(log.Messages(), ElementsAre("[adcore][med_admob] Init\n- group=fa_main\n",
                                          "[tracking][track_group] Event ad_gr_rq\n- group=fa_main\n",
                                          "[tracking][track_revenue] Revenue ad_impression"));
}

TEST_F(FlowLogTest, NestedFlowsJoinAndNewFlowsRestoreTheOuterFlow) {
  UsePreset(2);
  {
    auto outer = FDS::Flow(Layer::sys, Module::format_rw, "RW_Show");
    EXPECT_EQ(outer.flowId(), 1);
    {
      auto joined = FDS::Flow(Layer::adcore, Module::format_rw, "Core.Show");
      EXPECT_EQ(joined.flowId(), 1);
      {
        auto fresh = FDS::FlowNew(Layer::group, Module::fs_group, "Callback");
        EXPECT_EQ(fresh.flowId(), 2);
        FDS::Log(Layer::group, Module::fs_group, "In new");
      }
      FDS::Log(Layer::adcore, Module::format_rw, "Back in outer");
    }
    // Closes F1 before the C++ block ends, so the next line has no flow number. The second call
    // and the later destructor must both do nothing.
    outer.Dispose();
    outer.Dispose();  // acts once
    FDS::Log(Layer::sys, Module::rc, "After dispose");
  }
  auto next = FDS::Flow(Layer::sys, Module::rc, "Next");
  // Joining took no number and closed flows do not give theirs back, so after F1 and F2 the next
  // flow is 3.
  EXPECT_EQ(next.flowId(), 3);
  EXPECT_THAT(log.Messages(),
              ElementsAre("[sys][format_rw] RW_Show Start #F1", "[adcore][format_rw] Core.Show Start #F1",
                          "[group][fs_group] Callback Start #F2", "[group][fs_group] In new #F2",
                          "[adcore][format_rw] Back in outer #F1", "[sys][rc] After dispose",
                          "[sys][rc] Next Start #F3"));
}

TEST_F(FlowLogTest, ScopesCloseWhenAnExceptionLeavesTheBlock) {
  UsePreset(2);
  try {
    auto scope = FDS::Flow(Layer::sys, Module::format_fa, "FA_Show");
    // Stack unwinding destroys the scope and so closes the flow. If it stayed open, the "After"
    // line would end in #F1.
    throw std::runtime_error("group failed");
  } catch (const std::runtime_error&) {
  }
  FDS::Log(Layer::sys, Module::rc, "After");
  EXPECT_EQ(log.Messages().back(), "[sys][rc] After");
}

TEST_F(FlowLogTest, OffWritesNothingBuildsNothingAndConsumesNoFlowNumber) {
  UsePreset(3);
  int built = 0;
  auto message = [&] {
    ++built;
    return std::string("m");
  };
  auto details = [&](FDS::Detail&) { ++built; };
  {
    auto a = FDS::Flow(Layer::sys, Module::format_fa, "A", message);
    auto b = FDS::FlowNew(Layer::sys, Module::format_fa, "B", message);
    // With logging off both calls return dummy scopes, and neither runs the message factory.
    EXPECT_TRUE(a.isDummy());
    EXPECT_TRUE(b.isDummy());
    FDS::Log(Layer::sys, Module::rc, "C", message, details);
    FDS::LogTracking(Module::track_system, "ad_x", false, details);
  }
  EXPECT_EQ(built, 0);
  EXPECT_TRUE(log.Messages().empty());
  UsePreset(2);
  // The two flows requested while off used no number, so the first real one gets 1. The scope is a
  // temporary and closes at the end of the statement.
  EXPECT_EQ(FDS::Flow(Layer::sys, Module::rc, "First").flowId(), 1);
}

TEST_F(FlowLogTest, MessagesAreBuiltOnlyForLinesThatAreWritten) {
  UsePreset(1);
  int built = 0;
  auto message = [&] {
    ++built;
    return std::string("m");
  };
  // The layer check has to come before the factory call: NormalDebug drops the group layer, so
  // built stays 0.
  FDS::Log(Layer::group, Module::rect_group, "Dropped layer", message);
  EXPECT_EQ(built, 0);
  UsePreset(0);
  {
    auto flow = FDS::Flow(Layer::sys, Module::format_bn, "BN_Show", message);
    // The limit is also checked before anything is built. The flow line raised built to 1, and
    // this call runs neither its message nor its details.
    FDS::Log(Layer::sys, Module::format_bn, "Limited", message, [&](FDS::Detail&) { ++built; });
  }
  EXPECT_EQ(built, 1);
}

TEST_F(FlowLogTest, AFlowEndedWhileLoggingIsOffDoesNotSwallowLaterLines) {
  UsePreset(0);
  {
    auto flow = FDS::Flow(Layer::sys, Module::format_fa, "FA_Show");
    // The flow is opened under QuickDebug and closed under Off. Closing must still remove it from
    // the stack; otherwise the two later lines would count as part of a flow whose single line is
    // spent and would vanish.
    UsePreset(3);
  }
  UsePreset(0);
  FDS::Log(Layer::sys, Module::rc, "Outside 1");
  FDS::Log(Layer::sys, Module::rc, "Outside 2");
  EXPECT_THAT(log.Messages(), ElementsAre("[sys][rc] Outside 1", "[sys][rc] Outside 2"));
}

// ---- Failing factories ----

TEST_F(FlowLogTest, AThrowingMessageFactoryIsReportedAndTheCallerGoesOn) {
  UsePreset(2);
  {
    auto flow = FDS::Flow(Layer::sys, Module::format_fa, "FA_Show",
                          []() -> std::string { throw std::runtime_error("no text"); });
    FDS::Log(Layer::sys, Module::format_fa, "Still in flow");
  }
  const auto lines = log.Messages();
  // The opening line, the error report and the line logged afterwards. The flow stays open even
  // though its message factory threw.
  ASSERT_EQ(lines.size(), 3u);
  // The line is written without its message, and without Start, since a factory was given.
  EXPECT_EQ(lines[0], "[sys][format_fa] FA_Show #F1");
  EXPECT_THAT(log.Messages(engine::LogType::Error),
              ElementsAre("[NetFlowDebugSystem] Message factory failed (no text) for: [sys][format_fa] FA_Show"));
  EXPECT_EQ(lines[2], "[sys][format_fa] Still in flow #F1");
}

TEST_F(FlowLogTest, AThrowingDetailsBuilderKeepsItsLinesAndReturnsItsDetail) {
  UsePreset(2);
  FDS::Log(Layer::sys, Module::adslogic, "Setup", nullptr, [](FDS::Detail& d) {
    d.AddKV("before", 1);
    // A thrown int is no std::exception, so the report says "unknown error" where the message test
    // above gets the text of its exception. The line added before the throw is kept.
    throw 42;
  });
  EXPECT_THAT(log.Messages(), ElementsAre("[sys][adslogic] Setup\n- before=1\n",
                                          "[NetFlowDebugSystem] Details builder failed (unknown error) for: "
                                          "[sys][adslogic] Setup"));
  // The rented Detail is back in the pool despite the throw. A size still at 1 after the next call
  // shows it was reused, and the output shows it was emptied first.
  EXPECT_EQ(FDS::Detail::PoolSize(), 1u);
  FDS::Log(Layer::sys, Module::adslogic, "Again", nullptr, [](FDS::Detail& d) { d.Add("fresh"); });
  EXPECT_EQ(log.Messages().back(), "[sys][adslogic] Again\n- fresh\n");
  EXPECT_EQ(FDS::Detail::PoolSize(), 1u);
}

// ---- Detail lines ----

TEST_F(FlowLogTest, DetailAddsKeyValueTextsAndSkipsEmptyLines) {
  FDS::Detail::Lease d = FDS::Detail::Rent();
  const char* nullText = nullptr;
  // Empty and null texts add no line, so Count does not grow for them.
  d->Add("").Add(nullText).Add("kept");
  // A key with no value is still worth a line, unlike an empty text: null and an empty optional
  // both leave "none=" and "empty=".
  d->AddKV("none", nullptr).AddKV("empty", std::optional<int>()).AddKV("opt", std::optional<int>(4));
  // The float must print in short form, 0.1, and not with the extra digits it gets when widened to
  // double.
  d->AddKV("f", 0.1f).AddKV("d", 2.5).AddKV("neg", -7).AddKV("yes", false);
  d->AddKV("layer", Layer::tracking).AddKV("channel", Channel::Mrec).AddKV("text", std::string("abc"));
  std::vector<std::string> lines;
  for (int i = 0; i < d->Count(); ++i) lines.push_back((*d)[i]);
  EXPECT_THAT(lines, ElementsAre("kept", "none=", "empty=", "opt=4", "f=0.1", "d=2.5", "neg=-7", "yes=False",
                                 "layer=tracking", "channel=Mrec", "text=abc"));
  // Returns the Detail to the pool; the lines were copied out beforehand. The next rental must
  // start empty, whichever object it gets.
  d.reset();
  EXPECT_EQ(FDS::Detail::Rent()->Count(), 0);
}

// ---- History ----

TEST_F(FlowLogTest, HistoryKeepsTheLast512LinesAndCountsEveryLine) {
  UsePreset(2);
  // With room for 512 lines, 600 push out the oldest 88, so the text starts at number 89. The
  // printed numbers are sequence numbers, not positions in the store.
  for (int i = 1; i <= 600; ++i) FDS::Log(Layer::sys, Module::rc, "Line", [i] { return std::to_string(i); });
  const std::string text = FDS::GetHistorySequentialText();
  EXPECT_THAT(text, ::testing::StartsWith("Total flow logs: 600\nMatched logs: 512/512\nFilter channel: All\n\n"
                                          "0089. [sys][rc] Line 89\n0090. [sys][rc] Line 90\n"));
  EXPECT_THAT(text, ::testing::EndsWith("0600. [sys][rc] Line 600"));
  EXPECT_EQ(FDS::GetHistorySummaryText(), "Total: 600 | Matched: 512 | Stored: 512 | Latest: [sys][rc] Line 600");
}

TEST_F(FlowLogTest, HistoryFiltersByChannelAndInheritsTheChannelOfTheFormatFlow) {
  UsePreset(2);
  FDS::Log(Layer::sys, Module::rc, "Apply Start");
  {
    auto flow = FDS::Flow(Layer::sys, Module::format_mrec, "Mrec_Show");
    // rect_group and track_group name no format themselves, so these lines get the Mrec channel
    // from the flow around them.
    FDS::Log(Layer::group, Module::rect_group, "Show", nullptr, [](FDS::Detail& d) { d.Add("slot"); });
    FDS::LogTracking(Module::track_group, "ad_gr_sh", false);
  }
  // Without a flow the module decides: format_fa puts the line under ForceAd.
  FDS::Log(Layer::adcore, Module::format_fa, "Outside flow but a format module");
  // Filtering keeps the original numbers 0002 to 0004. The blank line after "- slot" comes from
  // the newline that ends the details plus the line separator.
  EXPECT_EQ(FDS::GetHistorySequentialText(Channel::Mrec),
            "Total flow logs: 5\nMatched logs: 3/5\nFilter channel: Mrec\n\n"
            "0002. [sys][format_mrec] Mrec_Show Start #F1\n"
            "0003. [group][rect_group] Show #F1\n- slot\n\n"
            "0004. [tracking][track_group] Event ad_gr_sh #F1");
  EXPECT_EQ(FDS::GetHistorySummaryText(Channel::ForceAd),
            "Total: 5 | Matched: 1 | Stored: 5 | Latest: [adcore][format_fa] Outside flow but a format module");
  EXPECT_EQ(FDS::GetHistorySequentialText(Channel::Collap), "No debug flow log matches the current filter.");
  EXPECT_EQ(FDS::GetHistorySummaryText(Channel::Collap), "Total: 5 | Matched: 0 | Stored: 5 | Latest: -");
}

// The flow was opened by a module without a format, and fs_group supplies none either, so the
// ForceAd filter finds nothing.
TEST_F(FlowLogTest, ACoreFlowRecordsNoFormatSoItsLinesHaveNoChannel) {
  UsePreset(2);
  {
    auto flow = FDS::Flow(Layer::adcore, Module::adcore, "Core.Init");
    FDS::Log(Layer::group, Module::fs_group, "Init");
  }
  EXPECT_EQ(FDS::GetHistorySequentialText(Channel::ForceAd), "No debug flow log matches the current filter.");
}

TEST_F(FlowLogTest, CountTextGroupsLinesThatDifferOnlyInTheirFlowNumber) {
  UsePreset(2);
  for (int i = 0; i < 3; ++i) {
    auto flow = FDS::Flow(Layer::sys, Module::format_fa, "FA_Show");
    FDS::Log(Layer::sys, Module::format_fa, "Blocked", [] { return "capping"; }, [](FDS::Detail& d) { d.Add("x"); });
  }
  FDS::Log(Layer::sys, Module::rc, "Apply");
  FDS::Log(Layer::sys, Module::format_fa, "Blocked", [] { return "capping"; });
  // Three rounds of two lines plus two more make 8. "Blocked capping" counts 4: three inside flows
  // and one outside, so neither the flow number nor the details take part in the grouping. Groups
  // are listed by falling count.
  EXPECT_EQ(FDS::GetHistoryCountText(),
            "Total flow logs: 8\nMatched logs: 8/8\nUnique lines: 3\nFilter channel: All\n\n"
            "1. [sys][format_fa] Blocked capping | count=4\n"
            "2. [sys][format_fa] FA_Show Start | count=3\n"
            "3. [sys][rc] Apply | count=1");
}

TEST_F(FlowLogTest, ClearHistoryRestartsTheSequence) {
  UsePreset(2);
  // An empty history gives the same text as a filter without matches, while the summary prints
  // zeros and a dash.
  EXPECT_EQ(FDS::GetHistoryCountText(), "No debug flow log matches the current filter.");
  EXPECT_EQ(FDS::GetHistorySummaryText(), "Total: 0 | Matched: 0 | Stored: 0 | Latest: -");
  FDS::Log(Layer::sys, Module::rc, "One");
  FDS::Log(Layer::sys, Module::rc, "Two");
  // Clearing drops the stored lines and also resets the total, so "Three" becomes number 0001 and
  // not 0003.
  FDS::ClearHistory();
  FDS::Log(Layer::sys, Module::rc, "Three");
  EXPECT_EQ(FDS::GetHistorySequentialText(),
            "Total flow logs: 1\nMatched logs: 1/1\nFilter channel: All\n\n0001. [sys][rc] Three");
}

// ---- Preset descriptions ----

TEST_F(FlowLogTest, PresetDescriptions) {
  struct Row {
    int preset;
    const char* layers;
    const char* tracking;
    bool enabled;
    bool firebase;
  };
  // Sending to Firebase is a different question from the EnableTrackingFirebase switch. Presets 3
  // and -1 have that switch off and still send, because logging is off; presets 0, 1 and 4 log and
  // do not send.
  const std::vector<Row> rows = {
      {0, "sys | adcore | group | tracking", "event + revenue", true, false},
      {1, "sys | adcore | tracking", "event + revenue + param detail", true, false},
      {2, "sys | adcore | group | tracking", "event + revenue + param detail", true, true},
      {3, "none", "Tracking log: OFF", false, true},
      {4, "sys | adcore | tracking", "event + revenue + param detail", true, false},
      {5, "sys | adcore | group | tracking", "event + revenue + param detail", true, true},
      {-1, "none", "Tracking log: OFF", false, true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FDS::DescribeLayersVi(row.preset), row.layers) << row.preset;
    EXPECT_EQ(FDS::DescribeTrackingVi(row.preset), row.tracking) << row.preset;
    EXPECT_EQ(FDS::IsEnabledForPreset(row.preset), row.enabled) << row.preset;
    EXPECT_EQ(FDS::ShouldSendTrackingToFirebase(row.preset), row.firebase) << row.preset;
  }
  EXPECT_EQ(FDS::DescribePresetVi(0),
            "Quick Debug: moi flow chi giu 1 debug dau tien, khong in param chi tiet. Hop de xem duong di nhanh ma it "
            "nhieu.");
  EXPECT_EQ(FDS::DescribePresetVi(1),
            "Normal Debug: bat day du log he thong, adcore va tracking, co param chi tiet nhung bo tang group de de doc "
            "hon.");
  EXPECT_EQ(FDS::DescribePresetVi(2),
            "Full Debug: bat toan bo layer, tracking, param chi tiet va moi phan debug can de soi sau.");
  EXPECT_EQ(FDS::DescribePresetVi(3), "Off: tat het debug cua NET va dong thoi tat ca Engine Logger theo preset nay.");
  // The description does not normalize its argument: 4 is described as unknown, although its
  // layers and tracking texts are those of NormalDebug.
  EXPECT_EQ(FDS::DescribePresetVi(4), "Preset khong xac dinh.");
  EXPECT_EQ(FDS::DescribePresetVi(-1), "Preset khong xac dinh.");
}

// ---- Threads ----

// Flows from several threads at once: each thread keeps its own flow stack, numbers are never handed
// out twice, and the history and the detail pool stay consistent.
class FlowLogThreadedTest : public FlowLogTest {
 protected:
  // Written by the reader thread alone and checked after that thread is joined, so it needs no
  // atomic.
  std::size_t readChars_ = 0;
};

TEST_F(FlowLogThreadedTest, FlowsKeepTheirOwnNumbersAndShareOneHistory) {
  UsePreset(2);
  constexpr int kThreads = 4;
  constexpr int kFlowsPerThread = 200;
  // Holds the workers back until the threads exist, so that their flows overlap.
  std::atomic<bool> go{false};
  // Sized up front, and a worker touches just the element at its own index, so no lock is needed.
  // Mismatches are counted the same way and checked after the join.
  std::vector<std::vector<int>> numbers(kThreads);
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it. The rest is captured by
    // reference and outlives the threads, which are joined in this function.
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kFlowsPerThread; ++i) {
        auto flow = FDS::Flow(Layer::sys, Module::format_fa, "Worker", [t] { return std::to_string(t); });
        numbers[t].push_back(flow.flowId());
        {
          // Must join this thread's own flow, even while other threads have flows open.
          auto joined = FDS::Flow(Layer::adcore, Module::adcore, "Join");
          if (joined.flowId() != flow.flowId()) ++mismatches[t];
        }
        FDS::Log(Layer::group, Module::fs_group, "Step", nullptr, [i](FDS::Detail& d) { d.AddKV("i", i); });
        FDS::LogTracking(Module::track_system, "ad_evt", false);
      }
    });
  }
  // The debug console reads the history while the lines come in (and once more at least, for a
  // reader scheduled only after the writers are done).
  std::atomic<bool> writersDone{false};
  std::thread reader([&] {
    do {
      readChars_ += FDS::GetHistorySummaryText().size() + FDS::GetHistoryCountText(Channel::ForceAd).size();
    } while (!writersDone.load());
  });
  go.store(true);
  for (auto& th : threads) th.join();
  // Set after the writers are joined, so the reader keeps reading for as long as lines arrive, and
  // before the reader is joined, since its loop would otherwise never end.
  writersDone.store(true);
  reader.join();
  EXPECT_GT(readChars_, 0u);

  std::set<int> all;
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(mismatches[t], 0);
    all.insert(numbers[t].begin(), numbers[t].end());
  }
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kFlowsPerThread));
  // There are 800 distinct numbers and the largest is 800; as numbering starts at 1, there are no
  // duplicates and no gaps.
  EXPECT_EQ(*all.rbegin(), kThreads * kFlowsPerThread);
  // One round writes four lines: Worker, Join, Step and the tracking event. That makes 4 * 200 * 4
  // = 3200, of which the history stores the last 512 while the engine log receives them all.
  const int total = kThreads * kFlowsPerThread * 4;
  EXPECT_THAT(FDS::GetHistorySummaryText(),
              ::testing::StartsWith("Total: " + std::to_string(total) + " | Matched: 512 | Stored: 512"));
  EXPECT_EQ(log.Messages().size(), static_cast<std::size_t>(total));
  // A worker rents at most one Detail at a time, so the pool never needs more than one per thread.
  EXPECT_LE(FDS::Detail::PoolSize(), static_cast<std::size_t>(kThreads));
  // Every line of a flow carries that flow's number: the worker lines name their thread.
  for (const std::string& line : log.Messages()) {
    if (line.rfind("[sys][format_fa] Worker ", 0) != 0) continue;
    // The prefix is 24 characters long, so index 24 is the thread digit. One digit is enough while
    // kThreads is at most 10.
    const int t = line[24] - '0';
    // Skips the two characters "#F" and parses the number: "Worker 2 #F17" gives t = 2 and flow =
    // 17, which must be among the numbers thread 2 recorded.
    const int flow = std::stoi(line.substr(line.find("#F") + 2));
    EXPECT_NE(std::find(numbers[t].begin(), numbers[t].end(), flow), numbers[t].end()) << line;
  }
}

}  // namespace
}  // namespace tarn
