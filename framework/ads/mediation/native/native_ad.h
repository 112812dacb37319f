#pragma once
// What the native ad instances report about a loaded ad and its revenue, and the events that carry
// it. The instances raise their events on the Java side's callback thread; a subscriber that touches
// game state posts to the main thread first. These records are distinct from the framework's shared
// AdInfo and AdValueInfo that the ad event bus carries.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/ads/bridge/concurrent_event.h"

namespace tarn::AndroidSDK {

// One native ad as the SDK described it; any text may be absent.
struct AdInfo {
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

  // The loaded-info text the group logic passes on; the native SDK gives none.
  std::string GetInfo() const { return {}; }
};

// The revenue of one paid impression, still in micros of the currency.
struct AdValue {
  double revenueMicros = 0;
  std::optional<std::string> currencyCode;
  std::int32_t precisionType = 0;
};

}  // namespace tarn::AndroidSDK

namespace tarn {

// The loaded ad's source as the instances record it on the callback thread and read it on the main
// thread: three texts written and read together.
struct LoadedAdSourceTexts {
  std::optional<std::string> adSource;
  std::optional<std::string> adSourceId;
  std::optional<std::string> mediationAdapter;
};
using LoadedAdSource = CrossThreadValue<LoadedAdSourceTexts>;

}  // namespace tarn
