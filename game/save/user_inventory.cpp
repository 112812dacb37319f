/*
 * Reads and writes the two currency amounts straight through the preference store, with the
 * currency id as the key. A change reads the old amount, writes the new one, flushes if asked and
 * then raises the shared event if asked.
 */
#include "game/save/user_inventory.h"

#include <stdexcept>

#include "engine/core/statics.h"
#include "engine/prefs/player_prefs.h"
#include "game/save/money.h"

namespace game {
namespace {

// The change event lives for the run and is emptied with the rest of the process state.
engine::Event<CurrencyType, int, int>& ChangedEvent() {
  static engine::Event<CurrencyType, int, int> event;
  // The static initialiser registers the reset once, on the first call; the comma expression only
  // supplies a value for it.
  static const bool registered = (engine::Statics::OnReset("game.user_inventory", [] { event.Clear(); }), true);
  (void)registered;
  return event;
}

}  // namespace

std::string UserInventory::GetCurrencyId(CurrencyType currencyType) {
  switch (currencyType) {
    case CurrencyType::Cash:
      return "Cash";
    case CurrencyType::Diamond:
      return "Diamond";
  }
  // Callers build the key first, so an unknown type throws before any preference is touched.
  throw std::invalid_argument("Can't find id currency type " + std::to_string(static_cast<int>(currencyType)));
}

int UserInventory::GetCurrencyValue(CurrencyType currencyType) {
  return engine::PlayerPrefs::GetInt(GetCurrencyId(currencyType), 0);
}

void UserInventory::ChangeCurrency(CurrencyType currencyType, int value, bool raisedEvent, bool save) {
  const std::string key = GetCurrencyId(currencyType);
  const int old = engine::PlayerPrefs::GetInt(key, 0);
  const int updated = money::Add(old, value);
  engine::PlayerPrefs::SetInt(key, updated);
  // Flushed before the event, so listeners run after the save attempt.
  if (save) Save();
  // Reports the applied difference: with 10 left below the int maximum, adding 100 reports 10.
  // Clamping only shrinks the change, so the subtraction cannot overflow.
  if (raisedEvent) ChangedEvent().Invoke(currencyType, old, updated - old);
}

void UserInventory::SetCurrency(CurrencyType currencyType, int value, bool raisedEvent, bool save) {
  const std::string key = GetCurrencyId(currencyType);
  const int old = engine::PlayerPrefs::GetInt(key, 0);
  engine::PlayerPrefs::SetInt(key, value);
  if (save) Save();
  if (raisedEvent) ChangedEvent().Invoke(currencyType, old, value);
}

void UserInventory::SetDefaultCurrency(int cash, int diamond) {
  // Tests for the key and not the amount, so a player who has spent down to 0 is not given the
  // starting cash again.
  if (!engine::PlayerPrefs::HasKey("Cash")) engine::PlayerPrefs::SetInt("Cash", cash);
  if (!engine::PlayerPrefs::HasKey("Diamond")) engine::PlayerPrefs::SetInt("Diamond", diamond);
}

void UserInventory::Save() { engine::PlayerPrefs::Save(); }

engine::Event<CurrencyType, int, int>& UserInventory::CurrencyChangedHandler() { return ChangedEvent(); }

}  // namespace game
