/*
 * Holds one multicast event per ad lifecycle step in a single Bus and hands out references to
 * them. The accessors go through B(), which builds the bus on first use and registers a statics
 * reset that empties the events but keeps the object. A reference taken from an accessor thus
 * stays valid across a reset, while the handlers added before it are gone. Nothing here raises an
 * event: callers subscribe and invoke on the returned reference.
 */
#include "framework/ads/api/net_event_system.h"

#include "engine/core/statics.h"

namespace tarn {

namespace {

// Storage of every event of the bus.
struct Bus {
  engine::Event<> onAdCoreInitCompleted;
  engine::Event<AdInfo> onFsRequest;
  engine::Event<AdInfo> onFsLoaded;
  engine::Event<AdInfo, std::string> onFsLoadFailed;
  engine::Event<AdInfo> onFsBeforeOpen;
  engine::Event<AdInfo> onFsDisplayed;
  engine::Event<AdInfo> onFsClosed;
  engine::Event<AdInfo> onFsClicked;
  engine::Event<AdInfo, AdValueInfo> onFsPaid;
  engine::Event<AdInfo> onFsRewarded;
  engine::Event<AdInfo> onFsShowFailed;
  engine::Event<AdInfo> onRectRequest;
  engine::Event<AdInfo> onRectLoaded;
  // Carries an integer ahead of the text, unlike onFsLoadFailed, so one handler cannot serve both
  // failures.
  engine::Event<AdInfo, std::int32_t, std::string> onRectLoadFailed;
  engine::Event<AdInfo, bool> onRectViewActivated;
  engine::Event<AdInfo> onRectDisplayed;
  engine::Event<AdInfo> onRectHidden;
  engine::Event<AdInfo> onRectClicked;
  engine::Event<AdInfo, AdValueInfo> onRectPaid;

  // Has to name each event above: one left out would carry its handlers past a statics reset. A
  // new event needs its field, a line here and an accessor below.
  void Clear() {
    onAdCoreInitCompleted.Clear();
    onFsRequest.Clear();
    onFsLoaded.Clear();
    onFsLoadFailed.Clear();
    onFsBeforeOpen.Clear();
    onFsDisplayed.Clear();
    onFsClosed.Clear();
    onFsClicked.Clear();
    onFsPaid.Clear();
    onFsRewarded.Clear();
    onFsShowFailed.Clear();
    onRectRequest.Clear();
    onRectLoaded.Clear();
    onRectLoadFailed.Clear();
    onRectViewActivated.Clear();
    onRectDisplayed.Clear();
    onRectHidden.Clear();
    onRectClicked.Clear();
    onRectPaid.Clear();
  }
};

// Never freed: subscriptions of objects destroyed at exit may still reach it.
Bus& B() {
  static Bus* bus = [] {
    auto* b = new Bus();
    // Registered inside the initialiser so that it happens once. The callback may call B() because
    // it runs at a later reset, when the pointer is set; calling B() during this initialiser would
    // re-enter it, which is undefined behaviour.
    engine::Statics::OnReset("tarn.net_event_system", [] { B().Clear(); });
    return b;
  }();
  return *bus;
}

}  // namespace

engine::Event<>& NetEventSystem::OnAdCoreInitCompleted() { return B().onAdCoreInitCompleted; }
engine::Event<AdInfo>& NetEventSystem::OnFsRequest() { return B().onFsRequest; }
engine::Event<AdInfo>& NetEventSystem::OnFsLoaded() { return B().onFsLoaded; }
engine::Event<AdInfo, std::string>& NetEventSystem::OnFsLoadFailed() { return B().onFsLoadFailed; }
engine::Event<AdInfo>& NetEventSystem::OnFsBeforeOpen() { return B().onFsBeforeOpen; }
engine::Event<AdInfo>& NetEventSystem::OnFsDisplayed() { return B().onFsDisplayed; }
engine::Event<AdInfo>& NetEventSystem::OnFsClosed() { return B().onFsClosed; }
engine::Event<AdInfo>& NetEventSystem::OnFsClicked() { return B().onFsClicked; }
engine::Event<AdInfo, AdValueInfo>& NetEventSystem::OnFsPaid() { return B().onFsPaid; }
engine::Event<AdInfo>& NetEventSystem::OnFsRewarded() { return B().onFsRewarded; }
engine::Event<AdInfo>& NetEventSystem::OnFsShowFailed() { return B().onFsShowFailed; }
engine::Event<AdInfo>& NetEventSystem::OnRectRequest() { return B().onRectRequest; }
engine::Event<AdInfo>& NetEventSystem::OnRectLoaded() { return B().onRectLoaded; }
engine::Event<AdInfo, std::int32_t, std::string>& NetEventSystem::OnRectLoadFailed() { return B().onRectLoadFailed; }
engine::Event<AdInfo, bool>& NetEventSystem::OnRectViewActivated() { return B().onRectViewActivated; }
engine::Event<AdInfo>& NetEventSystem::OnRectDisplayed() { return B().onRectDisplayed; }
engine::Event<AdInfo>& NetEventSystem::OnRectHidden() { return B().onRectHidden; }
engine::Event<AdInfo>& NetEventSystem::OnRectClicked() { return B().onRectClicked; }
engine::Event<AdInfo, AdValueInfo>& NetEventSystem::OnRectPaid() { return B().onRectPaid; }

}  // namespace tarn
