/*
 * Runs the shop panel from button operations that Invoke looks up by name. A purchase goes from
 * AskConfirmation to Confirm, which moves the currencies and records the owed gift under
 * kPendingGiftKey; TransactionCompleted and ContinueButton then lead to the dealt cards, and
 * PickCard has RandomGift pay a prize from ShopGiftTable. The stored key is what links the steps
 * across runs: Start finds it and deals again, RandomGift removes it. The shop's buttons are
 * locked while a panel waits for an answer, so each way out of a panel has to unlock them.
 * ShopIconSpawner is separate and places a prop.
 */
#include "game/garage/shop_manager.h"

#include "engine/assets/asset_check.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/random.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/save/money.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

using engine::GameObject;

// Does nothing for an empty reference or when the object already has the wanted state, so callers
// may repeat it freely.
void SetShown(const engine::WeakRef<GameObject>& ref, bool shown) {
  if (GameObject* go = ref.get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

void SetText(const engine::WeakRef<engine::Text>& ref, std::string text) {
  if (engine::Text* label = ref.get()) label->set_text(std::move(text));
}

// Whole number with thousands separators: 50000 becomes "50,000".
std::string N0(int value) { return engine::text::ToString(value, "n0"); }

// The object's canvas group when it has one, else its graphic.
void SetAlpha(const engine::WeakRef<GameObject>& ref, float alpha) {
  GameObject* go = ref.get();
  if (!go) return;
  if (auto* group = go->GetComponent<engine::CanvasGroup>()) {
    group->set_alpha(alpha);
  } else if (auto* graphic = go->GetComponent<engine::Graphic>()) {
    // The colour is read, changed and written back, so the graphic keeps its red, green and blue.
    engine::Color color = graphic->color();
    color.a = alpha;
    graphic->set_color(color);
  }
}

void SetScale(const engine::WeakRef<GameObject>& ref, float scale) {
  if (GameObject* go = ref.get()) go->transform()->set_localScale({scale, scale, scale});
}

// This and the three helpers below hand the object to TheManager's tweeners and skip an empty
// reference, so a scene may leave out a decoration.
void Alpha(const engine::WeakRef<GameObject>& ref) {
  if (GameObject* go = ref.get()) TheManager::AlphaTweener(go);
}
void Scale(const engine::WeakRef<GameObject>& ref) {
  if (GameObject* go = ref.get()) TheManager::ScaleTweener(go);
}
void Rotation(const engine::WeakRef<GameObject>& ref) {
  if (GameObject* go = ref.get()) TheManager::RotationTweener(go);
}
void Position(const engine::WeakRef<GameObject>& ref) {
  if (GameObject* go = ref.get()) TheManager::PositionTweener(go);
}

}  // namespace

// ---- ShopGiftTable ----

const ShopGiftTable* ShopGiftTable::Ins() { return engine::Resources::Load<ShopGiftTable>(kAssetPath); }

// The row and prize indices go into the entry, so a bad amount is reported at its place in the
// table.
void ShopGiftTable::CheckValues(engine::AssetCheck& check) {
  for (std::size_t r = 0; r < Rows.size(); ++r)
    for (std::size_t p = 0; p < Rows[r].Prizes.size(); ++p)
      money::Check(check.Entry("Rows", r).Entry("Prizes", p), "Amount", Rows[r].Prizes[p].Amount);
}

// Rolls count from 1: power 1 with roll 3 reads Prizes[2], and roll 4 of a three-prize row gives
// nullptr. The first row with the power decides, so a second row for the same power is not
// reached.
const ShopGiftTable::Prize* ShopGiftTable::Find(int power, int roll) const {
  for (const Row& row : Rows) {
    if (row.PackPower != power) continue;
    // Checked before the cast below, where roll 0 would turn into a huge unsigned index.
    if (roll < 1 || roll > static_cast<int>(row.Prizes.size())) return nullptr;
    return &row.Prizes[static_cast<std::size_t>(roll - 1)];
  }
  return nullptr;
}

// ---- ShopManager ----

void ShopManager::Awake() { TheManager::shopManager = this; }

// Runs each time the panel is activated, so cash earned elsewhere shows when the shop is opened
// again.
void ShopManager::OnEnable() { SetWalletValues(); }

// With a gift owed, goes straight to the cards without the completion panel. The buttons are
// locked as they would be after a purchase, and ContinueEndButton unlocks them.
void ShopManager::Start() {
  if (!engine::PlayerPrefs::HasKey(kPendingGiftKey)) return;
  engine::Debug::Log("[ShopManager] A gift card of an earlier exchange is owed; the cards are dealt again");
  SetActiveAllButtons(false);
  ContinueButton();
}

void ShopManager::SetWalletValues() {
  SetText(cashLabel, N0(UserInventory::GetCurrencyValue(CurrencyType::Cash)));
  SetText(diamondLabel, N0(UserInventory::GetCurrencyValue(CurrencyType::Diamond)));
}

void ShopManager::SetActiveAllButtons(bool active) {
  for (const auto& ref : allButtons)
    if (engine::Button* button = ref.get()) button->set_interactable(active);
}

// A balance equal to the price is enough: with a price of 20, a balance of 20 asks the question
// and 19 shows the not-enough panel. currentDiamond is a snapshot; Confirm reads the balance
// afresh.
void ShopManager::AskConfirmation() {
  currentDiamond = UserInventory::GetCurrencyValue(CurrencyType::Diamond);
  if (currentDiamond < requiredDiamond) {
    SetShown(notEnoughDiamondParent, true);
    Alpha(notEnoughDiamondParent);
    Scale(notEnoughDiamondPivot);
  } else {
    SetText(confirmationLabel, "Are you sure you wish to get " + N0(cashToBuy) + " Cash in exchange for " +
                                   N0(requiredDiamond) + " Diamonds?");
    Alpha(confirmationParent);
    SetShown(confirmationParent, true);
  }
  // Locked on both branches, until the panel that was opened is answered or closed.
  SetActiveAllButtons(false);
}

void ShopManager::Confirm() {
  // The balance is checked again: it may have changed since the question was asked.
  if (UserInventory::GetCurrencyValue(CurrencyType::Diamond) < requiredDiamond) {
    engine::Debug::LogWarning("[ShopManager] Not enough diamonds any more; nothing exchanged");
    SetShown(confirmationParent, false);
    SetShown(notEnoughDiamondParent, true);
    Alpha(notEnoughDiamondParent);
    Scale(notEnoughDiamondPivot);
    // The scene calls TransactionCompleted after this whatever the outcome; the flag keeps it from
    // announcing an exchange that did not happen. The buttons stay locked until the not-enough
    // panel is closed.
    refused_ = true;
    return;
  }
  // Clears an earlier refusal, which would otherwise hide the completion of this exchange.
  refused_ = false;
  // Not saved yet: the cash and the gift key must both be set before the diamond change below,
  // which saves. Moved after it, either could be lost if the run ended there, with the diamonds
  // already gone.
  UserInventory::ChangeCurrency(CurrencyType::Cash, cashToBuy, true, false);
  // Stores the pack's power, not a mere flag, so that a later visit can pay from the right row.
  engine::PlayerPrefs::SetInt(kPendingGiftKey, packPower);
  // Both sides of the exchange and the gift it owes, at once.
  UserInventory::ChangeCurrency(CurrencyType::Diamond, -requiredDiamond, true, true);
  SetShown(confirmationParent, false);
  // TransactionCompleted, chained by the scene, locks the buttons again.
  SetActiveAllButtons(true);
  SetWalletValues();
}

void ShopManager::CloseConfirmation() {
  SetActiveAllButtons(true);
  SetShown(confirmationParent, false);
}

void ShopManager::CloseNotEnoughDiamonds() {
  SetActiveAllButtons(true);
  SetShown(notEnoughDiamondParent, false);
}

void ShopManager::TransactionCompleted() {
  if (refused_) return;
  SetActiveAllButtons(false);
  // Made transparent before it is shown, so the panel does not appear at full strength ahead of
  // its fade.
  SetAlpha(transactionCompletedParent, 0.f);
  SetShown(transactionCompletedParent, true);
  Alpha(transactionCompletedParent);
  Alpha(transactionVortex);
  Scale(transactionVortex);
  Rotation(transactionVortex);
}

void ShopManager::TransactionDenied() { SetShown(transactionDeniedParent, true); }
void ShopManager::ContinueTransactionDenied() { SetShown(transactionDeniedParent, false); }

// Deals the cards, both after a completed exchange and from Start. It also undoes what an earlier
// pick left behind: hidden buttons, moved and faded cards, visible prize sides and the glow.
void ShopManager::ContinueButton() {
  SetShown(transactionCompletedParent, false);
  SetShown(giftParent, true);
  Position(giftTitleParent);
  Scale(giftBackgroundPivot);
  Alpha(giftCardsParent);
  for (const auto* button : {&card1Button, &card2Button, &card3Button}) SetShown(*button, true);
  SetScale(card1, 1.f);
  SetScale(card2, 1.1f);
  SetScale(card3, 1.f);
  // The places are local to the cards' parent, 260 apart with the middle card at x = 0; that card
  // is also the larger one, at scale 1.1.
  const engine::Vector3 places[] = {{-260.f, -61.f, -44.f}, {0.f, -61.f, -44.f}, {260.f, -61.f, -44.f}};
  const engine::WeakRef<GameObject>* cards[] = {&card1, &card2, &card3};
  for (int i = 0; i < 3; ++i)
    if (GameObject* card = cards[i]->get()) card->transform()->set_localPosition(places[i]);
  // The prize sides stay transparent until PickCard fades in the chosen one.
  for (const auto* side : {&card1GiftSide, &card2GiftSide, &card3GiftSide}) SetAlpha(*side, 0.f);
  SetScale(giftCardsParent, 0.8f);
  SetShown(selectedCardGlow, false);
  Scale(scaleParentStartCard);
  for (const auto* card : cards) SetAlpha(*card, 1.f);
}

void ShopManager::Card1() { PickCard(1); }
void ShopManager::Card2() { PickCard(2); }
void ShopManager::Card3() { PickCard(3); }

// Expects n from 1 to 3 and does not check it; Card1 to Card3 are the callers. The arrays run in
// parallel, so card 2 takes slot 1 of each.
void ShopManager::PickCard(int n) {
  const engine::WeakRef<GameObject>* cards[] = {&card1, &card2, &card3};
  const engine::WeakRef<GameObject>* sides[] = {&card1GiftSide, &card2GiftSide, &card3GiftSide};
  const engine::WeakRef<GameObject>* cashParents[] = {&giftCashParent1, &giftCashParent2, &giftCashParent3};
  const engine::WeakRef<GameObject>* diamondParents[] = {&giftDiamondParent1, &giftDiamondParent2, &giftDiamondParent3};
  const engine::WeakRef<engine::Text>* cashLabels[] = {&giftCashLabel1, &giftCashLabel2, &giftCashLabel3};
  const engine::WeakRef<engine::Text>* diamondLabels[] = {&giftDiamondLabel1, &giftDiamondLabel2, &giftDiamondLabel3};
  const int i = n - 1;
  Position(*cards[i]);
  Rotation(*cards[i]);
  for (int other = 0; other < 3; ++other) {
    if (other == i) continue;
    Scale(*cards[other]);
    Alpha(*cards[other]);
  }
  // Hidden on all three cards before the prize is paid, so one deal allows one pick.
  for (const auto* button : {&card1Button, &card2Button, &card3Button}) SetShown(*button, false);
  Alpha(*sides[i]);
  // RandomGift writes to these shared references, so they must point at the picked card before it
  // is called; otherwise the prize would appear on a card picked earlier.
  giftCashParent = *cashParents[i];
  giftDiamondParent = *diamondParents[i];
  giftCashLabel = *cashLabels[i];
  giftDiamondLabel = *diamondLabels[i];
  Scale(giftCardsParent);
  // The stored power takes precedence over this panel's own: with 3 stored and packPower 1, the
  // prize is from row 3. It has to be read before the call, which deletes the key.
  RandomGift(engine::PlayerPrefs::GetInt(kPendingGiftKey, packPower));
  GameObject* glow = selectedCardGlow.get();
  if (GameObject* card = cards[i]->get(); glow && card) {
    // Placed on the card first and then made its child, so the glow follows the card as it moves.
    glow->transform()->set_position(card->transform()->position());
    glow->transform()->SetParent(card->transform());
  }
  Alpha(selectedCardGlow);
  SetShown(selectedCardGlow, true);
  SetScale(selectedCardGlow, 1.f);
  Scale(cardScaleParent);
  Alpha(continueGiftButton);
}

void ShopManager::RandomGift(int power) {
  SetShown(giftCashParent, false);
  SetShown(giftDiamondParent, false);
  const int roll = engine::Random::Range(1, 4);  // 1, 2 or 3
  const ShopGiftTable* table = ShopGiftTable::Ins();
  const ShopGiftTable::Prize* prize = table ? table->Find(power, roll) : nullptr;
  // An owed gift is taken off in the prize's own save.
  const bool owed = engine::PlayerPrefs::HasKey(kPendingGiftKey);
  // Deleted before the prize is paid, because that payment saves. Deleted afterwards, a run ended
  // in between would leave the prize saved and the gift still owed, and it would be paid again.
  if (owed) engine::PlayerPrefs::DeleteKey(kPendingGiftKey);
  // No table, no row for the power, or a row without this roll: nothing is paid and both prize
  // groups stay hidden.
  if (!prize) {
    // No payment follows to save the removed key, so it is saved here; otherwise the gift could
    // come back as owed.
    if (owed) UserInventory::Save();
    return;
  }
  UserInventory::ChangeCurrency(prize->Currency, prize->Amount, true, true);
  if (prize->Currency == CurrencyType::Diamond) {
    SetShown(giftDiamondParent, true);
    SetText(giftDiamondLabel, N0(prize->Amount));
  } else {
    SetShown(giftCashParent, true);
    SetText(giftCashLabel, N0(prize->Amount));
  }
}

// The wallet labels catch up with the prize here; until then it shows only on the card.
void ShopManager::ContinueEndButton() {
  SetShown(giftParent, false);
  SetActiveAllButtons(true);
  SetWalletValues();
}

// Runs the operation of that name and returns true, or returns false for an unknown name and does
// nothing. RandomGift and SetActiveAllButtons are not in the table, as they take an argument and
// its entries take none. A new button operation needs an entry here.
bool ShopManager::Invoke(std::string_view operation) {
  using Op = void (ShopManager::*)();
  static constexpr struct {
    std::string_view name;
    Op op;
  } kOperations[] = {
      {"SetWalletValues", &ShopManager::SetWalletValues},
      {"AskConfirmation", &ShopManager::AskConfirmation},
      {"Confirm", &ShopManager::Confirm},
      {"CloseConfirmation", &ShopManager::CloseConfirmation},
      {"CloseNotEnoughDiamonds", &ShopManager::CloseNotEnoughDiamonds},
      {"TransactionCompleted", &ShopManager::TransactionCompleted},
      {"TransactionDenied", &ShopManager::TransactionDenied},
      {"ContinueTransactionDenied", &ShopManager::ContinueTransactionDenied},
      {"ContinueButton", &ShopManager::ContinueButton},
      {"Card1", &ShopManager::Card1},
      {"Card2", &ShopManager::Card2},
      {"Card3", &ShopManager::Card3},
      {"ContinueEndButton", &ShopManager::ContinueEndButton},
  };
  for (const auto& entry : kOperations) {
    if (entry.name != operation) continue;
    (this->*entry.op)();
    return true;
  }
  return false;
}

// ---- ShopIconSpawner ----

void ShopIconSpawner::Awake() { InstantiateIcon(); }

void ShopIconSpawner::InstantiateIcon() {
  // With iconNameToSpawn "ShopIcon" the template looked up is "Misc/ShopIcon".
  const engine::Prefab* icon = engine::Prefab::Find("Misc/" + iconNameToSpawn);
  if (!icon) {
    engine::Debug::LogWarning([&] { return "[ShopIconSpawner] No icon template Misc/" + iconNameToSpawn; });
    return;
  }
  GameObject* copy = engine::Instantiate(icon, transform());
  if (!copy) return;
  copy->transform()->set_position(transform()->position());
  // World rotation, not local: under a spawner turned by 90 degrees the icon still stands
  // unturned.
  copy->transform()->set_rotation(engine::Quaternion::identity());
}

}  // namespace game
