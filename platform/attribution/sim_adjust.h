#pragma once
// The simulated Adjust SDK: scripted enabled state and attribution, answers on its own thread after a
// latency on real time, delivered to the main thread; ad revenue reports kept for tests.
//
// Scenario: the "attribution" section:
//   "enabled":        whether the SDK ever reports itself enabled (default true)
//   "enabledAt":      seconds of real time since start before it reports enabled (default 0); a query
//                     asked earlier answers false
//   "enabledLatency": seconds before each is-enabled answer (default 0.05)
//   "record":         the attribution, {"network", "campaign", "creative": texts, "costAmount": number
//                     or null}, absent keys empty; null for no record (default {"network": "Organic"})
//   "latency":        seconds between the attribution request and its answer (default 1.5)
//   "never":          true to never answer the attribution request

#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/attribution/adjust.h"

namespace platform {

// How the simulated SDK answers.
struct AdjustScript {
  bool enabled = true;
  double enabledAt = 0;
  double enabledLatency = 0.05;
  std::optional<AdjustAttribution> attribution = AdjustAttribution{"Organic", "", "", std::nullopt};
  double attributionLatency = 1.5;
  bool attributionNever = false;
};

// The simulation behind IAdjust.
class SimAdjust final : public IAdjust {
 public:
  static constexpr std::string_view kSdk = "Adjust";

  // Main thread: the enabled state is decided when the query is asked.
  void IsEnabled(std::function<void(bool enabled)> callback) override;
  void GetAttribution(std::function<void(std::optional<AdjustAttribution> attribution)> callback) override;
  void TrackAdRevenue(const AdjustAdRevenue& adRevenue) override;

  // Every ad revenue tracked, in order.
  std::vector<AdjustAdRevenue> adRevenues() const;

  void SetScript(AdjustScript script);
  AdjustScript script() const;
  // Reads the "attribution" section; raises platform::ScriptError.
  void Configure(const nlohmann::json& attribution);
  // Script back to defaults, reports forgotten.
  void Reset();

 private:
  mutable std::mutex mutex_;
  AdjustScript script_;
  std::vector<AdjustAdRevenue> adRevenues_;
};

}  // namespace platform
