// Money in authored files: the sums the game makes of an amount saturate, and scene fields that hold
// an amount or a multiplier refuse a negative value or one too large for those sums.
#include "game/save/money.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/authored_file.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "game/drive/drive_scene.h"
#include "game/drive/scene_markers.h"
#include "game/events/time_trial_event.h"
#include "game/garage/cash_pickup.h"
#include "game/garage/reward_offer.h"
#include "game/garage/shop_manager.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(MoneyTest, SumsAndProductsSaturateAtTheIntsEnds) {
  EXPECT_EQ(money::Add(5, -3), 2);
  EXPECT_EQ(money::Add(kMax, 1), kMax);
  EXPECT_EQ(money::Add(kMin, -1), kMin);
  EXPECT_EQ(money::Add(kMax, kMax), kMax);
  EXPECT_EQ(money::Times(1250, 3), 3750);
  // The bonus adds a quarter, 600,000,000 to 750,000,000, and tripling gives 2,250,000,000, just
  // past the int maximum of 2,147,483,647.
  EXPECT_EQ(money::Times(750000000, 3), kMax) << "a tripled claim of 600,000,000 with its bonus";
  EXPECT_EQ(money::Times(-1000000, 5), -5000000);
  EXPECT_EQ(money::Times(kMin, 2), kMin);
  // Negating the lowest int gives 2,147,483,648, one more than int can hold, so even a factor of
  // -1 has to saturate.
  EXPECT_EQ(money::Times(kMin, -1), kMax);
}

// One authored money field of a scene component, a value written into it and whether it is refused.
struct SceneAmount {
  const char* name;
  // The text is left without its closing brace, so that the test can append the field and its
  // value to the same object.
  const char* component;  // a component entry without its value
  const char* field;
  long long value;
  bool refused;
  int (*read)(engine::GameObject*);  // the value the component holds after the build
};

// GoogleTest finds this overload by argument lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const SceneAmount& c, std::ostream* os) { *os << c.name; }

int WinCash(engine::GameObject* go) { return go->GetComponent<TimeTrialEvent>()->WinCash; }
int RequiredDiamond(engine::GameObject* go) { return go->GetComponent<ShopManager>()->requiredDiamond; }
int CashToBuy(engine::GameObject* go) { return go->GetComponent<ShopManager>()->cashToBuy; }
int PickupCash(engine::GameObject* go) { return go->GetComponent<Gold>()->_cashValue; }
int CameraCash(engine::GameObject* go) { return go->GetComponent<EventProperties>()->winCash; }

class SceneAmountTest : public testsupport::EngineTest, public ::testing::WithParamInterface<SceneAmount> {
 protected:
  void SetUp() override { RegisterDriveScene(); }
};

// Each case becomes a scene file with one inactive object named Probe, whose single component
// holds the field under test. The scene is loaded, the reported errors are collected, and the
// component is then read back through the case's own reader.
TEST_P(SceneAmountTest, ANegativeOrOversizedAmountKeepsTheDefaultAndIsReported) {
  const SceneAmount& c = GetParam();
  std::vector<engine::AuthoredFileError> errors;
  // Subscribed before the scene is loaded, because the errors are raised while its file is being
  // built.
  auto watch = engine::AuthoredFiles::Errors().Subscribe([&](const engine::AuthoredFileError& e) { errors.push_back(e); });
  // Inactive, so that only the fields are read and nothing of the drive needs to be there.
  const engine::JsonTree doc = engine::JsonTree::parse(std::string(R"({"objects": [{"name": "Probe", "active": false,
      "components": [)") + c.component + ", \"" + c.field + "\": " + std::to_string(c.value) + "}]}]}");
  // doc is captured by value, so the builder has its own copy whenever the scene manager runs it.
  engine::SceneManager::RegisterScene("Money", [doc] {
    std::string error;
    EXPECT_TRUE(engine::SceneFile::Build(doc, error, "Scenes/Money.json")) << error;
  });
  engine::SceneManager::LoadScene("Money");
  Step();
  engine::GameObject* probe = engine::GameObject::FindByPath("Probe");
  ASSERT_NE(probe, nullptr);
  // An accepted value must pass without any report and arrive unchanged; the checks further down
  // are for refused values.
  if (!c.refused) {
    EXPECT_TRUE(errors.empty()) << errors.front().Describe();
    EXPECT_EQ(c.read(probe), c.value);
    return;
  }
  // Fatal on a mismatch, since the next check reads errors[0].
  ASSERT_EQ(errors.size(), 1u);
  // Adding the missing brace makes the component text a complete object, from which the type name
  // for the expected message is read.
  const std::string type = engine::JsonTree::parse(std::string(c.component) + "}")["type"];
  // The expected range follows from the field's name: _minXGold and _maxXGold end in "XGold" and
  // are multipliers, 1 to 100, while the other fields are amounts, 0 to 10000000. A new multiplier
  // field with another ending would need its own branch here.
  EXPECT_EQ(errors[0].Describe(), "Scenes/Money.json: object \"Probe\", field \"" + type + "." + c.field +
                                      "\": must be a whole number from " +
                                      (std::string(c.field).ends_with("XGold") ? "1 to 100" : "0 to 10000000"));
  // This compares with the refused value and not with the default, so a new case needs a value
  // that differs from the field's default.
  EXPECT_NE(c.read(probe), c.value) << "the refused value is not taken";
}

// The cases sit close to the limits: 10,000,000 is taken and 10,000,001 refused, and 0 is a valid
// price but no valid multiplier. The last argument turns each name into part of the test's name,
// so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Hostile, SceneAmountTest,
    ::testing::Values(
        SceneAmount{"EventRewardAtTheIntsEnd", R"({"type": "TimeTrialEvent")", "WinCash", kMax, true, WinCash},
        SceneAmount{"TripledRewardTooLarge", R"({"type": "TimeTrialEvent")", "WinCash", 600000000, true, WinCash},
        SceneAmount{"NegativeEventReward", R"({"type": "TimeTrialEvent")", "WinCash", -1000000, true, WinCash},
        SceneAmount{"NegativeLoss", R"({"type": "TimeTrialEvent")", "LoseCash", -1, true,
                    [](engine::GameObject* go) { return go->GetComponent<TimeTrialEvent>()->LoseCash; }},
        SceneAmount{"LargestEventReward", R"({"type": "TimeTrialEvent")", "WinCash", money::kMaxAmount, false, WinCash},
        SceneAmount{"NegativeShopPrice", R"({"type": "ShopManager")", "requiredDiamond", -20, true, RequiredDiamond},
        SceneAmount{"FreeShopPack", R"({"type": "ShopManager")", "requiredDiamond", 0, false, RequiredDiamond},
        SceneAmount{"OversizedShopPack", R"({"type": "ShopManager")", "cashToBuy", 10000001, true, CashToBuy},
        SceneAmount{"NegativePickup", R"({"type": "Gold")", "_cashValue", -500, true, PickupCash},
        SceneAmount{"NegativeCameraReward", R"({"type": "EventProperties")", "winCash", -1, true, CameraCash},
        SceneAmount{"NegativeMultiplier", R"({"type": "MoreGold")", "_maxXGold", -3, true,
                    [](engine::GameObject* go) { return go->GetComponent<MoreGold>()->_maxXGold; }},
        SceneAmount{"ZeroMultiplier", R"({"type": "MoreGold")", "_minXGold", 0, true,
                    [](engine::GameObject* go) { return go->GetComponent<MoreGold>()->_minXGold; }},
        SceneAmount{"OversizedMultiplier", R"({"type": "MoreGold")", "_maxXGold", 1000, true,
                    [](engine::GameObject* go) { return go->GetComponent<MoreGold>()->_maxXGold; }}),
    [](const ::testing::TestParamInfo<SceneAmount>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
