/*
 * Null-tolerant helpers through which the drive's pop-ups switch objects, set labels and alpha,
 * play sounds and control tweens; a missing object, component or sound turns the call into a
 * no-op.
 */
#include "game/drive/hud_panels.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "framework/audio/audio_channel_so.h"

namespace game::hud {

namespace {

// Looks on the object itself and returns the first tween of that kind, so a second one of the same
// kind is never reached.
UITweener* TweenOf(engine::GameObject* object, UITweener::Kind kind) {
  if (!object) return nullptr;
  for (UITweener* tweener : object->GetComponents<UITweener>())
    if (tweener->kind() == kind) return tweener;
  return nullptr;
}

}  // namespace

void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.get()) go->SetActive(active);
}

void SetText(const engine::WeakRef<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->set_text(std::move(text));
}

void Play(const tarn::PlayAudioChannelSO* sound) {
  if (sound) sound->Play();
}

void SetGroupAlpha(engine::GameObject* object, float alpha) {
  if (!object) return;
  if (auto* group = object->GetComponent<engine::CanvasGroup>()) group->set_alpha(alpha);
}

void RestartTween(engine::GameObject* object, UITweener::Kind kind) {
  if (UITweener* tweener = TweenOf(object, kind)) {
    // StopTween leaves the tween disabled, so rewinding alone would not make it play.
    tweener->set_enabled(true);
    tweener->ResetToBeginning();
  }
}

void StopTween(engine::GameObject* object, UITweener::Kind kind) {
  if (UITweener* tweener = TweenOf(object, kind)) tweener->set_enabled(false);
}

}  // namespace game::hud
