// Placeholder bodies: the purchase panels' and daily login's behaviour follows.
#include "game/garage/car_first_selected.h"
#include "game/garage/confirmation_parent.h"
#include "game/garage/daily_login_manager.h"
#include "game/garage/daily_login_stats.h"
#include "game/garage/lock_car_panel.h"
#include "game/garage/purchase_button.h"
#include "game/garage/reward_ad_success_panel.h"
#include "game/garage/special_offer_car.h"
#include "game/garage/special_offer_parent.h"

namespace game {

void PurchaseButton::OnPointerClick(const engine::PointerEventData&) {}

// Only the flag changes, so repeated calls have no further effect. TurnOffPanel is its
// counterpart.
void LockCarPanel::ShowLockPanel() { _isShowing = true; }
void LockCarPanel::TurnOffPanel() { _isShowing = false; }
void LockCarPanel::OnClickBuyBtn() {}
void LockCarPanel::CallBuyByAdFb() {}
// Gives 0 for any key, and SetWatchedAds stores nothing, so a value set is not read back. The
// current-count pair below behaves the same way.
int LockCarPanel::GetWatchedAds(std::string_view) { return 0; }
void LockCarPanel::SetWatchedAds(std::string_view, int) {}
int LockCarPanel::GetWatchedAdCurrent(std::string_view) { return 0; }
void LockCarPanel::SetWatchedAdCurrent(std::string_view, int) {}
void LockCarPanel::UpdateWatchedAds(const GameStats::CarProperties&) {}
// False is the answer IButtonOperations defines for a name the panel does not have. When
// PurchaseButton::Run gets false from every panel on its target, it logs a warning.
bool LockCarPanel::Invoke(std::string_view) { return false; }
void LockCarPanel::Awake() {}

void SpecialOfferParent::ShowPanel() {}
void SpecialOfferParent::Callback_ClickClaim() {}
void SpecialOfferParent::Callback_ClickSkip() {}
bool SpecialOfferParent::Invoke(std::string_view) { return false; }
// A plain overwrite that does not look at the earlier value.
void SpecialOfferParent::Awake() { _specialOfferParent = this; }
void SpecialOfferParent::OnDestroy() {}
void CashOfferMrecView::OnEnable() {}
void CashOfferMrecView::OnDisable() {}
void CashOfferMrecView::OnDestroy() {}

void SpecialOfferCar::Show() {}
// Integer division drops the remainder: 1000 gives 500, 999 gives 499 and 1 gives 0. A positive
// price is therefore never rounded up.
int SpecialOfferCar::OfferPrice(int price) { return price / 2; }
bool SpecialOfferCar::ShowSpecialOffer() { return false; }
void SpecialOfferCar::Callback_ClickX() {}
void SpecialOfferCar::Callback_ClickBuy() {}
void SpecialOfferCar::TurnOff() {}
bool SpecialOfferCar::Invoke(std::string_view) { return false; }
// Stores the object itself, in the same manner as SpecialOfferParent::Awake.
void SpecialOfferCar::Awake() { _instance = this; }
void SpecialOfferCar::OnDestroy() {}

// Records the price and the flag as given, with no range check. A second call replaces both, so
// they describe the latest request.
void ConfirmationParent::ShowConfirmBuyCar(int price, bool normal) {
  carPrice = price;
  isNormal = normal;
}
void ConfirmationParent::ShowConfirmCustomize(int) {}
void ConfirmationParent::Callback_ClickConfirm() {}
void ConfirmationParent::Callback_ClickCancel() {}
bool ConfirmationParent::Invoke(std::string_view) { return false; }

void CarFirstSelected::ClickNext() {}
void CarFirstSelected::ClickBack() {}
void CarFirstSelected::ClickConfirm() {}
void CarFirstSelected::CheckSelectCar() {}
void CarFirstSelected::Toggle(bool) {}
void CarFirstSelected::SelectCar(const GameStats::CarProperties&) {}
bool CarFirstSelected::Invoke(std::string_view) { return false; }
void CarFirstSelected::Awake() {}

void RewardAdSuccessPanel::ShowPanel(int) {}
void RewardAdSuccessPanel::ClosePanel() {}
bool RewardAdSuccessPanel::Invoke(std::string_view) { return false; }
void RewardAdSuccessPanel::Start() {}

// Returns -1, which lies outside any zero-based or one-based day count, so callers must not use it
// as an index.
int DailyLoginStats::Day() const { return -1; }
void DailyLoginElement::Initialized(engine::Canvas*, const game::DailyLoginStats*, bool) {}
bool DailyLoginElement::UpdateContent() { return false; }
void DailyLoginElement::UpdateScale() {}
void DailyLoginManager::Initialized() {}
// With false here, a caller that asks first will not go on to claim.
bool DailyLoginManager::CanClaim() { return false; }
void DailyLoginManager::ReloadContent() {}
void DailyLoginManager::ClaimReward() {}
void DailyLoginManager::ClaimX2Reward() {}
bool DailyLoginManager::Invoke(std::string_view) { return false; }
void DailyLoginManager::Update() {}
void DailyLoginManager::OnDestroy() {}

}  // namespace game
