#pragma once
// Lifetime counts of the app's starts and of the paid impressions of chosen ad groups, each counted
// impression reported as "ad_tracking_ltv".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "framework/ads/api/ad_records.h"

namespace launch {

// The plain records of the same counters; nothing fills or reads them.
struct AdData {
  std::string groupName;
  std::int32_t adCount = 0;
};
struct AdPaidData {
  std::int32_t totalAdCount = 0;
  std::vector<AdData> adData;
};

// Counts starts when created and the paid impressions of adGroupNameTrackers for the whole run; kept
// across scene loads. Placed in the first scene; one made when that scene loads again removes itself
// and counts nothing.
class AdTracking : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view TotalAdPaidKey = "TotalAdPaid";
  static constexpr std::string_view SessionPlayKey = "PlayerSessionPlay";
  static constexpr std::string_view kLtvEvent = "ad_tracking_ltv";

  // The groups counted (exact names), set in the scene.
  std::vector<std::string> adGroupNameTrackers;

  // "PlayerSessionPlay" + 1, saved.
  static void AddSessionPlay();
  // The group's counter and "TotalAdPaid" each + 1, saved.
  static void AdPaidImpression(std::string_view groupName);
  static std::int32_t GetSessionPlayCount();
  static std::int32_t GetAdPaidImpressionCount(std::string_view groupName);

  // A paid report of a full-screen or view ad: counted and reported when its group is tracked.
  void OnAdPaidEvent(const tarn::AdInfo& info, const tarn::AdValueInfo& value);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::SubscriptionBag subscriptions_;
  bool duplicate_ = false;
};

}  // namespace launch
