// The diamond badge's 30-second cycle and its claim, and the break-ad countdown.
#include "game/garage/timed_diamond_offer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/event_systems.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/drive/drive_test_support.h"
#include "game/save/user_inventory.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// The ad facade bound to a stand-in that hands rewarded ads and break-ad notices to the test.
class TimedOverlayTest : public testsupport::EngineTest {
 protected:
  // Each hook records its call, so tests can compare which requests were made and in what order. A
  // rewarded ad never plays: its reward action is kept, and the test decides when to run it, if at
  // all.
  void SetUp() override {
    engine::Engine::Boot();
    tarn::NetEventsHub* hub = tarn::NetHubLocator::Hub();
    ASSERT_NE(hub, nullptr);
    hub->RW_Show = [this](std::string_view pos, tarn::AdAction reward) {
      calls.push_back("RW_Show " + std::string(pos));
      rewards.push_back(std::move(reward));
      return true;
    };
    hub->FA_StopBreakAd = [this] { calls.emplace_back("FA_StopBreakAd"); };
    hub->BreakAd_SubNotifyBeforeShow = [this](const tarn::BreakAdNotice& notice) {
      calls.emplace_back("BreakAd_Sub");
      notices.push_back(notice);
    };
    hub->BreakAd_UnsubNotifyBeforeShow = [this](const tarn::BreakAdNotice& notice) {
      calls.emplace_back("BreakAd_Unsub");
      // SameAs has to match the notice from Awake even though the unsubscribing one carries a
      // different, empty function.
      std::erase_if(notices, [&](const tarn::BreakAdNotice& n) { return n.SameAs(notice); });
    };
    hub->MarkBound("TimedOverlayTest");
  }

  std::vector<std::string> calls;
  std::vector<tarn::AdAction> rewards;
  std::vector<tarn::BreakAdNotice> notices;
};

class DiamondOfferTest : public TimedOverlayTest {
 protected:
  void SetUp() override {
    TimedOverlayTest::SetUp();
    GameObject* root = GameObject::Create("Offer");
    offer = root->AddComponent<AutoDiamondReward>();
    GameObject* badgeObject = GameObject::CreateWith<engine::RectTransform>("Badge", root->transform());
    badge = static_cast<engine::RectTransform*>(badgeObject->transform());
    label = GameObject::CreateWith<engine::RectTransform>("Label", badge)->AddComponent<engine::Text>();
    fill = GameObject::CreateWith<engine::RectTransform>("Fill", badge)->AddComponent<engine::Image>();
    offer->parent = badge;
    offer->text = label;
    offer->fillImg = fill;
    // Lets Start run, so every test begins with the badge at hidePos.
    Step();
  }
  static int Diamonds() { return UserInventory::GetCurrencyValue(CurrencyType::Diamond); }
  // Runs until the offer shows; answers the game time it took.
  double RunUntilShown() {
    // Measured in game time, so time spent paused does not count toward the result.
    const float start = engine::Time::time();
    EXPECT_TRUE(engine::Engine::RunUntil([this] { return offer->isShowing(); }, 120.0));
    return engine::Time::time() - start;
  }

  AutoDiamondReward* offer = nullptr;
  engine::RectTransform* badge = nullptr;
  engine::Text* label = nullptr;
  engine::Image* fill = nullptr;
};

TEST_F(DiamondOfferTest, AnOfferEveryThirtySecondsSlidesInDrainsAndSlidesAway) {
  EXPECT_FLOAT_EQ(badge->anchoredPosition().x, 450.f) << "the badge waits out of view";
  EXPECT_FLOAT_EQ(badge->anchoredPosition().y, 902.f);
  // 29.9 s is just short of the 30 s wait; the next 0.2 s crosses it.
  RunFor(29.9);
  EXPECT_FALSE(offer->isShowing());
  RunFor(0.2);
  ASSERT_TRUE(offer->isShowing());
  EXPECT_GE(offer->value(), 1);
  EXPECT_LE(offer->value(), 4);
  EXPECT_EQ(label->text(), "CLAIM <color=yellow>X" + std::to_string(offer->value()) + "</color>");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);

  RunFor(0.55);
  EXPECT_NEAR(badge->anchoredPosition().x, 0.f, 1e-3) << "in place after half a second";
  // The drain has now run for about half of its 5 s, so the ring should be near the middle, clear
  // of both bounds.
  RunFor(2.5);
  EXPECT_GT(fill->fillAmount(), 0.f) << "the ring drains over 5 s";
  EXPECT_LT(fill->fillAmount(), 0.9f);
  EXPECT_GE(badge->localScale().x, 1.f);
  EXPECT_LE(badge->localScale().x, 1.15f + 1e-4f) << "the badge pulses";
  // The offer came at about 30 s, so its slide in ends near 30.5, the drain near 35.5 and the
  // slide out near 36. The clock now reads about 35.75, in the middle of the slide out, and the
  // next 0.5 s goes past its end.
  RunFor(2.6);
  EXPECT_TRUE(offer->isShowing()) << "sliding away";
  RunFor(0.5);
  EXPECT_FALSE(offer->isShowing());
  EXPECT_FLOAT_EQ(badge->anchoredPosition().x, 450.f);
  EXPECT_FLOAT_EQ(badge->localScale().x, 1.f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
  EXPECT_EQ(Diamonds(), 0);

  // The wait starts again from 0 once the offer is away (it left during the last half second).
  RunFor(29.5);
  // The clock is at about 65.75 s and the next offer is due near 66, 30 s after the last one left.
  EXPECT_FALSE(offer->isShowing());
  EXPECT_LT(RunUntilShown(), 0.55);
  EXPECT_TRUE(calls.empty()) << "no ad is asked for without a tap";
}

TEST_F(DiamondOfferTest, APausedGameStopsTheWaitAndTheOffer) {
  // 20 s of the wait are used up; the 60 paused seconds add nothing, so 10 remain.
  RunFor(20.0);
  engine::Time::set_timeScale(0.f);
  RunFor(60.0);
  EXPECT_FALSE(offer->isShowing());
  engine::Time::set_timeScale(1.f);
  EXPECT_NEAR(RunUntilShown(), 10.0, 0.05);
  // Half a second for the slide and half for the drain, so the pause catches a ring that has begun
  // to empty.
  RunFor(1.0);
  const float drained = fill->fillAmount();
  const float x = badge->anchoredPosition().x;
  engine::Time::set_timeScale(0.f);
  RunFor(30.0);
  EXPECT_TRUE(offer->isShowing());
  EXPECT_FLOAT_EQ(fill->fillAmount(), drained);
  EXPECT_FLOAT_EQ(badge->anchoredPosition().x, x);
}

TEST_F(DiamondOfferTest, TheDiamondsArePaidOnlyInTheRewardActionAndEndTheOffer) {
  // Tapped before the first offer, when isShowing_ is still false.
  offer->Callback_OnClick();
  EXPECT_TRUE(calls.empty()) << "no offer, no ad";
  RunUntilShown();
  // By now the badge pulses and the ring drains, so the reward has running tweens to cut off.
  RunFor(1.0);
  const int value = offer->value();
  offer->Callback_OnClick();
  ASSERT_EQ(calls, (std::vector<std::string>{"RW_Show auto_diamond"}));
  RunFor(0.5);
  EXPECT_EQ(Diamonds(), 0) << "asking for the ad pays nothing";
  EXPECT_TRUE(offer->isShowing());

  // Running the kept action plays the part of an ad watched to its reward.
  rewards.front()();
  EXPECT_EQ(Diamonds(), value);
  EXPECT_FALSE(offer->isShowing());
  EXPECT_FLOAT_EQ(badge->anchoredPosition().x, 450.f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
  EXPECT_FLOAT_EQ(offer->timer(), 0.f);
  // Long enough for the whole 6 s of an offer, so a tween that survived the claim would show.
  // These 6 s also count toward the new wait, which leaves 24.
  RunFor(6.0);
  EXPECT_FALSE(offer->isShowing()) << "the killed tweens do not come back";
  EXPECT_NEAR(RunUntilShown(), 24.0, 0.1);
}

TEST_F(DiamondOfferTest, AnAdWithoutItsRewardPaysNothingAndALateRewardPaysOnce) {
  RunUntilShown();
  // Read before the offer leaves, because the next one draws a value of its own.
  const int value = offer->value();
  offer->Callback_OnClick();
  // Just over the 6 s that an unclaimed offer lasts.
  RunFor(6.2);
  EXPECT_FALSE(offer->isShowing()) << "the offer left by itself";
  EXPECT_EQ(Diamonds(), 0);
  // The reward comes once the next offer shows: it pays the tapped offer and leaves the new one.
  RunUntilShown();
  rewards.front()();
  EXPECT_EQ(Diamonds(), value);
  // The new offer has another number, so the late reward does not switch it off.
  EXPECT_TRUE(offer->isShowing());
}

TEST_F(DiamondOfferTest, EveryOfferIsOneToFourDiamonds) {
  std::set<int> offered;
  // No time passes between Show and SetOff, so no tween gets to finish. With 200 even draws from
  // four values, the chance of missing a given one is about 1 in 10^25.
  for (int i = 0; i < 200; ++i) {
    offer->Show();
    offered.insert(offer->value());
    offer->SetOff();
  }
  EXPECT_EQ(offered, (std::set<int>{1, 2, 3, 4}));
}

class BreakAdDisplayTest : public TimedOverlayTest {
 protected:
  void SetUp() override {
    TimedOverlayTest::SetUp();
    GameObject* root = GameObject::Create("BreakAd");
    overlay = GameObject::Create("Overlay", root->transform());
    fill = GameObject::Create("Fill", overlay->transform())->AddComponent<engine::Image>();
    time = GameObject::Create("Time", overlay->transform())->AddComponent<engine::Text>();
    // Fields are set before the display wakes, as a scene build does.
    root->SetActive(false);
    display = root->AddComponent<AdBreakDisplay>();
    display->_breakAdUI = overlay;
    display->_fillCountDown = fill;
    display->_timeTxt = time;
    // Activation runs Awake, which subscribes to the notice and hides the overlay that was created
    // active.
    root->SetActive(true);
    Step();
  }
  void Notice(int seconds) {
    // Also checks that the display has exactly one subscription at this point.
    ASSERT_EQ(notices.size(), 1u);
    notices.front().fn("fa0_ms", seconds);
  }

  AdBreakDisplay* display = nullptr;
  GameObject* overlay = nullptr;
  engine::Image* fill = nullptr;
  engine::Text* time = nullptr;
};

TEST_F(BreakAdDisplayTest, ANoticeCountsDownTheWholeSecondsAndHidesWhenTheTimeIsUp) {
  EXPECT_EQ(calls, (std::vector<std::string>{"BreakAd_Sub"})) << "the display listens to the notice";
  EXPECT_FALSE(overlay->activeSelf());
  Notice(3);
  // No step is needed: the coroutine runs up to its first wait inside the notice call.
  EXPECT_TRUE(overlay->activeSelf());
  // Real time: the countdown goes on while the game is paused.
  engine::Time::set_timeScale(0.f);
  // The times count from the notice, and each pass runs only the difference: 0.5 s, then 1 s, then
  // 1 s.
  const struct {
    double at;
    const char* shown;
  } marks[] = {{0.5, "2"}, {1.5, "1"}, {2.5, "0"}};
  double now = 0.0;
  for (const auto& mark : marks) {
    RunFor(mark.at - now);
    now = mark.at;
    SCOPED_TRACE(mark.at);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_EQ(time->text(), mark.shown);
    // At the first mark 2.5 of 3 s are left, so the label reads "2" and the ring is at about 0.83.
    EXPECT_NEAR(fill->fillAmount(), (3.0 - mark.at) / 3.0, 0.02);
  }
  // Brings the total to 3.05 s, just past the end.
  RunFor(0.55);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(display->counting());
}

TEST_F(BreakAdDisplayTest, ASecondNoticeRestartsTheCountdownFromItsSeconds) {
  Notice(3);
  RunFor(2.0);
  // Comes with 1 s of the first countdown left; the new end lies 5 s from here.
  Notice(5);
  RunFor(0.5);
  // 4.5 s are left, which rounds down to 4 and fills 4.5 / 5 = 0.9 of the ring.
  EXPECT_EQ(time->text(), "4");
  EXPECT_NEAR(fill->fillAmount(), 0.9f, 0.02f);
  // 4.5 s into the second countdown, well after the first would have ended.
  RunFor(4.0);
  EXPECT_TRUE(overlay->activeSelf()) << "the first countdown's end does not hide the second";
  RunFor(0.6);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(BreakAdDisplayTest, ANoticeOfNoSecondsShowsNothing) {
  // The countdown starts and ends within this one call, so the overlay is checked without a step.
  Notice(0);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(display->counting());
  Notice(-4);
  Step();
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(BreakAdDisplayTest, GoingAwayStopsTheCountdownTheCycleAndTheSubscription) {
  Notice(3);
  // Stops the countdown but keeps the subscription, so the next notice still gets through.
  display->StopDisplay();
  EXPECT_FALSE(overlay->activeSelf());
  Notice(3);
  // Destroyed in mid-countdown, so OnDestroy has a running routine to stop.
  GameObject::Destroy(display->gameObject());
  Step();
  // The whole list is compared, so a missing, extra or reordered call fails the test.
  EXPECT_EQ(calls, (std::vector<std::string>{"BreakAd_Sub", "FA_StopBreakAd", "BreakAd_Unsub"}));
  EXPECT_TRUE(notices.empty()) << "the display's own handler was removed";
}

// The drive scene holds the badge over its HUD and the countdown overlay.
class DriveOffersTest : public testing::DriveTest {};

TEST_F(DriveOffersTest, TheDrivesBadgeOffersDiamondsEveryThirtySecondsOfPlay) {
  LoadDrive();
  // Error messages are searched for the names of the two roots, so errors about other objects do
  // not fail this test.
  for (const std::string& line : log.Messages(engine::LogType::Error))
    for (const char* root : {"DriveOffers", "Waypoints"})
      EXPECT_EQ(line.find(root), std::string::npos) << "the drive's offers and markers build cleanly: " << line;
  auto* offer = At("DriveOffers/DiamondOffer")->GetComponent<AutoDiamondReward>();
  ASSERT_NE(offer, nullptr);
  ASSERT_NE(At("DriveOffers/BreakAd")->GetComponent<AdBreakDisplay>(), nullptr);
  EXPECT_FALSE(At("DriveOffers/BreakAd/Overlay")->activeSelf());
  ASSERT_TRUE(engine::Engine::RunUntil([&] { return offer->isShowing(); }, 40.0));
  EXPECT_NEAR(engine::Time::time(), 30.0, 0.1);
  const int value = offer->value();
  // The balance is compared with its value before the tap, so the test does not depend on starting
  // from zero.
  const int before = UserInventory::GetCurrencyValue(CurrencyType::Diamond);
  // Clicking the badge object, not calling the method, also tests the wiring from the button to
  // the offer.
  ASSERT_GT(engine::ExecuteEvents::PointerClick(At("DriveOffers/DiamondOffer/Badge"), {}), 0);
  ASSERT_EQ(rewarded, (std::vector<std::string>{"auto_diamond"}));
  ASSERT_TRUE(pendingReward);
  pendingReward();
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Diamond), before + value);
  EXPECT_FALSE(offer->isShowing());
}

}  // namespace
}  // namespace game
