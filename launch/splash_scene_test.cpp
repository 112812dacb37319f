#include "launch/splash_scene.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "game/garage/splash_curtain.h"
#include "launch/splash_view_types.h"
#include "testsupport/engine_fixture.h"

namespace launch {
namespace {

// The curtain as its template builds it in the splash, before the garage scene loads.
class SplashSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::SceneManager::RegisterScene("Splash", [] {});
    engine::SceneManager::RegisterScene("Garage", [] {});
    engine::Engine::Boot("Splash");
    RegisterSplashViews();
    root = engine::Instantiate(engine::Prefab::Find("Splash/Curtain"));
    ASSERT_NE(root, nullptr);
    curtain = root->GetComponent<SplashScene>();
    ASSERT_NE(curtain, nullptr);
    group = curtain->_canvasGroup.get();
    ASSERT_NE(group, nullptr);
  }

  engine::GameObject* root = nullptr;
  SplashScene* curtain = nullptr;
  engine::CanvasGroup* group = nullptr;
};

TEST_F(SplashSceneTest, OutlivesTheSceneChangeAndFadesAwayThroughTheGaragesSlot) {
  engine::WeakRef<engine::GameObject> weakRoot = root;
  EXPECT_EQ(SplashScene::Instance(), curtain);
  engine::SceneManager::LoadScene("Garage");
  Step(2);
  ASSERT_EQ(SplashScene::Instance(), curtain) << "kept across the load";
  EXPECT_TRUE(game::SplashCurtain::Exists());

  game::SplashCurtain::Disable(0.1f);
  Step(3);
  EXPECT_LT(group->alpha(), 1.f);
  EXPECT_GT(group->alpha(), 0.f);
  EXPECT_EQ(SplashScene::Instance(), curtain) << "still there while it fades";
  RunFor(0.2);
  EXPECT_EQ(SplashScene::Instance(), nullptr);
  EXPECT_FALSE(game::SplashCurtain::Exists());
  EXPECT_FALSE(weakRoot) << "its object is gone";

  // A later start of the garage finds nothing to fade.
  game::SplashCurtain::Disable(0.1f);
  Step();
  EXPECT_EQ(SplashScene::Instance(), nullptr);
}

// A splash loaded again before the garage faded the curtain brings its own: the earlier one goes, so
// the garage's slot fades the only curtain there is.
TEST_F(SplashSceneTest, ACurtainOfASplashLoadedAgainReplacesTheOneStillUp) {
  engine::WeakRef<engine::GameObject> earlier = root;
  engine::SceneManager::LoadScene("Splash");
  Step(2);
  ASSERT_TRUE(earlier);
  SplashScene* again = engine::Instantiate(engine::Prefab::Find("Splash/Curtain"))->GetComponent<SplashScene>();
  Step();
  EXPECT_FALSE(earlier);
  EXPECT_EQ(SplashScene::Instance(), again);
  game::SplashCurtain::Disable(0.f);
  Step();
  EXPECT_FALSE(game::SplashCurtain::Exists());
}

TEST_F(SplashSceneTest, StopsCatchingInputWhenTheFadeCompletes) {
  engine::WeakRef<engine::CanvasGroup> weakGroup = group;
  bool blockedDuringFade = false;
  curtain->Disable(0.5f);
  Step(10);
  blockedDuringFade = weakGroup && weakGroup->blocksRaycasts();
  EXPECT_TRUE(blockedDuringFade);
  RunFor(0.6);
  EXPECT_FALSE(weakGroup) << "destroyed after it stopped blocking";
}

}  // namespace
}  // namespace launch
