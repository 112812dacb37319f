// Every payment site, killed right after it paid: the relaunch on the same preference database finds
// the payment and the record that stops it repeating, so the same reward never pays twice.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "game/drive/menu_controller.h"
#include "game/events/events_test_support.h"
#include "game/events/finish_event_gameplay.h"
#include "game/garage/cash_pickup.h"
#include "game/garage/daily_login_manager.h"
#include "game/garage/daily_login_stats.h"
#include "game/garage/mission_progression.h"
#include "game/garage/purchase_test_support.h"
#include "game/garage/reward_offer.h"
#include "game/save/user_customize.h"
#include "game/save/user_daily.h"
#include "game/save/user_data_save.h"
#include "game/save/user_event.h"
#include "game/save/user_gold.h"
#include "game/save/user_inventory.h"
#include "game/save/user_mission.h"
#include "testsupport/temp_folder.h"

namespace game {
namespace {

// Both currencies as one value, so a single comparison catches a payment in either of them, and
// also one that went to the wrong one.
struct Wallet {
  int cash = 0;
  int diamonds = 0;
  bool operator==(const Wallet&) const = default;
  // Adds what is owed to what was paid: {0, 0} + {1500, 0} is the balance expected once the
  // relaunch has paid a pending mission reward.
  Wallet operator+(const Wallet& o) const { return {cash + o.cash, diamonds + o.diamonds}; }
};

// Reads the live inventory, so after a relaunch it tells what came back from the database.
Wallet Balance() {
  return {UserInventory::GetCurrencyValue(CurrencyType::Cash), UserInventory::GetCurrencyValue(CurrencyType::Diamond)};
}

// GoogleTest finds this by its name and prints a failed comparison as "1500 cash, 0 diamonds" in
// place of raw bytes.
void PrintTo(const Wallet& w, std::ostream* os) { *os << w.cash << " cash, " << w.diamonds << " diamonds"; }

// A kill: the store goes without a save, as a killed process leaves the database, and the next launch
// reads it. Another save comes first, as an ad's counter or a settings change makes, which carries
// whatever was set by then.
template <class Fixture>
void KillAfterAnotherSave(Fixture& test) {
  // This is the harder case for a site that sets its payment before its record: the save would
  // take the payment to disk alone.
  engine::PlayerPrefs::Save();
  // The old launch's state has to go before Relaunch sets up the new one, or the checks could read
  // values still in memory.
  engine::Statics::ResetAll();
  test.Relaunch();
}

// A kill with nothing saved since the last save.
template <class Fixture>
void KillAtOnce(Fixture& test) {
  // With no save here, a site that changed the balance but did not save it loses the payment, and
  // the balance check after the relaunch fails.
  engine::Statics::ResetAll();
  test.Relaunch();
}

// One payment site of a scene's fixture: how to make it pay, and, after the relaunch, what must be on
// disk so that it does not pay again. owed: what was earned but not yet paid at the kill, which the
// relaunch pays.
template <class Fixture>
struct PaymentSite {
  // Becomes part of the test's name, so it has to be unique in its table and hold no spaces or
  // punctuation.
  const char* name;
  // The steps take the fixture as an argument because the tables are built before any fixture
  // exists. This one runs in the launch that is killed, expectRecorded in the launch after it.
  std::function<void(Fixture&)> pay;
  std::function<void(Fixture&)> expectRecorded;
  // Zero for sites that pay on the spot; the unfinished cinematics set it to 1500 cash.
  Wallet owed{};
  friend void PrintTo(const PaymentSite& site, std::ostream* os) { *os << site.name; }
};

// When the process dies after the payment: after some other save, or at once, so that only the site's
// own save can have taken the payment and its record to disk.
enum class Kill { AfterAnotherSave, AtOnce };

// A site and the kill that ends its launch: one row per site for each kill.
template <class Fixture>
struct KilledSite {
  PaymentSite<Fixture> site;
  Kill kill;
  // Kills and relaunches inside the same test process; the database file is what links the two
  // launches.
  void KillAndRelaunch(Fixture& test) const {
    if (kill == Kill::AtOnce) {
      KillAtOnce(test);
    } else {
      KillAfterAnotherSave(test);
    }
  }
  friend void PrintTo(const KilledSite& row, std::ostream* os) {
    *os << row.site.name << (row.kill == Kill::AtOnce ? " killed at once" : " killed after another save");
  }
};

// Crosses the sites with both kills, one kill after the other: the drive's 8 sites give 16 rows,
// the first 8 killed after another save and the last 8 at once.
template <class Fixture>
std::vector<KilledSite<Fixture>> UnderEachKill(std::initializer_list<PaymentSite<Fixture>> sites) {
  std::vector<KilledSite<Fixture>> rows;
  for (const Kill kill : {Kill::AfterAnotherSave, Kill::AtOnce})
    for (const PaymentSite<Fixture>& site : sites) rows.push_back({site, kill});
  return rows;
}

// The suffix keeps the two rows of a site apart, as in CashPickup and CashPickupKilledAtOnce;
// GoogleTest does not accept two tests of one name in a suite.
template <class Fixture>
std::string RowName(const ::testing::TestParamInfo<KilledSite<Fixture>>& info) {
  return std::string(info.param.site.name) + (info.param.kill == Kill::AtOnce ? "KilledAtOnce" : "");
}

// ---- the drive ----

class DrivePaymentKillTest;
using DrivePayment = PaymentSite<DrivePaymentKillTest>;

// The steps and the names drawn in from the base classes are public because the lambdas in the
// table below call them from outside the class.
class DrivePaymentKillTest : public testing::EventsTest,
                             public ::testing::WithParamInterface<KilledSite<DrivePaymentKillTest>> {
 public:
  using DriveTest::pendingReward;
  using EventsTest::Tap;

  // The first launch takes the same path as the later ones, so they differ just in what the
  // database holds.
  void SetUp() override { Relaunch(); }
  // A launch on the test's preference database.
  void Relaunch() {
    // The store has to be in place before the base SetUp, so that the launch starts from this
    // database. The path is the same each time, as folder_ lives as long as the test.
    engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(folder_.path() / "prefs.db"));
    EventsTest::SetUp();
  }

  // Wins the time trial and claims with the given button. A button that pays on the tap leaves no
  // pendingReward; one that waits for a reward callback leaves it there, and the callback is run
  // here.
  void ClaimTimeTrial(const char* button) {
    TimeTrialEvent* run = StartAndRunIntro<TimeTrialEvent>("TimeTrial_0");
    ASSERT_NE(run, nullptr);
    run->WinCash = 1000;
    manager->FinishEvent(true);
    ASSERT_TRUE(RunUntil([this] { return ResultOpen(); }));
    Tap(std::string(kCanvas) + "/Result/Screen/Success/" + button);
    // Emptied before it runs, so the same callback cannot be run a second time from the member.
    if (pendingReward) std::exchange(pendingReward, nullptr)();
  }
  static Gold* Pickup() {
    // Looked up afresh on each call, because a relaunch replaces the scene and a kept pointer
    // would belong to the old one.
    engine::GameObject* go = At("Markers/Pickups/Gold/Golds/Gold01");
    return go ? go->GetComponent<Gold>() : nullptr;
  }
  void DriveIntoPickup() {
    const engine::Vector3 at = Pickup()->transform()->position();
    // Takes the pickup's x and z but a height of its own; the fixed steps then let the game notice
    // that the car is there.
    car()->transform()->set_position({at.x, 0.4f, at.z});
    FixedSteps(2);
  }
  // Drives to the first waypoint mission's marker: the mission is done and its cinematic plays for
  // that long.
  void ReachProgressionMarker(double cinematicSeconds = 0.0) {
    GameManager* gm = GameManager::Ins();
    if (!gm) gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    // Without the remote list there is no chain and so no marker to reach.
    ASSERT_TRUE(gm->ApplyCustomConfig(R"({"missionProgressions":[{"missionId":1},{"missionId":2},{"missionId":3}]})"));
    auto* progression = At("Missions")->GetComponent<MissionProgression>();
    ASSERT_NE(progression, nullptr);
    // The scene had loaded before the list was applied, so the next mission is picked again.
    progression->LoadNextMissionProgression();
    progression->_currentKilometer = progression->RequireStart();
    FixedSteps(1);
    ASSERT_NE(progression->WayPoint(), nullptr);
    // Right on the marker, so the distance is 0 and the size of the radius does not matter.
    GameEventManager::TeleportCar(progression->WayPoint()->transform()->position(), engine::Quaternion::identity());
    FixedSteps(1);
    // The mission counts as done here, while the reward may still be pending: this is the gap the
    // cinematic rows are killed in.
    ASSERT_EQ(UserMission::GetMissionProgressionId(), 1);
    // The default of 0 stops right after the marker, 0.2 seconds is before the continue button
    // appears at 0.5, and 0.6 is after it.
    RunFor(cinematicSeconds);
    ASSERT_TRUE(At("Missions/Progression")->activeSelf()) << "the cinematic shows";
  }
  // The first mission is not offered again and its reward is not paid again after a second kill.
  void ExpectFirstProgressionMissionDone() {
    EXPECT_EQ(UserMission::GetMissionProgressionId(), 1);
    // Already includes a reward paid at the relaunch. The second kill saves nothing, so the
    // balance holds just when that payment was saved along with the removal of its pending mark.
    const Wallet relaunched = Balance();
    KillAtOnce(*this);
    EXPECT_EQ(Balance(), relaunched) << "the reward pays once";
  }

  testsupport::TempFolder folder_{"drive_payment_kill"};
};

TEST_P(DrivePaymentKillTest, TheRelaunchHasThePaymentAndItsRecord) {
  const DrivePayment& site = GetParam().site;
  const Wallet before = Balance();
  // A failed ASSERT inside a step leaves that step alone; this stops the test as well, so that it
  // does not go on to kill a launch that did not pay.
  ASSERT_NO_FATAL_FAILURE(site.pay(*this));
  const Wallet paid = Balance();
  // Keeps a row from passing by doing nothing. EventClaim has to change the balance itself;
  // ProgressionCinematic leaves it unchanged, and its owed 1500 makes the difference.
  ASSERT_NE(paid + site.owed, before) << "the site paid or owes";
  GetParam().KillAndRelaunch(*this);
  // For a payment on the spot the balance must be the same as before the kill; for a cinematic cut
  // short it must have grown by exactly 1500 cash.
  EXPECT_EQ(Balance(), paid + site.owed);
  site.expectRecorded(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, DrivePaymentKillTest,
    ::testing::ValuesIn(UnderEachKill<DrivePaymentKillTest>({
        DrivePayment{"EventClaim", [](DrivePaymentKillTest& t) { t.ClaimTimeTrial("Claim"); },
                     [](DrivePaymentKillTest&) {
                       // Two records go with the payment: the event counts as complete, and the
                       // number of the next time trial has moved from 0 to 1.
                       EXPECT_TRUE(UserEvent::HasCompleteEvent("TimeTrial_0"));
                       EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 1) << "the next time trial is offered";
                     }},
        DrivePayment{"EventTripleClaim", [](DrivePaymentKillTest& t) { t.ClaimTimeTrial("X3"); },
                     [](DrivePaymentKillTest&) {
                       EXPECT_TRUE(UserEvent::HasCompleteEvent("TimeTrial_0"));
                       EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 1);
                     }},
        DrivePayment{"CashPickup", [](DrivePaymentKillTest& t) { t.DriveIntoPickup(); },
                     [](DrivePaymentKillTest& t) {
                       // The lines after this use the pickup, so a missing one has to end the
                       // check here.
                       ASSERT_NE(t.Pickup(), nullptr);
                       EXPECT_FALSE(t.Pickup()->canClaim()) << "the pickup rests";
                       const Wallet relaunched = Balance();
                       // Drives into it a second time, so the rest is tested by its effect on the
                       // balance and not just by the flag.
                       t.DriveIntoPickup();
                       EXPECT_EQ(Balance(), relaunched) << "and pays nothing";
                     }},
        DrivePayment{"PickupMultiplier",
                     [](DrivePaymentKillTest& t) {
                       // The pickup comes first, since the multiplier is claimed on top of it; the
                       // extra is paid when the pending callback runs, and the balance is read
                       // after that.
                       t.DriveIntoPickup();
                       MoreGold::instance()->Claim();
                       ASSERT_TRUE(t.pendingReward);
                       std::exchange(t.pendingReward, nullptr)();
                     },
                     [](DrivePaymentKillTest& t) { EXPECT_FALSE(t.Pickup()->canClaim()); }},
        DrivePayment{"ProgressionContinue",
                     [](DrivePaymentKillTest& t) {
                       // Past the 0.5 second delay, so the continue button is there to be tapped.
                       // The tap pays, which is why this row owes nothing.
                       t.ReachProgressionMarker(0.6);
                       t.Tap("Missions/Progression/Continue");
                     },
                     [](DrivePaymentKillTest& t) { t.ExpectFirstProgressionMissionDone(); }},
        DrivePayment{"ProgressionCinematic", [](DrivePaymentKillTest& t) { t.ReachProgressionMarker(); },
                     [](DrivePaymentKillTest& t) { t.ExpectFirstProgressionMissionDone(); }, Wallet{1500, 0}},
        DrivePayment{"ProgressionCinematicPaused",
                     [](DrivePaymentKillTest& t) {
                       // Stopped in the middle of the cinematic, before the continue button shows,
                       // so the reward is still pending when the save comes.
                       t.ReachProgressionMarker(0.2);
                       UserDataSave::SaveAllUserData();  // the save of a pause
                     },
                     [](DrivePaymentKillTest& t) { t.ExpectFirstProgressionMissionDone(); }, Wallet{1500, 0}},
        DrivePayment{"DiamondCollected", [](DrivePaymentKillTest&) { MenuController::Ins()->DiamondCollect("7"); },
                     [](DrivePaymentKillTest&) { EXPECT_EQ(engine::PlayerPrefs::GetInt("DiamondCollected7"), 1); }},
    })),
    RowName<DrivePaymentKillTest>);

// ---- the garage ----

class GaragePaymentKillTest;
using GaragePayment = PaymentSite<GaragePaymentKillTest>;

// The garage counterpart of the drive's fixture, with its steps public for the same reason. Here a
// launch also has to load the garage, since the calendar and the shop are checked in its scene.
class GaragePaymentKillTest : public testing::GarageSceneTest,
                              public ::testing::WithParamInterface<KilledSite<GaragePaymentKillTest>> {
 public:
  using GarageSceneTest::Owned;
  using GarageSceneTest::Reward;
  using GarageSceneTest::ShowCar;
  using GarageSceneTest::Tap;

  void SetUp() override { Relaunch(); }
  // A launch on the test's preference database, run past the garage's first screen.
  void Relaunch() {
    engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(folder_.path() / "prefs.db"));
    GarageSceneTest::SetUp();
    LoadGarage();
  }
  // Days counted and claimed by earlier launches, on disk.
  static void SavedDays(int day, std::vector<int> claimed) {
    // Writes the saved days directly, so a test can start at day 7 without playing the six before
    // it.
    UserDaily::GetData().day = day;
    UserDaily::GetData().lastLogin = "12/29/2026";
    UserDaily::GetData().claimDays = std::move(claimed);
    UserDaily::Save();
    // Takes the days to disk; without it the reset in ClaimDay would drop them as a kill does.
    engine::PlayerPrefs::Save();
  }
  void ClaimDay(int day, const std::vector<int>& claimedBefore, const char* button) {
    SavedDays(day, claimedBefore);
    // Starts a fresh launch on the days just saved, so the garage finds them as it would after
    // real earlier logins, and the claim is made in that launch.
    engine::Statics::ResetAll();
    Relaunch();
    Tap(std::string("DailyLogin/") + button);
  }
  // The gift card an exchange owes is dealt again; the picked card pays once, also across another kill.
  void ExpectOwedGiftPaidOnce() {
    ASSERT_TRUE(At("Shop/Panel/Gift")->activeSelf()) << "the owed gift is offered again";
    // Taken after the relaunch and before the card is picked, so the difference below is the gift
    // alone, without the exchange's own cash.
    const Wallet before = Balance();
    Tap("Shop/Panel/Gift/Cards/Card1/Button");
    const Wallet paid = Balance();
    const Wallet prize{paid.cash - before.cash, paid.diamonds - before.diamonds};
    // Which prize lies under the card is not fixed, so any one of the three passes; a mix or a
    // double payment does not.
    EXPECT_TRUE((prize == Wallet{50000, 0} || prize == Wallet{30000, 0} || prize == Wallet{0, 20}));
    KillAtOnce(*this);
    EXPECT_EQ(Balance(), paid) << "the gift pays once";
    EXPECT_FALSE(At("Shop/Panel/Gift")->activeSelf()) << "and is not offered again";
  }
  static void ExpectClaimed(int day) {
    EXPECT_TRUE(UserDaily::IsClaim(day));
    auto* calendar = At("DailyLogin")->GetComponent<DailyLoginManager>();
    // No stats to claim is fine too, and the null check has to come before Day() is asked.
    EXPECT_FALSE(calendar->ClaimStats() && calendar->ClaimStats()->Day() == day) << "the day is not offered again";
  }

  testsupport::TempFolder folder_{"garage_payment_kill"};
};

// Unlike the drive's test this does not ask for a changed balance, because some sites pay with a
// car or a skin; their own checks look for it.
TEST_P(GaragePaymentKillTest, TheRelaunchHasThePaymentAndItsRecord) {
  const GaragePayment& site = GetParam().site;
  ASSERT_NO_FATAL_FAILURE(site.pay(*this));
  const Wallet paid = Balance();
  GetParam().KillAndRelaunch(*this);
  EXPECT_EQ(Balance(), paid + site.owed);
  site.expectRecorded(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, GaragePaymentKillTest,
    ::testing::ValuesIn(UnderEachKill<GaragePaymentKillTest>({
        GaragePayment{"DailyCash", [](GaragePaymentKillTest& t) { t.ClaimDay(1, {}, "ClaimAndReward"); },
                      [](GaragePaymentKillTest&) { GaragePaymentKillTest::ExpectClaimed(1); }},
        GaragePayment{"DailyDoubledCash",
                      [](GaragePaymentKillTest& t) {
                        t.ClaimDay(1, {}, "ClaimWithAd");
                        // The balance is read after this step, so the row covers the doubled claim
                        // in full and not just the tap.
                        t.Reward();
                      },
                      [](GaragePaymentKillTest&) { GaragePaymentKillTest::ExpectClaimed(1); }},
        GaragePayment{"DailyCar", [](GaragePaymentKillTest& t) { t.ClaimDay(7, {1, 2, 3, 4, 5, 6}, "Claim"); },
                      [](GaragePaymentKillTest&) {
                        GaragePaymentKillTest::ExpectClaimed(7);
                        // A car does not show in the wallet, so ownership is what proves that the
                        // payment reached the disk.
                        EXPECT_TRUE(GaragePaymentKillTest::Owned("Car04"));
                      }},
        GaragePayment{"DailySkin", [](GaragePaymentKillTest& t) { t.ClaimDay(3, {1, 2}, "Claim"); },
                      [](GaragePaymentKillTest&) {
                        GaragePaymentKillTest::ExpectClaimed(3);
                        const std::string skin = UserCustomize::GetUseId("Car01", EOptionType::Skin);
                        // An empty id would make the unlock check below meaningless. Together they
                        // ask for a skin that is both in use and unlocked.
                        EXPECT_FALSE(skin.empty());
                        EXPECT_TRUE(UserCustomize::IsUnlock("Car01", EOptionType::Skin, skin, 1));
                      }},
        GaragePayment{"ShopExchange",
                      [](GaragePaymentKillTest& t) {
                        // The purse is set to exactly 20, so the 0 expected after the relaunch
                        // shows that the price was saved along with the cash.
                        UserInventory::SetCurrency(CurrencyType::Diamond, 20, true, true);
                        t.Tap("Shop/Panel/Exchange");
                        t.Tap("Shop/Panel/Confirmation/Yes");
                      },
                      [](GaragePaymentKillTest&) { EXPECT_EQ(Balance().diamonds, 0) << "the diamonds went with it"; }},
        GaragePayment{"ShopExchangeGift",
                      [](GaragePaymentKillTest& t) {
                        // The same exchange as above, killed before a card is picked. The balance
                        // must first come back unchanged; the owed gift is picked afterwards, in
                        // the new launch.
                        UserInventory::SetCurrency(CurrencyType::Diamond, 20, true, true);
                        t.Tap("Shop/Panel/Exchange");
                        t.Tap("Shop/Panel/Confirmation/Yes");
                      },
                      [](GaragePaymentKillTest& t) { t.ExpectOwedGiftPaidOnce(); }},
        GaragePayment{"CarBoughtWithDiamonds",
                      [](GaragePaymentKillTest& t) {
                        // Exactly the price of the car, so 0 diamonds with the car owned shows
                        // that both halves of the purchase were saved.
                        UserInventory::SetCurrency(CurrencyType::Diamond, 50, true, true);
                        GaragePaymentKillTest::ShowCar("Car06");
                        t.Tap("Purchase/LockCarPanel/BuyButton");
                      },
                      [](GaragePaymentKillTest&) {
                        EXPECT_TRUE(GaragePaymentKillTest::Owned("Car06"));
                        EXPECT_EQ(Balance().diamonds, 0);
                      }},
    })),
    RowName<GaragePaymentKillTest>);

}  // namespace
}  // namespace game
