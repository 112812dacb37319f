/*
 * Forwards the garage controller's requests to the classes that carry them out, so a caller needs
 * only the light header with its forward declarations. Camera and cash offer calls go to static
 * methods, while the others act on the object passed in. For those a null pointer is allowed: a
 * command does nothing, a question answers false and VideoPlay returns an empty handle.
 */
#include "game/garage/garage_peers.h"

#include "game/drive/video_camera_manager.h"
#include "game/garage/camera_control.h"
#include "game/garage/daily_login_manager.h"
#include "game/garage/lock_car_panel.h"
#include "game/garage/special_offer_parent.h"

namespace game::garage_peers {

// The spot crosses as a plain number, so CameraSpot has to keep the numbering that CameraControl
// uses for its positions.
void CameraForcePosition(CameraSpot spot) { CameraControl::ForcePositionCamera(static_cast<int>(spot)); }
void CameraSetPosition(CameraSpot spot) { CameraControl::SetPositionCamera(static_cast<int>(spot)); }
void CameraPositionByCar(const std::string& carId) { CameraControl::SetPositionCameraByCar(carId); }
void CameraToggleDrag(bool on) { CameraControl::ToggleDrag(on); }
void VideoToggleCamera(VideoCameraManager* manager, bool on) {
  if (manager) manager->ToggleCamera(on);
}
engine::Coroutine VideoPlay(VideoCameraManager* manager, VideoShot group, int shot, float length, bool realTime) {
  if (!manager) return {};
  // Every group other than Music plays as a VIEW shot, which a new VideoShot value would do too.
  const auto option =
      group == VideoShot::Music ? VideoCameraManager::EVideoOption::MUSIC : VideoCameraManager::EVideoOption::VIEW;
  // The cinematic camera stays on between shots; the reveal switches it off itself.
  return manager->Play(option, shot, length, false, realTime);
}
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
