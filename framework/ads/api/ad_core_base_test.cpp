/*
 * Drives AdCoreBase's common operations through a FakeAdCore and compares their answers, the
 * flow-log lines, the raw tracking events and what the fake groups recorded. The first tests leave
 * the core without groups and pin down the fallback behaviour; the later ones plug fake groups
 * into the core's slots and follow a call into the group and its result back out. The log and the
 * event list gather for the whole length of a test, so a test that counts or indexes entries
 * depends on what ran since the last clear. Most expected lines stop at " #F", which leaves the
 * flow number open; the exception test compares the numbers too.
 */
#include "framework/ads/api/ad_core_base.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testing::FakeAdCore;
using testing::FakeFSGroup;
using testing::FakeGroupIdentity;
using testing::FakeRectGroup;

// A core with no groups until a test adds them, the flow log fully on and tracking events observed.
class AdCoreTest : public testsupport::EngineTest {
 protected:
  // The log is cleared last, so that anything written while the settings go in and the handler is
  // attached cannot shift the line indexes and counts the tests use.
  void SetUp() override {
    assets.WriteSettings(DebugPreset::FullDebug);
    // The handler captures this and appends to events. The subscription must be kept in a member,
    // since it has to last as long as the test body.
    raw = NetTrackingSystem::OnTrackedRawEvent().Subscribe([this](const std::string& e) { events.push_back(e); });
    log.Clear();
  }

  std::vector<std::string> Warnings() const { return log.Messages(engine::LogType::Warning); }
  std::vector<std::string> Lines() const { return log.Messages(); }

  // Creates a rectangular group and plugs it into one of the core's slots. The slot is a reference
  // to the core's own pointer, so assigning it here is what makes the core resolve the group. The
  // slot holds a plain pointer while rects owns the object; growing the vector moves only the
  // unique_ptrs, so groups added earlier keep their addresses.
  FakeRectGroup& AddRect(IRectGroup*& slot, std::string adtype, GroupAdType type) {
    FakeGroupIdentity identity;
    identity.adtype = std::move(adtype);
    identity.trackingAdType = type;
    rects.push_back(std::make_unique<FakeRectGroup>(identity));
    slot = rects.back().get();
    return *rects.back();
  }

  testing::ScopedAssetFolder assets;
  FakeAdCore core;
  std::vector<std::unique_ptr<FakeRectGroup>> rects;
  std::vector<std::string> events;
  // Declared after events, so it is destroyed before the vector its handler writes to. Keep that
  // order.
  engine::Subscription raw;
};

// Every common operation on a core that resolves no group: the warning it writes inside its scope, the
// tracking report it sends (none for the debug texts, Expand and the position updates) and its answer.
TEST_F(AdCoreTest, MissingGroupIsAnsweredSafelyByEveryOperation) {
  // One operation with everything expected of it. The call is wrapped to return text, so
  // operations returning nothing, a bool or a string fit the same table and the same comparison.
  struct Row {
    const char* name;
    std::function<std::string()> call;  // the answer as text, "" for operations without one
    std::string scopeLine;              // the scope's first line
    std::string warning;                // the "ResolveGroup" warning, module included
    std::string eventPrefix;            // "" when no tracking event is sent
    std::string answer;
  };
  // Adapters to the table's text form: none runs a void operation and yields "", boolean yields
  // "true" or "false". Both copy the lambda they are given, which itself refers to the fixture's
  // core.
  auto none = [](auto f) { return [f] { f(); return std::string(); }; };
  auto boolean = [](auto f) { return [f] { return std::string(f() ? "true" : "false"); }; };
  // Building the table calls no operation; each lambda runs later, in the loop. The texts are
  // exact: flags in a scope line read "False", while results read "false"; 300.f prints as "300"
  // and 250.5f as "250.5". In event names the position fa0_ms becomes fa0Ms, and where there is no
  // position, as in PU_HideAd("pu1"), an "n" stands in its place. The row with a known identity
  // passes Banner and "x|y" and expects exactly what the plain row does, since those arguments
  // have no effect.
  const std::vector<Row> rows = {
      {"FA_Initialize", none([&] { core.FA_Initialize("g1"); }), "[adcore][format_fa] Core.Init core=fake_core group=g1",
       "[adcore][format_fa] ResolveGroup result=NULL", "ad_ac_fa_rq_", ""},
      {"FA_ForceInitialize", none([&] { core.FA_ForceInitialize("g1"); }),
       "[adcore][format_fa] Core.ForceInit core=fake_core group=g1", "[adcore][format_fa] ResolveGroup result=NULL",
       "ad_ac_fa_rq_", ""},
      {"FA_ShowAd", boolean([&] { return core.FA_ShowAd("g1", "fa0_ms"); }),
       "[adcore][format_fa] Core.Show core=fake_core group=g1 pos=fa0_ms",
       "[adcore][format_fa] ResolveGroup result=NULL => show=false", "ad_ac_fa_sh_fa0Ms", "false"},
      {"FA_ShowAd with a known identity",
       boolean([&] { return core.FA_ShowAd("g1", "fa0_ms", {}, {}, GroupAdType::Banner, "x|y"); }),
       "[adcore][format_fa] Core.Show core=fake_core group=g1 pos=fa0_ms",
       "[adcore][format_fa] ResolveGroup result=NULL => show=false", "ad_ac_fa_sh_fa0Ms", "false"},
      {"FA_GetDebugInfo", [&] { return core.FA_GetDebugInfo("g1"); },
       "[adcore][format_fa] Core.GetDebugInfo core=fake_core group=g1", "[adcore][format_fa] ResolveGroup result=NULL",
       "", "[FA] Group null | groupName=g1"},
      {"RW_Initialize", none([&] { core.RW_Initialize(); }), "[adcore][format_rw] Core.Init core=fake_core",
       "[adcore][format_rw] ResolveGroup result=NULL", "ad_ac_rw_rq_n_group", ""},
      {"AL_ShowAd", boolean([&] { return core.AL_ShowAd("splash"); }),
       "[adcore][format_al] Core.Show core=fake_core pos=splash",
       "[adcore][format_al] ResolveGroup result=NULL => show=false", "ad_ac_al_sh_", "false"},
      {"AR_GetDebugInfo", [&] { return core.AR_GetDebugInfo(); }, "[adcore][format_ar] Core.GetDebugInfo core=fake_core",
       "[adcore][format_ar] ResolveGroup result=NULL", "", "[AR] Group null"},
      {"RW_GetDebugInfo", [&] { return core.RW_GetDebugInfo(); }, "[adcore][format_rw] Core.GetDebugInfo core=fake_core",
       "[adcore][format_rw] ResolveGroup result=NULL", "", "[RW] Group null"},
      {"BN_ActivateView", boolean([&] { return core.BN_ActivateView(BannerPlacement::TopLeft); }),
       "[adcore][format_bn] Core.ActivateView core=fake_core placement=TopLeft",
       "[adcore][format_bn] ResolveGroup result=NULL (Activate skipped)", "ad_ac_bn_act_", "false"},
      {"BN_HideAd", none([&] { core.BN_HideAd(BannerPlacement::FullBottom); }),
       "[adcore][format_bn] Core.Hide core=fake_core placement=FullBottom",
       "[adcore][format_bn] ResolveGroup result=NULL (Hide skipped)", "ad_ac_bn_hid_", ""},
      {"BN_Expand", boolean([&] { return core.BN_Expand(BannerPlacement::FullBottom, false); }),
       "[adcore][format_bn] Core.Expand core=fake_core placement=FullBottom enableClick=False",
       "[adcore][format_bn] ResolveGroup result=NULL (Expand skipped)", "", "false"},
      {"BN_GetDebugInfo", [&] { return core.BN_GetDebugInfo(BannerPlacement::FullTop); },
       "[adcore][format_bn] Core.GetDebugInfo core=fake_core placement=FullTop",
       "[adcore][format_bn] ResolveGroup result=NULL", "", "[BN] Group null"},
      {"Mrec_ActivateView", boolean([&] { return core.Mrec_ActivateView(); }),
       "[adcore][format_mrec] Core.ActivateView core=fake_core",
       "[adcore][format_mrec] ResolveGroup result=NULL (Activate skipped)", "ad_ac_mr_act_", "false"},
      {"Mrec_UpdatePos(int)", none([&] { core.Mrec_UpdatePos(3); }),
       "[adcore][format_mrec] Core.UpdatePos core=fake_core mode=int pos=3",
       "[adcore][format_mrec] ResolveGroup result=NULL (UpdatePos skipped)", "", ""},
      {"Mrec_UpdatePos(anchor)", none([&] { core.Mrec_UpdatePos(nullptr, nullptr); }),
       "[adcore][format_mrec] Core.UpdatePos core=fake_core mode=anchor target=False camera=False",
       "[adcore][format_mrec] ResolveGroup result=NULL (UpdatePos skipped)", "", ""},
      {"Mrec_GetDebugInfo", [&] { return core.Mrec_GetDebugInfo(); },
       "[adcore][format_mrec] Core.GetDebugInfo core=fake_core", "[adcore][format_mrec] ResolveGroup result=NULL", "",
       "[MREC] Group null"},
      {"PU_ForceInitialize", none([&] { core.PU_ForceInitialize("pu1"); }),
       "[adcore][format_pu] Core.ForceInit core=fake_core group=pu1", "[adcore][format_pu] ResolveGroup result=NULL",
       "ad_ac_pu_rq_", ""},
      {"PU_ShowAd", none([&] { core.PU_ShowAd("pu1", "pu_splash"); }),
       "[adcore][format_pu] Core.Show core=fake_core group=pu1 pos=pu_splash",
       "[adcore][format_pu] ResolveGroup result=NULL (Show skipped)", "ad_ac_pu_sh_", ""},
      {"PU_HideAd without a position", none([&] { core.PU_HideAd("pu1"); }),
       "[adcore][format_pu] Core.Hide core=fake_core group=pu1",
       "[adcore][format_pu] ResolveGroup result=NULL (Hide skipped)", "ad_ac_pu_hid_n_group", ""},
      {"PU_UpdatePos", none([&] { core.PU_UpdatePos("pu1", 0.5f, 0.25f, 300.f, 250.5f); }),
       "[adcore][format_pu] Core.UpdatePos core=fake_core group=pu1 xDp=0.5 yDp=0.25 wDp=300 hDp=250.5",
       "[adcore][format_pu] ResolveGroup result=NULL (UpdatePos skipped)", "", ""},
      {"PU_GetDebugInfo", [&] { return core.PU_GetDebugInfo("pu1"); },
       "[adcore][format_pu] Core.GetDebugInfo core=fake_core group=pu1", "[adcore][format_pu] ResolveGroup result=NULL",
       "", "[PU] Group null | groupName=pu1"},
      {"CL_ShowAd", none([&] { core.CL_ShowAd(); }), "[adcore][format_cl] Core.Show core=fake_core",
       "[adcore][format_cl] ResolveGroup result=NULL (Show skipped)", "ad_ac_cl_sh_", ""},
      {"CL_GetDebugInfo", [&] { return core.CL_GetDebugInfo(); }, "[adcore][format_cl] Core.GetDebugInfo core=fake_core",
       "[adcore][format_cl] ResolveGroup result=NULL", "", "[CL] Group null"},
  };
  for (const Row& row : rows) {
    // The rows share the same assertions, so only this trace tells which operation failed.
    SCOPED_TRACE(row.name);
    // Log and events both start empty for each row, otherwise the counts of one warning and one
    // event would include the rows before it.
    log.Clear();
    events.clear();
    EXPECT_EQ(row.call(), row.answer);
    const auto lines = Lines();
    // Guards the indexing below: the scope line and the warning make at least two lines. A failed
    // ASSERT leaves the whole test, so the remaining rows are then not run.
    ASSERT_GE(lines.size(), 2u);
    // Appending " #F" makes the prefix match strict up to the flow tag. An unexpected extra field,
    // such as a pos= on PU_HideAd without a position, would come before the tag and fail here.
    EXPECT_THAT(lines[0], StartsWith(row.scopeLine + " #F"));
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_THAT(Warnings()[0], StartsWith(row.warning + " #F"));
    if (row.eventPrefix.empty()) {
      EXPECT_THAT(events, IsEmpty());
    } else {
      ASSERT_EQ(events.size(), 1u);
      EXPECT_THAT(events[0], StartsWith(row.eventPrefix));
      // For RW_Initialize the prefix already contains "group"; for prefixes such as "ad_ac_fa_rq_"
      // this is what checks the rest of the event.
      EXPECT_THAT(events[0], HasSubstr("group"));
    }
  }
}

// The quiet counterpart of the table above: these operations are plain queries, so a missing group
// gives false or a zero size with no warning and no tracking event.
TEST_F(AdCoreTest, QueriesAndSizeAnswerQuietlyWithoutAGroup) {
  EXPECT_FALSE(core.FA_GetReady("g1"));
  EXPECT_FALSE(core.RW_GetReady());
  EXPECT_FALSE(core.BN_IsLoadedAt(BannerPlacement::FullBottom));
  EXPECT_FALSE(core.PU_GetReady("pu1"));
  EXPECT_FALSE(core.CL_IsLoaded());
  EXPECT_EQ(core.Mrec_GetSize(), engine::Vector2());
  // Both outputs are seeded with values the failing call must not leave behind. That shows it
  // overwrites them with AppOpen and "" instead of returning early and leaving the caller with old
  // data.
  GroupAdType type = GroupAdType::Other;
  std::string identity = "stale";
  EXPECT_FALSE(core.FA_TryGetTrackingIdentity("unknown", type, identity));
  EXPECT_EQ(type, GroupAdType::AppOpen);
  EXPECT_EQ(identity, "");
  EXPECT_THAT(Warnings(), IsEmpty());
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(AdCoreTest, ShowHandsTheCallbacksToTheTaggedGroupAndReportsItsAnswer) {
  FakeFSGroup& group = core.AddFAGroup("g1", {"fa0_ms"});
  std::vector<std::string> order;
  EXPECT_TRUE(core.FA_ShowAd("g1", "fa0_ms", [&] { order.push_back("before"); }, [&] { order.push_back("complete"); }));
  EXPECT_THAT(group.trackingChannels, ElementsAre(Channel::ForceAd));
  EXPECT_THAT(group.shownPositions, ElementsAre("fa0_ms"));
  // Only the first callback has run at this point: a true answer means the show started, and
  // completion waits for the group to close.
  EXPECT_THAT(order, ElementsAre("before"));
  group.Close();
  EXPECT_THAT(order, ElementsAre("before", "complete"));
  const auto lines = Lines();
  // Scope line, resolve line and result line. The log is read after Close, so this also shows that
  // closing adds no line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_THAT(lines[1], StartsWith("[adcore][format_fa] ResolveGroup result=OK adtype=Interstitial #F"));
  EXPECT_THAT(lines[2], StartsWith("[adcore][format_fa] Result show=true #F"));

  // A group that starts no show: false, neither callback.
  log.Clear();
  order.clear();
  // The group still resolves but declines to start. That is a different path from a missing group:
  // there is a result line, and no tracking report is sent, which the empty events check below
  // confirms.
  group.ready = false;
  EXPECT_FALSE(core.FA_ShowAd("g1", "fa0_ms", [&] { order.push_back("before"); }, [&] { order.push_back("complete"); }));
  EXPECT_THAT(order, IsEmpty());
  EXPECT_THAT(Lines().back(), StartsWith("[adcore][format_fa] Result show=false #F"));
  EXPECT_THAT(events, IsEmpty());
}

// One full-screen ad at a time across the formats: while one is open (from its show to its close or
// show failure), every other full-screen show is refused before it reaches a group, answering false
// so the caller completes at once.
TEST_F(AdCoreTest, AFullScreenShowIsRefusedWhileAnyFullScreenAdIsOpen) {
  // The open state asked for below through AdsLogic's static query is tested with a live component
  // in the scene.
  engine::GameObject::Create("AdsRoot")->AddComponent<AdsLogic>();
  FakeFSGroup& fa = core.AddFAGroup("g1", {"fa0_ms"});
  FakeFSGroup& rw = core.AddRWGroup();
  FakeGroupIdentity launchIdentity;
  launchIdentity.name = "ao";
  launchIdentity.id = "ao_unit";
  launchIdentity.adtype = "AppOpen";
  FakeFSGroup launch(launchIdentity);
  // The core gets a plain pointer to a local object, so launch has to stay in scope for every AL
  // call in this test.
  core.alGroup = &launch;

  // One counter shared by every show below. Refused shows must add nothing, so the totals reveal
  // whether a completion ran twice, too early or for the wrong ad.
  int completions = 0;
  ASSERT_TRUE(core.AL_ShowAd("al", {}, [&] { ++completions; }));
  EXPECT_TRUE(AdsLogic::IsFullScreenAdOpen());
  // Drops the lines of the successful launch show, leaving exactly the two refusals to be counted
  // and indexed.
  log.Clear();
  EXPECT_FALSE(core.RW_ShowAd("rw_home", {}, [&] { ++completions; })) << "a rewarded over the launch app-open";
  EXPECT_FALSE(core.FA_ShowAd("g1", "fa0_ms", {}, [&] { ++completions; })) << "an interstitial over it";
  EXPECT_EQ(rw.showCalls + fa.showCalls, 0) << "refused before any group is touched";
  EXPECT_EQ(completions, 0) << "a refused show leaves its completion to the caller";
  EXPECT_EQ(Warnings().size(), 2u);
  EXPECT_THAT(Warnings()[0], StartsWith("[adcore][format_rw] Core.Show.Blocked pos=rw_home reason=FullScreenAdOpen"));
  EXPECT_THAT(Warnings()[1], StartsWith("[adcore][format_fa] Core.Show.Blocked pos=fa0_ms reason=FullScreenAdOpen"));

  // A refusal raised for another ad before its show reached the SDK does not end the open one.
  FakeFSGroup other(launchIdentity);
  // Name and adtype stay the same as those of the open ad and only the id differs, so its refusal
  // comes from a near twin.
  other.identity().id = "other_unit";
  other.ready = false;
  // Called on the group directly, because the core would block the show before it reached the
  // group.
  other.Show("x", {}, {});
  EXPECT_TRUE(AdsLogic::IsFullScreenAdOpen());

  launch.DisplayAndClose();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(AdsLogic::IsFullScreenAdOpen());
  ASSERT_TRUE(core.RW_ShowAd("rw_home", {}, [&] { ++completions; }));
  EXPECT_FALSE(core.FA_ShowAd("g1", "fa0_ms", {}, [&] { ++completions; })) << "an interstitial over a rewarded";
  // Ends the rewarded show without a close. Its completion still runs, and the final count relies
  // on that.
  rw.FailShow();
  EXPECT_FALSE(AdsLogic::IsFullScreenAdOpen()) << "a show failure ends it as a close does";
  EXPECT_TRUE(core.FA_ShowAd("g1", "fa0_ms", {}, [&] { ++completions; }));
  fa.Close();
  // One completion from the launch ad's close, one from the rewarded's failure and one from the
  // interstitial's close make 3. The three refused shows contributed none.
  EXPECT_EQ(completions, 3);
}

TEST_F(AdCoreTest, ResultLinesAndGroupArgumentsOfTheOtherOperations) {
  FakeFSGroup& fa = core.AddFAGroup("g1");
  // FA_ForceInitialize returns nothing, so the group's answer can be seen only in the result line.
  fa.forceInitResult = false;
  core.FA_ForceInitialize("g1");
  EXPECT_THAT(Lines().back(), StartsWith("[adcore][format_fa] Result force_init=false #F"));
  EXPECT_EQ(fa.forceInitializeCalls, 1);

  FakeRectGroup& banner = AddRect(core.bnGroups[BannerPlacement::TopLeft], "Banner", GroupAdType::Banner);
  EXPECT_TRUE(core.BN_ActivateView(BannerPlacement::TopLeft));
  // The core turns the slot into the group's short position name: TopLeft arrives as "tl".
  EXPECT_THAT(banner.activatedPositions, ElementsAre("tl"));
  EXPECT_THAT(Lines().back(), StartsWith("[adcore][format_bn] Result activate=true #F"));

  // Expand writes no "ResolveGroup" line: the scope, then the result.
  log.Clear();
  banner.expandResult = false;
  EXPECT_FALSE(core.BN_Expand(BannerPlacement::TopLeft, true));
  EXPECT_THAT(banner.expandCalls, ElementsAre(true));
  const auto expandLines = Lines();
  ASSERT_EQ(expandLines.size(), 2u);
  EXPECT_THAT(expandLines[1], StartsWith("[adcore][format_bn] Result expand=false #F"));
  // One tag from BN_ActivateView and one from BN_Expand: the channel is set again on each
  // operation, not once per group.
  EXPECT_THAT(banner.trackingChannels, ElementsAre(Channel::Banner, Channel::Banner));

  FakeRectGroup& mrec = AddRect(core.mrecGroup, "Mrec", GroupAdType::Mrec);
  mrec.mrecSize = engine::Vector2(300, 250);
  EXPECT_EQ(core.Mrec_GetSize(), engine::Vector2(300, 250));
  core.Mrec_UpdatePos(5);
  EXPECT_THAT(mrec.mrecPositions, ElementsAre(5));
  EXPECT_THAT(mrec.trackingChannels, IsEmpty());  // size and position calls do not tag

  FakeRectGroup& popup = AddRect(core.puGroups["pu1"], "PopUp", GroupAdType::Popup);
  popup.loaded = true;
  // PU_GetReady has no readiness of its own to consult; setting loaded on the fake is enough to
  // turn it true.
  EXPECT_TRUE(core.PU_GetReady("pu1"));
  core.PU_UpdatePos("pu1", 0.5f, 0.25f, 300.f, 250.f);
  ASSERT_EQ(popup.popupLayouts.size(), 1u);
  // The values arrive unscaled and in the order x, y, width, height. Four different numbers make a
  // swapped pair show up.
  EXPECT_EQ(popup.popupLayouts[0], (std::array<float, 4>{0.5f, 0.25f, 300.f, 250.f}));
  core.PU_ForceInitialize("pu1");
  // For a pop-up, a forced initialisation arrives at the group as a rebuild, whereas the
  // interstitial above counted a forceInitialize call.
  EXPECT_EQ(popup.rebuildCalls, 1);

  FakeRectGroup& collap = AddRect(core.clGroup, "Collap", GroupAdType::Collap);
  core.CL_ShowAd();
  // CL_ShowAd takes no position, so the group is shown with an empty one.
  EXPECT_THAT(collap.shownPositions, ElementsAre(""));
  // The last line announces the call and not a result, since this show returns nothing to report.
  EXPECT_THAT(Lines().back(), StartsWith("[adcore][format_cl] Call IRectGroup.Show() #F"));
  // Covers the whole test: with a group present, none of these operations sends a report, not even
  // the force-init and the expand that answered false.
  EXPECT_THAT(events, IsEmpty());
}

TEST_F(AdCoreTest, AGroupWithoutALabelIsNamedByItsClass) {
  FakeFSGroup& group = core.AddFAGroup("g1");
  // Emptying the label makes the resolve line fall back to the class name, written without its
  // namespace.
  group.identity().adtype = "";
  core.FA_Initialize("g1");
  EXPECT_THAT(Lines()[1], StartsWith("[adcore][format_fa] ResolveGroup result=OK adtype=FakeFSGroup #F"));
  EXPECT_EQ(group.initializeCalls, 1);
}

TEST_F(AdCoreTest, TrackingIdentityTagsTheGroupItResolves) {
  FakeFSGroup& group = core.AddFAGroup("main");
  group.identity().id = "u1";
  GroupAdType type = GroupAdType::Other;
  std::string identity;
  EXPECT_TRUE(core.FA_TryGetTrackingIdentity("main", type, identity));
  EXPECT_EQ(type, GroupAdType::ForceAd);
  // The identity source is the group's name and id joined by "|": "main" and "u1" give "main|u1".
  EXPECT_EQ(identity, "main|u1");
  EXPECT_THAT(group.trackingChannels, ElementsAre(Channel::ForceAd));
  EXPECT_THAT(Lines(), IsEmpty());

  // The shared form, as the debug views call it with a channel of their choice.
  EXPECT_TRUE(AdCoreBase::TryResolveTrackingIdentity(&group, Channel::Popup, type, identity));
  EXPECT_EQ(identity, "main|u1");
  // The second call adds its own tag to the same group. The channel is the caller's choice and
  // does not alter the identity, which is still "main|u1".
  EXPECT_THAT(group.trackingChannels, ElementsAre(Channel::ForceAd, Channel::Popup));
  // type and identity still hold the values of the successful call, so the two checks that follow
  // prove that a null group resets them.
  EXPECT_FALSE(AdCoreBase::TryResolveTrackingIdentity(nullptr, Channel::Banner, type, identity));
  EXPECT_EQ(type, GroupAdType::AppOpen);
  EXPECT_EQ(identity, "");
}

TEST_F(AdCoreTest, AGroupThatThrowsReachesTheCallerWithTheScopeClosed) {
  FakeFSGroup& group = core.AddFAGroup("g1");
  group.throwOnShow = true;
  {
    // Opens flow 1 outside the core. The core's own scope then joins it, which is why the
    // Core.Show line below carries #F1 and not a new number.
    auto outer = NetFlowDebugSystem::Flow(Layer::sys, Module::format_fa, "Show");
    EXPECT_THROW(core.FA_ShowAd("g1", "fa0_ms"), std::runtime_error);
    // The joined flow goes on: a line written now still belongs to it.
    NetFlowDebugSystem::Log(Layer::sys, Module::format_fa, "After");
  }
  // The same failure with no outer flow: here the core's scope starts flow 2 itself and has to end
  // it while the exception passes through.
  EXPECT_THROW(core.FA_ShowAd("g1", "fa0_ms"), std::runtime_error);
  NetFlowDebugSystem::Log(Layer::sys, Module::format_fa, "Outside");
  const auto lines = Lines();
  // Four lines from the block, two from the second show and the final "Outside". Closing the outer
  // flow adds none. The lines at indexes 2 and 5 are counted but their text is not checked.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "[sys][format_fa] Show Start #F1");
  EXPECT_EQ(lines[1], "[adcore][format_fa] Core.Show core=fake_core group=g1 pos=fa0_ms #F1");
  // Still #F1 after the throw: the inner scope closed without ending the flow it had only joined.
  EXPECT_EQ(lines[3], "[sys][format_fa] After #F1");
  EXPECT_EQ(lines[4], "[adcore][format_fa] Core.Show core=fake_core group=g1 pos=fa0_ms #F2");
  // The scope that started flow 2 ended it on the way out.
  EXPECT_EQ(lines[6], "[sys][format_fa] Outside");
}

}  // namespace
}  // namespace tarn
