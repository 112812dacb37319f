/*
 * A log call decides under the lock between two ways: a direct send when Firebase is ready,
 * nothing is queued and no flush runs, otherwise the queue. A flush swaps the whole queue out,
 * sends it unlocked and repeats until it finds the queue empty; the flushing flag stays set
 * meanwhile, so later events line up behind it. SetReadinessSource ties that flush to the
 * readiness event. SDK calls and log lines happen after the lock is released.
 */
#include "framework/tracking/firebase_analytics_bridge.h"

#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

using CachedEvent = FirebaseAnalyticsBridge::CachedEvent;
using Parameters = std::vector<platform::Parameter>;

// The queue and its lock, the readiness source and the flush handler's subscription.
struct BridgeState {
  std::mutex syncRoot;
  // Guarded by syncRoot.
  std::deque<CachedEvent> pendingEvents;
  bool flushing = false;  // a flush is sending; new events queue behind it to keep their order
  std::size_t dropped = 0;
  FirebaseReadinessSource source;
  engine::Subscription onFirebaseInitialized;
};

// The state is created on first use and not deleted. A reset clears the fields in place, so
// references to the state and its mutex stay valid.
BridgeState& S() {
  static BridgeState* state = [] {
    auto* s = new BridgeState();
    engine::Statics::OnReset("tarn.firebase_analytics_bridge", [] {
      BridgeState& x = S();
      // Declared outside the locked block, so the old subscription is destroyed after syncRoot is
      // released.
      engine::Subscription old;
      {
        std::lock_guard lock(x.syncRoot);
        x.pendingEvents.clear();
        x.flushing = false;
        x.dropped = 0;
        x.source = {};
        old = std::move(x.onFirebaseInitialized);
      }
    });
    return s;
  }();
  return *state;
}

// Runs the source's callback while syncRoot is held. That callback must not call back into the
// bridge, because the mutex is not recursive. A missing callback means not ready.
bool CanSendImmediatelyLocked(const BridgeState& s) {
  return s.source.isFirebaseInitialized && s.source.isFirebaseInitialized();
}

void Debug(MessageFactory message) noexcept {
  NetFlowDebugSystem::Log(Layer::sys, Module::adslogic, "FirebaseAnalytics", message);
}

// An SDK failure must not reach the tracking call that produced the event.
void Send(std::string_view eventName, Parameters parameters) noexcept {
  try {
    platform::Sdks::FirebaseAnalytics().LogEventWithParameters(eventName, std::move(parameters));
  } catch (const std::exception& e) {
    engine::Debug::LogError([&] {
      return "[FirebaseAnalyticsBridge] LogEvent " + std::string(eventName) + " failed: " + e.what();
    });
  } catch (...) {
    engine::Debug::LogError([&] { return "[FirebaseAnalyticsBridge] LogEvent " + std::string(eventName) + " failed"; });
  }
}

// Null parameters stand for the overload without any: they are queued as an empty list, and the
// direct log line then has no params part.
void Log(std::string_view eventName, const Parameters* parameters) {
  if (eventName.empty()) return;
  BridgeState& s = S();
  bool direct = false;
  bool flushNow = false;
  // Copied under the lock for the log lines below, since other threads may have changed the queue
  // by then.
  std::size_t pending = 0;
  std::optional<std::string> droppedName;
  std::size_t droppedTotal = 0;
  {
    std::lock_guard lock(s.syncRoot);
    const bool ready = CanSendImmediatelyLocked(s);
    // All three conditions are needed: with a flush running or events waiting, a direct send would
    // overtake older events.
    if (ready && !s.flushing && s.pendingEvents.empty()) {
      direct = true;
    } else {
      s.pendingEvents.push_back(CachedEvent{std::string(eventName), parameters ? *parameters : Parameters()});
      // One event is added per call, so removing one restores the limit: 1000 waiting plus the new
      // one makes 1001, and the oldest goes.
      if (s.pendingEvents.size() > FirebaseAnalyticsBridge::MaxPendingEvents) {
        droppedName = std::move(s.pendingEvents.front().EventName);
        s.pendingEvents.pop_front();
        droppedTotal = ++s.dropped;
      }
      pending = s.pendingEvents.size();
      // Ready with events still queued (the readiness event came before the source was installed):
      // send the queue now, in order, rather than leave it behind the direct sends.
      flushNow = ready && !s.flushing;
    }
  }
  const std::size_t count = parameters ? parameters->size() : 0;
  if (direct) {
    Send(eventName, parameters ? *parameters : Parameters());
    if (parameters) {
      Debug([&] { return "event=" + std::string(eventName) + " params=" + std::to_string(count); });
    } else {
      Debug([&] { return "event=" + std::string(eventName); });
    }
    return;
  }
  if (droppedName) {
    NetFlowDebugSystem::Warn(Layer::sys, Module::adslogic, "FirebaseAnalytics", [&] {
      return "cached queue full: dropped oldest event=" + *droppedName + " dropped=" + std::to_string(droppedTotal) +
             " limit=" + std::to_string(FirebaseAnalyticsBridge::MaxPendingEvents);
    });
  }
  Debug([&] {
    return "cached event=" + std::string(eventName) + " params=" + std::to_string(count) +
           " pending=" + std::to_string(pending);
  });
  // Sends the event queued above too, on the caller's thread. If another thread began a flush in
  // between, this call returns and that flush takes the event.
  if (flushNow) FirebaseAnalyticsBridge::FlushPendingEvents();
}

}  // namespace

void FirebaseAnalyticsBridge::SetReadinessSource(FirebaseReadinessSource source) {
  BridgeState& s = S();
  engine::Subscription subscription;
  // Subscribes before taking the lock: a handler called during the subscription would itself need
  // syncRoot.
  if (source.subscribeFirebaseInitialized) subscription = source.subscribeFirebaseInitialized(&FlushPendingEvents);
  engine::Subscription old;
  {
    std::lock_guard lock(s.syncRoot);
    s.source = std::move(source);
    old = std::move(s.onFirebaseInitialized);
    s.onFirebaseInitialized = std::move(subscription);
  }
}

void FirebaseAnalyticsBridge::LogEvent(std::string_view eventName) { Log(eventName, nullptr); }

void FirebaseAnalyticsBridge::LogEvent(std::string_view eventName, const std::vector<platform::Parameter>& parameters) {
  Log(eventName, &parameters);
}

void FirebaseAnalyticsBridge::SetUserProperty(std::string_view propertyName, std::string_view value) {
  if (propertyName.empty()) return;
  try {
    platform::Sdks::FirebaseAnalytics().SetUserProperty(propertyName, value);
  } catch (const std::exception& e) {
    engine::Debug::LogError([&] {
      return "[FirebaseAnalyticsBridge] SetUserProperty " + std::string(propertyName) + " failed: " + e.what();
    });
  } catch (...) {
    engine::Debug::LogError(
        [&] { return "[FirebaseAnalyticsBridge] SetUserProperty " + std::string(propertyName) + " failed"; });
  }
  Debug([&] { return "property=" + std::string(propertyName) + " value=" + std::string(value); });
}

void FirebaseAnalyticsBridge::FlushPendingEvents() {
  BridgeState& s = S();
  std::deque<CachedEvent> batch;
  {
    std::lock_guard lock(s.syncRoot);
    // A second caller can leave, because the running flush checks the queue again before it ends.
    // An empty queue returns here without a log line.
    if (s.flushing || s.pendingEvents.empty()) return;
    s.flushing = true;
    batch.swap(s.pendingEvents);
  }
  std::size_t count = 0;
  for (;;) {
    // Send catches what the SDK throws, so a failed event does not stop the batch or leave
    // flushing set.
    for (CachedEvent& event : batch) Send(event.EventName, std::move(event.Parameters));
    count += batch.size();
    batch.clear();
    // Events logged while this batch was being sent queued behind it; they go next.
    std::lock_guard lock(s.syncRoot);
    // The test and the clearing of the flag share one lock. Otherwise an event could be queued
    // between them and wait with no flush to send it.
    if (s.pendingEvents.empty()) {
      s.flushing = false;
      break;
    }
    batch.swap(s.pendingEvents);
  }
  Debug([&] { return "flush cached events count=" + std::to_string(count); });
}

std::size_t FirebaseAnalyticsBridge::PendingCount() {
  BridgeState& s = S();
  std::lock_guard lock(s.syncRoot);
  return s.pendingEvents.size();
}

std::size_t FirebaseAnalyticsBridge::DroppedCount() {
  BridgeState& s = S();
  std::lock_guard lock(s.syncRoot);
  return s.dropped;
}

}  // namespace tarn
