/*
 * Runs the real Default() back-ends under the ad core from start-up to a finished interstitial,
 * using the simulated AdMob SDK. The fixture counts init completions, and its journal records the
 * order of the show callbacks.
 */
#include "framework/ads/core/mediation_backends.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/ads/core/ad_core_main_android.h"
#include "framework/ads/mediation/admob/admob_mediation_manager.h"
#include "framework/ads/mediation/admob/admob_test_fixture.h"
#include "framework/ads/mediation/admob/admob_unit_info.h"

namespace tarn {
namespace {

// The core over the back-ends this build links, served by the simulated AdMob SDK from its threads.
class AdCoreAdmobThreadedTest : public testing::AdmobTest {
 protected:
  // The base fixture is set up first, and the subscription exists before a test creates its core,
  // so no completion signal of that core is missed.
  void SetUp() override {
    AdmobTest::SetUp();
    initCompleted = NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { ++initCompletedCount; });
  }

  int initCompletedCount = 0;
  engine::Subscription initCompleted;
};

TEST_F(AdCoreAdmobThreadedTest, AdmobStartsThenOneInitCompleteThenAnInterstitialShows) {
  // One interstitial group and the rewarded unit carry just an AdMob unit, which is why the group
  // below is expected to have a single candidate.
  const nlohmann::json document = {
      {"forceAdGroups",
       {{{"groupName", "fa_main"},
         {"mediationPriority", 0},
         {"useBackup", true},
         {"positionNames", {"fa1_mac"}},
         {"admobUnit", {{"id", std::string(AdmobSampleUnits::Interstitial)}}}}}},
      {"rewardedUnit", {{"admobUnit", {{"id", std::string(AdmobSampleUnits::Rewarded)}}}}}};
  AdCore_MainAndroid core;
  core.InitStats(document.dump());
  core.InitializeMediation();
  ASSERT_TRUE(RunUntil([this] { return initCompletedCount > 0; }));
  EXPECT_TRUE(Admob_MediationManager::IsInitComplete());
  EXPECT_EQ(initCompletedCount, 1);

  // Only the AdMob source: MAX and the native SDK are not in this build.
  auto* group = dynamic_cast<FsFallbackGroup*>(core.FA_GetGroup(core.FA_GroupByPos("fa1_mac")));
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Candidates().size(), 1u);
  EXPECT_EQ(group->Candidates()[0].Label(), "Admob");
  EXPECT_EQ(group->Id(), AdmobSampleUnits::Interstitial);

  core.FA_Initialize("fa_main");
  ASSERT_TRUE(RunUntil([&] { return core.FA_GetReady("fa_main"); }));
  // Entries from loading are dropped so that the counts below cover the show alone.
  journal.clear();
  ASSERT_TRUE(core.FA_ShowAd("fa_main", "fa1_mac", {}, Completion()));
  ASSERT_TRUE(RunUntil([this] { return CountJournal("complete") > 0; }));
  // Running on after the first completion gives a duplicate callback time to arrive; without it
  // the counts of exactly one would prove little.
  Step(5);
  EXPECT_EQ(CountJournal("displayed:fa1_mac"), 1);
  EXPECT_EQ(CountJournal("closed:fa1_mac"), 1);
  EXPECT_EQ(CountJournal("complete"), 1);
  EXPECT_EQ(offMainThread, 0);
  // The ad must be reported closed before the caller's completion runs.
  const auto closed = std::find(journal.begin(), journal.end(), "closed:fa1_mac");
  const auto complete = std::find(journal.begin(), journal.end(), "complete");
  EXPECT_LT(closed, complete);
}

}  // namespace
}  // namespace tarn
