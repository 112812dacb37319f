/*
 * Runs the player on a real audio source and reads off which clip the source holds as game time
 * advances. Make builds the object with playOnAwake off, so that the player alone starts the
 * sound, and sets both clips before the first Step, in which the player's Start runs. A null intro
 * selects the case without one.
 */
#include "game/state/music_player.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

class MusicPlayerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { engine::Engine::Boot(); }
  MusicPlayer* Make(const engine::AudioClip* introClip) {
    engine::GameObject* go = engine::GameObject::Create("Music");
    source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    auto* player = go->AddComponent<MusicPlayer>();
    player->intro = introClip;
    player->loop = loopClip.get();
    return player;
  }
  std::unique_ptr<engine::AudioClip> introClip = engine::AudioClip::Create("Intro", 1.f);
  std::unique_ptr<engine::AudioClip> loopClip = engine::AudioClip::Create("Loop", 4.f);
  engine::AudioSource* source = nullptr;
};

TEST_F(MusicPlayerTest, TheLoopTakesOverJustBeforeTheIntroEnds) {
  Make(introClip.get());
  Step();
  EXPECT_EQ(source->clip(), introClip.get());
  EXPECT_FALSE(source->loop);
  // With the first Step this comes to about 0.97 s, still short of the hand-over at 1 - 0.02 =
  // 0.98 s; the next 0.05 s passes it.
  RunFor(0.95);
  EXPECT_EQ(source->clip(), introClip.get());
  RunFor(0.05);
  EXPECT_EQ(source->clip(), loopClip.get());
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(MusicPlayerTest, WithoutAnIntroTheLoopStartsAtOnceAndTheQuitButtonEndsTheApp) {
  Make(nullptr);
  Step();
  EXPECT_EQ(source->clip(), loopClip.get());
  EXPECT_TRUE(source->loop);
  // Two and a half lengths of the 4 s loop: a clip that played only once would have stopped.
  RunFor(10.0);
  EXPECT_TRUE(source->isPlaying());

  engine::GameObject::Create("Quit")->AddComponent<QuitGameButton>()->OnClick();
  EXPECT_TRUE(engine::Engine::quitRequested());
}

}  // namespace
}  // namespace game
