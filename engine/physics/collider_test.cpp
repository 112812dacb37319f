/*
 * Checks which contact events two shapes cause, who hears them and in what order, and how overlap
 * is decided. Most tests place objects with probes, run physics steps and compare the journal. An
 * entry such as "TriggerEnter(Gate):Car" names the other shape in brackets and the listening
 * object after the colon, and each reading is expected to hold only what came since the last one.
 * The overlap test calls the colliders directly and runs no steps.
 */
#include "engine/physics/collider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_test_fixture.h"
#include "engine/physics/rigidbody.h"
#include "testsupport/probe.h"

namespace engine {
namespace {

using testsupport::Probe;

// A car body driven through a scene of shapes, one physics step (0.02 s) at a time.
class ContactsTest : public PhysicsFixture {
 protected:
  // An object at x with a probe.
  GameObject* Thing(const std::string& name, float x) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position({x, 0.f, 0.f});
    Listen(go);
    return go;
  }
  GameObject* Car(float x) {
    // Thing supplies the probe, so both the body and its shape report through the car's own
    // object. The box reaches 1 to each side along x.
    GameObject* car = Thing("Car", x);
    car->AddComponent<Rigidbody>();
    car->AddComponent<BoxCollider>()->size = {2.f, 1.f, 4.f};
    return car;
  }
  GameObject* Gate(float x) {
    GameObject* gate = Thing("Gate", x);
    // No Rigidbody here: a gate is a static shape and needs the car's body to form a pair.
    gate->AddComponent<BoxCollider>()->isTrigger = true;
    return gate;
  }
};

TEST_F(ContactsTest, ACarDrivingThroughAGateEntersStaysAndLeaves) {
  GameObject* car = Car(-5.f);
  Gate(0.f);
  Steps(2);
  EXPECT_EQ(Contacts(), Entries{});

  car->transform()->set_position({-1.f, 0.f, 0.f});  // the car's box reaches x 0, the gate's -0.5
  Steps(1);
  EXPECT_EQ(Contacts(), (Entries{"TriggerEnter(Gate):Car", "TriggerEnter(Car):Gate"}));
  Steps(1);
  EXPECT_EQ(Contacts(), (Entries{"TriggerStay(Gate):Car", "TriggerStay(Car):Gate"}));

  // The car's box now spans x 2 to 4, clear of the gate's edge at 0.5.
  car->transform()->set_position({3.f, 0.f, 0.f});
  Steps(1);
  EXPECT_EQ(Contacts(), (Entries{"TriggerExit(Gate):Car", "TriggerExit(Car):Gate"}));
  Steps(2);
  // An exit is told once; further steps apart stay silent.
  EXPECT_EQ(Contacts(), Entries{});
}

TEST_F(ContactsTest, SolidShapesReportContactsWithTheOtherSide) {
  // Keeps the Collision itself, since a journal entry shows only names. It writes nothing to the
  // journal, so the expected entries come from the probes alone.
  struct Recorder : MonoBehaviour {
    std::vector<Collision> heard;
    void OnCollisionEnter(const Collision& c) override { heard.push_back(c); }
  };
  GameObject* car = Car(0.f);
  GameObject* wall = Thing("Wall", 1.5f);
  // The sphere spans x 0.5 to 2.5 and the car's box ends at 1, so they start half a unit deep in
  // each other.
  wall->AddComponent<SphereCollider>()->radius = 1.f;
  auto* recorder = car->AddComponent<Recorder>();
  Steps(1);
  EXPECT_EQ(Contacts(), (Entries{"CollisionEnter(Wall):Car", "CollisionEnter(Car):Wall"}));
  ASSERT_EQ(recorder->heard.size(), 1u);
  EXPECT_EQ(recorder->heard[0].gameObject, wall);
  EXPECT_EQ(recorder->heard[0].collider, wall->GetComponent<SphereCollider>());
  EXPECT_EQ(recorder->heard[0].rigidbody, nullptr) << "the wall is static";
  EXPECT_EQ(recorder->heard[0].transform, wall->transform());

  car->transform()->set_position({-3.f, 0.f, 0.f});
  Steps(1);
  EXPECT_EQ(Contacts(), (Entries{"CollisionExit(Wall):Car", "CollisionExit(Car):Wall"}));
}

TEST_F(ContactsTest, OnlyPairsWithABodyMeetAndABodysOwnShapesNever) {
  Gate(0.f);
  Thing("Rock", 0.2f)->AddComponent<BoxCollider>();  // two static shapes overlapping
  // Far from the gate and the rock, so the only overlap the car has is with its own bumper; the
  // car's probe would record that pair if it were reported.
  GameObject* car = Car(20.f);
  GameObject* bumper = GameObject::Create("Bumper", car->transform());
  bumper->AddComponent<BoxCollider>();  // inside the car's own box
  Steps(3);
  EXPECT_EQ(Contacts(), Entries{});
}

TEST_F(ContactsTest, TheBodysObjectHearsItsChildShapesAndDisabledBehavioursHearToo) {
  GameObject* car = Thing("Car", 0.f);
  car->AddComponent<Rigidbody>();
  // The car has a body but no shape; the nose has the shape but no body of its own. A contact of
  // the nose must therefore reach both objects.
  GameObject* nose = Thing("Nose", 0.f);
  nose->transform()->SetParent(car->transform());
  nose->AddComponent<SphereCollider>();
  car->GetComponent<Probe>()->set_enabled(false);
  Gate(0.f);
  Steps(1);
  // The gate hears "Nose", the shape that touched it, and not the body's object. The car's entry
  // is there although its probe is disabled.
  EXPECT_EQ(Contacts(), (Entries{"TriggerEnter(Gate):Nose", "TriggerEnter(Gate):Car", "TriggerEnter(Nose):Gate"}));
}

TEST_F(ContactsTest, ASwitchedOffSideLeavesAndADestroyedOneEndsSilently) {
  Car(0.f);
  GameObject* gate = Gate(0.f);
  GameObject* pickup = Thing("Pickup", 0.5f);
  pickup->AddComponent<SphereCollider>()->isTrigger = true;
  Steps(1);
  // Drops the enter events, which are not the subject here.
  journal.Clear();

  gate->SetActive(false);
  pickup->GetComponent<SphereCollider>()->set_enabled(false);
  Steps(1);
  // Only the side still taking part is told of the exit: neither the inactive gate nor the pickup
  // with its collider disabled hears one.
  EXPECT_EQ(Contacts(), (Entries{"TriggerExit(Gate):Car", "TriggerExit(Pickup):Car"}));

  gate->SetActive(true);
  Steps(1);
  // Switching the gate on again counts as a new contact, so it begins with an enter and not a
  // stay.
  EXPECT_EQ(Contacts(), (Entries{"TriggerEnter(Gate):Car", "TriggerEnter(Car):Gate"}));
  Object::DestroyImmediate(gate);
  Steps(2);
  EXPECT_EQ(Contacts(), Entries{}) << "nothing names a destroyed shape";
}

// What a contact's callback changes holds from the next step: the listeners are looked up again.
TEST_F(ContactsTest, AChangeMadeDuringAContactHoldsFromTheNextStep) {
  // Makes its change once, when its side of a contact begins.
  struct Changer : MonoBehaviour {
    std::function<void()> change;
    void OnTriggerEnter(Collider*) override {
      // Empties change before calling it, so the change can't run a second time.
      if (change) std::exchange(change, nullptr)();
    }
  };
  struct Case {
    const char* name;
    std::function<void(GameObject* car, GameObject* gate)> change;
    Entries next;  // what the next step's stay is heard as
  };
  const Case cases[] = {
      {"a listener added on the other side", [this](GameObject*, GameObject* gate) { Listen(gate); },
       {"TriggerStay(Car):Gate", "TriggerStay(Gate):Car"}},
      {"its own listener switched off", [](GameObject* car, GameObject*) { car->GetComponent<Probe>()->set_enabled(false); },
       {"TriggerStay(Gate):Car"}},
      {"its own listener destroyed", [](GameObject* car, GameObject*) { Object::Destroy(car->GetComponent<Probe>()); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The gate, made first, is told first: its listeners are looked up before the car's callback runs.
    GameObject* gate = GameObject::Create("Gate");
    gate->AddComponent<BoxCollider>()->isTrigger = true;
    GameObject* car = Car(0.f);
    car->AddComponent<Changer>()->change = [&] { c.change(car, gate); };
    Steps(1);
    // The gate has no probe in this step, so only the car's entry appears, even where the change
    // gives the gate a listener.
    EXPECT_EQ(Contacts(), (Entries{"TriggerEnter(Gate):Car"}));
    Steps(1);
    EXPECT_EQ(Contacts(), c.next);
    Object::DestroyImmediate(car);
    Object::DestroyImmediate(gate);
    // Lets a step pass without the two objects, then empties the journal, so nothing of this case
    // leaks into the next.
    Steps(1);
    journal.Clear();
  }
}

TEST_F(ContactsTest, NoPhysicsStepsNoContactsWhileTimeStandsStill) {
  Car(0.f);
  Gate(0.f);
  Time::set_timeScale(0.f);
  Step(10);
  EXPECT_EQ(Contacts(), Entries{});
  // Time has to run again before Steps can bring the overlapping pair's two enter events.
  Time::set_timeScale(1.f);
  Steps(1);
  EXPECT_EQ(Contacts().size(), 2u);
}

TEST_F(ContactsTest, ShapesOverlapByTheirRealForms) {
  struct Case {
    const char* name;
    Vector3 spherePos;
    float radius;
    bool overlaps;
  };
  // A unit box at the origin against a sphere.
  const Case cases[] = {
      {"face on", {1.f, 0.f, 0.f}, 0.6f, true},
      {"touching the face", {1.f, 0.f, 0.f}, 0.5f, true},
      {"off the corner: inside the box's bounds but not the sphere", {0.9f, 0.9f, 0.f}, 0.5f, false},
      {"at the corner", {0.8f, 0.8f, 0.f}, 0.5f, true},
  };
  GameObject* box = GameObject::Create("Box");
  auto* boxShape = box->AddComponent<BoxCollider>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->set_position(c.spherePos);
    auto* sphere = ball->AddComponent<SphereCollider>();
    sphere->radius = c.radius;
    // Asked from both sides, because the sphere takes a different branch of Overlaps as the caller
    // than as the argument. At (0.9, 0.9, 0) the nearest box point is (0.5, 0.5, 0): the squared
    // distance 0.32 exceeds 0.25, so they miss. At (0.8, 0.8, 0) it is 0.18, a hit.
    EXPECT_EQ(sphere->Overlaps(*boxShape), c.overlaps);
    EXPECT_EQ(boxShape->Overlaps(*sphere), c.overlaps);
    Object::DestroyImmediate(ball);
  }

  // A turned, scaled box covers its turned corners; a scaled sphere its largest axis.
  box->transform()->set_eulerAngles({0.f, 0.f, 45.f});
  box->transform()->set_localScale({2.f, 2.f, 2.f});
  // Half size 0.5 times scale 2 puts the corner at (1, 1) before the turn, and 45 degrees swings
  // it onto the x axis at the square root of 2.
  EXPECT_NEAR(boxShape->bounds().max.x, 1.41421f, 1e-4f);
  GameObject* ball = GameObject::Create("Ball");
  ball->transform()->set_localScale({1.f, 3.f, 1.f});
  auto* sphere = ball->AddComponent<SphereCollider>();
  EXPECT_NEAR(sphere->bounds().max.y, 1.5f, 1e-6f);
}

}  // namespace
}  // namespace engine
