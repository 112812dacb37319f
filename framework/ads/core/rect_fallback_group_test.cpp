/*
 * Drives the banner fallback group and the MREC preset tables with fake sources, so no ad SDK is
 * needed. A fake view writes the commands it gets into a journal shared by the sources and raises
 * its load results on the NetEventSystem bus, where the group hears them. The tests then compare
 * the journal's order, the current candidate index and the group's time-outs, moving the clock
 * with RunFor. The group holds plain pointers to the fakes, so the fakes must outlive it. The warm
 * fixture starts from two loaded sources with the top one on screen, and the parameterized suites
 * check number tables.
 */
#include "framework/ads/core/rect_fallback_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/mediation/base/rect_group_controller_base.h"
#include "framework/ads/mediation/native/android_unit_info.h"
#include "framework/common/main_thread_dispatcher.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

// A view source that records its calls and raises its results on the bus when told.
class FakeView : public IRectGroup {
 public:
  // The journal is kept by reference and must outlive the view. Views that share one journal let a
  // test check the order of calls across sources, such as a hide before the next activation.
  FakeView(std::string id, std::string mediation, std::string adtype, std::vector<std::string>& journal)
      : id_(std::move(id)), mediation_(std::move(mediation)), adtype_(std::move(adtype)), journal_(journal) {}

  void Initialize() override { journal_.push_back(id_ + ".Initialize"); }
  bool Rebuild() override {
    journal_.push_back(id_ + ".Rebuild");
    // A rebuild drops the ad, so the view counts as not loaded until the test calls Load() again.
    loaded = false;
    return true;
  }
  bool IsLoaded() const override { return loaded; }
  bool ActivateView(std::string_view) override {
    // The attempt is recorded before the refusal is decided, so a refused activation still shows
    // up in the journal while showing stays as it was.
    journal_.push_back(id_ + ".ActivateView");
    if (refuseActivate) return false;
    showing = true;
    return true;
  }
  bool Expand(bool) override { return false; }
  void Show(std::string_view) override {
    journal_.push_back(id_ + ".Show");
    showing = true;
  }
  void Hide() override {
    journal_.push_back(id_ + ".Hide");
    showing = false;
  }
  void Mrec_UpdatePos(std::int32_t pos) override { journal_.push_back(id_ + ".Pos" + std::to_string(pos)); }
  std::string Id() const override { return id_; }
  std::string Adtype() const override { return adtype_; }
  GroupAdType TrackingAdType() const override { return GroupAdType::Banner; }
  std::string TrackingIdentitySource() const override { return id_; }
  void SetTrackingChannel(Channel) override {}
  std::string GetDebugInfo() const override { return {}; }

  // These three fields are what FindCandidateIndex compares. If one of them differed from the
  // candidate's values the lookup would give -1 and the event would concern no source.
  AdInfo Info() const {
    AdInfo info;
    info.id = id_;
    info.adtype = adtype_;
    info.mediation = mediation_;
    return info;
  }
  void Load() {
    // Set before the event goes out, so a handler that asks IsLoaded() while the event is being
    // raised already gets true.
    loaded = true;
    NetEventSystem::OnRectLoaded().Invoke(Info());
  }
  // Leaves loaded untouched: a failed refresh does not take away an ad that was loaded earlier.
  void Fail() { NetEventSystem::OnRectLoadFailed().Invoke(Info(), 3, "No fill."); }

  bool loaded = false;
  bool showing = false;
  bool refuseActivate = false;

 private:
  std::string id_, mediation_, adtype_;
  std::vector<std::string>& journal_;
};

// A native banner group over its record, as the native back-end builds it.
class FakeNativeBanner final : public Rect_GroupControllerBase<Android_BNInfo> {
 public:
  // The reload argument ends up in the record, from which the banner group derives its weak-fail
  // threshold and watchdog time-out.
  explicit FakeNativeBanner(std::int32_t reload)
      : Rect_GroupControllerBase<Android_BNInfo>(Android_BNInfo("native", {"native-2"}, {}, reload), "Banner",
                                                 "android_banner", "android_sdk") {}

 protected:
  // The SDK calls do nothing, because the tests using this class read only its record and never
  // load or show it.
  void API_RequestAd() override {}
  void API_Show() override {}
  void API_Hide() override {}
  void API_DestroyAd() override {}
};

class RectFallbackTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    MainThreadDispatcher::CreateHiddenInstance();
    engine::GameObject::Create("AdsRoot")->AddComponent<AdsLogic>();
  }

  // Builds a group over the given views in priority order. A native source goes in front, so it
  // takes index 0 and the first view moves to index 1. The candidates do not own the groups they
  // are given.
  std::unique_ptr<BannerFallbackGroup> Banner(std::vector<FakeView*> views, IRectGroup* native = nullptr,
                                              std::string nativeLabel = "Android") {
    std::vector<RectFallbackGroupBase::Candidate> candidates;
    if (native) candidates.emplace_back(nativeLabel, "android_sdk", native);
    // The label follows the first letter of the id, so "max" and "max2" both become "Max" and the
    // rest "Admob". The mediation tag comes from the view itself, which keeps its events matching
    // its candidate.
    for (FakeView* v : views) candidates.emplace_back(v->Id()[0] == 'm' ? "Max" : "Admob", v->Info().mediation, v);
    return std::make_unique<BannerFallbackGroup>(std::move(candidates), true, BannerPlacement::FullBottom);
  }

  // Declared before the views that refer to it, so it is built before them and destroyed after
  // them.
  std::vector<std::string> journal;
  FakeView admob{"admob", "admob_sdk", "Banner", journal};
  FakeView max{"max", "applovin_max_sdk", "Banner", journal};
};

TEST_F(RectFallbackTest, TheRecoveryTimeOutGrowsByFiveSecondsPerFailureUpToForty) {
  auto group = Banner({&admob});
  group->Initialize();
  // The index is the number of failures so far: 20 + 5 per failure, so 3 failures give 35 and 4
  // give 40. A fifth would give 45 and is held at 40. The loop reads the time-out before it adds
  // the next failure.
  const float expected[] = {20, 25, 30, 35, 40, 40};
  for (int fails = 0; fails < 6; ++fails) {
    EXPECT_FLOAT_EQ(group->RecoveryTimeout(0), expected[fails]) << fails << " failures";
    admob.Fail();
  }
}

TEST_F(RectFallbackTest, ASilentSourceIsRebuiltWhenItsRecoveryTimeOutPasses) {
  auto group = Banner({&admob});
  group->Initialize();
  admob.Fail();  // one failure: 25 s
  RunFor(24.0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "admob.Rebuild"), 0);
  // 24 + 2.5 = 26.5 s in all, past the 25 s limit. Both checks stay at least a second away from
  // the limit, so the exact frame of the rebuild does not matter.
  RunFor(2.5);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "admob.Rebuild"), 1);
}

TEST_F(RectFallbackTest, TheTopSourceLoadingIsSwappedInAtOnceALowerBackupOnlyAfterTheCurrentKeepsFailing) {
  FakeView third{"max2", "applovin_max_sdk", "Banner", journal};
  auto group = Banner({&admob, &max, &third});
  group->Initialize();
  admob.Fail();  // first load failed: the next source starts
  max.Load();
  group->ActivateView("fb");
  EXPECT_EQ(group->CurrentCandidateIndex(), 1);
  // Cleared so that the max.Hide looked for below can only come from the swap.
  journal.clear();
  admob.Load();
  EXPECT_EQ(group->CurrentCandidateIndex(), 0) << "index 0 swaps in while fresh";
  EXPECT_NE(std::find(journal.begin(), journal.end(), "max.Hide"), journal.end()) << "the previous source is hidden";
  third.Load();
  EXPECT_EQ(group->CurrentCandidateIndex(), 0) << "a lower backup does not displace a healthy current source";
  admob.Fail();
  // Two backups stand behind index 0, and the test leaves open which of them takes over.
  EXPECT_NE(group->CurrentCandidateIndex(), 0) << "one refresh failure reaches the weak-fail threshold";
}

TEST_F(RectFallbackTest, PresentingANewSourceHidesTheOneOnScreen) {
  auto group = Banner({&admob, &max});
  group->Initialize();
  admob.Fail();
  max.Load();
  group->ActivateView("fb");
  // Without this the final check that max is hidden would also pass if max had never been on
  // screen.
  ASSERT_TRUE(max.showing);
  // The current source keeps failing its refreshes; the fresh backup takes over and the old view goes.
  admob.Load();
  EXPECT_TRUE(admob.showing);
  EXPECT_FALSE(max.showing) << "a source left showing could never be rebuilt";
}

// Both sources started and loaded, the view active on the top one.
class RectFallbackWarmTest : public RectFallbackTest {
 protected:
  void SetUp() override {
    RectFallbackTest::SetUp();
    group = Banner({&admob, &max});
    group->Initialize();
    admob.Fail();  // the first load failed: the backup starts
    max.Load();
    // The top source loads last, yet the activation must choose index 0: priority decides, not the
    // order of loading.
    admob.Load();
    ASSERT_TRUE(group->ActivateView("fb"));
    ASSERT_EQ(group->CurrentCandidateIndex(), 0);
    // The start-up calls are dropped, so the tests can compare the whole journal with just the
    // calls they cause.
    journal.clear();
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(journal.begin(), journal.end(), entry)); }

  // A member of the derived fixture, so it is destroyed before the views in the base fixture that
  // it points to.
  std::unique_ptr<BannerFallbackGroup> group;
};

TEST_F(RectFallbackWarmTest, AVisibleViewSilentForThirtySecondsCountsAsAFailedRefreshAndIsSwapped) {
  RunFor(28.5);
  EXPECT_EQ(group->CurrentCandidateIndex(), 0) << "still within the current-view time-out";
  EXPECT_TRUE(journal.empty());
  // 28.5 + 2.5 = 31 s, past the 30 s time-out. The label "Admob" has a threshold of 1, so a single
  // silent period is enough for the swap.
  RunFor(2.5);
  EXPECT_EQ(group->CurrentCandidateIndex(), 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"admob.Hide", "max.ActivateView"}));
  EXPECT_TRUE(max.showing);
  EXPECT_FALSE(admob.showing);
  // No failure event was raised here; the streak of 1 comes from the time-out alone.
  EXPECT_EQ(group->RuntimeStates()[0].RefreshFailStreak, 1);
}

TEST_F(RectFallbackWarmTest, ARefusedSwapPutsTheEarlierSourceBack) {
  max.refuseActivate = true;
  admob.Fail();  // a refresh failure of the visible source: the fresh backup is tried
  // The old view is hidden before the new one is tried, so after a refusal the screen would stay
  // empty if admob were not activated again.
  EXPECT_EQ(journal, (std::vector<std::string>{"admob.Hide", "max.ActivateView", "admob.ActivateView"}));
  EXPECT_EQ(group->CurrentCandidateIndex(), 0);
  EXPECT_TRUE(admob.showing) << "the earlier source is on screen again";
  EXPECT_TRUE(group->IsViewActive());
}

TEST_F(RectFallbackWarmTest, HiddenTheViewPresentsNothingAndResumesOnItsCurrentSource) {
  // Gives the shown clock a value other than zero, so a reset on hiding would be noticed as well
  // as a clock that runs on.
  RunFor(4.0);
  group->Hide();
  EXPECT_EQ(journal, (std::vector<std::string>{"admob.Hide"}));
  EXPECT_FALSE(group->IsViewActive());
  EXPECT_EQ(group->CurrentCandidateIndex(), 0) << "the current source is kept";
  const float shown = group->Shown(0);
  EXPECT_NEAR(shown, 4.0f, 0.1f);
  // Longer than the 30 s time-out of a visible view. The load and the failure that follow are
  // events that could bring about a swap if the view were on screen.
  RunFor(40.0);
  max.Load();
  admob.Fail();
  EXPECT_NEAR(group->Shown(0), shown, 0.01f) << "the shown clock stands while hidden";
  EXPECT_EQ(Count("max.ActivateView") + Count("max.Show"), 0) << "nothing is presented while hidden";
  // Cleared before the load, so the single entry expected below also proves that a load while
  // hidden presents nothing by itself.
  journal.clear();
  admob.Load();
  EXPECT_TRUE(group->ActivateView("fb"));
  EXPECT_EQ(journal, (std::vector<std::string>{"admob.ActivateView"}));
  EXPECT_EQ(group->LastVisibleCommandMode(), VisibleCommandMode::Activate);
  EXPECT_EQ(group->LastVisiblePos(), "fb");
}

// A backup counts as fresh while its ad has been on screen for less than 10 s in all.
TEST_F(RectFallbackTest, ABackupShownForTenSecondsIsRebuiltInsteadOfSwappedIn) {
  struct Case {
    double shownSeconds;
    bool swappedAtOnce;
  };
  // One second on either side of the 10 s limit: 9 s is still fresh, 11 s is stale.
  for (const Case c : {Case{9.0, true}, Case{11.0, false}}) {
    SCOPED_TRACE(c.shownSeconds);
    journal.clear();
    // Both rounds use the same views, so an ad left from the first would make the second start
    // with loaded sources.
    admob.loaded = max.loaded = false;
    auto g = Banner({&admob, &max});
    g->Initialize();
    admob.Fail();
    max.Load();
    ASSERT_TRUE(g->ActivateView("fb"));
    ASSERT_EQ(g->CurrentCandidateIndex(), 1) << "only the backup has an ad";
    RunFor(c.shownSeconds);
    admob.Load();  // the top source is back: it takes over, the backup keeps its shown time
    ASSERT_EQ(g->CurrentCandidateIndex(), 0);
    EXPECT_EQ(g->Swapable(1), c.swappedAtOnce);
    journal.clear();
    // One failure reaches the threshold of 1, so the group looks for a replacement at once;
    // whether max is swapped in or rebuilt depends only on its shown time.
    admob.Fail();
    if (c.swappedAtOnce) {
      EXPECT_EQ(g->CurrentCandidateIndex(), 1);
      EXPECT_EQ(std::count(journal.begin(), journal.end(), "max.Rebuild"), 0);
    } else {
      EXPECT_EQ(g->CurrentCandidateIndex(), 0) << "a stale backup is not swapped in";
      EXPECT_EQ(std::count(journal.begin(), journal.end(), "max.Rebuild"), 1) << "it is rebuilt for a fresh ad";
      max.Load();
      EXPECT_EQ(g->CurrentCandidateIndex(), 1) << "and swapped in once it has one";
    }
    // The old group must be gone before the next round raises events with the same ids, or two
    // groups would react to them.
    g.reset();
  }
}

TEST_F(RectFallbackTest, ActivatedBeforeAnyLoadTheViewStartsItsSourceAndAppearsOnItsFirstLoad) {
  auto group = Banner({&admob, &max});
  group->Show("fb");
  EXPECT_EQ(group->LastVisibleCommandMode(), VisibleCommandMode::None) << "a show with nothing to present is not kept";
  EXPECT_FALSE(group->IsViewActive());
  // False because nothing can be presented yet, but unlike Show() the request is kept: the view
  // counts as active and the first load presents it without a second call.
  EXPECT_FALSE(group->ActivateView("fb"));
  // Only the first source is started, and only once for the two calls; max stays untouched.
  EXPECT_EQ(journal, (std::vector<std::string>{"admob.Initialize"}));
  EXPECT_TRUE(group->IsViewActive());
  EXPECT_EQ(group->CurrentCandidateIndex(), -1);
  admob.Load();
  EXPECT_EQ(journal, (std::vector<std::string>{"admob.Initialize", "admob.ActivateView"}));
  EXPECT_EQ(group->CurrentCandidateIndex(), 0);
  EXPECT_TRUE(admob.showing);
}

// One native refresh period with the weak-fail threshold and the watchdog seconds it must lead to.
struct NativeCase {
  std::int32_t reload;
  int threshold;
  float timeout;
};

class BannerNativeThresholds : public RectFallbackTest, public ::testing::WithParamInterface<NativeCase> {};

TEST_P(BannerNativeThresholds, FollowTheNativeBannersRefreshPeriod) {
  FakeNativeBanner native(GetParam().reload);
  auto group = Banner({&admob}, &native);
  EXPECT_EQ(group->GetCurrentWeakFailThreshold(0), GetParam().threshold);
  EXPECT_FLOAT_EQ(group->GetCurrentWatchdogTimeoutSeconds(0), GetParam().timeout);
  // Index 1 is the plain view behind the native one; its values must stay the same whatever the
  // native period is.
  EXPECT_EQ(group->GetCurrentWeakFailThreshold(1), 1) << "AdMob";
  EXPECT_FLOAT_EQ(group->GetCurrentWatchdogTimeoutSeconds(1), 30);
}

// The threshold depends on the label, the time-out only on the kind of group. A period of 19 would
// give 2 under the label "Android" but gives 1 here, while 30 still gives 30 + 5 = 35 s.
TEST_F(RectFallbackTest, ANativeBannerNotLabelledAndroidKeepsThresholdOneButTheLongerTimeOut) {
  FakeNativeBanner native(19);
  auto group = Banner({&admob}, &native, "Native");
  EXPECT_EQ(group->GetCurrentWeakFailThreshold(0), 1);
  FakeNativeBanner slow(30);
  auto other = Banner({&admob}, &slow, "Native");
  EXPECT_FLOAT_EQ(other->GetCurrentWatchdogTimeoutSeconds(0), 35);
}

// 19 is the last period with threshold 2. The time-out is the period plus 5 but at least 30: 20
// gives 25, raised to 30, while 30 gives 35 and 40 gives 45.
INSTANTIATE_TEST_SUITE_P(ByTimeReload, BannerNativeThresholds,
                         ::testing::Values(NativeCase{19, 2, 30}, NativeCase{20, 1, 30}, NativeCase{30, 1, 35},
                                           NativeCase{40, 1, 45}),
                         [](const auto& info) { return "reload" + std::to_string(info.param.reload); });

struct PresetCase {
  std::int32_t preset;
  std::int32_t admob;
  std::int32_t max;
};

// The translations are static functions, so no engine fixture or group is needed.
class MrecPresets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(MrecPresets, TranslateIntoEachSdksNumbers) {
  EXPECT_EQ(MrecFallbackGroup::AdmobPositionOf(GetParam().preset), GetParam().admob);
  EXPECT_EQ(MrecFallbackGroup::MaxPositionOf(GetParam().preset), GetParam().max);
}

// The rows 7 and -1 lie outside the presets 0 to 6 and must give the same result as 6.
INSTANTIATE_TEST_SUITE_P(Table, MrecPresets,
                         ::testing::Values(PresetCase{0, 2, 0}, PresetCase{1, 0, 1}, PresetCase{2, 3, 2},
                                           PresetCase{3, 6, 3}, PresetCase{4, 4, 6}, PresetCase{5, 1, 7},
                                           PresetCase{6, 5, 8}, PresetCase{7, 5, 8}, PresetCase{-1, 5, 8}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so -1 is spelled "presetMinus1".
                           return "preset" + std::string(info.param.preset < 0 ? "Minus" : "") +
                                  std::to_string(std::abs(info.param.preset));
                         });

}  // namespace
}  // namespace tarn
