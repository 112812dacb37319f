/*
 * Gives the ad SDK's enums fixed names and renders its responses and errors as JSON text. The
 * ToString methods build an object through the helpers and dump it with two-space indentation;
 * ordered_json keeps the keys as inserted, where plain json would sort them. The name functions
 * return views of string literals, so the results stay valid for the whole run. The simulator's
 * script reader matches text against some of these names, so changing one also changes what
 * scripts may contain.
 */
#include "platform/admob/google_mobile_ads.h"

#include <nlohmann/json.hpp>

namespace platform {

namespace {

// "Credentials" is an empty object, and "Ad Error" is the four-letter text "null", not a JSON
// null.
nlohmann::ordered_json AdapterResponseJson(const AdapterResponseInfo& a) {
  return nlohmann::ordered_json{{"Adapter", a.AdapterClassName},
                                {"Latency", a.LatencyMillis},
                                {"Ad Source Name", a.AdSourceName},
                                {"Ad Source ID", a.AdSourceId},
                                {"Ad Source Instance Name", a.AdSourceInstanceName},
                                {"Ad Source Instance ID", a.AdSourceInstanceId},
                                {"Credentials", nlohmann::ordered_json::object()},
                                {"Ad Error", "null"}};
}

nlohmann::ordered_json ResponseJson(const ResponseInfo& r) {
  nlohmann::ordered_json out;
  out["Response ID"] = r.GetResponseId();
  out["Mediation Adapter Class Name"] = r.GetMediationAdapterClassName();
  nlohmann::ordered_json responses = nlohmann::ordered_json::array();
  // An empty adapter class name is the sign that nothing loaded. Such a response prints an empty
  // "Adapter Responses" array and the text "null" as its loaded adapter; a loaded one prints the
  // same adapter in both places.
  const bool loaded = !r.GetMediationAdapterClassName().empty();
  if (loaded) responses.push_back(AdapterResponseJson(r.GetLoadedAdapterResponseInfo()));
  out["Adapter Responses"] = std::move(responses);
  out["Loaded Adapter Response"] =
      loaded ? AdapterResponseJson(r.GetLoadedAdapterResponseInfo()) : nlohmann::ordered_json("null");
  out["Response Extras"] = nlohmann::ordered_json::object();
  return out;
}

nlohmann::ordered_json ErrorJson(const AdError& e) {
  return nlohmann::ordered_json{{"Code", e.GetCode()}, {"Message", e.GetMessage()}, {"Domain", e.GetDomain()},
                                {"Cause", "null"}};
}

}  // namespace

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "AppOpen";
  }
  // Reached just for a number outside the enumerators. With no default label in the switch,
  // compilers can warn when a new enumerator lacks a case; the other name functions with a switch
  // work the same way.
  return "Interstitial";
}

std::string_view AdPositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "Top";
    case AdPosition::Bottom: return "Bottom";
    case AdPosition::TopLeft: return "TopLeft";
    case AdPosition::TopRight: return "TopRight";
    case AdPosition::BottomLeft: return "BottomLeft";
    case AdPosition::BottomRight: return "BottomRight";
    case AdPosition::Center: return "Center";
  }
  return "Bottom";
}

// Any value other than Ready counts as NotReady.
std::string_view AdapterStateName(AdapterState state) { return state == AdapterState::Ready ? "Ready" : "NotReady"; }

std::string_view MaxAdContentRatingName(MaxAdContentRating rating) {
  switch (rating) {
    case MaxAdContentRating::Unspecified: return "Unspecified";
    case MaxAdContentRating::G: return "G";
    case MaxAdContentRating::PG: return "PG";
    case MaxAdContentRating::T: return "T";
    case MaxAdContentRating::MA: return "MA";
  }
  return "Unspecified";
}

std::string_view TagName(TagForChildDirectedTreatment tag) {
  switch (tag) {
    case TagForChildDirectedTreatment::Unspecified: return "Unspecified";
    case TagForChildDirectedTreatment::False: return "False";
    case TagForChildDirectedTreatment::True: return "True";
  }
  return "Unspecified";
}

std::string_view TagName(TagForUnderAgeOfConsent tag) {
  switch (tag) {
    case TagForUnderAgeOfConsent::Unspecified: return "Unspecified";
    case TagForUnderAgeOfConsent::False: return "False";
    case TagForUnderAgeOfConsent::True: return "True";
  }
  return "Unspecified";
}

std::string_view AdValuePrecisionName(AdValuePrecision precision) {
  switch (precision) {
    case AdValuePrecision::Unknown: return "Unknown";
    case AdValuePrecision::Estimated: return "Estimated";
    case AdValuePrecision::PublisherProvided: return "PublisherProvided";
    case AdValuePrecision::Precise: return "Precise";
  }
  return "Unknown";
}

std::string ResponseInfo::ToString() const { return ResponseJson(*this).dump(2); }

std::string AdError::ToString() const { return ErrorJson(*this).dump(2); }

// Overrides the base version, so a load error held as an AdError reference still prints its
// response, appended after the four error keys.
std::string LoadAdError::ToString() const {
  nlohmann::ordered_json out = ErrorJson(*this);
  out["Response Info"] = ResponseJson(responseInfo_);
  return out.dump(2);
}

}  // namespace platform
