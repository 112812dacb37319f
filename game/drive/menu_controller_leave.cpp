// The drive controller's ways out of the drive (restart, back to the garage), the pause menu's general
// tab and the in-drive reward offers.

#include <string>

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas_group.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/common/load_scene_manager.h"
#include "game/drive/menu_controller.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

constexpr const char* kGarageScene = "Garage";
// Serves twice: it is the cash paid for a watched ad and the limit above which ShowRewarded offers
// money instead of a gem.
constexpr int kMoneyReward = 1000;
constexpr int kDiamondReward = 1;

void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.get()) go->SetActive(active);
}

}  // namespace

void MenuController::RestartGameButton() { StartCoroutine(RestartGame()); }
void MenuController::RestartFull() { StartCoroutine(RestartGame()); }
void MenuController::BackToGarageButton() { StartCoroutine(BackToGarage()); }

// Restarting means loading the active scene again by its name.
engine::Routine MenuController::RestartGame() { return FadeAndLoad(engine::SceneManager::GetActiveScene().name()); }

engine::Routine MenuController::BackToGarage() { return FadeAndLoad(kGarageScene); }

// Shared by restart and garage. The name is taken by value because the routine goes on after its
// caller has returned, and a reference to a temporary string would be dead after the wait.
engine::Routine MenuController::FadeAndLoad(std::string sceneName) {
  SetActive(faderpanel, true);
  SetActive(sceneLoadFade, true);
  if (engine::GameObject* fade = sceneLoadFade.get()) TheManager::AlphaTweener(fade);
  // Counted in real time, so leaving also works while the time scale is 0. The loading check comes
  // after the wait, where it catches a load that began in the meantime.
  co_await engine::WaitForSecondsRealtime{0.3f};
  // A second tap while the first load runs would start the drive or the garage twice.
  if (tarn::LoadSceneManager::IsLoading()) co_return;
  tarn::LoadSceneManager::Instance()->LoadScene(sceneName, nullptr, nullptr, tarn::LoadType::LoadSceneAnim);
}

// The tab switches inside the callback, which may run after the controller is gone, hence the weak
// reference.
void MenuController::OpenPauseGeneral() {
  engine::WeakRef<MenuController> self(this);
  ShowInterstitialThen("fa8_gs", [self] {
    MenuController* menu = self.get();
    if (!menu) return;
    SetActive(menu->pauseGeneralParent, true);
    SetActive(menu->pauseGeneralActivatedSprite, true);
    SetActive(menu->pauseSettingsParent, false);
    SetActive(menu->pauseSettingsActivatedSprite, false);
  });
}

// Opens either the money offer or the gem offer, never both: a value of 5000 shows money, while 1
// and exactly 1000 show the gem. The value is also kept in tempValueReward.
void MenuController::ShowRewarded(int value) {
  tempValueReward = value;
  SetActive(askRewardedParent, true);
  const bool cash = value > kMoneyReward;
  SetActive(iconRewardMoney, cash);
  SetActive(buttonVideoMoney, cash);
  SetActive(iconRewardGem, !cash);
  SetActive(buttonVideoGem, !cash);
  if (engine::GameObject* offer = askRewardedParent.get()) {
    // Set to transparent before the fade begins, so the panel does not appear at full strength
    // first.
    if (auto* group = offer->GetComponent<engine::CanvasGroup>()) group->set_alpha(0.f);
    TheManager::AlphaTweener(offer);
  }
}

// The payment goes through the static inventory and needs no controller. The weak reference guards
// just the two panels.
void MenuController::HandleShowResultMoney() {
  engine::WeakRef<MenuController> self(this);
  tarn::NetCallerAPI::RW_Show("", [self] {
    // The reward is the player's even when the drive was left before the ad ended.
    UserInventory::ChangeCurrency(CurrencyType::Cash, kMoneyReward, true, true);
    if (MenuController* menu = self.get()) {
      SetActive(menu->adTimerParent, false);
      SetActive(menu->rewardAdSuccessMoneyParent, true);
    }
  });
}

// Follows the money reward step by step, with one diamond and its own success panel.
void MenuController::HandleShowResultDiamond() {
  engine::WeakRef<MenuController> self(this);
  tarn::NetCallerAPI::RW_Show("", [self] {
    UserInventory::ChangeCurrency(CurrencyType::Diamond, kDiamondReward, true, true);
    if (MenuController* menu = self.get()) {
      SetActive(menu->adTimerParent, false);
      SetActive(menu->successRewardedDiamondParent, true);
    }
  });
}

// The wait follows the time scale, so a paused scene holds it. The panel is still shown when the
// routine ends; the reward callbacks are what hide it in this code.
engine::Routine MenuController::ShowInGameAD() {
  SetActive(adTimerParent, true);
  if (engine::GameObject* panel = adTimerParent.get()) TheManager::AlphaTweener(panel);
  if (engine::GameObject* background = adTimerBackground.get()) TheManager::AlphaTweener(background);
  if (engine::GameObject* pivot = adTimerPivot.get()) TheManager::PositionTweener(pivot);
  co_await engine::WaitForSeconds{4.f};
}

}  // namespace game
