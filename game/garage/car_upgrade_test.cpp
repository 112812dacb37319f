/*
 * Tests the garage panel and its star rating by building real UI objects and reading back texts,
 * fills, active flags, cash and stored levels. CarUpgradeTest makes one bar for each stat and is
 * reused by the parameterised charge cases, which call OnClickUpgrade directly, while a separate
 * test clicks the button itself. Ownership and levels are set before SetCarProperties, because the
 * bars draw them during that call. StarGroupTest needs no panel and builds its own five slots.
 */
#include "game/garage/car_upgrade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/save/game_stats.h"
#include "game/save/user_car.h"
#include "game/save/user_inventory.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

GameObject* UiObject(const std::string& name, GameObject* parent = nullptr) {
  return GameObject::CreateWith<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
}

// A stats panel as the scene lays it out: four bars, each with its texts, fills and upgrade button.
class CarUpgradeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    ASSERT_NE(GameStats::Ins(), nullptr);
    GameObject* root = UiObject("CarUpgrade");
    // The root stays inactive while the bars are wired, so their Awake waits until it is activated
    // at the end. Awake subscribes to the button only if _btnUpgrade is already set; woken
    // earlier, a bar would not react to a click.
    root->SetActive(false);
    panel = root->AddComponent<CarUpgrade>();
    for (UpgradeType type : {UpgradeType::TOP_SEEED, UpgradeType::ENGINE, UpgradeType::NITRO, UpgradeType::HANDLING}) {
      GameObject* bar = UiObject("Bar" + std::to_string(static_cast<int>(type)), root);
      GameObject* button = UiObject("Upgrade", bar);
      auto* element = bar->AddComponent<CarUpgradeElement>();
      element->_upgradeType = type;
      element->_value = UiObject("Value", bar)->AddComponent<engine::Text>();
      element->_level = UiObject("Level", bar)->AddComponent<engine::Text>();
      element->_currentValueFill = UiObject("Fill", bar)->AddComponent<engine::Image>();
      element->_newValueFill = UiObject("New", bar)->AddComponent<engine::Image>();
      element->_upgradeCost = UiObject("Cost", button)->AddComponent<engine::Text>();
      element->_btnUpgrade = button->AddComponent<engine::Button>();
      panel->_carUpgradeElements.emplace_back(element);
    }
    root->SetActive(true);
  }

  CarUpgradeElement* Bar(UpgradeType type) const {
    // The enum value serves as the index, which holds only while SetUp adds the bars in the order
    // of those values.
    return panel->_carUpgradeElements[static_cast<std::size_t>(type)].get();
  }
  static const GameStats::CarProperties& Car(const char* id) { return *GameStats::Ins()->GetCarPropertiesById(id); }
  static int Cash() { return UserInventory::GetCurrencyValue(CurrencyType::Cash); }

  CarUpgrade* panel = nullptr;
};

TEST_F(CarUpgradeTest, EachBarIsTheCarsStockValueAgainstTheBestCarOfTheCatalogue) {
  // The best values are there before a car is shown, because activating the root ran Awake. The
  // engine figure is torque divided by 100, so 12 stands for 1200.
  EXPECT_FLOAT_EQ(panel->BeastTopSpeed(), 330.f);
  EXPECT_FLOAT_EQ(panel->BeastEngine(), 12.f);
  EXPECT_FLOAT_EQ(panel->BeastNitro(), 2.f);
  EXPECT_FLOAT_EQ(panel->BeastHandling(), 1.6f);

  panel->SetCarProperties(Car("Car10"));
  // Car10 holds the best value of all four stats, so each bar is full.
  for (UpgradeType type : {UpgradeType::TOP_SEEED, UpgradeType::ENGINE, UpgradeType::NITRO, UpgradeType::HANDLING})
    EXPECT_FLOAT_EQ(Bar(type)->_currentValueFill->fillAmount(), 1.f) << static_cast<int>(type);

  panel->SetCarProperties(Car("Car01"));
  EXPECT_FLOAT_EQ(Bar(UpgradeType::TOP_SEEED)->_currentValueFill->fillAmount(), 180.f / 330.f);
  // A torque of 350 becomes 3.5, which against 12 fills about 0.29 of the bar; the text shows the
  // same scaled value with one decimal.
  EXPECT_FLOAT_EQ(Bar(UpgradeType::ENGINE)->_currentValueFill->fillAmount(), 3.5f / 12.f);
  EXPECT_FLOAT_EQ(Bar(UpgradeType::NITRO)->_currentValueFill->fillAmount(), 0.5f);
  EXPECT_EQ(Bar(UpgradeType::TOP_SEEED)->_value->text(), " <color=white><size=36>180.0");
  EXPECT_EQ(Bar(UpgradeType::ENGINE)->_value->text(), " <color=white><size=36>3.5");
  EXPECT_FALSE(Bar(UpgradeType::TOP_SEEED)->_newValueFill->gameObject()->activeSelf());
}

TEST_F(CarUpgradeTest, TheUpgradeIsOfferedForAnOwnedCarBelowItsCapWithItsPrice) {
  engine::PlayerPrefs::SetInt("Car01", 1);
  // Engine at 2 of 6 is below its cap and gets a price of the base plus two level steps, while
  // nitro at 6 of 6 gets no button.
  UserCar::SetUpgradeEngineLevel("Car01", 2);
  UserCar::SetUpgradeNitroLevel("Car01", 6);
  panel->SetCarProperties(Car("Car01"));
  CarUpgradeElement* engine = Bar(UpgradeType::ENGINE);
  EXPECT_TRUE(engine->_btnUpgrade->gameObject()->activeSelf());
  EXPECT_EQ(engine->_upgradeCost->text(), "320");
  EXPECT_EQ(engine->_level->text(), "2/6");
  EXPECT_FALSE(Bar(UpgradeType::NITRO)->_btnUpgrade->gameObject()->activeSelf()) << "at its cap";
  panel->SetCarProperties(Car("Car02"));
  EXPECT_FALSE(Bar(UpgradeType::ENGINE)->_btnUpgrade->gameObject()->activeSelf()) << "a locked car";
}

// One tap on the top-speed upgrade of the default car (cap 6, cost 200 + 10 per level).
struct UpgradeCase {
  const char* name;
  int level;          // stored before the tap
  int cashAtLayout;   // when the panel was laid out
  int cashAtTap;      // when the button is tapped
  float cashCost;     // the catalogue's base cost
  UpgradeOutcome outcome;
  int cashAfter;
  int levelAfter;
};

class CarUpgradeChargeTest : public CarUpgradeTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(CarUpgradeChargeTest, ATapChargesTheCostOnlyWhenAffordableAndBelowTheCap) {
  const UpgradeCase& c = GetParam();
  // The base cost changes before SetCarProperties because the bar copies it there; a later change
  // would not reach the tap.
  for (auto& cost : GameStats::Ins()->UpgradeCosts)
    if (cost.UpgradeType == UpgradeType::TOP_SEEED) cost.CashCost = c.cashCost;
  engine::PlayerPrefs::SetInt("Car01", 1);
  UserCar::SetUpgradeTopSpeedLevel("Car01", c.level);
  UserInventory::SetCurrency(CurrencyType::Cash, c.cashAtLayout, false, false);
  panel->SetCarProperties(Car("Car01"));
  // The balance is set again after layout, so a charge that relied on the earlier amount would
  // fail the BalanceFellAfterLayout case.
  UserInventory::SetCurrency(CurrencyType::Cash, c.cashAtTap, false, false);

  EXPECT_EQ(Bar(UpgradeType::TOP_SEEED)->OnClickUpgrade(), c.outcome);
  EXPECT_EQ(Cash(), c.cashAfter);
  EXPECT_EQ(UserCar::GetUpgradeTopSpeedLevel("Car01"), c.levelAfter);
  EXPECT_EQ(UserCar::GetUpgradeEngineLevel("Car01"), 0) << "only the tapped stat";
}

// ExactCash and OneShort mark the edge: 200 pays a cost of 200, and 199 does not.
// CostGrowsWithTheLevel pays 200 + 3 x 10 = 230 and leaves 770. PastTheCap expects a stored level
// of 9 to stay 9 and not drop to 6. FractionalCost takes 150 for a cost of 150.7 and leaves 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarUpgradeChargeTest,
    ::testing::Values(UpgradeCase{"ExactCash", 0, 200, 200, 200.f, UpgradeOutcome::Upgraded, 0, 1},
                      UpgradeCase{"OneShort", 0, 199, 199, 200.f, UpgradeOutcome::NotEnoughCash, 199, 0},
                      UpgradeCase{"CostGrowsWithTheLevel", 3, 1000, 1000, 200.f, UpgradeOutcome::Upgraded, 770, 4},
                      UpgradeCase{"BalanceFellAfterLayout", 0, 5000, 150, 200.f, UpgradeOutcome::NotEnoughCash, 150, 0},
                      UpgradeCase{"AtTheCap", 6, 10000, 10000, 200.f, UpgradeOutcome::AtMaxLevel, 10000, 6},
                      UpgradeCase{"PastTheCap", 9, 10000, 10000, 200.f, UpgradeOutcome::AtMaxLevel, 10000, 9},
                      UpgradeCase{"FractionalCost", 0, 200, 200, 150.7f, UpgradeOutcome::Upgraded, 50, 1}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return std::string(info.param.name); });

TEST_F(CarUpgradeTest, TheButtonBuysOneLevelAndAnElementWithoutACarDoesNothing) {
  // No car has been given yet, so the tap ends at the first check, before a level or the cash is
  // read.
  EXPECT_EQ(Bar(UpgradeType::HANDLING)->OnClickUpgrade(), UpgradeOutcome::NoCar);
  engine::PlayerPrefs::SetInt("Car01", 1);
  UserInventory::SetCurrency(CurrencyType::Cash, 1000, false, false);
  panel->SetCarProperties(Car("Car01"));
  CarUpgradeElement* handling = Bar(UpgradeType::HANDLING);
  ASSERT_TRUE(handling->_btnUpgrade->gameObject()->activeInHierarchy());
  // Goes through the pointer event, so it also proves that Awake subscribed the handler. The first
  // level costs 150, which leaves 850, and the redraw shows 160 for the next one.
  handling->_btnUpgrade->OnPointerClick({});
  EXPECT_EQ(UserCar::GetUpgradeHandlingLevel("Car01"), 1);
  EXPECT_EQ(Cash(), 850);
  EXPECT_EQ(handling->_upgradeCost->text(), "160");
}

// Stars given to a group of five slots, and the slots that show the full star.
struct StarCase {
  const char* name;
  int stars;
  std::vector<bool> full;
};

class StarGroupTest : public testsupport::EngineTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarGroupTest, SlotsBelowTheCountShowTheFullStarAndTheOthersTheEmptyOne) {
  GameObject* root = GameObject::Create("Stars");
  auto* group = root->AddComponent<StarGroup>();
  std::vector<GameObject*> empty, full;
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = GameObject::Create("Slot" + std::to_string(i), root->transform());
    // The order of creation matters: SetStar takes child 0 as the empty star and child 1 as the
    // full one.
    empty.push_back(GameObject::Create("Empty", slot->transform()));
    full.push_back(GameObject::Create("Full", slot->transform()));
  }
  group->SetStar(GetParam().stars);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(full[static_cast<std::size_t>(i)]->activeSelf(), GetParam().full[static_cast<std::size_t>(i)]) << i;
    // Fails when both stars of a slot are on or both are off, so each slot must show exactly one.
    EXPECT_NE(empty[static_cast<std::size_t>(i)]->activeSelf(), full[static_cast<std::size_t>(i)]->activeSelf()) << i;
  }
}

// Covers both ends of the range, and a count of 7 for five slots, which must fill them all.
INSTANTIATE_TEST_SUITE_P(Counts, StarGroupTest,
                         ::testing::Values(StarCase{"Four", 4, {true, true, true, true, false}},
                                           StarCase{"None", 0, {false, false, false, false, false}},
                                           StarCase{"AllFive", 5, {true, true, true, true, true}},
                                           StarCase{"MoreThanSlots", 7, {true, true, true, true, true}}),
                         [](const ::testing::TestParamInfo<StarCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
