/*
 * Plays a time trial through to its result screen and checks the labels, the cash paid and the
 * state of the event afterwards. ResultScreenTest holds the shared steps: Open forces the reward
 * amounts and the outcome, and Labels reads a panel back. The derived fixtures reuse these steps
 * with their own cases for the tripled claim and for amounts that reach the int's limit.
 */
#include "game/events/finish_event_gameplay.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "game/events/events_test_support.h"
#include "game/save/user_event.h"
#include "game/save/user_inventory.h"

namespace game {
namespace {

// The labels are in panel order: base, bonus, total, last. plainPayment is what claim or retry
// should pay, not the tripled amount.
struct RewardCase {
  std::string name;
  bool success;
  int winCash;
  int loseCash;
  std::vector<std::string> labels;
  int plainPayment;
};

class ResultScreenTest : public testing::EventsTest, public ::testing::WithParamInterface<RewardCase> {
 protected:
  // The amounts are overwritten before FinishEvent because the screen reads them from the event as
  // it opens. The screen may take some frames to appear, hence the wait.
  void Open(bool success) {
    run = StartAndRunIntro<TimeTrialEvent>("TimeTrial_0");
    ASSERT_NE(run, nullptr);
    run->WinCash = GetParam().winCash;
    run->LoseCash = GetParam().loseCash;
    manager->FinishEvent(success);
    ASSERT_TRUE(RunUntil([this] { return ResultOpen(); }));
    screen = manager->_finishEventGameplay.get();
  }
  // The last label's name depends on the panel: Triple on success, Again on failure.
  std::vector<std::string> Labels(const char* panel, const char* last) const {
    std::vector<std::string> out;
    for (const char* label : {"Base", "Bonus", "Total", last})
      out.push_back(TextAt(std::string(kCanvas) + "/Result/Screen/" + panel + "/" + label));
    return out;
  }
  TimeTrialEvent* run = nullptr;
  FinishEventGameplay* screen = nullptr;
};

TEST_P(ResultScreenTest, TheLabelsAndThePlainChoicePayOnce) {
  const RewardCase& c = GetParam();
  Open(c.success);
  EXPECT_EQ(Count("gp_event_play_timetrial_0_0_" + std::string(c.success ? "True" : "False")), 1);
  EXPECT_EQ(c.success ? Labels("Success", "Triple") : Labels("Fail", "Again"), c.labels);
  const int cash = UserInventory::GetCurrencyValue(CurrencyType::Cash);
  const std::string button = c.success ? "/Result/Screen/Success/Claim" : "/Result/Screen/Fail/Retry";
  Tap(std::string(kCanvas) + button);
  // Calls the handler directly, since the first tap has already closed the screen. It must neither
  // pay again nor reset or retry the event again.
  c.success ? screen->OnClickMissOut() : screen->Fail_OnClickRetry();  // a late second tap
  EXPECT_EQ(interstitials.back(), "fa12_gf");
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), cash + c.plainPayment) << "one payment";
  EXPECT_FALSE(ResultOpen());
  EXPECT_EQ(manager->IsPlayEvent(), !c.success) << "a claim ends the event, a retry restarts it";
}

// With 1003 the bonus is 1003 / 4 = 250, the total 1253 and the triple 3759, which shows the
// fraction being dropped before tripling. The lost run sets WinCash to 1000 as well, so paying
// from the wrong field would show up.
INSTANTIATE_TEST_SUITE_P(
    Rewards, ResultScreenTest,
    ::testing::Values(RewardCase{"WinThousand", true, 1000, 0, {"+1000", "+250", "+1250", "+3750"}, 1250},
                      RewardCase{"WinThousandThree", true, 1003, 0, {"+1003", "+250", "+1253", "+3759"}, 1253},
                      RewardCase{"LoseTwoHundred", false, 1000, 200, {"+200", "+0", "+200", "+200"}, 200}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return info.param.name; });

// A fixture of its own gives this test its own parameter list; on ResultScreenTest it would also
// run for the lost case, which has no X3 choice.
class TripleClaimTest : public ResultScreenTest {};

TEST_P(TripleClaimTest, TheTripledRewardIsPaidOnlyWhenTheAdGrantsIt) {
  Open(true);
  const int cash = UserInventory::GetCurrencyValue(CurrencyType::Cash);
  Tap(std::string(kCanvas) + "/Result/Screen/Success/X3");
  EXPECT_EQ(rewarded, std::vector<std::string>{"x3_finish"});
  EXPECT_TRUE(ResultOpen()) << "no reward yet: the screen stays";
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), cash);
  ASSERT_TRUE(pendingReward);
  // Taken out of the fixture so the same grant can be run twice. The second run finds the screen
  // closed and must add nothing, so the balance rises by 3750 and not 7500.
  tarn::AdAction reward = std::move(pendingReward);
  reward();
  reward();
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), cash + 3750);
  EXPECT_FALSE(ResultOpen());
  EXPECT_FALSE(manager->IsPlayEvent());
  // Winning once moves the time trial's number from 0 to 1.
  EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 1);
}

// This test reads neither the labels nor plainPayment, so both are left empty or zero.
INSTANTIATE_TEST_SUITE_P(Rewards, TripleClaimTest,
                         ::testing::Values(RewardCase{"WinThousand", true, 1000, 0, {}, 0}),
                         [](const ::testing::TestParamInfo<RewardCase>& info) { return info.param.name; });

// A reward set past what an event file may hold: the bonus, the total and the tripled claim stop at the
// int's end instead of wrapping.
class SaturatedRewardTest : public ResultScreenTest {};

TEST_P(SaturatedRewardTest, TheLabelsAndTheTripledClaimStopAtTheIntsEnd) {
  const RewardCase& c = GetParam();
  Open(true);
  EXPECT_EQ(Labels("Success", "Triple"), c.labels);
  Tap(std::string(kCanvas) + "/Result/Screen/Success/X3");
  ASSERT_TRUE(pendingReward);
  // Empties pendingReward before running the reward, so it cannot be granted a second time from
  // the fixture.
  std::exchange(pendingReward, nullptr)();
  // Checks the balance itself and not the gain, because adding the capped payment to the cash
  // already held must stop at the same limit.
  EXPECT_EQ(UserInventory::GetCurrencyValue(CurrencyType::Cash), std::numeric_limits<int>::max());
}

// In the first case the total already reaches the limit, as the maximum plus its quarter does not
// fit. In the second, 600000000 + 150000000 = 750000000 still fits, and only the tripled
// 2250000000 passes 2147483647 and is capped.
INSTANTIATE_TEST_SUITE_P(
    Rewards, SaturatedRewardTest,
    ::testing::Values(RewardCase{"IntsEnd",
                                 true,
                                 std::numeric_limits<int>::max(),
                                 0,
                                 {"+2147483647", "+536870911", "+2147483647", "+2147483647"},
                                 0},
                      RewardCase{"TripledPastTheInt", true, 600000000, 0,
                                 {"+600000000", "+150000000", "+750000000", "+2147483647"}, 0}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game
