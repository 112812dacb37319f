/*
 * Work arriving off the main thread is pushed onto a queue held in one process-wide state block,
 * and the registered dispatcher's Update pops and runs it. The main thread's own callbacks skip
 * the queue once Awake has stored that thread's id. A producer that finds no live dispatcher posts
 * a request for one to the engine's main thread, and Register closes that cycle by clearing the
 * warning and request flags.
 */
#include "framework/common/main_thread_dispatcher.h"

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "framework/common/mpsc_queue.h"

namespace tarn {

namespace {

struct DispatcherState {
  MpscQueue<std::function<void()>> queue;
  // A default id matches no running thread, so IsMainThread stays false until Awake stores a real
  // one. OnDestroy leaves it set, so main-thread callbacks still run inline after the dispatcher
  // is gone.
  std::atomic<std::thread::id> mainThreadId{};
  // Whether a registered dispatcher exists; written on the main thread, read by producers.
  std::atomic<bool> alive{false};
  std::atomic<bool> creationAsked{false};
  std::atomic<bool> warned{false};
  engine::WeakRef<MainThreadDispatcher> instance;  // main thread only
};

DispatcherState& S() {
  // Never freed: SDK threads may still queue while the process winds down.
  static DispatcherState* state = [] {
    auto* s = new DispatcherState();
    engine::Statics::OnReset("tarn.main_thread_dispatcher", [] {
      DispatcherState& st = S();
      std::function<void()> dropped;
      while (st.queue.TryPop(dropped)) dropped = nullptr;
      st.instance.reset();
      st.alive.store(false, std::memory_order_release);
      st.mainThreadId.store(std::thread::id{}, std::memory_order_release);
      st.creationAsked.store(false, std::memory_order_release);
      st.warned.store(false, std::memory_order_release);
    });
    return s;
  }();
  return *state;
}

}  // namespace

void MainThreadDispatcher::Bootstrap() { CreateHiddenInstance(); }

void MainThreadDispatcher::CreateHiddenInstance() {
  DispatcherState& s = S();
  if (s.instance) return;
  auto* go = engine::GameObject::Create("MainThreadDispatcher");
  auto* dispatcher = go->AddComponent<MainThreadDispatcher>();
  // It woke inside AddComponent unless a scene is being built; register it now either way.
  if (!s.instance) Register(dispatcher);
}

MainThreadDispatcher* MainThreadDispatcher::Instance() {
  // This asks the engine, since IsMainThread here would deny even the main thread before the first
  // Awake.
  if (!engine::Engine::IsMainThread()) {
    if (!S().alive.load(std::memory_order_acquire)) NoteNoDispatcher();
    return nullptr;
  }
  if (!S().instance) CreateHiddenInstance();
  return S().instance.get();
}

bool MainThreadDispatcher::IsMainThread() {
  return S().mainThreadId.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void MainThreadDispatcher::EnqueueCallback(std::function<void()> action) {
  if (!action) return;
  if (IsMainThread()) {
    SafeRun(action);
    return;
  }
  DispatcherState& s = S();
  if (engine::Engine::IsMainThread()) {
    // The main thread before the dispatcher woke: queue behind a dispatcher made now.
    Instance();
    // Making the dispatcher may already have woken it, yet this action still waits for a drain,
    // behind whatever other threads queued earlier.
    s.queue.Push(std::move(action));
    return;
  }
  // Pushing comes before the check, so the work is already in the queue when a dispatcher is asked
  // for.
  s.queue.Push(std::move(action));
  if (!s.alive.load(std::memory_order_acquire)) NoteNoDispatcher();
}

void MainThreadDispatcher::EnqueueRoutine(engine::Routine routine) {
  if (!routine) return;
  if (IsMainThread()) {
    if (MainThreadDispatcher* d = S().instance.get()) d->StartCoroutine(std::move(routine));
    return;
  }
  // std::function takes only copyable callables; the shared holder gives it one, and the routine
  // is moved out when the callback runs.
  auto holder = std::make_shared<engine::Routine>(std::move(routine));
  EnqueueCallback([holder] {
    if (MainThreadDispatcher* d = S().instance.get()) d->StartCoroutine(std::move(*holder));
  });
}

void MainThreadDispatcher::SafeRun(const std::function<void()>& action) noexcept {
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  } catch (...) {
    engine::Debug::LogException(std::current_exception());
  }
}

void MainThreadDispatcher::Register(MainThreadDispatcher* dispatcher) {
  DispatcherState& s = S();
  s.instance = dispatcher;
  s.alive.store(true, std::memory_order_release);
  s.warned.store(false, std::memory_order_release);
  s.creationAsked.store(false, std::memory_order_release);  // a request lost to an engine reset may go again
  engine::Object::DontDestroyOnLoad(dispatcher->gameObject());
}

void MainThreadDispatcher::NoteNoDispatcher() {
  DispatcherState& s = S();
  // Exchange lets one of several racing producers see false, so a single warning is logged until
  // Register clears the flag.
  if (!s.warned.exchange(true, std::memory_order_acq_rel)) {
    engine::Debug::LogWarning(
        "[MainThreadDispatcher] No dispatcher alive: queued work waits for the next one, which the main thread "
        "creates");
  }
  if (!s.creationAsked.exchange(true, std::memory_order_acq_rel)) {
    engine::MainThread::Post([] {
      // Cleared before creating, so a later absence can post a new request.
      S().creationAsked.store(false, std::memory_order_release);
      CreateHiddenInstance();
    });
  }
}

void MainThreadDispatcher::Awake() {
  DispatcherState& s = S();
  // A duplicate takes its whole game object with it and never registers, so its OnDestroy leaves
  // the shared state alone.
  if (s.instance && s.instance.get() != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Register(this);
  s.mainThreadId.store(std::this_thread::get_id(), std::memory_order_release);
}

void MainThreadDispatcher::Update() {
  if (S().instance.get() == this) Drain();
}

void MainThreadDispatcher::Drain() {
  DispatcherState& s = S();
  std::function<void()> action;
  while (s.queue.TryPop(action)) {
    SafeRun(action);
    // Releases the callback's captures now, on this thread, instead of holding them until the next
    // successful pop.
    action = nullptr;
  }
}

void MainThreadDispatcher::OnDestroy() {
  DispatcherState& s = S();
  if (s.instance.get() == this) {
    s.instance.reset();
    s.alive.store(false, std::memory_order_release);
  }
}

}  // namespace tarn
