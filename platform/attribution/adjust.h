#pragma once
// The Adjust attribution SDK as our code calls it: the is-enabled query, the install attribution and
// ad revenue. Both callbacks run on the main thread, never inside the call that asked.

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The install attribution as the SDK hands it over; the fields our code reads.
struct AdjustAttribution {
  std::string network;
  std::string campaign;
  std::string creative;
  std::optional<double> costAmount;

  bool operator==(const AdjustAttribution&) const = default;
};

// One ad-revenue report: made for a source, given its amount and currency, then tracked.
struct AdjustAdRevenue {
  AdjustAdRevenue() = default;
  explicit AdjustAdRevenue(std::string adSource) : source(std::move(adSource)) {}

  void setRevenue(double amount, std::string currencyCode) {
    revenue = amount;
    currency = std::move(currencyCode);
  }

  std::string source;
  std::optional<double> revenue;  // none until setRevenue
  std::string currency;
  std::string adRevenueNetwork;
  std::string adRevenueUnit;
  std::string adRevenuePlacement;

  bool operator==(const AdjustAdRevenue&) const = default;
};

// The Adjust SDK as our code sees it.
class IAdjust {
 public:
  virtual ~IAdjust() = default;
  // Answers whether the SDK is enabled.
  virtual void IsEnabled(std::function<void(bool enabled)> callback) = 0;
  // Answers the install attribution, or none when the SDK has no record.
  virtual void GetAttribution(std::function<void(std::optional<AdjustAttribution> attribution)> callback) = 0;
  virtual void TrackAdRevenue(const AdjustAdRevenue& adRevenue) = 0;
};

}  // namespace platform
