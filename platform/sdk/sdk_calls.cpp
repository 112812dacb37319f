#include "platform/sdk/sdk_calls.h"

#include <cstdint>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"

namespace platform {

namespace {

struct Observer {
  std::uint64_t id;
  std::function<void(const SdkCall&)> fn;
};

struct CallLog {
  // Recursive: an observer may record again (its record is appended and observed after this one).
  std::recursive_mutex mutex;
  std::vector<SdkCall> calls;
  std::vector<Observer> observers;
  std::uint64_t nextObserver = 1;
};

CallLog& Log() {
  static CallLog* log = [] {
    auto* l = new CallLog();
    engine::Statics::OnReset("platform.sdk_calls", [] {
      CallLog& s = Log();
      std::lock_guard lock(s.mutex);
      s.calls.clear();
      s.observers.clear();
    });
    return l;
  }();
  return *log;
}

void Append(SdkCall call) {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  log.calls.push_back(call);
  auto observers = log.observers;
  for (auto& o : observers) {
    try {
      o.fn(call);
    } catch (const std::exception& e) {
      engine::Debug::LogException(e);
    } catch (...) {
      engine::Debug::LogException(std::string_view("unknown exception in an SDK call observer"));
    }
  }
}

}  // namespace

void SdkCalls::Record(std::string_view sdk, std::string_view call, nlohmann::json args) {
  if (!args.is_object()) args = nlohmann::json{{"value", std::move(args)}};
  Append(SdkCall{std::string(sdk), std::string(call), std::move(args), engine::Time::realtimeSinceStartupAsDouble()});
}

void SdkCalls::RecordCallback(std::string_view sdk, std::string_view call, nlohmann::json args) {
  Record(sdk, std::string(kCallbackPrefix) + std::string(call), std::move(args));
}

std::vector<SdkCall> SdkCalls::All() {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  return log.calls;
}

std::vector<SdkCall> SdkCalls::Of(std::string_view sdk, std::string_view call) {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  std::vector<SdkCall> out;
  for (const auto& c : log.calls)
    if (c.sdk == sdk && (call.empty() || c.call == call)) out.push_back(c);
  return out;
}

std::size_t SdkCalls::Count(std::string_view sdk, std::string_view call) {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  std::size_t n = 0;
  for (const auto& c : log.calls)
    if (c.sdk == sdk && c.call == call) ++n;
  return n;
}

void SdkCalls::Clear() {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  log.calls.clear();
}

engine::Subscription SdkCalls::Observe(std::function<void(const SdkCall&)> observer) {
  if (!observer) return {};
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  std::uint64_t id = log.nextObserver++;
  log.observers.push_back({id, std::move(observer)});
  return engine::Subscription([id] {
    CallLog& l = Log();
    std::lock_guard lock(l.mutex);
    std::erase_if(l.observers, [id](const Observer& o) { return o.id == id; });
  });
}

}  // namespace platform
