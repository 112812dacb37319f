#pragma once
// The records the ad events carry, the labels written into them and the callback shapes of the ad
// operations.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/delegate.h"

namespace tarn {

// One ad as its group reports it on the event bus; a value, copied into every raise.
struct AdInfo {
  std::string id;
  std::string adtype;
  std::string mediation;
  std::string adSource;
  std::string group;
  std::string pos;
  std::int32_t loadTime = 0;
  std::string extra;

  bool operator==(const AdInfo&) const = default;
};

// The revenue of one paid impression, in units of the currency (not micros).
struct AdValueInfo {
  double adRevenue = 0;
  std::string currencyCode;

  bool operator==(const AdValueInfo&) const = default;
};

// The labels written into AdInfo; listeners compare them byte for byte.
struct Tarn_ConstValue {
  static constexpr std::string_view mediation_max = "applovin_max_sdk";
  static constexpr std::string_view mediation_admob = "admob_sdk";
  static constexpr std::string_view mediation_android = "android_sdk";
  static constexpr std::string_view adtype_fa = "Interstitial";
  static constexpr std::string_view adtype_rw = "Rewarded";
  static constexpr std::string_view adtype_ao = "AppOpen";
  static constexpr std::string_view adtype_bn = "Banner";
  static constexpr std::string_view adtype_mrec = "Mrec";
  static constexpr std::string_view adtype_pu = "PopUp";
  static constexpr std::string_view adtype_cl = "Collap";
};

// A callback without arguments (completion, before-show, reward); may be empty.
using AdAction = std::function<void()>;

// A handler with an identity, so sets and unsubscription can tell two handlers apart: the same
// member function on the same object (or the same free function) is the same handler.
template <class... A>
struct KeyedHandler {
  engine::HandlerKey key;
  std::function<void(A...)> fn;

  KeyedHandler() = default;
  KeyedHandler(engine::HandlerKey k, std::function<void(A...)> f) : key(k), fn(std::move(f)) {}

  template <class C>
  static KeyedHandler Of(C* target, void (C::*method)(A...)) {
    return KeyedHandler(engine::HandlerKey::Of(target, method), [target, method](A... a) { (target->*method)(a...); });
  }
  static KeyedHandler Of(void (*fn)(A...)) { return KeyedHandler(engine::HandlerKey::Of(fn), fn); }

  // An empty handler is ignored wherever one is passed.
  explicit operator bool() const { return static_cast<bool>(fn) && !key.empty(); }
  bool SameAs(const KeyedHandler& other) const { return key == other.key; }
};

}  // namespace tarn
