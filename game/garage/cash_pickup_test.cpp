// Cash pickups in the real drive scene: the pay-out with its feedback, the half-hour rest on the
// device's wall clock across launches on one preference database, and the toast of a resting pickup.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/message_board.h"
#include "game/garage/cash_pickup.h"
#include "game/garage/magnet_coin_control.h"
#include "game/garage/reward_offer.h"
#include "game/save/time_wrapper.h"
#include "game/save/user_data_save.h"
#include "game/save/user_gold.h"
#include "game/save/user_inventory.h"
#include "testsupport/temp_folder.h"

namespace game {
namespace {

constexpr const char* kPickups = "Markers/Pickups/Gold/Golds";
constexpr std::int64_t kMinute = 60'000;

class CashPickupTest : public testing::DriveTest {
 protected:
  void SetUp() override { Launch(); }

  // A fresh start of the app on the same preference database, the local clock at localMs.
  void Launch(std::int64_t localMs = 0) {
    engine::Statics::ResetAll();
    engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(folder_.path() / "prefs.db"));
    if (localMs != 0) SetLocalClock(localMs);
    DriveTest::SetUp();
    LoadDrive();
  }
  // Ends the run as the app does when it goes to the background: everything stored is saved.
  static void Quit() { UserDataSave::SaveAllUserData(); }

  static void SetLocalClock(std::int64_t localMs) {
    const std::int64_t shift = localMs - TimeWrapper::GetCurrentMilliseconds();
    engine::WallClock::SetVirtual(engine::WallClock::NowUnixMilliseconds() + shift, engine::WallClock::UtcOffsetMinutes());
  }

  static Gold* Pickup(const std::string& name) {
    engine::GameObject* go = At(std::string(kPickups) + "/" + name);
    return go ? go->GetComponent<Gold>() : nullptr;
  }
  static bool Shown(const std::string& name, const std::string& child) {
    engine::GameObject* go = At(std::string(kPickups) + "/" + name + "/" + child);
    return go && go->activeSelf();
  }
  // Puts the car inside the pickup and lets the physics report it.
  void DriveInto(const std::string& name) {
    const engine::Vector3 at = At(std::string(kPickups) + "/" + name)->transform()->position();
    car()->transform()->set_position({at.x, 0.4f, at.z});
    FixedSteps(2);
  }
  void DriveAway() {
    car()->transform()->set_position({0.f, 0.4f, 0.f});
    FixedSteps(2);
  }
  static int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }

  testsupport::TempFolder folder_{"cash_pickups"};
};

TEST_F(CashPickupTest, AReadyPickupPaysOnceWithItsFeedbackAndThenRests) {
  ASSERT_NE(Pickup("Gold01"), nullptr);
  EXPECT_TRUE(Pickup("Gold01")->canClaim());
  EXPECT_TRUE(Shown("Gold01", "Flash"));
  EXPECT_FALSE(Shown("Gold01", "CountDown"));
  int changes = 0;
  auto counting = UserInventory::CurrencyChangedHandler().Subscribe([&](CurrencyType, int, int) { ++changes; });

  const std::int64_t before = TimeWrapper::GetCurrentMilliseconds();
  DriveInto("Gold01");
  const std::int64_t after = TimeWrapper::GetCurrentMilliseconds();
  EXPECT_EQ(Cash(), 500);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(GoldFly::instance()->_valueTxt->text(), "500");
  ASSERT_NE(MoreGold::instance(), nullptr);
  EXPECT_TRUE(MoreGold::instance()->isShow());
  EXPECT_EQ(MoreGold::instance()->currentValue(), 500);
  EXPECT_FALSE(Pickup("Gold01")->canClaim());
  EXPECT_FALSE(Shown("Gold01", "Flash"));
  EXPECT_TRUE(Shown("Gold01", "CountDown"));
  const std::int64_t readyAt = UserGold::GetGoldClaimData(Pickup("Gold01")->id()).dateTimeClaimCash;
  EXPECT_GE(readyAt, before + Gold::TIME_DELAY);
  EXPECT_LE(readyAt, after + Gold::TIME_DELAY);
  EXPECT_TRUE(Pickup("Gold02")->canClaim()) << "each pickup rests on its own";

  // The coins fly to the wallet on real time and go back to the pool.
  MagnetCoinControl* coins = MagnetCoinControl::Ins();
  ASSERT_NE(coins, nullptr);
  RunFor(3.0);
  EXPECT_EQ(coins->pooledCount(), coins->totalEmission);

  // Driving through it again pays nothing and says how long it still rests.
  DriveAway();
  EXPECT_TRUE(Heard("EarnCoin"));
  DriveInto("Gold01");
  EXPECT_EQ(Cash(), 500);
  EXPECT_TRUE(MessageBoard::instance()->currentMessage().starts_with("The gold will be available soon! 00:29:5"))
      << MessageBoard::instance()->currentMessage();
  // The count-down sign counts the rest down once a second.
  RunFor(1.5);
  EXPECT_TRUE(Pickup("Gold01")->_countDownTxt->text().starts_with("00:29:5"));
}

// The pickup draws with an instance of the ready or the resting material, queued after everything
// else; the shared materials stay as authored.
TEST_F(CashPickupTest, TheLookIsAnInstanceOfItsMaterialDrawnLast) {
  Gold* gold = Pickup("Gold01");
  ASSERT_NE(gold, nullptr);
  auto* renderer = gold->gameObject()->AddComponent<engine::MeshRenderer>();
  engine::Material show, hide;
  show.set_color(engine::Color::yellow());
  hide.set_color(engine::Color::black());
  gold->_goldRenderer = renderer;
  gold->_showMaterial = &show;
  gold->_hideMaterial = &hide;
  for (const bool ready : {true, false, true}) {
    SCOPED_TRACE(ready);
    gold->ToggleView(ready);
    EXPECT_TRUE(renderer->hasOwnMaterial());
    EXPECT_EQ(renderer->sharedMaterial->color(), ready ? show.color() : hide.color());
    EXPECT_EQ(renderer->sharedMaterial->renderQueue, 5000);
  }
  EXPECT_EQ(show.renderQueue, 2000);
  EXPECT_EQ(hide.renderQueue, 2000);
}

TEST_F(CashPickupTest, ObjectsOffTheVehicleLayerDoNotCollect) {
  engine::GameObject* ball = engine::GameObject::Create("Ball");
  ball->AddComponent<engine::Rigidbody>()->useGravity = false;
  ball->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  ball->transform()->set_position(At(std::string(kPickups) + "/Gold01")->transform()->position());
  FixedSteps(2);
  EXPECT_EQ(Cash(), 0);
  EXPECT_TRUE(Pickup("Gold01")->canClaim());
}

// A later launch at some time after the claim, and what it finds.
struct LaterLaunch {
  const char* name;
  std::int64_t afterClaimMs;
  bool ready;
  const char* toast;  // on driving through a resting pickup
};

class PickupRestTest : public CashPickupTest, public ::testing::WithParamInterface<LaterLaunch> {};

TEST_P(PickupRestTest, TheRestIsStoredAndCountsOnTheWallClockOfTheNextLaunch) {
  const LaterLaunch& later = GetParam();
  DriveInto("Gold01");
  ASSERT_EQ(Cash(), 500);
  const std::int64_t claimedAt = UserGold::GetGoldClaimData(Pickup("Gold01")->id()).dateTimeClaimCash - Gold::TIME_DELAY;
  Quit();

  Launch(claimedAt + later.afterClaimMs);
  EXPECT_EQ(Cash(), 500);
  EXPECT_EQ(Pickup("Gold01")->canClaim(), later.ready);
  EXPECT_EQ(Shown("Gold01", "Flash"), later.ready);
  EXPECT_EQ(Shown("Gold01", "CountDown"), !later.ready);
  EXPECT_EQ(Shown("Gold01", "Icon"), later.ready);
  EXPECT_TRUE(Pickup("Gold02")->canClaim());

  DriveInto("Gold01");
  if (later.ready) {
    EXPECT_EQ(Cash(), 1000);
  } else {
    EXPECT_EQ(Cash(), 500);
    EXPECT_EQ(MessageBoard::instance()->currentMessage(), later.toast);
    EXPECT_TRUE(log.Contains(std::string("[MessageBoard] ") + later.toast));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Launches, PickupRestTest,
    ::testing::Values(LaterLaunch{"HalfASecondLater", 500, false, "The gold will be available soon! 00:29:59"},
                      LaterLaunch{"TwentyNineMinutesLater", 29 * kMinute, false,
                                  "The gold will be available soon! 00:00:59"},
                      LaterLaunch{"HalfAnHourLater", 30 * kMinute, true, ""},
                      LaterLaunch{"ClockMovedADayAhead", 24 * 60 * kMinute, true, ""},
                      LaterLaunch{"ClockMovedBackAnHour", -60 * kMinute, false,
                                  "The gold will be available soon! 01:29:59"}),
    [](const ::testing::TestParamInfo<LaterLaunch>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
