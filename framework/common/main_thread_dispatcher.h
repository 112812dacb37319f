#pragma once
// Hands work from any thread (the ad SDKs' callbacks) to the main thread, which runs it in order.

#include <functional>

#include "engine/core/mono_behaviour.h"
#include "engine/core/routine.h"

namespace tarn {

// The one persistent dispatcher object. Work issued on the main thread runs at once; work from other
// threads waits in a process-wide lock-free queue that the dispatcher drains every frame. The queue
// outlives any dispatcher object: work queued while none exists is kept for the next one, which is
// asked for on the main thread.
class MainThreadDispatcher : public engine::MonoBehaviour {
 public:
  // Start-up hook, before the first scene: creates the dispatcher.
  static void Bootstrap();
  // Creates the dispatcher object "MainThreadDispatcher" (kept across scene loads) unless one is
  // registered. Main thread only.
  static void CreateHiddenInstance();
  // The registered dispatcher, created first when there is none (or it was destroyed). Scene objects
  // are made on the main thread only: elsewhere this asks the main thread for one and answers nullptr.
  static MainThreadDispatcher* Instance();
  // True on the thread the dispatcher woke on; false everywhere until it has woken.
  static bool IsMainThread();

  // Runs the action at once on the main thread, or queues it for the next drain; what it throws is
  // logged and goes no further. An empty action is ignored.
  static void EnqueueCallback(std::function<void()> action);
  // Starts the routine on the dispatcher at once on the main thread (nothing happens when no
  // dispatcher is registered), or at the next drain when issued elsewhere.
  static void EnqueueRoutine(engine::Routine routine);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static void SafeRun(const std::function<void()>& action) noexcept;
  static void Register(MainThreadDispatcher* dispatcher);
  // Off the main thread with no dispatcher alive: warn once and ask the main thread for one.
  static void NoteNoDispatcher();
  void Drain();
};

}  // namespace tarn
