/*
 * Drives the loading overlays through LoadingManager's static calls, with prefabs built in code
 * and game time stepped by the fixture. A show call looks its overlay up by identifier, builds it
 * from the prefab "Loadings/<identifier>" the first time and reuses it afterwards. The tests then
 * step time to either side of a known duration and read the bar, the block image or a flag set by
 * the action. Prefabs must be registered before the first show of their identifier, which SetUp
 * does for both overlays.
 */
#include "game/ui/loading/loading_manager.h"

#include <gtest/gtest.h>

#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/screens/ui_errors.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using Kestrum::TweenAnimation::EAnimation;
using Kestrum::TweenAnimation::EShow;

// The two overlays as the game's assets carry them: "SPLASH" a panel that scales in and runs a bar,
// "SPLASH_FLASH" a full-screen block image that fades.
class LoadingManagerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Prefab::Register("Loadings/SPLASH", [this](GameObject* root) {
      ++builds;
      auto* anim = root->AddComponent<Kestrum::TweenAnimation::TweenAnimation>();
      anim->set_animation(EAnimation::Scale);
      anim->set_showOn(EShow::None);
      auto* overlay = root->AddComponent<LoadingEvent>();
      overlay->animation = anim;
      overlay->_fillImage = GameObject::CreateWith<RectTransform>("Bar", root->transform())->AddComponent<Image>();
    });
    engine::Prefab::Register("Loadings/SPLASH_FLASH", [this](GameObject* root) {
      ++builds;
      auto* overlay = root->AddComponent<LoadingSplash>();
      auto* block = GameObject::CreateWith<RectTransform>("Block", root->transform())->AddComponent<Image>();
      // Starts fully transparent, so an alpha above zero later proves that the fade has begun.
      block->set_color({0, 0, 0, 0});
      overlay->_blockImage = block;
    });
  }
  // Counts the runs of either builder; a reused overlay leaves it unchanged.
  int builds = 0;
};

TEST_F(LoadingManagerTest, EachIdentifierIsCreatedOnceAndOutlivesSceneChanges) {
  engine::SceneManager::RegisterScene("Garage", [] { GameObject::Create("Garage root"); });
  engine::SceneManager::RegisterScene("Gameplay", [] { GameObject::Create("Gameplay root"); });
  engine::SceneManager::LoadScene("Garage");
  Step();
  LoadingManager::ShowLoading(std::string(LoadingConst::SPLASH_FLASH));
  // The constant used to show and the literal used here must name the same entry, or this lookup
  // gives null.
  LoadingAnimationBase* first = LoadingManager::Get("SPLASH_FLASH");
  ASSERT_NE(first, nullptr);
  LoadingManager::ShowLoading("SPLASH_FLASH");
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(LoadingManager::Get("SPLASH_FLASH"), first);

  // A weak reference can tell that its object was destroyed; comparing the raw pointer could not.
  engine::WeakRef<LoadingAnimationBase> kept(first);
  engine::SceneManager::LoadScene("Gameplay");
  Step(2);
  ASSERT_TRUE(kept.alive()) << "overlays survive scene changes";
  bool shown = false;
  LoadingManager::ShowLoading("SPLASH_FLASH", [&] { shown = true; });
  RunFor(0.3);
  EXPECT_TRUE(shown);
  EXPECT_EQ(builds, 1);

  // The first overlay used one build, so a count of 2 means that this identifier got its own.
  LoadingManager::ShowLoading("SPLASH");
  EXPECT_EQ(builds, 2) << "another identifier, another overlay";
}

TEST_F(LoadingManagerTest, TheEventOverlayRunsItsBarToNineTenthsAfterItsShowAnimation) {
  // Minus one marks an action that never ran, which the check on the time would then reject.
  double doneAt = -1;
  const double start = engine::Time::timeAsDouble();
  LoadingManager::ShowLoading("SPLASH", [&] { doneAt = engine::Time::timeAsDouble() - start; });
  // The cast holds because the SPLASH builder adds a LoadingEvent.
  auto* overlay = static_cast<LoadingEvent*>(LoadingManager::Get("SPLASH"));
  Image* bar = overlay->_fillImage.get();
  EXPECT_EQ(bar->fillAmount(), 0.f);
  // Stops 0.0025 s short of the end of the show animation.
  RunFor(0.19);
  EXPECT_EQ(bar->fillAmount(), 0.f) << "the bar waits for the show animation (0.1925 s)";
  // Now at 0.34 s, about 0.15 s into the bar's 0.25 s, so the fill must lie strictly between its
  // two ends.
  RunFor(0.15);
  EXPECT_GT(bar->fillAmount(), 0.f);
  EXPECT_LT(bar->fillAmount(), 0.9f);
  RunFor(0.2);
  // The action is due at 0.1925 + 0.25 = 0.4425 s; two frames at 60 per second are allowed, as
  // each stage can end only on a frame.
  EXPECT_NEAR(doneAt, 0.1925 + 0.25, 2.0 / 60.0);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f);
  RunFor(3);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f) << "shown and never hidden, the bar stays at 0.9";

  LoadingManager::HideLoading("SPLASH");  // no action: completes silently
  // Read without stepping time: hiding empties the bar at once, not at the end of the hide
  // animation.
  EXPECT_EQ(bar->fillAmount(), 0.f);
  bool hidden = false;
  // The overlay is already hiding here, and a second hide must still run its own action.
  LoadingManager::HideLoading("SPLASH", [&] { hidden = true; });
  RunFor(0.25);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty());
}

TEST_F(LoadingManagerTest, TheSplashFadesOnUnscaledTimeAndSwitchesItselfOffWhenHidden) {
  // Scaled time stands still from here on, so a fade that used it would never move.
  engine::Time::set_timeScale(0.f);
  bool shown = false;
  LoadingManager::ShowLoading("SPLASH_FLASH", [&] { shown = true; });
  auto* overlay = static_cast<LoadingSplash*>(LoadingManager::Get("SPLASH_FLASH"));
  Image* block = overlay->_blockImage.get();
  // The fade ends between 0.2 and 0.3 s: partly opaque and unreported at the first check, opaque
  // and reported at the second.
  RunFor(0.2);
  EXPECT_FALSE(shown);
  EXPECT_GT(block->color().a, 0.f);
  RunFor(0.1);
  EXPECT_TRUE(shown);
  EXPECT_FLOAT_EQ(block->color().a, 1.f);

  // Starts false, so it ends true only if the action ran while the object was still active.
  bool objectActiveInAction = false;
  LoadingManager::HideLoading("SPLASH_FLASH", [&] { objectActiveInAction = overlay->gameObject()->activeSelf(); });
  RunFor(0.3);
  EXPECT_TRUE(objectActiveInAction) << "the action runs before the overlay switches off";
  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(block->color().a, 0.f);

  shown = false;
  LoadingManager::ShowLoading("SPLASH_FLASH", [&] { shown = true; });
  // Checked before time moves, because showing must switch the object back on itself; it was left
  // inactive by the hide.
  EXPECT_TRUE(overlay->gameObject()->activeSelf());
  RunFor(0.3);
  EXPECT_TRUE(shown);
}

TEST_F(LoadingManagerTest, UnknownIdentifiersFailWithoutRunningActionsOrCaching) {
  bool ran = false;
  try {
    // SPLASH has a prefab but was never shown. Hiding does not create an overlay, so this fails
    // just as an unknown name does.
    LoadingManager::HideLoading("SPLASH", [&] { ran = true; });
    ADD_FAILURE() << "no error";
  } catch (const ArgumentException& e) {
    // The whole message travels as the exception's parameter name, so it is read from there and
    // not from what().
    EXPECT_EQ(e.paramName(), "Cant get loading SPLASH");
  }
  EXPECT_FALSE(ran);

  EXPECT_THROW(LoadingManager::ShowLoading("NO_SUCH_OVERLAY", [&] { ran = true; }), ArgumentException);
  EXPECT_FALSE(ran);
  // A failed show must leave no empty entry behind, or a later hide would find one.
  EXPECT_EQ(LoadingManager::Get("NO_SUCH_OVERLAY"), nullptr);
  EXPECT_THROW(LoadingManager::HideLoading("NO_SUCH_OVERLAY"), ArgumentException);
}

TEST_F(LoadingManagerTest, TheGamesOverlayTemplatesCoverTheScreenAndRunTheirSequences) {
  engine::Screen::Configure(2400, 1080, 420);
  // Has to come before the first show, because an overlay once built is kept and would not pick up
  // a template registered later.
  LoadingManager::RegisterOverlayTemplates();

  bool up = false;
  LoadingManager::ShowLoading("SPLASH", [&] { up = true; });
  auto* event = static_cast<LoadingEvent*>(LoadingManager::Get("SPLASH"));
  auto* panel = event->animation->GetComponent<engine::CanvasGroup>();
  // At 0.26 s the panel is fully up but the bar is still running; at 0.52 s both stages are over,
  // since they need about 0.44 s together.
  RunFor(0.26);
  EXPECT_FLOAT_EQ(panel->alpha(), 1.f);
  EXPECT_TRUE(panel->blocksRaycasts()) << "the panel stops touches once it is up";
  EXPECT_FALSE(up) << "the bar still runs";
  RunFor(0.26);
  EXPECT_TRUE(up);
  EXPECT_FLOAT_EQ(event->_fillImage->fillAmount(), 0.9f);
  bool down = false;
  LoadingManager::HideLoading("SPLASH", [&] { down = true; });
  RunFor(0.26);
  EXPECT_TRUE(down);
  EXPECT_FLOAT_EQ(panel->alpha(), 0.f);
  EXPECT_FALSE(panel->blocksRaycasts());

  LoadingManager::ShowLoading("SPLASH_FLASH");
  auto* flash = static_cast<LoadingSplash*>(LoadingManager::Get("SPLASH_FLASH"));
  RunFor(0.26);
  EXPECT_FLOAT_EQ(flash->_blockImage->color().a, 1.f);
  // Corners 0 and 2 are diagonal opposites, so matching them to (0, 0) and (2400, 1080) proves
  // that the block covers the configured screen.
  const auto corners = flash->_blockImage->rectTransform()->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 0, 1e-2f);
  EXPECT_NEAR(corners[0].y, 0, 1e-2f);
  EXPECT_NEAR(corners[2].x, 2400, 1e-2f);
  EXPECT_NEAR(corners[2].y, 1080, 1e-2f);
}

}  // namespace
}  // namespace game
