/*
 * Checks the garage screens by opening them through UIAnyWhere and looking at the labels, panels
 * and camera they change. The fixture supplies a camera control with a home and a garage position,
 * and MakeScreen builds a screen with its panel and animation. Each test fills in the references
 * its screen needs before opening it, because the work is done in OnUIOpen.
 */
#include "game/garage/garage_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "game/garage/camera_test_support.h"
#include "game/garage/garage_test_support.h"
#include "game/save/user_event.h"
#include "game/state/camera_capture.h"

namespace game {
namespace {

using engine::GameObject;

class GarageScreensTest : public testing::GarageAssetsTest, public testing::CameraRig {
 protected:
  void SetUp() override {
    GarageAssetsTest::SetUp();
    MakeControl({Entry(EPositionType::Home, {0.f, 1.4f, -7.f}, {10.f, 200.f, 0.f}, true),
                 Entry(EPositionType::Garage, {0.f, 1.f, -6.f}, {5.f, 150.f, 0.f}, true)});
  }

  // A screen as the scene lays it out: its panel switched by its animation.
  template <class Screen>
  Screen* MakeScreen(EUIName name) {
    GameObject* root = GameObject::Create(ToString(name));
    // The root stays inactive while it is put together, so the screen first wakes with its name,
    // animation and panel already set. Activating it earlier would let it start under no proper
    // name.
    root->SetActive(false);
    GameObject* panel = GameObject::Create("Panel", root->transform());
    panel->SetActive(false);
    auto* animation = root->AddComponent<ScreenPanelSwitch>();
    animation->panel = panel;
    auto* screen = root->AddComponent<Screen>();
    screen->UIName = name;
    screen->Animation = animation;
    root->SetActive(true);
    return screen;
  }

  static engine::Text* Label(GameObject* parent, const char* name) {
    return GameObject::Create(name, parent->transform())->AddComponent<engine::Text>();
  }
};

struct CollectionCase {
  std::string name;
  int owned;
  std::string text;
};

class HomeCollectionTest : public GarageScreensTest, public ::testing::WithParamInterface<CollectionCase> {};

// Ten cars are in the catalogue, and the number owned varies by case while two of three challenges
// stay complete.
TEST_P(HomeCollectionTest, TheHomeScreenCountsOwnedCarsAgainstTheCatalogueAndChallengesAgainstTheEvents) {
  const CollectionCase& c = GetParam();
  GameStats stats = testing::TestCatalogue();
  stats.ListCarProperties.clear();
  for (int i = 1; i <= 10; ++i)
    stats.ListCarProperties.push_back(testing::TestCar("Car" + std::to_string(i), 1000.f, 200.f));
  WriteCatalogue(stats);
  for (int i = 1; i <= c.owned; ++i) engine::PlayerPrefs::SetInt("Car" + std::to_string(i), 1);
  // With three cars owned, Car10 holds 2 and must not count, so the label reads 3/10 and not 4/10.
  // With all ten owned it keeps its 1.
  engine::PlayerPrefs::SetInt("Car10", c.owned == 10 ? 1 : 2);  // only 1 means owned
  // The challenge total comes from the event prefabs found, so empty builders are enough to make
  // it 3.
  for (const char* event : {"gameevents/events/Event 1", "gameevents/events/Event 2", "gameevents/events/Event 3"})
    engine::Prefab::Register(event, [](GameObject*) {});
  UserEvent::CompleteEvent("event_a");
  UserEvent::CompleteEvent("event_b");

  auto* home = MakeScreen<HomeUI>(EUIName::HOME);
  home->_carCollection = Label(home->gameObject(), "CarCollection");
  home->_carChallenger = Label(home->gameObject(), "CarChallenger");
  UIAnyWhere::OpenPopup(EUIName::HOME);
  EXPECT_EQ(home->_carCollection->text(), c.text);
  EXPECT_EQ(home->_carChallenger->text(), "CHALLENGES: 2/3");
  EXPECT_TRUE(home->IsShow);
  EXPECT_TRUE(home->transform()->Find("Panel")->gameObject()->activeSelf());
  EXPECT_EQ(control->currentPositionType(), static_cast<int>(EPositionType::Home));
}

INSTANTIATE_TEST_SUITE_P(Owned, HomeCollectionTest,
                         ::testing::Values(CollectionCase{"Three", 3, "CARS: 3/10"},
                                           CollectionCase{"All", 10, "CARS: 10/10"},
                                           CollectionCase{"None", 0, "CARS: 0/10"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(GarageScreensTest, TheGarageAndCustomisationScreensSetTheCamera) {
  MakeScreen<GarageUI>(EUIName::GARAGE);
  MakeScreen<CustomizeUI>(EUIName::CUSTOMIZE);
  UIAnyWhere::OpenPopup(EUIName::GARAGE);
  EXPECT_EQ(control->currentPositionType(), static_cast<int>(EPositionType::Garage));

  // Drag is switched off first, so an active surface afterwards can only be the work of the
  // customisation screen.
  CameraControl::ToggleDrag(false);
  UIAnyWhere::OpenPopupAndCloseAllPopup(EUIName::CUSTOMIZE);
  EXPECT_TRUE(surface->gameObject()->activeSelf()) << "the customisation screen lets the player drag";
  // The garage screen can still be looked up after it is closed, because only its panel is hidden
  // and its own object stays active.
  EXPECT_FALSE(UIAnyWhere::Get(EUIName::GARAGE)->transform()->Find("Panel")->gameObject()->activeSelf());
}

TEST_F(GarageScreensTest, TheDailyLoginScreenFreezesTheLiveViewWhileOpen) {
  GameObject* bakeObject = GameObject::Create("CameraBake");
  // Kept inactive until its camera is assigned, so CameraBake does not wake without one.
  bakeObject->SetActive(false);
  auto* bake = bakeObject->AddComponent<CameraBake>();
  bake->_renderCamera = camera;
  bakeObject->SetActive(true);
  MakeScreen<DailyLoginUI>(EUIName::DAILY_LOGIN);
  MakeScreen<HomeUI>(EUIName::HOME);

  UIAnyWhere::OpenPopup(EUIName::DAILY_LOGIN);
  EXPECT_FALSE(camera->enabled());
  // Opening home closes the calendar, and that close is what turns the camera on again.
  UIAnyWhere::OpenPopupAndCloseAllPopup(EUIName::HOME);
  EXPECT_TRUE(camera->enabled());
}

}  // namespace
}  // namespace game
