#pragma once
// The currencies and the upgrade kinds, stored as their integer values.

namespace game {

enum class CurrencyType { Cash = 0, Diamond = 1 };

enum class UpgradeType { TOP_SEEED = 0, ENGINE = 1, NITRO = 2, HANDLING = 3 };

}  // namespace game
