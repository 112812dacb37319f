#pragma once
// The session trace: one JSON object per line for everything that happens, and the readable account
// on the console. Thread-safe: SDK threads write records too.

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <map>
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

  // False when the file could not be opened.
  bool ok() const { return error_.empty(); }
  // Whether records go anywhere: without a file, callers need not build them.
  bool recording() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }

  // Writes {"frame","time","real","type", ...fields}. The clock values are those of the frame being
  // run (updated on the main thread by Tick), so a record from an SDK thread carries them too.
  void Write(const std::string& type, nlohmann::ordered_json fields);
  // Prints the readable account of one event; each line of a text of several lines gets its time.
  void Say(const std::string& text);
  // Takes the current frame's clock values; main thread.
  void Tick();

  // Records that could not be written to the file (a full disk), and why the first of them was lost.
  std::size_t lost() const;
  std::string lostReason() const;
  const std::string& path() const { return path_; }

 private:
  mutable std::mutex mutex_;
  std::string path_;
  FILE* file_ = nullptr;
  bool console_;
  std::string error_;
  std::size_t lost_ = 0;
  std::string lostReason_;
  std::atomic<int> frame_{0};
  std::atomic<double> time_{0};
  std::atomic<double> real_{0};
};

// Feeds every engine log line into the trace and the account. The account leaves out the analytics
// bridge's per-event lines where a tracking line already named the event; the game's own events have
// no tracking line, so their bridge line stands in for it (once, when held and sent later).
class TraceLogSink final : public engine::LogSink {
 public:
  explicit TraceLogSink(Trace& trace) : trace_(trace) {}
  void Write(const engine::LogRecord& record) override;

 private:
  // Whether the bridge line names an event the account has not told yet.
  bool Untold(std::string_view bridgeLine);

  Trace& trace_;
  std::mutex mutex_;
  std::map<std::string, int, std::less<>> announced_;  // tracking lines not yet matched by a send
  std::map<std::string, int, std::less<>> held_;       // game events told when held, not yet sent
};

}  // namespace app
