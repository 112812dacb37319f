/*
 * Runs the banner channel against a scripted core in which each slot has a fake group. Tests set a
 * group's loaded flag and answers, raise events or call the channel, and then check three records:
 * the calls that reached the group, the log lines and the tracked names. Start already drives the
 * channel through readiness, so its lines and entries are present before a test's own steps. Tests
 * that must tell the two apart clear the log or the tracked list first.
 */
#include "framework/ads/channels/banner_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/net_events_binder.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/ads/channels/app_open_banner_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Full bottom initialises and shows itself; full top is enabled but left to the game; the other
// slots are off.
constexpr const char* kBanner = R"({"bannerChannel":{"isEnabled":true,)"
                                R"("fullBottom":{"isEnabled":true,"autoInit":true,"autoShowOnLoad":true},)"
                                R"("fullTop":{"isEnabled":true,"autoInit":false,"autoShowOnLoad":true}}})";

// The banner channel over the scripted core with a banner group per slot (none loaded at first).
class BannerTest : public AppOpenBannerTest {
 protected:
  // Brings the channel to readiness in three steps: root, record, core. On return the autoInit
  // slots have already been asked to initialise, so with kBanner the FullBottom group has one
  // initialize call.
  void Start(const char* doc) {
    CreateAppOpenRoot();
    hub->InitAdsConfig(doc);
    hub->InitMediation("");
  }

  // Raises the load event only and leaves the groups' loaded flags alone. A test has to set the
  // flag beforehand, or the channel finds nothing to show.
  static void Loaded(std::string_view adtype = "Banner") {
    AdInfo info;
    info.adtype = std::string(adtype);
    NetEventSystem::OnRectLoaded().Invoke(info);
  }
};

// Follows the slots through readiness, a load event with nothing loaded, the first real load,
// repeated loads and a second readiness.
TEST_F(BannerTest, OnlyAutoInitSlotsStartAtReadinessAndEachShowsItselfOnce) {
  Start(kBanner);
  EXPECT_TRUE(log.Contains("[sys][format_bn] Init Auto CallCore BN_Initialize(FullBottom)"));
  EXPECT_EQ(Banner(BannerPlacement::FullBottom).initializeCalls, 1);
  // FullTop is among these: it is enabled, but its autoInit is false, so readiness passes it by.
  for (BannerPlacement slot : BannerSystem::ManagedPlacements) {
    if (slot != BannerPlacement::FullBottom) {
      EXPECT_EQ(Banner(slot).initializeCalls, 0) << static_cast<int>(slot);
    }
  }
  // The event arrives while no group is loaded. FullBottom is eligible but not ready, so the skip
  // is logged and its automatic show is not used up.
  Loaded();
  EXPECT_TRUE(log.Contains("[sys][format_bn] AutoShow Skip no placement ready to auto-show"));

  Banner(BannerPlacement::FullBottom).loaded = true;
  Banner(BannerPlacement::FullTop).loaded = true;  // loaded and auto-show, but shown only once the game asks
  // The earlier event also logged autoShownCount=0 and the skip line. Clearing makes the checks
  // below speak for the events that follow.
  log.Clear();
  Loaded();
  // Zero although this event shows two slots, because the count is read before the loop over them.
  EXPECT_TRUE(log.Contains("[sys][format_bn] OnRectLoaded autoShownCount=0"));
  EXPECT_TRUE(log.Contains("[sys][format_bn] AutoShow Call Show(FullBottom)"));
  EXPECT_TRUE(log.Contains("[sys][format_bn] Show(alias) placement=FullBottom -> ActivateView"));
  EXPECT_THAT(Banner(BannerPlacement::FullBottom).activatedPositions, ElementsAre("fb"));
  // FullTop was never asked to initialise, yet the same event shows it: its group is loaded and
  // its autoShowOnLoad is true.
  EXPECT_THAT(Banner(BannerPlacement::FullTop).activatedPositions, ElementsAre("ft"))
      << "auto-show follows the slot's own switch, not its initialisation";
  EXPECT_TRUE(bn->IsAutoShown(BannerPlacement::FullBottom));

  // Both groups are still loaded, so only the record of automatic shows keeps them from being
  // activated again.
  Loaded();
  Loaded();
  EXPECT_THAT(Banner(BannerPlacement::FullBottom).activatedPositions, ElementsAre("fb"));
  // Comes from the two repeats, since the event that showed both slots logs no skip.
  EXPECT_TRUE(log.Contains("[sys][format_bn] AutoShow Skip no placement ready to auto-show"));

  NetEventSystem::OnAdCoreInitCompleted().Invoke();  // a second readiness asks no slot twice
  EXPECT_TRUE(log.Contains("[sys][format_bn] Init Auto Skip placement=FullBottom already initialized"));
  EXPECT_EQ(Banner(BannerPlacement::FullBottom).initializeCalls, 1);
}

// The group is loaded and eligible, so the format name alone holds the show back. The comparison
// is exact: "banner" in lower case is refused like any other name.
TEST_F(BannerTest, ALoadOfAnotherViewFormatShowsNothing) {
  Start(kBanner);
  Banner(BannerPlacement::FullBottom).loaded = true;
  for (const char* adtype : {"Mrec", "PopUp", "Collap", "banner", ""}) Loaded(adtype);
  EXPECT_THAT(Banner(BannerPlacement::FullBottom).activatedPositions, IsEmpty());
  // Holds because the handler returns on a foreign format before it opens its log scope.
  EXPECT_FALSE(log.Contains("OnRectLoaded"));
}

// FullBottom is enabled here and the skip is still logged, because readiness looks for isEnabled
// and autoInit together.
TEST_F(BannerTest, WithoutAnAutoInitSlotTheReadinessSkips) {
  Start(R"({"bannerChannel":{"isEnabled":true,"fullBottom":{"isEnabled":true,"autoInit":false}}})");
  EXPECT_TRUE(log.Contains("[sys][format_bn] Init Auto Skip no enabled banner placement"));
  for (BannerPlacement slot : BannerSystem::ManagedPlacements) EXPECT_EQ(Banner(slot).initializeCalls, 0);
}

// Takes one slot for each outcome: FullBottom is rejected, TopLeft is skipped, and FullTop is
// accepted once and then skipped.
TEST_F(BannerTest, ManualInitRejectsAutoSlotsSkipsDisabledOnesAndAsksOncePerSlot) {
  Start(kBanner);
  log.Clear();
  // Start has already tracked FullBottom's automatic request, which would otherwise make the exact
  // checks below fail.
  tracked.clear();
  bn->InitManually(BannerPlacement::FullBottom);
  EXPECT_TRUE(log.Contains("[sys][format_bn] InitManually Rejected AutoInit=true"));
  // The rejection comes before TryInitializePlacement is entered, so not even a request entry is
  // sent.
  EXPECT_THAT(tracked, IsEmpty());

  bn->InitManually(BannerPlacement::TopLeft);
  EXPECT_TRUE(log.Contains("[sys][format_bn] InitManually Skip placement=TopLeft disabled"));
  EXPECT_THAT(tracked, ElementsAre("ad_sy_bn_rq_tl")) << "the request entry, no failure";
  EXPECT_EQ(Banner(BannerPlacement::TopLeft).initializeCalls, 0);

  // FullTop is the one slot in kBanner that is enabled with autoInit off. The first call reaches
  // the core and the second stops at the set of initialised slots.
  bn->InitManually(BannerPlacement::FullTop);
  bn->InitManually(BannerPlacement::FullTop);
  EXPECT_TRUE(log.Contains("[sys][format_bn] InitManually CallCore BN_Initialize(FullTop)"));
  EXPECT_TRUE(log.Contains("[sys][format_bn] InitManually Skip placement=FullTop already initialized"));
  EXPECT_EQ(Banner(BannerPlacement::FullTop).initializeCalls, 1);
}

// The slot's own switches are on and only the channel is off, so each refusal below is due to the
// channel switch.
TEST_F(BannerTest, ADisabledChannelRefusesEverythingButHide) {
  Start(R"({"bannerChannel":{"isEnabled":false,"fullBottom":{"isEnabled":true,"autoInit":true}}})");
  EXPECT_TRUE(log.Contains("[sys][format_bn] Init Auto Skip no enabled banner placement"));
  tracked.clear();
  bn->InitManually(BannerPlacement::FullBottom);
  // Blocked and not "Rejected AutoInit=true": with the channel off the slot does not count as
  // automatic, so the call goes on to the channel check.
  EXPECT_TRUE(log.Contains("[sys][format_bn] InitManually Blocked placement=FullBottom IsDisable=true"));
  EXPECT_THAT(tracked, ElementsAre("ad_sy_bn_rq_fb", "ad_sy_bn_rq_fb_n_cfg"));
  EXPECT_EQ(Banner(BannerPlacement::FullBottom).initializeCalls, 0);
  // With each group loaded, a false from AbleToShowAt below can only come from the channel switch.
  for (BannerPlacement slot : BannerSystem::ManagedPlacements) Banner(slot).loaded = true;
  tracked.clear();
  EXPECT_FALSE(bn->ActivateView(BannerPlacement::FullBottom));
  EXPECT_TRUE(log.Contains("[sys][format_bn] ActivateView Blocked IsDisable=true"));
  // Two entries in a fixed order: the activation, tracked before the gate, and then the failure
  // that the gate reports.
  EXPECT_THAT(tracked, ElementsAre(HasSubstr("ad_sy_bn_ac"), "ad_sy_bn_act_fb_n_cfg"));
  tracked.clear();
  EXPECT_FALSE(bn->Expand(BannerPlacement::FullBottom, true));
  EXPECT_TRUE(log.Contains("[sys][format_bn] Expand Blocked IsDisable=true"));
  // Unlike a blocked activation, a blocked expand is logged but not tracked.
  EXPECT_THAT(tracked, IsEmpty());
  for (BannerPlacement slot : BannerSystem::ManagedPlacements) EXPECT_FALSE(bn->AbleToShowAt(slot));
  // TopRight does not appear in the record at all, and its hide still reaches the group.
  bn->Hide(BannerPlacement::TopRight);
  EXPECT_EQ(Banner(BannerPlacement::TopRight).hideCalls, 1);
  EXPECT_TRUE(log.Contains("[sys][format_bn] Hide CallCore BN_HideAd(TopRight)"));
  for (BannerPlacement slot : BannerSystem::ManagedPlacements) {
    EXPECT_THAT(Banner(slot).activatedPositions, IsEmpty());
    EXPECT_TRUE(Banner(slot).expandCalls.empty());
  }
}

// TopRight is not in kBanner and BottomLeft is not either, yet their calls get through: these
// operations check the channel and the core, not the slot.
TEST_F(BannerTest, ActivateExpandAndAbleToShowReachTheCoreWhateverTheSlotSwitch) {
  Start(kBanner);
  FakeRectGroup& topRight = Banner(BannerPlacement::TopRight);  // its own switch is off
  EXPECT_FALSE(bn->AbleToShowAt(BannerPlacement::TopRight)) << "not loaded";
  topRight.loaded = true;
  EXPECT_TRUE(bn->AbleToShowAt(BannerPlacement::TopRight));
  tracked.clear();
  EXPECT_TRUE(bn->ActivateView(BannerPlacement::TopRight));
  EXPECT_THAT(topRight.activatedPositions, ElementsAre("tr"));
  ASSERT_FALSE(tracked.empty());
  EXPECT_THAT(tracked.front(), HasSubstr("ad_sy_bn_ac")) << "the entry names the resolved group";
  // From here the group itself says no, which shows that the channel hands on the core's answer
  // instead of reporting true for a call that got through.
  topRight.activateResult = false;
  EXPECT_FALSE(bn->ActivateView(BannerPlacement::TopRight)) << "the core's answer";
  topRight.expandResult = false;
  EXPECT_FALSE(bn->Expand(BannerPlacement::TopRight, false));
  // The single entry proves that the false above came from the group and not from the gate.
  EXPECT_THAT(topRight.expandCalls, ElementsAre(false));
  EXPECT_TRUE(log.Contains("[sys][format_bn] Expand placement=TopRight enableClick=False"));
  // BottomLeft is neither initialised nor loaded, and Show still passes the call on; whether
  // anything can appear is left to the core.
  bn->Show(BannerPlacement::BottomLeft);
  EXPECT_THAT(Banner(BannerPlacement::BottomLeft).activatedPositions, ElementsAre("bl"));
}

// Checks the conversion on its own and then again through the public call, since the game only
// sees the latter.
TEST_F(BannerTest, FacadeSlotsOutsideOneToFiveMeanFullBottom) {
  struct Row {
    std::int32_t facade;
    BannerPlacement slot;
  };
  const Row rows[] = {
      {0, BannerPlacement::FullBottom}, {1, BannerPlacement::FullTop},     {2, BannerPlacement::TopLeft},
      {3, BannerPlacement::TopRight},   {4, BannerPlacement::BottomLeft},  {5, BannerPlacement::BottomRight},
      {6, BannerPlacement::FullBottom}, {-1, BannerPlacement::FullBottom}, {99, BannerPlacement::FullBottom}};
  Start(kBanner);
  for (const Row& row : rows) {
    const BannerPlacement slot = NetEventsBinder::ToBannerPlacement(static_cast<NetCallerBannerPlacement>(row.facade));
    EXPECT_EQ(slot, row.slot) << row.facade;
    // Rows 0, 6, -1 and 99 all land on FullBottom, so without clearing, the count would grow from
    // row to row instead of staying at 1.
    Banner(row.slot).activatedPositions.clear();
    NetCallerAPI::BN_ActivateView(static_cast<NetCallerBannerPlacement>(row.facade));
    EXPECT_EQ(Banner(row.slot).activatedPositions.size(), 1u) << row.facade;
  }
  Banner(BannerPlacement::FullBottom).activatedPositions.clear();
  // Relies on the default argument, which has to lead to the same slot as an explicit 0.
  NetCallerAPI::BN_ActivateView();
  EXPECT_EQ(Banner(BannerPlacement::FullBottom).activatedPositions.size(), 1u) << "no slot means full bottom";
}

// Uses a cast 7 to follow a value outside the enumerators through the name, the record lookup, the
// initialisation and the load query.
TEST_F(BannerTest, AValueThatNamesNoSlotHasNoRecordAndIsNeverInitialised) {
  Start(kBanner);
  const auto stray = static_cast<BannerPlacement>(7);
  EXPECT_EQ(BannerSystem::PlacementName(stray), "7");
  EXPECT_EQ(bn->GetSlotConfig(stray), nullptr);
  EXPECT_FALSE(bn->IsPlacementEnabled(stray));
  // Having no record, the value is not automatic, so it is not rejected; it then fails the slot
  // check and is skipped as disabled before the core is asked.
  bn->InitManually(stray);
  EXPECT_TRUE(log.Contains("[sys][format_bn] InitManually Skip placement=7 disabled"));
  EXPECT_FALSE(bn->IsInitialized(stray));
  EXPECT_FALSE(bn->AbleToShowAt(stray)) << "the core has no group for it";
}

// Covers two states that are reported differently: before setup there is no record either, while
// later the record stays and only the core is gone.
TEST_F(BannerTest, OperationsWithoutACoreAreGuarded) {
  CreateAppOpenRoot();  // before setup: no record, no core
  EXPECT_FALSE(bn->ActivateView(BannerPlacement::FullBottom));
  // The missing record reads as disabled, and that is reported ahead of the missing core. Hide has
  // no such check, so its line names the core.
  EXPECT_TRUE(log.Contains("[sys][format_bn] ActivateView Blocked IsDisable=true"));
  bn->Hide(BannerPlacement::FullBottom);
  EXPECT_TRUE(log.Contains("[sys][format_bn] Hide Blocked core=null (channel not set up, or the ad core is gone)"));
  EXPECT_EQ(bn->GetDebugGroup(BannerPlacement::FullBottom), "AdCore = null (debug disabled)");

  hub->InitAdsConfig(kBanner);
  hub->InitMediation("");
  core.reset();  // set up, then the core is gone
  // Drops the lines of the first state, so that the ones checked below belong to the second.
  log.Clear();
  EXPECT_FALSE(bn->ActivateView(BannerPlacement::FullTop));
  EXPECT_FALSE(bn->Expand(BannerPlacement::FullTop, true));
  EXPECT_FALSE(bn->AbleToShowAt(BannerPlacement::FullTop));
  // FullTop is enabled and not automatic, so the call passes each earlier check and stops at the
  // missing core.
  bn->InitManually(BannerPlacement::FullTop);
  Loaded();
  const std::string missing = "core=null (channel not set up, or the ad core is gone)";
  EXPECT_TRUE(log.Contains("[sys][format_bn] ActivateView Blocked " + missing));
  EXPECT_TRUE(log.Contains("[sys][format_bn] Expand Blocked " + missing));
  EXPECT_TRUE(log.Contains("[sys][format_bn] AbleToShowAt Blocked " + missing));
  EXPECT_TRUE(log.Contains("[sys][format_bn] InitManually Blocked placement=FullTop " + missing));
  EXPECT_TRUE(log.Contains("[sys][format_bn] AutoShow Skip no placement ready to auto-show"));
  // The failed attempt is not remembered, which leaves the slot open to a later initialisation.
  EXPECT_FALSE(bn->IsInitialized(BannerPlacement::FullTop));
  EXPECT_THAT(bn->GetDebugInfo(), HasSubstr("coreNull: True\n"));
}

// Fixes the complete dump, including blank lines and slot order. FullBottom is the only slot
// initialised, loaded and shown, so both counters read 1, while FullTop has autoShow=True but
// stays unshown because its group is not loaded.
TEST_F(BannerTest, DebugInfoListsEverySlotInOrder) {
  Start(kBanner);
  Banner(BannerPlacement::FullBottom).loaded = true;
  Loaded();
  EXPECT_EQ(bn->GetDebugInfo(),
            "=== BannerLogic (BN) Overview ===\n-- Configs --\nisEnabled: True\n"
            "placementTokens: fb, ft, tl, tr, bl, br\n\n-- Runtime --\ninitializedPlacements: 1\n"
            "autoShownPlacements: 1\n\n-- Gates --\nIsDisable: False\ncoreNull: False\n\n-- Placement State --\n"
            "FullBottom: enabled=True | autoShow=True | initialized=True | loaded=True | autoShown=True\n"
            "FullTop: enabled=True | autoShow=True | initialized=False | loaded=False | autoShown=False\n"
            "TopLeft: enabled=False | autoShow=False | initialized=False | loaded=False | autoShown=False\n"
            "TopRight: enabled=False | autoShow=False | initialized=False | loaded=False | autoShown=False\n"
            "BottomLeft: enabled=False | autoShow=False | initialized=False | loaded=False | autoShown=False\n"
            "BottomRight: enabled=False | autoShow=False | initialized=False | loaded=False | autoShown=False\n"
            "\n-- Notes --\n\xE2\x80\xA2 Group debug: use GetDebugGroup(BannerPlacement)\n");
  EXPECT_EQ(bn->GetDebugGroup(BannerPlacement::FullTop), "FakeRectGroup bn_FullTop");
}

}  // namespace
}  // namespace tarn::testing
