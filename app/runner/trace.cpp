#include "app/runner/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/time.h"
#include "engine/text/numbers.h"

namespace app {

Trace::Trace(const std::string& path, bool console) : console_(console) {
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) error_ = "cannot write the trace file '" + path + "': " + std::strerror(errno);
}

Trace::~Trace() {
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
}

void Trace::Tick() {
  frame_.store(engine::Time::frameCount());
  time_.store(engine::Time::timeAsDouble());
  real_.store(engine::Time::realtimeSinceStartupAsDouble());
}

void Trace::Write(const std::string& type, nlohmann::ordered_json fields) {
  if (!file_) return;
  nlohmann::ordered_json record;
  record["frame"] = frame_.load();
  // Microseconds are plenty, and keep the sums of frame steps from showing as 4.999999999999988.
  auto micro = [](double v) { return std::round(v * 1e6) / 1e6; };
  record["time"] = micro(time_.load());
  record["real"] = micro(real_.load());
  record["type"] = type;
  if (fields.is_object()) {
    for (auto& [k, v] : fields.items()) record[k] = v;
  }
  std::string line;
  try {
    line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (...) {
    return;
  }
  std::lock_guard lock(mutex_);
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

void Trace::Say(const std::string& text) {
  if (!console_) return;
  std::string_view line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::string stamp = engine::text::ToString(real_.load(), "0.00");
  std::lock_guard lock(mutex_);
  std::fprintf(stdout, "[%8ss] %.*s\n", stamp.c_str(), static_cast<int>(line.size()), line.data());
  std::fflush(stdout);
}

void TraceLogSink::Write(const engine::LogRecord& record) {
  std::string level(engine::LogTypeName(record.type));
  trace_.Write("log", {{"level", level}, {"text", record.message}});
  if (record.type == engine::LogType::Log) {
    trace_.Say(record.message);
  } else {
    trace_.Say(level + ": " + record.message);
  }
}

}  // namespace app
