/*
 * Drives the rewarded channel through the NetCallerAPI facade against a fake core and checks when,
 * and how often, a reward callback runs. A typical test starts mediation with a JSON config, shows
 * an ad, raises Display, Reward or Close on the fake group, then calls Step to let the channel's
 * Update act. Results are read from the reward counters, the captured log, the tracked events and
 * the preference store, so log wording is part of what is tested.
 */
#include "framework/ads/channels/rewarded_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "framework/ads/channels/channels_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// autoInit is left out here, and the channel then starts by itself: the automatic init test sees
// one initialize call with this text.
constexpr const char* kEnabled = R"({"rewardedChannel": {"isEnabled": true}})";
constexpr const char* kManual = R"({"rewardedChannel": {"isEnabled": true, "autoInit": false}})";

// The rewarded channel driven through the facade, with a reward counter.
class RewardedChannelTest : public AdsChannelTest {
 protected:
  // The group is added before mediation starts, because the automatic init can reach the core
  // during that start.
  FakeFSGroup& Start(const char* doc) {
    FakeFSGroup& group = core->AddRWGroup();
    CreateRoot();
    StartMediation(doc);
    return group;
  }

  int rewards = 0;
  // Captures the fixture, so every copy handed to a show raises the same counter.
  AdAction reward = [this] { ++rewards; };
};

TEST_F(RewardedChannelTest, TheRewardIsGrantedOnceInTheFrameAfterTheNetworkGrantsIt) {
  FakeFSGroup& group = Start(kEnabled);
  ASSERT_TRUE(NetCallerAPI::RW_Show("rw_bonus", reward));
  // Already true when the call returns, which means the fake runs the start hook inside RW_ShowAd.
  EXPECT_TRUE(rw->rwActionPending());
  EXPECT_TRUE(log.Contains("[sys][format_rw] Show PendingReward rwAction set (wait OnFsRewarded)"));
  group.Display();
  group.Reward();
  group.Reward();  // twice before the next frame: one flag
  EXPECT_EQ(rewards, 0) << "nothing inside the network's callback";
  Step();
  EXPECT_EQ(rewards, 1);
  group.Close();
  group.Reward();  // a late duplicate finds no pending reward
  // The first of these frames lowers the flag and logs the miss; the others return early, so the
  // count stays at 1.
  Step(3);
  EXPECT_EQ(rewards, 1);
  EXPECT_TRUE(log.Contains("[sys][format_rw] Grant Reward Miss IsGetReward=true but rwAction=null"));
}

TEST_F(RewardedChannelTest, TheDeveloperSwitchGrantsAtOnceWithoutTheCore) {
  FakeFSGroup& group = Start(kEnabled);
  NetCallerAPI::set_RW_IgnoreAd(true);
  EXPECT_TRUE(NetCallerAPI::RW_IgnoreAd());
  EXPECT_TRUE(NetCallerAPI::RW_Show("rw_bonus", reward));
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(group.showCalls, 0);
  // The position rw_bonus appears as rwBonus in the event name, and the ign ending belongs to the
  // Ignored reason.
  EXPECT_TRUE(Tracked("ad_sy_rw_sh_rwBonus_n_ign"));
  EXPECT_TRUE(NetCallerAPI::RW_Show("rw_bonus", {})) << "an empty callback is allowed";
}

TEST_F(RewardedChannelTest, ADisabledChannelRefusesAndNeverRunsTheCallback) {
  for (const char* doc : {R"({"rewardedChannel": {"isEnabled": false}})", ""}) {
    // Each pass needs cleared statics and a new core, or the first pass's state would carry over
    // into the second.
    engine::Statics::ResetAll();
    core = std::make_unique<FakeAdCore>();
    FakeFSGroup& group = Start(doc);
    // Drops earlier messages, so the Blocked line found below must come from this pass's show.
    log.Clear();
    rw->set_IgnoreAd(true);  // the switch does not open a disabled channel
    EXPECT_FALSE(NetCallerAPI::RW_Show("rw_bonus", reward)) << doc;
    EXPECT_FALSE(NetCallerAPI::RW_AbleToShow());
    EXPECT_TRUE(log.Contains("[sys][format_rw] Show Blocked IsDisable=true"));
    // A reward event with no accepted show still raises the flag; Update then finds no callback,
    // so nothing is granted.
    group.Reward();
    Step(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(group.showCalls, 0);
  }
}

TEST_F(RewardedChannelTest, BeforeSetupAShowIsRefusedAndAnAdCoreGoneLaterIsGuarded) {
  FakeFSGroup& group = core->AddRWGroup();
  CreateRoot();
  EXPECT_FALSE(NetCallerAPI::RW_Show("rw_bonus", reward));
  // Neither configs nor core are set at this point, and the text names the disabled state because
  // that is tested first.
  EXPECT_TRUE(log.Contains("[sys][format_rw] Show Blocked IsDisable=true"));
  EXPECT_EQ(group.showCalls, 0);
  EXPECT_EQ(rw->GetDebugGroup(), "Rewarded core = null (mediation not initialized yet)");

  // The manual config matters: with automatic init, InitManually would be rejected before it
  // reached the missing core.
  StartMediation(kManual);
  // Destroying the core after Setup must make the channel read it as null, so the calls below end
  // in a warning and not in a dangling access.
  core.reset();
  EXPECT_FALSE(NetCallerAPI::RW_Show("rw_bonus", reward));
  EXPECT_FALSE(NetCallerAPI::RW_AbleToShow());
  NetCallerAPI::RW_InitManually();
  const std::string coreMissing = "core=null (channel not set up, or the ad core is gone)";
  EXPECT_TRUE(log.Contains("[sys][format_rw] Show Blocked " + coreMissing));
  EXPECT_TRUE(log.Contains("[sys][format_rw] AbleToShow Blocked " + coreMissing));
  EXPECT_TRUE(log.Contains("[sys][format_rw] InitManually Blocked " + coreMissing));
  EXPECT_EQ(rewards, 0);
}

TEST_F(RewardedChannelTest, AShowTheCoreRefusesLeavesAnEarlierPendingRewardAlone) {
  FakeFSGroup& group = Start(kEnabled);
  ASSERT_TRUE(NetCallerAPI::RW_Show("rw_first", reward));
  int second = 0;
  // A refusal must not run the start hook. Had Show stored the callback up front, the reward below
  // would raise second to 1 and leave rewards at 0.
  EXPECT_FALSE(NetCallerAPI::RW_Show("rw_second", [&] { ++second; })) << "the group is still showing";
  EXPECT_TRUE(log.Contains("[sys][format_rw] Show Result returned=False"));
  group.Reward();
  Step();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(RewardedChannelTest, AShowClosedWithoutARewardIsReplacedByTheNextShow) {
  FakeFSGroup& group = Start(kEnabled);
  int first = 0;
  ASSERT_TRUE(NetCallerAPI::RW_Show("rw_bonus", [&] { ++first; }));
  group.DisplayAndClose();
  Step(2);
  // The first callback is still pending, since closing an ad does not clear it; this show's start
  // hook overwrites it, so the reward goes to the second callback alone.
  ASSERT_TRUE(NetCallerAPI::RW_Show("rw_bonus", reward));
  group.Reward();
  Step();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(rewards, 1);
}

TEST_F(RewardedChannelTest, AShowWithoutACallbackEndsInAMiss) {
  FakeFSGroup& group = Start(kEnabled);
  ASSERT_TRUE(NetCallerAPI::RW_Show("rw_debug", {}));
  // The start hook did run, but it stored an empty callback, which does not count as pending.
  EXPECT_FALSE(rw->rwActionPending());
  group.Reward();
  Step();
  EXPECT_TRUE(log.Contains("[sys][format_rw] Grant Reward Miss"));
}

TEST_F(RewardedChannelTest, ARewardCallbackThatStartsTheNextShowKeepsThatShowsReward) {
  FakeFSGroup& group = Start(kEnabled);
  int second = 0;
  AdAction showNext = [&] {
    // The group refuses a show while another is open, so the nested show succeeds only after this
    // close.
    group.Close();
    NetCallerAPI::RW_Show("rw_again", [&] { ++second; });
  };
  ASSERT_TRUE(NetCallerAPI::RW_Show("rw_bonus", showNext));
  group.Reward();
  Step();
  ASSERT_EQ(group.showCalls, 2);
  // Update emptied rwAction_ before calling showNext. Clearing it afterwards would wipe the
  // callback the nested show had just stored.
  EXPECT_TRUE(rw->rwActionPending()) << "the second show's reward still waits";
  group.Reward();
  Step();
  EXPECT_EQ(second, 1);
}

TEST_F(RewardedChannelTest, ARewardCallbackThatThrowsIsReportedAndNotGrantedAgain) {
  FakeFSGroup& group = Start(kEnabled);
  int runs = 0;
  ASSERT_TRUE(NetCallerAPI::RW_Show("rw_bonus", [&] {
    ++runs;
    throw std::runtime_error("game callback");
  }));
  group.Reward();
  Step();  // the frame loop goes on
  // The throwing callback was taken out before it ran, so this reward ends in a miss and both runs
  // and the exception log stay at one.
  group.Reward();
  Step();
  EXPECT_EQ(runs, 1);
  EXPECT_THAT(log.Messages(engine::LogType::Exception), ElementsAre(HasSubstr("game callback")));
}

TEST_F(RewardedChannelTest, DisplayedRewardedAdsCountUnderRwCount) {
  FakeFSGroup& group = Start(kEnabled);
  AdInfo interstitial;
  interstitial.adtype = "Interstitial";
  // Raised directly on the shared event, with no rewarded show behind it. HasKey is the stricter
  // check: the key must not be created at all, not even with 0.
  NetEventSystem::OnFsDisplayed().Invoke(interstitial);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("rw_count"));
  ASSERT_TRUE(NetCallerAPI::RW_Show("rw_bonus", reward));
  group.Display();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("rw_count"), 1);
  EXPECT_TRUE(log.Contains("[sys][format_rw] Counter rw_count new=1"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("fa_total_impression"), 1) << "only the interstitial counted there";
}

TEST_F(RewardedChannelTest, AutoInitLoadsOnCoreReadyAndRefusesManualInit) {
  FakeFSGroup& group = core->AddRWGroup();
  CreateRoot();
  hub->InitAdsConfig(kEnabled);
  hub->InitMediation("");
  EXPECT_TRUE(log.Contains("[sys][format_rw] Setup core=True enable=True"));
  EXPECT_TRUE(log.Contains("[sys][format_rw] Init Auto CallCore RW_Initialize"));
  EXPECT_EQ(group.initializeCalls, 1);
  // Forgets the events of the automatic start; the rejected call returns before its tracking step,
  // so the list must stay empty.
  tracked.clear();
  NetCallerAPI::RW_InitManually();
  EXPECT_TRUE(log.Contains("[sys][format_rw] InitManually Rejected AutoInit=true"));
  EXPECT_TRUE(tracked.empty());
  EXPECT_EQ(group.initializeCalls, 1);
}

TEST_F(RewardedChannelTest, WithoutAutoInitTheGameStartsTheGroup) {
  FakeFSGroup& group = core->AddRWGroup();
  CreateRoot();
  hub->InitAdsConfig(kManual);
  hub->InitMediation("");
  EXPECT_TRUE(log.Contains("[sys][format_rw] Init Auto Skip AutoInit=false"));
  EXPECT_EQ(group.initializeCalls, 0);
  tracked.clear();
  NetCallerAPI::RW_InitManually();
  EXPECT_EQ(group.initializeCalls, 1);
  // Matches the whole list: a manual start sends one request event and no failure.
  EXPECT_THAT(tracked, ElementsAre("ad_sy_rw_rq"));
  EXPECT_TRUE(NetCallerAPI::RW_AbleToShow());
  group.ready = false;
  EXPECT_FALSE(NetCallerAPI::RW_AbleToShow());
}

TEST_F(RewardedChannelTest, DebugInfoShowsConfigsRuntimeGatesAndTheCounter) {
  FakeFSGroup& group = Start(kEnabled);
  ASSERT_TRUE(NetCallerAPI::RW_Show("rw_bonus", reward));
  group.Display();
  // Compares layout and order as well as values. The ad was displayed but not rewarded, so the
  // callback is pending while the flag is still down.
  EXPECT_THAT(rw->GetDebugInfo(),
              HasSubstr("=== RewardedLogic (RW) Overview ===\n-- Configs --\nisEnabled: True\n\n-- Runtime --\n"
                        "IgnoreAd: False\nIsGetReward(flag): False\nrwActionPending: True\n\n-- Gates --\n"
                        "IsDisable: False\nCoreNull: False\nRW_GetReady(): True\nAbleToShow: True\n\n"));
  EXPECT_THAT(rw->GetDebugInfo(), HasSubstr("rw_count: 1\n"));
  EXPECT_EQ(rw->GetDebugGroup(), "FakeFSGroup rw_main");
}

}  // namespace
}  // namespace tarn::testing
