/*
 * Runs a real store against load events fired by hand on the framework's bus and against game time
 * moved on by the fixture. The handler merely notes which groups it was asked to load, so a status
 * changes through an event, a time-out or a direct SetStatus. Loads are started without being
 * awaited, and their outcomes land in shared slots that a test can look at between steps.
 */
#include "launch/ad_storage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/task.h"
#include "framework/ads/api/net_event_system.h"
#include "launch/splash_ad_handler.h"
#include "testsupport/engine_fixture.h"

namespace AppBootstrap::Splash {
namespace {

// Records which groups the store asked to load.
class RecordingHandler : public ISplashAdHandler {
 public:
  // Group names in call order. Its size tells a load that reached the handler from one that joined
  // a running load or was answered from the record.
  std::vector<std::string> initialized;
  AdGroupType GroupType() const override { return AdGroupType::PU; }
  void Initialize(std::string_view group) override { initialized.emplace_back(group); }
  // False even for a loaded group, so an AdsReady outcome in these tests comes from the store's
  // own record.
  bool IsReady(std::string_view) const override { return false; }
  void AdShow(const AdGroupEntry&, const AdInfoConfig*, IAdStorage&, const SplashAdExecutionResult&,
              const SplashAdShowContext&, engine::CancellationToken) override {}
  std::string_view Name() const override { return "RecordingHandler"; }
};

// Store and handler are held by reference and must outlive the coroutine. The flag is shared, so
// the test can read it after the detached task has ended; it stays false if the load ends in any
// other way.
engine::Task<> LoadUntilCancelled(AdStorageService& store, ISplashAdHandler& handler, engine::CancellationToken token,
                                  std::shared_ptr<bool> cancelled) {
  try {
    co_await store.LoadAdsAsync(&handler, AdGroupType::PU, "pu_cancel", 10, token);
  } catch (const engine::OperationCanceledException&) {
    *cancelled = true;
  }
}

tarn::AdInfo Info(std::string group, std::string source = "src") {
  tarn::AdInfo info;
  info.group = std::move(group);
  info.adSource = std::move(source);
  return info;
}

class AdStorageTest : public testsupport::EngineTest {
 protected:
  // Subscribes the store to the bus. Without this call the load events would pass it by, as the
  // last test shows.
  void SetUp() override { store.Initialize(); }

  // Starts a load; its outcome lands in the returned slot.
  std::shared_ptr<std::optional<AdGroupStatus>> Load(std::string group, float timeout,
                                                     engine::CancellationToken token = {}) {
    // An empty slot means the load is still waiting, which no status value could express, since
    // NotCalledLoadAds is a real status. Shared ownership keeps the slot valid for a load that
    // outlives the test's own copy.
    auto slot = std::make_shared<std::optional<AdGroupStatus>>();
    // The load runs up to its first wait inside this call, which is why the blank-group test can
    // read its slot without a Step.
    Await(store.LoadAdsAsync(&handler, AdGroupType::PU, std::move(group), timeout, token), slot).Forget();
    return slot;
  }
  // Static with parameters by value, so the coroutine's frame owns both the load and the slot
  // while it waits.
  static engine::Task<> Await(engine::Task<AdGroupStatus> load, std::shared_ptr<std::optional<AdGroupStatus>> slot) {
    *slot = co_await load;
  }

  AdStorageService store;
  RecordingHandler handler;
};

// The second call finds WaitingLoadAds and joins, so the handler hears of the group once and a
// single event releases both waits.
TEST_F(AdStorageTest, TwoLoadsOfOneGroupJoinAndEndTogether) {
  auto first = Load("pu_intro", 5);
  auto second = Load("pu_intro", 5);
  EXPECT_EQ(handler.initialized, std::vector<std::string>{"pu_intro"}) << "only one load reaches the channel";
  EXPECT_TRUE(log.Contains("[Splash] Ad storage load start type=PU group=pu_intro status=WaitingLoadAds timeout=5"));
  EXPECT_TRUE(log.Contains("[Splash] Ad storage reuse type=PU group=pu_intro status=WaitingLoadAds"));
  RunFor(1);
  EXPECT_FALSE(first->has_value());
  tarn::NetEventSystem::OnRectLoaded().Invoke(Info("pu_intro", "com.ads.adapter"));
  // The event changes the record at once, but the waiting loads notice it when the engine next
  // steps.
  Step();
  EXPECT_EQ(*first, AdGroupStatus::AdsReady);
  EXPECT_EQ(*second, AdGroupStatus::AdsReady);
  EXPECT_EQ(store.GetAdGroupDataEntry(AdGroupType::PU, "pu_intro")->adInfo.adSource, "com.ads.adapter");
  EXPECT_TRUE(log.Contains("[Splash] Ad storage load end type=PU group=pu_intro status=AdsReady"));
}

// The event arrives with no load under way and makes the record by itself; the later load then
// finds AdsReady and leaves the handler alone.
TEST_F(AdStorageTest, AReadyGroupIsAnsweredWithoutALoad) {
  tarn::NetEventSystem::OnRectLoaded().Invoke(Info("pu_ready"));
  auto result = Load("pu_ready", 30);
  Step();
  EXPECT_EQ(*result, AdGroupStatus::AdsReady);
  EXPECT_TRUE(handler.initialized.empty());
}

TEST_F(AdStorageTest, ALoadTimesOutAndALateEventStillCounts) {
  auto result = Load("pu_slow", 2);
  // 1.9 s is just short of the 2 s limit; the further 0.2 s brings it to 2.1 s and past it.
  RunFor(1.9);
  EXPECT_FALSE(result->has_value());
  RunFor(0.2);
  EXPECT_EQ(*result, AdGroupStatus::TimeOut);
  EXPECT_TRUE(log.Contains("[Splash] Ad storage timeout type=PU group=pu_slow status=TimeOut"));
  // TimeOut is not final: a late event overwrites it. No Step is needed, because the record
  // changes inside Invoke.
  tarn::NetEventSystem::OnRectLoaded().Invoke(Info("pu_slow"));
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_slow"), AdGroupStatus::AdsReady);
}

// The handler is still called once, so the load is started before the limit is looked at.
TEST_F(AdStorageTest, ANonPositiveTimeOutEndsAtTheFirstCheck) {
  auto result = Load("pu_now", -3);
  Step();
  EXPECT_EQ(*result, AdGroupStatus::TimeOut);
  EXPECT_EQ(handler.initialized.size(), 1u);
}

// Cancelling gives up the wait without writing a status, so the record still reads WaitingLoadAds
// afterwards.
TEST_F(AdStorageTest, CancellationEndsTheWaitAndLeavesTheStatus) {
  engine::CancellationTokenSource cts;
  auto slot = std::make_shared<bool>(false);
  LoadUntilCancelled(store, handler, cts.Token(), slot).Forget();
  Step();
  cts.Cancel();
  Step(2);
  EXPECT_TRUE(*slot);
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_cancel"), AdGroupStatus::WaitingLoadAds);
}

// Rect events are filed under PU and Fs events under FA. The kind is part of the key, so
// banner_home loaded as PU says nothing about FA.
TEST_F(AdStorageTest, EveryLoadEventOfTheBusIsRecordedByKind) {
  tarn::NetEventSystem::OnRectLoaded().Invoke(Info("banner_home"));
  tarn::NetEventSystem::OnFsLoaded().Invoke(Info("fa_splash"));
  tarn::NetEventSystem::OnFsLoadFailed().Invoke(Info("fa_other"), "no fill");
  tarn::NetEventSystem::OnRectLoadFailed().Invoke(Info("pu_other"), 3, "timeout");
  tarn::NetEventSystem::OnRectLoaded().Invoke(Info("  "));
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "banner_home"), AdGroupStatus::AdsReady);
  EXPECT_EQ(store.GetStatus(AdGroupType::FA, "banner_home"), AdGroupStatus::NotCalledLoadAds);
  EXPECT_EQ(store.GetStatus(AdGroupType::FA, "fa_splash"), AdGroupStatus::AdsReady);
  EXPECT_EQ(store.GetStatus(AdGroupType::FA, "fa_other"), AdGroupStatus::LoadAdsFailed);
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_other"), AdGroupStatus::LoadAdsFailed);
  // Five events give four records. Asking for the unknown FA banner_home above added none, since
  // GetStatus does not create a record.
  EXPECT_EQ(store.recordCount(), 4u) << "a blank group changes nothing";
  EXPECT_TRUE(log.Contains("[Splash] Ad storage event failed type=FA group=fa_other error=no fill"));
  EXPECT_TRUE(log.Contains("[Splash] Ad storage event loaded type=FA group=fa_splash adSource=src"));
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "Banner_Home"), AdGroupStatus::NotCalledLoadAds) << "names are exact";
}

// Both loads answer before their first wait, with no Step, and leave no record behind.
TEST_F(AdStorageTest, BlankGroupsAndMissingHandlersFailAtOnce) {
  auto blank = Load(" ", 5);
  EXPECT_EQ(*blank, AdGroupStatus::LoadAdsFailed);
  auto slot = std::make_shared<std::optional<AdGroupStatus>>();
  Await(store.LoadAdsAsync(nullptr, AdGroupType::PU, "pu_x", 5, {}), slot).Forget();
  EXPECT_EQ(*slot, AdGroupStatus::LoadAdsFailed);
  EXPECT_EQ(store.recordCount(), 0u);
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, ""), AdGroupStatus::NotCalledLoadAds);
}

TEST_F(AdStorageTest, RecordsAreMadeOnDemandAndInitializeRunsOnce) {
  AdGroupDataEntry* fresh = store.GetAdGroupDataEntry(AdGroupType::FA, "fa_new");
  EXPECT_EQ(fresh->adGroupStatus, AdGroupStatus::NotCalledLoadAds);
  EXPECT_EQ(fresh->adGroupName, "fa_new");
  // PU has the number 8, so the key of group g is 8:g.
  EXPECT_EQ(AdStorageService::Key(AdGroupType::PU, "g"), "8:g");
  store.SetStatus(AdGroupType::FA, "fa_new", AdGroupStatus::AdsShowing);
  store.Initialize();
  EXPECT_EQ(store.GetStatus(AdGroupType::FA, "fa_new"), AdGroupStatus::AdsShowing) << "a second call keeps the store";
  // Counted after the second Initialize: a doubled subscription would log this one event twice.
  tarn::NetEventSystem::OnFsLoaded().Invoke(Info("fa_twice"));
  int loadedLines = 0;
  for (const std::string& line : log.Messages())
    if (line.find("Ad storage event loaded type=FA group=fa_twice") != std::string::npos) ++loadedLines;
  EXPECT_EQ(loadedLines, 1) << "and does not subscribe again";
}

// The event reaches the fixture's store, while this second one, without Initialize, has no
// subscription and keeps answering the default.
TEST_F(AdStorageTest, AStoreNobodyInitialisedHearsNoEvents) {
  AdStorageService other;
  tarn::NetEventSystem::OnRectLoaded().Invoke(Info("pu_intro"));
  EXPECT_EQ(other.GetStatus(AdGroupType::PU, "pu_intro"), AdGroupStatus::NotCalledLoadAds);
  EXPECT_NE(AdStorageService::Shared(), nullptr) << "the shared asset ships with the app";
  EXPECT_EQ(AdStorageService::Shared(), AdStorageService::Shared());
}

}  // namespace
}  // namespace AppBootstrap::Splash
