#pragma once
// Small steps the drive's pop-ups share: showing and hiding panels, their labels, group alpha and the
// one-property tweens that animate them.

#include <string>

#include "engine/core/object.h"
#include "game/state/ui_tweener.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace tarn {
class PlayAudioChannelSO;
}

namespace game::hud {

void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active);
void SetText(const engine::WeakRef<engine::Text>& label, std::string text);
// Plays the sound through the audio player; nothing when the scene names none.
void Play(const tarn::PlayAudioChannelSO* sound);
// The canvas group's alpha on the object; nothing when it has none.
void SetGroupAlpha(engine::GameObject* object, float alpha);
// Plays the object's tween of that kind again from its start. A panel animates only what its data
// gives it, so an object without such a tween is left as it is.
void RestartTween(engine::GameObject* object, UITweener::Kind kind);
void StopTween(engine::GameObject* object, UITweener::Kind kind);

}  // namespace game::hud
