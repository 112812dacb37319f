#pragma once
// The counters and last values a group controller keeps about its ad unit: FSMetric for full-screen
// groups, RectMetric for view groups. Times are real seconds since start (they run on while the game
// is paused); durations are whole milliseconds, truncated. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

// Loads, impressions and last SDK texts of a full-screen group; a fresh value is the reset state.
struct FSMetric {
  std::int32_t requestCount = 0;
  std::int32_t loadSuccessCount = 0;
  std::int32_t loadFailCount = 0;
  // Real time of the newest load request.
  float startLoadTime = 0;
  // From the newest request to its result; 0 while it is pending.
  std::int32_t loadTimeMs = 0;
  std::int32_t totalImpression = 0;
  double totalRevenue = 0;
  // Placement of the last show request that named one; written by the controller.
  std::string lastPos;
  std::string lastAdSource;
  std::string lastLoadedInfo;
  std::string lastLoadedError;
  std::string lastShownError;

  void Request();
  void Loaded(std::string_view loadedInfo, std::string_view adSource);
  void LoadFailed(std::string_view errorMessage);
  void Displayed(std::string_view adSource);
  void DisplayFailed(std::string_view adSource, std::string_view errorMessage);
  void RevenuePaid(double revenue, std::string_view adSource);
};

// Loads, refreshes, clicks and revenue of a view group. A view loads once and the SDK refreshes it by
// itself, so every result after the first success counts as a refresh.
struct RectMetric {
  std::int32_t requestCount = 0;
  std::int32_t loadedCountTotal = 0;
  std::int32_t loadFailedCountTotal = 0;
  // Failures before the first success.
  std::int32_t initialFailCount = 0;
  // Successes and failures after the first success.
  std::int32_t refreshLoadedCount = 0;
  std::int32_t refreshFailCount = 0;
  std::int32_t clickCount = 0;
  // Real time of the first request since the last reset; 0 until then.
  float firstRequestTime = 0;
  bool hasFirstResult = false;
  std::int32_t firstResultLoadTimeMs = 0;
  bool hasFirstSuccess = false;
  std::int32_t firstSuccessLoadTimeMs = 0;
  float lastResultTime = 0;
  // Between the last two results (for the first result: from the first request).
  std::int32_t lastResultDeltaMs = 0;
  // The same value; the load time of the view's event records.
  std::int32_t currentResultLoadTimeMs = 0;
  // Never cleared by an empty ad source.
  std::string lastAdSource;
  std::string lastLoadedInfo;
  std::string lastLoadedError;
  bool lastResultIsSuccess = false;
  std::int32_t impressionCount = 0;
  double totalRevenue = 0;
  double lastRevenue = 0;
  std::string lastCurrencyCode;

  void OnRequest();
  void OnLoaded(std::string_view loadedInfo, std::string_view adSource);
  void OnLoadFailed(std::string_view errorMessage);
  void OnClicked(std::string_view adSource);
  void OnPaid(double revenue, std::string_view currencyCode, std::string_view adSource);

 private:
  void OnResultArrivedInternal(bool success);
};

}  // namespace tarn
