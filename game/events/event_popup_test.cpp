#include "game/events/event_popup.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "game/events/events_test_support.h"
#include "game/ui/loading/loading_manager.h"
#include "game/save/user_event.h"

namespace game {
namespace {

class EventPopupTest : public testing::EventsTest {
 protected:
  // Game time without offers until the idle offer shows.
  bool RunToIdleOffer() {
    return RunUntil([this] { return popup->event_IsActive; }, 40.0);
  }
  std::string CountDownText() const { return TextAt(std::string(kCanvas) + "/Popup/CountDown"); }
};

TEST_F(EventPopupTest, TheIdleOfferIsTheFirstTimeTrialInSlowMotionAndAcceptsItselfAfterFiveRealSeconds) {
  const double offeredAt = [&] {
    const float start = engine::Time::time();
    EXPECT_TRUE(RunToIdleOffer());
    return static_cast<double>(engine::Time::time() - start);
  }();
  EXPECT_NEAR(offeredAt, 20.0, 0.1) << "20 s of game time without an offer";
  EXPECT_EQ(popup->SelectedGameEvent()->EventId(), "TimeTrial_0");
  EXPECT_TRUE(manager->TeleportOldPosition());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), EventPopup::kSlowMotion);
  EXPECT_EQ(CountDownText(), "AUTOMATICAL ACCEPT QUEST IN <color=red>5 SECONDS</color>");
  EXPECT_EQ(TextAt(std::string(kCanvas) + "/Popup/Title"), "TIME TRIAL 1");
  EXPECT_EQ(TextAt(std::string(kCanvas) + "/Popup/Reward"), "REWARD <sprite=0> 1000");
  EXPECT_EQ(Count("gp_event_show_timetrial_0_0"), 1);

  RunFor(2.05);
  EXPECT_EQ(CountDownText(), "AUTOMATICAL ACCEPT QUEST IN <color=red>3 SECONDS</color>") << "real seconds";
  // The count-down's last seconds, then the overlay, which fades in on the crawling game time.
  ASSERT_TRUE(RunUntil([this] { return manager->IsPlayEvent(); }, 20.0));
  EXPECT_EQ(Count("gp_event_show_timetrial_0_0_yes"), 1);
  EXPECT_EQ(interstitials, std::vector<std::string>{"fa16_accept"});
  EXPECT_EQ(manager->CurrentGameEvent()->EventId(), "TimeTrial_0");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(popup->event_IsActive);
}

// The offer's slow motion gives back the time scale it found, not a plain 1.
TEST_F(EventPopupTest, GivingUpRestoresTheTimeScaleThereWasBefore) {
  engine::Time::set_timeScale(0.5f);
  ASSERT_TRUE(RunToIdleOffer());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), EventPopup::kSlowMotion);
  Tap(std::string(kCanvas) + "/Popup/GiveUp");
  EXPECT_EQ(interstitials, std::vector<std::string>{"fa15_give_up"});
  EXPECT_EQ(Count("gp_event_show_timetrial_0_0_no"), 1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(popup->event_IsActive);
  EXPECT_FALSE(manager->IsPlayEvent());
  RunFor(8.0);
  EXPECT_FALSE(manager->IsPlayEvent()) << "the count-down stopped with the answer";
}

// An interstitial facade that is not bound runs no completion; the offer must not leave the game
// crawling behind its overlay.
TEST_F(EventPopupTest, AnUnboundInterstitialStillStartsTheEventAndTheSceneGoesOn) {
  tarn::NetHubLocator::Hub()->FA_Show = nullptr;
  ASSERT_TRUE(RunToIdleOffer());
  Tap(std::string(kCanvas) + "/Popup/Accept");
  ASSERT_TRUE(RunUntil([this] { return manager->IsPlayEvent(); }, 20.0));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(popup->event_IsActive);
}

// The player leaves the drive while the accepted offer's overlay fades in: the overlay, which outlives
// the scene, must not stay over the next one, and no interstitial is asked for an event that cannot run.
TEST_F(EventPopupTest, AnOfferAcceptedAsItsSceneGoesLeavesNoOverlayAndAsksNoAd) {
  ASSERT_TRUE(RunToIdleOffer());
  Tap(std::string(kCanvas) + "/Popup/Accept");
  LoadingAnimationBase* overlay = LoadingManager::Get(std::string(LoadingConst::SPLASH));
  ASSERT_NE(overlay, nullptr);
  auto* fade = overlay->GetComponentInChildren<engine::CanvasGroup>(true);
  ASSERT_NE(fade, nullptr);
  engine::Object::DestroyImmediate(manager->gameObject()->transform()->root()->gameObject());
  engine::Time::set_timeScale(1.f);
  RunFor(5.0);
  EXPECT_TRUE(interstitials.empty());
  EXPECT_LT(fade->alpha(), 0.01f) << "the overlay stays over whatever comes next";
}

TEST_F(EventPopupTest, AMarkerOfTheEventOnOfferRestartsTheCountDownAndAnotherMarkerShowsNothing) {
  GameEventBase* timeTrial = Event("TimeTrial_0");
  GameEventBase* jump = Event("JumpChallenger_0");
  timeTrial->ActiveEventPopup();
  EXPECT_TRUE(popup->event_IsActive);
  EXPECT_FALSE(manager->TeleportOldPosition());
  RunFor(3.05);
  EXPECT_EQ(CountDownText(), "AUTOMATICAL ACCEPT QUEST IN <color=red>2 SECONDS</color>");
  timeTrial->ActiveEventPopup();
  EXPECT_EQ(popup->event_Time, 5) << "afresh from timeDisable";
  jump->ActiveEventPopup();
  EXPECT_EQ(popup->SelectedGameEvent(), timeTrial);
  EXPECT_TRUE(popup->CountDownRunning());
  EXPECT_EQ(Count("gp_event_show_jumpchallenger_0_0"), 0);
}

// The car's trigger dispatch hands an event marker to its event.
TEST_F(EventPopupTest, DrivingIntoAMarkerOffersItsEvent) {
  GameEventBase* jump = Event("JumpChallenger_0");
  GameEventManager::TeleportCar(jump->transform()->position() + engine::Vector3(0.f, 0.5f, 0.f),
                                engine::Quaternion::identity());
  ASSERT_TRUE(RunUntil([this] { return popup->event_IsActive; }, 2.0));
  EXPECT_EQ(popup->SelectedGameEvent(), jump);
  EXPECT_FALSE(manager->TeleportOldPosition()) << "a marker's event ends at the scene's start point";
  EXPECT_TRUE(popup->CountDownRunning());
  EXPECT_EQ(TextAt(std::string(kCanvas) + "/Popup/Title"), "JUMP CHALLENGE 1");
  EXPECT_EQ(Count("gp_event_show_jumpchallenger_0_0"), 1);
}

TEST_F(EventPopupTest, ADisplayedFullScreenAdRestartsTheIdleWaitAndTheBlockShowsNoOffer) {
  RunFor(15.0);
  popup->OnFsDisplay({});
  RunFor(15.0);
  EXPECT_FALSE(popup->event_IsActive);
  popup->DelayPopup();
  Event("TimeTrial_0")->ActiveEventPopup();
  EXPECT_FALSE(popup->event_IsActive);
  EXPECT_FALSE(popup->CountDownRunning());
  RunFor(2.1);
  Event("TimeTrial_0")->ActiveEventPopup();
  EXPECT_TRUE(popup->event_IsActive);
}

struct RemoteCase {
  std::string name;
  std::string config;
  int autoEventTime;
  int timeDisable;
  friend void PrintTo(const RemoteCase& c, std::ostream* os) { *os << c.name; }
};

class EventPopupRemoteTest : public testing::EventsTest, public ::testing::WithParamInterface<RemoteCase> {
 protected:
  void SetUp() override {
    customConfig = GetParam().config;
    testing::EventsTest::SetUp();
  }
};

// Remote values above 0 replace the idle wait and the count-down, truncated to whole seconds.
TEST_P(EventPopupRemoteTest, RemoteSettingsReplaceTheDefaults) {
  EXPECT_EQ(popup->autoEventTime, GetParam().autoEventTime);
  EXPECT_EQ(popup->timeDisable, GetParam().timeDisable);
}

INSTANTIATE_TEST_SUITE_P(
    Remote, EventPopupRemoteTest,
    ::testing::Values(RemoteCase{"Fractions", R"({"eventPopup_AutoEventTime": 7.9, "eventPopup_TimeDisable": 3.2})", 7, 3},
                      RemoteCase{"Zeros", R"({"eventPopup_AutoEventTime": 0, "eventPopup_TimeDisable": 0})", 20, 5},
                      RemoteCase{"Negative", R"({"eventPopup_AutoEventTime": -4, "eventPopup_TimeDisable": 9})", 20, 9},
                      // More seconds than an int holds ("practically never") cannot be counted: the defaults stay.
                      RemoteCase{"PastTheIntRange", R"({"eventPopup_AutoEventTime": 3e9, "eventPopup_TimeDisable": 1e12})", 20, 5}),
    [](const ::testing::TestParamInfo<RemoteCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game
