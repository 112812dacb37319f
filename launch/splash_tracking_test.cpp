// The first-launch flag, the launch step events and the lifetime counts of paid impressions.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "framework/ads/api/net_event_system.h"
#include "launch/first_session_data.h"
#include "launch/splash_tracking.h"
#include "launch/splash_tracking_ltv.h"
#include "platform/firebase/sim_firebase_analytics.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"
#include "testsupport/temp_folder.h"

namespace launch {
namespace {

// Common ground for the tests below: the preference store is reset and the SDKs are installed
// before each test, so events land in the simulated Firebase Analytics and can be read back.
class LaunchTrackingTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::SetStore(nullptr);
    platform::Sdks::Install();
  }

  // Names in the order they were sent, parameters left out; the comparisons below therefore check
  // order as well as content.
  static std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : platform::Sdks::SimulatedFirebaseAnalytics().events()) names.push_back(e.name);
    return names;
  }
};

// One stored value of the first-open flag and the answer expected from it; an empty stored means
// the key is never written.
struct FirstOpenCase {
  const char* name;
  std::optional<int> stored;
  bool firstOpen;
};

class FirstOpenFlagTest : public LaunchTrackingTest, public ::testing::WithParamInterface<FirstOpenCase> {};

// A missing flag and 0 both mean a first launch, while any other tested value, even 7, means a
// later one. Ending the session stores 1 before the flag is read, which shows that IsFirstOpen
// answers from the cached value and not from the store.
TEST_P(FirstOpenFlagTest, ReadsTheStoredFlagAndMarksTheStartAtOnce) {
  if (GetParam().stored) engine::PlayerPrefs::SetInt("user_first_open", *GetParam().stored);
  FirstSessionData::CheckAndCacheFirstOpenData();
  FirstSessionData::EndFirstOpenSession();
  EXPECT_EQ(FirstSessionData::IsFirstOpen(), GetParam().firstOpen);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("user_first_open", 0), 1) << "every later start is not a first launch";
  // The flag stays what this start found, whatever the store says now.
  FirstSessionData::EndFirstOpenSession();
  EXPECT_EQ(FirstSessionData::IsFirstOpen(), GetParam().firstOpen);
}

INSTANTIATE_TEST_SUITE_P(Stored, FirstOpenFlagTest,
                         ::testing::Values(FirstOpenCase{"Absent", std::nullopt, true}, FirstOpenCase{"Zero", 0, true},
                                           FirstOpenCase{"One", 1, false}, FirstOpenCase{"Other", 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Plays two processes on one preferences file. The first marks itself as opened before the step
// event goes out, so even if it dies right there the next start must use "n".
TEST_F(LaunchTrackingTest, AStartKilledAtTheSplashMakesTheNextOneALaterLaunch) {
  testsupport::TempFolder folder("first_open");
  const auto file = folder.path() / "prefs.db";
  engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(file));
  FirstSessionData::CheckAndCacheFirstOpenData();
  FirstSessionData::EndFirstOpenSession();
  SplashTracking::Tracking("1_firebase_end");
  EXPECT_EQ(Events(), (std::vector<std::string>{"f_1_firebase_end", "a_1_firebase_end"}));

  // The process ends here without saving again; the next one starts on the same file.
  engine::Statics::ResetAll();
  // A new store on the same file, so whatever the second start knows about the first must have
  // reached the disk.
  engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(file));
  platform::Sdks::Install();
  FirstSessionData::CheckAndCacheFirstOpenData();
  SplashTracking::Tracking("1_firebase_end");
  SplashTracking::Tracking("2_internet_start");
  // The list holds the second start's events alone, two for each step, with the "a_" twin right
  // behind its "n_" event.
  EXPECT_EQ(Events(), (std::vector<std::string>{"n_1_firebase_end", "a_1_firebase_end", "n_2_internet_start",
                                                "a_2_internet_start"}));
}

// The prefix is asked for while the flag says first launch, then the store is changed and checked
// again. The event must still start with "f", since the cached letter outlives any later change
// within the run.
TEST_F(LaunchTrackingTest, ThePrefixIsTakenOnceAndSentWithoutParameters) {
  FirstSessionData::CheckAndCacheFirstOpenData();
  EXPECT_EQ(SplashTracking::first_open_tracking_prefix(), "f");
  engine::PlayerPrefs::SetInt("user_first_open", 1);
  FirstSessionData::CheckAndCacheFirstOpenData();
  SplashTracking::Tracking("6_end_splash");
  EXPECT_EQ(Events(), (std::vector<std::string>{"f_6_end_splash", "a_6_end_splash"}));
  for (const auto& e : platform::Sdks::SimulatedFirebaseAnalytics().events()) EXPECT_TRUE(e.parameters.empty());
}

// The counter behaviour as the first scene holds it.
class AdTrackingTest : public LaunchTrackingTest {
 protected:
  // Builds the component and runs a frame. The groups may be set after AddComponent because the
  // list is first consulted when a paid report arrives, whereas the start has been counted by
  // then.
  AdTracking* Create(std::vector<std::string> groups) {
    auto* go = engine::GameObject::Create("AdTracking");
    auto* tracking = go->AddComponent<AdTracking>();
    tracking->adGroupNameTrackers = std::move(groups);
    Step();  // its first frame subscribes
    return tracking;
  }
  // A report with just the two fields the tracker reads from AdInfo, the group and the source; the
  // rest keep their defaults.
  static tarn::AdInfo Paid(std::string group, std::string source) {
    tarn::AdInfo info;
    info.group = std::move(group);
    info.adSource = std::move(source);
    return info;
  }
};

// Starts from 2 sessions and a total of 4 with no count for the group. Creation makes the sessions
// 3, and one report makes the group 1 and the total 5; the event must carry these raised values.
TEST_F(AdTrackingTest, TheFirstImpressionOfAGroupOnTheThirdStartReportsItsCounts) {
  engine::PlayerPrefs::SetInt("PlayerSessionPlay", 2);
  engine::PlayerPrefs::SetInt("TotalAdPaid", 4);
  Create({"pu_splash", "fa_splash_native"});
  EXPECT_EQ(AdTracking::GetSessionPlayCount(), 3) << "the start is counted at creation";

  tarn::NetEventSystem::OnRectPaid().Invoke(Paid("pu_splash", "com.google.ads.mediation.admob.AdMobAdapter"),
                                            tarn::AdValueInfo{0.0125, "USD"});

  EXPECT_EQ(AdTracking::GetAdPaidImpressionCount("pu_splash"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalAdPaid", 0), 5);
  const auto events = platform::Sdks::SimulatedFirebaseAnalytics().events("ad_tracking_ltv");
  ASSERT_EQ(events.size(), 1u);
  // Compared as a whole, so the parameter order and types matter too: the counts travel as text,
  // the revenue as a number.
  const std::vector<platform::Parameter> expected{
      {"ad_group", "pu_splash"},     {"ad_source", "AdMobAdapter"}, {"session_play", "3"},
      {"paid_group_count", "1"},     {"paid_total_count", "5"},     {"revenue", 0.0125},
      {"currency_code", "USD"}};
  EXPECT_EQ(events[0].parameters, expected);
  EXPECT_TRUE(log.Contains("OnAdPaidEvent: ad_group: pu_splash | ad_source: AdMobAdapter | revenue: 0.0125 | "
                           "currency_code: USD"));
}

// All three counters are seeded with the largest int; one more start and one more impression must
// leave them there rather than overflow.
TEST_F(AdTrackingTest, CountsAtTheirLargestValueStayThere) {
  constexpr int kMax = std::numeric_limits<int>::max();
  engine::PlayerPrefs::SetInt("PlayerSessionPlay", kMax);
  engine::PlayerPrefs::SetInt("TotalAdPaid", kMax);
  engine::PlayerPrefs::SetInt("pu_splash", kMax);
  Create({"pu_splash"});
  tarn::NetEventSystem::OnRectPaid().Invoke(Paid("pu_splash", "AdMobAdapter"), tarn::AdValueInfo{0.01, "USD"});
  EXPECT_EQ(AdTracking::GetSessionPlayCount(), kMax);
  EXPECT_EQ(AdTracking::GetAdPaidImpressionCount("pu_splash"), kMax);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalAdPaid", 0), kMax);
}

// Three reports over two groups: the first group reaches 2, the second 1, and the shared total 3.
// The sources cover no dot, an empty text and several dots, where "a.b.c" shortens to "c".
TEST_F(AdTrackingTest, FullScreenReportsCountPerGroupAndSourcesWithoutDotsStayWhole) {
  Create({"fa_splash_native", "pu_splash"});
  tarn::NetEventSystem::OnFsPaid().Invoke(Paid("fa_splash_native", "applovin"), tarn::AdValueInfo{0.5, "EUR"});
  tarn::NetEventSystem::OnFsPaid().Invoke(Paid("fa_splash_native", ""), tarn::AdValueInfo{0.5, "EUR"});
  tarn::NetEventSystem::OnRectPaid().Invoke(Paid("pu_splash", "a.b.c"), tarn::AdValueInfo{0.1, "USD"});

  const auto events = platform::Sdks::SimulatedFirebaseAnalytics().events("ad_tracking_ltv");
  ASSERT_EQ(events.size(), 3u);
  // Finds a parameter by name, so these checks do not depend on its position; a missing name
  // yields a default value.
  auto param = [](const platform::LoggedEvent& e, const std::string& name) {
    for (const auto& p : e.parameters)
      if (p.name == name) return p.value;
    return platform::ParameterValue{};
  };
  EXPECT_EQ(param(events[0], "ad_source"), platform::ParameterValue{std::string("applovin")});
  EXPECT_EQ(param(events[1], "ad_source"), platform::ParameterValue{std::string("")});
  EXPECT_EQ(param(events[2], "ad_source"), platform::ParameterValue{std::string("c")});
  EXPECT_EQ(param(events[1], "paid_group_count"), platform::ParameterValue{std::string("2")});
  EXPECT_EQ(param(events[2], "paid_group_count"), platform::ParameterValue{std::string("1")});
  EXPECT_EQ(param(events[2], "paid_total_count"), platform::ParameterValue{std::string("3")});
}

// Group names must match exactly: a different case or a longer name with the tracked one as its
// beginning is ignored.
TEST_F(AdTrackingTest, AnUntrackedGroupChangesNoCounterAndSendsNothing) {
  Create({"pu_splash"});
  tarn::NetEventSystem::OnRectPaid().Invoke(Paid("PU_SPLASH", "x"), tarn::AdValueInfo{1, "USD"});
  tarn::NetEventSystem::OnFsPaid().Invoke(Paid("pu_splash_2", "x"), tarn::AdValueInfo{1, "USD"});
  EXPECT_TRUE(platform::Sdks::SimulatedFirebaseAnalytics().events("ad_tracking_ltv").empty());
  // HasKey rather than a read of 0, because a read with a default could not tell an untouched
  // counter from one written as 0.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("TotalAdPaid"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("PU_SPLASH"));
}

// The splash loaded again in the same run brings another AdTracking: it neither counts the start again
// nor hears the paid reports, so each impression counts once.
TEST_F(AdTrackingTest, OneMadeWhenTheSplashLoadsAgainCountsNothingAndGoes) {
  Create({"pu_splash"});
  // Taken once the first tracker has subscribed, as the baseline for showing that the second one
  // adds no listener.
  const std::size_t listening = tarn::NetEventSystem::OnRectPaid().Count();
  // Held weakly because the component is expected to destroy itself during the next frames; the
  // reference then reads as empty instead of dangling.
  engine::WeakRef<AdTracking> again(engine::GameObject::Create("AdTracking")->AddComponent<AdTracking>());
  again->adGroupNameTrackers = {"pu_splash"};
  // Gives the duplicate time both to be destroyed and, if it were going to, to run Start and
  // subscribe.
  Step(2);
  EXPECT_FALSE(again) << "it removed itself";
  EXPECT_EQ(AdTracking::GetSessionPlayCount(), 1);
  EXPECT_EQ(tarn::NetEventSystem::OnRectPaid().Count(), listening);
  // One report, one count and one event: had both trackers listened, each would have been 2.
  tarn::NetEventSystem::OnRectPaid().Invoke(Paid("pu_splash", "x"), tarn::AdValueInfo{1, "USD"});
  EXPECT_EQ(AdTracking::GetAdPaidImpressionCount("pu_splash"), 1);
  EXPECT_EQ(platform::Sdks::SimulatedFirebaseAnalytics().events("ad_tracking_ltv").size(), 1u);
}

// The paid signals outlive the component, so its subscriptions have to end with it. A report sent
// after its destruction must leave the total unwritten.
TEST_F(AdTrackingTest, StopsListeningWhenDestroyed) {
  AdTracking* tracking = Create({"pu_splash"});
  engine::WeakRef<AdTracking> ref(tracking);
  engine::Object::Destroy(tracking->gameObject());
  // The destruction takes effect during this frame; the check after it makes sure the report below
  // really meets a destroyed tracker.
  Step();
  ASSERT_FALSE(ref);
  tarn::NetEventSystem::OnRectPaid().Invoke(Paid("pu_splash", "x"), tarn::AdValueInfo{1, "USD"});
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("TotalAdPaid"));
}

}  // namespace
}  // namespace launch
