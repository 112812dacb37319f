#pragma once
// The engine log: levels, an on/off switch and pluggable sinks. Writing never throws.

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log = 0, Warning = 1, Error = 2, Exception = 3 };

std::string_view LogTypeName(LogType type);

// One line of the engine log as sinks receive it.
struct LogRecord {
  LogType type = LogType::Log;
  std::string message;
  std::string stackTrace;
};

// Receives every line that the logger lets through.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogRecord& record) = 0;
};

// Keeps every line in memory; the test sink.
class MemoryLogSink final : public LogSink {
 public:
  void Write(const LogRecord& record) override;
  std::vector<LogRecord> Records() const;
  std::vector<std::string> Messages() const;
  std::vector<std::string> Messages(LogType type) const;
  bool Contains(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

// Writes each line to stdout (infos) or stderr (the rest) with its level.
class ConsoleLogSink final : public LogSink {
 public:
  void Write(const LogRecord& record) override;
};

// Removes its sink from the logger when destroyed.
class LogSinkRegistration {
 public:
  LogSinkRegistration() = default;
  explicit LogSinkRegistration(LogSink* sink) : sink_(sink) {}
  LogSinkRegistration(LogSinkRegistration&& other) noexcept : sink_(other.sink_) { other.sink_ = nullptr; }
  LogSinkRegistration& operator=(LogSinkRegistration&& other) noexcept;
  LogSinkRegistration(const LogSinkRegistration&) = delete;
  LogSinkRegistration& operator=(const LogSinkRegistration&) = delete;
  ~LogSinkRegistration();

 private:
  LogSink* sink_ = nullptr;
};

// The process-wide logger behind Debug. Thread-safe. Sinks see every line in the same order, one line at a
// time; a sink may itself log (its lines follow the current one) or add and remove sinks.
class Logger {
 public:
  static Logger& Instance();

  bool logEnabled() const { return enabled_.load(std::memory_order_relaxed); }
  void set_logEnabled(bool enabled) { enabled_.store(enabled, std::memory_order_relaxed); }

  // The sink stays registered until the returned object is destroyed.
  [[nodiscard]] LogSinkRegistration AddSink(LogSink* sink);
  void RemoveSink(LogSink* sink);

  void Write(LogType type, std::string_view message, std::string_view stackTrace = {}) noexcept;

 private:
  void Deliver(const LogRecord& record);

  std::atomic<bool> enabled_{true};
  std::mutex mutex_;
  std::vector<LogSink*> sinks_;
  // Lines written by sinks while a line is being delivered; the delivering thread passes them on.
  std::deque<LogRecord> reentrant_;
};

// Static entry points in the shape game code expects.
class Debug {
 public:
  static bool IsEnabled() { return Logger::Instance().logEnabled(); }
  static void Log(std::string_view message) noexcept { Logger::Instance().Write(LogType::Log, message); }
  static void LogWarning(std::string_view message) noexcept { Logger::Instance().Write(LogType::Warning, message); }
  static void LogError(std::string_view message) noexcept { Logger::Instance().Write(LogType::Error, message); }
  static void LogException(const std::exception& error) noexcept;
  static void LogException(std::exception_ptr error) noexcept;
  static void LogException(std::string_view message) noexcept {
    Logger::Instance().Write(LogType::Exception, message);
  }

  // Lazy forms: the message is built only when the log is on.
  template <class F>
    requires std::is_invocable_r_v<std::string, F>
  static void Log(F&& build) noexcept {
    if (IsEnabled()) Write(LogType::Log, std::forward<F>(build));
  }
  template <class F>
    requires std::is_invocable_r_v<std::string, F>
  static void LogWarning(F&& build) noexcept {
    if (IsEnabled()) Write(LogType::Warning, std::forward<F>(build));
  }
  template <class F>
    requires std::is_invocable_r_v<std::string, F>
  static void LogError(F&& build) noexcept {
    if (IsEnabled()) Write(LogType::Error, std::forward<F>(build));
  }

 private:
  template <class F>
  static void Write(LogType type, F&& build) noexcept {
    try {
      Logger::Instance().Write(type, build());
    } catch (...) {
      Logger::Instance().Write(LogType::Error, "Log message could not be built");
    }
  }
};

}  // namespace engine
