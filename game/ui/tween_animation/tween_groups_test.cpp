/*
 * Checks how grouped, sequenced and individually delayed tween animations start and finish, and
 * how screen toggles drive the animations they gathered. Tests build their objects mostly through
 * Member and Asleep, which fill in scene data while the object is inactive, then call Show, Hide
 * or a toggle and advance frames by hand. Durations turn into exact frame counts at 60 steps a
 * second: 0.3 s is 18 frames. Callbacks set local flags, and FramesUntil counts the steps until
 * such a flag turns true.
 */
#include "game/ui/tween_animation/tween_groups.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/time.h"
#include "game/ui/tween_animation/screen_toggle.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using namespace game::Kestrum::TweenAnimation;

// Counts how often its object is switched on and off.
class ActivationProbe : public engine::MonoBehaviour {
 public:
  int enables = 0;
  int disables = 0;

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

class TweenGroupsTest : public testsupport::EngineTest {
 protected:
  // A scale animation from 0 to 1 that waits to be asked, on its own object unless one is given.
  TweenAnimation* Member(float duration, float delay = 0.f, GameObject* on = nullptr, int loops = 0) {
    GameObject* go = on ? on : GameObject::Create("Member");
    const bool wasActive = go->activeSelf();
    // Adding the component to an inactive object holds back its Awake and OnEnable until the
    // options below are set.
    go->SetActive(false);
    auto* a = go->AddComponent<TweenAnimation>();
    a->set_animation(EAnimation::Scale);
    a->set_showOn(EShow::None);
    BaseOptions o;
    o.Duration = duration;
    o.StartDelay = delay;
    o.LoopTime = loops;
    o.ShowEase = engine::Ease::Linear;
    o.HideEase = engine::Ease::Linear;
    a->set_baseOptions(o);
    a->set_vector3Options({Vector3(0, 0, 0), Vector3(1, 1, 1)});
    // An object made here ends up active; a given one returns to the state it came in, so an
    // inactive host is not woken.
    go->SetActive(wasActive || !on);
    return a;
  }
  // Adds a component of T to an object before it wakes, so scene data can be set first.
  template <class T>
  T* Asleep(GameObject* go, const std::function<void(T*)>& configure) {
    const bool wasActive = go->activeSelf();
    go->SetActive(false);
    T* c = go->AddComponent<T>();
    configure(c);
    go->SetActive(wasActive);
    return c;
  }
  // Steps first and tests afterwards, so the result is the number of frames the condition took,
  // and a condition that was true before the call yields 1. Gives -1 after limit frames (10 s by
  // default), which callers catch by asking for an exact count or for more than 0.
  int FramesUntil(const std::function<bool()>& condition, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (condition()) return i;
    }
    return -1;
  }
};

// ---- TweenAnimationObject ----

TEST_F(TweenGroupsTest, AGroupCompletesWithItsLongestMember) {
  GameObject* go = GameObject::Create("Group");
  // The members end after 0.2 + 0 = 0.2 s and 0.1 + 0.2 = 0.3 s, so the shorter animation carries
  // the completion because of its delay: 0.3 s * 60 = 18 frames.
  TweenAnimation* shortOne = Member(0.2f, 0.f, go);
  TweenAnimation* delayed = Member(0.1f, 0.2f, go);
  // The group comes after its members, so they are already on the object when it wakes.
  auto* group = Asleep<TweenAnimationObject>(go, [](TweenAnimationObject*) {});
  ASSERT_EQ(group->tweenAnimations().size(), 2u);
  bool done = false;
  group->Show([&] { done = true; });
  EXPECT_TRUE(shortOne->IsShow());
  EXPECT_TRUE(delayed->IsShow());
  EXPECT_EQ(FramesUntil([&] { return done; }), 18) << "0.1 s after a 0.2 s delay";
  EXPECT_EQ(delayed->transform()->localScale(), Vector3(1, 1, 1));

  bool hidden = false;
  // The hide takes 18 frames as well: the start delay counts in this direction too.
  group->Hide([&] { hidden = true; });
  EXPECT_EQ(FramesUntil([&] { return hidden; }), 18);
}

// Both members end after 0.3 s (0.1 + 0.2 and 0 + 0.3). The group hooks its completion to one
// member's OnShowComplete even when the callback is null, which lets the test see which member was
// chosen.
TEST_F(TweenGroupsTest, OfTwoEquallyLongMembersTheFirstCarriesTheCompletion) {
  GameObject* go = GameObject::Create("Group");
  TweenAnimation* first = Member(0.2f, 0.1f, go);
  TweenAnimation* second = Member(0.3f, 0.f, go);
  auto* group = Asleep<TweenAnimationObject>(go, [](TweenAnimationObject*) {});
  group->Show(nullptr);
  EXPECT_TRUE(static_cast<bool>(first->OnShowComplete));
  EXPECT_FALSE(static_cast<bool>(second->OnShowComplete));
}

TEST_F(TweenGroupsTest, AGroupWithoutSingleMembersCompletesAtOnce) {
  auto* group = Asleep<TweenAnimationObject>(GameObject::Create("Empty"), [](TweenAnimationObject*) {});
  bool done = false;
  // No frame is stepped, so the callback must have run before Show returned.
  group->Show([&] { done = true; });
  EXPECT_TRUE(done);
}

// ---- TweenSequenceAnimation ----

TEST_F(TweenGroupsTest, SequenceStepsRunStrictlyOneAfterAnother) {
  std::vector<TweenAnimation*> steps = {Member(0.1f), Member(0.1f), Member(0.1f)};
  auto* sequence = Asleep<TweenSequenceAnimation>(GameObject::Create("Sequence"), [&](TweenSequenceAnimation* s) {
    // 0.05 s is three frames, the lower bound checked for the first start.
    s->_startDelay = 0.05f;
    for (auto* step : steps) s->_showOption.Sequences.push_back({step, false, false});
  });
  bool done = false;
  sequence->Show([&] { done = true; });
  for (auto* step : steps) EXPECT_FALSE(step->gameObject()->activeSelf()) << "reset before the run";

  // The frame each step started and ended in.
  std::vector<int> started(3, -1), ended(3, -1);
  // IsShow turning true marks a step's start, its scale reaching 1 the end. The end is looked for
  // only after a start, so a scale that is already 1 before the step's turn does not count. The
  // work takes about 3 + 3 * 6 = 21 frames, well inside the limit of 120.
  for (int frame = 1; frame <= 120 && !done; ++frame) {
    Step();
    for (int i = 0; i < 3; ++i) {
      if (started[i] < 0 && steps[i]->IsShow()) started[i] = frame;
      if (started[i] >= 0 && ended[i] < 0 && steps[i]->transform()->localScale() == Vector3(1, 1, 1)) ended[i] = frame;
    }
  }
  ASSERT_TRUE(done);
  EXPECT_GE(started[0], 3) << "after the start delay";
  // An end that was never seen stays -1 and would pass here; the exact six-frame check on the next
  // line (0.1 s * 60) catches it.
  for (int i = 1; i < 3; ++i) EXPECT_GT(started[i], ended[i - 1]) << "step " << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ended[i] - started[i], 6) << "step " << i;
}

// One step asks for both switches, so the base ends in the same off state it started the run in.
// Only the probe's count can prove that it was on in between.
TEST_F(TweenGroupsTest, ABaseIsSwitchedByTheStepsThatAskForIt) {
  GameObject* base = GameObject::Create("Base");
  auto* probe = base->AddComponent<ActivationProbe>();
  TweenAnimation* step = Member(0.05f);
  auto* sequence = Asleep<TweenSequenceAnimation>(GameObject::Create("Sequence"), [&](TweenSequenceAnimation* s) {
    s->Base = base;
    s->_showOption.Sequences.push_back({step, true, true});
  });
  bool done = false;
  sequence->Show([&] { done = true; });
  EXPECT_FALSE(base->activeSelf()) << "a show starts with the base off";
  // Read after Show, so activations from the setup stay out of the comparison.
  const int enablesBefore = probe->enables;
  ASSERT_GT(FramesUntil([&] { return done; }), 0);
  EXPECT_EQ(probe->enables, enablesBefore + 1) << "shown";
  EXPECT_FALSE(base->activeSelf()) << "then hidden";

  // A base with its own animation is shown and hidden through it.
  GameObject* animatedBase = GameObject::Create("Animated base");
  TweenAnimation* baseAnimation = Member(0.05f, 0.f, animatedBase);
  sequence->Base = animatedBase;
  sequence->ToggleBase(true);
  EXPECT_TRUE(baseAnimation->IsShow());
  sequence->ToggleBase(false);
  EXPECT_FALSE(baseAnimation->IsShow());
}

// The base is still active right after Hide, whereas a Show switches it off first.
// _deActivateOnShowComplete takes effect in a hide too, because a hide step plays its Show: the
// step ends with IsShow true and its object off.
TEST_F(TweenGroupsTest, AHideRunsItsOwnStepsWithTheirShowsAndLeavesTheBaseAlone) {
  GameObject* base = GameObject::Create("Base");
  TweenAnimation* showStep = Member(0.05f);
  TweenAnimation* hideStep = Member(0.05f);
  auto* sequence = Asleep<TweenSequenceAnimation>(GameObject::Create("Sequence"), [&](TweenSequenceAnimation* s) {
    s->Base = base;
    s->_deActivateOnShowComplete = true;
    s->_showOption.Sequences.push_back({showStep, false, false});
    s->_hideOption.Sequences.push_back({hideStep, false, false});
  });
  bool hidden = false;
  sequence->Hide([&] { hidden = true; });
  EXPECT_TRUE(base->activeSelf());
  ASSERT_GT(FramesUntil([&] { return hidden; }), 0);
  EXPECT_TRUE(hideStep->IsShow()) << "a hide step plays its show";
  EXPECT_FALSE(hideStep->gameObject()->activeSelf()) << "switched off when it ended";
  EXPECT_FALSE(showStep->IsShow());
}

// A loop count of -1 makes the first step endless, so it never completes and the second never gets
// its turn. The 600 frames are 10 s, a hundred passes of the 0.1 s animation.
TEST_F(TweenGroupsTest, AnEndlessStepHoldsTheSequenceForEver) {
  TweenAnimation* endless = Member(0.1f, 0.f, nullptr, -1);
  TweenAnimation* after = Member(0.1f);
  auto* sequence = Asleep<TweenSequenceAnimation>(GameObject::Create("Sequence"), [&](TweenSequenceAnimation* s) {
    s->_showOption.Sequences.push_back({endless, false, false});
    s->_showOption.Sequences.push_back({after, false, false});
  });
  bool done = false;
  sequence->Show([&] { done = true; });
  Step(600);
  EXPECT_FALSE(done);
  EXPECT_FALSE(after->IsShow());
}

// A sequence without steps is enough here: the throw does not depend on a run being in progress.
TEST_F(TweenGroupsTest, SequenceKillAndCompleteAreNotOffered) {
  auto* sequence = Asleep<TweenSequenceAnimation>(GameObject::Create("Sequence"), [](TweenSequenceAnimation*) {});
  EXPECT_THROW(sequence->Kill(), std::logic_error);
  EXPECT_THROW(sequence->Complete(), std::logic_error);
}

// Two frames lie within the 0.1 s start delay (six frames), so the run is stopped while it still
// waits. The 60 frames that follow would cover delay and step (6 + 6) several times over, so a
// surviving run would show up.
TEST_F(TweenGroupsTest, DeactivatingTheSequenceStopsItsRun) {
  TweenAnimation* step = Member(0.1f);
  auto* sequence = Asleep<TweenSequenceAnimation>(GameObject::Create("Sequence"), [&](TweenSequenceAnimation* s) {
    s->_startDelay = 0.1f;
    s->_showOption.Sequences.push_back({step, false, false});
  });
  bool done = false;
  sequence->Show([&] { done = true; });
  Step(2);
  sequence->gameObject()->SetActive(false);
  Step(60);
  EXPECT_FALSE(done);
  EXPECT_FALSE(step->IsShow());
}

// ---- TweenSequenceCustom ----

TEST_F(TweenGroupsTest, ACustomSequenceCompletesWithItsLatestStartingEntry) {
  TweenAnimation* longEarly = Member(0.5f);
  TweenAnimation* shortLate = Member(0.1f);
  TweenAnimation* tie = Member(0.1f);
  auto* custom = Asleep<TweenSequenceCustom>(GameObject::Create("Custom"), [&](TweenSequenceCustom* c) {
    // Completion follows the largest start delay, not the latest end. shortLate and tie both start
    // at 0.2 s and shortLate is listed first, so the sequence is done at 0.2 + 0.1 = 0.3 s, frame
    // 18, while longEarly needs 30 frames and is only at a scale of about 0.6.
    c->_showAnimation = {{longEarly, false, 0.f}, {shortLate, true, 0.2f}, {tie, false, 0.2f}};
  });
  bool done = false;
  custom->Show([&] { done = true; });
  EXPECT_FALSE(shortLate->gameObject()->activeSelf()) << "waits switched off";
  EXPECT_FALSE(tie->gameObject()->activeSelf());
  Step(12);
  EXPECT_TRUE(shortLate->gameObject()->activeSelf());
  EXPECT_EQ(FramesUntil([&] { return done; }), 6) << "0.2 s delay and 0.1 s of the earlier entry of the tie";
  EXPECT_FALSE(shortLate->gameObject()->activeSelf()) << "switched off when it ended";
  EXPECT_LT(longEarly->transform()->localScale().x, 1.f) << "a longer, earlier entry still runs";
}

TEST_F(TweenGroupsTest, AnEmptyCustomSequenceCompletesAtOnce) {
  auto* custom = Asleep<TweenSequenceCustom>(GameObject::Create("Custom"), [](TweenSequenceCustom*) {});
  int shows = 0, hides = 0;
  // Both callbacks run inside the call itself, once each, without a frame being stepped.
  custom->Show([&] { ++shows; });
  custom->Hide([&] { ++hides; });
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(hides, 1);
}

TEST_F(TweenGroupsTest, ACustomHideNeitherWakesItsObjectNorSwitchesEntriesOffFirst) {
  TweenAnimation* entry = Member(0.1f);
  auto* custom = Asleep<TweenSequenceCustom>(GameObject::Create("Custom"), [&](TweenSequenceCustom* c) {
    c->_hideAnimation = {{entry, false, 0.1f}};
    c->_ignoreTimeScale = true;
  });
  // The sequence's own object stays off for the whole test, so its delays must run without that
  // object being active.
  custom->gameObject()->SetActive(false);
  // A scale of 5 lies outside the animation's range of 0 to 1, which tells an untouched entry from
  // one whose hide has begun.
  entry->transform()->set_localScale(Vector3(5, 5, 5));
  bool hidden = false;
  custom->Hide([&] { hidden = true; });
  EXPECT_FALSE(custom->gameObject()->activeSelf());
  EXPECT_TRUE(entry->gameObject()->activeSelf());
  engine::Time::set_timeScale(0.f);  // the delays count unscaled time
  // The 0.1 s delay is six frames: after five the entry is untouched, and the sixth starts its
  // hide and puts the scale at 1.
  Step(5);
  EXPECT_EQ(entry->transform()->localScale(), Vector3(5, 5, 5)) << "still waiting";
  Step();
  EXPECT_EQ(entry->transform()->localScale(), Vector3(1, 1, 1)) << "its hide began at its end value";
  EXPECT_FALSE(hidden);
  // With game time stopped the hide stands still however many frames pass; once time runs again,
  // its 0.1 s takes six frames.
  Step(60);
  EXPECT_FALSE(hidden) << "the entry's own hide runs on game time";
  engine::Time::set_timeScale(1.f);
  Step(6);
  EXPECT_TRUE(hidden);
}

// ---- Screen toggles ----

TEST_F(TweenGroupsTest, ScreenTogglesDriveTheAnimationsTheyGathered) {
  GameObject* screen = GameObject::Create("Screen");
  TweenAnimation* own = Member(0.1f, 0.f, screen);
  GameObject* child = GameObject::Create("Child", screen->transform());
  TweenAnimation* optedOut = Member(0.1f, 0.f, child);
  // Opting out affects only the manager's broadcast: the toggle still gathers this animation, and
  // its own ShowAll and HideAll reach it.
  optedOut->set_registerScreenToggle(false);
  GameObject* hiddenChild = GameObject::Create("Hidden", screen->transform());
  TweenAnimation* notGathered = Member(0.1f, 0.f, hiddenChild);
  // Switched off before the toggle wakes, which keeps this animation out of the gathered list.
  hiddenChild->SetActive(false);
  auto* toggle = Asleep<ScreenToggle>(screen, [](ScreenToggle*) {});
  ASSERT_EQ(toggle->tweenAnimations().size(), 2u);

  GameObject* otherScreen = GameObject::Create("Other");
  TweenAnimation* elsewhere = Member(0.1f, 0.f, otherScreen);
  Asleep<ScreenToggle>(otherScreen, [](ScreenToggle*) {});
  // Deactivated only after its toggle woke, so it stays registered with the manager but is passed
  // over by the broadcast.
  otherScreen->SetActive(false);
  ASSERT_EQ(ScreenToggleManager::currentScreenToggles().size(), 2u);

  ScreenToggleManager::Toggle(true);
  EXPECT_TRUE(own->IsShow());
  EXPECT_FALSE(optedOut->IsShow());
  EXPECT_FALSE(notGathered->IsShow());
  EXPECT_FALSE(elsewhere->IsShow()) << "its screen is inactive";

  toggle->ShowAll();
  EXPECT_TRUE(optedOut->IsShow());
  toggle->HideAll();
  EXPECT_FALSE(own->IsShow());
  EXPECT_FALSE(optedOut->IsShow());
  EXPECT_FALSE(notGathered->IsShow());

  // Destroying a screen, unlike deactivating it, takes its toggle off the manager's list.
  engine::Object::DestroyImmediate(screen);
  EXPECT_EQ(ScreenToggleManager::currentScreenToggles().size(), 1u);
}

}  // namespace
