#pragma once
// The shop panel: exchanges diamonds for cash at its pack's rate, then deals three face-down gift
// cards of which the picked one pays a random bonus by the pack's power; and the shop's scene props.

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/garage/purchase_button.h"
#include "game/save/upgrade_types.h"

namespace engine {
class AssetCheck;
class Button;
class Text;
}  // namespace engine

namespace game {

// The gift cards' prizes per pack power, each row the prizes of rolls 1, 2 and 3.
class ShopGiftTable : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "ShopGiftTable";
  static constexpr std::string_view kAssetPath = "Shop/Gift prizes";

  // One prize: a currency and its amount.
  struct Prize {
    CurrencyType Currency = CurrencyType::Cash;
    int Amount = 0;
    TARN_JSON_FIELDS(Currency, Amount)
  };
  // The prizes of one pack power.
  struct Row {
    int PackPower = 0;
    std::vector<Prize> Prizes;
    TARN_JSON_FIELDS(PackPower, Prizes)
  };
  std::vector<Row> Rows;
  TARN_JSON_FIELDS(Rows)

  // Every prize is an authored amount.
  void CheckValues(engine::AssetCheck& check);

  // The table asset, or nullptr when it is missing.
  static const ShopGiftTable* Ins();
  // The prize of a power and a roll (1 to 3); nullptr when the table has none.
  const Prize* Find(int packPower, int roll) const;
};

// Runs the shop panel; every operation is bound to a button of the scene by its name.
//
// An exchange owes the player a gift card: the owed pack's power is stored in the exchange's own save
// and taken off in the save of the prize, so that a run killed before a card was picked deals the
// cards again at the next garage visit, and the gift pays once.
class ShopManager : public engine::MonoBehaviour, public IButtonOperations {
 public:
  // The power of the pack whose gift card is owed; absent when none is.
  static constexpr const char* kPendingGiftKey = "ShopPendingGift";

  int currentCash = 0;  // not used
  int currentDiamond = 0;
  engine::WeakRef<engine::GameObject> notEnoughDiamondParent, notEnoughDiamondPivot, confirmationParent;
  int requiredDiamond = 0;
  std::vector<engine::WeakRef<engine::Button>> allButtons;
  engine::WeakRef<engine::Text> confirmationLabel;
  int cashToBuy = 0;
  engine::WeakRef<engine::Text> cashLabel, diamondLabel;
  engine::WeakRef<engine::GameObject> transactionCompletedParent, transactionVortex, background, transactionDeniedParent;
  engine::WeakRef<engine::GameObject> giftParent, giftTitleParent, giftBackgroundPivot, giftCardsParent;
  engine::WeakRef<engine::GameObject> card1, card2, card3, card1Button, card2Button, card3Button;
  // The prize groups and labels of the picked card, then those of each card.
  engine::WeakRef<engine::GameObject> giftCashParent, giftDiamondParent;
  engine::WeakRef<engine::GameObject> giftCashParent1, giftDiamondParent1, giftCashParent2, giftDiamondParent2,
      giftCashParent3, giftDiamondParent3;
  engine::WeakRef<engine::Text> giftCashLabel, giftDiamondLabel;
  engine::WeakRef<engine::Text> giftCashLabel1, giftDiamondLabel1, giftCashLabel2, giftDiamondLabel2, giftCashLabel3,
      giftDiamondLabel3;
  int packPower = 1;
  engine::WeakRef<engine::GameObject> card1GiftSide, card2GiftSide, card3GiftSide, continueGiftButton, selectedCardGlow,
      cardScaleParent, scaleParentStartCard;

  void SetWalletValues();
  void AskConfirmation();
  // Exchanges when the diamonds still cover the pack, and owes its gift card; otherwise shows the
  // not-enough panel.
  void Confirm();
  void CloseConfirmation();
  void CloseNotEnoughDiamonds();
  void TransactionCompleted();
  void TransactionDenied();
  void ContinueTransactionDenied();
  void ContinueButton();
  void Card1();
  void Card2();
  void Card3();
  // Pays a random prize of the power's row; an owed gift card is then paid.
  void RandomGift(int power);
  void ContinueEndButton();
  void SetActiveAllButtons(bool active);

  bool Invoke(std::string_view operation) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  // Deals the cards of a gift still owed by an exchange of an earlier visit.
  void Start() override;

 private:
  void PickCard(int card);
  // The last confirmation found the balance short and exchanged nothing; the completion that the
  // scene chains after it is not shown.
  bool refused_ = false;
};

// Places a copy of the shop icon template "Misc/" + iconNameToSpawn at its own position, as its child.
class ShopIconSpawner : public engine::MonoBehaviour {
 public:
  std::string iconNameToSpawn;
  void InstantiateIcon();

 protected:
  void Awake() override;
};

// What a shop entry shows; scene data only.
class ShopEnterKeeper : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Text> title;
  engine::WeakRef<engine::GameObject> shopIcon;
  engine::WeakRef<engine::Text> descriptionLabel;
};

// Marks a shop's entry trigger; scene data only.
class ShopTriggerProperties : public engine::MonoBehaviour {};

}  // namespace game
