#pragma once
// The player's cash and diamonds, kept as plain preference keys written at once.

#include <cstdint>
#include <string>

#include "engine/core/delegate.h"
#include "game/save/upgrade_types.h"

namespace game {

// Static store of the two currencies ("Cash", "Diamond"); no record in memory.
class UserInventory {
 public:
  // "Cash" or "Diamond"; throws std::invalid_argument "Can't find id currency type <name>" otherwise.
  static std::string GetCurrencyId(CurrencyType currencyType);
  static int GetCurrencyValue(CurrencyType currencyType);

  // Adds the signed value to the stored amount. The sum saturates at the ends of the stored int range
  // instead of wrapping; the event carries (type, old amount, change actually applied).
  static void ChangeCurrency(CurrencyType currencyType, int value, bool raisedEvent, bool save);
  // Replaces the amount; the event carries (type, old amount, new amount).
  static void SetCurrency(CurrencyType currencyType, int value, bool raisedEvent, bool save);
  // Starting amounts, written only for a currency that has no stored key yet.
  static void SetDefaultCurrency(int cash, int diamond);
  // Flushes the preference store to disk.
  static void Save();

  static engine::Event<CurrencyType, int, int>& CurrencyChangedHandler();
};

}  // namespace game
