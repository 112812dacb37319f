/*
 * Checks the parts of TheManager that act on live objects: its first-use values, the built car's
 * lights, sounds and nitro, the game clock, the rewarded video timer, tween restarts and the blur
 * routine. TheManager is used through static members, so a test sets those up, makes the call and
 * looks at the components it changed. Time moves on only when a test calls Step, which lets timed
 * results be worked out from the number of frames. Setting the time scale to 0 separates what runs
 * on unscaled time from what stands still.
 */
#include "game/state/the_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/render/audio_source.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/ui_tweener.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

class TheManagerTest : public testsupport::EngineTest {
 protected:
  // A built car as far as the light operations see it: a controller and the brake and reverse groups.
  VehicleController* GiveCarWithLights() {
    // The two flare groups are children of the car, and the light tests switch them through
    // TheManager's references. No catalogue or keeper is set up, so this car is not enough for
    // SetCarPerformance.
    engine::GameObject* car = engine::GameObject::Create("Car");
    TheManager::set_carObject(car);
    TheManager::vehicle_controller = car->AddComponent<VehicleController>();
    TheManager::brakeLensFlares = engine::GameObject::Create("Brake", car->transform());
    TheManager::reverseLensFlares = engine::GameObject::Create("Reverse", car->transform());
    return TheManager::vehicle_controller.get();
  }
};

// Fields are changed first so that the reset has something to undo. One entry inside the leagues
// table is changed as well, since the reset must restore the contents of tables and not just
// single values.
TEST_F(TheManagerTest, FirstUseValuesComeBackAfterAReset) {
  TheManager::lastWatchedRewarded = 5.f;
  TheManager::softnessMultiplier = 1.f;
  TheManager::menu = true;
  TheManager::set_currentCarID("Car07");
  TheManager::leagues[0] = "changed";
  engine::Statics::ResetAll();

  // Starting 1800 seconds in the past is what lets the first video be offered as soon as time has
  // moved on from 0.
  EXPECT_EQ(TheManager::lastWatchedRewarded, -1800.f);
  EXPECT_EQ(TheManager::softnessMultiplier, 0.92f);
  EXPECT_EQ(TheManager::brakeLightsOnDefaultEmmision, 0.5f);
  EXPECT_EQ(TheManager::widthFactorForWideBodies, 0.05f);
  EXPECT_EQ(TheManager::defaultRigidDrag, 0.1f);
  EXPECT_FALSE(TheManager::menu);
  EXPECT_EQ(TheManager::currentCarID(), "");
  EXPECT_EQ(TheManager::leagues[0], "UNRANKED");
  EXPECT_EQ(TheManager::leagues[10], "LEGEND");
  EXPECT_EQ(TheManager::requiredCups[10], 7900);
}

// TheManager's statics outlive the scene, so its references must turn null when their objects are
// destroyed instead of dangling. The calls at the end pass if they return without touching the
// missing car.
TEST_F(TheManagerTest, CarReferencesReportTheirObjectsGoneAfterTheSceneEnds) {
  GiveCarWithLights();
  EXPECT_NE(TheManager::carObject(), nullptr);
  engine::Engine::Reset();
  EXPECT_EQ(TheManager::carObject(), nullptr);
  EXPECT_FALSE(TheManager::vehicle_controller);
  TheManager::RefillNOSTank();  // no built car: nothing to do, nothing to crash on
  TheManager::SetActiveLensFlares(true);
}

// While active, direction 1 lights the brake group and -1 the reverse group, with the other one
// off. When inactive, both go off for either direction.
TEST_F(TheManagerTest, LensFlaresFollowTheDrivingDirection) {
  VehicleController* controller = GiveCarWithLights();
  const struct {
    int direction;
    bool active, brakeBefore, reverseBefore, brakeAfter, reverseAfter;
  } cases[] = {
      {1, true, false, true, true, false},   {1, false, true, true, false, false}, {-1, true, true, false, false, true},
      {-1, false, true, true, false, false}, {0, true, false, true, false, false}, {0, true, true, true, true, false},
  };
  // The states before the call are mostly the opposite of those expected, so a call that did
  // nothing would fail. The last two rows show that direction 0 leaves the brake group as it was,
  // off or on, and switches just the reverse group off.
  for (const auto& c : cases) {
    controller->direction = c.direction;
    TheManager::brakeLensFlares->SetActive(c.brakeBefore);
    TheManager::reverseLensFlares->SetActive(c.reverseBefore);
    TheManager::SetActiveLensFlares(c.active);
    EXPECT_EQ(TheManager::brakeLensFlares->activeSelf(), c.brakeAfter) << c.direction << " " << c.active;
    EXPECT_EQ(TheManager::reverseLensFlares->activeSelf(), c.reverseAfter) << c.direction << " " << c.active;
  }
}

// The refill copies the tank size into the controller at once, while the repair just raises a flag
// on it.
TEST_F(TheManagerTest, RepairAndRefillActOnTheController) {
  VehicleController* controller = GiveCarWithLights();
  TheManager::maxNosTank = 200.f;
  TheManager::RefillNOSTank();
  TheManager::RepairCarBody();
  EXPECT_EQ(controller->NoS, 200.f);
  EXPECT_TRUE(controller->repairNow);
}

// One source sits on the car itself and one on a child, so both levels must be searched. The radio
// stands outside the car and has to keep playing.
TEST_F(TheManagerTest, EnableCarSoundsSwitchesEverySourceUnderTheCar) {
  GiveCarWithLights();
  engine::GameObject* car = TheManager::carObject();
  auto* engineSound = car->AddComponent<engine::AudioSource>();
  auto* skid = engine::GameObject::Create("Wheel", car->transform())->AddComponent<engine::AudioSource>();
  auto* elsewhere = engine::GameObject::Create("Radio")->AddComponent<engine::AudioSource>();
  TheManager::EnableCarSounds(false);
  EXPECT_FALSE(engineSound->enabled());
  EXPECT_FALSE(skid->enabled());
  EXPECT_TRUE(elsewhere->enabled());
  TheManager::EnableCarSounds(true);
  EXPECT_TRUE(engineSound->enabled());
  EXPECT_TRUE(skid->enabled());
}

// The argument is in minutes and the clock in hours: 23 + 90 / 60 = 24.5, which wraps to 0.5.
TEST_F(TheManagerTest, UpdateGameHourWrapsAtMidnightOnce) {
  TheManager::theGameHour = 23.f;
  TheManager::UpdateGameHour(90.f);
  EXPECT_FLOAT_EQ(TheManager::theGameHour, 0.5f);
  TheManager::theGameHour = 10.f;
  TheManager::UpdateGameHour(30.f);
  EXPECT_FLOAT_EQ(TheManager::theGameHour, 10.5f);
}

// The comparison is strict. At time 0 the gap to the initial -1800 is exactly 1800, which is not
// enough; one frame later it is.
TEST_F(TheManagerTest, RewardedVideoIsOfferedHalfAnHourAfterTheLastOne) {
  EXPECT_FALSE(TheManager::shouldRewardedVideoEnabled()) << "exactly 1800 s is not more than 1800 s";
  Step();
  EXPECT_TRUE(TheManager::shouldRewardedVideoEnabled()) << "the first one is offered once the run is going";
  TheManager::lastWatchedRewarded = engine::Time::time();
  EXPECT_FALSE(TheManager::shouldRewardedVideoEnabled());
  // Half a second over the limit leaves room for float rounding in the subtraction.
  TheManager::lastWatchedRewarded = engine::Time::time() - 1800.5f;
  EXPECT_TRUE(TheManager::shouldRewardedVideoEnabled());
}

// Records what the state asks of a tween component.
class FakeTweener : public UITweener {
 public:
  // The kind is given at construction, so several fakes of different kinds can sit on one object.
  explicit FakeTweener(Kind kind) : kind_(kind) {}
  Kind kind() const override { return kind_; }
  // Stores the enabled state at the moment of the call, because checking it afterwards could not
  // tell which came first, enabling or rewinding.
  void ResetToBeginning() override { resets.push_back(enabled()); }
  std::vector<bool> resets;  // whether the component was enabled at each restart

 private:
  Kind kind_;
};

// Three tweens share the panel, so a restart has to pick by kind and leave the others alone, still
// disabled and not rewound. A kind that the panel lacks is logged and otherwise ignored.
TEST_F(TheManagerTest, TweenerRestartsEnableAndRewindTheComponentOfTheirKind) {
  engine::GameObject* panel = engine::GameObject::Create("Panel");
  auto* alpha = panel->AddComponent<FakeTweener>(UITweener::Kind::Alpha);
  auto* scale = panel->AddComponent<FakeTweener>(UITweener::Kind::Scale);
  auto* position = panel->AddComponent<FakeTweener>(UITweener::Kind::Position);
  alpha->set_enabled(false);
  scale->set_enabled(false);

  TheManager::AlphaTweener(panel);
  EXPECT_EQ(alpha->resets, std::vector<bool>{true}) << "enabled before it is rewound";
  EXPECT_TRUE(scale->resets.empty());
  EXPECT_FALSE(scale->enabled());

  TheManager::ScaleTweener(panel);
  TheManager::PositionTweener(panel);
  EXPECT_EQ(scale->resets.size(), 1u);
  EXPECT_EQ(position->resets.size(), 1u);

  TheManager::RotationTweener(panel);
  EXPECT_TRUE(log.Contains("No rotation tween on Panel"));
}

// Follows five real tweens through a restart at a time scale of 0. Those that ignore the time
// scale still play; the position tween, told not to, stays at its start.
TEST_F(TheManagerTest, ToolkitTweenersPlayOnceFromTheStartWhenRestarted) {
  engine::GameObject* badge = engine::GameObject::Create("Badge");
  auto* group = badge->AddComponent<engine::CanvasGroup>();
  auto* image = badge->AddComponent<engine::Image>();
  auto* alpha = badge->AddComponent<AlphaTween>();
  alpha->from = 0.f;
  alpha->to = 1.f;
  alpha->duration = 0.5f;
  auto* scale = badge->AddComponent<ScaleTween>();
  scale->from = {0.f, 0.f, 0.f};
  scale->to = {2.f, 2.f, 2.f};
  scale->delay = 0.5f;
  auto* rotation = badge->AddComponent<RotationTween>();
  rotation->to = {0.f, 0.f, 90.f};
  auto* position = badge->AddComponent<PositionTween>();
  position->to = {0.f, 10.f, 0.f};
  position->ignoreTimeScale = false;
  auto* tint = badge->AddComponent<ColorTween>();
  tint->from = {1.f, 1.f, 1.f, 1.f};
  tint->to = {1.f, 0.f, 0.f, 1.f};
  // All are switched off first, so that any movement later is the work of the restart calls.
  for (UITweener* t : std::vector<UITweener*>{alpha, scale, rotation, position, tint}) t->set_enabled(false);

  engine::Time::set_timeScale(0.f);
  TheManager::AlphaTweener(badge);
  TheManager::ScaleTweener(badge);
  TheManager::RotationTweener(badge);
  TheManager::PositionTweener(badge);
  TheManager::ColorTweener(badge);
  EXPECT_EQ(group->alpha(), 0.f) << "rewound at once";
  EXPECT_EQ(badge->transform()->localScale(), engine::Vector3(0.f, 0.f, 0.f));
  EXPECT_EQ(image->color(), engine::Color(1.f, 1.f, 1.f, 1.f)) << "the colour tween tints the graphic, not its alpha";

  Step(15);  // 0.25 s of unscaled time
  // A quarter of a second is half of the 0.5 s duration. The rotation and colour tweens keep their
  // default of one second, so they are a quarter through: 90 x 0.25 = 22.5 degrees, and green at 1
  // - 0.25 = 0.75.
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
  EXPECT_EQ(badge->transform()->localScale(), engine::Vector3(0.f, 0.f, 0.f)) << "still waiting its delay";
  EXPECT_NEAR(badge->transform()->localEulerAngles().z, 22.5f, 1e-3f);
  EXPECT_EQ(badge->transform()->localPosition().y, 0.f) << "scaled time stands still";
  EXPECT_NEAR(image->color().g, 0.75f, 1e-5f);

  Step(15);
  EXPECT_EQ(group->alpha(), 1.f);
  EXPECT_FALSE(alpha->enabled()) << "a finished tween switches itself off";
  // The scale ends at 0.5 + 1 = 1.5 s, which is 90 frames; 15 + 15 + 61 = 91 leaves one to spare
  // for rounding.
  Step(61);  // past the scale's delay and second
  EXPECT_EQ(badge->transform()->localScale(), engine::Vector3(2.f, 2.f, 2.f));
  EXPECT_NEAR(badge->transform()->localEulerAngles().z, 90.f, 1e-3f);
  EXPECT_EQ(image->color(), engine::Color(1.f, 0.f, 0.f, 1.f));
  // Its clock has not moved, so it has not finished and must not switch itself off.
  EXPECT_TRUE(position->enabled());

  TheManager::AlphaTweener(badge);
  EXPECT_EQ(group->alpha(), 0.f) << "a second restart plays it again";
  EXPECT_TRUE(alpha->enabled());
}

// Starts the state's blur routine on its own object.
class BlurHost : public engine::MonoBehaviour {};

// The blur starts disabled with a size of 9, so the checks before the first Step show that the
// routine runs at once up to its first wait, enabling the effect and setting the size to 0.
TEST_F(TheManagerTest, IncreaseBlurGrowsOverUnscaledTimeAndEndsExactlyAtTheSize) {
  engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
  auto* blur = cameraObject->AddComponent<engine::BlurEffect>();
  blur->set_enabled(false);
  blur->blurSize = 9.f;
  auto* host = cameraObject->AddComponent<BlurHost>();
  engine::Time::set_timeScale(0.f);  // a pause screen: scaled time stands still

  engine::Coroutine routine = host->StartCoroutine(TheManager::IncreaseBlur(3.f, 0.5f, blur));
  EXPECT_TRUE(blur->enabled());
  EXPECT_EQ(blur->blurSize, 0.f);
  Step(10);
  // After 10 frames, a third of the time, the bounds are wide on purpose: they ask for growth but
  // not for a particular curve.
  EXPECT_GT(blur->blurSize, 0.5f);
  EXPECT_LT(blur->blurSize, 3.f);
  Step(30);
  EXPECT_FALSE(routine.running());
  // Compared exactly, so the routine has to finish on the target itself and not on the last
  // interpolated value.
  EXPECT_EQ(blur->blurSize, 3.f);
}

// With a duration of 0 there is no share of elapsed time to grow by, so the routine must reach the
// size and end within two frames.
TEST_F(TheManagerTest, IncreaseBlurWithNoTimeJumpsToTheSize) {
  engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
  auto* blur = cameraObject->AddComponent<engine::BlurEffect>();
  auto* host = cameraObject->AddComponent<BlurHost>();
  engine::Coroutine routine = host->StartCoroutine(TheManager::IncreaseBlur(2.f, 0.f, blur));
  Step(2);
  EXPECT_FALSE(routine.running());
  EXPECT_EQ(blur->blurSize, 2.f);
}

}  // namespace
}  // namespace game
