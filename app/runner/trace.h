#pragma once
// The session trace: one JSON object per line for everything that happens, and the readable account
// on the console. Thread-safe: SDK threads write records too.

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace app {

class Trace {
 public:
  // path empty: no file. console: print the readable account to stdout.
  Trace(const std::string& path, bool console);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  // Writes {"frame","time","real","type", ...fields}. The clock values are those of the frame being
  // run (updated on the main thread by Tick), so a record from an SDK thread carries them too.
  void Write(const std::string& type, nlohmann::ordered_json fields);
  // Prints one line of the readable account.
  void Say(const std::string& line);
  // Takes the current frame's clock values; main thread.
  void Tick();

 private:
  std::mutex mutex_;
  FILE* file_ = nullptr;
  bool console_;
  std::string error_;
  std::atomic<int> frame_{0};
  std::atomic<double> time_{0};
  std::atomic<double> real_{0};
};

// Feeds every engine log line into the trace and the account.
class TraceLogSink final : public engine::LogSink {
 public:
  explicit TraceLogSink(Trace& trace) : trace_(trace) {}
  void Write(const engine::LogRecord& record) override;

 private:
  Trace& trace_;
};

}  // namespace app
