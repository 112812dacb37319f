/*
 * Keeps a process-wide log of SDK calls and passes each new record to the observers. Record and
 * RecordCallback end in Append, which trims, counts, stores and then notifies, all under one
 * recursive mutex. The per-name counts change together with the deque, so Count never scans the
 * records and Of can size its result beforehand. Callbacks are ordinary records whose call name
 * carries a prefix, so they count towards their SDK's total but under a separate name.
 */
#include "platform/sdk/sdk_calls.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <map>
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

// The largest size_t acts as no limit, since the deque's size can never exceed it.
constexpr std::size_t kKeepAll = std::numeric_limits<std::size_t>::max();

struct CallLog {
  // Recursive: an observer may record again (its record is appended and observed after this one).
  std::recursive_mutex mutex;
  std::deque<SdkCall> calls;
  // How many of the kept records each SDK and each of its calls has, so counting reads no records.
  struct Counts {
    std::size_t total = 0;
    std::map<std::string, std::size_t, std::less<>> perCall;
  };
  std::map<std::string, Counts, std::less<>> counts;
  std::size_t limit = kKeepAll;
  std::vector<Observer> observers;
  // A statics reset leaves this running, so a subscription from before the reset cannot remove an
  // observer added after it.
  std::uint64_t nextObserver = 1;

  void Remember(const SdkCall& c) {
    Counts& sdk = counts[c.sdk];
    ++sdk.total;
    ++sdk.perCall[c.call];
  }
  // Must run once for each record dropped singly, while that record still exists. Entries that
  // reach zero are erased, so names no longer in the deque do not pile up in the maps.
  void Forget(const SdkCall& c) {
    auto sdk = counts.find(c.sdk);
    if (sdk == counts.end()) return;
    if (auto call = sdk->second.perCall.find(c.call); call != sdk->second.perCall.end() && --call->second == 0) {
      sdk->second.perCall.erase(call);
    }
    if (--sdk->second.total == 0) counts.erase(sdk);
  }
  std::size_t CountOfSdk(std::string_view sdk) const {
    auto s = counts.find(sdk);
    return s == counts.end() ? 0 : s->second.total;
  }
  std::size_t CountOfCall(std::string_view sdk, std::string_view call) const {
    auto s = counts.find(sdk);
    if (s == counts.end()) return 0;
    auto c = s->second.perCall.find(call);
    return c == s->second.perCall.end() ? 0 : c->second;
  }
  void TrimTo(std::size_t keep) {
    while (calls.size() > keep) {
      Forget(calls.front());
      calls.pop_front();
    }
  }
  void ClearCalls() {
    calls.clear();
    counts.clear();
  }
};

CallLog& Log() {
  // Allocated once and never deleted, so it stays valid for subscriptions that disconnect during
  // program exit. The reset handler is registered together with the first use.
  static CallLog* log = [] {
    auto* l = new CallLog();
    engine::Statics::OnReset("platform.sdk_calls", [] {
      CallLog& s = Log();
      std::lock_guard lock(s.mutex);
      s.ClearCalls();
      s.limit = kKeepAll;
      s.observers.clear();
    });
    return l;
  }();
  return *log;
}

void Append(SdkCall call) {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  // With a limit of 0 nothing is stored, and the guard also keeps limit - 1 from wrapping round.
  // With a limit of 3 and three records held, trimming to 2 makes room for the new one.
  if (log.limit > 0) {
    log.TrimTo(log.limit - 1);
    log.Remember(call);
    log.calls.push_back(call);
  }
  // Iterates over a copy because an observer may subscribe or unsubscribe while it runs, which
  // would invalidate iterators into the shared vector. One added during this pass first hears the
  // next record.
  auto observers = log.observers;
  for (auto& o : observers) {
    try {
      // Passes the local record, not the one in the deque, which a nested Record could trim away.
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
  // Keeps args an object for readers that look up keys: a bare 5 is stored as {"value": 5}.
  if (!args.is_object()) args = nlohmann::json{{"value", std::move(args)}};
  Append(SdkCall{std::string(sdk), std::string(call), std::move(args), engine::Time::realtimeSinceStartupAsDouble()});
}

void SdkCalls::RecordCallback(std::string_view sdk, std::string_view call, nlohmann::json args) {
  Record(sdk, std::string(kCallbackPrefix) + std::string(call), std::move(args));
}

std::vector<SdkCall> SdkCalls::All() {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  return {log.calls.begin(), log.calls.end()};
}

std::vector<SdkCall> SdkCalls::Of(std::string_view sdk, std::string_view call) {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  std::vector<SdkCall> out;
  const std::size_t wanted = call.empty() ? log.CountOfSdk(sdk) : log.CountOfCall(sdk, call);
  if (wanted == 0) return out;
  out.reserve(wanted);
  for (const auto& c : log.calls) {
    if (c.sdk == sdk && (call.empty() || c.call == call)) {
      out.push_back(c);
      // The count says how many matches exist, so the scan stops at the last one instead of
      // reading on to the end.
      if (out.size() == wanted) break;
    }
  }
  return out;
}

std::size_t SdkCalls::Count(std::string_view sdk, std::string_view call) {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  // An empty call name is looked up literally here, whereas Of takes it to mean every call.
  return log.CountOfCall(sdk, call);
}

void SdkCalls::Clear() {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  log.ClearCalls();
}

void SdkCalls::KeepAtMost(std::size_t limit) {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  log.limit = limit;
  log.TrimTo(limit);
}

void SdkCalls::KeepAll() {
  CallLog& log = Log();
  std::lock_guard lock(log.mutex);
  // Lifts the limit for later records; those already dropped do not come back.
  log.limit = kKeepAll;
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
    // Removes by id because std::function objects cannot be compared with each other.
    std::erase_if(l.observers, [id](const Observer& o) { return o.id == id; });
  });
}

}  // namespace platform
