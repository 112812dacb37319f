/*
 * Drives the scene loader by a key and gives it a simple transition to run. The key asks the
 * persistent loader for an animated load with no template, which selects its default transition.
 * As a transition, the panel covers the screen in StartLoad, and EndLoad must finally run the
 * completion it was given, because that is what ends the load.
 */
#include "framework/common/load_scene_demo.h"

#include "engine/core/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "framework/common/load_scene_manager.h"
#include "framework/common/tween_helper.h"

namespace tarn {

void LoadSceneDemo::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::L))
    LoadSceneManager::Instance()->LoadScene(sceneName, nullptr, nullptr, LoadType::LoadSceneAnim);
}

void AnimLoadSceneDemo::StartLoad(const std::string& sceneName) {
  engine::CanvasGroup* panel = panelCanvas.get();
  if (!panel) return;
  panel->gameObject()->SetActive(true);
  if (engine::Text* text = sceneText.get()) text->set_text(sceneName);
  // The fade of an earlier load left the alpha at 0, so it is put back each time.
  panel->set_alpha(1.f);
}

void AnimLoadSceneDemo::EndLoad(const std::string& /*sceneName*/, std::function<void()> onComplete) {
  engine::WeakRef<engine::CanvasGroup> panel = panelCanvas;
  // The panel may be destroyed during the delay or the fade, hence the weak reference. The
  // completion runs without a panel too, or the loader would stay in its loading state.
  TweenHelper::TweenDelay(1.f, [panel, onComplete = std::move(onComplete)] {
    auto hidden = [panel, onComplete] {
      if (engine::CanvasGroup* group = panel.get()) group->gameObject()->SetActive(false);
      if (onComplete) onComplete();
    };
    engine::CanvasGroup* group = panel.get();
    if (!group) return hidden();
    TweenHelper::TweenChangeAlphaCanvasGroup(group, 1.f, 0.f, 0.5f).OnComplete(hidden);
  });
}

}  // namespace tarn
