#pragma once
// Scenes built by name from registered builders, loaded singly or asynchronously.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// A value handle of a loaded (or once loaded) scene.
struct Scene {
  int handle = 0;
  std::string name() const;
  int buildIndex() const;
  bool isLoaded() const;
  bool IsValid() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  bool operator==(const Scene& o) const { return handle == o.handle; }
};

// The progress of an asynchronous scene load.
class AsyncOperation {
 public:
  // 0 to 0.9 while loading; stays at 0.9 until activation is allowed; 1 when done.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void set_allowSceneActivation(bool allow) { allowActivation_ = allow; }
  Event<AsyncOperation*> completed;

 private:
  friend class Runtime;
  float progress_ = 0.f;
  bool done_ = false;
  bool allowActivation_ = true;
  int framesLoaded_ = 0;
};

class SceneManager {
 public:
  // The builder creates the scene's objects; they wake once it returns.
  static void RegisterScene(std::string name, std::function<void()> builder);
  static bool HasScene(std::string_view name);

  // Replaces (Single) or adds to (Additive) the loaded scenes at the end of the current frame, or at the
  // start of the next when called between frames. An unknown name logs an error and does nothing.
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads over several frames; activation waits for allowSceneActivation.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(std::string_view name);
  static int sceneCount();
  static Scene GetSceneAt(int index);

  // Frames an asynchronous load takes before it reaches 0.9.
  static void SetAsyncLoadFrames(int frames);

  static Event<Scene, LoadSceneMode>& sceneLoaded();
  static Event<Scene>& sceneUnloaded();
  static Event<Scene, Scene>& activeSceneChanged();
};

}  // namespace engine
