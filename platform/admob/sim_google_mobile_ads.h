#pragma once
// The simulated Google Mobile Ads SDK: scripted start-up, loads, preloader pools and shows, answered on
// the SDK's own thread ("GoogleMobileAds") after scripted latencies of real time; every call and every
// answer is recorded in SdkCalls under "GoogleMobileAds".
//
// Scenario section "admob" (every key optional; absent keys keep the current value):
//   "initialize": {
//     "latency":  seconds before MobileAds.Initialize answers (default 0.5)
//     "outcome":  "ok" (default) | "null" (the answer carries no status) | "never"
//     "adapters": {"class name": "Ready" | "NotReady" | {"state": .., "description": .., "latency": ms}}
//                 replaces the adapter map (default {"com.google.android.gms.ads.MobileAds": "Ready"})
//   }
//   "default": the unit script of every unit not listed under "units" (keys below)
//   "units":   {"<ad unit id>": {unit script keys}, ...}: replaces the per-unit scripts; each starts
//              from "default" (as it stands after this section) and overrides the keys it gives
// Unit script keys:
//   "fill":             true (default): loads succeed; false: they fail with the error below
//   "latency":          seconds from a load (or a preloader slot) to its answer (default 1.0)
//   "nullResult":       true: the load answers with neither an ad nor an error
//   "errorCode", "errorMessage": the load error (default 3, "No fill.")
//   "adSource", "adSourceId", "adapter": the response info of loaded ads (default "AdMob Network",
//                       "5450213213286189855", "com.google.ads.mediation.admob.AdMobAdapter")
//   "paid":             whether a shown ad raises its paid event (default true)
//   "revenueMicros":    the paid value in micros (default 2000); null: the event carries no value
//   "currency":         default "USD"; "precision": "Unknown" | "Estimated" (default) |
//                       "PublisherProvided" | "Precise"
//   "openLatency":      seconds from Show to opened, impression and paid (default 0.2)
//   "clickAfter":       seconds after opening when the user clicks; null (default): no click
//   "closeAfter":       seconds after opening when the user closes the ad (default 3); null: never
//   "rewardAfter":      rewarded: seconds after opening when the reward is earned (default 2); earned
//                       only when not after the close
//   "rewardType", "rewardAmount": the reward (default "Reward", 10)
//   "showFails":        true: Show fails (after openLatency) with the show error below
//   "showDropped":      true: Show is taken and then nothing happens: the ad neither opens nor fails
//   "showErrorCode", "showErrorMessage": default 0, "Internal error."; "showErrorNull": true: the
//                       failure event carries no error
//   "failLoads":        banner views: the unit's first N load answers (counted over all its views)
//                       fail with the load error, later ones follow "fill" (default 0)
//   "refresh":          banner views: seconds between automatic refreshes of a loaded view; null
//                       (default): the view never refreshes
// Banner and MREC views (CreateBannerView) load with the unit's script; a visible view with a fresh
// ad raises paid after "openLatency" (once per loaded ad) and a click "clickAfter" seconds later.
// The ad inspector closes on the SDK's thread after the initialize latency, with the script's
// adInspectorError (tests only) or none. Scripts are read when a call is made, so a test may change them
// between calls. Showing an ad twice
// fails with code 1 "The ad has already been shown."; showing a destroyed ad with code 2 "The ad is not
// ready."; loading an empty unit id fails with code 1 "Invalid request: the ad unit ID is empty."
// Preloader pools fill their buffer one load per slot; a taken ad is replaced by a new load; a take
// that leaves no ready ad raises ads-exhausted; a failed slot stays empty until the next take.
// Records handed to callbacks by pointer are scrubbed and freed when the callback returns.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/admob/google_mobile_ads.h"

namespace platform {

// How one ad unit loads and how its ads behave on screen.
struct AdmobUnitScript {
  bool fill = true;
  double latency = 1.0;
  bool nullResult = false;
  int errorCode = 3;
  std::string errorMessage = "No fill.";
  std::string adSourceName = "AdMob Network";
  std::string adSourceId = "5450213213286189855";
  std::string adapterClassName = "com.google.ads.mediation.admob.AdMobAdapter";
  bool paid = true;
  std::optional<std::int64_t> revenueMicros = 2000;
  std::string currencyCode = "USD";
  AdValuePrecision precision = AdValuePrecision::Estimated;
  double openLatency = 0.2;
  std::optional<double> clickAfter;
  std::optional<double> closeAfter = 3.0;
  double rewardAfter = 2.0;
  std::string rewardType = "Reward";
  double rewardAmount = 10;
  bool showFails = false;
  bool showDropped = false;
  int showErrorCode = 0;
  std::string showErrorMessage = "Internal error.";
  bool showErrorNull = false;
  int failLoads = 0;
  std::optional<double> refresh;
};

// How MobileAds.Initialize answers.
enum class AdmobInitOutcome { Ok, Null, Never };

struct AdmobInitScript {
  double latency = 0.5;
  AdmobInitOutcome outcome = AdmobInitOutcome::Ok;
  std::map<std::string, AdapterStatus> adapters{
      {"com.google.android.gms.ads.MobileAds", AdapterStatus{AdapterState::Ready, "", 0}}};
};

struct GoogleMobileAdsScript {
  AdmobInitScript initialize;
  // The error the ad inspector closes with; none: it closes cleanly.
  std::optional<AdError> adInspectorError;
  AdmobUnitScript defaults;
  std::map<std::string, AdmobUnitScript> units;

  // The unit's own script, else the default one.
  const AdmobUnitScript& ForUnit(const std::string& adUnitId) const;
};

// The simulation behind IGoogleMobileAds.
class SimGoogleMobileAds final : public IGoogleMobileAds {
 public:
  static constexpr std::string_view kSdk = "GoogleMobileAds";

  SimGoogleMobileAds();
  ~SimGoogleMobileAds() override;
  SimGoogleMobileAds(const SimGoogleMobileAds&) = delete;
  SimGoogleMobileAds& operator=(const SimGoogleMobileAds&) = delete;

  void Initialize(std::function<void(const InitializationStatus* status)> onInitialized) override;
  void SetRequestConfiguration(const RequestConfiguration& configuration) override;
  RequestConfiguration GetRequestConfiguration() override;
  void SetiOSAppPauseOnBackground(bool pause) override;
  void OpenAdInspector(std::function<void(const AdError* error)> onClosed) override;
  void ExecuteInUpdate(std::function<void()> action) override;
  void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback<InterstitialAd> callback) override;
  void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request, LoadCallback<RewardedAd> callback) override;
  void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request, LoadCallback<AppOpenAd> callback) override;
  AdPreloader& Preloader(AdFormat format) override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;

  void SetScript(GoogleMobileAdsScript script);
  GoogleMobileAdsScript script() const;
  // Changes one unit's script (starting from the default one when the unit has none).
  void SetUnitScript(const std::string& adUnitId, AdmobUnitScript unit);
  // Reads the "admob" section; raises platform::ScriptError.
  void Configure(const nlohmann::json& section);
  // Script back to defaults, request configuration cleared, every pool dropped.
  void Reset();

  struct State;
  class SimPreloader;

 private:
  template <class Ad, class Impl>
  void Load(const std::string& adUnitId, LoadCallback<Ad> callback);

  // Shared with queued work and with the ads, which may outlive this object.
  std::shared_ptr<State> state_;
  std::unique_ptr<SimPreloader> preloaders_[3];
};

}  // namespace platform
