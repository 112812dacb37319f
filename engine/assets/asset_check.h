#pragma once
// The checks a data asset makes of its own values once they are read, beyond their types: bounds and
// the assets it names. A refused value is reported with the asset's file and the field's place, and the
// asset puts a safe value in its place.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/assets/authored_file.h"
#include "engine/assets/resources.h"
#include "engine/json/json_utility.h"

namespace engine {

// Handed to a data asset's `void CheckValues(AssetCheck&)` right after the asset is first loaded.
class AssetCheck {
 public:
  // The check of the asset file ("Shop/Gift prizes.json"); place prefixes the fields it reports.
  explicit AssetCheck(std::string file, std::string place = {}) : file_(std::move(file)), place_(std::move(place)) {}

  // The check of a record field or of a list's entry: their fields read "CashReward.Value",
  // "Rows[0].Prizes[2].Amount".
  AssetCheck Field(std::string_view record) const { return AssetCheck(file_, At(record)); }
  AssetCheck Entry(std::string_view list, std::size_t index) const {
    return AssetCheck(file_, At(list) + "[" + std::to_string(index) + "]");
  }

  // Reports the field with what is wrong with it.
  void Refuse(std::string_view field, std::string problem) const;

  // Keeps a value from lo to hi; any other is reported and replaced by fallback.
  template <class T>
    requires std::is_arithmetic_v<T>
  bool Between(std::string_view field, T& value, T lo, T hi, T fallback = T{}) const {
    if (value >= lo && value <= hi) return true;
    Refuse(field, "must be " + json_detail::RangeExpected(static_cast<double>(lo), static_cast<double>(hi),
                                                          std::is_integral_v<T>));
    value = fallback;
    return false;
  }

  // Whether path (empty: nothing named) names an asset of T's kind; one that names none is reported.
  template <DataAsset T>
  bool Names(std::string_view field, std::string_view path) const {
    if (path.empty() || Resources::Load<T>(path)) return true;
    Refuse(field, AuthoredFiles::NoAsset(T::kAssetType, path));
    return false;
  }

 private:
  std::string At(std::string_view field) const {
    return place_.empty() ? std::string(field) : place_ + "." + std::string(field);
  }
  std::string file_;
  std::string place_;
};

}  // namespace engine
