/*
 * Copies the bridge's ad and revenue records into the records the native instances raise or store.
 * Each function returns a new value and keeps no state.
 */
#include "framework/ads/mediation/native/native_event_mapping.h"

namespace tarn {

// The values are matched by position, so their order must follow the declaration of AdInfo. All
// its members have the same type, and two swapped texts would still compile.
AndroidSDK::AdInfo ToAdInfo(const NativeAdInfo& info) {
  return AndroidSDK::AdInfo{info.adUnitId,         info.headline,   info.body,     info.callToAction,
                info.advertiser,       info.store,      info.price,    info.mediationAdapter,
                info.responseId,       info.adSource,   info.adSourceId};
}

AndroidSDK::AdInfo ToAdInfo(const InterstitialInfo& info) {
  AndroidSDK::AdInfo mapped;
  mapped.adUnitId = info.adUnitId;
  mapped.mediationAdapter = info.mediationAdapter;
  mapped.responseId = info.responseId;
  mapped.adSource = info.adSource;
  return mapped;
}

AndroidSDK::AdValue ToAdValue(const NativeAdPaidInfo& paid) {
  return AndroidSDK::AdValue{static_cast<double>(paid.revenueMicros), paid.currencyCode, 0};
}

AndroidSDK::AdValue ToAdValue(const InterstitialPaidInfo& paid) {
  return AndroidSDK::AdValue{static_cast<double>(paid.revenueMicros), paid.currencyCode, 0};
}

LoadedAdSourceTexts SourceOf(const NativeAdInfo& info) {
  return LoadedAdSourceTexts{info.adSource, info.adSourceId, info.mediationAdapter};
}

}  // namespace tarn
