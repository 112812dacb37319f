/*
 * Sends the app to the background and back over the scripted core, and checks which returns ask
 * for a resume ad and what is logged and tracked for those that do not. Creating the root while
 * the app runs already uses up the first return, so after Start the next Return is a normal one.
 * Tests that rebuild the core within one body keep arGroup, whose counters then run on unless they
 * are zeroed.
 */
#include "framework/ads/channels/app_resume_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/statics.h"
#include "framework/ads/channels/app_open_banner_test_fixture.h"
#include "framework/ads/testing/ads_test_assets.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kResume = R"({"appResumeChannel":{"isEnabled":true}})";
// Names autoInit explicitly; kResume leaves it out and still starts by itself, so the default is
// on.
constexpr const char* kResumeManual = R"({"appResumeChannel":{"isEnabled":true,"autoInit":false}})";

// The resume channel over the scripted core; the app goes to the background and comes back.
class AppResumeTest : public AppOpenBannerTest {
 protected:
  void Start(const char* doc, bool ignoreAd = false) {
    // The first argument is the launch channel's switch, the second the resume channel's.
    CreateAppOpenRoot(false, ignoreAd);
    StartMediation(doc);
  }

  // One full round trip. The channel gets both notices, but only the second can lead to a request.
  static void Return() {
    engine::Engine::SetPaused(true);
    engine::Engine::SetPaused(false);
  }

  // The resume channel's own lines.
  std::vector<std::string> ResumeLines() const {
    std::vector<std::string> out;
    for (const std::string& line : log.Messages())
      if (line.find("[format_ar]") != std::string::npos) out.push_back(line);
    return out;
  }

  static AdInfo Ad(std::string_view adtype) {
    AdInfo info;
    info.adtype = std::string(adtype);
    return info;
  }
};

TEST_F(AppResumeTest, TheFirstReturnIsSkippedAndTheResumeAdBlocksTheReturnAfterIt) {
  ScopedAssetFolder assets;
  // Has to be in place before the root is created, because the detail line checked below is
  // written while the channel wakes.
  assets.WriteSettings(DebugPreset::FullDebug);  // detail lines are written
  CreateAppOpenRoot();
  // The engine tells the channel the app is running while it wakes: that is the run's first return.
  EXPECT_TRUE(log.Contains("[sys][format_ar] Awake bind events"));
  EXPECT_TRUE(log.Contains("[sys][format_ar] Awake bind events\n- firstTimeOpenApp=True"));
  EXPECT_TRUE(log.Contains("[sys][format_ar] AppPause pause=False"));
  EXPECT_TRUE(log.Contains("[sys][format_ar] Resume Skip firstTimeOpenApp"));
  EXPECT_FALSE(ar->firstTimeOpenApp());
  StartMediation(kResume);
  EXPECT_EQ(arGroup.initializeCalls, 1);

  Return();
  ASSERT_EQ(arGroup.showCalls, 1);
  EXPECT_THAT(arGroup.shownPositions, ElementsAre("app_resume"));
  EXPECT_TRUE(log.Contains("[sys][format_ar] Resume Show core.AR_ShowAd(app_resume)"));
  EXPECT_TRUE(log.Contains("[sys][format_ar] Gate BlockFS OnFsBeforeOpen -> blockAppOpenAfterAds=true"))
      << "the resume ad is a full-screen ad too";
  // Closing the ad does not lift the block that its opening set, so the next return is still
  // refused.
  arGroup.DisplayAndClose();

  tracked.clear();
  Return();
  EXPECT_EQ(arGroup.showCalls, 1);
  EXPECT_TRUE(log.Contains("[sys][format_ar] Resume Blocked blockedByRecentFS=true"));
  EXPECT_THAT(tracked, ElementsAre("ad_atsy_ar_sh_n_fsblk")) << "a failure without an entry event";

  // The block was used up by the return before, so this one asks again.
  Return();
  EXPECT_EQ(arGroup.showCalls, 2);
}

TEST_F(AppResumeTest, FullScreenOpensAndBannerClicksBlockOneReturn) {
  struct Row {
    std::vector<std::string> events;  // "open:<adtype>" or "click:<adtype>"
    bool blocks;
  };
  // Any full-screen open blocks, whereas among the clicks only the one with the banner adtype
  // does.
  const Row rows[] = {
      {{"open:Interstitial"}, true},
      {{"open:Rewarded", "open:Interstitial"}, true},  // two in a row still block one return
      {{"click:Banner"}, true},
      {{"click:Mrec"}, false},
      {{"click:PopUp"}, false},
      {{"click:Collap"}, false},
  };
  for (const Row& row : rows) {
    // Each row needs a channel without leftover flags, so state, core and root are rebuilt. The
    // group is shared by all rows, hence the reset of its show counter.
    engine::Statics::ResetAll();
    core = std::make_unique<FakeAdCore>();
    core->arGroup = &arGroup;
    arGroup.showCalls = 0;
    Start(kResume);
    for (const std::string& event : row.events) {
      const std::string adtype = event.substr(event.find(':') + 1);
      // Splits at the colon: "open:Rewarded" raises the open and close events with adtype
      // Rewarded, anything else raises a click.
      if (event.rfind("open:", 0) == 0) {
        NetEventSystem::OnFsBeforeOpen().Invoke(Ad(adtype));
        NetEventSystem::OnFsClosed().Invoke(Ad(adtype));  // closed before the app is back
      } else {
        NetEventSystem::OnRectClicked().Invoke(Ad(adtype));
      }
    }
    EXPECT_EQ(ar->blockAppOpenAfterAds(), row.blocks) << row.events[0];
    Return();
    // A blocked row has no show yet and gets its single one from the extra return below, so both
    // kinds of row end at one show.
    EXPECT_EQ(arGroup.showCalls, row.blocks ? 0 : 1) << row.events[0];
    if (row.blocks) {
      Return();
      EXPECT_EQ(arGroup.showCalls, 1) << "only one return is blocked: " << row.events[0];
    }
    // Ends the show started in this row; a group still busy would refuse the show of the next one.
    arGroup.Close();
  }
}

TEST_F(AppResumeTest, ABlockBeforeTheFirstReturnComesBeforeTheSkip) {
  // Created while the app is in the background: no running-state notice yet.
  engine::Engine::SetPaused(true);
  // The root wakes while the app is paused, so the first-return flag is still set.
  Start(kResume);
  EXPECT_TRUE(ar->firstTimeOpenApp());
  NetEventSystem::OnFsBeforeOpen().Invoke(Ad("Interstitial"));
  // This return has both a block and the first-return flag against it. The block is used up, and
  // the flag survives for the next return.
  engine::Engine::SetPaused(false);
  EXPECT_TRUE(log.Contains("[sys][format_ar] Resume Blocked blockedByRecentFS=true"));
  NetEventSystem::OnFsClosed().Invoke(Ad("Interstitial"));
  EXPECT_TRUE(ar->firstTimeOpenApp());
  Return();
  EXPECT_TRUE(log.Contains("[sys][format_ar] Resume Skip firstTimeOpenApp"));
  EXPECT_EQ(arGroup.showCalls, 0);
  // Third return in all, and the first that asks for an ad.
  Return();
  EXPECT_EQ(arGroup.showCalls, 1);
}

TEST_F(AppResumeTest, EachGateRefusesWithItsReason) {
  struct Row {
    const char* doc;
    bool ignoreAd, remoteFetched, groupReady;
    const char* message;
    const char* event;
  };
  // Each row fails exactly one gate and passes the others, so the message and the event can only
  // come from that gate.
  const Row rows[] = {
      {R"({"appResumeChannel":{"isEnabled":false}})", false, true, true, "IsDisable=true",
       "ad_atsy_ar_sh_apResum_n_cfg"},
      {kResume, true, true, true, "IgnoreAd=true", "ad_atsy_ar_sh_apResum_n_ign"},
      {kResume, false, false, true, "RemoteConfig not ready", "ad_atsy_ar_sh_apResum_n_rcfg"},
      {kResume, false, true, false, "AR_GetReady=false", "ad_atsy_ar_sh_apResum_n_nready"},
  };
  for (const Row& row : rows) {
    engine::Statics::ResetAll();
    core = std::make_unique<FakeAdCore>();
    core->arGroup = &arGroup;
    arGroup.ready = row.groupReady;
    Start(row.doc, row.ignoreAd);
    // Must follow Start, because creating the root sets the answer back to fetched.
    SetRemoteConfigFetched(row.remoteFetched);
    tracked.clear();
    std::vector<std::string> seen;
    // The handler writes into seen by reference. sub is declared after it and so is destroyed
    // first, and it has to stay alive until Return has run.
    engine::Subscription sub =
        NetTrackingSystem::OnTrackedRawEvent().Subscribe([&seen](const std::string& name) { seen.push_back(name); });
    Return();
    EXPECT_TRUE(log.Contains(std::string("[sys][format_ar] Resume Blocked ") + row.message)) << row.message;
    // The match is exact and ordered: the entry first, then one failure, and nothing else.
    EXPECT_THAT(seen, ElementsAre("ad_atsy_ar_sh_apResum", row.event)) << row.message;
    EXPECT_EQ(arGroup.showCalls, 0) << row.message;
  }
}

TEST_F(AppResumeTest, WithoutARemoteConfigurationComponentTheReturnWaitsForIt) {
  Start(kResume);
  // Removes the query that the fixture installed, so the answer falls back to the running
  // RemoteConfig. The root has none, which counts as not fetched.
  AppResumeSystem::set_RemoteConfigReadyQuery(nullptr);
  EXPECT_FALSE(AppResumeSystem::IsRemoteConfigReady());
  Return();
  EXPECT_TRUE(log.Contains("[sys][format_ar] Resume Blocked RemoteConfig not ready"));
  EXPECT_EQ(arGroup.showCalls, 0);
}

TEST_F(AppResumeTest, ManualInitFollowsTheAutoInitSwitch) {
  Start(kResume);
  tracked.clear();
  ar->InitManually();
  EXPECT_TRUE(log.Contains("[sys][format_ar] InitManually Rejected AutoInit=true"));
  EXPECT_THAT(tracked, IsEmpty());
  // The group outlives the two rebuilds below, so this count runs on through the test: 1 from the
  // automatic start, 2 after the accepted manual call, and still 2 after the blocked one.
  EXPECT_EQ(arGroup.initializeCalls, 1) << "the core's readiness started it";

  engine::Statics::ResetAll();
  core = std::make_unique<FakeAdCore>();
  core->arGroup = &arGroup;
  Start(kResumeManual);
  EXPECT_EQ(arGroup.initializeCalls, 1) << "without autoInit the core's readiness starts nothing";
  ar->InitManually();
  EXPECT_TRUE(log.Contains("[sys][format_ar] InitManually CallCore AR_Initialize"));
  EXPECT_EQ(arGroup.initializeCalls, 2);

  engine::Statics::ResetAll();
  core = std::make_unique<FakeAdCore>();
  core->arGroup = &arGroup;
  // With autoInit off the manual call is accepted, and the disabled record is what stops it at the
  // next step.
  Start(R"({"appResumeChannel":{"isEnabled":false,"autoInit":false}})");
  ar->InitManually();
  EXPECT_TRUE(log.Contains("[sys][format_ar] InitManually Blocked IsDisable=true"));
  EXPECT_EQ(arGroup.initializeCalls, 2);
}

TEST_F(AppResumeTest, GoingToTheBackgroundWritesOnlyThePauseLine) {
  Start(kResume);
  engine::Engine::SetPaused(true);
  EXPECT_THAT(ResumeLines(), ElementsAre("[sys][format_ar] AppPause pause=True"));
  EXPECT_THAT(tracked, IsEmpty());
  // Puts the engine back into the running state, so the pause does not outlast the test.
  engine::Engine::SetPaused(false);
}

TEST_F(AppResumeTest, AReturnAfterTheCoreIsGoneIsRefused) {
  Start(kResume);
  // The enabled record, the switch and remote configuration still pass, so the return gets as far
  // as the missing core.
  core.reset();
  Return();
  EXPECT_TRUE(log.Contains("[sys][format_ar] Resume Blocked core=null (channel not set up, or the ad core is gone)"));
  ar->InitManually();  // rejected by autoInit before the core is asked
  EXPECT_EQ(ar->GetDebugGroup(), "AdCore = null (debug disabled)");
  // With no core to query, the dump still comes out and shows the group as not ready.
  EXPECT_THAT(ar->GetDebugInfo(), HasSubstr("AR_GetReady(): False\n"));
}

TEST_F(AppResumeTest, DebugInfoShowsConfigsRuntimeGatesAndTheBlock) {
  Start(kResume);
  // The click sets the block, and with no return after it the flag is still set when the dump is
  // taken.
  NetEventSystem::OnRectClicked().Invoke(Ad("Banner"));
  // Compares the whole text, so the order of the lines and the blank lines between sections are
  // fixed too. firstTimeOpenApp is already False because waking used up the first return.
  EXPECT_EQ(ar->GetDebugInfo(),
            "=== AppResumeLogic (AR) Overview ===\n-- Configs --\nisEnabled: True\n\n-- Runtime --\n"
            "IgnoreAd: False\nfirstTimeOpenApp: False\nblockAppOpenAfterAds: True\n\n-- Gates --\n"
            "IsDisable: False\nRemoteConfigReady: True\nAR_GetReady(): True\n\n-- Derived --\n"
            "IsBlockedByFS: True\n\n-- Notes --\n\xE2\x80\xA2 Group debug: call GetDebugGroup()\n");
  EXPECT_EQ(ar->GetDebugGroup(), "FakeFSGroup ao_resume");
}

}  // namespace
}  // namespace tarn::testing
