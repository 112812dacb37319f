/*
 * Runs FSInstance against the simulated Java side and checks which layout a show sends and what
 * its callbacks leave behind. Most tests go through ShowOnce, which scripts an ad source, loads,
 * shows and lets the callbacks finish before the sent options are read. Pool contents are
 * inspected directly to tell whether a draw used up the right pool. The last test leaves this
 * single-threaded path and dispatches callbacks from a second thread while the main one reads and
 * shows.
 */
#include "framework/ads/mediation/native/fs_instance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "framework/ads/mediation/native/native_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class FSInstanceTest : public NativeAdsTest {
 protected:
  // Loads the instance's unit with an ad of that source and waits for it.
  void LoadFrom(FSInstance& instance, const std::string& sourceId) {
    // The script is set before the load so that the loaded ad carries this source, which ShowAd
    // then uses to pick the pool.
    Script(instance.id(), [&](platform::AndroidAdsUnitScript& s) { s.adSourceId = sourceId; });
    instance.LoadAd();
    // A failed assertion returns from this helper only, so the calling test goes on after a
    // timeout.
    ASSERT_TRUE(RunUntil([&] { return instance.IsReady(); }));
  }
  // Loads and shows once; answers the layout name the show sent.
  std::string ShowOnce(FSInstance& instance, const std::string& sourceId = "sim-source-1") {
    LoadFrom(instance, sourceId);
    EXPECT_TRUE(instance.ShowAd());
    // The show's own callbacks describe its ad too; the next load starts after them.
    RunFor(4);
    const std::vector<nlohmann::json> shows = Shows();
    // ShowAd sends a single layout, so the first name is the whole answer; an empty string means
    // that no show was recorded.
    return shows.empty() ? std::string() : shows.back()["layoutNames"][0].get<std::string>();
  }
  static AdSourceGroup SourceGroup(std::vector<std::string> ids, const std::vector<std::string>& names) {
    return AdSourceGroup{std::move(ids), Layouts(names).layouts};
  }
};

TEST_F(FSInstanceTest, EachCycleDrawsEveryLayoutOnceThenStartsAgain) {
  FSInstance instance({"fs-1"}, Layouts({"A", "B", "C"}), true, false, "portrait");
  std::vector<std::string> cycle;
  // Three shows use up the pool exactly, so a layout drawn twice would mean another one is
  // missing. The order is random and is not checked.
  for (int i = 0; i < 3; ++i) cycle.push_back(ShowOnce(instance));
  EXPECT_THAT(cycle, UnorderedElementsAre("A", "B", "C"));
  EXPECT_THAT(ShowOnce(instance), ::testing::AnyOf("A", "B", "C")) << "a new cycle";
  // The fourth show refilled the pool with three layouts and took one.
  EXPECT_EQ(instance.adGroupDefault().runtimeLayouts.size(), 2u);
  const nlohmann::json last = Shows().back();
  EXPECT_EQ(last["mode"], "SINGLE");
  EXPECT_EQ(last["orientation"], "portrait");
  EXPECT_EQ(last["pauseGameplay"], true);
  EXPECT_EQ(last["enableAdComeback"], false);
}

TEST_F(FSInstanceTest, TheLoadedAdsSourcePicksItsPoolAndPoolsCycleApart) {
  LayoutGroupConfig group = Layouts({"default_a"});
  // src-y stands in two groups to check that the first one wins, and src-empty has a group but no
  // layouts.
  group.adSourceGroups = {SourceGroup({"src-x", "src-y"}, {"x1", "x2"}), SourceGroup({"src-y"}, {"y1"}),
                          SourceGroup({"src-empty"}, {})};
  FSInstance instance({"fs-2"}, group, false, true, "landscape");
  EXPECT_THAT(ShowOnce(instance, "src-y"), ::testing::AnyOf("x1", "x2")) << "the first group listing the source";
  EXPECT_EQ(ShowOnce(instance, "src-unknown"), "default_a");
  // An empty source skips the group search. The default pool holds one layout, so it is refilled
  // for each of these shows.
  EXPECT_EQ(ShowOnce(instance, ""), "default_a");
  EXPECT_EQ(ShowOnce(instance, "src-empty"), "default_a") << "a source group without layouts takes the defaults";
  // The first group started with two layouts and only the src-y show drew from it, which leaves
  // one.
  EXPECT_EQ(instance.adGroups()[0].runtimeLayouts.size(), 1u) << "the default pool's shows took nothing of it";
}

TEST_F(FSInstanceTest, WithNoLayoutAnywhereNothingIsSent) {
  // A missing group gives an empty default pool and no source groups, so ShowAd returns before it
  // reaches the wrapper.
  FSInstance instance({"fs-3"}, std::nullopt, false, true, "landscape");
  LoadFrom(instance, "sim-source-1");
  EXPECT_FALSE(instance.ShowAd());
  EXPECT_TRUE(Shows().empty());
  EXPECT_TRUE(instance.IsReady()) << "the ad stays for a later show";
}

TEST_F(FSInstanceTest, ShowTimesAreWholeSecondsTowardZero) {
  // 0.5 becomes 0 and -2.5 becomes -2, where rounding down would give -3. A new instance per value
  // is needed because the time belongs to the layouts given at construction.
  for (const auto& [seconds, sent] : std::vector<std::pair<float, int>>{{7.9f, 7}, {0.5f, 0}, {-2.5f, -2}}) {
    FSInstance instance({"fs-4"}, Layouts({"L"}, seconds), false, true, "portrait");
    ShowOnce(instance);
    EXPECT_EQ(Shows().back()["duration"], sent) << seconds;
  }
}

TEST_F(FSInstanceTest, AnEmptyOrientationIsTheScreensAtConstructionAndStays) {
  // Wider than high at construction, then turned upright below: the stored text must not follow
  // the second change.
  engine::Screen::Configure(2400, 1080, 420);
  FSInstance instance({}, Layouts({"L"}), false, true, "");
  EXPECT_EQ(instance.id(), "");
  EXPECT_EQ(instance.orientation(), "landscape");
  engine::Screen::Configure(1080, 2400, 420);
  EXPECT_EQ(instance.orientation(), "landscape");
  EXPECT_EQ(Sdk().idsOf(instance.Alias()), std::vector<std::string>{}) << "no ids: an empty id list";
}

TEST_F(FSInstanceTest, PaidMicrosStayUnscaledAndTheLoadRecordsTheSource) {
  std::vector<double> micros;
  FSInstance instance({"fs-5"}, Layouts({"L"}), false, true, "portrait");
  // The handle is declared after the instance and micros before it, so the subscription ends first
  // and the vector the handler writes to outlives both.
  auto paid = instance.events().OnPaidAdImpressionEvent.Subscribe(
      [&](const AndroidSDK::AdInfo*, const AndroidSDK::AdValue* value) {
        EXPECT_EQ(value->precisionType, 0);
        micros.push_back(value->revenueMicros);
      });
  Script("fs-5", [](platform::AndroidAdsUnitScript& s) { s.revenueMicros = 750; });
  ShowOnce(instance, "src-first");
  ASSERT_TRUE(RunUntil([&] { return !micros.empty(); }));
  EXPECT_EQ(micros, std::vector<double>{750.0});
  EXPECT_EQ(instance.LoadedSource().adSourceId, "src-first");
  EXPECT_EQ(instance.LoadedSource().mediationAdapter, "com.lorvane.sim.SimAdapter");
}

// The Java side's callbacks on a thread of their own while the main thread shows.
class FSInstanceThreadedTest : public FSInstanceTest {
 protected:
  // An ad object whose description names one network and its source id.
  static platform::JavaObjectRef AdFrom(const std::string& network, const std::string& sourceId) {
    auto ad = std::make_shared<platform::ScriptedJavaObject>("com.lorvane.aar.model.AdInfo");
    for (const char* getter : {"getAdUnitId", "getHeadline", "getBody", "getCallToAction", "getAdvertiser", "getStore",
                               "getPrice", "getMediationAdapter", "getResponseId"})
      ad->Answer(getter, platform::JavaValue::String(std::string("x")));
    ad->Answer("getAdSource", platform::JavaValue::String(network));
    ad->Answer("getAdSourceId", platform::JavaValue::String(sourceId));
    return ad;
  }
};

TEST_F(FSInstanceThreadedTest, TheSourceRecordedOnTheJavaThreadIsReadWholeOnTheMainThread) {
  LayoutGroupConfig group = Layouts({"default"});
  group.adSourceGroups = {SourceGroup({"src-a"}, {"la"}), SourceGroup({"src-b"}, {"lb"})};
  FSInstance instance({"fs-t"}, group, false, true, "portrait");
  // With net-a set here, the source recorded by the first load is already a matching pair and
  // cannot count as torn.
  Script("fs-t", [](platform::AndroidAdsUnitScript& s) { s.adSource = "net-a"; });
  LoadFrom(instance, "src-a");
  // Dispatching on the proxy itself raises the callback on the calling thread. The null check
  // comes before the thread starts, since returning with an unjoined thread would end the program.
  const platform::JavaProxyRef proxy = Sdk().proxyOf(instance.Alias());
  ASSERT_NE(proxy, nullptr);
  std::thread java([&] {
    const std::vector<platform::JavaValue> a{platform::JavaValue::Object(AdFrom("net-a", "src-a"))};
    const std::vector<platform::JavaValue> b{platform::JavaValue::Object(AdFrom("net-b", "src-b"))};
    // Even rounds send a and odd ones b, so the last, 199, leaves src-b.
    for (int i = 0; i < 200; ++i) proxy->Dispatch("onFSNALoaded", i % 2 ? &b : &a);
  });
  int torn = 0;
  for (int i = 0; i < 200; ++i) {
    // Torn means the id of one callback next to the network name of the other; a single read must
    // return both from the same ad.
    const LoadedAdSourceTexts source = instance.LoadedSource();
    if (source.adSourceId == "src-a" && source.adSource != "net-a") ++torn;
    if (source.adSourceId == "src-b" && source.adSource != "net-b") ++torn;
    // Ten of the 200 rounds also show, so that ShowAd reads the source while it is being written.
    if (i % 20 == 0) instance.ShowAd();
  }
  // Joining first ends the writes, so the final source is settled, and keeps the locals the thread
  // refers to alive until it is done.
  java.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(instance.LoadedSource().adSourceId, "src-b") << "the last callback's source";
}

}  // namespace
}  // namespace tarn::testing
