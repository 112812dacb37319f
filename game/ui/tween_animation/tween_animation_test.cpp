/*
 * Drives a TweenAnimation through show, hide, kill and complete, and checks the animated property,
 * the completion callbacks and the show flag. Each test builds its component through the fixture's
 * Make, which configures it while its object is inactive; tests that let time pass do so with
 * Step, at 60 frames a second. Checks of mid-way values rely on a linear ease and a 0.1 s
 * duration, so that 3 frames are half a run and 6 a whole one.
 */
#include "game/ui/tween_animation/tween_animation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using namespace game::Kestrum::TweenAnimation;

// 0.1925 * 60 is 11.55, so the twelfth frame is the first to reach the end of a run with the
// default duration.
constexpr int kDefaultFrames = 12;  // 0.1925 s at 60 frames a second

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TweenAnimationTest : public testsupport::EngineTest {
 protected:
  // An animation component configured before its object wakes, as scene data is.
  TweenAnimation* Make(const std::function<void(TweenAnimation*, GameObject*)>& configure, bool rect = false) {
    GameObject* go = rect ? GameObject::CreateWith<RectTransform>("Panel") : GameObject::Create("Panel");
    // The object is inactive before the component is added, so the component wakes only after
    // configure has run. On an active object it would wake with the defaults, Move and
    // EShow::Create, and start showing before the test had set anything.
    go->SetActive(false);
    auto* a = go->AddComponent<TweenAnimation>();
    configure(a, go);
    go->SetActive(true);
    return a;
  }
  // Linear by default, so that the share of time passed is also the share of the way: after 0.05 s
  // of 0.1 s, a move from 0 to 10 stands at 5.
  static BaseOptions Options(float duration, engine::Ease ease = engine::Ease::Linear) {
    BaseOptions o;
    o.Duration = duration;
    o.ShowEase = ease;
    o.HideEase = ease;
    return o;
  }
  // Steps before it tests, so a condition that already holds still costs one frame and returns 1.
  // A result of -1 means that limit frames (10 s by default) passed without it.
  int FramesUntil(const std::function<bool()>& condition, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (condition()) return i;
    }
    return -1;
  }
};

TEST_F(TweenAnimationTest, ADefaultScaleGrowsToItsSceneScaleAtCreationAndShrinksOnHide) {
  // The other options stay at their defaults: show on creation, From at zero and EndTo at the
  // unset marker, so the end must come from the scale of 2 set here.
  auto* a = Make([](TweenAnimation* a, GameObject* go) {
    a->set_animation(EAnimation::Scale);
    go->transform()->set_localScale(Vector3(2, 2, 2));
  });
  EXPECT_TRUE(a->IsShow());
  EXPECT_EQ(a->transform()->localScale(), Vector3::zero()) << "at From at once";
  EXPECT_EQ(a->Vector3Options().EndTo, Vector3(2, 2, 2)) << "the unset end took the scene scale";
  // The largest scale over the run tells out-back from an ease that stops at its end: the scale
  // has to pass 2 on the way, yet land on exactly 2 in frame 12.
  float peak = 0.f;
  for (int i = 0; i < kDefaultFrames; ++i) {
    Step();
    peak = std::max(peak, a->transform()->localScale().x);
  }
  EXPECT_GT(peak, 2.05f) << "out-back overshoot";
  EXPECT_EQ(a->transform()->localScale(), Vector3(2, 2, 2));

  bool hidden = false;
  a->Hide([&] { hidden = true; });
  EXPECT_FALSE(a->IsShow());
  EXPECT_EQ(FramesUntil([&] { return hidden; }), kDefaultFrames);
  EXPECT_EQ(a->transform()->localScale(), Vector3::zero());
  EXPECT_TRUE(a->gameObject()->activeSelf()) << "a hide leaves the object active";
}

// The end is matched against (-1, -1, -1) with a small tolerance. 5e-6 off on z still counts as
// unset and gives way to the local position (7, 8, 9); 0.01 off, in the second component, is a
// real end and stays.
TEST_F(TweenAnimationTest, AnEndSetToTheUnsetMarkerIsTreatedAsUnset) {
  auto* a = Make([](TweenAnimation* a, GameObject* go) {
    a->set_animation(EAnimation::MoveLocal);
    a->set_showOn(EShow::None);
    a->set_vector3Options({Vector3(0, 0, 0), Vector3(-1.f, -1.f, -1.f + 5e-6f)});
    go->transform()->set_localPosition(Vector3(7, 8, 9));
  });
  a->Show();
  EXPECT_EQ(a->Vector3Options().EndTo, Vector3(7, 8, 9));

  auto* set = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::MoveLocal);
    a->set_showOn(EShow::None);
    a->set_vector3Options({Vector3(0, 0, 0), Vector3(-1.f, -1.f, -1.01f)});
  });
  set->Show();
  EXPECT_EQ(set->Vector3Options().EndTo, Vector3(-1.f, -1.f, -1.01f));
}

struct KindCase {
  const char* name;
  EAnimation kind;
  Vector3 from, end;
  std::function<Vector3(TweenAnimation*)> read;
};

TEST_F(TweenAnimationTest, EachKindShowsFromItsStartToItsEndAndHidesBack) {
  auto rect = [](TweenAnimation* a) { return static_cast<RectTransform*>(a->transform()); };
  const KindCase cases[] = {
      {"move", EAnimation::Move, {1, 2, 3}, {4, 5, 6}, [](TweenAnimation* a) { return a->transform()->position(); }},
      {"move local", EAnimation::MoveLocal, {1, 0, 0}, {0, 1, 0},
       [](TweenAnimation* a) { return a->transform()->localPosition(); }},
      {"anchored", EAnimation::MoveArchors, {10, 20, 0}, {30, 40, 0},
       [rect](TweenAnimation* a) { return Vector3(rect(a)->anchoredPosition()); }},
      {"scale", EAnimation::Scale, {0, 0, 0}, {1, 2, 3}, [](TweenAnimation* a) { return a->transform()->localScale(); }},
      {"size", EAnimation::SizeDelta, {0, 0, 0}, {200, 50, 0},
       [rect](TweenAnimation* a) { return Vector3(rect(a)->sizeDelta()); }},
      {"anchor min", EAnimation::AnchorMin, {0, 0, 0}, {0.25f, 0.5f, 0},
       [rect](TweenAnimation* a) { return Vector3(rect(a)->anchorMin()); }},
      {"anchor max", EAnimation::AnchorMax, {0.5f, 0.5f, 0}, {1, 1, 0},
       [rect](TweenAnimation* a) { return Vector3(rect(a)->anchorMax()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* a = Make(
        [&](TweenAnimation* a, GameObject*) {
          a->set_animation(c.kind);
          a->set_showOn(EShow::None);
          a->set_baseOptions(Options(0.1f));
          a->set_vector3Options({c.from, c.end});
        },
        true);
    int shows = 0, hides = 0;
    a->Show([&] { ++shows; });
    ExpectNear(c.read(a), c.from);
    // 3 frames are 0.05 s of 0.1 s: the move case stands at (2.5, 3.5, 4.5), half-way from (1, 2,
    // 3) to (4, 5, 6).
    Step(3);
    ExpectNear(c.read(a), c.from + (c.end - c.from) * 0.5f);
    Step(3);
    ExpectNear(c.read(a), c.end);
    EXPECT_EQ(shows, 1);
    a->Hide([&] { ++hides; });
    Step(6);
    ExpectNear(c.read(a), c.from);
    EXPECT_EQ(hides, 1);
  }
}

// A parent turned 90 degrees about z keeps the two spaces apart. The unset end is read from the
// local angle, 30, not the world angle, 120; the tween then writes world rotations, so the object
// ends at 30 in the world, which is -60 relative to its parent.
TEST_F(TweenAnimationTest, RotationReadsTheLocalEndButTurnsTheWorldRotation) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->set_eulerAngles(Vector3(0, 0, 90));
  auto* a = Make([&](TweenAnimation* a, GameObject* go) {
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->set_localEulerAngles(Vector3(0, 0, 30));
    a->set_animation(EAnimation::Rotation);
    a->set_showOn(EShow::None);
    a->set_baseOptions(Options(0.1f));
  });
  a->Show();
  ExpectNear(a->Vector3Options().EndTo, Vector3(0, 0, 30));
  EXPECT_TRUE(a->transform()->rotation() == Quaternion::identity()) << "From (0, 0, 0) as a world rotation";
  Step(6);
  EXPECT_TRUE(a->transform()->rotation() == Quaternion::Euler(0, 0, 30)) << "the end, as a world rotation";
}

// Raycast blocking changes at the end of a run, not as alpha moves. Half-way through the show
// touches still pass although alpha is above zero; half-way through the hide they are still
// blocked.
TEST_F(TweenAnimationTest, FadeBlocksTouchesOnlyWhileItsAlphaIsAboveZeroAtEachEnd) {
  engine::CanvasGroup* group = nullptr;
  auto* a = Make([&](TweenAnimation* a, GameObject* go) {
    group = go->AddComponent<engine::CanvasGroup>();
    a->set_animation(EAnimation::Fade);
    a->set_showOn(EShow::None);
    a->set_canvasGroup(group);
    a->set_baseOptions(Options(0.1f));
    a->set_canvasGroupOptions({});
  });
  bool shown = false;
  a->Show([&] { shown = true; });
  EXPECT_EQ(a->CanvasGroupOptions().To, 1.f) << "the end is the alpha at initialisation";
  EXPECT_EQ(group->alpha(), 0.f);
  EXPECT_FALSE(group->blocksRaycasts());
  Step(3);
  EXPECT_FALSE(group->blocksRaycasts());
  Step(3);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(group->blocksRaycasts());

  bool hidden = false;
  a->Hide([&] { hidden = true; });
  Step(3);
  EXPECT_TRUE(group->blocksRaycasts());
  Step(3);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(group->alpha(), 0.f);
  EXPECT_FALSE(group->blocksRaycasts());
}

// The To of 1 in the default FloatOptions does not survive initialisation: the image's own fill of
// 0.8 replaces it and becomes the end of the show.
TEST_F(TweenAnimationTest, FillAmountRunsUpToTheFillItHadAtInitialisation) {
  engine::Image* image = nullptr;
  auto* a = Make([&](TweenAnimation* a, GameObject* go) {
    image = go->AddComponent<engine::Image>();
    image->set_fillAmount(0.8f);
    a->set_animation(EAnimation::FillAmount);
    a->set_showOn(EShow::None);
    a->set_image(image);
    a->set_baseOptions(Options(0.1f));
  });
  EXPECT_TRUE(a->IsImageAnimation());
  EXPECT_FALSE(a->IsVector3Option());
  a->Show();
  EXPECT_EQ(image->fillAmount(), 0.f);
  Step(6);
  EXPECT_NEAR(image->fillAmount(), 0.8f, 1e-5f);
  EXPECT_EQ(a->FloatOptions().To, 0.8f);
}

TEST_F(TweenAnimationTest, ShowingAgainRestartsFromTheStartAndOnlyTheLastCallbackRuns) {
  auto* a = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::MoveLocal);
    a->set_showOn(EShow::None);
    a->set_baseOptions(Options(0.1f));
    a->set_vector3Options({Vector3(0, 0, 0), Vector3(10, 0, 0)});
  });
  int first = 0, second = 0;
  a->Show([&] { ++first; });
  // x stands at 5 here, so the 0 read straight after the second Show proves a restart rather than
  // a run on from the middle.
  Step(3);
  a->Show([&] { ++second; });
  EXPECT_EQ(a->transform()->localPosition(), Vector3(0, 0, 0));
  Step(60);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

// With runs of 0.2 s, or 12 frames, the show ends at frame 12 and the hide, started at frame 3, at
// frame 15. Hide does not cancel the show, so both callbacks run, in that order.
TEST_F(TweenAnimationTest, HideDuringAShowLetsTheShowRunOnWithItsCallback) {
  auto* a = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::Scale);
    a->set_showOn(EShow::None);
    BaseOptions o = Options(0.2f);
    a->set_baseOptions(o);
    a->set_vector3Options({Vector3(0, 0, 0), Vector3(1, 1, 1)});
  });
  std::vector<std::string> events;
  a->Show([&] { events.push_back("show"); });
  Step(3);
  a->Hide([&] { events.push_back("hide"); });
  Step(30);
  EXPECT_EQ(events, (std::vector<std::string>{"show", "hide"})) << "the hide, started later, ends later";
}

TEST_F(TweenAnimationTest, ALoopingShowPausesAfterEachRunAndCompletesOnce) {
  auto* a = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::MoveLocal);
    a->set_showOn(EShow::None);
    BaseOptions o = Options(0.1f);
    // Two loops mean two runs in all, each 0.1 s followed by 0.05 s of pause: 9 frames a loop, 18
    // for the whole show.
    o.LoopTime = 2;
    o.DelayPerOneTimeLoop = 0.05f;
    a->set_baseOptions(o);
    a->set_vector3Options({Vector3(0, 0, 0), Vector3(10, 0, 0)});
  });
  int shows = 0;
  a->Show([&] { ++shows; });
  Step(8);  // in the first pause
  EXPECT_EQ(a->transform()->localPosition(), Vector3(10, 0, 0));
  Step(4);  // 0.05 into the second run
  EXPECT_NEAR(a->transform()->localPosition().x, 5.f, 1e-3f);
  EXPECT_EQ(shows, 0);
  // 12 frames have passed, so completion falls on frame 18, after the last pause, and not on frame
  // 15, where the second run ends.
  EXPECT_EQ(FramesUntil([&] { return shows > 0; }), 6) << "two runs and two pauses: 0.3 s";
  Step(60);
  EXPECT_EQ(shows, 1);
}

// The loop takes 6 frames a run. The hide covers frames 9 to 15 and finishes while the loop goes
// on beneath it; at frame 21, 0.35 s, the loop is half-way through its fourth run, hence the scale
// of 0.5.
TEST_F(TweenAnimationTest, HideDuringAnEndlessLoopDoesNotStopTheLoop) {
  auto* a = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::Scale);
    a->set_showOn(EShow::None);
    BaseOptions o = Options(0.1f);
    o.LoopTime = -1;
    a->set_baseOptions(o);
    a->set_vector3Options({Vector3(0, 0, 0), Vector3(1, 1, 1)});
  });
  bool shown = false, hidden = false;
  a->Show([&] { shown = true; });
  Step(9);
  a->Hide([&] { hidden = true; });
  Step(6);
  EXPECT_TRUE(hidden);
  Step(6);  // the loop still writes its value: half-way through a run
  EXPECT_NEAR(a->transform()->localScale().x, 0.5f, 1e-3f);
  Step(600);
  EXPECT_FALSE(shown) << "an endless loop never completes";
}

TEST_F(TweenAnimationTest, KillStopsQuietlyAndCompleteRunsTheCallbackBothEndingAtTheStart) {
  auto* a = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::MoveLocal);
    a->set_showOn(EShow::None);
    a->set_baseOptions(Options(0.1f));
    a->set_vector3Options({Vector3(1, 0, 0), Vector3(10, 0, 0)});
  });
  int shows = 0;
  a->Show([&] { ++shows; });
  Step(3);
  a->Kill();
  EXPECT_EQ(a->transform()->localPosition(), Vector3(1, 0, 0));
  Step(30);
  EXPECT_EQ(shows, 0);

  a->Show([&] { ++shows; });
  Step(3);
  // No Step lies between Complete and the checks: the callback runs inside the call, and the
  // property is back at its start although the run was completed.
  a->Complete();
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(a->transform()->localPosition(), Vector3(1, 0, 0));
}

TEST_F(TweenAnimationTest, DisablingKillsTheRunningTweenWithoutItsCallback) {
  auto* a = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::Scale);
    a->set_showOn(EShow::None);
    a->set_baseOptions(Options(0.1f));
    a->set_vector3Options({Vector3(0, 0, 0), Vector3(1, 1, 1)});
  });
  bool shown = false;
  a->Show([&] { shown = true; });
  Step(3);
  // About 0.5, half-way through the show. Unlike Kill, disabling leaves the property where it
  // stood, so the scale must still equal this 30 frames later.
  const Vector3 at = a->transform()->localScale();
  a->gameObject()->SetActive(false);
  Step(30);
  EXPECT_FALSE(shown);
  EXPECT_EQ(a->transform()->localScale(), at);
}

TEST_F(TweenAnimationTest, StartDelayAndTimeModeComeFromTheOptions) {
  auto make = [&](bool unscaled) {
    return Make([unscaled](TweenAnimation* a, GameObject*) {
      a->set_animation(EAnimation::MoveLocal);
      a->set_showOn(EShow::None);
      BaseOptions o = Options(0.1f);
      o.StartDelay = 0.1f;
      o.IgnoreTimeScale = unscaled;
      a->set_baseOptions(o);
      a->set_vector3Options({Vector3(0, 0, 0), Vector3(10, 0, 0)});
    });
  };
  auto* scaled = make(false);
  auto* unscaled = make(true);
  bool scaledDone = false, unscaledDone = false;
  scaled->Show([&] { scaledDone = true; });
  unscaled->Show([&] { unscaledDone = true; });
  // Delay and run take 0.1 s each, 12 frames together. After 9 frames both are half-way through
  // the run; with the time scale at 0, the unscaled one finishes in the last 3 frames while the
  // scaled one holds still.
  Step(9);
  EXPECT_NEAR(scaled->transform()->localPosition().x, 5.f, 1e-3f);
  engine::Time::set_timeScale(0.f);
  Step(3);
  EXPECT_TRUE(unscaledDone);
  EXPECT_FALSE(scaledDone);
  EXPECT_NEAR(scaled->transform()->localPosition().x, 5.f, 1e-3f);
}

TEST_F(TweenAnimationTest, ShowsItselfAsItsShowOnSays) {
  auto* onEnable = Make([&](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::Scale);
    a->set_showOn(EShow::Enable);
    a->set_baseOptions(Options(0.1f));
  });
  EXPECT_TRUE(onEnable->IsShow());
  // IsShow stays true after the tween has ended, so it takes a Hide to clear it; without this call
  // the last check would pass even if enabling did nothing.
  onEnable->Hide();
  onEnable->gameObject()->SetActive(false);
  EXPECT_FALSE(onEnable->IsShow());
  onEnable->gameObject()->SetActive(true);
  EXPECT_TRUE(onEnable->IsShow());

  auto* never = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::Scale);
    a->set_showOn(EShow::None);
  });
  EXPECT_FALSE(never->IsShow());
  EXPECT_EQ(never->transform()->localScale(), Vector3::one()) << "untouched until asked";
}

// The component already showed itself inside Make, and disabling it stopped that. Show then
// activates the object, which fires the enable hook while Show is still running; a second show
// started there would replace the caller's callback with an empty one, and a tween left over would
// appear in the final count.
TEST_F(TweenAnimationTest, ShowingAnInactiveEnableComponentRunsOneShowWithOneCallback) {
  auto* a = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::Scale);
    a->set_showOn(EShow::Enable);
    a->set_baseOptions(Options(0.1f));
    a->set_vector3Options({Vector3(0, 0, 0), Vector3(1, 1, 1)});
  });
  a->gameObject()->SetActive(false);
  int shows = 0;
  a->Show([&] { ++shows; });
  EXPECT_TRUE(a->gameObject()->activeSelf());
  Step(30);
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(engine::Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenAnimationTest, AComponentWithNothingToAnimateCompletesAtOnce) {
  auto* unknown = Make([](TweenAnimation* a, GameObject*) {
    // 42 names no kind, so the factory yields no kind object. Both calls must still run their
    // callbacks before they return, as no Step follows; a caller waiting for completion would
    // otherwise wait for ever.
    a->set_animation(static_cast<EAnimation>(42));
    a->set_showOn(EShow::None);
  });
  int done = 0;
  unknown->Show([&] { ++done; });
  unknown->Hide([&] { ++done; });
  EXPECT_EQ(done, 2);

  auto* noGroup = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::Fade);
    a->set_showOn(EShow::None);
  });
  noGroup->Show([&] { ++done; });
  EXPECT_EQ(done, 3);
  EXPECT_TRUE(log.Contains("nothing to animate"));
}

TEST_F(TweenAnimationTest, ACallbackSurvivingItsComponentIsDropped) {
  auto* a = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::Scale);
    a->set_showOn(EShow::None);
    a->set_baseOptions(Options(0.2f));
  });
  // The show tween outlives its handle once a hide replaces it; destroying the component must not
  // leave it calling into freed memory.
  bool shown = false;
  a->Show([&] { shown = true; });
  Step();
  a->Hide();
  engine::Object::Destroy(a);
  Step(30);
  EXPECT_FALSE(shown);
}

TEST_F(TweenAnimationTest, DebugHelperShowsAndHidesWithoutCallback) {
  auto* a = Make([](TweenAnimation* a, GameObject*) {
    a->set_animation(EAnimation::Scale);
    a->set_showOn(EShow::None);
  });
  const AnimationDebug* debug = a->InitializedDebug();
  debug->Show();
  EXPECT_TRUE(a->IsShow());
  debug->Hide();
  EXPECT_FALSE(a->IsShow());
}

}  // namespace
