/*
 * Checks the timing of the loading transition by running the real scene loader frame by frame
 * between two empty scenes. The fixture writes the settings the loader reads, boots the engine and
 * notes when the scene is reported ready and whether the panel was still showing. Each test picks
 * a load length in frames, starts the load and compares bar, text, panel and active scene at
 * chosen moments of unscaled time.
 */
#include "game/ui/loading/anim_load_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "framework/common/load_scene_manager.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

// The real loader with the game's transition as its default, loading between two empty scenes.
class AnimLoadSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id and the counter give each test its own folder, so test processes running side
    // by side do not overwrite each other's settings.
    root_ = std::filesystem::temp_directory_path() /
            ("anim_load_scene_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(root_);
    std::ofstream(root_ / "Load scene settings.json")
        << R"({"$type": "LoadSceneSettings", "orderInLayer": 100, "loadSceneAnimDefault": "Anim load scene"})";
    std::ofstream(root_ / "Tween helper.json") << R"({"$type": "TweenHelper"})";
    engine::Resources::SetAssetRoot(root_);
    tarn::LoadSceneManager::RegisterTemplate();
    AnimLoadScene::RegisterTemplate();
    engine::SceneManager::RegisterScene("Splash", [] {});
    engine::SceneManager::RegisterScene("Garage", [] {});
    // The asset root, templates and scenes are set up before the boot, so they are in place when
    // the loader is first asked for below.
    engine::Engine::Boot("Splash");
    loader = tarn::LoadSceneManager::Instance();
    view = dynamic_cast<AnimLoadScene*>(loader->animDefault());
    ASSERT_NE(view, nullptr);
    ready = tarn::LoadSceneManager::OnSceneReady().Subscribe([this](std::string) {
      readyAt = engine::Time::unscaledTime();
      panelShownWhenReady = panel()->gameObject()->activeInHierarchy();
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it is disconnected before the engine is torn down.
    ready.Disconnect();
    EngineTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // Runs until t seconds of unscaled time after the load started.
  void RunUntil(float t) { RunFor(startedAt + t - engine::Time::unscaledTime()); }
  // The length is in frames: at 60 frames a second, 30 frames take half a second and 300 take
  // five.
  void Load(int loadFrames) {
    engine::SceneManager::SetAsyncLoadFrames(loadFrames);
    startedAt = engine::Time::unscaledTime();
    EXPECT_EQ(loader->LoadScene("Garage"), view);
  }
  engine::CanvasGroup* panel() { return view->panelCanvas.get(); }
  float fill() { return view->loadingBar->fillAmount(); }
  std::string text() { return view->loadingText->text(); }

  std::filesystem::path root_;
  tarn::LoadSceneManager* loader = nullptr;
  AnimLoadScene* view = nullptr;
  engine::Subscription ready;
  float startedAt = 0.f;
  // Negative until the ready event fires, so a test can tell "not yet" from any real time.
  float readyAt = -1.f;
  // Starts true so that a later false can only come from the ready handler.
  bool panelShownWhenReady = true;
};

constexpr float kFrame = 1.f / 60.f;

TEST_F(AnimLoadSceneTest, AQuickLoadKeepsThePanelForTwoSecondsThenFillsAndFades) {
  EXPECT_FALSE(view->gameObject()->activeSelf()) << "hidden until a load";
  Load(30);  // the scene is there after half a second
  EXPECT_TRUE(panel()->gameObject()->activeInHierarchy());
  EXPECT_FLOAT_EQ(panel()->alpha(), 1.f);
  EXPECT_FLOAT_EQ(fill(), 0.f);

  RunUntil(1.0f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage");
  EXPECT_GT(fill(), 0.f);
  EXPECT_LT(fill(), 0.8f);
  EXPECT_EQ(text(), std::to_string(static_cast<int>(fill() * 100.f)) + "%") << "the text follows the fake progress";
  RunUntil(1.95f);
  EXPECT_LT(fill(), 0.8f) << "still the fake progress at the two-second mark";
  EXPECT_TRUE(tarn::LoadSceneManager::IsLoading());

  RunUntil(2.f + 3 * kFrame);  // the bar now runs to the end
  const std::string lastText = text();
  // The text drops the fraction, so the bar can be almost one point ahead of it even when both are
  // in step. Only a lead of more than one point shows that the bar has moved on alone.
  EXPECT_GT(fill() * 100.f, std::stof(lastText) + 1.f);
  // The wait of 2 s and the fill of 0.3 s are over, but the 0.35 s fade has only begun: the panel
  // is partly transparent and the ready event has not fired.
  RunUntil(2.f + 0.3f + 2 * kFrame);
  EXPECT_FLOAT_EQ(fill(), 1.f);
  EXPECT_EQ(text(), lastText) << "the text stops where the fake progress was";
  EXPECT_LT(panel()->alpha(), 1.f);
  EXPECT_LT(readyAt, 0.f);

  RunUntil(2.65f + 3 * kFrame);
  // 2 s minimum, 0.3 s fill and 0.35 s fade add up to 2.65 s.
  EXPECT_NEAR(readyAt - startedAt, 2.65f, 3 * kFrame);
  EXPECT_FALSE(panelShownWhenReady) << "the scene is ready once the panel has gone";
  EXPECT_FALSE(tarn::LoadSceneManager::IsLoading());
}

TEST_F(AnimLoadSceneTest, ASlowLoadWaitsAtEightyPercentAndThenFinishesAtOnce) {
  Load(300);  // five seconds
  RunUntil(3.1f);
  EXPECT_FLOAT_EQ(fill(), 0.8f);
  EXPECT_EQ(text(), "80%");
  RunUntil(4.9f);
  EXPECT_FLOAT_EQ(fill(), 0.8f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Splash");

  // The scene arrives at about 5 s and the final fill lasts 0.3 s, so this moment falls inside it.
  RunUntil(5.2f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Garage");
  EXPECT_GT(fill(), 0.8f);
  EXPECT_EQ(text(), "80%") << "while the bar fills to the end";
  RunUntil(6.f);
  ASSERT_GT(readyAt, 0.f);
  EXPECT_NEAR(readyAt - startedAt, 5.f + 0.3f + 0.35f, 4 * kFrame) << "no extra wait after two seconds have passed";
}

TEST_F(AnimLoadSceneTest, StartingALoadInAPausedGameRunsTheGameClockAgain) {
  engine::Time::set_timeScale(0.f);
  Load(30);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
  // The start time must be taken from the same clock that EndLoad later reads.
  EXPECT_FLOAT_EQ(view->timer(), engine::Time::time());
  // Past the 2.65 s that a quick load needs in full.
  RunUntil(3.f);
  EXPECT_FALSE(tarn::LoadSceneManager::IsLoading());
}

}  // namespace
}  // namespace game
