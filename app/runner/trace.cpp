/*
 * Turns session events into JSON records in a file and time-stamped text on stdout. An engine log
 * line enters through the sink, which hands it to the record writer first and then decides whether
 * to print it as well. That decision rests on two counters per event name, which pair
 * announcements and held events with later sends. Both outputs take their clock values from
 * atomics filled by Tick, so a logging thread never queries engine time itself.
 */
#include "app/runner/trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/time.h"
#include "engine/text/numbers.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace app {

namespace {

// The analytics bridge's line for an event it sends or holds: "[sys][adslogic] FirebaseAnalytics event=..."
// or "... cached event=...".
bool IsBridgeEventLine(std::string_view text) {
  static const std::string prefix = "[" + std::string(tarn::ToString(tarn::Layer::sys)) + "][" +
                                    std::string(tarn::ToString(tarn::Module::adslogic)) + "] FirebaseAnalytics ";
  if (text.substr(0, prefix.size()) != prefix) return false;
  std::string_view rest = text.substr(prefix.size());
  return rest.starts_with("event=") || rest.starts_with("cached event=");
}

// The event name after the marker, up to the next space.
std::string_view NameAfter(std::string_view text, std::string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string_view::npos) return {};
  std::string_view rest = text.substr(at + marker.size());
  // With no space left, find gives npos and substr keeps the whole tail, so "event=open_shop"
  // yields "open_shop". The view points into text and must not outlive it.
  return rest.substr(0, rest.find(' '));
}

// A tracking line that announces an event: "[tracking][<module>] Event <name> ..." or "... Revenue <name>".
std::string_view AnnouncedEvent(std::string_view text) {
  static const std::string prefix = "[" + std::string(tarn::ToString(tarn::Layer::tracking)) + "][";
  if (!text.starts_with(prefix)) return {};
  const std::string_view event = NameAfter(text, "] Event ");
  return event.empty() ? NameAfter(text, "] Revenue ") : event;
}

}  // namespace

Trace::Trace(const std::string& path, bool console) : path_(path), console_(console) {
  // Leaves file_ null and error_ empty, so ok() is true while recording() is false.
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
  std::string failure;
  try {
    // Invalid UTF-8 is replaced instead of throwing, and newlines inside strings come out escaped,
    // which keeps a record on one line. This runs before the lock, so threads do not wait on each
    // other's serialising.
    line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
  } catch (const std::exception& e) {
    failure = std::string("the record could not be serialised: ") + e.what();
  }
  std::lock_guard lock(mutex_);
  if (failure.empty()) {
    // Cleared so that a stale code from an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    if (std::fputs(line.c_str(), file_) >= 0 && std::fflush(file_) == 0) return;
    failure = errno ? std::strerror(errno) : "the record could not be written";
    std::clearerr(file_);
  }
  if (lost_++ == 0) lostReason_ = failure;
}

std::size_t Trace::lost() const {
  std::lock_guard lock(mutex_);
  return lost_;
}

std::string Trace::lostReason() const {
  std::lock_guard lock(mutex_);
  return lostReason_;
}

void Trace::Say(const std::string& text) {
  if (!console_) return;
  std::string_view rest = text;
  while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r')) rest.remove_suffix(1);
  std::string stamp = engine::text::ToString(real_.load(), "0.00");
  std::lock_guard lock(mutex_);
  // Tests at the end so that an empty text still prints one stamped line. "a\n\nb\n" loses its
  // last newline above and prints three lines, the middle one blank.
  do {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::fprintf(stdout, "[%8ss] %.*s\n", stamp.c_str(), static_cast<int>(line.size()), line.data());
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  } while (!rest.empty());
  std::fflush(stdout);
}

// A held game event "x" sets held_["x"] to 1 and is told; its later send takes that back to 0 and
// stays quiet, and a further send of "x" with no count left is told again. A send uses up at most
// one count, announced_ before held_.
bool TraceLogSink::Untold(std::string_view line) {
  const bool held = line.find("] FirebaseAnalytics cached event=") != std::string_view::npos;
  // This marker also matches inside "cached event=", so one search serves both forms.
  const std::string_view name = NameAfter(line, "event=");
  std::lock_guard lock(mutex_);
  auto decrement = [&](auto& counts) {
    auto it = counts.find(name);
    if (it == counts.end()) return false;
    // Entries vanish at zero, so the contains() test below means a positive count.
    if (--it->second == 0) counts.erase(it);
    return true;
  };
  if (held) {
    // Told now only when no tracking line did; its later send is then already told.
    if (announced_.contains(name)) return false;
    ++held_[std::string(name)];
    return true;
  }
  if (decrement(announced_) || decrement(held_)) return false;
  return true;
}

void TraceLogSink::Write(const engine::LogRecord& record) {
  std::string level(engine::LogTypeName(record.type));
  trace_.Write("log", {{"level", level}, {"text", record.message}});
  if (record.type == engine::LogType::Log) {
    if (const std::string_view name = AnnouncedEvent(record.message); !name.empty()) {
      // Released at the end of this block, because Untold locks the same non-recursive mutex.
      std::lock_guard lock(mutex_);
      ++announced_[std::string(name)];
    }
    if (!IsBridgeEventLine(record.message) || Untold(record.message)) trace_.Say(record.message);
  } else {
    trace_.Say(level + ": " + record.message);
  }
}

}  // namespace app
