#pragma once
// The simulated AppLovin MAX SDK: scripted start, loads, shows and views, answered on the SDK's own
// thread ("AppLovinMax") after scripted latencies of real time; every call and every answer is
// recorded in SdkCalls under "AppLovinMax".
//
// Scenario section "max" (every key optional; absent keys keep the current value):
//   "initialize": {"latency": seconds before the SDK-initialised event (default 0.5),
//                  "outcome": "ok" (default) | "never"}
//   "density":    the screen density the SDK reports (default: the screen's dpi / 160); "fail": the
//                 query raises
//   "default":    the unit script of every unit not listed under "units" (keys below)
//   "units":      {"<ad unit id>": {unit script keys}, ...}: replaces the per-unit scripts; each starts
//                 from "default" and overrides the keys it gives
// Unit script keys:
//   "fill": true (default) | false; "latency": seconds to a load answer (default 1.0)
//   "failLoads": the unit's first N load answers fail (default 0)
//   "errorCode", "errorMessage": the load error (default 204, "No Fill")
//   "network": the network name of loaded ads (default "AppLovin"); "revenue": US dollars per
//              impression (default 0.0042)
//   "openLatency": seconds from a show to displayed and revenue (default 0.2)
//   "clickAfter": seconds after displayed when the user clicks; null (default): never
//   "closeAfter": seconds after displayed when the ad is hidden (default 3)
//   "rewardAfter": rewarded: seconds after displayed when the reward is received (default 2), only
//                  when not after the close; "rewardLabel", "rewardAmount": default "coins", 10
//   "showFails": true: a show fails with "showErrorCode", "showErrorMessage" (default -23,
//                "Display failed")
//   "refresh": views: seconds between automatic refreshes; null (default): none
// A full-screen unit holds at most one loaded ad; showing takes it. Showing with nothing loaded fails
// with code -24 "No ad ready". Views load when created and raise revenue when visible with a fresh ad.
// Records handed to callbacks by pointer are freed when the callback returns.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/max/max_sdk.h"

namespace platform {

struct MaxUnitScript {
  bool fill = true;
  double latency = 1.0;
  int failLoads = 0;
  int errorCode = 204;
  std::string errorMessage = "No Fill";
  std::string network = "AppLovin";
  double revenue = 0.0042;
  double openLatency = 0.2;
  std::optional<double> clickAfter;
  std::optional<double> closeAfter = 3.0;
  double rewardAfter = 2.0;
  std::string rewardLabel = "coins";
  int rewardAmount = 10;
  bool showFails = false;
  int showErrorCode = -23;
  std::string showErrorMessage = "Display failed";
  std::optional<double> refresh;
};

struct MaxSdkScript {
  double initLatency = 0.5;
  bool initNever = false;
  // None: the screen's dpi / 160.
  std::optional<float> density;
  bool densityFails = false;
  MaxUnitScript defaults;
  std::map<std::string, MaxUnitScript> units;

  const MaxUnitScript& ForUnit(const std::string& adUnitId) const;
};

// The simulation behind IMaxSdk.
class SimMaxSdk final : public IMaxSdk {
 public:
  static constexpr std::string_view kSdk = "AppLovinMax";

  SimMaxSdk();
  ~SimMaxSdk() override;
  SimMaxSdk(const SimMaxSdk&) = delete;
  SimMaxSdk& operator=(const SimMaxSdk&) = delete;

  AdEvent<const MaxSdkConfiguration*>& OnSdkInitializedEvent() override;
  void InitializeSdk(const std::vector<std::string>& adUnitIds) override;
  bool IsInitialized() override;
  MaxFullScreenEvents& FullScreenEvents(MaxFullScreenFormat format) override;
  MaxViewEvents& ViewEvents(MaxViewFormat format) override;
  void LoadAd(MaxFullScreenFormat format, const std::string& adUnitId) override;
  bool IsAdReady(MaxFullScreenFormat format, const std::string& adUnitId) override;
  void ShowAd(MaxFullScreenFormat format, const std::string& adUnitId, const std::string& placement,
              const std::string& customData) override;
  void CreateView(MaxViewFormat format, const std::string& adUnitId, int position) override;
  void ShowView(MaxViewFormat format, const std::string& adUnitId) override;
  void HideView(MaxViewFormat format, const std::string& adUnitId) override;
  void DestroyView(MaxViewFormat format, const std::string& adUnitId) override;
  void UpdateViewPosition(MaxViewFormat format, const std::string& adUnitId, int position) override;
  void UpdateViewPosition(MaxViewFormat format, const std::string& adUnitId, float x, float y) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a) override;
  engine::Rect GetBannerLayout(const std::string& adUnitId) override;
  float GetScreenDensity() override;

  void SetScript(MaxSdkScript script);
  MaxSdkScript script() const;
  void SetUnitScript(const std::string& adUnitId, MaxUnitScript unit);
  // Reads the "max" section; raises platform::ScriptError.
  void Configure(const nlohmann::json& section);
  // Script, ads, views and every event handler dropped.
  void Reset();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace platform
