#pragma once
// The currencies and the upgrade kinds, stored as their integer values.

#include "engine/json/json_utility.h"

namespace game {

enum class CurrencyType { Cash = 0, Diamond = 1 };
TARN_JSON_ENUM_RANGE(CurrencyType, Cash, Diamond)

enum class UpgradeType { TOP_SEEED = 0, ENGINE = 1, NITRO = 2, HANDLING = 3 };
TARN_JSON_ENUM_RANGE(UpgradeType, TOP_SEEED, HANDLING)

}  // namespace game
