#pragma once
// Engine internals shared by the core's sources. Not for use outside engine/core.

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/scene.h"

namespace engine {

namespace detail {
class Scheduler;
class TaskLoop;
}  // namespace detail

struct TimeState {
  double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
  double deltaTime = 0, unscaledDeltaTime = 0;
  double fixedDeltaTime = 0.02, maximumDeltaTime = 1.0 / 3.0;
  double timeScale = 1;
  double fixedAccumulator = 0;
  int frameCount = 0;
  std::uint64_t fixedStepCount = 0;
  bool inFixed = false;
};

struct SceneRecord {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool loaded = false;
};

struct PendingLoad {
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation> op;  // null for a plain load
};

class Runtime {
 public:
  static Runtime& Get();

  Runtime();
  ~Runtime();

  // Objects.
  GameObject* NewGameObject(std::string name, Transform* parent, std::unique_ptr<Transform> t);
  void Attach(GameObject* go, std::unique_ptr<Component> component);
  void SetActive(GameObject* go, bool active);
  void SetEnabled(Behaviour* b, bool enabled);
  void Destroy(Object* obj, float delay);
  void DestroyImmediate(Object* obj);
  void DontDestroyOnLoad(Object* obj);
  std::vector<GameObject*> AllObjects() const;
  void BeginBuild();
  void EndBuild();
  // Wakes or puts to sleep an object's subtree after its active-in-hierarchy state changed.
  void PropagateActivation(GameObject* go, bool active);
  GameObject* InstantiatePrefab(const Prefab* prefab, Transform* parent);

  // Scenes.
  const SceneRecord* FindScene(int handle) const;
  int activeScene() const { return activeScene_; }
  void SetActiveSceneHandle(int handle) { activeScene_ = handle; }
  std::vector<const SceneRecord*> LoadedScenes() const;

  // Frame loop.
  void Boot(std::string_view firstScene);
  void Step();
  void SetPaused(bool paused);
  void PassPausedTime(double seconds);
  void RequestQuit() { quitRequested_ = true; }
  void QuitNow();
  void Reset();

  static constexpr int kDdolHandle = -1;

  TimeState time;
  bool realtimeClock = false;
  double frameSeconds = 1.0 / 60.0;
  bool booted = false;
  bool paused = false;
  bool quitRequested_ = false;
  bool hasQuit = false;
  // The thread that runs the frame loop: the one that boots or steps it (the creating one until then).
  std::atomic<std::thread::id> mainThread;
  std::chrono::steady_clock::time_point realStart;
  double realLastFrame = 0;
  std::int64_t wallStartMs = 1798761600000;  // 2027-01-01T00:00:00Z
  int wallOffsetMinutes = 420;
  bool wallSystem = false;

  std::vector<std::function<void()>> startupHooks;
  std::map<FramePhase, Event<>> frameHooks;
  std::map<std::string, std::function<void()>, std::less<>> sceneBuilders;
  std::vector<std::string> sceneOrder;
  std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs;
  int asyncLoadFrames = 5;

  Event<Scene, LoadSceneMode> sceneLoaded;
  Event<Scene> sceneUnloaded;
  Event<Scene, Scene> activeSceneChanged;

  std::unique_ptr<detail::Scheduler> scheduler;
  std::unique_ptr<detail::TaskLoop> taskLoop;

  std::mutex postMutex;
  std::vector<std::function<void()>> posted;

  bool insideFrame = false;
  std::vector<PendingLoad> pendingLoads;
  std::vector<PendingLoad> asyncLoadInfo;

 private:
  friend class GameObject;
  void ActivateComponents(GameObject* go);
  void DeactivateComponents(GameObject* go);
  void RegisterBehaviour(MonoBehaviour* mb);
  void EnableBehaviour(MonoBehaviour* mb);
  void DisableBehaviour(MonoBehaviour* mb);
  void QueueStart(MonoBehaviour* mb);
  void SendInitialPause(MonoBehaviour* mb);
  void DestroyNow(Object* obj);
  void DestroyGameObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void Free(GameObject* go);
  void ProcessDestroys();
  void ProcessDelayedDestroys();
  void MergeNewBehaviours();
  void CompactLists();
  void RunStarts();
  // Calls f for each started, enabled behaviour in one frame phase, leaving out those whose body for
  // it is the empty one.
  template <class F>
  void ForEachBehaviourIn(std::uint8_t phase, F&& f);
  void ForgetRunning(MonoBehaviour* mb);
  void ProcessSceneLoads();
  void AdvanceAsyncLoads();
  void DoLoad(const std::string& name, LoadSceneMode mode);
  void DestroyScene(int handle);
  void DrainPosted();
  void AdvanceClocks();
  void RunHooks(FramePhase phase);
  void DoQuit();
  void DestroyEverything();

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<MonoBehaviour*> behaviours_;
  // For each frame phase, the started, enabled behaviours in order whose type has a body for it;
  // worked out again after any change.
  std::array<std::vector<MonoBehaviour*>, 3> running_;
  bool runningStale_ = true;
  std::vector<MonoBehaviour*> newBehaviours_;
  std::vector<WeakRef<MonoBehaviour>> startQueue_;
  std::vector<WeakRef<Object>> pendingDestroy_;
  struct DelayedDestroy {
    WeakRef<Object> obj;
    double at;
  };
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<GameObject*> builtObjects_;
  int buildDepth_ = 0;
  int loadingScene_ = 0;
  std::uint64_t nextSeq_ = 1;
  std::vector<SceneRecord> scenes_;
  int nextSceneHandle_ = 1;
  int activeScene_ = 0;
  bool listsDirty_ = false;
};

// Runs a life-cycle callback, logging what it throws instead of letting it out of the frame loop.
template <class F>
void SafeCall(F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogException(std::string_view("unknown exception"));
  }
}

}  // namespace engine
