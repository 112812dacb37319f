/*
 * Turns the Java objects passed to ad callbacks into plain C++ records by calling their getters
 * over the bridge. Each FromJava starts from a default record, returns it at once for a null
 * object, and otherwise fills it through ReadTexts and, for revenue, Long. A getter that throws
 * ends the read, and the partly filled record is lost.
 */
#include "framework/ads/bridge/bridge_records.h"

#include <initializer_list>
#include <string_view>
#include <utility>

namespace tarn {

namespace {

using platform::JavaKind;

// Fills the record's text fields from their getters, in the order given.
template <class Record>
void ReadTexts(const platform::JavaObjectRef& o, Record& record,
               std::initializer_list<std::pair<std::string_view, std::optional<std::string> Record::*>> fields) {
  // Each pair joins a getter name to a pointer to member, so one loop serves all record types. A
  // wrong pairing of two text fields still compiles, so check both halves when adding one.
  for (const auto& [getter, field] : fields) record.*field = o->Call(getter, JavaKind::String).asString();
}

std::int64_t Long(const platform::JavaObjectRef& o, std::string_view getter) {
  return o->Call(getter, JavaKind::Long).asLong();
}

}  // namespace

InterstitialInfo InterstitialInfo::FromJava(const platform::JavaObjectRef& ad) {
  InterstitialInfo info;
  if (!ad) return info;
  ReadTexts(ad, info,
            {{"getAdUnitId", &InterstitialInfo::adUnitId},
             {"getMediationAdapter", &InterstitialInfo::mediationAdapter},
             {"getResponseId", &InterstitialInfo::responseId},
             {"getAdSource", &InterstitialInfo::adSource}});
  return info;
}

InterstitialPaidInfo InterstitialPaidInfo::FromJava(const platform::JavaObjectRef& paidInfo) {
  using P = InterstitialPaidInfo;
  P paid;
  if (!paidInfo) return paid;
  ReadTexts(paidInfo, paid, {{"getAdUnitId", &P::adUnitId}});
  // Revenue is read between two ReadTexts calls to keep the getter order the header promises: unit
  // id, revenue, currency code, then the rest.
  paid.revenueMicros = Long(paidInfo, "getRevenueMicros");
  ReadTexts(paidInfo, paid,
            {{"getCurrencyCode", &P::currencyCode},
             {"getMediationAdapter", &P::mediationAdapter},
             {"getAdSource", &P::adSource},
             {"getResponseId", &P::responseId}});
  return paid;
}

NativeAdInfo NativeAdInfo::FromJava(const platform::JavaObjectRef& ad) {
  using N = NativeAdInfo;
  N info;
  if (!ad) return info;
  // The record's revenue, currency and precision fields are left out here and so stay absent; a
  // native ad's revenue arrives in NativeAdPaidInfo instead.
  ReadTexts(ad, info,
            {{"getAdUnitId", &N::adUnitId},
             {"getHeadline", &N::headline},
             {"getBody", &N::body},
             {"getCallToAction", &N::callToAction},
             {"getAdvertiser", &N::advertiser},
             {"getStore", &N::store},
             {"getPrice", &N::price},
             {"getMediationAdapter", &N::mediationAdapter},
             {"getResponseId", &N::responseId},
             {"getAdSource", &N::adSource},
             {"getAdSourceId", &N::adSourceId}});
  return info;
}

NativeAdPaidInfo NativeAdPaidInfo::FromJava(const platform::JavaObjectRef& paidInfo) {
  NativeAdPaidInfo paid;
  if (!paidInfo) return paid;
  // The number is taken over unscaled: 1500000 micros stays 1500000, meaning 1.5 units of the
  // currency read next.
  paid.revenueMicros = Long(paidInfo, "getRevenueMicros");
  ReadTexts(paidInfo, paid, {{"getCurrencyCode", &NativeAdPaidInfo::currencyCode}});
  return paid;
}

}  // namespace tarn
