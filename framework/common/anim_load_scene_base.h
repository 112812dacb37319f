#pragma once
// The base of scene-transition animations: what covers the screen while the scene loader changes scenes.

#include <functional>
#include <string>

#include "engine/core/mono_behaviour.h"

namespace tarn {

// Driven by the scene loader around an asynchronous load: BeforeLoad, StartLoad, UpdateLoad every
// frame while the load runs, then EndLoad once the new scene is there.
class AnimLoadSceneBase : public engine::MonoBehaviour {
 public:
  // Runs before the load starts; the load starts only when onComplete runs. The base runs it at once.
  virtual void BeforeLoad(const std::string& sceneName, std::function<void()> onComplete);
  // The asynchronous load has been started.
  virtual void StartLoad(const std::string& sceneName) = 0;
  // The engine's load progress, 0 towards 1, once per frame while the load runs.
  virtual void UpdateLoad(float progress);
  // The new scene is loaded; onComplete (may be empty) must run once the transition has hidden itself.
  virtual void EndLoad(const std::string& sceneName, std::function<void()> onComplete) = 0;

  // Deactivates the transition's own object until a load needs it.
  void SetupDefault();
};

}  // namespace tarn
