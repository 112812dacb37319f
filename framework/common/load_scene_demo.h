#pragma once
// A pair for trying the scene loader by hand: a key that loads a scene, and a plain fading transition.

#include <string>

#include "engine/core/object.h"
#include "framework/common/anim_load_scene_base.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace tarn {

// Loads sceneName behind the default transition when the L key goes down.
class LoadSceneDemo : public engine::MonoBehaviour {
 public:
  std::string sceneName;

 protected:
  void Update() override;
};

// Shows a panel with the scene's name; a second after the load it fades the panel out in half a second.
class AnimLoadSceneDemo : public AnimLoadSceneBase {
 public:
  engine::WeakRef<engine::CanvasGroup> panelCanvas;
  engine::WeakRef<engine::Text> sceneText;

  void StartLoad(const std::string& sceneName) override;
  void EndLoad(const std::string& sceneName, std::function<void()> onComplete) override;
};

}  // namespace tarn
