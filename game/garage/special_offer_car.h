#pragma once
// The half-price offer: a random locked car shown at half its price, bought with cash, diamonds or
// rewarded ads.

#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/garage/purchase_button.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class ConfirmationParent;
class HomeGarage;
class SpecialOfferParent;

// The scene's half-price offer; the last one created is the static instance.
class SpecialOfferCar : public engine::MonoBehaviour, public IButtonOperations {
 public:
  engine::WeakRef<HomeGarage> mainGarage;
  engine::WeakRef<ConfirmationParent> confirmationPanel;
  // Authored references the offer does not use.
  engine::WeakRef<engine::GameObject> setting;
  engine::WeakRef<engine::GameObject> successPanel;
  engine::WeakRef<SpecialOfferParent> specialOfferCash;
  engine::WeakRef<engine::CanvasGroup> parent;
  engine::WeakRef<engine::GameObject> diamondPriceParent;
  engine::WeakRef<engine::Text> diamondPriceLabel;
  engine::WeakRef<engine::GameObject> cashPriceParent;
  engine::WeakRef<engine::Text> cashPriceLabel;
  engine::WeakRef<engine::GameObject> adsPriceParent;
  engine::WeakRef<engine::Text> adsPriceLabel;
  // The offer price and the rewarded ads watched toward it since the offer opened.
  int currentPrice = 0;
  int currentWatchedVideo = 0;
  // Catalogue index of the car shown before the offer.
  int lastCarNumber = 0;

  static SpecialOfferCar* Instance() { return _instance.get(); }
  // Activates the offer's object.
  static void Show();
  // Half the price (integer division), 1 for a price between -1 and 1.
  static int OfferPrice(int price);

  // Shows a random locked car at the offer price; false, showing nothing, when every car is owned.
  bool ShowSpecialOffer();
  // Close: an interstitial, then the offer closes and the car shown before comes back.
  void Callback_ClickX();
  // Buy: rewarded ads toward the offer price, or the confirmation of a cash or diamond purchase.
  void Callback_ClickBuy();
  // Fades the offer out and deactivates it.
  void TurnOff();
  bool IsOpen() const { return _isOpen; }

  bool Invoke(std::string_view operation) override;

 protected:
  void Awake() override;

 private:
  static inline engine::WeakRef<SpecialOfferCar> _instance;
  engine::Tween fade_;
  bool _isOpen = false;
};

}  // namespace game
