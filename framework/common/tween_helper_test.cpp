/*
 * Runs the tween recipes against a stepped engine and checks their timing, their end values and
 * their handling of missing or killed targets. The tests start a recipe, advance the engine with
 * Step at 60 frames a second and compare exact frame counts, so 0.1 s is 6 frames and 0.5 s is 30.
 * Start forms are checked before the first Step, because they must write their start value during
 * the call itself. Completion flags are captured by reference from locals, and FramesUntil turns
 * such a flag into a measured duration.
 */
#include "framework/common/tween_helper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;
using tarn::TweenHelper;

class TweenHelperTest : public testsupport::EngineTest {
 protected:
  // The default name serves tests that need one object; tests with several pass their own so that
  // the objects can be told apart.
  Transform* NewTransform(const char* name = "Target") { return GameObject::Create(name)->transform(); }
  // The downcast holds because CreateWith builds the object with a RectTransform as its transform.
  RectTransform* NewRect(const char* name = "Rect") {
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name)->transform());
  }
  // For values reached through easing or parent transforms, where rounding rules out the exact
  // comparison that end values get elsewhere.
  static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
  }
  // Steps before it tests, so the smallest result is 1 and a condition that already holds still
  // costs one frame. It returns -1 after the limit, 600 frames or 10 s by default, so a tween that
  // never ends fails the comparison instead of hanging the run.
  int FramesUntil(const std::function<bool()>& condition, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (condition()) return i;
    }
    return -1;
  }
};

// The second call must give the same pointer, which shows that the loaded asset is kept. The
// library settings are read after that, since it is the access that applies them.
TEST_F(TweenHelperTest, InsLoadsTheAssetAndSetsUpTheLibraryOnce) {
  TweenHelper* ins = TweenHelper::Ins();
  ASSERT_NE(ins, nullptr);
  EXPECT_EQ(ins->name(), "Tween helper");
  EXPECT_EQ(TweenHelper::Ins(), ins);
  EXPECT_TRUE(Tweens::useSafeMode());
  EXPECT_FALSE(Tweens::recycleAllByDefault());
  EXPECT_EQ(Tweens::logBehaviour(), engine::LogBehaviour::Verbose);
  EXPECT_EQ(Tweens::tweenersCapacity(), 250);
  EXPECT_EQ(Tweens::sequencesCapacity(), 1000);
}

// Three errors are expected: one for each direct Ins call and one for the access inside
// TweenDelay. The failed load is therefore not remembered silently, and the delay still fires
// after its 6 frames.
TEST_F(TweenHelperTest, AMissingAssetIsReportedAtEveryAccessAndTheOperationsStillWork) {
  engine::Resources::SetAssetRoot(std::filesystem::temp_directory_path() / "tarn-no-assets-here");
  EXPECT_EQ(TweenHelper::Ins(), nullptr);
  EXPECT_EQ(TweenHelper::Ins(), nullptr);
  bool fired = false;
  TweenHelper::TweenDelay(0.1f, [&] { fired = true; });
  EXPECT_EQ(log.Messages(engine::LogType::Error),
            std::vector<std::string>(3, "Create 'Tween helper' in Resources."));
  Step(6);
  EXPECT_TRUE(fired);
}

// ---- Edge cases of the recipes ----

TEST_F(TweenHelperTest, ScaleVelocityFromAStartMeasuresItsDurationFromThatStart) {
  // The distance is taken from the given start, |1 - 2| = 1, and at speed 2 that is 0.5 s or 30
  // frames. The start scale is already in place before the first step.
  Transform* t = NewTransform();
  bool done = false;
  TweenHelper::TweenScaleVelocity(t, 2.f, 1.f, 2.f).OnComplete([&] { done = true; });
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(FramesUntil([&] { return done; }), 30);
  EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
}

// The start form writes x at the call and must leave y at 7. The same rule is then checked while
// running: y changes to 9 from outside, and a tween that wrote the whole vector would put 7 back.
TEST_F(TweenHelperTest, SingleAxisStartFormsKeepTheOtherAxis) {
  RectTransform* r = NewRect();
  r->set_anchoredPosition(Vector2(5, 7));
  TweenHelper::TweenMoveAnchorTimeX(r, 0.f, 10.f, 0.2f);
  EXPECT_EQ(r->anchoredPosition(), Vector2(0, 7));
  r->set_anchoredPosition(Vector2(0, 9));  // moved meanwhile: the x tween leaves y alone
  Step(12);
  EXPECT_EQ(r->anchoredPosition(), Vector2(10, 9));

  Transform* t = NewTransform();
  t->set_localScale(Vector3(3, 4, 5));
  TweenHelper::TweenScaleY(t, 1.f, 2.f, 0.1f);
  EXPECT_EQ(t->localScale(), Vector3(3, 1, 5));
  Step(6);
  EXPECT_EQ(t->localScale(), Vector3(3, 2, 5));
}

// The velocity argument is seconds per UTF-16 unit. The text has six units up to and including the
// space, and the emoji is a surrogate pair of two, so 8 * 0.1 = 0.8 s. Counting bytes would give
// 1.1 s and counting code points 0.7 s.
TEST_F(TweenHelperTest, RunTextVelocityTakesItsDurationFromTheUtf16Length) {
  auto* text = GameObject::Create("Label")->AddComponent<engine::Text>();
  EXPECT_NEAR(TweenHelper::TweenRunTextVelocity(text, "h\xC3\xA9llo \xF0\x9F\x98\x80", 0.1f).Duration(), 0.8f, 1e-6f);
  bool done = false;
  // An empty text has zero duration but still completes, on the next step and not during the call.
  Tween empty = TweenHelper::TweenRunTextVelocity(text, "", 0.5f).OnComplete([&] { done = true; });
  EXPECT_EQ(empty.Duration(), 0.f);
  Step();
  EXPECT_TRUE(done);
}

// Killing halfway freezes the position and skips OnComplete, so the final count of 1 comes from
// the zero delay alone. Killing a finished tween or a default handle must change nothing.
TEST_F(TweenHelperTest, KillTweenStopsAnActiveTweenAndIgnoresTheRest) {
  Transform* t = NewTransform();
  int completions = 0;
  Tween running = TweenHelper::TweenMoveTime(t, Vector3(10, 0, 0), 1.f).OnComplete([&] { ++completions; });
  Step(30);
  const Vector3 at = t->localPosition();
  TweenHelper::KillTween(running);
  Step(60);
  EXPECT_EQ(t->localPosition(), at);
  EXPECT_FALSE(running.IsActive());

  Tween finished = TweenHelper::TweenDelay(0.f, [&] { ++completions; });
  Step();
  TweenHelper::KillTween(finished);
  TweenHelper::KillTween(Tween{});
  EXPECT_EQ(completions, 1);
}

// The start is a world position while the target is local to the parent. With the parent at x =
// 100, the local end of 5 lies at world 105; mixing up the two spaces would show as an offset of
// 100.
TEST_F(TweenHelperTest, JumpStartFormSetsTheWorldPositionAndJumpsInLocalCoordinates) {
  Transform* parent = NewTransform("Parent");
  parent->set_position(Vector3(100, 0, 0));
  Transform* t = GameObject::Create("Child", parent)->transform();
  engine::Sequence jump = TweenHelper::TweenJumpTime(t, Vector3(1, 1, 1), Vector3(5, 0, 0), 2.f, 1, 0.5f, true);
  EXPECT_EQ(t->position(), Vector3(1, 1, 1));
  Step(30);
  ExpectNear(t->localPosition(), Vector3(5, 0, 0));
  ExpectNear(t->position(), Vector3(105, 0, 0));
  EXPECT_FALSE(jump.IsActive());
}

TEST_F(TweenHelperTest, FreeValuesRunWithOrWithoutAnUpdateCallback) {
  bool done = false;
  TweenHelper::TweenFloatTime(0.f, 1.f, 0.1f).OnComplete([&] { done = true; });
  Step(6);
  EXPECT_TRUE(done);

  std::vector<float> seen;
  // The distance of 4 at speed 8 lasts 0.5 s. The callback runs once a frame and not at the call,
  // hence 30 values, and index 14 is the 15th frame, the halfway point where the linear value is
  // 2.
  TweenHelper::TweenFloatVelocity(4.f, 0.f, 8.f, [&](float v) { seen.push_back(v); }).SetEase(engine::Ease::Linear);
  Step(30);
  ASSERT_EQ(seen.size(), 30u) << "0.5 s at 60 frames a second";
  EXPECT_NEAR(seen[14], 2.f, 1e-3f);
  EXPECT_EQ(seen.back(), 0.f);

  // Free values ignore the time scale setting: always game time.
  engine::Time::set_timeScale(0.f);
  // Starts at -1 so that a final 0 proves the callback did run and reported the start value,
  // instead of never being called.
  float frozen = -1.f;
  TweenHelper::TweenFloatTime(0.f, 1.f, 0.1f, [&](float v) { frozen = v; });
  Step(30);
  EXPECT_EQ(frozen, 0.f);
}

// Both delays last 12 frames. At time scale 0 the scaled one gains nothing, so it needs its full
// 12 frames once the scale is back to 1.
TEST_F(TweenHelperTest, DelaysRunOnTheClockTheyAreGiven) {
  engine::Time::set_timeScale(0.f);
  bool scaled = false, unscaled = false;
  TweenHelper::TweenDelay(0.2f, [&] { scaled = true; });
  TweenHelper::TweenDelay(0.2f, [&] { unscaled = true; }, true);
  Step(12);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(unscaled);
  engine::Time::set_timeScale(1.f);
  Step(12);
  EXPECT_TRUE(scaled);
}

// One row of the duration table. The starter is handed all four targets and uses the one its
// recipe needs; the unused parameters are declared auto in the lambdas.
struct VelocityCase {
  const char* name;
  std::function<Tween(Transform*, RectTransform*, engine::Camera*, engine::Image*)> start;
  float duration;
};

// Duration is distance divided by speed. The move to (3, 4, 0) has length 5 and at speed 2 takes
// 2.5 s; the camera goes from 5 to 2 at 1.5 and takes 2 s; the fill drops 0.75 from a full image
// at 0.5 and takes 1.5 s. A speed of 0 gives a zero duration instead of a division by zero.
TEST_F(TweenHelperTest, VelocityFormsTakeTheDistanceFromTheValueAtTheCall) {
  const VelocityCase cases[] = {
      {"move", [](Transform* t, auto, auto, auto) { return TweenHelper::TweenMoveVelocity(t, Vector3(3, 4, 0), 2.f); },
       2.5f},
      {"move world from start",
       [](Transform* t, auto, auto, auto) {
         return TweenHelper::TweenMoveVelocity(t, Vector3(1, 0, 0), Vector3(1, 0, 6), 3.f, false);
       },
       2.f},
      {"move x", [](Transform* t, auto, auto, auto) { return TweenHelper::TweenMoveVelocityX(t, -4.f, 2.f); }, 2.f},
      {"move y", [](Transform* t, auto, auto, auto) { return TweenHelper::TweenMoveVelocityY(t, 1.f, 4.f); }, 0.25f},
      {"anchor", [](auto, RectTransform* r, auto, auto) { return TweenHelper::TweenMoveAnchorVelocity(r, {6, 8}, 5.f); },
       2.f},
      {"anchor x", [](auto, RectTransform* r, auto, auto) { return TweenHelper::TweenMoveAnchorVelocityX(r, 3, 1); },
       3.f},
      {"anchor y from start",
       [](auto, RectTransform* r, auto, auto) { return TweenHelper::TweenMoveAnchorVelocityY(r, 2.f, 0.f, 4.f); }, 0.5f},
      {"ortho", [](auto, auto, engine::Camera* c, auto) { return TweenHelper::TweenOrthoCameraSizeVelocity(c, 2.f, 1.5f); },
       2.f},
      {"fill", [](auto, auto, auto, engine::Image* i) { return TweenHelper::TweenFillImageVelocity(i, 0.25f, 0.5f); },
       1.5f},
      {"jump from the world position",
       [](Transform* t, auto, auto, auto) { return TweenHelper::TweenJumpVelocity(t, Vector3(0, 0, 10), 1.f, 1, 5.f); },
       2.f},
      {"no speed", [](Transform* t, auto, auto, auto) { return TweenHelper::TweenMoveVelocity(t, Vector3(9, 9, 9), 0.f); },
       0.f},
  };
  // Fresh targets for each row keep the tweens started by earlier rows from touching the values
  // measured here.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = NewTransform();
    RectTransform* r = NewRect();
    auto* camera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = 5.f;
    auto* image = GameObject::Create("Image")->AddComponent<engine::Image>();
    EXPECT_NEAR(c.start(t, r, camera, image).Duration(), c.duration, 1e-5f);
  }
}

// Only the alpha channel may move: red, green and blue must come through the start write and the
// whole run unchanged.
TEST_F(TweenHelperTest, AlphaStartFormsKeepTheColour) {
  auto* image = GameObject::Create("Image")->AddComponent<engine::Image>();
  image->set_color(Color(0.2f, 0.4f, 0.6f, 1.f));
  TweenHelper::TweenChangeAlphaImage(image, 0.f, 1.f, 0.1f);
  EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.f));
  Step(6);
  EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 1.f));

  auto* group = GameObject::Create("Group")->AddComponent<engine::CanvasGroup>();
  TweenHelper::TweenChangeAlphaCanvasGroup(group, 1.f, 0.f, 0.1f, true);
  EXPECT_EQ(group->alpha(), 1.f);
  Step(6);
  EXPECT_EQ(group->alpha(), 0.f);

  // The garage's order of the colour start form.
  TweenHelper::TweenColorImage(image, true, Color::red(), Color::blue(), 0.1f);
  EXPECT_EQ(image->color(), Color::red());
  Step(6);
  EXPECT_EQ(image->color(), Color::blue());
}

// InQuad at 0.5 is 0.25, which over 0 to 10 gives 2.5. OutBack overshoots on its way but must land
// exactly on the end value at progress 1.
TEST_F(TweenHelperTest, EasedValuesFollowTheEaseOrTheCurve) {
  EXPECT_FLOAT_EQ(TweenHelper::TweenEasedValue(0.f, 10.f, 0.5f, engine::Ease::Linear), 5.f);
  EXPECT_FLOAT_EQ(TweenHelper::TweenEasedValue(0.f, 10.f, 0.5f, engine::Ease::InQuad), 2.5f);
  EXPECT_FLOAT_EQ(TweenHelper::TweenEasedValue(2.f, 4.f, 1.f, engine::Ease::OutBack), 4.f);
  EXPECT_NEAR(TweenHelper::TweenEasedValue(0.f, 10.f, 0.25f, engine::AnimationCurve::Linear(0, 0, 1, 1)), 2.5f, 1e-5f);
}

// A null target yields a handle that tests false, and the closing count shows that nothing was
// left running for it.
TEST_F(TweenHelperTest, MissingTargetsGiveEmptyHandles) {
  EXPECT_FALSE(TweenHelper::TweenMoveTime(nullptr, Vector3(1, 1, 1), 1.f));
  EXPECT_FALSE(TweenHelper::TweenChangeAlphaCanvasGroup(nullptr, 0.f, 1.f, 1.f));
  EXPECT_FALSE(TweenHelper::ShakeFail(nullptr));
  TweenHelper::ScaleConfirm(nullptr);
  TweenHelper::FallToGroundAnim(nullptr);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

// ---- Presets ----

TEST_F(TweenHelperTest, ScaleToShowAndHideOvershootOnTheirWay) {
  Transform* t = NewTransform();
  bool shown = false;
  TweenHelper::ScaleToShow(t).OnComplete([&] { shown = true; });
  EXPECT_EQ(t->localScale(), Vector3::zero());
  float peak = 0.f;
  // The condition also samples the scale once a frame, which is how the overshoot between start
  // and end gets recorded. The 24 frames make 0.4 s.
  const int frames = FramesUntil([&] {
    peak = std::max(peak, t->localScale().x);
    return shown;
  });
  EXPECT_EQ(frames, 24);
  EXPECT_GT(peak, 1.05f);
  EXPECT_EQ(t->localScale(), Vector3::one());

  bool hidden = false;
  float high = 0.f;
  TweenHelper::ScaleToHide(t).OnComplete([&] { hidden = true; });
  FramesUntil([&] {
    high = std::max(high, t->localScale().x);
    return hidden;
  });
  EXPECT_GT(high, 1.05f) << "in-back first swings back past its start";
  EXPECT_EQ(t->localScale(), Vector3::zero());
}

// The first step grows to 1.35 in 12 frames and the second returns to 1 in 6 more. In the second
// half, killing by target in the middle of the first step must also drop the callback.
TEST_F(TweenHelperTest, ScaleConfirmCallsBackAfterBothSteps) {
  Transform* t = NewTransform();
  bool done = false;
  TweenHelper::ScaleConfirm(t, [&] { done = true; });
  Step(12);
  ExpectNear(t->localScale(), Vector3(1.35f, 1.35f, 1.35f));
  EXPECT_EQ(FramesUntil([&] { return done; }), 6) << "0.3 s after the call";
  EXPECT_EQ(t->localScale(), Vector3::one());

  bool never = false;
  TweenHelper::ScaleConfirm(t, [&] { never = true; });
  Step(6);
  Tweens::Kill(t);
  Step(60);
  EXPECT_FALSE(never);
}

TEST_F(TweenHelperTest, ShakeFailSwingsEachWayAndSettlesAtZero) {
  Transform* t = NewTransform();
  // Euler angles come back in the range 0 to 360, so a swing to the other side reads as 345;
  // subtracting 360 turns that into -15.
  auto z = [&] {
    const float a = t->localEulerAngles().z;
    return a > 180.f ? a - 360.f : a;
  };
  engine::Sequence shake = TweenHelper::ShakeFail(t);
  EXPECT_NEAR(shake.Duration(), 0.4f, 1e-6f);
  EXPECT_EQ(shake.target(), t);
  Step(6);
  EXPECT_NEAR(z(), 15.f, 1e-2f);
  Step(12);
  EXPECT_NEAR(z(), -15.f, 1e-2f);
  Step(6);
  EXPECT_NEAR(z(), 0.f, 1e-2f);
  EXPECT_FALSE(shake.IsActive());
}

// The running move is killed without completing, so the position stays where frame 6 left it. The
// squash then takes 6 + 6 + 3 frames and ends at the normal scale with no tween left active.
TEST_F(TweenHelperTest, FallToGroundKillsWhatRunsOnTheTransformThenSquashes) {
  Transform* t = NewTransform();
  bool completed = false;
  TweenHelper::TweenMoveTime(t, Vector3(10, 0, 0), 1.f).OnComplete([&] { completed = true; });
  Step(6);
  const Vector3 at = t->localPosition();
  TweenHelper::FallToGroundAnim(t);
  Step(6);
  ExpectNear(t->localScale(), Vector3(1.1f, 0.9f, 1.f));
  Step(6);
  ExpectNear(t->localScale(), Vector3(0.9f, 1.1f, 1.f));
  Step(3);
  EXPECT_EQ(t->localScale(), Vector3::one());
  EXPECT_EQ(t->localPosition(), at);
  Step(60);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

// Frame 15 of 30 is the top of the hop: half of the 4 units along x and the full height of 3.
TEST_F(TweenHelperTest, JumpToHopsThreeHighInHalfASecond) {
  Transform* t = NewTransform();
  engine::Sequence jump = TweenHelper::JumpTo(t, Vector3(4, 0, 0));
  Step(15);
  ExpectNear(t->position(), Vector3(2, 3, 0));
  Step(15);
  EXPECT_EQ(t->position(), Vector3(4, 0, 0));
}

}  // namespace
