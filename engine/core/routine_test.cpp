/*
 * Drives coroutines on a behaviour through single frames and checks when each part of a body runs.
 * Routine bodies push strings into a shared trace, tests move time with Step or RunFor, and the
 * trace is then compared in full, so both order and frame number count. The cases cover waits,
 * stopping, nesting, polling and errors.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/time.h"
#include "testsupport/engine_fixture.h"

using engine::Coroutine;
using engine::GameObject;
using engine::MonoBehaviour;
using engine::Object;
using engine::Routine;
using engine::Time;
using Lines = std::vector<std::string>;

namespace {

// Has no callbacks of its own, so the traces hold nothing but what the routines push.
struct Host : MonoBehaviour {};

class RoutineTest : public testsupport::EngineTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so host and trace start fresh every
  // time.
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  Lines trace;
  // Ties an entry to the frame it ran in: "begin" pushed before any Step gives "begin@0".
  std::string Stamp(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
  // A coroutine lambda's captures stay in the lambda object and are not copied into the coroutine
  // frame, so body has to stay in scope while its routine can still be resumed.
  auto body = [this]() -> Routine {
    trace.push_back(Stamp("begin"));
    co_await engine::NextFrame{};
    trace.push_back(Stamp("after-frame"));
    co_await engine::WaitForEndOfFrame{};
    trace.push_back(Stamp("end-of-frame"));
  };
  host->StartCoroutine(body());
  EXPECT_EQ(trace, (Lines{"begin@0"}));
  Step();
  EXPECT_EQ(trace, (Lines{"begin@0", "after-frame@1", "end-of-frame@1"}));
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
  auto scaled = [this]() -> Routine {
    co_await engine::WaitForSeconds{0.5f};
    trace.push_back("scaled");
  };
  auto real = [this]() -> Routine {
    co_await engine::WaitForSecondsRealtime{0.5f};
    trace.push_back("real");
  };
  host->StartCoroutine(scaled());
  host->StartCoroutine(real());
  // Set before any frame has run, so the scaled wait has used up none of its 0.5 s when the real
  // one ends.
  Time::set_timeScale(0.f);
  RunFor(2.0);
  EXPECT_EQ(trace, (Lines{"real"}));
  Time::set_timeScale(1.f);
  // 0.49 s of scaled time falls short of 0.5; the further 0.05 takes it past.
  RunFor(0.49);
  EXPECT_EQ(trace, (Lines{"real"}));
  RunFor(0.05);
  EXPECT_EQ(trace, (Lines{"real", "scaled"}));
}

TEST_F(RoutineTest, ZeroSecondWaitStillTakesAFrame) {
  auto body = [this]() -> Routine {
    co_await engine::WaitForSeconds{0.f};
    trace.push_back(Stamp("done"));
  };
  host->StartCoroutine(body());
  EXPECT_TRUE(trace.empty());
  Step();
  EXPECT_EQ(trace, (Lines{"done@1"}));
}

TEST_F(RoutineTest, StopsWithItsOwnerByHandleAndOnDeactivation) {
  // tag is a parameter, and parameters are copied into the coroutine frame, so each routine keeps
  // its own string.
  auto forever = [this](std::string tag) -> Routine {
    for (;;) {
      trace.push_back(tag);
      co_await engine::NextFrame{};
    }
  };
  Coroutine a = host->StartCoroutine(forever("a"));
  host->StartCoroutine(forever("b"));
  Step();
  host->StopCoroutine(a);
  EXPECT_FALSE(a.running());
  Step();
  // Both push on starting and again in the first frame; after a is stopped, the second frame adds
  // b alone.
  EXPECT_EQ(trace, (Lines{"a", "b", "a", "b", "b"}));

  trace.clear();
  host->gameObject()->SetActive(false);
  Step();
  EXPECT_TRUE(trace.empty()) << "deactivation stops the object's routines";
  host->gameObject()->SetActive(true);
  EXPECT_FALSE(host->StartCoroutine(forever("c")) == Coroutine{}) << "active again, routines start";
  Object::Destroy(host->gameObject());
  // Destroy takes effect after LateUpdate, so "c" still runs once in this frame. Clearing the
  // trace afterwards leaves the next Step to show that it is gone.
  Step();
  trace.clear();
  Step();
  EXPECT_TRUE(trace.empty()) << "a destroyed owner's routines are gone";
}

TEST_F(RoutineTest, StartOnInactiveObjectFailsWithError) {
  host->gameObject()->SetActive(false);
  auto body = []() -> Routine { co_return; };
  EXPECT_FALSE(host->StartCoroutine(body()));
  EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the the game object 'Host' is inactive!"));
}

TEST_F(RoutineTest, NestedRoutinesAndJoins) {
  auto child = [this]() -> Routine {
    trace.push_back(Stamp("child-start"));
    co_await engine::NextFrame{};
    trace.push_back(Stamp("child-end"));
  };
  auto instant = [this]() -> Routine {
    trace.push_back("instant");
    co_return;
  };
  auto parent = [&, this]() -> Routine {
    co_await child();
    trace.push_back(Stamp("parent-after-child"));
    co_await instant();
    trace.push_back(Stamp("parent-after-instant"));
    Coroutine started = host->StartCoroutine(child());
    co_await started;
    trace.push_back(Stamp("parent-after-join"));
  };
  host->StartCoroutine(parent());
  Step(3);
  // Finishing a child costs the parent no extra frame: child-end and parent-after-child share
  // frame 1, and a child without waits returns in the same frame. The joined routine starts in
  // frame 1 and ends in frame 2, where the parent goes on.
  EXPECT_EQ(trace, (Lines{"child-start@0", "child-end@1", "parent-after-child@1", "instant",
                          "parent-after-instant@1", "child-start@1", "child-end@2", "parent-after-join@2"}));
}

TEST_F(RoutineTest, StoppingTheParentStopsItsNestedChild) {
  auto child = [this]() -> Routine {
    for (;;) {
      trace.push_back("child");
      co_await engine::NextFrame{};
    }
  };
  auto parent = [&]() -> Routine { co_await child(); };
  Coroutine p = host->StartCoroutine(parent());
  host->StopCoroutine(p);
  Step(2);
  // The single entry comes from StartCoroutine itself, which runs into the child up to its first
  // wait.
  EXPECT_EQ(trace, (Lines{"child"}));
}

TEST_F(RoutineTest, ConditionsArePolledOncePerFrame) {
  int polls = 0;
  bool open = false;
  auto body = [&]() -> Routine {
    co_await engine::WaitUntil{[&] {
      ++polls;
      return open;
    }};
    trace.push_back(Stamp("opened"));
    co_await engine::WaitUntil{[] { return true; }};
    trace.push_back(Stamp("no-wait"));
  };
  host->StartCoroutine(body());
  EXPECT_EQ(polls, 1);
  Step(3);
  // One poll at the start plus one in each of three frames.
  EXPECT_EQ(polls, 4);
  open = true;
  Step();
  // The fourth frame finds the condition true, and the second wait, true at once, lets the body go
  // on in that frame.
  EXPECT_EQ(trace, (Lines{"opened@4", "no-wait@4"}));
}

TEST_F(RoutineTest, AnErrorEndsOnlyThatRoutine) {
  auto bad = []() -> Routine {
    co_await engine::NextFrame{};
    throw std::runtime_error("routine failed");
  };
  auto good = [this]() -> Routine {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    trace.push_back("good");
  };
  host->StartCoroutine(bad());
  host->StartCoroutine(good());
  Step(2);
  EXPECT_TRUE(log.Contains("routine failed"));
  EXPECT_EQ(trace, (Lines{"good"}));
}

TEST_F(RoutineTest, FixedUpdateWaitsForTheNextPhysicsStep) {
  auto body = [this]() -> Routine {
    co_await engine::WaitForFixedUpdate{};
    trace.push_back(Stamp("fixed"));
  };
  host->StartCoroutine(body());
  Time::set_timeScale(0.f);
  Step(5);
  EXPECT_TRUE(trace.empty()) << "no fixed steps while time stands still";
  Time::set_timeScale(1.f);
  // A frame can be shorter than a fixed step, so the step may not come until the second frame.
  Step(2);
  EXPECT_EQ(trace.size(), 1u);
}

}  // namespace
