#pragma once
// The price and balance shown before a purchase is confirmed, with the confirm and cancel buttons
// that complete or drop it.

#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/garage/purchase_button.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class HomeGarage;
class SpecialOfferCar;
class SpecialOfferParent;

// Shows what a car or a customisation costs against the balance; a car purchase completes only when
// it is confirmed and the balance still covers the price at that moment.
class ConfirmationParent : public engine::MonoBehaviour, public IButtonOperations {
 public:
  // What the panel was last filled for.
  enum class Pending { None = 0, Car = 1, Customize = 2 };

  engine::WeakRef<HomeGarage> homeGarage;
  engine::WeakRef<SpecialOfferCar> offerCar;
  engine::WeakRef<SpecialOfferParent> specialOfferCash;
  engine::WeakRef<engine::GameObject> buyConfirmationParent;
  engine::WeakRef<engine::GameObject> buyConfirmationPivot;
  engine::WeakRef<engine::Text> diamondConfirmPriceLabel;
  engine::WeakRef<engine::Text> diamondConfirmBankLabel;
  engine::WeakRef<engine::GameObject> diamondPriceConfirmationParent;
  engine::WeakRef<engine::GameObject> cashPriceConfirmationParent;
  engine::WeakRef<engine::Text> buyPriceLabel;
  engine::WeakRef<engine::Text> buyBankLabel;
  int carPrice = 0;
  // False when the price is the half-price offer's.
  bool isNormal = false;

  // Fills the price and the balance of the shown car's currency and opens the panel; charges nothing.
  void ShowConfirmBuyCar(int price, bool normal);
  // The same for a customisation paid in cash; opens the cash offer instead when cash is short.
  void ShowConfirmCustomize(int currentCustomizationPrice);

  // Confirm: for a car, charges carPrice when the balance still covers it, then grants the car
  // (closing the half-price offer it came from); a refused charge grants nothing.
  void Callback_ClickConfirm();
  // Cancel: closes the panel; nothing is charged.
  void Callback_ClickCancel();

  Pending pending() const { return pending_; }

  bool Invoke(std::string_view operation) override;

 private:
  void Open();
  void Close();
  Pending pending_ = Pending::None;
};

}  // namespace game
