#include "game/garage/garage_peers.h"

namespace game::garage_peers {

void CameraForcePosition(CameraSpot) {}
void CameraSetPosition(CameraSpot) {}
void CameraPositionByCar(const std::string&) {}
void CameraToggleDrag(bool) {}
void VideoToggleCamera(VideoCameraManager*, bool) {}
engine::Coroutine VideoPlay(VideoCameraManager*, VideoShot, int, float, bool) { return {}; }
void InitDailyLogin(DailyLoginManager*) {}
bool DailyLoginCanClaim(DailyLoginManager*) { return false; }
bool LockPanelIsShowing(LockCarPanel*) { return false; }
void LockPanelShow(LockCarPanel*) {}
void LockPanelTurnOff(LockCarPanel*) {}
void ShowCashOffer() {}

}  // namespace game::garage_peers
