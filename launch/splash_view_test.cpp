/*
 * Tests the splash screen's views in a booted engine: the version label, the stored volumes and
 * the looping video. Tests build a view directly or from a "Splash/..." template, let frames pass
 * with Step() or RunFor(), then read what the view left behind. The label is judged by its text
 * and by the rectangle and style in lastDrawn(), the volumes by the mixer's decibel parameters.
 * Presets, preferences and targets are set before the first Step(), because the views pick them up
 * on their first frame.
 */
#include "launch/splash_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/video_player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "launch/splash_view_types.h"
#include "platform/device/device.h"
#include "testsupport/engine_fixture.h"

namespace launch {
namespace {

constexpr const char* kDeviceId = "0f0e0d0c0b0a0908";

// A booted app on a 1080 x 1920 phone with a known Android id and app version.
class SplashViewTest : public testsupport::EngineTest {
 protected:
  // The expected values below lean on this setup: the label's pixels on the 1080 x 1920 screen,
  // its text on version "1.4.2" and the id. RegisterSplashViews has to run before a test looks up
  // "Splash/Music" or "Splash/Canvas".
  void SetUp() override {
    engine::Engine::Boot();
    platform::Device::Current().Configure({{"androidId", kDeviceId}});
    engine::Screen::Configure(1080, 1920, 420.f);
    engine::Application::set_version("1.4.2");
    RegisterSplashViews();
  }

  // The target is assigned after AddComponent but before any Step(), so the viewer's first frame
  // already sees it. A null target selects the placement that needs no target.
  AppIdViewer* Label(engine::RectTransform* target = nullptr) {
    auto* go = engine::GameObject::Create("AppLabel");
    auto* viewer = go->AddComponent<AppIdViewer>();
    viewer->_target = target;
    return viewer;
  }
};

// The device id is shown to testers only; it never reaches the log.
struct PresetCase {
  // Becomes the test's name suffix, so gtest needs it unique and made of letters, digits or
  // underscores.
  std::string name;
  tarn::DebugPreset preset;
  std::string shown;
};

class AppIdViewerPresetTest : public SplashViewTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(AppIdViewerPresetTest, DrawsTheVersionAndTheIdOnlyWithTheDebugPresetOn) {
  tarn::NetConfigsSO* settings = tarn::NetConfigsSO::Ins();
  ASSERT_NE(settings, nullptr);
  settings->SetDebugPreset(GetParam().preset);
  AppIdViewer* viewer = Label();
  EXPECT_EQ(viewer->text(), "") << "set on its first frame";
  Step();
  EXPECT_EQ(viewer->text(), GetParam().shown);
  ASSERT_TRUE(viewer->lastDrawn().has_value());
  EXPECT_EQ(viewer->lastDrawn()->text, GetParam().shown);
  EXPECT_FALSE(log.Contains(kDeviceId)) << "the id stays out of the log";
}

// With Off the text ends after the version; both debug presets append a dash and the device id.
INSTANTIATE_TEST_SUITE_P(
    Presets, AppIdViewerPresetTest,
    ::testing::Values(PresetCase{"Off", tarn::DebugPreset::Off, "v1.4.2"},
                      PresetCase{"QuickDebug", tarn::DebugPreset::QuickDebug, std::string("v1.4.2-") + kDeviceId},
                      PresetCase{"FullDebug", tarn::DebugPreset::FullDebug, std::string("v1.4.2-") + kDeviceId}),
    [](const ::testing::TestParamInfo<PresetCase>& info) { return info.param.name; });

TEST_F(SplashViewTest, WithoutATargetTheLabelIsAFullWidthBandAcrossTheMiddleMadeTallerByItsMargin) {
  AppIdViewer* viewer = Label();
  Step();
  ASSERT_TRUE(viewer->lastDrawn().has_value());
  const AppIdViewer::DrawnLabel& drawn = *viewer->lastDrawn();
  EXPECT_FLOAT_EQ(drawn.rect.x, 0.f);
  // An 80 px band centred on a 1920 px screen starts at (1920 - 80) / 2 = 920. The 57 px margin is
  // added below after centring; centring the full 137 px would give 891.5 instead.
  EXPECT_FLOAT_EQ(drawn.rect.y, 920.f);
  EXPECT_FLOAT_EQ(drawn.rect.width, 1080.f);
  EXPECT_FLOAT_EQ(drawn.rect.height, 80.f + 57.f);
  EXPECT_EQ(drawn.style.fontSize, 26);
  EXPECT_EQ(drawn.style.textColor, engine::Color::white());
  EXPECT_EQ(drawn.style.alignment, engine::TextAnchor::MiddleLeft);
  EXPECT_TRUE(drawn.style.wordWrap);
}

TEST_F(SplashViewTest, ATargetOnAnOverlayCanvasIsLabelledInScreenPixelsFromTheTop) {
  // A 300 x 100 px rectangle whose lower-left corner is 40 px right of and 60 px above the screen's.
  auto* canvasGo = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
  canvasGo->AddComponent<engine::Canvas>();
  auto* targetGo = engine::GameObject::CreateWith<engine::RectTransform>("Target", canvasGo->transform());
  auto* target = static_cast<engine::RectTransform*>(targetGo->transform());
  // Both anchors and the pivot sit at the parent's lower-left corner. That makes anchoredPosition
  // the offset of the target's own lower-left corner and sizeDelta its full size, so the numbers
  // below are plain screen pixels.
  target->set_anchorMin({0.f, 0.f});
  target->set_anchorMax({0.f, 0.f});
  target->set_pivot({0.f, 0.f});
  target->set_sizeDelta({300.f, 100.f});
  target->set_anchoredPosition({40.f, 60.f});
  AppIdViewer* viewer = Label(target);
  Step();
  ASSERT_TRUE(viewer->lastDrawn().has_value());
  const engine::Rect rect = viewer->lastDrawn()->rect;
  EXPECT_NEAR(rect.x, 40.f, 1e-3);
  // Label rectangles measure y from the top, the target from the bottom. The target's top edge is
  // 60 + 100 = 160 px above the bottom, which is 1920 - 160 = 1760 px from the top.
  EXPECT_NEAR(rect.y, 1920.f - 160.f, 1e-3);
  EXPECT_NEAR(rect.width, 300.f, 1e-3);
  EXPECT_NEAR(rect.height, 100.f + 57.f, 1e-3) << "reaches 57 px below the target";
}

TEST_F(SplashViewTest, TheLabelDrawsNothingWhileItsTextIsEmptyAndShowKeepsTheTargetWhenGivenNone) {
  auto* targetGo = engine::GameObject::CreateWith<engine::RectTransform>("Target");
  auto* target = static_cast<engine::RectTransform*>(targetGo->transform());
  AppIdViewer* viewer = Label(target);
  Step();
  // Follows a first Step() because the first frame writes the version text, which would replace a
  // text shown earlier.
  viewer->Show("");
  Step();
  // An empty text must leave lastDrawn() empty, not holding a label from an earlier frame.
  EXPECT_FALSE(viewer->lastDrawn().has_value());
  viewer->Show("v2");
  EXPECT_EQ(viewer->_target.get(), target);
  Step();
  EXPECT_TRUE(viewer->lastDrawn().has_value());
}

// The music and effect volumes come from the keys the settings screen writes.
struct VolumeCase {
  std::string name;
  // An empty optional means the key isn't written at all, which tests the fallback instead of a
  // stored value.
  std::optional<float> music, fx;
  float musicShown, fxShown;
};

class SplashMusicTest : public SplashViewTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SplashMusicTest, AppliesTheStoredVolumesOnItsFirstFrame) {
  const VolumeCase& c = GetParam();
  if (c.music) engine::PlayerPrefs::SetFloat("AudioVolume", *c.music);
  if (c.fx) engine::PlayerPrefs::SetFloat("SoundFxVolume", *c.fx);
  engine::GameObject* music = engine::Instantiate(engine::Prefab::Find("Splash/Music"));
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->GetComponent<Splash>(), nullptr);
  Step();
  auto* mixer = engine::Resources::Load<engine::AudioMixer>("Audio/Main mixer");
  ASSERT_NE(mixer, nullptr);
  // The mixer holds decibels while the preferences hold linear volume: 0.5 becomes about -6.02 dB
  // and 0.1 becomes -20 dB. A volume of 0 would give minus infinity, so the cases stay above it.
  auto decibels = [](float volume) { return 20.f * std::log10(volume); };
  EXPECT_NEAR(mixer->GetFloat("V_Music").value(), decibels(c.musicShown), 1e-3);
  EXPECT_NEAR(mixer->GetFloat("V_FX").value(), decibels(c.fxShown), 1e-3);
}

// Each volume falls back to 0.75 by itself: with just the music stored at 0.1, the effects still
// play at 0.75.
INSTANTIATE_TEST_SUITE_P(Stored, SplashMusicTest,
                         ::testing::Values(VolumeCase{"BothStored", 0.5f, 0.25f, 0.5f, 0.25f},
                                           VolumeCase{"NoneStored", std::nullopt, std::nullopt, 0.75f, 0.75f},
                                           VolumeCase{"OnlyMusic", 0.1f, std::nullopt, 0.1f, 0.75f}),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) { return info.param.name; });

TEST_F(SplashViewTest, TheVideoShowsItsDisplayOnlyOncePreparedAndThenPlays) {
  engine::GameObject* canvas = engine::Instantiate(engine::Prefab::Find("Splash/Canvas"));
  ASSERT_NE(canvas, nullptr);
  auto* loader = canvas->transform()->Find("Video")->gameObject()->GetComponent<VideoLoader>();
  ASSERT_NE(loader, nullptr);
  engine::VideoPlayer* player = loader->videoPlayer.get();
  engine::GameObject* display = loader->videoRenderer.get();
  ASSERT_TRUE(player && display);
  ASSERT_NE(player->clip(), nullptr) << "the template's clip";
  EXPECT_FALSE(display->activeSelf());
  EXPECT_FALSE(player->isPlaying());
  Step();
  EXPECT_TRUE(display->activeSelf());
  EXPECT_TRUE(player->isPlaying());
  // Running half a second past the clip's length crosses its end once, hence exactly one completed
  // loop below.
  RunFor(player->length() + 0.5);
  EXPECT_TRUE(player->isPlaying()) << "the splash video loops";
  EXPECT_EQ(player->completedLoops(), 1);
}

}  // namespace
}  // namespace launch
