/*
 * Loads the garage scene with stubbed ads and checks what a player would find there: the car on
 * show, the stored keys, the opened screens and the tracked events. Tests write PlayerPrefs first,
 * because the garage reads them as it loads, then call LoadGarage, put recording screens in place
 * with MakeScreens where screens matter, and act on garage(). RunFor moves time on for delayed
 * effects such as reveals, the save of a repaired body and scene changes. Results are read from
 * the fixture's lists, which keep growing through a test unless it clears them, so an exact
 * comparison covers everything recorded since the start.
 */
#include "game/garage/home_garage.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "framework/common/load_scene_manager.h"
#include "game/drive/drive_scene.h"
#include "game/drive/vehicle_controller.h"
#include "game/garage/car_health.h"
#include "game/garage/car_upgrade.h"
#include "game/garage/home_garage_test_support.h"
#include "game/garage/splash_curtain.h"
#include "game/save/game_stats.h"
#include "game/state/car_parts.h"
#include "game/state/game_manager.h"
#include "game/ui/loading/anim_load_scene.h"
#include "game/ui/scrollers/snap_scroll.h"

namespace game::testing {
namespace {

using engine::PlayerPrefs;

// No LaterLaunch here: the empty preferences are what makes this a first run. The second
// LoadGarage in the same test keeps those preferences and so plays the part of the next launch.
TEST_F(GarageTest, AFreshInstallWritesTheDefaultsOnceAndRevealsTheDefaultCar) {
  LoadGarage();
  MakeScreens();
  EXPECT_EQ(PlayerPrefs::GetInt("GameStatus"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentGraphicsLevel"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("DistanceUnit"), "KM");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundFxVolume"), 0.75f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("AudioVolume"), 0.75f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("CarViewDistanceMultiplier"), 1.f);
  EXPECT_EQ(PlayerPrefs::GetInt("MainGarageOpenedNew"), 1);
  const GameStats::CarProperties* car = GameStats::Ins()->GetCarPropertiesById("Car01");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(PlayerPrefs::GetString("CurrentCarID"), "Car01");
  EXPECT_EQ(PlayerPrefs::GetInt("Car01"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Car01CurrentSuspensionHeightValue"), car->stockSuspensionHeight);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Car01CurrentCamberValue"), car->stockCamber);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Car01StockCarViewDistance"), car->stockCarViewDistance);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Car01CurrentCarPointMultiplier"), car->stockLevelPointMultiplier);
  EXPECT_EQ(TheManager::currentCarID(), "Car01");
  EXPECT_EQ(ActiveCars(), std::vector<int>{0});
  EXPECT_EQ(garage()->cars.size(), GameStats::Ins()->ListCarProperties.size());
  ASSERT_FALSE(garage()->listCarOptions.empty());
  EXPECT_TRUE(garage()->listCarOptions[0]->selectFrame->activeSelf());
  EXPECT_FALSE(garage()->listCarOptions[1]->selectFrame->activeSelf());
  EXPECT_TRUE(garage()->listCarOptions[1]->lockObj->activeSelf());
  // The whole list is compared before time moves on, so the default car's event must not have been
  // sent yet; it is counted after the reveal has run.
  EXPECT_EQ(events, std::vector<std::string>{"gamestep_completeload"});

  // The reveal ends on the unlock screen; the home screen does not open by itself.
  RunFor(4.0);
  EXPECT_TRUE(Opened(EUIName::UNLOCK_CAR));
  EXPECT_FALSE(Opened(EUIName::HOME));
  EXPECT_EQ(Count(events, "gamestep_cardefault"), 1);
  // Confirmed twice on purpose: the second call must not add another claim event.
  garage()->UnlockViewOK();
  garage()->UnlockViewOK();
  EXPECT_EQ(Count(events, "gamestep_car1 value=0"), 1) << "the first claim is tracked once";

  // The next wake is a later launch: nothing of the first run again.
  LoadGarage();
  RunFor(2.0);
  // The count went from 1 to 2, which proves that the second load did run its opening code; the
  // unchanged event counts below would mean little without it.
  EXPECT_EQ(PlayerPrefs::GetInt("MainGarageOpenedNew"), 2);
  EXPECT_EQ(Count(events, "gamestep_completeload"), 1);
  EXPECT_EQ(Count(events, "gamestep_cardefault"), 1);
}

TEST_F(GarageTest, AShowingCarKeyShowsThatCarOnTheGarageScreenAndIsDeleted) {
  LaterLaunch();
  PlayerPrefs::SetInt("Car02", 1);
  PlayerPrefs::SetString("Showing Car", "Car02");
  // The first day's reward is claimed already, so no calendar opens in front of the garage screen.
  PlayerPrefs::SetString("UserDaily", R"({"claimDays": [1], "lastLogin": "", "day": 0})");
  std::vector<float> fades;
  // Installed before the load so that a fade asked for while the garage starts is caught. The
  // second callback notes the seconds it is given, and exactly one request of 0.1 is expected at
  // the end.
  SplashCurtain::Install({[] { return true; }, [&fades](float seconds) { fades.push_back(seconds); }});
  LoadGarage();
  MakeScreens();
  RunFor(0.5);
  EXPECT_EQ(TheManager::currentCarID(), "Car02");
  // Car ids count from 01 while indices count from 0, so Car02 is index 1.
  EXPECT_EQ(ActiveCars(), std::vector<int>{1});
  // The key is a one-time request: left in place, it would choose the car again on the next load.
  EXPECT_FALSE(PlayerPrefs::HasKey("Showing Car"));
  EXPECT_TRUE(Opened(EUIName::GARAGE));
  EXPECT_FALSE(Opened(EUIName::HOME));
  EXPECT_EQ(fades, std::vector<float>{0.1f});
  EXPECT_TRUE(events.empty()) << "no first-run event on a later launch";
}

TEST_F(GarageTest, AGarageEnteredWithTheListenerPausedLiftsThePauseAndIsHeard) {
  LaterLaunch();
  engine::AudioListener::set_pause(true);  // as a menu elsewhere left it
  struct Heard {
    std::string clip;
    float volume;
  };
  std::vector<Heard> heard;
  // Subscribed before the load, since the music starts with the scene, and the handle stays in
  // scope so that the listening lasts through the test.
  auto hearing = engine::AudioSource::played().Subscribe([&heard](const engine::AudioSource& source) {
    // The audible volume is worked out at the moment of the play, so the check below speaks of the
    // music's start and not of the state a second later.
    heard.push_back({source.clip()->name(), engine::AudioListener::Heard(source.volume)});
  });
  LoadGarage();
  RunFor(1.0);
  EXPECT_FALSE(engine::AudioListener::pause());
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front().clip, "GarageMusic");
  EXPECT_GT(heard.front().volume, 0.f) << "the music is heard from its start";
  const engine::AudioSource* music = nullptr;
  for (const engine::AudioSource* source : engine::FindObjectsOfType<engine::AudioSource>())
    if (source->clip() && source->clip()->name() == "GarageMusic") music = source;
  ASSERT_NE(music, nullptr);
  // One second was run; asking for more than half of it shows that playback advances without
  // depending on the exact frame in which it began.
  EXPECT_GT(music->time(), 0.5f) << "its play goes on";
}

// One more than the largest int would overflow, which is undefined for a signed value, so a full
// counter has to come back unchanged.
TEST_F(GarageTest, TheOpeningCountStopsAtItsLargestValue) {
  LaterLaunch();
  PlayerPrefs::SetInt("MainGarageOpenedNew", std::numeric_limits<int>::max());
  LoadGarage();
  EXPECT_EQ(PlayerPrefs::GetInt("MainGarageOpenedNew"), std::numeric_limits<int>::max());
}

TEST_F(GarageTest, AStoredCarOutsideTheCatalogueShowsTheFirstCarAndDrivesIt) {
  LaterLaunch();
  // Replaces the Car01 that LaterLaunch has just stored; the call order matters.
  PlayerPrefs::SetString("CurrentCarID", "NoSuchCar");
  LoadGarage();
  EXPECT_EQ(ActiveCars(), std::vector<int>{0});
  EXPECT_EQ(TheManager::currentCarID(), "Car01");
  EXPECT_TRUE(log.Contains("[GameStats] The stored current car \"NoSuchCar\" is no car of the catalogue; now \"Car01\""));
  EXPECT_EQ(PlayerPrefs::GetString("CurrentCarID"), "Car01") << "repaired at once";
  garage()->DriveButton();
  EXPECT_EQ(PlayerPrefs::GetString("CurrentCarID"), "Car01");
}

// Keeps two notions of the car apart: the one on show, which follows each browse step, and the one
// in use, which stays at index 0 and in the stored key until a car is granted or driven.
TEST_F(GarageTest, BrowsingKeepsTheCurrentCarOnTheShownCarAndHomeShowsTheLastOwnedOne) {
  LaterLaunch();
  LoadGarage();
  MakeScreens();
  garage()->UpdateShowingCar(3);
  EXPECT_EQ(TheManager::currentCarID(), "Car04");
  EXPECT_EQ(ActiveCars(), std::vector<int>{3});
  EXPECT_EQ(garage()->currentPrice, 15000);
  EXPECT_EQ(garage()->listCarSnapScroll->currentNumber, 3);
  EXPECT_TRUE(garage()->listCarOptions[3]->selectFrame->activeSelf());
  EXPECT_FALSE(garage()->listCarOptions[0]->selectFrame->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetString("CurrentCarID"), "Car01") << "browsing stores nothing";
  EXPECT_EQ(garage()->useCarId, 0);

  // The arrow acts after its interstitial, which the stand-in refuses at once.
  garage()->Callback_ArrowCar(1);
  EXPECT_EQ(TheManager::currentCarID(), "Car05");
  // Index 99 is past the end of the catalogue; the call must leave the shown car as it was instead
  // of reading beyond the list.
  garage()->UpdateShowingCar(99);
  EXPECT_EQ(TheManager::currentCarID(), "Car05") << "an order outside the catalogue names no car";

  garage()->BackToHome();
  EXPECT_EQ(TheManager::currentCarID(), "Car01");
  EXPECT_EQ(ActiveCars(), std::vector<int>{0});
  EXPECT_TRUE(Opened(EUIName::HOME));
  EXPECT_EQ(interstitials, (std::vector<std::string>{"fa2_moc", "fa3_mov"}));

  // A row tap shows its car and asks for a selection interstitial.
  ASSERT_TRUE(garage()->RunOperation("OnClickCar", 2));
  EXPECT_EQ(TheManager::currentCarID(), "Car03");
  // This false result is what HomeGarageButton relies on to report a misspelt operation in a
  // scene.
  EXPECT_FALSE(garage()->RunOperation("NoSuchOperation", 0));
}

TEST_F(GarageTest, GrantingTheShownCarStoresItMakesItCurrentAndRevealsIt) {
  LaterLaunch();
  LoadGarage();
  MakeScreens();
  // GetCar takes no argument and grants whichever car is on show, so the browse step has to come
  // first.
  garage()->UpdateShowingCar(1);
  // A key that was never written reads as 0, meaning not owned. Without this check the grant below
  // could pass on a car that was owned all along.
  ASSERT_EQ(PlayerPrefs::GetInt("Car02"), 0);
  garage()->GetCar();
  const GameStats::CarProperties* car = GameStats::Ins()->GetCarPropertiesById("Car02");
  EXPECT_EQ(PlayerPrefs::GetInt("Car02"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("CurrentCarID"), "Car02");
  EXPECT_EQ(TheManager::currentCarID(), "Car02");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Car02CurrentSuspensionHeightValue"), car->stockSuspensionHeight);
  EXPECT_EQ(events, std::vector<std::string>{"get_car_Car02"});
  EXPECT_TRUE(garage()->listCarOptions[1]->unlockObj->activeSelf());
  EXPECT_FALSE(garage()->listCarOptions[1]->lockObj->activeSelf());
  RunFor(6.0);
  EXPECT_TRUE(Opened(EUIName::UNLOCK_CAR));
  // Going home keeps the granted car on show.
  garage()->BackToHome();
  // Browsing alone would fall back to Car01 here; Car02 stays because the grant made it the car in
  // use.
  EXPECT_EQ(TheManager::currentCarID(), "Car02");
}

// Whether a rating popup is registered when the remote switch asks for the prompt after a new car.
class GarageRatePromptTest : public GarageTest, public ::testing::WithParamInterface<bool> {};

// The prompt hangs on the end of the unlock screen's show, not on the grant itself. The test
// therefore grants a car, waits until the screen opens, and then finishes the show by hand to let
// the callback run.
TEST_P(GarageRatePromptTest, TheRatePromptOpensOnlyWhenAPopupIsRegistered) {
  const bool registered = GetParam();
  LaterLaunch();
  LoadGarage();
  // The garage's own rating prompt makes way for the probe, or for none.
  engine::Object::Destroy(engine::GameObject::FindByPath("IarPopup"));
  // A frame passes so that the scene's own popup is gone before a probe takes the RATE name.
  Step();
  MakeScreens();
  if (registered) MakePopup(EPopupName::RATE, &journal);
  auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  // The switch has to be on before GetCar; with it off, neither case would say anything about the
  // popup.
  ASSERT_TRUE(manager->ApplyCustomConfig(R"({"rate": true})"));
  garage()->UpdateShowingCar(1);
  garage()->GetCar();
  RunFor(6.0);
  ASSERT_TRUE(Opened(EUIName::UNLOCK_CAR));
  FinishShows();
  const bool opened = std::find(journal.begin(), journal.end(), "RATE.OnPopupOpen") != journal.end();
  EXPECT_EQ(opened, registered);
  EXPECT_EQ(log.Contains("No rating popup is registered"), !registered);
  // The missing popup must be noticed before it is opened: the garage's own warning is wanted, not
  // the general lookup error.
  EXPECT_FALSE(log.Contains("Cant find popup"));
  // The callback is gone after its one run.
  journal.clear();
  UIAnyWhere::Get(EUIName::UNLOCK_CAR)->Open();
  FinishShows();
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "RATE.OnPopupOpen"), journal.end());
}

INSTANTIATE_TEST_SUITE_P(Registered, GarageRatePromptTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Becomes the last part of the test's name, as in
                           // Registered/GarageRatePromptTest.TheRatePromptOpensOnlyWhenAPopupIsRegistered/WithPopup.
                           return info.param ? std::string("WithPopup") : std::string("WithoutPopup");
                         });

// Health of the current car and whether the garage offers its repair.
struct RepairCase {
  // Serves as the test name's suffix, so it must be unique in the list and hold only characters
  // that GoogleTest accepts in names.
  const char* name;
  int health;
  bool offered;
};

class GarageRepairTest : public GarageTest, public ::testing::WithParamInterface<RepairCase> {};

// The limits differ by one: at 80 the repair is offered but the car does not smoke yet, since 80 <
// 80 is false. At 60 it smokes without fire, and at 10 it does both. A case without an offer ends
// after the effect checks.
TEST_P(GarageRepairTest, TheRepairButtonShowsAtEightyOrLessAndARewardRepairs) {
  LaterLaunch();
  // Written before the load, as the garage decides about the button while it starts. The key is
  // the car's id followed by _health.
  PlayerPrefs::SetInt("Car01_health", GetParam().health);
  LoadGarage();
  engine::RectTransform* button = garage()->fixCarBtn.get();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->gameObject()->activeSelf(), GetParam().offered);
  // The car on show smokes from 79 down, on fire below 50.
  CarKeeper* keeper = TheManager::carObject() ? TheManager::carObject()->GetComponentInChildren<CarKeeper>(true) : nullptr;
  ASSERT_NE(keeper, nullptr);
  BrokenCarSmk* effect = keeper->brokenEffect.get();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->smkEffect->isPlaying(), GetParam().health < 80);
  EXPECT_EQ(effect->fireEffect->isPlaying(), GetParam().health < 50);
  if (!GetParam().offered) return;
  garage()->Callback_RepaireCarButton();
  EXPECT_EQ(events, std::vector<std::string>{"menu_click_repaire_car"});
  EXPECT_EQ(rewarded, std::vector<std::string>{"repaire_car"});
  EXPECT_EQ(PlayerPrefs::GetInt("Car01_health"), GetParam().health) << "nothing before the reward";
  ASSERT_TRUE(pendingReward);
  // Plays the part of the finished ad. Until this call the health stays as stored, so the reward
  // alone causes the repair.
  pendingReward();
  // A repair stores 99, which is above both the offer limit of 80 and the smoke and fire limits,
  // so the button and both effects go off together.
  EXPECT_EQ(PlayerPrefs::GetInt("Car01_health"), 99);
  EXPECT_FALSE(button->gameObject()->activeSelf());
  EXPECT_FALSE(effect->smkEffect->isPlaying());
  EXPECT_FALSE(effect->fireEffect->isPlaying());
  // Two seconds later the repaired body is saved over the damage.
  const VehicleController* controller = TheManager::vehicle_controller.get();
  ASSERT_NE(controller, nullptr);
  ASSERT_FALSE(controller->deformableMeshFilters.empty());
  const std::string damage = controller->DamageKey(0);
  // The two waits bracket the delay: no save may exist after 1.9 seconds, and it must exist after
  // 2.1.
  RunFor(1.9);
  EXPECT_FALSE(PlayerPrefs::HasKey(damage));
  RunFor(0.2);
  EXPECT_TRUE(PlayerPrefs::HasKey(damage));
}

// 80 and 81 pin the limit of the offer from both sides; the other two values sit inside the smoke
// range and the fire range.
INSTANTIATE_TEST_SUITE_P(Health, GarageRepairTest,
                         ::testing::Values(RepairCase{"Eighty", 80, true}, RepairCase{"EightyOne", 81, false},
                                           RepairCase{"Smoking", 60, true},
                                           RepairCase{"Wrecked", 10, true}),
                         [](const ::testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

TEST_F(GarageTest, TheDriveButtonStoresTheShownCarAndLoadsTheFreeRoamSceneOnce) {
  LaterLaunch();
  PlayerPrefs::SetInt("Car03", 1);
  RegisterDriveScene();
  tarn::LoadSceneManager::RegisterTemplate();
  AnimLoadScene::RegisterTemplate();
  LoadGarage();
  garage()->UpdateShowingCar(2);
  garage()->DriveButton();
  // The second tap comes before any frame has run, so the first load is still pending. It is
  // tracked and asks for an interstitial like the first, hence the two entries in each list.
  garage()->DriveButton();
  EXPECT_EQ(Count(events, "menu_click_play"), 2);
  EXPECT_EQ(interstitials, (std::vector<std::string>{"fa5_mp", "fa5_mp"}));
  EXPECT_EQ(PlayerPrefs::GetString("CurrentCarID"), "Car03");
  EXPECT_TRUE(TheManager::trafficMode);
  RunFor(5.0);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Freeroam_Newmap");
  // The controller goes with its scene, while the static current car in TheManager outlives the
  // change and tells the drive which car to use.
  EXPECT_EQ(HomeGarage::Ins(), nullptr);
  EXPECT_EQ(TheManager::currentCarID(), "Car03");
}

// Follows the preview through its life: opening it builds copies of each rim model and tyre at the
// four wheels and hides the car's own, switching toggles copies, and going back removes them and
// rebuilds the own wheels from the stored model.
TEST_F(GarageTest, TheRimPreviewShowsOneRimModelPerWheelAndGoingBackRebuildsTheCarsOwnWheels) {
  LaterLaunch();
  // The standard tyres name their sizes, so the preview can pick the car's own.
  const std::vector<std::string> sizes{"010", "020", "030", "040", "050"};
  for (const std::string& size : sizes)
    engine::Prefab::Register(std::string("Wheels/Tires/Standard/") + size + "_Tire", [size](engine::GameObject* root) {
      // The size is captured by value because this builder runs when a tyre is instantiated, long
      // after the loop variable is gone.
      root->AddComponent<PartProperties>()->partNo = size;
    });
  LoadGarage();
  HomeGarage* g = garage();
  const GameStats::CarProperties& car = *g->scp;
  const std::size_t rimModels = GameStats::Ins()->rimModelTemplates.size();
  // Models 2 and 4 are used below, so the catalogue needs at least five.
  ASSERT_GT(rimModels, 4u);
  g->SetupOpenRim(2);
  EXPECT_EQ(TheManager::currentTireSizeID, car.stockTireSizeID);
  EXPECT_EQ(g->currentRimSizeLevel, HomeGarage::RimSizeLevel(car.stockTireSizeID));
  EXPECT_EQ(g->tireIDs, sizes);
  const float s = TheManager::RimSize(car.stockTireSizeID);
  const auto& wheels = g->currentPartKeeper->wheelPositions;
  ASSERT_EQ(wheels.size(), 4u);
  // The preview copies at each wheel anchor, besides the car's own rim and tyre: the rim models in
  // catalogue order, then the tyres.
  auto own = [&](const engine::GameObject* go) {
    // Own wheels carry the (Clone) suffix too, so a name cannot tell them from preview copies;
    // only identity can. The lists are read through a reference to the car, so after SetupBackRim
    // the rebuilt wheels count as own as well.
    for (const auto* parts : {&car.rimsFirst, &car.tiresFirst})
      for (const auto& part : *parts)
        if (part.get() == go) return true;
    return false;
  };
  auto copies = [&](int wheel) {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : wheels[static_cast<std::size_t>(wheel)]->transform()->children())
      if (!own(child->gameObject()) && child->gameObject()->name().find("(Clone)") != std::string::npos)
        out.push_back(child->gameObject());
    // Keeps the order of the children, on which the index checks below depend: rim r is at r, and
    // tyre t at rimModels + t.
    return out;
  };
  for (const auto* parts : {&car.rimsFirst, &car.tiresFirst}) {
    for (const auto& part : *parts) {
      if (part) {
        EXPECT_FALSE(part->activeSelf()) << "the car's own wheels hide while the preview shows";
      }
    }
  }
  for (int w = 0; w < 4; ++w) {
    const auto made = copies(w);
    ASSERT_EQ(made.size(), rimModels + sizes.size()) << w;
    for (std::size_t r = 0; r < rimModels; ++r) {
      EXPECT_EQ(made[r]->activeSelf(), r == 2) << w << " " << r;
      EXPECT_FLOAT_EQ(made[r]->transform()->localScale().z, s);
      // Wheels 1 and 3 are turned half round about the vertical axis, so that the rim's face
      // points outward on both sides of the car.
      EXPECT_NEAR(made[r]->transform()->localEulerAngles().y, w % 2 == 1 ? 180.f : 0.f, 0.01f) << w;
    }
    for (std::size_t t = 0; t < sizes.size(); ++t)
      EXPECT_EQ(made[rimModels + t]->activeSelf(), car.stockTireSizeID == sizes[t]) << w << " " << t;
  }
  // The first argument is the model to hide and the second the one to show.
  g->UpdateShowingRim(2, 4);
  for (int w = 0; w < 4; ++w) {
    EXPECT_FALSE(copies(w)[2]->activeSelf());
    EXPECT_TRUE(copies(w)[4]->activeSelf());
  }

  // Stored before going back, because the rebuild takes its rim from this key; the preview's own
  // choice of 4 is not what is being tested.
  engine::PlayerPrefs::SetInt(car.carID + "RimModel", 4);
  g->SetupBackRim();
  Step();
  // Only the car's own rim (the stored model) and tyre are left at each anchor.
  const std::string ownRim = GameStats::Ins()->rimModelTemplates[4] + "(Clone)";
  for (int w = 0; w < 4; ++w) {
    EXPECT_TRUE(copies(w).empty()) << w;
    // One rim and one tyre: a leftover copy, or an old own wheel that was not removed, would raise
    // the count even if the name filter missed it.
    EXPECT_EQ(wheels[static_cast<std::size_t>(w)]->transform()->childCount(), 2) << w;
    ASSERT_TRUE(car.rimsFirst[static_cast<std::size_t>(w)]) << w;
    EXPECT_EQ(car.rimsFirst[static_cast<std::size_t>(w)]->name(), ownRim);
    EXPECT_TRUE(car.rimsFirst[static_cast<std::size_t>(w)]->activeSelf());
    ASSERT_TRUE(car.tiresFirst[static_cast<std::size_t>(w)]) << w;
  }
}

// In the sizes tried, each step of ten down is one level up: 070 gives 0, 040 gives 3 and 010
// gives 6. An unknown size gets level 3, the same as 040, and a neutral scale of 1.
TEST_F(GarageTest, TheRimSizeLevelFollowsTheTyreSizeAndAnUnknownOneIsTheMiddle) {
  EXPECT_EQ(HomeGarage::RimSizeLevel("070"), 0);
  EXPECT_EQ(HomeGarage::RimSizeLevel("040"), 3);
  EXPECT_EQ(HomeGarage::RimSizeLevel("010"), 6);
  EXPECT_EQ(HomeGarage::RimSizeLevel("999"), 3);
  EXPECT_FLOAT_EQ(TheManager::RimSize("999"), 1.f);
}

}  // namespace
}  // namespace game::testing
