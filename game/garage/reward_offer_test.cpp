// The drive scene's reward feedback as the scene builds it: the multiplier offer paying only in the
// rewarded ad's reward action, and the toast line.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/message_board.h"
#include "game/garage/magnet_coin_control.h"
#include "game/garage/reward_offer.h"
#include "game/save/user_inventory.h"

namespace game {
namespace {

// Scene path of the offer's object; its claim button is looked up beneath it.
constexpr const char* kOffer = "Canvas/HUD/Rewards/MoreGold";

class RewardOfferTest : public testing::DriveTest {
 protected:
  // The scene has to be loaded before instance() is read, since the offer and its button are
  // components of that scene; without either, the asserts stop the test before a null is used.
  void SetUp() override {
    DriveTest::SetUp();
    LoadDrive();
    offer = MoreGold::instance();
    ASSERT_NE(offer, nullptr);
    claim = At(std::string(kOffer) + "/Claim")->GetComponent<engine::Button>();
    ASSERT_NE(claim, nullptr);
  }

  // A cash reward of the base amount, paid by its giver, and the offer that follows it.
  void Reward(int base) {
    // ShowAdsMoreGold takes the base as already paid, so the giver's payment is made here first;
    // the totals below count it once.
    UserInventory::ChangeCurrency(CurrencyType::Cash, base, true, false);
    MoreGold::ShowAdsMoreGold(base);
  }
  // Clicks through the button instead of calling Claim(), so that a button that is not
  // interactable is tested as the player meets it.
  void Tap() { claim->OnPointerClick({}); }
  static int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }

  MoreGold* offer = nullptr;
  engine::Button* claim = nullptr;
};

TEST_F(RewardOfferTest, TheOfferPaysTheMultipliedAmountOnlyInTheRewardAction) {
  EXPECT_FALSE(claim->interactable()) << "no offer before a reward";
  Reward(100);
  ASSERT_TRUE(offer->isShow());
  EXPECT_TRUE(claim->interactable());
  // The factor is random, so the expected amounts are worked out from the one drawn.
  const int x = offer->xValue();
  EXPECT_EQ(offer->_moreGoldTxt->text(), "<size=65>x<size=81>" + std::to_string(x));

  Tap();
  ASSERT_EQ(rewarded, (std::vector<std::string>{"auto_gold"}));
  // Time passes with the ad still unanswered, so a payment tied to a delay would show up here.
  RunFor(0.5);
  EXPECT_EQ(Cash(), 100) << "asking for the ad pays nothing";
  EXPECT_TRUE(offer->isShow());

  ASSERT_TRUE(pendingReward);
  pendingReward();
  // The giver's 100 plus the offer's 100 * x: with x = 3 the wallet holds 400.
  EXPECT_EQ(Cash(), 100 * (1 + x));
  EXPECT_FALSE(offer->isShow()) << "the reward closes the offer";
  EXPECT_FALSE(claim->interactable());
  // The flying amount is the extra cash alone, "300" for x = 3, without the base.
  EXPECT_EQ(GoldFly::instance()->_valueTxt->text(), std::to_string(100 * x));
  // Its coins fly as for any cash reward.
  RunFor(3.0);
  EXPECT_EQ(MagnetCoinControl::Ins()->pooledCount(), MagnetCoinControl::Ins()->totalEmission);
}

TEST_F(RewardOfferTest, AnAdWithoutItsRewardPaysNothingAndTheOfferRunsOut) {
  Reward(100);
  Tap();
  pendingReward = nullptr;  // closed early: the reward never comes
  // With a _duration of 5 this stops at 5.57 s, shortly before the expected end at 5.77 s; the 0.4
  // s below then step past it.
  RunFor(0.77 + offer->_duration - 0.2);
  EXPECT_TRUE(offer->isShow());
  EXPECT_LT(offer->_fill->fillAmount(), 0.2f);
  RunFor(0.4);
  EXPECT_FALSE(offer->isShow());
  EXPECT_FALSE(claim->interactable());
  EXPECT_EQ(Cash(), 100);
  // A tap on the closed offer asks for no ad.
  Tap();
  // The one request is from the tap made while the offer was open.
  EXPECT_EQ(rewarded.size(), 1u);
}

TEST_F(RewardOfferTest, ASecondRewardWhileTheOfferShowsOpensNoNewOne) {
  Reward(100);
  const int x = offer->xValue();
  Reward(40);
  EXPECT_EQ(offer->currentValue(), 100);
  EXPECT_EQ(offer->xValue(), x);
  Tap();
  pendingReward();
  // With x = 3 this is 100 + 40 + 300 = 440; multiplying the second reward as well would give
  // more.
  EXPECT_EQ(Cash(), 140 + 100 * x) << "the second reward is not multiplied";
  // Once closed, the next reward opens a new offer on its own amount.
  Reward(10);
  EXPECT_TRUE(offer->isShow());
  EXPECT_EQ(offer->currentValue(), 10);
}

TEST_F(RewardOfferTest, ARewardAfterItsOfferRanOutPaysThatOfferAndLeavesANewOneOpen) {
  Reward(100);
  const int x = offer->xValue();
  Tap();
  RunFor(0.77 + offer->_duration + 0.1);  // the ad is still showing when its offer runs out
  ASSERT_FALSE(offer->isShow());
  Reward(7);
  ASSERT_TRUE(offer->isShow());
  pendingReward();
  // With x = 3 this is 100 + 7 + 300 = 407. The late reward must use the amount and factor of the
  // offer that was tapped, although currentValue() is 7 by now.
  EXPECT_EQ(Cash(), 107 + 100 * x) << "the tapped offer's amount, not the new one's";
  EXPECT_TRUE(offer->isShow()) << "the new offer keeps counting down";
  EXPECT_EQ(offer->currentValue(), 7);
}

TEST_F(RewardOfferTest, TheMultiplierIsDrawnFromTheWholeRangeBothEndsIncluded) {
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) {
    // Each turn has to end with the reward that closes the offer; while one is open a further
    // reward is ignored and the same factor would be read again.
    Reward(1);
    drawn.insert(offer->xValue());
    Tap();
    pendingReward();
  }
  // With four equally likely factors, 200 draws miss one of them with a chance far below one in a
  // billion.
  EXPECT_EQ(drawn, (std::set<int>{2, 3, 4, 5}));
}

// The toast line of the drive scene.
class ToastTest : public testing::DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    LoadDrive();
    board = MessageBoard::instance();
    ASSERT_NE(board, nullptr);
  }
  MessageBoard* board = nullptr;
};

TEST_F(ToastTest, AToastShowsForItsRealTimeAndFitsItsText) {
  // Scaled time stands still from here, so a toast timed by it would never run out.
  engine::Time::set_timeScale(0.f);
  MessageBoard::ShowMessage("Hello there", 2.f);
  EXPECT_EQ(board->currentMessage(), "Hello there");
  EXPECT_EQ(board->_messageText->text(), "Hello there");
  const float width = board->_messageText->PreferredWidthOf("Hello there");
  // The two margin components are both added to the width: a text 120 wide with margins 10 and 15
  // needs 145.
  EXPECT_FLOAT_EQ(board->_messageContent->sizeDelta().x, width + board->_margin.x + board->_margin.y);
  RunFor(1.9);
  EXPECT_EQ(board->currentMessage(), "Hello there");
  RunFor(0.2);
  EXPECT_EQ(board->currentMessage(), "");
}

TEST_F(ToastTest, TheSameTextKeepsItsTimerAndADifferentOneRestartsIt) {
  MessageBoard::ShowMessage("First", 2.f);
  RunFor(1.5);
  // Repeated at 1.5 s and checked at 2.1 s: the first timer ends at 2.0 s, while a restarted one
  // would run until 3.5 s.
  MessageBoard::ShowMessage("First", 2.f);
  RunFor(0.6);
  EXPECT_EQ(board->currentMessage(), "") << "the repeat did not restart the timer";

  MessageBoard::ShowMessage("First", 2.f);
  RunFor(1.5);
  // The new text is shown at 1.5 s, is still there at 3.0 s, past the end of the first one, and is
  // gone at 3.6 s.
  MessageBoard::ShowMessage("Second", 2.f);
  RunFor(1.5);
  EXPECT_EQ(board->currentMessage(), "Second") << "a new text starts its own timer";
  RunFor(0.6);
  EXPECT_EQ(board->currentMessage(), "");
  const auto messages = log.Messages();
  // Three calls with "First" log two lines, because the repeat made while it was showing is not
  // logged.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "[MessageBoard] First"), 2);
}

}  // namespace
}  // namespace game
