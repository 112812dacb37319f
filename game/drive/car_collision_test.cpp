/*
 * Puts tagged triggers around the car in the drive scene, lets the engine run, and checks what the
 * car's reaction left behind in the menu, the saved values, the log and the physics. One
 * parameterised test walks a table of cases, each with a step that dresses the trigger and a step
 * that checks the result. The separate tests below it cover what needs motion, several triggers, a
 * reloaded scene or an exit.
 */
#include "game/drive/car_collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/graphic.h"
#include "game/drive/drive_test_support.h"
#include "game/drive/menu_controller.h"
#include "game/drive/scene_markers.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

// The using-declarations make the base fixture's members public here, because the table's lambdas
// are not members and reach them through a `Test&`.
class TriggerDispatchTest : public testing::DriveControllerTest {
 public:
  using testing::DriveControllerTest::log;
  using testing::DriveControllerTest::menu;
  using testing::DriveControllerTest::interstitials;
  using testing::DriveControllerTest::At;
  using testing::DriveControllerTest::Heard;

 protected:
  // A trigger of that tag around the car, away from the scene's own; the car finds it on the next step.
  engine::GameObject* Trigger(const std::string& tag, engine::Transform* parent = nullptr) {
    // The box is 8 m a side and centred on the car, so the car is inside it from the start and
    // needs no driving to enter.
    engine::GameObject* go = engine::GameObject::Create("Trigger", parent);
    go->set_tag(tag);
    go->transform()->set_position(car()->transform()->position());
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {8.f, 8.f, 8.f};
    box->isTrigger = true;
    return go;
  }
  // Frames rather than fixed steps: a capture stops the game clock.
  void Enter() { Step(4); }

 public:
  static int Diamonds() { return UserInventory::GetCurrencyValue(CurrencyType::Diamond); }
};

using Test = TriggerDispatchTest;
using Ref = engine::WeakRef<engine::GameObject>;

// `name` becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. `dress` may be null, `check` may not. `check` gets the trigger twice: the raw
// pointer is for triggers that stay, the weak reference for those that may be gone.
struct DispatchCase {
  std::string name;
  std::string tag;
  // Dresses the trigger as the world would.
  std::function<void(engine::GameObject*)> dress;
  // What reacting to it did.
  std::function<void(Test&, engine::GameObject*, Ref)> check;
};

class TagDispatchTest : public TriggerDispatchTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(TagDispatchTest, EachTagReachesItsTarget) {
  const DispatchCase& c = GetParam();
  engine::GameObject* go = Trigger(c.tag);
  if (c.dress) c.dress(go);
  // Taken before the frames run, since the reaction may destroy the trigger and leave `go`
  // dangling.
  engine::WeakRef<engine::GameObject> ref(go);
  Enter();
  c.check(*this, go, ref);
  // Passing the case's own check is not enough: the tag must not have ended in the dispatcher's
  // fallback message either.
  EXPECT_FALSE(log.Contains("Nothing reacts to \"" + c.tag + "\"")) << c.tag;
}

const auto kCases = ::testing::Values(
    DispatchCase{"Cash", "cash", nullptr,
                 [](Test& t, engine::GameObject*, Ref ref) {
                   // The label shows the 200 that the dispatcher passes for one pick-up.
                   EXPECT_EQ(t.menu->generalCashLabel->text(), "200");
                   EXPECT_FALSE(ref) << "taken once, even by a car of several colliders";
                   EXPECT_EQ(engine::PlayerPrefs::GetInt("Cash", 0), UserInventory::GetCurrencyValue(CurrencyType::Cash));
                 }},
    DispatchCase{"Item", "item",
                 [](engine::GameObject* go) {
                   // Type and number are joined into the saved key, here "CollectibleMap" and "07"
                   // into "CollectibleMap07".
                   auto* item = go->AddComponent<ItemProperties>();
                   item->itemType = "CollectibleMap";
                   item->itemID = "07";
                 },
                 [](Test& t, engine::GameObject*, Ref ref) {
                   EXPECT_EQ(engine::PlayerPrefs::GetInt("CollectibleMap07", 0), 1);
                   EXPECT_TRUE(t.menu->mapCollectedParent->activeSelf());
                   EXPECT_FALSE(ref);
                 }},
    DispatchCase{"Diamond", "diamond",
                 [](engine::GameObject* go) { go->AddComponent<DiamondProperties>()->diamondID = "09"; },
                 [](Test& t, engine::GameObject*, Ref ref) {
                   EXPECT_EQ(engine::PlayerPrefs::GetInt("DiamondCollected09", 0), 1);
                   EXPECT_EQ(t.Diamonds(), 1);
                   EXPECT_TRUE(t.menu->diamondCollectParent->activeSelf());
                   EXPECT_FALSE(ref);
                   EXPECT_TRUE(t.Heard("DiamondReward"));
                 }},
    DispatchCase{"LockedMap", "lockedMap",
                 [](engine::GameObject* go) { go->AddComponent<LockedMapKeeper>()->mapName = "COUNTRYSIDE"; },
                 [](Test& t, engine::GameObject*, Ref) {
                   EXPECT_TRUE(t.menu->lockedMapParent->activeSelf());
                   EXPECT_EQ(t.menu->lockedMapTitle->text(), "COUNTRYSIDE");
                 }},
    DispatchCase{"SpeedCamera", "speedCamera",
                 [](engine::GameObject* go) {
                   auto* p = go->AddComponent<EventProperties>();
                   p->eventType = "SpeedCamera";
                   p->eventNo = "5";
                   p->winCash = 300;
                   // A required speed of 0 lets a car that is standing still pass the camera.
                   go->AddComponent<SpeedCameraKeeper>()->requiredSpeed = 0.f;
                 },
                 [](Test& t, engine::GameObject*, Ref ref) {
                   EXPECT_EQ(engine::PlayerPrefs::GetInt("SpeedCameraLevel5", 0), 1);
                   EXPECT_FLOAT_EQ(t.menu->requiredSpeed, 0.f);
                   EXPECT_TRUE(t.menu->speedCapturedParent->activeSelf());
                   // The dispatcher does not destroy a speed camera itself, so this shows that the
                   // capture removed it.
                   EXPECT_FALSE(ref);
                   EXPECT_TRUE(t.Heard("Capture"));
                 }},
    DispatchCase{"EventInfo", "eventInfoTrigger",
                 [](engine::GameObject* go) {
                   // The properties go on a parent object because the dispatcher hands the
                   // trigger's parent to the menu, not the trigger.
                   engine::GameObject* marker = engine::GameObject::Create("Marker");
                   auto* p = marker->AddComponent<EventProperties>();
                   p->eventName = "SpeedCamera";
                   p->winCash = 700;
                   marker->AddComponent<SpeedCameraKeeper>()->requiredSpeed = 80.f;
                   go->transform()->SetParent(marker->transform());
                 },
                 [](Test& t, engine::GameObject*, Ref) {
                   EXPECT_TRUE(t.menu->fastEventInfoParent->activeSelf());
                   EXPECT_EQ(t.menu->fastEventCashLabel->text(), "700");
                 }},
    DispatchCase{"RestartZone", "restartZone",
                 [](engine::GameObject* go) {
                   auto* spots = go->AddComponent<RestartCarPositions>();
                   // "Far" at 50 m is listed before "Near" at 5 m, so simply taking the first spot
                   // would fail the case.
                   for (const char* name : {"Far", "Near"}) {
                     engine::GameObject* spot = engine::GameObject::Create(name, go->transform());
                     spot->transform()->set_localPosition({0.f, 0.f, name[0] == 'F' ? 50.f : 5.f});
                     spots->restartPositions.emplace_back(spot->transform());
                   }
                 },
                 [](Test& t, engine::GameObject*, Ref) {
                   EXPECT_TRUE(t.menu->restartingCar);
                   EXPECT_TRUE(t.log.Contains("[MenuController] Restart zone: back to Near"));
                 }},
    DispatchCase{"Checkpoint", "checkpoint",
                 [](engine::GameObject* go) {
                   // An older time trial runs, and the car drives through this checkpoint once it may move.
                   go->SetActive(false);
                   // A failed ASSERT leaves only this lambda; the test goes on to its check, which
                   // then fails as well.
                   ASSERT_GT(engine::ExecuteEvents::PointerClick(Test::At("OlderRuns/Hud/Start/TimeTrial"), {}), 0);
                   engine::Engine::RunFor(4.7);  // the course loads, then the count-down
                   ASSERT_TRUE(TheManager::vehicle_controller->canControl);
                   // The trigger was placed before the course loaded, so it is moved to where the
                   // car is now.
                   go->transform()->set_position(TheManager::vehicle_controller->transform()->position());
                   go->SetActive(true);
                 },
                 [](Test& t, engine::GameObject*, Ref) {
                   // The checkpoint's interstitial comes first; once it is over the run counts the checkpoint.
                   EXPECT_EQ(std::count(t.interstitials.begin(), t.interstitials.end(), "fa11_gcp"), 1);
                   EXPECT_EQ(t.menu->currentCheckpointNumber, 1);
                   EXPECT_EQ(Test::At("OlderRuns/Hud/TimeTrialCheckpoints")->GetComponent<engine::Text>()->text(),
                             "1<color=white>/3</color>");
                 }},
    DispatchCase{"SpeedBoost", "speedBoost", nullptr,
                 [](Test&, engine::GameObject*, Ref) {
                   EXPECT_FLOAT_EQ(TheManager::vehicle_camera()->TPSMaximumFOV, MenuController::defMaxFOV + 7.f);
                   EXPECT_FLOAT_EQ(TheManager::vehicle_camera()->TPSMinimumFOV, MenuController::defMinFOV + 7.f);
                 }},
    DispatchCase{"Tnt", "tnt",
                 // A box on the road, under the car.
                 [](engine::GameObject* go) {
                   // From 2 m below, the push points up at the car with about 1000000 * (1 - 2 /
                   // 100) = 980000.
                   go->transform()->set_position(go->transform()->position() + engine::Vector3{0.f, -2.f, 0.f});
                 },
                 [](Test&, engine::GameObject*, Ref ref) {
                   EXPECT_FALSE(ref);
                   EXPECT_GT(TheManager::vehicle_controller->rigid->velocity().magnitude(), 1.f) << "blown away";
                 }},
    DispatchCase{"PointBox", "pointbox", nullptr,
                 [](Test& t, engine::GameObject*, Ref ref) {
                   EXPECT_FALSE(ref);
                   engine::Rigidbody* body = TheManager::vehicle_controller->rigid.get();
                   // The dot product with the car's forward axis is its forward speed, so a
                   // negative value means it rolls backwards.
                   EXPECT_LT(engine::Vector3::Dot(body->velocity(), body->transform()->forward()), -0.3f)
                       << "pushed back";
                   EXPECT_TRUE(t.Heard("BoxImpact"));
                 }},
    DispatchCase{"DetailArea", "detailArea",
                 [](engine::GameObject* go) { engine::GameObject::Create("Details", go->transform())->SetActive(false); },
                 [](Test&, engine::GameObject* go, Ref) { EXPECT_TRUE(go->transform()->GetChild(0)->gameObject()->activeSelf()); }},
    DispatchCase{"InteractiveTrigger", "interactiveTrigger",
                 [](engine::GameObject* go) { go->AddComponent<InteractiveTrigger>()->voidEnterName = "CashBonusAreaEnter"; },
                 [](Test& t, engine::GameObject*, Ref) { EXPECT_TRUE(t.menu->cashBonusActive); }});

INSTANTIATE_TEST_SUITE_P(Tags, TagDispatchTest, kCases,
                         [](const ::testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

TEST_F(TriggerDispatchTest, ABrokenBoxsPiecesFlyUpFasterTheFasterTheCarHitsIt) {
  engine::GameObject* box = Trigger("pointbox");
  // An uneven scale, so that the check at the end can tell a copied scale from the default one.
  box->transform()->set_localScale({2.f, 1.f, 2.f});
  // 10 m/s forward reads as a speed of 40, so the pieces rise with a multiplier of 40 / 2.5.
  car()->rigid->set_velocity(car()->transform()->forward() * 10.f);
  Enter();
  engine::ParticleSystem* pieces = nullptr;
  // The dispatcher keeps no reference to the broken box, so its particle object is found by name
  // among all objects.
  for (engine::GameObject* go : engine::detail::AllGameObjects())
    if (go->name() == "Pieces") pieces = go->GetComponent<engine::ParticleSystem>();
  ASSERT_NE(pieces, nullptr) << "the broken box is made";
  // A tolerance of 1 accepts car speeds from 37.5 to 42.5, leaving room for what the car loses
  // before the hit.
  EXPECT_NEAR(pieces->velocityOverLifetime().yMultiplier(), 16.f, 1.f);
  EXPECT_EQ(pieces->transform()->parent()->localScale(), (engine::Vector3{2.f, 1.f, 2.f}));
}

// Both zones surround the car at once. The first one entered sets `restartingCar` and the second
// is turned away by it; as each has a spot of its own, a second restart would add a second log
// line.
TEST_F(TriggerDispatchTest, TwoRestartZonesInOneFallRestartTheCarOnce) {
  engine::GameObject* first = Trigger("restartZone");
  engine::GameObject* second = Trigger("restartZone");
  for (engine::GameObject* zone : {first, second}) {
    engine::GameObject* spot = engine::GameObject::Create(zone == first ? "First" : "Second", zone->transform());
    zone->AddComponent<RestartCarPositions>()->restartPositions.emplace_back(spot->transform());
  }
  Enter();
  int restarts = 0;
  for (const std::string& line : log.Messages())
    if (line.find("Restart zone: back to") != std::string::npos) ++restarts;
  EXPECT_EQ(restarts, 1);
}

// Compares two stretches of ten steps, one before the pad and one after, so that whatever the car
// gains or loses by itself is taken out of the result.
TEST_F(TriggerDispatchTest, ASpeedBoostPadPushesTheCarForwardWhileItsBoosterLasts) {
  engine::Rigidbody* body = car()->rigid.get();
  auto forward = [body] { return engine::Vector3::Dot(body->velocity(), body->transform()->forward()); };
  float from = forward();
  FixedSteps(10);
  const float unboosted = forward() - from;

  Trigger("speedBoost");
  from = forward();
  FixedSteps(10);
  const float boosted = forward() - from;
  // 50000 N on the car's 1350 kg is 37 m/s each second: over the nine steps after it enters, 6.7 m/s.
  EXPECT_GT(boosted, unboosted + 4.f) << "without " << unboosted << " m/s, with " << boosted << " m/s";
  ASSERT_NE(TheManager::carCollision.get(), nullptr);
  // Checked while the push is on, so that the empty reference later means the booster went away,
  // not that it never came.
  EXPECT_TRUE(TheManager::carCollision->boosterObject);

  // With the ten steps above this makes 35 since the pad appeared, about 0.7 s at 0.02 s a step;
  // the booster has to be gone by then.
  FixedSteps(25);
  EXPECT_FALSE(TheManager::carCollision->boosterObject) << "the push ends with its booster";
  from = forward();
  FixedSteps(10);
  EXPECT_LT(forward() - from, 0.5f) << "no more push once it is gone";
}

// The saved values are written before the scene loads, since the pick-ups are expected to be
// missing once it is up. "Wheel01" is an item's type and number joined, as in the item case.
TEST_F(TriggerDispatchTest, CollectedItemsAndDiamondsStayGoneInLaterDrives) {
  engine::PlayerPrefs::SetInt("Wheel01", 1);
  engine::PlayerPrefs::SetInt("DiamondCollected01", 1);
  engine::SceneManager::LoadScene(kDriveScene);
  Step();
  EXPECT_EQ(At("Markers/Pickups/Item01"), nullptr);
  EXPECT_EQ(At("Markers/Pickups/Diamond01"), nullptr);
  // Also proves that the pick-ups were loaded at all, so the two nulls above are not down to a
  // wrong path.
  EXPECT_NE(At("Markers/Pickups/Cash01"), nullptr) << "cash comes back every drive";
}

TEST_F(TriggerDispatchTest, LeavingALockedAreaHidesItsPanel) {
  engine::GameObject* sign = Trigger("lockedMap");
  sign->AddComponent<LockedMapKeeper>()->mapName = "PORT";
  Enter();
  ASSERT_TRUE(menu->lockedMapParent->activeSelf());
  // The box reaches 4 m from its centre, so a jump of 60 m takes the car well outside and the next
  // frames report the exit.
  menu->StopAndTeleCar(car()->transform()->position() + engine::Vector3{0.f, 0.f, 60.f}, car()->transform()->rotation());
  Enter();
  EXPECT_FALSE(menu->lockedMapParent->activeSelf());
}

}  // namespace
}  // namespace game
