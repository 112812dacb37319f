/*
 * Drives the player frame by frame and compares its state, position and journal of events with
 * what the frame count predicts. Nearly every play spends its first step on preparing and
 * starting, which adds no time, so positions are counted from the step after it.
 */
#include "engine/render/video_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

// A player on a fresh object of a booted app, its events written to a journal; the clip lasts one
// second (60 frames).
class VideoPlayerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Engine::Boot();
    player = GameObject::Create("Screen")->AddComponent<VideoPlayer>();
    player->playOnAwake = false;
    subs += player->prepareCompleted.Subscribe([this](VideoPlayer*) { events.push_back("prepared"); });
    subs += player->started.Subscribe([this](VideoPlayer*) { events.push_back("started"); });
    subs += player->loopPointReached.Subscribe([this](VideoPlayer*) { events.push_back("loopPoint"); });
  }

  std::unique_ptr<VideoClip> second = VideoClip::Create("Intro", 1.f);
  VideoPlayer* player = nullptr;
  std::vector<std::string> events;
  // Declared last and so destroyed first, while the journal its handlers write to still exists.
  SubscriptionBag subs;
};

TEST_F(VideoPlayerTest, PreparingAnswersOnTheNextFrameAndPlayOnAnUnpreparedPlayerWaitsForIt) {
  player->set_clip(second.get());
  player->Prepare();
  EXPECT_FALSE(player->isPrepared()) << "never inside the call";
  Step();
  EXPECT_TRUE(player->isPrepared());
  EXPECT_EQ(events, (std::vector<std::string>{"prepared"}));

  player->Stop();
  EXPECT_FALSE(player->isPrepared()) << "a stop releases the clip";
  events.clear();
  // The request is remembered while the clip prepares, and a single step then raises both events,
  // in this order.
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started"}));
  EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, WithoutAClipNothingPreparesOrPlays) {
  player->Prepare();
  player->Play();
  Step(3);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(player->isPlaying());
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsWhenThePlayerIsEnabled) {
  auto* other = GameObject::Create("Other");
  // Inactive while being set up, so that the player already has its clip when it is enabled;
  // enabling it without one would start nothing.
  other->SetActive(false);
  auto* auto_play = other->AddComponent<VideoPlayer>();
  auto_play->set_clip(second.get());
  other->SetActive(true);
  Step(2);
  EXPECT_TRUE(auto_play->isPlaying());
  other->SetActive(false);
  EXPECT_FALSE(auto_play->isPlaying()) << "disabling stops it";
}

TEST_F(VideoPlayerTest, PauseHoldsThePositionAndPlayGoesOnFromThere) {
  player->set_clip(second.get());
  player->Play();
  Step();  // prepared and started
  // 30 frames of 1/60 s bring the position to 0.5 s.
  Step(30);
  player->Pause();
  // Two seconds of frames, longer than the clip, so a pause that let time through would show
  // clearly.
  Step(120);
  EXPECT_NEAR(player->time(), 0.5, 1e-4);
  EXPECT_TRUE(player->isPaused());
  player->Play();
  // These 29 frames reach 59/60 s, just short of the end; the next one completes the clip.
  Step(29);
  EXPECT_TRUE(player->isPlaying());
  Step();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(events.back(), "loopPoint");
}

// How a one-second clip runs for 1.5 s of frames under a clock mode, a time scale and looping.
struct TimingCase {
  // Also serves as the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  std::string name;
  VideoTimeUpdateMode mode;
  float timeScale;
  bool looping;
  bool playingAfter;
  double timeAfter;
  // Expected loopPoint events; a play that ends without looping raises one too.
  int loopPoints;
};

class VideoPlayerTimingTest : public VideoPlayerTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(VideoPlayerTimingTest, RunsOnTheFrameLoopForTheClipsLength) {
  const TimingCase& c = GetParam();
  player->set_clip(second.get());
  player->timeUpdateMode = c.mode;
  player->isLooping = c.looping;
  player->Play();
  Step();  // prepared; the play counts from the next frame
  // Set after the starting step, so all 90 frames that count run at this scale.
  Time::set_timeScale(c.timeScale);
  // 90 frames are 1.5 s: a single play stops at 1.0, a looping one stands at 0.5 in its second
  // round, and half scale gives 0.75.
  Step(90);
  EXPECT_EQ(player->isPlaying(), c.playingAfter);
  EXPECT_NEAR(player->time(), c.timeAfter, 1e-3);
  int loopPoints = 0;
  for (const std::string& e : events) loopPoints += e == "loopPoint";
  EXPECT_EQ(loopPoints, c.loopPoints);
  // The loop counter also rises when a play that does not loop reaches its end, so it matches the
  // events in every case.
  EXPECT_EQ(player->completedLoops(), c.loopPoints);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, VideoPlayerTimingTest,
    ::testing::Values(
        TimingCase{"GameTimeOnceEndsAtItsLength", VideoTimeUpdateMode::GameTime, 1.f, false, false, 1.0, 1},
        TimingCase{"GameTimeLoopWrapsRound", VideoTimeUpdateMode::GameTime, 1.f, true, true, 0.5, 1},
        TimingCase{"GameTimeStandsStillAtScaleZero", VideoTimeUpdateMode::GameTime, 0.f, false, true, 0.0, 0},
        TimingCase{"GameTimeAtHalfScale", VideoTimeUpdateMode::GameTime, 0.5f, false, true, 0.75, 0},
        TimingCase{"UnscaledRunsAtScaleZero", VideoTimeUpdateMode::UnscaledGameTime, 0.f, true, true, 0.5, 1}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
