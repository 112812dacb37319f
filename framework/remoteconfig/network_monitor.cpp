/*
 * Runs the periodic connectivity check and spreads its result. Loop awaits Check, which looks at
 * the link, probes the endpoints until one answers properly and hands the result to Apply. Apply
 * updates the monitor's own fields, then the shared status behind Current, and only then raises
 * the events, so handlers find all three in agreement. The shared status and the handler lists are
 * guarded by mutexes, and no handler runs while one is held.
 */
#include "framework/remoteconfig/network_monitor.h"

#include <cmath>
#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "platform/http/http_client.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

// The shared last result; read by the tracking layer, written by whichever monitor checked last.
struct CurrentStatus {
  std::mutex mutex;
  NetworkMonitor::NetStatus status;
};

CurrentStatus& Shared() {
  static CurrentStatus* current = [] {
    auto* c = new CurrentStatus();
    engine::Statics::OnReset("tarn.network_monitor", [] {
      CurrentStatus& s = Shared();
      // Locked because Current may be reading from another thread during the reset.
      std::lock_guard lock(s.mutex);
      s.status = NetworkMonitor::NetStatus{};
    });
    return c;
  }();
  return *current;
}

void SetCurrent(const NetworkMonitor::NetStatus& status) {
  CurrentStatus& s = Shared();
  std::lock_guard lock(s.mutex);
  s.status = status;
}

// Captive portals answer 200 where a real connectivity check answers 204.
bool Counts(std::string_view url, long code) {
  // The first three endpoints need exactly 204, so a 200 from them is rejected; the last one has
  // no such mark and passes with 200 to 399.
  if (url.find("generate_204") != std::string_view::npos) return code == 204;
  return code >= 200 && code <= 399;
}

}  // namespace

engine::NetworkReachability NetworkMonitor::NetStatus::Reachability() const {
  return engine::Application::internetReachability();
}

bool NetworkMonitor::NetStatus::CheckNetwork() const {
  return Reachability() != engine::NetworkReachability::NotReachable && hasInternet;
}

// --- StatusEvent ---

NetworkMonitor::StatusEvent::StatusEvent() : state_(std::make_shared<State>()) {}

void NetworkMonitor::StatusEvent::Add(engine::HandlerKey key, Fn fn) {
  // An empty function is dropped. The overload that makes its own key still returns one, and
  // Remove then answers false for it.
  if (!fn) return;
  std::lock_guard lock(state_->mutex);
  // Lists are never edited in place: a changed copy replaces the old one, so an Invoke already
  // walking the old list is undisturbed.
  auto next = std::make_shared<List>(*state_->list);
  next->push_back({key, std::move(fn)});
  state_->list = std::move(next);
}

engine::HandlerKey NetworkMonitor::StatusEvent::Add(Fn fn) {
  engine::HandlerKey key = engine::HandlerKey::Unique();
  Add(key, std::move(fn));
  return key;
}

bool NetworkMonitor::StatusEvent::RemoveFrom(State& state, const engine::HandlerKey& key) {
  std::lock_guard lock(state.mutex);
  const List& cur = *state.list;
  // Searches from the end, so of two registrations with the same key the later one goes first.
  for (std::size_t i = cur.size(); i-- > 0;) {
    if (cur[i].key == key) {
      auto next = std::make_shared<List>(cur);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      state.list = std::move(next);
      return true;
    }
  }
  return false;
}

bool NetworkMonitor::StatusEvent::Remove(const engine::HandlerKey& key) { return RemoveFrom(*state_, key); }

engine::Subscription NetworkMonitor::StatusEvent::Subscribe(Fn fn) {
  engine::HandlerKey key = Add(std::move(fn));
  // The weak reference lets the subscription outlive the event: once the state is gone, ending it
  // does nothing.
  std::weak_ptr<State> weak = state_;
  return engine::Subscription([weak, key] {
    if (auto s = weak.lock()) RemoveFrom(*s, key);
  });
}

void NetworkMonitor::StatusEvent::Invoke(const NetStatus& status) const {
  // Held outside the lock so handlers may add or remove on this same event without deadlock. The
  // snapshot also keeps the list alive if a handler destroys the event; a handler removed during
  // the raise is still called.
  std::shared_ptr<const List> snapshot;
  {
    std::lock_guard lock(state_->mutex);
    snapshot = state_->list;
  }
  for (const Handler& h : *snapshot) {
    try {
      h.fn(status);
    } catch (const std::exception& e) {
      engine::Debug::LogException(e);
    } catch (...) {
      engine::Debug::LogException(std::string_view("unknown exception in a network status handler"));
    }
  }
}

std::size_t NetworkMonitor::StatusEvent::Count() const {
  std::lock_guard lock(state_->mutex);
  return state_->list->size();
}

// --- NetworkMonitor ---

NetworkMonitor::NetStatus NetworkMonitor::Current() {
  CurrentStatus& s = Shared();
  std::lock_guard lock(s.mutex);
  // The copy is made before the lock is released.
  return s.status;
}

void NetworkMonitor::OnEnable() { loop_ = StartCoroutine(Loop()); }

void NetworkMonitor::OnDisable() {
  if (loop_) StopCoroutine(loop_);
  loop_ = {};
}

engine::Routine NetworkMonitor::Loop() {
  co_await Check();
  // Read once, so a later change to intervalSeconds waits until the loop is started again, whereas
  // timeoutSeconds is read for every probe.
  const float interval = intervalSeconds;
  for (;;) {
    co_await engine::WaitForSeconds{interval};
    co_await Check();
  }
}

engine::Routine NetworkMonitor::Check() {
  NetStatus status;
  status.utcTime = engine::text::DateTime::FromUnixMillisecondsUtc(engine::WallClock::NowUnixMilliseconds());
  status.hasLink = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  if (!status.hasLink) {
    status.error = "NotReachable";
  } else {
    for (std::string_view url : Urls) {
      // Restarted for each endpoint, so the latency covers only the probe that succeeded, not the
      // failed ones before it.
      const double started = engine::Time::realtimeSinceStartupAsDouble();
      platform::Future<platform::HttpResponse> probe =
          platform::Sdks::Http().Send({"HEAD", std::string(url), timeoutSeconds});
      // By reference: g++ 12 copies the awaited temporary bitwise, so its captures must be trivial.
      co_await engine::WaitUntil{[&probe] { return probe.IsCompleted(); }};
      const double elapsed = engine::Time::realtimeSinceStartupAsDouble() - started;
      // A client that cancels or faults instead of answering counts as a failed probe.
      if (!probe.IsCompletedSuccessfully()) continue;
      const platform::HttpResponse response = probe.Result();
      if (response.result != platform::HttpResult::Success || !Counts(url, response.responseCode)) continue;
      status.hasInternet = true;
      // Whole milliseconds like a stopwatch; the slack absorbs the drift of summed frame times.
      status.latencyMs = static_cast<std::int64_t>(std::floor(elapsed * 1000.0 + 1e-6));
      break;
    }
    if (!status.hasInternet) status.error = "AllEndpointsFailed";
  }
  Apply(status);
}

void NetworkMonitor::Apply(const NetStatus& status) {
  // Compared before the fields are overwritten. They start as false, so a first check that finds
  // the device online raises a change and an offline one does not.
  const bool changed = status.hasLink != hasLink_ || status.hasInternet != hasInternet_;
  hasLink_ = status.hasLink;
  hasInternet_ = status.hasInternet;
  latencyMs_ = status.latencyMs;
  lastError_ = status.error;
  SetCurrent(status);
  // A handler may destroy this monitor at once.
  engine::WeakRef<NetworkMonitor> self(this);
  OnStatusUpdated.Invoke(status);
  // changed is a local and self is tested first, because after the previous raise the members may
  // no longer exist.
  if (changed && self) OnStatusChanged.Invoke(status);
}

}  // namespace tarn
