#pragma once
// Delivers simulated SDK answers on one thread per SDK after a latency on the engine's real-time clock.
//
// A frame hook at the start of each frame brings the device's connectivity up to date, then releases
// the work that is due, oldest due time first (ties in scheduling order), to the SDK threads one batch at
// a time, and waits for each batch to finish. So work an SDK thread posts to the main thread lands in
// the same frame's drain, in a repeatable order. SDK work must never wait for the main thread.

#include <cstddef>
#include <functional>
#include <string_view>
#include <thread>

namespace platform {

// The process-wide timed queue behind every simulated SDK.
class SdkScheduler {
 public:
  // Queues fn to run on the thread named sdk once delaySeconds of real time have passed; it never runs
  // inside this call, at the earliest in the next frame. Thread-safe.
  static void Schedule(std::string_view sdk, double delaySeconds, std::function<void()> fn);

  // Installs the frame hook (again after an engine reset dropped it) and applies the device to the
  // engine when it does. Main thread; Schedule does it too when called there.
  static void Install();
  static bool installed();

  // Runs due work on the main thread inside the frame hook instead of on SDK threads.
  static void SetSynchronous(bool synchronous);
  static bool synchronous();

  // Work queued and not yet run.
  static std::size_t pending();
  // Steps engine frames until no SDK work is queued and the main-thread queue is empty, for at most
  // maxSeconds of real time; answers whether it got there.
  static bool RunUntilIdle(double maxSeconds);

  // The thread that runs sdk's work; a default id until it started.
  static std::thread::id ThreadId(std::string_view sdk);

  // Joins every SDK thread, drops the queued work and the frame hook, and leaves synchronous mode.
  // An engine statics reset does this too.
  static void Shutdown();
};

}  // namespace platform
