#include "framework/ads/core/fs_fallback_group.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ads/api/net_event_system.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "framework/tracking/net_tracking_system.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::FakeFSGroup;
using testing::FakeGroupIdentity;

FakeGroupIdentity Source(std::string id, std::string_view mediation, std::string adtype = "Interstitial") {
  FakeGroupIdentity identity;
  identity.name = "fa_main";
  identity.id = std::move(id);
  identity.adtype = std::move(adtype);
  identity.mediation = std::string(mediation);
  identity.trackingAdType = GroupAdType::ForceAd;
  return identity;
}

// Three interstitial sources in the order Admob, Android, Max, none ready, flow log fully on.
class FsFallbackGroupTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    assets.WriteSettings(DebugPreset::FullDebug);
    admob.ready = android.ready = max.ready = false;
    raw = NetTrackingSystem::OnTrackedRawEvent().Subscribe([this](const std::string& e) { events.push_back(e); });
    showFailed = NetEventSystem::OnFsShowFailed().Subscribe([this](const AdInfo& info) { showFailedIds.push_back(info.id); });
    log.Clear();
  }

  std::unique_ptr<FsFallbackGroup> Make(std::vector<FakeFSGroup*> sources, bool useBackup = true) {
    std::vector<FsFallbackGroup::Candidate> candidates;
    for (FakeFSGroup* source : sources) {
      const std::string mediation = source ? source->identity().mediation : std::string("admob_sdk");
      const std::string label = mediation == "admob_sdk" ? "Admob" : mediation == "android_sdk" ? "Android" : "Max";
      candidates.emplace_back(label, mediation, source);
    }
    return std::make_unique<FsFallbackGroup>(std::move(candidates), useBackup, "Interstitial", GroupAdType::ForceAd,
                                             "FA Fallback", Channel::ForceAd,
                                             [](std::optional<Channel>) { return Module::format_fa; });
  }
  std::unique_ptr<FsFallbackGroup> MakeThree(bool useBackup = true) { return Make({&admob, &android, &max}, useBackup); }

  static void FailLoad(const FakeFSGroup& source) {
    NetEventSystem::OnFsLoadFailed().Invoke(source.MakeAdInfo(""), "no fill");
  }
  static std::vector<int> Inits(const std::vector<FakeFSGroup*>& sources) {
    std::vector<int> counts;
    for (const FakeFSGroup* s : sources) counts.push_back(s->initializeCalls);
    return counts;
  }

  testing::ScopedAssetFolder assets;
  FakeFSGroup admob{Source("unit_a", "admob_sdk")};
  FakeFSGroup android{Source("unit_n", "android_sdk")};
  FakeFSGroup max{Source("unit_m", "applovin_max_sdk")};
  std::vector<std::string> events;
  std::vector<std::string> showFailedIds;
  engine::Subscription raw;
  engine::Subscription showFailed;
};

// Only the newest started source's load failure starts the next one, until the list runs out.
TEST_F(FsFallbackGroupTest, LoadFailuresOfTheNewestSourceAdvanceOneAtATime) {
  auto group = MakeThree();
  group->Initialize();
  group->Initialize();  // a second start does nothing
  EXPECT_THAT(Inits({&admob, &android, &max}), ElementsAre(1, 0, 0));
  EXPECT_EQ(group->HighestInitializedIndex(), 0);

  FailLoad(admob);
  EXPECT_THAT(Inits({&admob, &android, &max}), ElementsAre(1, 1, 0));
  FailLoad(admob);  // no longer the newest: it retries by itself
  EXPECT_THAT(Inits({&admob, &android, &max}), ElementsAre(1, 1, 0));
  FailLoad(android);
  EXPECT_THAT(Inits({&admob, &android, &max}), ElementsAre(1, 1, 1));
  FailLoad(max);
  EXPECT_THAT(Inits({&admob, &android, &max}), ElementsAre(1, 1, 1));
  EXPECT_EQ(group->HighestInitializedIndex(), 2);
  EXPECT_TRUE(log.Contains("[adcore][format_fa] FA Fallback.InitNext source=load_fail idx=end no_more_candidates"));
  EXPECT_TRUE(log.Contains(
      "[adcore][format_fa] FA Fallback.InitNext source=load_fail idx=1 label=Android mediation=android_sdk id=unit_n"));
  EXPECT_TRUE(log.Contains("[adcore][format_fa] FA Fallback.LoadFail idx=0 label=Admob err=no fill"));
}

// Readiness is asked in priority order at every show, started or not.
TEST_F(FsFallbackGroupTest, ShowsThroughTheFirstReadySourceInPriorityOrder) {
  auto group = MakeThree();
  group->Initialize();
  FailLoad(admob);
  android.ready = true;
  EXPECT_TRUE(group->GetReady());
  EXPECT_EQ(group->Id(), "unit_n");
  EXPECT_TRUE(group->Show("fa1_mac", {}, {}));
  EXPECT_EQ(android.showCalls, 1);
  android.Close();

  admob.ready = true;  // the first source recovered on its own retry
  EXPECT_TRUE(group->Show("fa1_mac", {}, {}));
  EXPECT_EQ(admob.showCalls, 1);
  EXPECT_EQ(android.showCalls, 1);
  EXPECT_TRUE(log.Contains("FA Fallback.ShowPick pick=Admob mediation=admob_sdk id=unit_a pos=fa1_mac"));
}

// Events of another format or another back-end with the same unit id are not the group's.
TEST_F(FsFallbackGroupTest, IgnoresEventsOfOtherFormatsAndBackends) {
  FakeFSGroup sameIdOtherBackend{Source("unit_a", "android_sdk")};
  FakeFSGroup sameIdOtherFormat{Source("unit_a", "admob_sdk", "Rewarded")};
  auto group = Make({&admob, &android});
  group->Initialize();
  FailLoad(sameIdOtherBackend);
  FailLoad(sameIdOtherFormat);
  NetEventSystem::OnFsShowFailed().Invoke(sameIdOtherBackend.MakeAdInfo("p"));
  EXPECT_EQ(android.initializeCalls, 0);
  EXPECT_FALSE(log.Contains("FA Fallback.LoadFail"));
}

TEST_F(FsFallbackGroupTest, SkipsSourcesWithoutAGroup) {
  auto group = Make({nullptr, &android});
  group->Initialize();
  EXPECT_EQ(android.initializeCalls, 1);
  EXPECT_EQ(group->HighestInitializedIndex(), 1);
}

// With backups on and nothing ready the show is refused here and tracked once; no source is asked.
TEST_F(FsFallbackGroupTest, NothingReadyWithBackupsIsRefusedAndTracked) {
  auto group = MakeThree(true);
  group->Initialize();
  events.clear();
  bool completed = false;
  EXPECT_FALSE(group->Show("fa1_mac", {}, [&] { completed = true; }));
  EXPECT_FALSE(completed);
  EXPECT_EQ(admob.showCalls + android.showCalls + max.showCalls, 0);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(log.Contains("FA Fallback.ShowBlocked reason=no_ready pos=fa1_mac candidates=3 useBackup=True"));
}

// Without backups the started source takes the refusal; its show-failed event starts the next source.
TEST_F(FsFallbackGroupTest, NothingReadyWithoutBackupsGoesToTheStartedSource) {
  auto group = MakeThree(false);
  group->Initialize();
  EXPECT_FALSE(group->Show("fa1_mac", {}, {}));
  EXPECT_EQ(admob.showCalls, 1);
  EXPECT_THAT(showFailedIds, ElementsAre("unit_a"));
  EXPECT_THAT(Inits({&admob, &android, &max}), ElementsAre(1, 1, 0));
  EXPECT_TRUE(log.Contains("FA Fallback.ShowFail idx=0 label=Admob pos=fa1_mac"));
}

// ForceInitialize marks nothing as started, so that source's later failure starts no other.
TEST_F(FsFallbackGroupTest, ForceInitializeDoesNotCountAsAStart) {
  auto group = MakeThree();
  EXPECT_TRUE(group->ForceInitialize());
  EXPECT_EQ(admob.forceInitializeCalls, 1);
  EXPECT_EQ(group->HighestInitializedIndex(), -1);
  FailLoad(admob);
  EXPECT_THAT(Inits({&admob, &android, &max}), ElementsAre(0, 0, 0));

  auto empty = Make({});
  EXPECT_FALSE(empty->ForceInitialize());
  EXPECT_TRUE(log.Contains("FA Fallback.ForceInitBlocked reason=no_candidate candidates=0 useBackup=True"));
}

// The identity comes from the best ready source, else the best started one, else the first.
TEST_F(FsFallbackGroupTest, IdentityFollowsReadyThenStartedThenFirstSource) {
  auto group = MakeThree();
  EXPECT_EQ(group->Id(), "unit_a");
  group->Initialize();
  FailLoad(admob);
  admob.identity().id = "";  // a started source without a unit id still leads while nothing is ready
  EXPECT_EQ(group->Id(), "");
  admob.identity().id = "unit_a";
  max.ready = true;
  EXPECT_EQ(group->Id(), "unit_m");
  EXPECT_EQ(group->TrackingIdentitySource(), "fa_main|unit_m");
  EXPECT_EQ(group->Adtype(), "");
  EXPECT_EQ(Make({})->Id(), "");
}

TEST_F(FsFallbackGroupTest, AdtypeIsEmptyOnlyForInterstitialGroups) {
  const auto make = [](GroupAdType type) {
    return FsFallbackGroup({}, false, "x", type, "X Fallback", Channel::ForceAd, nullptr).Adtype();
  };
  EXPECT_EQ(make(GroupAdType::ForceAd), "");
  EXPECT_EQ(make(GroupAdType::Rewarded), "Rewarded");
  EXPECT_EQ(make(GroupAdType::AppOpen), "AppOpen");
}

// The channel reaches every source at once, and a source started later is given it again.
TEST_F(FsFallbackGroupTest, TrackingChannelReachesEverySource) {
  auto group = MakeThree();
  group->SetTrackingChannel(Channel::AppResume);
  EXPECT_THAT(admob.trackingChannels, ElementsAre(Channel::AppResume));
  EXPECT_THAT(max.trackingChannels, ElementsAre(Channel::AppResume));
  group->Initialize();
  EXPECT_THAT(admob.trackingChannels, ElementsAre(Channel::AppResume, Channel::AppResume));
  EXPECT_EQ(group->TrackingChannelOrDefault(), Channel::AppResume);
  EXPECT_EQ(Make({})->TrackingChannelOrDefault(), Channel::ForceAd);
}

TEST_F(FsFallbackGroupTest, DisposedGroupNoLongerHearsTheBus) {
  auto group = MakeThree();
  group->Initialize();
  group->Dispose();
  group->Dispose();
  EXPECT_FALSE(group->IsSubscribed());
  FailLoad(admob);
  EXPECT_EQ(android.initializeCalls, 0);
}

TEST_F(FsFallbackGroupTest, DebugTextListsEverySourceWithItsReadiness) {
  auto group = MakeThree();
  group->Initialize();
  max.ready = true;
  EXPECT_EQ(group->GetDebugInfo(),
            "=== ForceAd Fallback ===\nisInit: True\nhighestInitializedIndex: 0\nuseBackup: True\ntrackingChannel: (null)"
            "\n* Admob | mediation=admob_sdk | id=unit_a | init=True | ready=False"
            "\n- Android | mediation=android_sdk | id=unit_n | init=False | ready=False"
            "\n- Max | mediation=applovin_max_sdk | id=unit_m | init=False | ready=True");
  EXPECT_EQ(Make({})->GetDebugInfo(),
            "=== ForceAd Fallback ===\nisInit: False\nhighestInitializedIndex: -1\nuseBackup: True\ntrackingChannel: (null)");
}

// A source whose readiness query raises counts as not ready; the next one serves.
class ThrowingReadySource : public FakeFSGroup {
 public:
  using FakeFSGroup::FakeFSGroup;
  bool GetReady() const override { throw std::runtime_error("ready query broke"); }
};

TEST_F(FsFallbackGroupTest, ReadinessErrorCountsAsNotReady) {
  ThrowingReadySource broken{Source("unit_a", "admob_sdk")};
  android.ready = true;
  auto group = Make({&broken, &android});
  EXPECT_TRUE(group->GetReady());
  EXPECT_TRUE(group->Show("p", {}, {}));
  EXPECT_EQ(android.showCalls, 1);
  EXPECT_TRUE(log.Contains("FA Fallback.ReadyCheckError idx=0 label=Admob err=ready query broke"));
  EXPECT_THAT(group->GetDebugInfo(), HasSubstr("id=unit_a | init=False | ready=False"));
}

// A source that completes its show and then raises: the completion is not run again.
class CompleteThenThrowSource : public FakeFSGroup {
 public:
  using FakeFSGroup::FakeFSGroup;
  bool Show(std::string_view, AdAction, AdAction onAdShowComplete) override {
    if (onAdShowComplete) onAdShowComplete();
    late = onAdShowComplete;
    throw std::runtime_error("after completion");
  }
  AdAction late;
};

// An error raised inside a source's show stays in the group: the show ends as a failed show (tracked,
// the completion exactly once, then OnFsShowFailed, which moves on to the next source).
TEST_F(FsFallbackGroupTest, ShowErrorIsContainedAndCompletesOnce) {
  admob.ready = true;
  admob.throwOnShow = true;
  auto group = MakeThree();
  group->Initialize();
  events.clear();
  std::vector<std::string> order;
  auto orderSub = NetEventSystem::OnFsShowFailed().Subscribe([&](const AdInfo&) { order.push_back("show_failed"); });
  bool answer = false;
  EXPECT_NO_THROW(answer = group->Show("fa1_mac", {}, [&] { order.push_back("complete"); }));
  EXPECT_TRUE(answer);
  EXPECT_THAT(order, ElementsAre("complete", "show_failed"));
  EXPECT_THAT(showFailedIds, ElementsAre("unit_a"));
  EXPECT_EQ(android.initializeCalls, 1);
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(log.Contains("FA Fallback.ShowError pick=Admob mediation=admob_sdk id=unit_a pos=fa1_mac "
                           "err=FakeFSGroup.Show failed"));

  CompleteThenThrowSource early{Source("unit_e", "admob_sdk")};
  early.ready = true;
  auto second = Make({&early});
  int completions = 0;
  EXPECT_TRUE(second->Show("p", {}, [&] { ++completions; }));
  early.late();  // a late terminal callback of the failed show
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace tarn
