/*
 * Tests a mixer loaded from a real asset file: its parameters are shared through the asset cache,
 * and its groups are found by exact name or by part of it. The fixture writes the file and sets
 * the asset root before each test.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/resources.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

class AudioMixerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    root_ = std::filesystem::temp_directory_path() / ("audio_mixer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Audio");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a test loads it.
    std::ofstream(root_ / "Audio" / "Main mixer.json") << R"({"$type": "AudioMixer",
      "groups": ["Master", "Music", "FX", "FX/UI"],
      "exposedParameters": [{"name": "V_Music", "value": -6}, {"name": "V_FX", "value": 0}]})";
    Resources::SetAssetRoot(root_);
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
};

TEST_F(AudioMixerTest, ExposedParametersAreSharedByEveryHolderOfTheAsset) {
  AudioMixer* mixer = Resources::Load<AudioMixer>("Audio/Main mixer");
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->GetFloat("V_Music"), -6.f) << "the stored level applies until someone sets one";
  EXPECT_TRUE(mixer->SetFloat("V_Music", AudioMixer::kSilenceDecibels));
  // The second load returns the cached mixer, so it shows -80 and not the -6 stored in the file.
  EXPECT_EQ(Resources::Load<AudioMixer>("Audio/Main mixer")->GetFloat("V_Music"), -80.f);

  EXPECT_FALSE(mixer->SetFloat("V_Voice", 0.f)) << "only exposed parameters can be set";
  EXPECT_FALSE(mixer->GetFloat("V_Voice").has_value());
}

TEST_F(AudioMixerTest, GroupsAreFoundByNameOrPart) {
  AudioMixer* mixer = Resources::Load<AudioMixer>("Audio/Main mixer");
  ASSERT_NE(mixer, nullptr);
  AudioMixerGroup* fx = mixer->FindGroup("FX");
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->audioMixer(), mixer);
  // The comparison is exact, so the case of the letters matters.
  EXPECT_EQ(mixer->FindGroup("fx"), nullptr);
  std::vector<AudioMixerGroup*> matching = mixer->FindMatchingGroups("FX");
  // "FX" and "FX/UI" both contain the text, and they come in the order of the file.
  ASSERT_EQ(matching.size(), 2u);
  EXPECT_EQ(matching[0], fx);
  EXPECT_EQ(matching[1]->name(), "FX/UI");
  // Every name contains the empty text, so all four groups match.
  EXPECT_EQ(mixer->FindMatchingGroups("").size(), 4u);
}

}  // namespace
}  // namespace engine
