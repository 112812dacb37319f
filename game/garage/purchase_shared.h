#pragma once
// Steps the garage's purchase panels and the daily login share: reaching the shown car through the
// garage, charging a price at the moment of the purchase, and the coin fly after a payout.

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/save/game_stats.h"
#include "game/save/upgrade_types.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class HomeGarage;

namespace purchase_detail {

// Switches the object of a component or an object reference; nothing when it is gone.
template <class T>
void SetActive(const engine::WeakRef<T>& ref, bool active) {
  T* target = ref.get();
  if (!target) return;
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    target->SetActive(active);
  } else {
    if (engine::GameObject* go = target->gameObject()) go->SetActive(active);
  }
}

// Writes a label; nothing when it is gone.
void SetText(const engine::WeakRef<engine::Text>& label, std::string text);

// The catalogue entry of the car the garage shows, or nullptr.
const GameStats::CarProperties* ShownCar(const HomeGarage* garage);
// The shown car's price as the garage holds it; 0 without a garage.
int ShownPrice(const HomeGarage* garage);
// The catalogue index the garage shows; 0 without a garage.
int ShownIndex(const HomeGarage* garage);
// The garage's operations, each nothing without a garage.
void GetCar(HomeGarage* garage);
void UpdateShowingCar(HomeGarage* garage, int order);
void EnableCheckReact(HomeGarage* garage);
// Puts the car list on the shown row at once.
void SnapListToShown(HomeGarage* garage);
// Switches the car list's arrows (the list still turns off the one at either end).
void SetListArrows(HomeGarage* garage, bool interactable);
// Writes the entry's stock per-car values.
void SetCarPrefs(const GameStats::CarProperties& properties);

// Whether the balance of the currency covers the price now; when it does not, logs "Not enough cash"
// and opens the cash offer, or logs "Not enough diamond".
bool CanAfford(CurrencyType currency, int price);
// Takes the price (change event raised, store not flushed) when CanAfford; false, taking nothing,
// otherwise.
bool Charge(CurrencyType currency, int price);
// The currency a car's buy method pays in; false for the methods that pay none.
bool CurrencyOf(BuyMethob method, CurrencyType& currency);

// The coin fly from the screen's middle to the wallet, without callbacks; nothing outside a scene
// that has one.
void PlayCoinFly();

}  // namespace purchase_detail
}  // namespace game
