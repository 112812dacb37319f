/*
 * Runs the player and the three sound assets on a small set of asset files written for each test,
 * moving time on with RunFor. The fixture boots the engine, takes the player and reads results
 * from the channel lists, the pool and the log. Timing checks stop a little before or after a
 * moment worked out from a clip length or the 0.75 s fade. A shared pool check confirms that no
 * source is lost or listed twice, and the playlist fixture builds on the same assets.
 */
#include "framework/audio/audio_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/audio/audio_channel_so.h"
#include "framework/common/ddol.h"
#include "framework/common/load_scene_manager.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;

// A booted app with two channels: "Music" kept across scenes, "FX" silenced when a scene is left.
class AudioPlayerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("audio_player_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(root_ / "Audio");
    // The levels start at -3 dB, a value that no volume set in these tests produces, so an
    // untouched parameter can be told from a set one.
    Write("Audio/Mixer", R"({"$type": "AudioMixer", "groups": ["Master", "Music", "FX"],
      "exposedParameters": [{"name": "V_Music", "value": -3}, {"name": "V_FX", "value": -3}]})");
    Write("Audio setting", R"({"$type": "AudioSetting", "listAudioTypes": [
      {"name": "Music", "isDestroyOnLoad": false, "audioMixer": "Audio/Mixer", "audioMixerGroup": "Music"},
      {"name": "FX", "isDestroyOnLoad": true, "audioMixer": "Audio/Mixer", "audioMixerGroup": "FX"}]})");
    for (const auto& [name, length] : std::map<std::string, float>{{"Click", 0.5f}, {"Song A", 2.f}, {"Song B", 1.f},
                                                                  {"Song C", 1.5f}}) {
      Write("Audio/" + name, R"({"$type": "AudioClip", "length": )" + std::to_string(length) + "}");
    }
    // The root, the template and the scenes come before Boot and Ins, since the first Ins looks up
    // the template and loads "Audio setting"; set later, they would be missed.
    engine::Resources::SetAssetRoot(root_);
    AudioPlayer::RegisterTemplate();
    engine::SceneManager::RegisterScene("Garage", [] {});
    engine::SceneManager::RegisterScene("Drive", [] {});
    engine::Engine::Boot("Garage");
    player = AudioPlayer::Ins();
    ASSERT_NE(player, nullptr);
  }
  void TearDown() override {
    // The engine shuts down before its asset directory is removed; the error_code form keeps a
    // failed removal from throwing.
    EngineTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  void Write(const std::string& path, const std::string& json) { std::ofstream(root_ / (path + ".json")) << json; }

  static const engine::AudioClip* Clip(const std::string& name) {
    return engine::Resources::Load<engine::AudioClip>("Audio/" + name);
  }
  // Stacking is off unless asked for, so a second play of the same clip on the channel replaces
  // the first.
  static AudCommonConf On(const char* channel, bool canStack = false) {
    AudCommonConf conf;
    conf.ChannelType = channel;
    conf.CanStackPlay = canStack;
    return conf;
  }
  AudioType& Channel(const char* name) { return *player->Setting()->GetAudioType(name); }
  std::vector<std::string> Playing(const char* channel) {
    std::vector<std::string> names;
    for (const auto& audio : Channel(channel).ListCurrentAud()) names.push_back(audio->NameClip());
    return names;
  }
  float MixerLevel(const char* parameter) {
    return engine::Resources::Load<engine::AudioMixer>("Audio/Mixer")->GetFloat(parameter).value();
  }
  // Every pooled source is free or on exactly one channel, and the player's object carries them all.
  void ExpectPoolInvariant() {
    // Counts each source over both kinds of list. A count of 2 would mean a source listed twice,
    // such as free and playing at once; a source in neither list makes the map smaller than the
    // number of components.
    std::map<const Audio*, int> seen;
    for (const auto& audio : player->ListAvailableAud()) {
      ++seen[audio.get()];
      EXPECT_EQ(audio->Source()->clip(), nullptr) << "a free source holds no clip";
      EXPECT_EQ(audio->Source()->outputAudioMixerGroup(), nullptr);
    }
    for (const AudioType& type : player->Setting()->ListAudioTypes())
      for (const auto& audio : type.ListCurrentAud()) ++seen[audio.get()];
    for (const auto& [audio, count] : seen) EXPECT_EQ(count, 1);
    EXPECT_EQ(seen.size(), player->gameObject()->GetComponents<engine::AudioSource>().size());
  }

  std::filesystem::path root_;
  AudioPlayer* player = nullptr;
};

TEST_F(AudioPlayerTest, IsOnePersistentPlayerUnderTheHostWithEmptyChannels) {
  EXPECT_EQ(AudioPlayer::Ins(), player);
  EXPECT_EQ(player->transform()->parent(), DDOL::Instance()->transform());
  EXPECT_TRUE(Playing("Music").empty());
  EXPECT_TRUE(player->ListAvailableAud().empty()) << "sources are made on demand";
}

TEST_F(AudioPlayerTest, VolumesBecomeDecibelsOnTheChannelsMixerParameter) {
  EXPECT_EQ(MixerLevel("V_Music"), -3.f) << "the mixer's stored level until someone sets one";
  struct Case {
    float value;
    float decibels;
  };
  // 20 log10(0.5) is about -6.0206 and 20 log10(0.75) about -2.4988. Zero and negative values take
  // the fixed -80 dB; the last case leaves Music there, which the check after the FX change relies
  // on.
  for (const Case& c : {Case{1.f, 0.f}, Case{0.5f, -6.0206f}, Case{0.75f, -2.4988f}, Case{0.f, -80.f},
                        Case{-0.2f, -80.f}}) {
    player->ChangeMusicVolume(c.value);
    EXPECT_NEAR(MixerLevel("V_Music"), c.decibels, 1e-3) << c.value;
  }
  player->ChangeFXVolume(0.1f);
  EXPECT_NEAR(MixerLevel("V_FX"), -20.f, 1e-4);
  EXPECT_NEAR(MixerLevel("V_Music"), -80.f, 1e-4) << "each channel has its own parameter";

  player->ChangeVol("Voice", 1.f);
  EXPECT_TRUE(log.Contains("CANNOT FIND TYPE: Voice"));
  EXPECT_FALSE(log.Contains("AUDIO PLAYER => CANNOT FIND TYPE: Voice"));
}

TEST_F(AudioPlayerTest, ANonStackingReplayFreesTheFirstSourceBeforeTakingOne) {
  player->PlayAudioClip(Clip("Click"), On("FX"));
  player->PlayAudioClip(Clip("Click"), On("FX"));
  EXPECT_THAT(Playing("FX"), ElementsAre("Click"));
  // Stopping comes first in PlayAudioClip, so the second play finds the freed source and adds no
  // component.
  EXPECT_EQ(player->gameObject()->GetComponents<engine::AudioSource>().size(), 1u) << "the freed source is reused";
  ExpectPoolInvariant();

  player->PlayAudioClip(Clip("Click"), On("FX", true));
  EXPECT_THAT(Playing("FX"), ElementsAre("Click", "Click"));
  engine::AudioSource* source = Channel("FX").ListCurrentAud().front()->Source();
  EXPECT_EQ(source->outputAudioMixerGroup()->name(), "FX");
  EXPECT_TRUE(source->isPlaying());
  ExpectPoolInvariant();
}

TEST_F(AudioPlayerTest, AOneShotReleasesItsSourceAndRunsItsCallbacksAfterItsLengthInGameTime) {
  std::vector<std::string> calls;
  AudCommonConf conf = On("FX");
  conf.Pitch = 2.f;  // does not shorten the wait
  conf.OnComplete = {[&] { calls.push_back("conf 1"); }, [&] { calls.push_back("conf 2"); }};
  player->PlayAudioClip(Clip("Click"), conf, [&] { calls.push_back("caller"); });

  engine::Time::set_timeScale(0.f);  // heard, but the release waits for game time
  RunFor(2.0);
  EXPECT_TRUE(calls.empty());
  EXPECT_THAT(Playing("FX"), ElementsAre("Click"));
  engine::Time::set_timeScale(1.f);
  // Two seconds at scale 0 added nothing to the wait. 0.45 s is still short of the clip's 0.5 s,
  // even though pitch 2 would end the sound at 0.25 s; the further 0.1 s passes it.
  RunFor(0.45);
  EXPECT_TRUE(calls.empty());
  RunFor(0.1);
  EXPECT_THAT(calls, ElementsAre("conf 1", "conf 2", "caller"));
  EXPECT_TRUE(Playing("FX").empty());
  EXPECT_EQ(player->ListAvailableAud().size(), 1u);
  ExpectPoolInvariant();
}

TEST_F(AudioPlayerTest, IgnoreIfPlayingDoesNothingWhileTheClipPlays) {
  player->PlayAudioClip(Clip("Song A"), On("Music"));
  AudCommonConf ignore = On("Music");
  ignore.IgnoreIfPlaying = true;
  bool ran = false;
  player->PlayAudioClip(Clip("Song A"), ignore, [&] { ran = true; });
  // Three seconds take the test past the end of the first play at 2 s: had the refused play's
  // callback been attached to it, it would have run by then.
  RunFor(3.0);
  EXPECT_FALSE(ran);
  EXPECT_EQ(player->gameObject()->GetComponents<engine::AudioSource>().size(), 1u);
}

TEST_F(AudioPlayerTest, LoopsPlayUntilStoppedAndStopAllClearsTheChannelFirst) {
  AudCommonConf loop = On("Music");
  loop.Loop = true;
  bool ran = false;
  player->PlayAudioClip(Clip("Song B"), loop, [&] { ran = true; });
  player->PlayAudioClip(Clip("Song C"), On("Music"));
  // Song C ends at 1.5 s and leaves; Song B is looping, has no wait and is still there after 4 s,
  // four times its length.
  RunFor(4.0);
  EXPECT_FALSE(ran);
  EXPECT_THAT(Playing("Music"), ElementsAre("Song B"));

  AudCommonConf alone = On("Music");
  alone.StopAll = true;
  player->PlayAudioClip(Clip("Song A"), alone);
  EXPECT_THAT(Playing("Music"), ElementsAre("Song A"));
  player->StopAudioClip("Song A", "Music");
  EXPECT_TRUE(Playing("Music").empty());
  ExpectPoolInvariant();

  player->StopAudioClip("Song A", "Voice");
  EXPECT_TRUE(log.Contains("AUDIO PLAYER => CANNOT FIND TYPE: Voice"));
}

TEST_F(AudioPlayerTest, PausedSourcesStayOnTheirChannelAndTheirWaitsRunOn) {
  player->PlayAudioClip(Clip("Song B"), On("Music"));
  player->PauseAllCurrentAudio("Music");
  engine::AudioSource* source = Channel("Music").ListCurrentAud().front()->Source();
  EXPECT_FALSE(source->isPlaying());
  player->UnPauseAllCurrentAudio("Music");
  EXPECT_TRUE(source->isPlaying());
  player->PauseAllCurrentAudio("Music");
  RunFor(1.05);
  EXPECT_TRUE(Playing("Music").empty()) << "the end-of-clip wait went on during the pause";
}

TEST_F(AudioPlayerTest, AFadeOutRunsOnScaledTimeThenReleasesOnlyTheFirstPlay) {
  player->PlayAudioClip(Clip("Song A"), On("Music", true));
  player->PlayAudioClip(Clip("Song A"), On("Music", true));
  auto fading = Channel("Music").ListCurrentAud().front();
  int faded = 0;
  AudCommonConf conf = On("Music");
  // The fade starts from the volume given here, not from the source's own, hence the 0.8 in the
  // sums below.
  conf.Volume = 0.8f;
  player->StopEaseAudioClip("Song A", conf, engine::Ease::Linear, [&] { ++faded; });
  EXPECT_TRUE(fading->IsFadingOut());

  RunFor(0.1);
  const float early = fading->Source()->volume;
  // After 0.1 s of 0.75 s the volume should be 0.8 x 0.867, about 0.693; the tolerance of 0.025
  // equals about 0.023 s of fading.
  EXPECT_NEAR(early, 0.8f * (1.f - 0.1f / 0.75f), 0.025f);
  engine::Time::set_timeScale(0.f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(fading->Source()->volume, early) << "the fade stands still with the game";
  engine::Time::set_timeScale(1.f);
  // 0.1 s and 0.275 s make 0.375 s, half the fade, so 0.4 is left. Another 0.4 s reaches 0.775 s,
  // past the fade's end but well before the other play ends at 2 s.
  RunFor(0.275);
  EXPECT_NEAR(fading->Source()->volume, 0.4f, 0.025f);
  RunFor(0.4);
  EXPECT_EQ(faded, 1);
  EXPECT_EQ(Playing("Music").size(), 1u) << "the other play of the clip goes on";
  EXPECT_FALSE(fading->IsFadingOut());
  ExpectPoolInvariant();

  player->StopEaseAudioClip("Song C", conf, engine::Ease::Linear, [&] { ++faded; });
  EXPECT_EQ(faded, 1) << "nothing to fade, no callback";
}

TEST_F(AudioPlayerTest, AFadeCutShortByAStopNeitherReleasesTwiceNorTouchesTheNextPlay) {
  player->PlayAudioClip(Clip("Song A"), On("Music"));
  auto first = Channel("Music").ListCurrentAud().front();
  bool faded = false;
  player->StopEaseAudioClip("Song A", On("Music"), engine::Ease::Linear, [&] { faded = true; });
  RunFor(0.2);
  player->StopAudioClip("Song A", "Music");  // the fade's play ends another way
  AudCommonConf loud = On("Music");
  loud.Loop = true;
  player->PlayAudioClip(Clip("Song B"), loud);
  auto second = Channel("Music").ListCurrentAud().front();
  EXPECT_EQ(second, first) << "the same pooled source plays the next clip";
  // The cut fade had 0.55 s left. Running 1 s passes that, so a tween still alive would have
  // changed the volume or released Song B.
  RunFor(1.0);
  EXPECT_FLOAT_EQ(second->Source()->volume, 1.f);
  EXPECT_THAT(Playing("Music"), ElementsAre("Song B"));
  EXPECT_FALSE(faded);
  ExpectPoolInvariant();

  // A one-shot that fades past its own end is left to the fade.
  player->PlayAudioClip(Clip("Click"), On("FX"));
  RunFor(0.3);
  bool clickFaded = false;
  player->StopEaseAudioClip("Click", On("FX"), engine::Ease::Linear, [&] { clickFaded = true; });
  // The fade begins 0.3 s into the 0.5 s clip and ends at 1.05 s. At 0.8 s the wait has ended
  // without releasing the source; at 1.1 s the fade has done so.
  RunFor(0.5);
  EXPECT_THAT(Playing("FX"), ElementsAre("Click"));
  RunFor(0.3);
  EXPECT_TRUE(clickFaded);
  EXPECT_TRUE(Playing("FX").empty());
  ExpectPoolInvariant();
}

TEST_F(AudioPlayerTest, LeavingASceneSilencesDestroyOnLoadChannelsAndTheirSourcesAreReused) {
  AudCommonConf loop = On("Music");
  loop.Loop = true;
  player->PlayAudioClip(Clip("Song A"), loop);
  player->PlayAudioClip(Clip("Click"), On("FX", true));
  player->PlayAudioClip(Clip("Click"), On("FX", true));
  LoadSceneManager::BeforeExitScene().Invoke();
  EXPECT_TRUE(Playing("FX").empty());
  EXPECT_THAT(Playing("Music"), ElementsAre("Song A"));
  EXPECT_EQ(player->ListAvailableAud().size(), 2u);
  engine::SceneManager::LoadScene("Drive");
  Step();
  EXPECT_EQ(AudioPlayer::Ins(), player) << "the player lives across scenes";
  player->PlayAudioClip(Clip("Click"), On("FX", true));
  player->PlayAudioClip(Clip("Click"), On("FX", true));
  // One source holds the looping song and the two freed ones are taken again, so three plays need
  // no fourth component.
  EXPECT_EQ(player->gameObject()->GetComponents<engine::AudioSource>().size(), 3u);
  EXPECT_TRUE(player->ListAvailableAud().empty());
  ExpectPoolInvariant();
}

// No template is registered and the asset root holds no assets, so Ins takes its fallback path and
// the player runs without channels.
class AudioPlayerWithoutDataTest : public testsupport::EngineTest {};

TEST_F(AudioPlayerWithoutDataTest, AMissingTemplateOrSettingIsLoggedAndPlaysAreRefusedSafely) {
  engine::Resources::SetAssetRoot(std::filesystem::temp_directory_path() / "no_such_assets");
  engine::Engine::Boot();
  AudioPlayer* player = AudioPlayer::Ins();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(AudioPlayer::Ins(), player);
  EXPECT_TRUE(log.Contains("[AudioPlayer] No player in the template \"Audio player\""));
  EXPECT_TRUE(log.Contains("[AudioPlayer] Missing asset \"Audio setting\""));
  auto clip = engine::AudioClip::Create("Click", 1.f);
  AudCommonConf conf;
  conf.ChannelType = "FX";
  player->PlayAudioClip(clip.get(), conf);
  player->ChangeFXVolume(0.5f);
  EXPECT_TRUE(log.Contains("AUDIO PLAYER => CANNOT FIND TYPE: FX"));
  EXPECT_TRUE(player->ListAvailableAud().empty());
}

// Which clip each playlist step plays, read at the start of each clip.
class PlaylistTest : public AudioPlayerTest {
 protected:
  void SetUp() override {
    AudioPlayerTest::SetUp();
    list = engine::ScriptableObject::CreateInstance<PlayListAudioChannelSO>();
    list->Clip = {"Audio/Click", "Audio/Song B", "Audio/Song C"};  // 0.5 s, 1 s, 1.5 s
    list->TypeChannel = "Music";
    list->Conf = On("Music");
  }
  // The clips heard over that many steps of the list, each sampled a little after it started.
  std::vector<std::string> Heard(int steps) {
    std::vector<std::string> heard;
    RunFor(0.1);
    for (int i = 0; i < steps; ++i) {
      std::vector<std::string> now = Playing("Music");
      EXPECT_EQ(now.size(), 1u);
      heard.push_back(now.empty() ? "" : now.front());
      // Waiting the length of the clip just heard keeps the samples about 0.1 s after each start:
      // Click is read at 0.1 s, Song B at 0.6 s, Song C at 1.6 s. On return the next clip has
      // already begun.
      const float length = Clip(heard.back())->length;
      RunFor(length);
    }
    return heard;
  }
  // Members are destroyed after TearDown, so the list is still alive while a test's chain calls
  // back into it.
  std::unique_ptr<PlayListAudioChannelSO> list;
};

TEST_F(PlaylistTest, PlaysInOrderForEverUntilItsCurrentClipIsStopped) {
  list->Play();
  EXPECT_THAT(Heard(5), ElementsAre("Click", "Song B", "Song C", "Click", "Song B"));
  list->Stop();
  // Song C had just begun when it was stopped. Three seconds cover a whole round of the list, and
  // a chain that went on would still show a clip.
  RunFor(3.0);
  EXPECT_TRUE(Playing("Music").empty());
  ExpectPoolInvariant();
}

TEST_F(PlaylistTest, AShuffledListRepeatsOnePermutationOfAllItsClips) {
  list->Shuffle = true;
  // The fixed seed makes the order repeatable. Six steps are two rounds; equal halves show that
  // the order is drawn once per Play and not again at the wrap.
  engine::Random::InitState(7);
  list->Play();
  std::vector<std::string> heard = Heard(6);
  std::vector<std::string> cycle(heard.begin(), heard.begin() + 3);
  EXPECT_THAT(cycle, ::testing::UnorderedElementsAre("Click", "Song B", "Song C"));
  EXPECT_EQ(std::vector<std::string>(heard.begin() + 3, heard.end()), cycle);

  bool faded = false;
  list->StopEase(engine::Ease::Linear, [&] { faded = true; });
  // 0.8 s passes the 0.75 s fade. If the current clip is Click its own end comes sooner, but the
  // fading mark keeps it from starting the next; a longer clip has its wait cancelled by the
  // fade's stop.
  RunFor(0.8);
  EXPECT_TRUE(faded);
  RunFor(2.0);
  EXPECT_TRUE(Playing("Music").empty()) << "the fade ended the chain";
}

TEST_F(PlaylistTest, SingleAndRandomAssetsPlayTheirClipsWithTheirOptions) {
  auto click = engine::ScriptableObject::CreateInstance<PlayAudioChannelSO>();
  click->Clip = "Audio/Click";
  click->Confs = {On("FX"), On("Music")};
  click->Play(1);
  EXPECT_THAT(Playing("Music"), ElementsAre("Click"));
  // Play(1) used the Music options, while Stop() without a channel would look on FX, the first
  // entry. Index 2 is one past the two options, so the next play is refused.
  click->Stop("Music");
  click->Play(2);
  EXPECT_TRUE(log.Contains("Out of index Conf: Click"));
  click->Play();
  EXPECT_THAT(Playing("FX"), ElementsAre("Click"));
  click->Stop();
  EXPECT_TRUE(Playing("FX").empty());

  auto songs = engine::ScriptableObject::CreateInstance<PlayRandomChannelSO>();
  songs->Clip = {"Audio/Song A", "Audio/Song B", "Audio/Song C"};
  songs->Confs = {On("Music")};
  std::map<int, int> picks;
  // With even draws, the chance that one of the three clips is missed in 60 picks is below one in
  // a billion.
  for (int i = 0; i < 60; ++i) {
    songs->Play();
    ++picks[songs->currentIndex];
    EXPECT_THAT(Playing("Music"), ElementsAre(songs->Clip[static_cast<std::size_t>(songs->currentIndex)].substr(6)));
    songs->Stop();
  }
  EXPECT_EQ(picks.size(), 3u) << "every clip comes up";
  EXPECT_TRUE(Playing("Music").empty());
}

}  // namespace
}  // namespace tarn
