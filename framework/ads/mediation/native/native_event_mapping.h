#pragma once
// How the native instances turn a bridge wrapper's callbacks into their own events: the bridge's
// records become the instances' AndroidSDK::AdInfo and AndroidSDK::AdValue, built only when the instance's event has a
// subscriber. The forwarding handlers run on the Java side's thread and hold the instance's shared
// state, so a late callback after the instance is gone finds its events still there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/delegate.h"
#include "framework/ads/bridge/bridge_records.h"
#include "framework/ads/mediation/native/native_ad.h"

namespace tarn {

AndroidSDK::AdInfo ToAdInfo(const NativeAdInfo& info);
// The interstitial's description fills the four texts it has; the others stay absent.
AndroidSDK::AdInfo ToAdInfo(const InterstitialInfo& info);
// Micros as a floating-point number, unscaled; precision 0.
AndroidSDK::AdValue ToAdValue(const NativeAdPaidInfo& paid);
AndroidSDK::AdValue ToAdValue(const InterstitialPaidInfo& paid);
// The three texts a native instance records of a described ad.
LoadedAdSourceTexts SourceOf(const NativeAdInfo& info);

// The instance's event, holding the instance's shared state alive (an aliasing pointer into it).
template <class... Args>
using EventRef = std::shared_ptr<const ConcurrentEvent<Args...>>;

template <class Owner, class Event>
std::shared_ptr<const Event> EventRefOf(const std::shared_ptr<Owner>& owner, const Event& event) {
  return std::shared_ptr<const Event>(owner, &event);
}

// Forwards a described callback; note (may be empty) runs first, whether or not anyone listens.
template <class Info, class From>
engine::Subscription ForwardInfo(From& from, EventRef<const AndroidSDK::AdInfo*> to, std::function<void(const Info&)> note = {}) {
  return from.Subscribe([to = std::move(to), note = std::move(note)](const Info& info) {
    if (note) note(info);
    if (!to->HasListeners()) return;
    const AndroidSDK::AdInfo mapped = ToAdInfo(info);
    to->Invoke(&mapped);
  });
}

template <class Info, class Paid, class From>
engine::Subscription ForwardPaid(From& from, EventRef<const AndroidSDK::AdInfo*, const AndroidSDK::AdValue*> to,
                                 std::function<void(const Info&)> note = {}) {
  return from.Subscribe([to = std::move(to), note = std::move(note)](const Info& info, const Paid& paid) {
    if (note) note(info);
    if (!to->HasListeners()) return;
    const AndroidSDK::AdInfo mappedInfo = ToAdInfo(info);
    const AndroidSDK::AdValue mappedValue = ToAdValue(paid);
    to->Invoke(&mappedInfo, &mappedValue);
  });
}

template <class From>
engine::Subscription ForwardFailed(
    From& from, EventRef<const std::optional<std::string>&, std::int32_t, const std::optional<std::string>&> to) {
  return from.Subscribe([to = std::move(to)](const std::optional<std::string>& unit, std::int32_t code,
                                             const std::optional<std::string>& message) {
    to->Invoke(unit, code, message);
  });
}

template <class From>
engine::Subscription ForwardPlain(From& from, EventRef<> to) {
  return from.Subscribe([to = std::move(to)] { to->Invoke(); });
}

}  // namespace tarn
