#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/statics.h"

namespace engine {

namespace {

// Set while this thread delivers a line to the sinks (and so holds the logger's lock).
thread_local bool tDelivering = false;

// Lines that sinks write while lines of their own are delivered: a sink that logs on every line would
// otherwise keep its thread in the logger for ever.
constexpr std::size_t kMaxReentrantLines = 16;

}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Info";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Exception: return "Exception";
  }
  return "Info";
}

void MemoryLogSink::Write(const LogRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

std::vector<LogRecord> MemoryLogSink::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

std::vector<std::string> MemoryLogSink::Messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(records_.size());
  for (const auto& r : records_) out.push_back(r.message);
  return out;
}

std::vector<std::string> MemoryLogSink::Messages(LogType type) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& r : records_)
    if (r.type == type) out.push_back(r.message);
  return out;
}

bool MemoryLogSink::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return std::any_of(records_.begin(), records_.end(),
                     [&](const LogRecord& r) { return r.message.find(fragment) != std::string::npos; });
}

void MemoryLogSink::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

void ConsoleLogSink::Write(const LogRecord& record) {
  FILE* out = record.type == LogType::Log ? stdout : stderr;
  if (record.type == LogType::Log) {
    std::fprintf(out, "%s\n", record.message.c_str());
  } else {
    std::fprintf(out, "%s: %s\n", std::string(LogTypeName(record.type)).c_str(), record.message.c_str());
  }
  std::fflush(out);
}

LogSinkRegistration& LogSinkRegistration::operator=(LogSinkRegistration&& other) noexcept {
  if (this != &other) {
    if (sink_) Logger::Instance().RemoveSink(sink_);
    sink_ = other.sink_;
    other.sink_ = nullptr;
  }
  return *this;
}

LogSinkRegistration::~LogSinkRegistration() {
  if (sink_) Logger::Instance().RemoveSink(sink_);
}

Logger& Logger::Instance() {
  static Logger* logger = [] {
    auto* l = new Logger();
    Statics::OnReset("engine.log", [] { Logger::Instance().set_logEnabled(true); });
    return l;
  }();
  return *logger;
}

LogSinkRegistration Logger::AddSink(LogSink* sink) {
  // From inside a sink this thread holds the lock already.
  std::unique_lock lock(mutex_, std::defer_lock);
  if (!tDelivering) lock.lock();
  sinks_.push_back(sink);
  return LogSinkRegistration(sink);
}

void Logger::RemoveSink(LogSink* sink) {
  std::unique_lock lock(mutex_, std::defer_lock);
  if (!tDelivering) lock.lock();
  auto it = std::find(sinks_.begin(), sinks_.end(), sink);
  if (it != sinks_.end()) sinks_.erase(it);
}

void Logger::Deliver(const LogRecord& record) {
  // A sink may add or remove sinks while it writes: walk a copy, and skip those removed meanwhile.
  const std::vector<LogSink*> sinks = sinks_;
  for (LogSink* sink : sinks) {
    if (std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) continue;
    try {
      sink->Write(record);
    } catch (...) {
      // A failing sink must not take the others, or the caller, down with it.
    }
  }
}

void Logger::Write(LogType type, std::string_view message, std::string_view stackTrace) noexcept {
  if (!logEnabled()) return;
  try {
    LogRecord record{type, std::string(message), std::string(stackTrace)};
    if (tDelivering) {
      // A sink logs: its line waits for the current one to reach every sink.
      if (reentrant_.size() < kMaxReentrantLines) reentrant_.push_back(std::move(record));
      return;
    }
    std::lock_guard lock(mutex_);
    // Ends before the lock does, whichever way the delivery ends.
    struct Delivering {
      std::deque<LogRecord>& queued;
      explicit Delivering(std::deque<LogRecord>& q) : queued(q) { tDelivering = true; }
      ~Delivering() {
        queued.clear();
        tDelivering = false;
      }
    } delivering(reentrant_);
    Deliver(record);
    for (std::size_t passed = 0; !reentrant_.empty(); ++passed) {
      LogRecord next = std::move(reentrant_.front());
      reentrant_.pop_front();
      if (passed < kMaxReentrantLines) Deliver(next);
    }
  } catch (...) {
  }
}

void Debug::LogException(const std::exception& error) noexcept {
  try {
    Logger::Instance().Write(LogType::Exception, error.what());
  } catch (...) {
  }
}

void Debug::LogException(std::exception_ptr error) noexcept {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    LogException(e);
  } catch (...) {
    Logger::Instance().Write(LogType::Exception, "unknown exception");
  }
}

}  // namespace engine
