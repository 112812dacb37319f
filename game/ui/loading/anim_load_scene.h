#pragma once
// The game's scene transition: a covering panel with a fill bar and a percentage that runs a fixed
// fake progress while the scene loader changes scenes, and stays up for at least two seconds.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "framework/common/anim_load_scene_base.h"

namespace engine {
class CanvasGroup;
class Image;
class Prefab;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The bar runs to 80% in 3 s of unscaled time whatever the load does; once the scene is there (and the
// panel has been up for minTime seconds of game time) it fills to 100% and the panel fades out.
class AnimLoadScene : public tarn::AnimLoadSceneBase {
 public:
  static constexpr std::string_view TemplateName = "Anim load scene";
  static constexpr int minTime = 2;

  engine::WeakRef<engine::CanvasGroup> panelCanvas;
  engine::WeakRef<engine::Image> loadingBar;
  engine::WeakRef<engine::Text> loadingText;
  // Placed in the scene data; nothing here reads it.
  engine::WeakRef<engine::RectTransform> nativePos;

  // Registers the template "Anim load scene": the panel with its bar and text, wired up.
  static const engine::Prefab* RegisterTemplate();

  void StartLoad(const std::string& sceneName) override;
  void EndLoad(const std::string& sceneName, std::function<void()> onComplete) override;

  // The game time at which the current load started.
  float timer() const { return timer_; }

 private:
  void Finish(std::function<void()> onComplete);
  float timer_ = 0.f;
};

}  // namespace game
