#include "game/garage/garage_peers.h"

#include "game/garage/daily_login_manager.h"
#include "game/garage/lock_car_panel.h"
#include "game/garage/special_offer_parent.h"

namespace game::garage_peers {

void CameraForcePosition(CameraSpot) {}
void CameraSetPosition(CameraSpot) {}
void CameraPositionByCar(const std::string&) {}
void CameraToggleDrag(bool) {}
void VideoToggleCamera(VideoCameraManager*, bool) {}
engine::Coroutine VideoPlay(VideoCameraManager*, VideoShot, int, float, bool) { return {}; }
void InitDailyLogin(DailyLoginManager* manager) {
  if (manager) manager->Initialized();
}
bool DailyLoginCanClaim(DailyLoginManager* manager) { return manager && manager->CanClaim(); }
bool LockPanelIsShowing(LockCarPanel* panel) { return panel && panel->IsShowing(); }
void LockPanelShow(LockCarPanel* panel) {
  if (panel) panel->ShowLockPanel();
}
void LockPanelTurnOff(LockCarPanel* panel) {
  if (panel) panel->TurnOffPanel();
}
void ShowCashOffer() { SpecialOfferParent::ShowPanel(); }

}  // namespace game::garage_peers
