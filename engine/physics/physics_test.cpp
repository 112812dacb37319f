/*
 * Runs the physics world through its public interface: tests build objects from colliders and
 * rigidbodies, step the frame loop, then compare poses, velocities, casts and contact lines with
 * values worked out by hand. Changes made to components generally reach the Bullet world when a
 * step syncs it, so tests change something, call Steps, then look. SetBodyState, and a cast made
 * after a collider or body was added, take effect sooner. Contact tests attach probes with Listen
 * and drain their lines with Contacts, so a second reading covers only what happened since the
 * first. The cast tests share one row of shapes built in SetUp.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// A world of shapes stepped one physics step (0.02 s) at a time through the frame loop.
class PhysicsTest : public PhysicsFixture {
 protected:
  // A static floor, as it has a collider and no body. The box is 1 m thick and centred half a
  // metre below top, so its upper face lies exactly at top and a ball of radius 0.5 rests with its
  // centre at top + 0.5.
  GameObject* Ground(float top = 0.f, int layer = 0) {
    GameObject* ground = GameObject::Create("Ground");
    ground->set_layer(layer);
    ground->transform()->set_position({0.f, top - 0.5f, 0.f});
    ground->AddComponent<BoxCollider>()->size = {40.f, 1.f, 40.f};
    return ground;
  }
  // The collider and the body sit on the same object, so contacts are heard once there and not
  // again on a separate body object.
  GameObject* Ball(const std::string& name, Vector3 at, int layer = 0) {
    GameObject* ball = GameObject::Create(name);
    ball->set_layer(layer);
    ball->transform()->set_position(at);
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>();
    return ball;
  }
};

TEST_F(PhysicsTest, ABodyFallsUnderGravityRestsOnTheGroundAndFallsAsleep) {
  Ground();
  GameObject* ball = Ball("Ball", {0.f, 3.f, 0.f});
  auto* body = ball->GetComponent<Rigidbody>();
  // 25 steps of 0.02 s give 0.5 s and 4.905 m/s. Velocity is updated before position in a step, so
  // the ball drops 9.81 * 0.0004 * 325 = 1.275 m where the formula gives 1.226 m. The 0.06
  // tolerance below covers that gap of 0.05 m.
  Steps(25);  // half a second of free fall
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.5f, 1e-3f);
  EXPECT_NEAR(ball->transform()->position().y, 3.f - 0.5f * 9.81f * 0.25f, 0.06f);
  Steps(100);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f) << "resting on the ground's top";
  EXPECT_NEAR(body->velocity().magnitude(), 0.f, 0.05f);
  Steps(150);
  EXPECT_TRUE(body->IsSleeping());

  // No WakeUp is needed: ApplyMotion activates a body whenever the gathered forces add up to a
  // finite, nonzero velocity change.
  body->AddForce({0.f, 600.f, 0.f}, ForceMode::Impulse);  // wakes it and throws it up
  Steps(1);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_GT(body->velocity().y, 500.f);
}

// Pins how ApplyMotion turns each mode into a velocity change: force is scaled by step and divided
// by mass, acceleration is scaled by step only, impulse is divided by mass only, and velocity
// change is added as it is.
TEST_F(PhysicsTest, ForceModesDragAndTheGravitySwitch) {
  struct Case {
    const char* name;
    ForceMode mode;
    float mass;
    float expectedVelocity;  // after one step of AddForce(10 along x)
  };
  // With an input of 10, mass 2 and step 0.02: 10 / 2 * 0.02 = 0.1, 10 * 0.02 = 0.2, 10 / 2 = 5,
  // and 10 unchanged.
  const Case cases[] = {
      {"force: 10 N on 2 kg for 0.02 s", ForceMode::Force, 2.f, 0.1f},
      {"acceleration ignores mass", ForceMode::Acceleration, 2.f, 0.2f},
      {"impulse: 10 N s on 2 kg", ForceMode::Impulse, 2.f, 5.f},
      {"velocity change ignores mass", ForceMode::VelocityChange, 2.f, 10.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("Body");
    auto* body = go->AddComponent<Rigidbody>();
    body->mass = c.mass;
    body->useGravity = false;
    body->AddForce({10.f, 0.f, 0.f}, c.mode);
    Steps(1);
    EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-4f);
    EXPECT_EQ(body->velocity().y, 0.f) << "no gravity";
    // Removed at once, so the next case steps a world without this body.
    Object::DestroyImmediate(go);
  }

  GameObject* go = GameObject::Create("Dragged");
  auto* body = go->AddComponent<Rigidbody>();
  body->useGravity = false;
  body->drag = 5.f;
  body->set_velocity({10.f, 0.f, 0.f});
  Steps(1);
  // ApplyMotion takes in the set velocity before it applies drag, so the same step already slows
  // it: 10 * (1 - 0.1) = 9.
  EXPECT_NEAR(body->velocity().x, 10.f * (1.f - 5.f * 0.02f), 1e-4f);

  // A force off the centre turns the body as well as pushing it.
  body->drag = 0.f;
  // Clears the 9 m/s left from the drag check, so what is measured next comes from the push alone.
  body->set_velocity({});
  body->AddForceAtPosition({0.f, 0.f, 1.f}, go->transform()->position() + Vector3(1.f, 0.f, 0.f), ForceMode::Impulse);
  Steps(1);
  EXPECT_GT(body->velocity().z, 0.f);
  // The arm (1, 0, 0) crossed with the push (0, 0, 1) gives (0, -1, 0), hence a negative turn
  // about y.
  EXPECT_LT(body->angularVelocity().y, 0.f) << "a push forward on its right turns it left: negative about +y";
}

TEST_F(PhysicsTest, FrozenAxesHoldWhateverPushes) {
  GameObject* go = GameObject::Create("Slider");
  auto* body = go->AddComponent<Rigidbody>();
  go->AddComponent<BoxCollider>();
  // Freezing works through Bullet's linear and angular factors, which ApplyMotion also multiplies
  // into velocities set by code. The 3 m/s along x therefore becomes exactly 0, which is why x and
  // the rotation are compared for equality and not within a tolerance.
  body->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
  body->set_velocity({3.f, 0.f, 2.f});
  body->AddTorque({5.f, 5.f, 5.f}, ForceMode::VelocityChange);
  Steps(20);
  const Vector3 p = go->transform()->position();
  EXPECT_EQ(p.x, 0.f);
  // 20 steps are 0.4 s, so the free z axis travels 2 * 0.4 = 0.8 m.
  EXPECT_NEAR(p.z, 2.f * 0.4f, 1e-3f);
  EXPECT_LT(p.y, -0.5f) << "still falls";
  EXPECT_EQ(go->transform()->rotation(), Quaternion::identity());

  // freezeRotation alone keeps it from turning too.
  GameObject* other = GameObject::Create("Upright");
  auto* upright = other->AddComponent<Rigidbody>();
  // SyncBody merges this flag into the constraints as FreezeRotation, so it holds even though
  // constraints was never set here.
  upright->freezeRotation = true;
  upright->AddTorque({0.f, 50.f, 0.f}, ForceMode::VelocityChange);
  Steps(5);
  EXPECT_EQ(other->transform()->rotation(), Quaternion::identity());
}

TEST_F(PhysicsTest, AKinematicBodyMovesOnlyWhereCodePutsItAndCarriesOthers) {
  GameObject* lift = GameObject::Create("Lift");
  lift->AddComponent<BoxCollider>()->size = {4.f, 0.5f, 4.f};
  auto* liftBody = lift->AddComponent<Rigidbody>();
  liftBody->isKinematic = true;
  // The lift's top is at 0.25, so a ball of radius 0.5 centred at 0.75 starts just touching it.
  GameObject* ball = Ball("Ball", {0.f, 0.75f, 0.f});
  Steps(30);
  EXPECT_EQ(lift->transform()->position(), Vector3::zero()) << "no gravity on a kinematic body";
  EXPECT_NEAR(ball->transform()->position().y, 0.75f, 0.02f) << "resting on the lift";

  // Each pass moves the lift 0.02 m and steps once, which is 0.02 / 0.02 = 1 m/s; 50 passes raise
  // it 1 m. Bullet derives that velocity from successive poses of a kinematic body, and it is what
  // lets the lift carry the ball.
  for (int i = 0; i < 50; ++i) {
    liftBody->MovePosition(lift->transform()->position() + Vector3(0.f, 0.02f, 0.f));
    Steps(1);
  }
  EXPECT_NEAR(lift->transform()->position().y, 1.f, 1e-4f);
  EXPECT_NEAR(ball->transform()->position().y, 1.75f, 0.05f) << "lifted with it";
  EXPECT_NEAR(liftBody->velocity().y, 1.f, 1e-3f) << "its velocity follows its moves";
}

TEST_F(PhysicsTest, ASleepingBodyStaysPutUntilWoken) {
  GameObject* ball = Ball("Ball", {0.f, 10.f, 0.f});
  auto* body = ball->GetComponent<Rigidbody>();
  Steps(2);
  // The ball is already falling here. The next step zeroes its velocity and forces it asleep, so
  // no leftover speed may show up in its height.
  body->Sleep();
  EXPECT_TRUE(body->IsSleeping());
  const float y = ball->transform()->position().y;
  Steps(10);
  EXPECT_TRUE(body->IsSleeping());
  // Exact equality holds because ReadBack returns before writing the transform of a sleeping body.
  EXPECT_EQ(ball->transform()->position().y, y) << "asleep in mid-air";
  body->WakeUp();
  Steps(1);
  EXPECT_FALSE(body->IsSleeping());
  EXPECT_LT(ball->transform()->position().y, y);
}

TEST_F(PhysicsTest, NoStepWhileTimeStandsStill) {
  GameObject* ball = Ball("Ball", {0.f, 10.f, 0.f});
  auto* body = ball->GetComponent<Rigidbody>();
  Steps(5);
  const BodyState before = Physics::GetBodyState(*body);
  Time::set_timeScale(0.f);
  // Step counts frames, whereas Steps waits for the fixed time to advance and would not return
  // while the time scale is 0. For the same reason the scale is restored before Steps is used
  // again.
  Step(30);
  EXPECT_EQ(Physics::GetBodyState(*body), before);
  Time::set_timeScale(1.f);
  Steps(1);
  EXPECT_LT(ball->transform()->position().y, before.position.y);
}

TEST_F(PhysicsTest, TheStateHookPlacesABodyAtOnce) {
  Ground();
  GameObject* ball = Ball("Ball", {0.f, 0.5f, 0.f});
  auto* body = ball->GetComponent<Rigidbody>();
  // The steps give the body its Bullet counterpart. SetBodyState writes straight into that when it
  // exists; otherwise it only leaves the state for a later sync.
  Steps(3);
  Physics::SetBodyState(*body, {{5.f, 4.f, 0.f}, Quaternion::Euler(0.f, 90.f, 0.f), {1.f, 0.f, 0.f}, {0.f, 2.f, 0.f}});
  EXPECT_EQ(ball->transform()->position(), Vector3(5.f, 4.f, 0.f));
  EXPECT_EQ(body->velocity(), Vector3(1.f, 0.f, 0.f));
  RaycastHit hit;
  // No component was added since the last step, so this cast does not sync by itself. It finds the
  // ball only because SetBodyState moved the Bullet body and refreshed its bounding box.
  ASSERT_TRUE(Physics::Raycast({5.f, 10.f, 0.f}, Vector3::down(), hit));
  EXPECT_EQ(hit.collider, ball->GetComponent<SphereCollider>()) << "casts see it there before the next step";
  Steps(1);
  // One step at 1 m/s adds 0.02 m along x, and gravity adds 9.81 * 0.02 = 0.196 m/s downward to a
  // velocity that had no y part.
  EXPECT_NEAR(ball->transform()->position().x, 5.02f, 1e-4f);
  EXPECT_NEAR(body->velocity().y, -9.81f * 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, NumbersThatAreNotNumbersLeaveTheWorldWhole) {
  Ground();
  GameObject* bad = Ball("Bad", {-3.f, 2.f, 0.f});
  GameObject* good = Ball("Good", {3.f, 2.f, 0.f});
  auto* body = bad->GetComponent<Rigidbody>();
  // The world needs a good pose on record first, since that is what the body is put back to later.
  Steps(5);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The two bad inputs are dropped at separate points in ApplyMotion: the set velocity is ignored
  // as a whole, and the force makes the summed velocity change non-finite, so that is skipped too.
  body->set_velocity({nan, 0.f, 0.f});
  body->AddForce({0.f, nan, 0.f});
  Steps(1);
  EXPECT_TRUE(std::isfinite(bad->transform()->position().x));
  // A bad pose is caught earlier, in SyncBody, which logs it and writes Bullet's last pose back to
  // the transform. The body then falls on as usual, so both balls end at 0.5.
  bad->transform()->set_position({nan, nan, nan});
  Steps(100);
  EXPECT_TRUE(std::isfinite(bad->transform()->position().y)) << "put back where the world had it";
  EXPECT_NEAR(good->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(bad->transform()->position().y, 0.5f, 0.02f);
  EXPECT_TRUE(log.Contains("[Physics] A body's pose is not a number and is ignored: Bad"));
}

// ---- Casts ----

class CastTest : public PhysicsTest {
 protected:
  // Builds a row along +z at height 1, where the casts run. The near faces lie at half a depth
  // before each centre: gate 3 - 0.1 = 2.9, hidden box 4 - 0.1 = 3.9, wall 6 - 0.5 = 5.5, bumper
  // 10 - 0.5 = 9.5. Changing a position or size here changes the distances expected below.
  void SetUp() override {
    LayerMask::SetLayerName(8, "Walls");
    LayerMask::SetLayerName(9, "Cars");
    Ground();
    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->set_position({0.f, 1.f, 3.f});
    auto* gateBox = gate->AddComponent<BoxCollider>();
    gateBox->size = {4.f, 2.f, 0.2f};
    gateBox->isTrigger = true;
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->set_layer(2);  // Ignore Raycast
    hidden->transform()->set_position({0.f, 1.f, 4.f});
    hidden->AddComponent<BoxCollider>()->size = {4.f, 2.f, 0.2f};
    GameObject* wall = GameObject::Create("Wall");
    wall->set_layer(8);
    wall->transform()->set_position({0.f, 1.f, 6.f});
    wall->AddComponent<BoxCollider>()->size = {4.f, 2.f, 1.f};
    // A car whose bumper sits on its own layer, behind the wall.
    GameObject* car = GameObject::Create("Car");
    car->set_layer(9);
    car->transform()->set_position({0.f, 1.f, 10.f});
    // Kinematic, so the car stays at z 10 instead of falling while the tests step.
    car->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* bumper = GameObject::Create("Bumper", car->transform());
    bumper->set_layer(9);
    // The bumper has no body of its own: its shape becomes a child of the car body's compound, and
    // a cast must resolve that child back to this collider and its layer.
    bumper->AddComponent<BoxCollider>()->size = {2.f, 1.f, 1.f};
  }
};

TEST_F(CastTest, RaysFindTheNearestShapeOnTheirLayers) {
  struct Case {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const int walls = LayerMask::GetMask({"Walls"});
  const int cars = LayerMask::GetMask({"Cars"});
  const Case cases[] = {
      {"default layers see the trigger", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Gate", 2.9f},
      {"triggers ignored: the wall", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, "Wall", 5.5f},
      {"all layers see the hidden one", Physics::AllLayers, QueryTriggerInteraction::Ignore, "Hidden", 3.9f},
      {"walls only", walls, QueryTriggerInteraction::UseGlobal, "Wall", 5.5f},
      {"cars only: the body's child shape", cars, QueryTriggerInteraction::UseGlobal, "Bumper", 9.5f},
      {"nothing on that layer", LayerMask::GetMask({"Water"}), QueryTriggerInteraction::UseGlobal, nullptr, 0.f},
  };
  Steps(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = Physics::Raycast({0.f, 1.f, 0.f}, Vector3::forward(), hit, Physics::Infinity, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    // A miss leaves no collider to read, so the checks below must be skipped.
    if (!found) continue;
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at z 0 and runs along +z, so the point's z equals the distance; the normal
    // faces back along the ray.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
  }

  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0.f, 1.f, 0.f}, Vector3::forward(), hit, 5.f, walls)) << "the wall is beyond 5 m";
  // The constructor normalizes the direction of length 2, so distances stay in metres and the
  // limit of 20 is not stretched to 40.
  ASSERT_TRUE(Physics::Raycast(Ray({0.f, 1.f, 0.f}, {0.f, 0.f, 2.f}), hit, 20.f, cars));
  // A hit on a child shape names two objects: the rigidbody is the car's, while the transform is
  // that of the bumper that was struck.
  EXPECT_EQ(hit.rigidbody(), GameObject::Find("Car")->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform(), GameObject::Find("Car/Bumper")->transform());
  EXPECT_TRUE(Physics::Raycast({0.f, 5.f, 0.f}, Vector3::down(), 10.f)) << "the ground";

  std::vector<std::string> names;
  // Hits are gathered in broadphase order and then sorted by fraction, so the expected names
  // follow the near faces and not the order of creation.
  for (const RaycastHit& h : Physics::RaycastAll({0.f, 1.f, 0.f}, Vector3::forward(), 100.f, Physics::AllLayers))
    names.push_back(h.collider->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Gate", "Hidden", "Wall", "Bumper"}));
}

TEST_F(CastTest, SphereCastsSweepAWidthAndSkipWhatTheyStartIn) {
  Steps(1);
  RaycastHit hit;
  // Beside the wall's edge (x 2): a ray passes, a sphere of radius 0.5 clips it.
  ASSERT_FALSE(Physics::Raycast({2.3f, 1.f, 0.f}, Vector3::forward(), hit, 20.f, LayerMask::GetMask({"Walls"})));
  // The sphere's centre passes 0.3 m beside the edge, so it touches the corner sqrt(0.25 - 0.09) =
  // 0.4 m before the wall's face: the distance is about 5.1, between 5.0 for a head-on sweep and
  // 5.5 for a ray.
  ASSERT_TRUE(Physics::SphereCast({2.3f, 1.f, 0.f}, 0.5f, Vector3::forward(), hit, 20.f, LayerMask::GetMask({"Walls"})));
  EXPECT_EQ(hit.collider->name(), "Wall");
  EXPECT_GT(hit.distance, 5.f);
  EXPECT_LT(hit.distance, 5.5f);
  EXPECT_NEAR(hit.point.z, 5.5f, 0.02f);

  // Starting inside the gate, the sweep goes on to the next shape.
  ASSERT_TRUE(Physics::SphereCast({0.f, 1.f, 3.f}, 0.3f, Vector3::forward(), hit, 20.f, Physics::AllLayers,
                                  QueryTriggerInteraction::Collide));
  // The overlapped gate comes back with a hit fraction of 0, which SweepQuery drops without
  // shortening the sweep, so the box at 3.9 can still be found.
  EXPECT_EQ(hit.collider->name(), "Hidden");
}

// ---- Contacts and the layer-collision matrix ----

TEST_F(PhysicsTest, ALandingEntersStaysAndLeavesWithPointsNormalsAndRelativeVelocity) {
  // Keeps copies, because the Collision passed in is a local that is built anew for each listener
  // and gone after the call.
  struct Recorder : MonoBehaviour {
    std::vector<Collision> entered;
    void OnCollisionEnter(const Collision& c) override { entered.push_back(c); }
  };
  GameObject* ground = Ground();
  Listen(ground);
  GameObject* ball = Ball("Ball", {0.f, 2.5f, 0.f});
  Listen(ball);
  auto* recorder = ball->AddComponent<Recorder>();
  auto* groundRecorder = ground->AddComponent<Recorder>();
  Steps(30);  // lands after about 0.64 s
  // 30 steps are 0.6 s, just short of sqrt(2 * 2 / 9.81) = 0.64 s for the 2 m drop. Reading here
  // also empties the journal, so the next reading begins with the landing.
  EXPECT_EQ(Contacts(), Entries{});
  Steps(10);
  Entries heard = Contacts();
  ASSERT_GE(heard.size(), 2u);
  // The side made first hears first.
  EXPECT_EQ(heard[0], "CollisionEnter(Ball):Ground");
  // The name in brackets is the other side and the name after the colon is the hearer. The
  // ground's collider was added first, so it has the lower sequence number and is told first.
  EXPECT_EQ(heard[1], "CollisionEnter(Ground):Ball");
  for (std::size_t i = 2; i < heard.size(); i += 2) {
    EXPECT_EQ(heard[i], "CollisionStay(Ball):Ground");
    EXPECT_EQ(heard[i + 1], "CollisionStay(Ground):Ball");
  }

  // Enter comes only on the step when the pair is new; while the pair lasts the later steps report
  // Stay.
  ASSERT_EQ(recorder->entered.size(), 1u);
  const Collision& landing = recorder->entered[0];
  EXPECT_EQ(landing.gameObject, ground);
  EXPECT_EQ(landing.rigidbody, nullptr);
  // Dropped 2 m: the ground comes at the ball at about 6.3 m/s.
  EXPECT_NEAR(landing.relativeVelocity.y, 6.26f, 0.2f);
  EXPECT_NEAR(landing.relativeVelocity.x, 0.f, 1e-4f);
  ASSERT_GE(landing.contactCount(), 1);
  const ContactPoint p = landing.GetContact(0);
  EXPECT_NEAR(p.point.y, 0.f, 0.15f);
  EXPECT_NEAR(p.normal.y, 1.f, 1e-3f) << "from the ground toward the ball";
  EXPECT_EQ(p.thisCollider, ball->GetComponent<SphereCollider>());
  EXPECT_EQ(p.otherCollider, ground->GetComponent<BoxCollider>());
  EXPECT_GT(landing.impulse.y, 0.f);
  ASSERT_EQ(groundRecorder->entered.size(), 1u);
  EXPECT_NEAR(groundRecorder->entered[0].relativeVelocity.y, -6.26f, 0.2f);
  EXPECT_NEAR(groundRecorder->entered[0].GetContact(0).normal.y, -1.f, 1e-3f);

  // Lifting the ball away drops the pair from the next step's contacts, and both sides then hear
  // the exit.
  Physics::SetBodyState(*ball->GetComponent<Rigidbody>(), {{0.f, 5.f, 0.f}, {}, {}, {}});
  Steps(1);
  EXPECT_EQ(Contacts(), (Entries{"CollisionExit(Ball):Ground", "CollisionExit(Ground):Ball"}));
}

TEST_F(PhysicsTest, ABodyFallsThroughATriggerAndHearsIt) {
  Ground();
  GameObject* gate = GameObject::Create("Gate");
  gate->transform()->set_position({0.f, 2.f, 0.f});
  auto* box = gate->AddComponent<BoxCollider>();
  box->size = {2.f, 0.2f, 2.f};
  box->isTrigger = true;
  Listen(gate);
  GameObject* ball = Ball("Ball", {0.f, 3.f, 0.f});
  Listen(ball);
  Steps(60);
  Entries heard = Contacts();
  // How many Stay lines there are depends on how fast the ball passes, and its landing adds
  // Collision lines, so both kinds are removed before comparing.
  std::erase_if(heard, [](const std::string& e) { return e.starts_with("TriggerStay") || e.starts_with("Collision"); });
  EXPECT_EQ(heard, (Entries{"TriggerEnter(Ball):Gate", "TriggerEnter(Gate):Ball", "TriggerExit(Ball):Gate",
                            "TriggerExit(Gate):Ball"}));
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f) << "the trigger did not hold it";
}

TEST_F(PhysicsTest, LayersThatIgnoreEachOtherNeitherTouchNorReport) {
  Physics::IgnoreLayerCollision(8, 10);
  // Asked with the layers swapped, as the matrix is kept symmetric: both layers' rows are written
  // together.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 8));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));
  Listen(Ground(0.f, 10));
  GameObject* ghost = Ball("Ghost", {-2.f, 1.f, 0.f}, 8);
  GameObject* solid = Ball("Solid", {2.f, 1.f, 0.f}, 9);
  Listen(ghost);
  Listen(solid);
  Steps(50);
  // 50 steps are 1 s, about 5 m of free fall from height 1, so the ghost should be near -4.
  EXPECT_LT(ghost->transform()->position().y, -3.f) << "fell through the ground";
  EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.02f);
  for (const std::string& e : Contacts()) EXPECT_EQ(e.find("Ghost"), std::string::npos) << e;

  // Meeting again: the ghost, put back above the ground, lands.
  Physics::IgnoreLayerCollision(8, 10, false);
  // Changing the matrix makes the next sync take shapes and bodies out of the world and add them
  // again, so that Bullet asks the layer filter afresh about their pairs.
  Physics::SetBodyState(*ghost->GetComponent<Rigidbody>(), {{-2.f, 1.f, 0.f}, {}, {}, {}});
  Steps(50);
  EXPECT_NEAR(ghost->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, CapsulesAndMeshesAreSolid) {
  // A ramp of two triangles rising 2 m over 10 m along +z.
  auto mesh = std::make_shared<Mesh>();
  // The surface follows y = 0.2 z, so at z 5 its height is 1 and its unit normal is (0, 1, -0.2) /
  // sqrt(1.04), with z = -0.196.
  mesh->vertices = {{-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, {5.f, 2.f, 10.f}, {-5.f, 2.f, 10.f}};
  mesh->triangles = {0, 2, 1, 0, 3, 2, 0, 1, 99};  // the last triangle's bad index is left out
  GameObject* ramp = GameObject::Create("Ramp");
  ramp->AddComponent<MeshCollider>()->sharedMesh = mesh;
  EXPECT_NEAR(ramp->GetComponent<MeshCollider>()->bounds().max.z, 10.f, 1e-6f);
  RaycastHit hit;
  // No step has run yet: adding the collider marked the membership as changed, and the cast syncs
  // the world first when it sees that.
  ASSERT_TRUE(Physics::Raycast({0.f, 5.f, 5.f}, Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, 1.f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -0.196f, 1e-3f);

  GameObject* pill = GameObject::Create("Pill");
  pill->transform()->set_position({0.f, 4.f, 5.f});
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  capsule->height = 2.f;
  capsule->radius = 0.4f;
  capsule->direction = 0;  // lying across the ramp, so it rolls down
  pill->AddComponent<Rigidbody>();
  // Height counts the round ends, so along x the capsule reaches 2 / 2 = 1 m from its centre, not
  // its radius of 0.4.
  EXPECT_NEAR(capsule->bounds().max.x, 1.f, 1e-5f);
  Steps(150);
  EXPECT_LT(pill->transform()->position().z, 1.f) << "rolled down the ramp";
  // On the slope the centre stands at about 0.2 z + 0.41, so a height above 0.3 shows that the
  // ramp still carries it.
  EXPECT_GT(pill->transform()->position().y, 0.3f) << "on it, not through it";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A shape that has rested for a while still answers every change made to it or above it at the
// next step, whichever field, flag or parent it was.
TEST_F(PhysicsTest, AShapeAtRestFollowsEveryChangeToItOrAboveIt) {
  GameObject* holder = GameObject::Create("Holder");
  GameObject* block = GameObject::Create("Block", holder->transform());
  block->transform()->set_position({0.f, 1.f, 5.f});
  GameObject* other = GameObject::Create("Other");
  other->transform()->set_position({0.f, 0.f, -4.f});
  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  auto* box = block->AddComponent<BoxCollider>();
  box->size = {2.f, 2.f, 1.f};
  // Lets the static shape settle: SyncShape then skips it until Settled notices a difference, and
  // that shortcut is what this test guards.
  Steps(20);
  // Returns -1 for a miss. The default layers leave out layer 2, and triggers are ignored, so the
  // rows that change the layer or make the box a trigger show up as misses.
  auto distance = [] {
    RaycastHit hit;
    return Physics::Raycast({0.f, 1.f, 0.f}, Vector3::forward(), hit, 50.f, Physics::DefaultRaycastLayers,
                            QueryTriggerInteraction::Ignore)
               ? hit.distance
               : -1.f;
  };
  ASSERT_NEAR(distance(), 4.5f, 1e-3f);
  struct Change {
    const char* name;
    std::function<void()> make;
    float expected;  // -1: the ray meets nothing
  };
  // The order matters, as each change builds on those before it. The near face goes 5 - 1.5 = 3.5,
  // then 4.5 with the centre moved by 1, 5.5 with the block at 6, and 3.5 with the parent at -2.
  // Under the other parent at -4 it is -4 + 6 + 1 - 1.5 = 1.5. Destroying the collider comes last
  // because earlier rows still use it.
  const Change changes[] = {
      {"its size", [&] { box->size = {2.f, 2.f, 3.f}; }, 3.5f},
      {"its centre", [&] { box->center = {0.f, 0.f, 1.f}; }, 4.5f},
      {"its own position", [&] { block->transform()->set_localPosition({0.f, 1.f, 6.f}); }, 5.5f},
      {"its parent's position", [&] { holder->transform()->set_position({0.f, 0.f, -2.f}); }, 3.5f},
      {"its parent's turn", [&] { holder->transform()->set_rotation(Quaternion::Euler(0.f, 90.f, 0.f)); }, -1.f},
      {"its parent turned back", [&] { holder->transform()->set_rotation(Quaternion::identity()); }, 3.5f},
      {"its parent switched off", [&] { holder->SetActive(false); }, -1.f},
      {"its parent switched on", [&] { holder->SetActive(true); }, 3.5f},
      {"itself switched off", [&] { block->SetActive(false); }, -1.f},
      {"itself switched on", [&] { block->SetActive(true); }, 3.5f},
      {"a layer the ray does not see", [&] { block->set_layer(2); }, -1.f},
      {"back on the default layer", [&] { block->set_layer(0); }, 3.5f},
      {"made a trigger", [&] { box->isTrigger = true; }, -1.f},
      {"solid again", [&] { box->isTrigger = false; }, 3.5f},
      {"the collider disabled", [&] { box->set_enabled(false); }, -1.f},
      {"the collider enabled", [&] { box->set_enabled(true); }, 3.5f},
      {"moved under another parent, keeping its local pose",
       [&] { block->transform()->SetParent(other->transform(), false); }, 1.5f},
      {"moved under a switched-off parent", [&] { block->transform()->SetParent(off->transform(), false); }, -1.f},
      {"back under its first parent", [&] { block->transform()->SetParent(holder->transform(), false); }, 3.5f},
      {"a body added above", [&] { holder->AddComponent<Rigidbody>()->isKinematic = true; }, 3.5f},
      {"the collider destroyed", [&] { Object::Destroy(box); }, -1.f},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    Steps(10);  // at rest again before the change
    c.make();
    // One step must be enough. It is also needed, since a cast syncs by itself only after a
    // collider or body was added or removed, not after a field or transform changed.
    Steps(1);
    if (c.expected < 0.f) {
      EXPECT_LT(distance(), 0.f);
    } else {
      EXPECT_NEAR(distance(), c.expected, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace engine
