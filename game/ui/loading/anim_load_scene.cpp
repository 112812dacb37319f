/*
 * Runs the loading panel in two halves. StartLoad shows it and starts a slow fill to 80%; EndLoad
 * waits out the rest of the minimum time and hands over to Finish, which fills the bar, fades the
 * panel, hides it and then calls back. StartLoad must come first, because it records the time that
 * EndLoad measures from.
 */
#include "game/ui/loading/anim_load_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/common/load_scene_manager.h"
#include "framework/common/tween_helper.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

constexpr float kFakeProgress = 0.8f;
constexpr float kFakeProgressSeconds = 3.f;
constexpr float kFillSeconds = 0.3f;
constexpr float kFadeSeconds = 0.35f;

engine::GameObject* UiChild(const char* name, engine::GameObject* parent) {
  return engine::GameObject::CreateWith<engine::RectTransform>(name, parent->transform());
}

}  // namespace

const engine::Prefab* AnimLoadScene::RegisterTemplate() {
  return engine::Prefab::Register(std::string(TemplateName), [](engine::GameObject* root) {
    auto* panel = root->AddComponent<engine::CanvasGroup>();
    auto* view = root->AddComponent<AnimLoadScene>();
    view->panelCanvas = panel;
    UiChild("Background", root)->AddComponent<engine::Image>()->set_color(engine::Color::black());
    auto* bar = UiChild("Loading bar", root)->AddComponent<engine::Image>();
    bar->set_type(engine::Image::Type::Filled);
    bar->set_fillMethod(engine::Image::FillMethod::Horizontal);
    bar->set_fillAmount(0.f);
    view->loadingBar = bar;
    view->loadingText = UiChild("Loading text", root)->AddComponent<engine::Text>();
    // The cast holds because UiChild creates its objects with a RectTransform.
    view->nativePos = static_cast<engine::RectTransform*>(UiChild("Native pos", root)->transform());
  }, &engine::MakeRectTransformRoot);
}

void AnimLoadScene::StartLoad(const std::string& /*sceneName*/) {
  // The minimum time is measured on the game clock, which stands still at scale 0, so the clock is
  // set running before the start time is taken.
  engine::Time::set_timeScale(1.f);
  timer_ = engine::Time::time();
  if (engine::CanvasGroup* panel = panelCanvas.get()) {
    panel->gameObject()->SetActive(true);
    panel->set_alpha(1.f);
  }
  tarn::LoadSceneManager::Instance()->FreeRAM();
  TheManager::GetCurrentCarValues(TheManager::currentCarID());

  engine::Image* bar = loadingBar.get();
  if (!bar) return;
  engine::WeakRef<engine::Image> weakBar = bar;
  engine::WeakRef<engine::Text> text = loadingText;
  tarn::TweenHelper::TweenFillImageTime(bar, 0.f, kFakeProgress, kFakeProgressSeconds, true).OnUpdate([weakBar, text] {
    engine::Image* image = weakBar.get();
    engine::Text* label = text.get();
    // The cast drops the fraction, so a fill of 0.456 shows as "45%".
    if (image && label) label->set_text(std::to_string(static_cast<int>(image->fillAmount() * 100.f)) + "%");
  });
}

void AnimLoadScene::EndLoad(const std::string& /*sceneName*/, std::function<void()> onComplete) {
  const float now = engine::Time::time();
  if (now - timer_ > static_cast<float>(minTime)) {
    Finish(std::move(onComplete));
    return;
  }
  engine::WeakRef<AnimLoadScene> self(this);
  // A load that ends 0.5 s after its start waits 2 - 0.5 = 1.5 s more before the bar completes.
  tarn::TweenHelper::TweenDelay(
      timer_ + static_cast<float>(minTime) - now,
      [self, onComplete = std::move(onComplete)] {
        if (AnimLoadScene* view = self.get()) {
          view->Finish(onComplete);
        } else if (onComplete) {
          // With the view destroyed there is nothing left to animate, but the caller still has to
          // hear that the load ended.
          onComplete();
        }
      },
      true);
}

// The steps are built last to first, since each one is the completion callback of the one before:
// fill, fade, hide, call back. A missing bar skips to the fade, and a missing panel skips to the
// callback.
void AnimLoadScene::Finish(std::function<void()> onComplete) {
  engine::WeakRef<engine::CanvasGroup> panel = panelCanvas;
  auto hidden = [panel, onComplete = std::move(onComplete)] {
    if (engine::CanvasGroup* group = panel.get()) group->gameObject()->SetActive(false);
    if (onComplete) onComplete();
  };
  auto fadeOut = [panel, hidden] {
    engine::CanvasGroup* group = panel.get();
    if (!group) return hidden();
    tarn::TweenHelper::TweenChangeAlphaCanvasGroup(group, 1.f, 0.f, kFadeSeconds, true).OnComplete(hidden);
  };
  engine::Image* bar = loadingBar.get();
  if (!bar) return fadeOut();
  // After a quick load the fake progress is still running and would write the same fill amount as
  // the new tween. Its update callback also sets the percentage, so the text stops here.
  engine::Tweens::Kill(bar, false);
  tarn::TweenHelper::TweenFillImageTime(bar, 1.f, kFillSeconds, true).OnComplete(fadeOut);
}

}  // namespace game
