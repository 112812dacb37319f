/*
 * Runs tweens on a virtual clock, where a Step() is one frame and sixty frames make a second, then
 * checks the values written, the callbacks fired and the state of the handles. The ease and curve
 * tests call plain functions and need no clock. The rest build a tween or a sequence, step an
 * exact number of frames and compare. Many expected numbers are frame counts worked out from the
 * durations, so they move if a tween starts counting one frame earlier or later.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/graphic.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::AnimationCurve;
using engine::Ease;
using engine::GameObject;
using engine::Keyframe;
using engine::LoopType;
using engine::Sequence;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::Tweens;
using engine::Vector3;

// The rate behind the expected counts: 0.5 s is 30 frames. The literal counts in the tests have it
// built in, so changing this constant alone retimes only the frame limit and the endless-loop run.
constexpr int kFps = 60;

// Tweens made by Linear share the one `value` field through the captured fixture, so two of them
// running together overwrite each other. Tests that compare values side by side pass their own
// setters.
class TweenTest : public testsupport::EngineTest {
 protected:
  // A free value written into `value`, linear so positions are easy to read.
  Tween Linear(float from, float to, float duration) {
    // The ease has to be set: under the default, OutQuad, a tween half-way through its time is
    // already at 0.75 of the way.
    return Tweens::Float(from, to, duration, [this](float v) { value = v; }).SetEase(Ease::Linear);
  }
  // Frames run until the condition holds (at most limit); -1 when it never does.
  int FramesUntil(const std::function<bool()>& condition, int limit = 10 * kFps) {
    // Steps before it tests, so the result counts frames from 1 and a condition that already holds
    // still costs one frame.
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (condition()) return i;
    }
    return -1;
  }
  Transform* NewTransform(const char* name = "Target") { return GameObject::Create(name)->transform(); }

  // Lies outside the ranges tweened here, so an untouched value can be told from a written start
  // of 0.
  float value = -100.f;
};

// ---- Eases and curves ----

struct EaseCase {
  Ease ease;
  float at;  // share of the duration
  // Share of the change, which may fall outside 0..1.
  float expected;
};

TEST(EaseTest, NamedEasesFollowTheirFormulas) {
  // Worked from the usual formulas: InOutQuad at 0.25 is 2 × 0.25² = 0.125, and OutCubic at 0.5 is
  // 1 − 0.5³ = 0.875. InExpo at 0 needs a case of its own, since 2^(10(t − 1)) gives about 0.001
  // there, more than the tolerance lets through.
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InSine, 1.f, 1.f},
      {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.f)},
      {Ease::InExpo, 0.f, 0.f},
      {Ease::OutExpo, 1.f, 1.f},
      {Ease::InCirc, 1.f, 1.f},
      {Ease::OutBounce, 1.f, 1.f},
      {Ease::InBounce, 0.f, 0.f},
      {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::OutElastic, 1.f, 1.f},
      {Ease::InElastic, 0.f, 0.f},
      // Back eases overshoot the way: past the end on the way out, below the start on the way in.
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InBack, 0.5f, -0.0876975f},
      // Unset eases like the default.
      {Ease::Unset, 0.5f, 0.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // The duration is 2 rather than 1, so an ease that forgets to divide the time by the duration
    // fails.
    EXPECT_NEAR(engine::EaseValue(c.ease, c.at * 2.f, 2.f), c.expected, 1e-4f);
  }
  EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
  // No duration: already at the end.
  EXPECT_EQ(engine::EaseValue(Ease::InQuad, 0.f, 0.f), 1.f);
}

TEST(EaseTest, FlashBlinksTheGivenNumberOfTimes) {
  // Three blinks end at the end, two back at the start; half-way through a leg is half-way.
  EXPECT_NEAR(engine::EaseValue(Ease::Flash, 1.f, 1.f, 3.f), 1.f, 1e-5f);
  EXPECT_NEAR(engine::EaseValue(Ease::Flash, 1.f, 1.f, 2.f), 0.f, 1e-5f);
  // Two legs in 1 s last 0.5 s each, so 0.25 is half-way up the first and 0.5 is its peak.
  EXPECT_NEAR(engine::EaseValue(Ease::Flash, 0.25f, 1.f, 2.f), 0.5f, 1e-5f);
  EXPECT_NEAR(engine::EaseValue(Ease::Flash, 0.5f, 1.f, 2.f), 1.f, 1e-5f);
}

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsOutside) {
  const AnimationCurve line = AnimationCurve::Linear(0.f, 0.f, 2.f, 4.f);
  EXPECT_NEAR(line.Evaluate(0.5f), 1.f, 1e-5f);
  EXPECT_NEAR(line.Evaluate(-1.f), 0.f, 1e-5f);
  // Past the last key the value stays at 4; following the slope of 2 would give 10.
  EXPECT_NEAR(line.Evaluate(5.f), 4.f, 1e-5f);

  const AnimationCurve smooth = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-5f);
  EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-5f);  // 3s² − 2s³

  // An infinite tangent makes a stepped segment: the left key's value holds until the right key's
  // time is reached. Put into the Hermite formula, infinity would not give a usable number.
  AnimationCurve step({Keyframe{0.f, 1.f, 0.f, INFINITY}, Keyframe{1.f, 3.f, INFINITY, 0.f}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.f);
  EXPECT_EQ(step.Evaluate(1.f), 3.f);

  AnimationCurve keys;
  // A curve without keys reads as 0.
  EXPECT_EQ(keys.Evaluate(0.3f), 0.f);
  EXPECT_EQ(keys.AddKey(1.f, 2.f), 0);
  // AddKey returns the index in time order, so a key at time 0 goes in front of the one at 1 and
  // gets index 0. A second key at the same time is refused with −1 and the length stays 2.
  EXPECT_EQ(keys.AddKey(0.f, 5.f), 0);
  EXPECT_EQ(keys.AddKey(0.f, 7.f), -1);
  EXPECT_EQ(keys.length(), 2);

  // As an ease the curve is read from its first to its last key over the duration.
  EXPECT_NEAR(engine::EaseValue(line, 1.f, 4.f), 1.f, 1e-5f);
}

// ---- Timing on the virtual clock ----

TEST_F(TweenTest, RunsItsDurationFromTheGameTimeItWasMade) {
  int completions = 0;
  Linear(0.f, 10.f, 0.5f).OnComplete([&] { ++completions; });
  EXPECT_EQ(value, -100.f) << "nothing moves before the first frame";
  Step(15);
  EXPECT_NEAR(value, 5.f, 1e-3f);
  // Frame 29, one short of the end.
  Step(14);
  EXPECT_EQ(completions, 0);
  Step();
  EXPECT_EQ(completions, 1) << "0.5 s is exactly 30 frames";
  // Compared exactly: the last frame has to land on the end value itself, whatever rounding the
  // frame times have gathered.
  EXPECT_EQ(value, 10.f);
  Step(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, TweensMadeInsideAFrameStartCountingFromThatFrame) {
  // A second tween started from the completion of a first one adds its own full duration.
  bool done = false;
  const double t0 = Time::timeAsDouble();
  // The first tween takes 12 frames and the second 6. If the new tween lost a frame before
  // counting, the total would be 19; if it also advanced in the frame that made it, 17.
  Linear(0.f, 1.f, 0.2f).OnComplete([&] { Linear(1.f, 2.f, 0.1f).OnComplete([&] { done = true; }); });
  const int frames = FramesUntil([&] { return done; });
  EXPECT_EQ(frames, 18);
  EXPECT_NEAR(Time::timeAsDouble() - t0, 0.3, 1e-4);
}

TEST_F(TweenTest, StartDelayWaitsAndTakesTheStartValueWhenTheDelayEnds) {
  Transform* t = NewTransform();
  int completions = 0;
  engine::DOLocalMove(t, Vector3(10, 0, 0), 0.3f).SetEase(Ease::Linear).SetDelay(0.2f).OnComplete([&] { ++completions; });
  Step(6);
  EXPECT_EQ(t->localPosition(), Vector3(0, 0, 0)) << "still waiting";
  t->set_localPosition(Vector3(4, 0, 0));  // moved during the delay: the tween starts from here
  Step(15);                                // 0.35 s in all: 0.15 s into 0.3
  // Half-way from 4 to 10 is 7; a start read when the tween was made would give 5.
  EXPECT_NEAR(t->localPosition().x, 7.f, 1e-3f);
  // Delay and duration make 0.5 s, or 30 frames, and 21 have run.
  EXPECT_EQ(FramesUntil([&] { return completions == 1; }), 9);
}

TEST_F(TweenTest, ScaledTweensFreezeAtTimeScaleZeroAndUnscaledOnesRunOn) {
  float scaled = 0.f, unscaled = 0.f;
  Tweens::Float(0.f, 1.f, 1.f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tweens::Float(0.f, 1.f, 1.f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetIgnoreTimeScale(true);
  bool scaledCall = false, unscaledCall = false;
  // The last argument says whether the call ignores the time scale.
  Tweens::DelayedCall(0.5f, [&] { scaledCall = true; }, false);
  Tweens::DelayedCall(0.5f, [&] { unscaledCall = true; }, true);
  Step(6);
  Time::set_timeScale(0.f);
  // With the 6 frames before the freeze this makes 1 s of real time, but only 0.1 s of game time.
  Step(54);
  EXPECT_NEAR(scaled, 0.1f, 1e-3f);
  EXPECT_NEAR(unscaled, 1.f, 1e-3f);
  EXPECT_FALSE(scaledCall);
  EXPECT_TRUE(unscaledCall);
  Time::set_timeScale(2.f);
  Step(12);  // 0.2 s real = 0.4 s game
  // 0.1 s before the freeze and 0.4 s after it make 0.5 s, which is also the moment the scaled
  // call falls due.
  EXPECT_NEAR(scaled, 0.5f, 1e-3f);
  EXPECT_TRUE(scaledCall);
}

// ---- Loops ----

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  float endValue;  // of a 0 → 10 tween
  int steps;       // loop ends reported
};

TEST_F(TweenTest, LoopsRepeatByTheirType) {
  const LoopCase cases[] = {
      {"restart", 3, LoopType::Restart, 10.f, 3},
      {"yoyo even", 2, LoopType::Yoyo, 0.f, 2},
      {"yoyo odd", 3, LoopType::Yoyo, 10.f, 3},
      {"incremental", 3, LoopType::Incremental, 30.f, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int steps = 0, completions = 0;
    Tween tween = Linear(0.f, 10.f, 0.25f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
      ++completions;
    });
    // The duration reported covers all loops, not one.
    EXPECT_EQ(tween.Duration(), 0.25f * static_cast<float>(c.loops));
    Step(15 + 3);  // 0.3 s: 0.05 s into the second loop
    // 0.05 s into a loop of 0.25 s is a share of 0.2. Restart gives 2 again, yoyo comes back from
    // 10 to 8, and incremental adds a whole change of 10 to reach 12.
    const float second = c.type == LoopType::Yoyo ? 8.f : (c.type == LoopType::Incremental ? 12.f : 2.f);
    EXPECT_NEAR(value, second, 1e-3f);
    EXPECT_EQ(steps, 1);
    // A loop is 15 frames and 18 have run, which leaves 27 for three loops and 12 for two.
    const int expectedFrames = c.loops * 15 - 18;
    EXPECT_EQ(FramesUntil([&] { return completions > 0; }), expectedFrames);
    EXPECT_NEAR(value, c.endValue, 1e-3f);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteUntilCompletedByHand) {
  int completions = 0;
  Tween tween = Linear(0.f, 10.f, 0.5f).SetLoops(-1, LoopType::Restart).OnComplete([&] { ++completions; });
  // Endless tweens report −1, as their total has no length.
  EXPECT_EQ(tween.Duration(), -1.f);
  // 615 frames are 10.25 s: twenty whole loops and half of the next, hence the value of 5.
  Step(10 * kFps + 15);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_NEAR(value, 5.f, 1e-3f);
  tween.Complete();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, 10.f) << "completes the loop under way";
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
}

// ---- Control: pause, kill, complete ----

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  int completions = 0, kills = 0;
  Tween a = Linear(0.f, 10.f, 1.f).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  Step(30);
  a.Kill();
  // A plain kill writes nothing more and skips OnComplete, but OnKill still runs.
  EXPECT_NEAR(value, 5.f, 1e-3f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(a.IsActive());
  // An inactive handle still tells a tween that finished from one that was killed.
  EXPECT_FALSE(a.IsComplete());
  Step(60);
  EXPECT_NEAR(value, 5.f, 1e-3f);

  Tween b = Linear(0.f, 10.f, 1.f).OnComplete([&] { ++completions; });
  Step(6);
  // With true, the tween is first completed: the end value is written and OnComplete runs.
  b.Kill(true);
  EXPECT_EQ(value, 10.f);
  EXPECT_EQ(completions, 1);
  // A dead handle and an empty one do nothing.
  b.Kill(true);
  b.Complete();
  b.Play();
  Tween{}.Kill();
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompletingATweenThatHasNotStartedTakesItsStartThenItsEnd) {
  Transform* t = NewTransform();
  t->set_localScale(Vector3(2, 2, 2));
  bool done = false;
  // Complete() passes over the 3 s delay and runs OnComplete at once, with no frame stepped. The
  // single number 5 applies to all three axes.
  engine::DOScale(t, 5.f, 1.f).SetDelay(3.f).OnComplete([&] { done = true; }).Complete();
  EXPECT_TRUE(done);
  EXPECT_EQ(t->localScale(), Vector3(5, 5, 5));
}

TEST_F(TweenTest, PausedTweensHoldTheirTime) {
  Tween tween = Linear(0.f, 10.f, 1.f);
  Step(30);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  Step(60);
  EXPECT_NEAR(value, 5.f, 1e-3f);
  tween.Play();
  // The 60 paused frames do not count, so 30 before and 30 after make up the full second.
  Step(30);
  EXPECT_EQ(value, 10.f);
}

TEST_F(TweenTest, KillByTargetTouchesOnlyThatTargetsTweens) {
  Transform* a = NewTransform("A");
  Transform* b = NewTransform("B");
  int completions = 0;
  engine::DOScale(a, 3.f, 1.f).OnComplete([&] { ++completions; });
  engine::DOLocalMove(a, Vector3(5, 0, 0), 1.f).OnComplete([&] { ++completions; });
  engine::DOScale(b, 3.f, 1.f);
  EXPECT_TRUE(Tweens::IsTweening(a));
  // Returns how many tweens were killed: the scale and the move on a, but not the scale on b.
  EXPECT_EQ(Tweens::Kill(a), 2);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(Tweens::IsTweening(b));
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens::Kill(b, true), 1);
  EXPECT_EQ(b->localScale(), Vector3(3, 3, 3));
  // These two have no target, so a kill by target cannot reach them and KillAll has to.
  Linear(0.f, 1.f, 1.f);
  Linear(0.f, 1.f, 1.f);
  EXPECT_EQ(Tweens::KillAll(), 2);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrOthers) {
  Tween other = Linear(0.f, 1.f, 5.f);
  // Declared before it is assigned, so that the callback can capture the handle of the tween it
  // belongs to.
  Tween self;
  int updates = 0;
  // There is no setter, so this tween moves nothing and exists for its update callback. The
  // callback kills both tweens while the frame is still being processed, which the manager's walk
  // over its tweens has to withstand.
  self = Tweens::Float(0.f, 1.f, 1.f, nullptr).OnUpdate([&] {
    if (++updates == 3) {
      self.Kill();
      other.Kill();
    }
  });
  Step(10);
  // The other seven frames add no update after the kill in the third.
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(other.IsActive());
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheTweenEnds) {
  bool second = false;
  // The throw must not cut the chain short: the second handler still runs and the tween is still
  // removed.
  Linear(0.f, 1.f, 0.1f).AddOnComplete([] { throw std::runtime_error("boom"); }).AddOnComplete([&] { second = true; });
  Step(10);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_TRUE(second);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, OnCompleteReplacesAndAddOnCompleteChains) {
  std::vector<int> order;
  // The second OnComplete drops the handler that pushes 0, while AddOnComplete keeps the one
  // before it and runs after it.
  Linear(0.f, 1.f, 0.1f)
      .OnComplete([&] { order.push_back(0); })
      .OnComplete([&] { order.push_back(1); })
      .AddOnComplete([&] { order.push_back(2); });
  Step(10);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// ---- Safe mode ----

TEST_F(TweenTest, SafeModeDropsTweensOfDestroyedTargetsQuietly) {
  // The second argument turns on safe mode.
  Tweens::Init(false, true, engine::LogBehaviour::Verbose);
  Transform* t = NewTransform();
  int callbacks = 0;
  engine::DOScale(t, 3.f, 1.f).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
  Sequence s = Tweens::CreateSequence();
  // The sequence has no target of its own here; it has to end because the tween inside it loses
  // its target.
  s.Append(engine::DOLocalMove(t, Vector3(1, 1, 1), 1.f)).OnComplete([&] { ++callbacks; });
  Step(10);
  engine::Object::Destroy(t->gameObject());
  Step(100);
  // Losing the target is neither a completion nor a kill, so neither callback runs.
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
  EXPECT_FALSE(s.IsActive());
  EXPECT_TRUE(log.Messages(engine::LogType::Error).empty());
}

TEST_F(TweenTest, WithoutSafeModeALostTargetIsReportedAndStillNotWritten) {
  Tweens::Init(false, false, engine::LogBehaviour::Default);
  Transform* t = NewTransform();
  engine::DOScale(t, 3.f, 1.f);
  engine::Object::DestroyImmediate(t->gameObject());
  Step(5);
  EXPECT_EQ(Tweens::TotalActiveTweens(), 0);
  // Five frames give one report, because the tween is dropped when the loss is noticed and does
  // not log again each frame.
  EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
}

// ---- Sequences ----

TEST_F(TweenTest, AppendedStepsRunOneAfterAnotherFromWhereTheLastEnded) {
  Transform* t = NewTransform();
  Sequence s = Tweens::CreateSequence();
  // Each rotation must read its start when its turn comes. Had the second read 0 while being
  // built, it would stand at −7.5 half-way instead of 0.
  s.Append(engine::DOLocalRotate(t, Vector3(0, 0, 15), 0.1f).SetEase(Ease::Linear))
      .Append(engine::DOLocalRotate(t, Vector3(0, 0, -15), 0.2f).SetEase(Ease::Linear))
      .Append(engine::DOLocalRotate(t, Vector3(0, 0, 0), 0.1f).SetEase(Ease::Linear));
  bool done = false;
  s.OnComplete([&] { done = true; });
  EXPECT_NEAR(s.Duration(), 0.4f, 1e-6f);
  // Euler angles can come back as 0..360, where −7.5 reads 352.5; values above 180 are folded to
  // the negative side.
  auto z = [&] {
    float a = t->localEulerAngles().z;
    return a > 180.f ? a - 360.f : a;
  };
  Step(6);  // end of the first step
  EXPECT_NEAR(z(), 15.f, 1e-2f);
  Step(6);  // half of the second: 15 → −15
  EXPECT_NEAR(z(), 0.f, 1e-2f);
  Step(9);  // 0.05 s into the third, from −15
  EXPECT_NEAR(z(), -7.5f, 1e-2f);
  // The three steps take 24 frames in all and 21 have run.
  EXPECT_EQ(FramesUntil([&] { return done; }), 3);
  EXPECT_NEAR(z(), 0.f, 1e-3f);
}

TEST_F(TweenTest, JoinInsertIntervalsAndCallbacksLandOnTheTimeline) {
  std::vector<std::string> events;
  float a = 0.f, b = 0.f;
  Sequence s = Tweens::CreateSequence();
  // Before the prepend, a runs from 0.1 to 0.3, b joins it at 0.1 and ends at 0.2, and the delayed
  // call ends last at 0.35. PrependInterval then moves everything by 0.1, for a total of 0.45. The
  // event names keep the times from before that shift.
  s.AppendInterval(0.1f)
      .Append(Tweens::Float(0, 1, 0.2f, [&](float v) { a = v; }).OnComplete([&] { events.push_back("a"); }))
      .Join(Tweens::Float(0, 1, 0.1f, [&](float v) { b = v; }).OnComplete([&] { events.push_back("b"); }))
      .AppendCallback([&] { events.push_back("cb@0.3"); })
      .InsertCallback(0.05f, [&] { events.push_back("cb@0.05"); })
      .Insert(0.f, Tweens::DelayedCall(0.35f, [&] { events.push_back("d@0.35"); }, false))
      .PrependInterval(0.1f);
  s.OnComplete([&] { events.push_back("end"); });
  EXPECT_NEAR(s.Duration(), 0.45f, 1e-6f);
  Step(6);
  EXPECT_TRUE(events.empty()) << "everything moved later by the prepended interval";
  Step(3);  // 0.15 = 0.05 on the first timeline
  EXPECT_EQ(events, (std::vector<std::string>{"cb@0.05"}));
  Step(9);  // 0.3: b done (0.2 + 0.1)
  // Now b has run its 0.2 to 0.3, while a, running from 0.2 to 0.4, is half-way.
  EXPECT_EQ(b, 1.f);
  EXPECT_GT(a, 0.f);
  EXPECT_LT(a, 1.f);
  Step(9);  // 0.45: the end
  EXPECT_FALSE(s.IsActive());
  // a ends at the same moment as the callback appended after it; the order they were added in
  // decides, so "a" comes first.
  EXPECT_EQ(events, (std::vector<std::string>{"cb@0.05", "b", "a", "cb@0.3", "d@0.35", "end"}));
}

TEST_F(TweenTest, ALoopingSequenceReplaysItsStepsAndCompletesOnce) {
  // The looping show of an animation component: the tween, then a pause, twice.
  int tweenCompletions = 0, completions = 0;
  Sequence s = Tweens::CreateSequence();
  // One pass is 0.3 s, or 18 frames.
  s.Append(Linear(0.f, 10.f, 0.2f).OnComplete([&] { ++tweenCompletions; })).AppendInterval(0.1f);
  s.SetLoops(2, LoopType::Restart).OnComplete([&] { ++completions; });
  Step(15);  // 0.25: in the pause
  EXPECT_EQ(value, 10.f);
  Step(6);  // 0.35: 0.05 into the second run, from the start again
  EXPECT_NEAR(value, 2.5f, 1e-3f);
  // The inner tween's OnComplete fires once for each pass, the sequence's own only after the last.
  EXPECT_EQ(tweenCompletions, 1);
  // Two passes are 36 frames and 21 have run.
  EXPECT_EQ(FramesUntil([&] { return completions > 0; }), 15);
  EXPECT_EQ(tweenCompletions, 2);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AYoyoSequencePlaysBackwardsOnItsSecondLoop) {
  Transform* t = NewTransform();
  Sequence s = Tweens::CreateSequence();
  s.Append(engine::DOLocalMoveX(t, 10.f, 0.1f).SetEase(Ease::Linear))
      .Append(engine::DOLocalMoveX(t, 20.f, 0.1f).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  Step(15);  // 0.25: back 0.05 from the end
  // On the way back the position is mirrored: 0.05 s into the second loop is the same as 0.15 s
  // into the first, half-way from 10 to 20.
  EXPECT_NEAR(t->localPosition().x, 15.f, 1e-3f);
  Step(6);  // 0.35: into the first step, backwards
  EXPECT_NEAR(t->localPosition().x, 5.f, 1e-3f);
  Step(10);
  // An even number of yoyo loops ends where it began.
  EXPECT_NEAR(t->localPosition().x, 0.f, 1e-3f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, NestedTweensBelongToTheirSequence) {
  Tween inner = Linear(0.f, 1.f, 0.5f);
  Sequence s = Tweens::CreateSequence();
  s.Append(inner);
  EXPECT_TRUE(inner.IsNested());
  // Only the sequence counts as active, since it now runs the inner tween.
  EXPECT_EQ(Tweens::TotalActiveTweens(), 1);
  inner.Kill();  // refused: the sequence owns it
  EXPECT_TRUE(inner.IsActive());
  Sequence other = Tweens::CreateSequence();
  other.Append(inner);  // refused: already nested
  // The refused append leaves the duration at 0, so nothing was added.
  EXPECT_NEAR(other.Duration(), 0.f, 1e-6f);
  s.Kill();
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, AnEmptySequenceCompletesOnItsFirstFrame) {
  bool done = false;
  Tweens::CreateSequence().OnComplete([&] { done = true; });
  // Completion waits for a frame, which is what lets OnComplete be attached after the sequence is
  // created.
  Step();
  EXPECT_TRUE(done);
}

// ---- Shortcuts with their own paths ----

TEST_F(TweenTest, JumpHopsUpAndLandsOnTheEnd) {
  Transform* t = NewTransform();
  Sequence jump = engine::DOJump(t, Vector3(10, 0, 0), 3.f, 1, 0.5f);
  // The sequence carries the transform as its target, so the jump is tied to the object it moves.
  EXPECT_EQ(jump.target(), t);
  Step(15);
  // Half of the single hop: x is half-way and y is at the jump height of 3.
  EXPECT_NEAR(t->position().x, 5.f, 1e-3f);
  EXPECT_NEAR(t->position().y, 3.f, 1e-3f);
  Step(15);
  EXPECT_EQ(t->position(), Vector3(10, 0, 0));

  Transform* twice = NewTransform();
  engine::DOJump(twice, Vector3(0, 2, 0), 1.f, 2, 1.f);
  Step(30);  // between the hops: on the straight line
  // Each of the two hops takes 0.5 s, so the hop height is 0 here and y is half of the rise to 2.
  EXPECT_NEAR(twice->position().y, 1.f, 1e-3f);
}

TEST_F(TweenTest, ShakeMovesAroundAndReturnsHome) {
  Transform* t = NewTransform();
  t->set_localPosition(Vector3(1, 2, 3));
  // Guards against a shake that never moves, which would pass the distance limit and the return
  // home.
  bool moved = false;
  engine::DOShakePosition(t, 0.5f, 2.f, 10, 90.f, false, true).OnUpdate([&] {
    if (Vector3::Distance(t->localPosition(), Vector3(1, 2, 3)) > 0.1f) moved = true;
    EXPECT_LE(Vector3::Distance(t->localPosition(), Vector3(1, 2, 3)), 2.f + 1e-3f);
  });
  Step(30);
  EXPECT_TRUE(moved);
  EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, TextTypesUpHonouringRichTextTags) {
  auto* text = GameObject::Create("Label")->AddComponent<engine::Text>();
  engine::DOText(text, "a<b>bc</b>d", 0.4f);
  Step(12);  // 0.2 s: two of four letters
  // Tags are not counted as letters, and the open tag is closed early so the markup stays
  // balanced. Two letters at half time also means an even pace; the default ease would show three
  // (0.75 × 4).
  EXPECT_EQ(text->text(), "a<b>b</b>");
  Step(12);
  EXPECT_EQ(text->text(), "a<b>bc</b>d");

  text->set_text("XXXXXX");
  // The last argument turns off rich text handling.
  engine::DOText(text, "abc", 0.3f, false);
  Step(6);
  EXPECT_EQ(text->text(), "aXXXXX") << "letters of the old text beyond those shown stay";
}

TEST_F(TweenTest, SettingsLockOnceTheTweenMoves) {
  Tween t = Linear(0.f, 10.f, 1.f);
  Step(30);
  // The setters still return the handle, so the chain goes on, but a tween that has started
  // ignores the new values.
  t.SetLoops(3).SetDelay(5.f).SetEase(Ease::InQuad);
  EXPECT_EQ(t.Loops(), 1);
  EXPECT_EQ(t.Delay(), 0.f);
  Step(30);
  // Had the extra loops or the delay been taken, the tween would still be active after 60 frames.
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
