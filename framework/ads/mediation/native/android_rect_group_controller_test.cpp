/*
 * Runs whole view groups against scripted ad units and checks what the game, the log and the SDK
 * bridge get to see. The fixture turns the public view events into short strings in views, which
 * the tests compare in order. Most tests call Load first, which clears the records so that only
 * later events count. The threaded tests either fire an instance's events from a second thread or
 * let a load answer late, then advance the main thread to see which of them reach the group.
 */
#include "framework/ads/mediation/native/android_rect_group_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/ads/api/net_event_system.h"
#include "framework/ads/mediation/native/native_test_fixture.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using NTS = NetTrackingSystem;

class AndroidRectGroupTest : public NativeAdsTest {
 protected:
  void SetUp() override {
    NativeAdsTest::SetUp();
    // Builds a handler that ignores the ad's details and records one fixed word.
    const auto note = [this](std::string what) { return [this, what](const AdInfo&) { views.push_back(what); }; };
    subs.push_back(NetEventSystem::OnRectLoaded().Subscribe(note("loaded")));
    subs.push_back(NetEventSystem::OnRectDisplayed().Subscribe(note("displayed")));
    subs.push_back(NetEventSystem::OnRectHidden().Subscribe(note("hidden")));
    subs.push_back(NetEventSystem::OnRectClicked().Subscribe(note("clicked")));
    subs.push_back(NetEventSystem::OnRectPaid().Subscribe([this](const AdInfo&, const AdValueInfo& value) {
      // std::to_string prints six decimals, so 0.0015 in dollars is recorded as
      // "paid:0.001500USD".
      views.push_back("paid:" + std::to_string(value.adRevenue) + value.currencyCode);
    }));
  }

  // The 10 and 30 come out again as timeShow and timeReload in the show call that the bridge
  // receives.
  static std::unique_ptr<Android_PUGroupController> Popup(bool disablePostInitReload = false) {
    return std::make_unique<Android_PUGroupController>(
        Android_PUInfo("pu-native", "native_popup", {}, {}, 10, 30, "pu_home", disablePostInitReload), "PopUp",
        "pu_home", "android_sdk");
  }
  static std::unique_ptr<Android_CLGroupController> Collapsible() {
    return std::make_unique<Android_CLGroupController>(
        Android_CLInfo("cl-native", "native_collap_45", {}, 8, 2, 30, true), "Collap", "android_collap",
        "android_sdk");
  }
  // A failed ASSERT leaves only this helper, not the calling test, and then the records are not
  // cleared.
  template <class Group>
  void Load(Group& group) {
    group.Initialize();
    ASSERT_TRUE(RunUntil([&] { return group.IsLoaded(); }));
    views.clear();
    tracked.clear();
  }
  // Needs a live instance. The reference belongs to that instance, so it must not be used after a
  // rebuild or destroy.
  template <class Group>
  static RectAdInstance::Events& EventsOf(Group& group) {
    return group.AndroidLogic()->Instance()->events();
  }

  std::vector<std::string> views;
};

// One refused pop-up: w and h matter only when placed is true, and detail must equal the text
// logged after "Show skipped. ".
struct PopupCheck {
  const char* name;
  bool placed;
  float w, h;
  TrackingReason reason;
  const char* detail;
};

class AndroidPopupShowCheck : public AndroidRectGroupTest, public ::testing::WithParamInterface<PopupCheck> {};

TEST_P(AndroidPopupShowCheck, APopupShowsOnlyOncePlacedWithAPositiveSize) {
  const PopupCheck& c = GetParam();
  auto pu = Popup();
  Load(*pu);
  // Without this call the logic has no rectangle at all, which is reported with a different reason
  // than a bad size.
  if (c.placed) pu->Pu_UpdatePos(12, 40, c.w, c.h);
  pu->Show("pu_home");
  EXPECT_FALSE(pu->IsShowing());
  EXPECT_EQ(CountLines(std::string("Show skipped. ") + c.detail), 1);
  EXPECT_TRUE(Tracked("_n_" + std::string(NTS::ReasonToken(c.reason))));
  // Activation is a second way to show and must meet the same check; only the log prefix differs.
  EXPECT_FALSE(pu->ActivateView("pu_home"));
  EXPECT_EQ(CountLines(std::string("Activate skipped. ") + c.detail), 1);
  // The refusal comes before the SDK call, so the bridge sees no show from either attempt.
  EXPECT_EQ(BridgeCalls("show"), 0u);
}

// The size 250.1256 is expected as 250.126 because the message keeps three decimals. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AndroidPopupShowCheck,
    ::testing::Values(PopupCheck{"NeverPlaced", false, 0, 0, TrackingReason::UpdatePositionRequired,
                                 "Popup layout has not been updated yet."},
                      PopupCheck{"NoWidth", true, 0, 250.1256f, TrackingReason::InvalidLayoutSize,
                                 "Popup layout size invalid. w=0, h=250.126"},
                      PopupCheck{"NegativeHeight", true, 300, -1, TrackingReason::InvalidLayoutSize,
                                 "Popup layout size invalid. w=300, h=-1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AndroidRectGroupTest, APlacedPopupShowsAtItsRectangleAlsoAfterItsInstanceWasBuiltAgain) {
  auto pu = Popup();
  // Placed before Initialize, so this call creates the logic, and the set-up that follows must
  // keep it and its rectangle.
  pu->Pu_UpdatePos(12, 40, 300, 250);
  Load(*pu);
  pu->Show("pu_home");
  ASSERT_TRUE(pu->IsShowing());
  pu->Hide();
  ASSERT_TRUE(pu->Rebuild()) << "the rebuild destroys the instance; its load builds a new one";
  ASSERT_TRUE(RunUntil([&] { return pu->IsLoaded(); }));
  // The position is not given again; the second show can match only if the stored rectangle was
  // pushed into the new instance.
  pu->Show("pu_home");
  const std::vector<nlohmann::json> shows = Shows();
  ASSERT_EQ(shows.size(), 2u);
  for (const nlohmann::json& show : shows) {
    EXPECT_EQ(show["xDp"], 12) << show.dump();
    EXPECT_EQ(show["yDp"], 40);
    EXPECT_EQ(show["adWidthDp"], 300);
    EXPECT_EQ(show["adHeightDp"], 250);
    EXPECT_EQ(show["layoutName"], "native_popup");
    EXPECT_EQ(show["timeShow"], 10);
    EXPECT_EQ(show["timeReload"], 30);
  }
}

TEST_F(AndroidRectGroupTest, TheCollapsiblesCloseButtonHidesItsGroup) {
  Script("cl-native", [](platform::AndroidAdsUnitScript& s) {
    s.show = std::vector<platform::AndroidAdsShowStep>{{"displayed", 0.2}, {"paid", 0.3}, {"closeButton", 2}};
  });
  auto cl = Collapsible();
  Load(*cl);
  cl->Show("");
  ASSERT_TRUE(cl->IsShowing()) << "a banner or collapsible is never refused by the layout check";
  ASSERT_TRUE(RunUntil([&] { return !cl->IsShowing(); }));
  // The script's last step is only the button press; "hidden" is the group's own answer to it.
  EXPECT_THAT(views, ElementsAre("displayed", "paid:0.001500USD", "hidden"));
  EXPECT_EQ(BridgeCalls("hide"), 1u);
  ASSERT_EQ(Shows().size(), 1u);
  EXPECT_EQ(Shows()[0]["mode"], "HEIGHT_45");
  EXPECT_EQ(Shows()[0]["timeClose"], 8);
  EXPECT_FALSE(cl->Expand(true)) << "only the native banner expands";
}

TEST_F(AndroidRectGroupTest, APopupWithoutReloadsLosesItsInstanceWhenItsFirstLoadFailsAndLoadsANewOne) {
  // Only the first load fails, so the instance built by the rebuild can succeed.
  Script("pu-native", [](platform::AndroidAdsUnitScript& s) { s.failLoads = 1; });
  auto pu = Popup(true);
  pu->Initialize();
  ASSERT_TRUE(RunUntil([&] { return pu->Metric().loadFailedCountTotal == 1; }));
  // The failure has been counted and the instance is already gone, as both happen within
  // OnLoadFailed.
  EXPECT_FALSE(pu->AndroidLogic()->HasAdInstance());
  EXPECT_EQ(CountLines("reason=DisablePostInitReload"), 1) << "Popup.DestroyAfterFirstFail";
  ASSERT_TRUE(pu->Rebuild());
  ASSERT_TRUE(RunUntil([&] { return pu->IsLoaded(); })) << "a fresh instance loads as for the first time";

  // AndroidLogic() gives a const pointer; the cast allows a second request straight at the logic,
  // without going through the group.
  const_cast<Android_PUGroupController::Logic*>(pu->AndroidLogic())->CreateAndLoad();
  EXPECT_GE(CountLines("SDK.RequestBlocked"), 1) << "no second load on a resolved instance";
  // This warning is logged although the load is blocked, because binding is tried before the
  // reload rule is tested.
  EXPECT_GE(CountLines("ListenToAdEvents skip. Already attached"), 1);
}

TEST_F(AndroidRectGroupTest, APaidViewWithoutACurrencyIsReportedInDollars) {
  Script("pu-native", [](platform::AndroidAdsUnitScript& s) {
    // Divided by a million this is 2.5, recorded below as 2.500000.
    s.revenueMicros = 2500000;
    s.currencyCode = "";
  });
  auto pu = Popup();
  pu->Pu_UpdatePos(0, 0, 300, 250);
  Load(*pu);
  pu->Show("pu_home");
  // Waits for the paid event itself, since it arrives some time after Show returns.
  ASSERT_TRUE(RunUntil([&] { return !views.empty() && views.back().starts_with("paid"); }));
  EXPECT_THAT(views, ElementsAre("displayed", "paid:2.500000USD"));
}

TEST_F(AndroidRectGroupTest, OperationsWithoutAnInstanceOnlyWarn) {
  auto cl = std::make_unique<Android_CLGroupController>(Android_CLInfo("", "", {}, 0, 0, 0, false), "Collap",
                                                        "android_collap", "android_sdk");
  // Never initialized, so there is no logic and the call ends in HasLogic.
  EXPECT_FALSE(cl->Expand(true));
  EXPECT_THAT(cl->GetDebugInfo(), HasSubstr("\n=== Android Rect Extra ===\nlogicCreated: False"));
  auto pu = Popup();
  pu->Initialize();
  // No time passes between Initialize and this check: the instance is built and bound inside that
  // call, before any load has answered.
  EXPECT_THAT(pu->GetDebugInfo(), HasSubstr("\nattach: attached\nidKey: pu-native\nhasAdInstance: True"));
}

class AndroidRectGroupThreadedTest : public AndroidRectGroupTest {};

TEST_F(AndroidRectGroupThreadedTest, ViewCallbacksFromTheJavaThreadReachTheGroupOnTheMainThread) {
  auto cl = Collapsible();
  Load(*cl);
  cl->Show("");
  views.clear();
  // Atomic because the handler would run on the other thread if the hand-over were broken, which
  // is the case being counted.
  std::atomic<int> offMain{0};
  subs.push_back(NetEventSystem::OnRectHidden().Subscribe([&](const AdInfo&) {
    if (!engine::Engine::IsMainThread()) ++offMain;
  }));
  RectAdInstance::Events& events = EventsOf(*cl);
  // info and value are locals of this thread and are gone when it ends, so the queued steps pass
  // only if they copied what they need.
  std::thread java([&events] {
    AndroidSDK::AdInfo info;
    info.mediationAdapter = "adapter.B";
    const AndroidSDK::AdValue value{1000000, std::string("EUR"), 0};
    events.OnAdClicked.Invoke(&info);
    events.OnPaidAdImpressionEvent.Invoke(&info, &value);
    events.OnAdClickCloseButtonEvent.Invoke(&info);
  });
  java.join();
  // The thread has finished and still nothing was recorded: the handlers only queued their work,
  // and Step runs it below in the order it was posted.
  EXPECT_TRUE(views.empty());
  Step(2);
  EXPECT_THAT(views, ElementsAre("clicked", "paid:1.000000EUR", "hidden"));
  EXPECT_FALSE(cl->IsShowing());
  EXPECT_EQ(offMain.load(), 0);
}

// A load the SDK answers after the game rebuilt the view reaches the destroyed instance, not the group.
TEST_F(AndroidRectGroupThreadedTest, ALoadAnsweredAfterARebuildNeverReachesTheGroup) {
  Script("cl-native", [](platform::AndroidAdsUnitScript& s) {
    // The first load is asked for at 0 and would answer at 1.0. The rebuild comes at 0.5, so its
    // own load answers at about 1.5. The checks run at 1.2, after the old answer and before the
    // new one.
    s.latency = 1.0;
    s.lateCallbacks = true;
  });
  auto cl = Collapsible();
  cl->Initialize();
  RunFor(0.5);
  ASSERT_TRUE(cl->Rebuild());
  RunFor(0.7);
  // Shows that the old answer really came; without this, the empty views below would prove
  // nothing.
  EXPECT_EQ(platform::SdkCalls::Count(platform::SimJavaBridge::kSdk,
                                      "callback:OverlayCollapseNativeAdCallback.onONACollapseLoaded"),
            1u)
      << "the first load's answer was delivered, late";
  EXPECT_TRUE(views.empty());
  EXPECT_FALSE(cl->IsLoaded());
  ASSERT_TRUE(RunUntil([&] { return cl->IsLoaded(); }, 5));
  EXPECT_THAT(views, ElementsAre("loaded")) << "only the new instance's load counts";
}

// Callbacks the Java side posted before the game destroyed their instance run after it: the group
// drops them.
TEST_F(AndroidRectGroupThreadedTest, CallbacksPostedBeforeTheInstanceWasDestroyedAreDropped) {
  auto cl = Collapsible();
  Load(*cl);
  // Used only by the thread joined below, before the rebuild destroys the instance it belongs to.
  RectAdInstance::Events& events = EventsOf(*cl);
  std::thread java([&events] {
    AndroidSDK::AdInfo info;
    const AndroidSDK::AdValue value{1000000, std::string("EUR"), 0};
    events.OnAdLoadedEvent.Invoke(&info);
    events.OnPaidAdImpressionEvent.Invoke(&info, &value);
    events.OnAdClickCloseButtonEvent.Invoke(&info);
  });
  java.join();
  // Runs before the queue is worked off. The waiting steps carry the old generation, so they are
  // dropped whether or not the new instance has been built by then.
  ASSERT_TRUE(cl->Rebuild()) << "destroys the instance whose callbacks wait in the queue";
  Step(2);
  EXPECT_THAT(views, ElementsAre()) << "no load, revenue or close of the old instance";
  ASSERT_TRUE(RunUntil([&] { return cl->IsLoaded(); }, 5));
  // The single entry belongs to the new instance; a leaked old step would add a second one.
  EXPECT_THAT(views, ElementsAre("loaded"));
}

}  // namespace
}  // namespace tarn::testing
