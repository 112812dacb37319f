/*
 * Checks the source's play clock by stepping a booted engine frame by frame and comparing the
 * position with the frames passed. Each test gets its own one-second clip and a source that does
 * not start by itself, so a play begins where the test asks for it. The arithmetic rests on a step
 * of 1/60 s and on the play position moving only in Update.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

// A source on a fresh object of a booted app; the clip lasts one second (60 frames).
class AudioSourceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Engine::Boot();
    source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
  }

  std::unique_ptr<AudioClip> second = AudioClip::Create("Beep", 1.f);
  // Belongs to its game object, so the fixture does not delete it.
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, AOneShotPlaysForItsLengthInUnscaledTimeAndThenStops) {
  source->set_clip(second.get());
  Time::set_timeScale(0.f);  // sound is not slowed by a paused game
  source->Play();
  // Play was called before the first of these steps, so each of them counts: 59 steps leave the
  // clip one frame short of its end.
  Step(59);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 59.f / 60.f, 1e-4);
  Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, EveryStartedPlayIsAnnouncedAndASilentSourceIsNot) {
  std::vector<std::string> heard;
  // The event is shared by all sources and outlives the test; the local subscription takes the
  // handler off again when the test ends.
  auto listening = AudioSource::played().Subscribe([&](const AudioSource& s) { heard.push_back(s.clip()->name()); });
  source->Play();  // no clip yet
  source->set_clip(second.get());
  source->Play();
  source->Play();
  auto* awake = GameObject::Create("Jingle")->AddComponent<AudioSource>();  // plays on enable
  // The clip is set only after the component was added, so the source has to be switched off and
  // on for OnEnable to find one.
  awake->set_clip(second.get());
  awake->set_enabled(false);
  awake->set_enabled(true);
  // Two entries come from the first source, where the second Play is a restart, and one from the
  // re-enabled source; the Play without a clip raised nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{"Beep", "Beep", "Beep"}));
}

TEST_F(AudioSourceTest, PitchSpeedsThePlayAndALoopWrapsInsteadOfStopping) {
  source->set_clip(second.get());
  source->pitch = 2.f;
  source->Play();
  // 30 frames at pitch 2 make 30 / 60 * 2 = 1 s, the whole clip.
  Step(30);
  EXPECT_FALSE(source->isPlaying()) << "twice as fast: half a second";

  source->loop = true;
  source->Play();
  // The position wraps once on the way, and 1.5 s less the clip's 1 s leaves 0.5 s.
  Step(45);  // 1.5 s of clip at double speed
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-4);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayStartsOver) {
  source->set_clip(second.get());
  source->Play();
  Step(30);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Step(120);
  EXPECT_NEAR(source->time(), 0.5f, 1e-4);
  source->UnPause();
  // With the 30 frames before the pause this makes 59, so one more step ends the clip.
  Step(29);
  EXPECT_TRUE(source->isPlaying());
  Step();
  EXPECT_FALSE(source->isPlaying()) << "the second half played after the pause";

  source->Play();
  source->Pause();
  // Play clears the paused flag itself, so no UnPause is needed.
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, APausedListenerHoldsEveryPlayAndOneStartedMeanwhileStartsHeld) {
  source->set_clip(second.get());
  source->Play();
  Step(30);
  AudioListener::set_pause(true);
  auto* late = GameObject::Create("Late")->AddComponent<AudioSource>();
  late->playOnAwake = false;
  late->set_clip(second.get());
  late->Play();
  Step(120);
  EXPECT_NEAR(source->time(), 0.5f, 1e-4) << "held where the pause found it";
  EXPECT_FLOAT_EQ(late->time(), 0.f);
  // isPlaying looks at the source's own flags, not at the listener's pause.
  EXPECT_TRUE(source->isPlaying()) << "a held play is still under way";
  AudioListener::set_pause(false);
  Step(30);
  EXPECT_FALSE(source->isPlaying()) << "the second half played after the pause";
  // The late source's starting frame is long past, so all 30 steps count for it.
  EXPECT_NEAR(late->time(), 0.5f, 1e-4);
}

TEST_F(AudioSourceTest, NoClipStaysSilentAndANewClipStopsTheOldOne) {
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  source->set_clip(second.get());
  source->Play();
  auto other = AudioClip::Create("Boop", 3.f);
  source->set_clip(other.get());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->clip()->name(), "Boop");
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEnableAndDisablingStops) {
  auto* speaker = GameObject::Create("Radio");
  // Kept inactive until the clip is set, so that activation starts it.
  speaker->SetActive(false);
  auto* radio = speaker->AddComponent<AudioSource>();
  radio->set_clip(second.get());
  speaker->SetActive(true);
  EXPECT_TRUE(radio->isPlaying());
  radio->set_enabled(false);
  EXPECT_FALSE(radio->isPlaying());
}

TEST_F(AudioSourceTest, TheOutputGroupIsForgottenWithItsMixer) {
  auto mixer = std::make_unique<AudioMixer>();
  mixer->groups = {"Master", "Music", "FX"};
  source->set_outputAudioMixerGroup(mixer->FindGroup("Music"));
  ASSERT_NE(source->outputAudioMixerGroup(), nullptr);
  EXPECT_EQ(source->outputAudioMixerGroup()->name(), "Music");
  EXPECT_EQ(source->outputAudioMixerGroup()->audioMixer(), mixer.get());
  // The source holds only a weak reference to the group, so it does not keep it alive.
  mixer.reset();
  EXPECT_EQ(source->outputAudioMixerGroup(), nullptr);
}

}  // namespace
}  // namespace engine
