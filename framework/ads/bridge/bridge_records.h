#pragma once
// What the native ad SDK reports about an ad and its revenue, read field by field from the Java objects
// its callbacks pass. Revenue stays in whole micros with the currency code, as it crossed the bridge.
// A null Java object gives a record with every field absent (numbers 0).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/android/java_bridge.h"

namespace tarn {

// An interstitial as its ad object describes it.
struct InterstitialInfo {
  std::optional<std::string> adUnitId;
  std::optional<std::string> mediationAdapter;
  std::optional<std::string> responseId;
  std::optional<std::string> adSource;

  // Calls getAdUnitId, getMediationAdapter, getResponseId, getAdSource; raises what a getter raises.
  static InterstitialInfo FromJava(const platform::JavaObjectRef& ad);
  bool operator==(const InterstitialInfo&) const = default;
};

// An interstitial's paid impression.
struct InterstitialPaidInfo {
  std::optional<std::string> adUnitId;
  std::int64_t revenueMicros = 0;
  std::optional<std::string> currencyCode;
  std::optional<std::string> mediationAdapter;
  std::optional<std::string> adSource;
  std::optional<std::string> responseId;

  // Calls getAdUnitId, getRevenueMicros (a Java long), getCurrencyCode, getMediationAdapter,
  // getAdSource, getResponseId.
  static InterstitialPaidInfo FromJava(const platform::JavaObjectRef& paidInfo);
  bool operator==(const InterstitialPaidInfo&) const = default;
};

// A native ad (banner, full screen, collapsible, pop-up) as its ad object describes it.
struct NativeAdInfo {
  std::optional<std::string> adUnitId;
  std::optional<std::string> headline;
  std::optional<std::string> body;
  std::optional<std::string> callToAction;
  std::optional<std::string> advertiser;
  std::optional<std::string> store;
  std::optional<std::string> price;
  std::optional<std::string> mediationAdapter;
  std::optional<std::string> responseId;
  std::optional<std::string> adSource;
  std::optional<std::string> adSourceId;
  // Never filled by the bridge.
  std::optional<std::int64_t> revenueMicros;
  std::optional<std::string> currencyCode;
  std::optional<std::int32_t> precisionType;

  // Calls the eleven getters (getAdUnitId ... getAdSourceId) in field order.
  static NativeAdInfo FromJava(const platform::JavaObjectRef& ad);
  bool operator==(const NativeAdInfo&) const = default;
};

// A native ad's paid impression.
struct NativeAdPaidInfo {
  std::int64_t revenueMicros = 0;
  std::optional<std::string> currencyCode;

  // Calls getRevenueMicros (a Java long) and getCurrencyCode.
  static NativeAdPaidInfo FromJava(const platform::JavaObjectRef& paidInfo);
  bool operator==(const NativeAdPaidInfo&) const = default;
};

}  // namespace tarn
