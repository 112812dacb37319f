#pragma once
// Scene music that plays an intro once and then a loop, on the audio source of its own object; and the
// button that ends the app.

#include "engine/core/mono_behaviour.h"

namespace engine {
class AudioClip;
}

namespace game {

// Without an intro the loop starts at once; with one, the loop follows 0.02 s before the intro ends
// (in game time).
class MusicPlayer : public engine::MonoBehaviour {
 public:
  const engine::AudioClip* intro = nullptr;
  const engine::AudioClip* loop = nullptr;

 protected:
  void Start() override;

 private:
  void playLoop();
};

// Ends the application when clicked.
class QuitGameButton : public engine::MonoBehaviour {
 public:
  void OnClick();
};

}  // namespace game
