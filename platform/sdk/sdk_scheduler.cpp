#include "platform/sdk/sdk_scheduler.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "platform/device/device.h"

namespace platform {

namespace {

// Virtual real time advances in sums of frame lengths, which drift by a few ulps.
constexpr double kDueSlack = 1e-9;

void RunItem(const std::function<void()>& fn) noexcept {
  try {
    fn();
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  } catch (...) {
    engine::Debug::LogException(std::string_view("unknown exception in SDK work"));
  }
}

// One SDK's thread. The main thread hands it a batch and waits until it reports the batch done.
class Worker {
 public:
  Worker() : thread_([this] { Loop(); }) {}
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

  std::thread::id id() const { return thread_.get_id(); }

  // Runs the batch on this worker's thread and returns when it has finished.
  void RunBatch(std::vector<std::function<void()>> batch) {
    std::unique_lock lock(mutex_);
    inbox_ = std::move(batch);
    const std::uint64_t ticket = ++handed_;
    cv_.notify_all();
    cv_.wait(lock, [&] { return finished_ >= ticket; });
  }

 private:
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      cv_.wait(lock, [&] { return stop_ || handed_ > finished_; });
      if (handed_ > finished_) {
        auto batch = std::move(inbox_);
        inbox_.clear();
        lock.unlock();
        for (auto& fn : batch) RunItem(fn);
        batch.clear();  // captured state goes on this thread, before the main thread resumes
        lock.lock();
        ++finished_;
        cv_.notify_all();
        continue;
      }
      if (stop_) return;
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::function<void()>> inbox_;
  std::uint64_t handed_ = 0;
  std::uint64_t finished_ = 0;
  bool stop_ = false;
  std::thread thread_;  // last: starts after the members it uses
};

// SDK work waiting for its due time.
struct Item {
  std::string sdk;
  std::function<void()> fn;
};

// The queue, the SDK threads and the frame hook.
struct State {
  std::mutex mutex;  // guards queue, nextSeq and workers' map shape
  std::map<std::pair<double, std::uint64_t>, Item> queue;
  std::uint64_t nextSeq = 0;
  std::map<std::string, std::unique_ptr<Worker>, std::less<>> workers;
  std::atomic<bool> synchronous{false};
  std::atomic<int> running{0};  // items taken off the queue and not yet finished

  // Main thread only.
  engine::Subscription hook;
};

State& S();

void ResetState() {
  State& s = S();
  s.hook.Disconnect();
  std::map<std::string, std::unique_ptr<Worker>, std::less<>> workers;
  std::map<std::pair<double, std::uint64_t>, Item> queue;
  {
    std::lock_guard lock(s.mutex);
    workers.swap(s.workers);
    queue.swap(s.queue);
    s.nextSeq = 0;
  }
  workers.clear();  // joins
  queue.clear();
  s.synchronous = false;
}

State& S() {
  static State* state = [] {
    auto* st = new State();
    engine::Statics::OnReset("platform.sdk_scheduler", [] { ResetState(); });
    return st;
  }();
  return *state;
}

Worker& WorkerFor(const std::string& sdk) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.workers.find(sdk);
  if (it == s.workers.end()) it = s.workers.emplace(sdk, std::make_unique<Worker>()).first;
  return *it->second;
}

// The frame hook: connectivity first, so SDK work sees this frame's network; then the due work.
void ReleaseDue() {
  Device::Current().Update();
  State& s = S();
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  std::vector<Item> due;
  {
    std::lock_guard lock(s.mutex);
    while (!s.queue.empty() && s.queue.begin()->first.first <= now + kDueSlack) {
      due.push_back(std::move(s.queue.begin()->second));
      s.queue.erase(s.queue.begin());
    }
    s.running += static_cast<int>(due.size());
  }
  // Work queued while this runs waits for the next frame, so a chain of answers cannot spin here.
  std::size_t i = 0;
  while (i < due.size()) {
    std::size_t end = i + 1;
    while (end < due.size() && due[end].sdk == due[i].sdk) ++end;
    std::vector<std::function<void()>> batch;
    for (std::size_t k = i; k < end; ++k) batch.push_back(std::move(due[k].fn));
    if (s.synchronous) {
      for (auto& fn : batch) RunItem(fn);
    } else {
      WorkerFor(due[i].sdk).RunBatch(std::move(batch));
    }
    s.running -= static_cast<int>(end - i);
    i = end;
  }
}

}  // namespace

void SdkScheduler::Schedule(std::string_view sdk, double delaySeconds, std::function<void()> fn) {
  if (!fn) return;
  if (!(delaySeconds > 0)) delaySeconds = 0;
  State& s = S();
  if (engine::Engine::IsMainThread()) Install();
  const double due = engine::Time::realtimeSinceStartupAsDouble() + delaySeconds;
  std::lock_guard lock(s.mutex);
  s.queue.emplace(std::make_pair(due, s.nextSeq++), Item{std::string(sdk), std::move(fn)});
}

void SdkScheduler::Install() {
  State& s = S();
  // The engine drops its hooks on reset; the subscription then reads as disconnected.
  if (s.hook.connected()) return;
  s.hook = engine::Engine::AddFrameHook(engine::FramePhase::Begin, [] { ReleaseDue(); });
  Device::Current().Apply();
}

bool SdkScheduler::installed() { return S().hook.connected(); }

void SdkScheduler::SetSynchronous(bool synchronous) { S().synchronous = synchronous; }
bool SdkScheduler::synchronous() { return S().synchronous; }

std::size_t SdkScheduler::pending() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.queue.size() + static_cast<std::size_t>(s.running.load());
}

bool SdkScheduler::RunUntilIdle(double maxSeconds) {
  Install();
  return engine::Engine::RunUntil([] { return pending() == 0 && engine::MainThread::pending() == 0; },
                                  maxSeconds);
}

std::thread::id SdkScheduler::ThreadId(std::string_view sdk) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.workers.find(sdk);
  return it == s.workers.end() ? std::thread::id() : it->second->id();
}

void SdkScheduler::Shutdown() { ResetState(); }

}  // namespace platform
