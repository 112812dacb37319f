/*
 * Tests the car's health in three settings: the damage effect alone, the read-out on objects built
 * by hand, and both together in the drive scene with its repair button. Most tests send a health
 * through the shared event and then compare the particle systems, labels, icon and stored value. A
 * first Step comes before the read-out checks, because its Start sends full health and would
 * otherwise overwrite the value under test.
 */
#include "game/garage/car_health.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/particle_system.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/drive/drive_test_support.h"
#include "game/state/car_parts.h"
#include "game/state/the_manager.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::PlayerPrefs;

// A health and what the smoke and fire show at it; a rate below 0 means the system is stopped.
struct BandCase {
  const char* name;
  // Passed on unclamped, so the table can hold values far outside 0 to 99.
  int health;
  float smokeRate;
  // The lower end of the particle size; the upper end is always expected at one and a half times
  // this.
  float smokeMin;
  float fireRate;
  float fireMin;
};

// The systems are wired only after the effect component was added, as the car build does, so these
// tests also cover taking the particle modules late, at the first change.
class BrokenCarSmkTest : public testsupport::EngineTest, public ::testing::WithParamInterface<BandCase> {
 protected:
  void SetUp() override {
    GameObject* root = GameObject::Create("Damage");
    smoke = GameObject::Create("Smoke", root->transform())->AddComponent<ParticleSystem>();
    fire = GameObject::Create("Fire", root->transform())->AddComponent<ParticleSystem>();
    effect = root->AddComponent<BrokenCarSmk>();
    effect->smkEffect = smoke;
    effect->fireEffect = fire;
  }
  static void ExpectBand(ParticleSystem* system, float rate, float min, const char* what) {
    SCOPED_TRACE(what);
    // A stopped system keeps whatever rate and size it had, so for it only the stopped state is
    // checked.
    if (rate < 0.f) {
      EXPECT_FALSE(system->isPlaying());
      return;
    }
    EXPECT_TRUE(system->isPlaying());
    // Rates come from whole numbers and are compared tightly; the sizes are computed fractions and
    // get a small tolerance.
    EXPECT_FLOAT_EQ(system->emission().rateOverTime(), rate);
    EXPECT_NEAR(system->main().startSize(), min, 1e-5f);
    EXPECT_NEAR(system->main().startSizeMax(), 1.5f * min, 1e-5f);
  }
  ParticleSystem* smoke = nullptr;
  ParticleSystem* fire = nullptr;
  BrokenCarSmk* effect = nullptr;
};

TEST_P(BrokenCarSmkTest, TheHealthEventSetsSmokeAndFireByBand) {
  // Every effect of the scene listens to the one health event.
  HealthPointManager::OnPointChange().Invoke(GetParam().health);
  ExpectBand(smoke, GetParam().smokeRate, GetParam().smokeMin, "smoke");
  ExpectBand(fire, GetParam().fireRate, GetParam().fireMin, "fire");
}

// Calls the effect directly, without the event. The healths from 80 up are included, where nothing
// was playing and stopping must do no harm.
TEST_P(BrokenCarSmkTest, ARepairAfterDamageStopsBoth) {
  effect->ChangeEffect(GetParam().health);
  effect->ChangeEffect(HealthPointManager::maxHealth);
  EXPECT_FALSE(smoke->isPlaying());
  EXPECT_FALSE(fire->isPlaying());
}

// The cases sit on both sides of each band edge: 80 and 79, 50 and 49, 25 and 24. At 79 the smoke
// rate is 35 - 29 / 2 = 21 and its size 0.3 - 0.15 * 29 / 30 = 0.155. The two int limits must
// behave like 0 and 99.
INSTANTIATE_TEST_SUITE_P(
    Bands, BrokenCarSmkTest,
    ::testing::Values(BandCase{"Whole", 99, -1.f, 0.f, -1.f, 0.f}, BandCase{"Eighty", 80, -1.f, 0.f, -1.f, 0.f},
                      BandCase{"SeventyNine", 79, 21.f, 0.155f, -1.f, 0.f},
                      BandCase{"Fifty", 50, 35.f, 0.3f, -1.f, 0.f},
                      BandCase{"FortyNine", 49, 36.f, 0.308f, 21.f, 0.156f},
                      BandCase{"TwentyFive", 25, 60.f, 0.5f, 35.f, 0.3f},
                      BandCase{"TwentyFour", 24, 61.f, 0.512f, 36.f, 0.308f},
                      BandCase{"Zero", 0, 85.f, 0.8f, 60.f, 0.5f},
                      BandCase{"Lowest", std::numeric_limits<int>::min(), 85.f, 0.8f, 60.f, 0.5f},
                      BandCase{"Highest", std::numeric_limits<int>::max(), -1.f, 0.f, -1.f, 0.f}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

using BrokenCarSmkLifeTest = testsupport::EngineTest;

TEST_F(BrokenCarSmkLifeTest, AGoneEffectNoLongerListens) {
  GameObject* root = GameObject::Create("Damage");
  auto* smoke = GameObject::Create("Smoke", root->transform())->AddComponent<ParticleSystem>();
  auto* effect = root->AddComponent<BrokenCarSmk>();
  effect->smkEffect = smoke;
  // Only the component is destroyed; the smoke lives on a child object and can still be asked. At
  // health 10 a remaining subscription would start it.
  engine::Object::DestroyImmediate(effect);
  HealthPointManager::OnPointChange().Invoke(10);
  EXPECT_FALSE(smoke->isPlaying());
}

// The read-out on objects of its own, the current car "Car01".
class HealthReadOutTest : public testsupport::EngineTest {
 protected:
  // Speed label, gear label and menu stay unset, so the per-frame part has nothing to write. The
  // icon, text and bar are wired before the first Step, in time for the first health event.
  void SetUp() override {
    TheManager::set_currentCarID("Car01");
    GameObject* root = GameObject::Create("HealthHud");
    manager = root->AddComponent<HealthPointManager>();
    icon = GameObject::Create("CarIcon", root->transform())->AddComponent<engine::Image>();
    icon->set_color(kUntouched);
    text = GameObject::Create("Health", root->transform())->AddComponent<engine::Text>();
    fill = GameObject::Create("Fill", root->transform())->AddComponent<engine::Image>();
    manager->carImgIc = icon;
    manager->healthPointText = text;
    manager->healthPointFill = fill;
  }
  // Green is neither the white a flash starts from nor its red, so an icon still green proves that
  // no flash began.
  static constexpr engine::Color kUntouched{0.f, 1.f, 0.f, 1.f};
  HealthPointManager* manager = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* text = nullptr;
  engine::Image* fill = nullptr;
};

TEST_F(HealthReadOutTest, ADriveStartsWholeFromAStoredFortyWithoutAFlash) {
  PlayerPrefs::SetInt("Car01_health", 40);
  Step();  // the first frame starts the read-out
  EXPECT_EQ(PlayerPrefs::GetInt("Car01_health"), 99);
  EXPECT_EQ(HealthPointManager::healthPoint, 99);
  EXPECT_EQ(text->text(), "99");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
  // Going from the stored 40 to 99 is a rise, so the flash condition sees a drop of -59.
  EXPECT_EQ(icon->color(), kUntouched);
}

TEST_F(HealthReadOutTest, ANegativeHealthIsStoredAndShownAsZero) {
  Step();
  HealthPointManager::OnPointChange().Invoke(-7);
  EXPECT_EQ(HealthPointManager::healthPoint, 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Car01_health"), 0);
  EXPECT_EQ(text->text(), "0");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.f);
}

TEST_F(HealthReadOutTest, StoredHealthOutsideItsRangeIsReadAsItsNearestEnd) {
  const struct {
    // Both int limits and the neighbours of each end: -1 reads as 0 and 100 as 99.
    int stored, read;
  } cases[] = {{std::numeric_limits<int>::min(), 0}, {-1, 0}, {0, 0}, {40, 40}, {99, 99}, {100, 99},
               {std::numeric_limits<int>::max(), 99}};
  for (const auto& c : cases) {
    PlayerPrefs::SetInt("Car01_health", c.stored);
    EXPECT_EQ(HealthPointManager::StoredHealth("Car01"), c.read) << c.stored;
  }
  // The read-out starts from the stored value, so a drop from it never overflows.
  PlayerPrefs::SetInt("Car01_health", std::numeric_limits<int>::min());
  Step();
  // Already 99 and not the stored value's 0, because the event sent by Start has updated it.
  EXPECT_EQ(manager->lastHealth, 99);
  HealthPointManager::OnPointChange().Invoke(std::numeric_limits<int>::max());
  EXPECT_EQ(HealthPointManager::healthPoint, 99);
}

TEST_F(HealthReadOutTest, OnlyADropOfMoreThanThreeFlashesTheIconRedAndBack) {
  Step();
  HealthPointManager::OnPointChange().Invoke(96);
  EXPECT_EQ(icon->color(), kUntouched) << "a drop of 3 does not flash";
  // From 96 to 92 is a drop of 4, counted from the last change and not from full health.
  HealthPointManager::OnPointChange().Invoke(92);
  // Checked before another frame runs: the white is set directly, not by the tween.
  EXPECT_EQ(icon->color(), (engine::Color{1.f, 1.f, 1.f, 1.f})) << "the flash starts white";
  EXPECT_NEAR(fill->fillAmount(), 92.f / 99.f, 1e-6f);
  // Slightly longer than one way of 0.4 s. The tolerance of 0.05 allows for the first bit of the
  // way back.
  RunFor(0.41);
  EXPECT_NEAR(icon->color().g, 0.f, 0.05f) << "red after 0.4 s";
  RunFor(0.41);
  EXPECT_NEAR(icon->color().g, 1.f, 0.05f) << "and white again after the way back";
}

using HealthDriveTest = testing::DriveControllerTest;

// Uses the drive scene itself, so it also covers the wiring from the scene file and the car's own
// damage effect.
TEST_F(HealthDriveTest, TheSceneReadOutShowsSpeedAndGearAndRepairsForAnInterstitial) {
  VehicleController* controller = car();
  controller->speed = 42.4f;
  controller->currentGear = 2;
  controller->direction = 1;
  Step();
  // The pattern 000 rounds 42.4 and pads it to three digits.
  EXPECT_EQ(At("HealthHud/Speed")->GetComponent<engine::Text>()->text(), "<mspace=50>042</mspace>");
  // currentGear counts from 0, so 2 is shown as third gear.
  EXPECT_EQ(At("HealthHud/Gear")->GetComponent<engine::Text>()->text(), "3");
  controller->direction = -1;
  Step();
  EXPECT_EQ(At("HealthHud/Gear")->GetComponent<engine::Text>()->text(), "R");

  HealthPointManager::OnPointChange().Invoke(30);
  EXPECT_EQ(PlayerPrefs::GetInt(TheManager::currentCarID() + "_health"), 30);
  CarKeeper* keeper = TheManager::carKeeper();
  ASSERT_NE(keeper, nullptr);
  ASSERT_NE(keeper->brokenEffect.get(), nullptr);
  // 30 lies below 50, so the fire must burn along with the smoke; this makes the stopped state
  // after the repair meaningful.
  EXPECT_TRUE(keeper->brokenEffect->fireEffect->isPlaying());
  // Cleared first, so that a true value below can only come from the click.
  controller->repairNow = false;
  ASSERT_GT(engine::ExecuteEvents::PointerClick(At("HealthHud/Repair"), {}), 0);
  // No Step follows the click, so the recorded interstitial must have reported back at once for
  // the repair checks below to hold.
  EXPECT_EQ(interstitials.back(), "fa7_gmb");
  EXPECT_EQ(HealthPointManager::healthPoint, 99);
  EXPECT_EQ(At("HealthHud/Health")->GetComponent<engine::Text>()->text(), "99");
  EXPECT_TRUE(controller->repairNow) << "the body is repaired";
  // The car's own smoke and fire went out with the repair.
  EXPECT_FALSE(keeper->brokenEffect->fireEffect->isPlaying());
  EXPECT_FALSE(keeper->brokenEffect->smkEffect->isPlaying());
}

TEST_F(HealthDriveTest, WithoutTheAdServiceNothingIsRepaired) {
  HealthPointManager::OnPointChange().Invoke(30);
  // With the hook empty the callback never comes, and the repair depends on it; the button must
  // still take the click, and health and storage keep their 30.
  tarn::NetHubLocator::Hub()->FA_Show = nullptr;
  ASSERT_GT(engine::ExecuteEvents::PointerClick(At("HealthHud/Repair"), {}), 0);
  EXPECT_EQ(HealthPointManager::healthPoint, 30);
  EXPECT_EQ(PlayerPrefs::GetInt(TheManager::currentCarID() + "_health"), 30);
}

}  // namespace
}  // namespace game
