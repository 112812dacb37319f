#pragma once
// The static event bus of the ad framework: one multicast event per ad lifecycle step, raised by
// whoever runs the ads and heard by the hub, the channels, the fallback groups and the launch.
//
// Full-screen formats use the OnFs events, view formats the OnRect ones. Handlers are called in
// subscription order, synchronously, on the main thread; each gets its own copy of the records.
// Subscribers hold the engine::Subscription that Subscribe answers (or Add/Remove with an identity).
// The events live for the whole run; a statics reset empties them.

#include <cstdint>
#include <string>

#include "engine/core/delegate.h"
#include "framework/ads/api/ad_records.h"

namespace tarn {

// The ad lifecycle events, one static multicast event each.
class NetEventSystem {
 public:
  // The chosen ad core has its back-ends ready (the no-op core raises it at once).
  static engine::Event<>& OnAdCoreInitCompleted();

  static engine::Event<AdInfo>& OnFsRequest();
  static engine::Event<AdInfo>& OnFsLoaded();
  static engine::Event<AdInfo, std::string>& OnFsLoadFailed();
  static engine::Event<AdInfo>& OnFsBeforeOpen();
  static engine::Event<AdInfo>& OnFsDisplayed();
  // Raised before the show's completion action runs.
  static engine::Event<AdInfo>& OnFsClosed();
  static engine::Event<AdInfo>& OnFsClicked();
  // Raised after the revenue was tracked.
  static engine::Event<AdInfo, AdValueInfo>& OnFsPaid();
  static engine::Event<AdInfo>& OnFsRewarded();
  // On a network failure, raised after the show's completion action.
  static engine::Event<AdInfo>& OnFsShowFailed();

  static engine::Event<AdInfo>& OnRectRequest();
  static engine::Event<AdInfo>& OnRectLoaded();
  static engine::Event<AdInfo, std::int32_t, std::string>& OnRectLoadFailed();
  // The bool tells whether the view held a loaded ad when it was activated.
  static engine::Event<AdInfo, bool>& OnRectViewActivated();
  static engine::Event<AdInfo>& OnRectDisplayed();
  static engine::Event<AdInfo>& OnRectHidden();
  static engine::Event<AdInfo>& OnRectClicked();
  static engine::Event<AdInfo, AdValueInfo>& OnRectPaid();
};

}  // namespace tarn
