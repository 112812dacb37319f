/*
 * Updates the counters, durations and last texts of an ad unit as its requests, results, clicks
 * and payments come in. A request stamps the real time and a later result measures against that
 * stamp, so the request must be recorded first. FSMetric times each load from its newest request.
 * RectMetric keeps its first request time and sends successes and failures through one shared step
 * that works out the timing and sorts them into initial failures, first success and refreshes.
 */
#include "framework/ads/mediation/base/metrics.h"

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/text/rounding.h"

namespace tarn {

namespace {

float Now() { return engine::Time::realtimeSinceStartup(); }

// Whole milliseconds from earlier to later, truncated, kept inside the 32-bit range.
std::int32_t MsBetween(float earlier, float later) {
  // Widened before subtracting to avoid float rounding in the product: 0.125 to 0.625 gives 500.
  const double ms = (static_cast<double>(later) - static_cast<double>(earlier)) * 1000.0;
  return std::isfinite(ms) ? engine::text::SaturateToInt(ms) : 0;
}

}  // namespace

void FSMetric::Request() {
  startLoadTime = Now();
  loadTimeMs = 0;
  ++requestCount;
  lastAdSource.clear();
  lastLoadedInfo.clear();
}

void FSMetric::Loaded(std::string_view loadedInfo, std::string_view adSource) {
  ++loadSuccessCount;
  loadTimeMs = MsBetween(startLoadTime, Now());
  lastLoadedInfo = loadedInfo;
  lastLoadedError.clear();
  lastAdSource = adSource;
}

void FSMetric::LoadFailed(std::string_view errorMessage) {
  ++loadFailCount;
  loadTimeMs = MsBetween(startLoadTime, Now());
  lastLoadedInfo.clear();
  lastLoadedError = errorMessage;
  lastAdSource.clear();
}

// Unlike RectMetric, an empty source replaces the stored one here.
void FSMetric::Displayed(std::string_view adSource) { lastAdSource = adSource; }

void FSMetric::DisplayFailed(std::string_view adSource, std::string_view errorMessage) {
  lastShownError = errorMessage;
  lastAdSource = adSource;
}

void FSMetric::RevenuePaid(double revenue, std::string_view adSource) {
  ++totalImpression;
  totalRevenue += revenue;
  lastAdSource = adSource;
}

void RectMetric::OnRequest() {
  ++requestCount;
  // Zero means no request yet, so later requests keep the first stamp.
  if (firstRequestTime <= 0) firstRequestTime = Now();
  lastResultIsSuccess = false;
  lastLoadedInfo.clear();
  lastLoadedError.clear();
}

void RectMetric::OnLoaded(std::string_view loadedInfo, std::string_view adSource) {
  ++loadedCountTotal;
  lastLoadedInfo = loadedInfo;
  lastLoadedError.clear();
  if (!adSource.empty()) lastAdSource = adSource;
  OnResultArrivedInternal(true);
}

void RectMetric::OnLoadFailed(std::string_view errorMessage) {
  ++loadFailedCountTotal;
  lastLoadedInfo.clear();
  lastLoadedError = errorMessage;
  OnResultArrivedInternal(false);
}

void RectMetric::OnClicked(std::string_view adSource) {
  ++clickCount;
  if (!adSource.empty()) lastAdSource = adSource;
}

void RectMetric::OnPaid(double revenue, std::string_view currencyCode, std::string_view adSource) {
  ++impressionCount;
  totalRevenue += revenue;
  lastRevenue = revenue;
  lastCurrencyCode = currencyCode;
  if (!adSource.empty()) lastAdSource = adSource;
}

// With a first request at 10 s, a failure at 12 s and a success at 13 s, the deltas are 2000 and
// 1000, firstSuccessLoadTimeMs is 3000 and initialFailCount is 1.
void RectMetric::OnResultArrivedInternal(bool success) {
  lastResultIsSuccess = success;
  const float now = Now();
  std::int32_t delta = 0;
  if (hasFirstResult) {
    delta = lastResultTime > 0 ? MsBetween(lastResultTime, now) : 0;
  } else {
    hasFirstResult = true;
    delta = firstRequestTime > 0 ? MsBetween(firstRequestTime, now) : 0;
    firstResultLoadTimeMs = delta;
  }
  lastResultDeltaMs = delta;
  currentResultLoadTimeMs = delta;
  // Overwritten only after delta has been taken from the previous value.
  lastResultTime = now;

  if (success) {
    if (!hasFirstSuccess) {
      hasFirstSuccess = true;
      firstSuccessLoadTimeMs = firstRequestTime > 0 ? MsBetween(firstRequestTime, now) : 0;
      // Leaves before the refresh counter, as the first success is not a refresh.
      return;
    }
    ++refreshLoadedCount;
  } else if (hasFirstSuccess) {
    ++refreshFailCount;
  } else {
    ++initialFailCount;
  }
}

}  // namespace tarn
