#include "framework/ads/bridge/bridge_records.h"

namespace tarn {

namespace {

using platform::JavaKind;

std::optional<std::string> Text(const platform::JavaObjectRef& o, std::string_view getter) {
  return o->Call(getter, JavaKind::String).asString();
}

std::int64_t Long(const platform::JavaObjectRef& o, std::string_view getter) {
  return o->Call(getter, JavaKind::Long).asLong();
}

}  // namespace

InterstitialInfo InterstitialInfo::FromJava(const platform::JavaObjectRef& ad) {
  InterstitialInfo info;
  if (!ad) return info;
  info.adUnitId = Text(ad, "getAdUnitId");
  info.mediationAdapter = Text(ad, "getMediationAdapter");
  info.responseId = Text(ad, "getResponseId");
  info.adSource = Text(ad, "getAdSource");
  return info;
}

InterstitialPaidInfo InterstitialPaidInfo::FromJava(const platform::JavaObjectRef& paidInfo) {
  InterstitialPaidInfo paid;
  if (!paidInfo) return paid;
  paid.adUnitId = Text(paidInfo, "getAdUnitId");
  paid.revenueMicros = Long(paidInfo, "getRevenueMicros");
  paid.currencyCode = Text(paidInfo, "getCurrencyCode");
  paid.mediationAdapter = Text(paidInfo, "getMediationAdapter");
  paid.adSource = Text(paidInfo, "getAdSource");
  paid.responseId = Text(paidInfo, "getResponseId");
  return paid;
}

NativeAdInfo NativeAdInfo::FromJava(const platform::JavaObjectRef& ad) {
  NativeAdInfo info;
  if (!ad) return info;
  info.adUnitId = Text(ad, "getAdUnitId");
  info.headline = Text(ad, "getHeadline");
  info.body = Text(ad, "getBody");
  info.callToAction = Text(ad, "getCallToAction");
  info.advertiser = Text(ad, "getAdvertiser");
  info.store = Text(ad, "getStore");
  info.price = Text(ad, "getPrice");
  info.mediationAdapter = Text(ad, "getMediationAdapter");
  info.responseId = Text(ad, "getResponseId");
  info.adSource = Text(ad, "getAdSource");
  info.adSourceId = Text(ad, "getAdSourceId");
  return info;
}

NativeAdPaidInfo NativeAdPaidInfo::FromJava(const platform::JavaObjectRef& paidInfo) {
  NativeAdPaidInfo paid;
  if (!paidInfo) return paid;
  paid.revenueMicros = Long(paidInfo, "getRevenueMicros");
  paid.currencyCode = Text(paidInfo, "getCurrencyCode");
  return paid;
}

}  // namespace tarn
