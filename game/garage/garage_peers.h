#pragma once
// What the garage controller asks of the garage's camera, cinematic shots, daily login and purchase
// panels, in one place.

#include <string>

#include "engine/core/routine.h"

namespace game {

class DailyLoginManager;
class LockCarPanel;
class VideoCameraManager;

namespace garage_peers {

enum class CameraSpot { Home = 0, Garage = 1, Drag = 2, Unlock = 3 };
enum class VideoShot { Music, View };

void CameraForcePosition(CameraSpot spot);
void CameraSetPosition(CameraSpot spot);
void CameraPositionByCar(const std::string& carId);
void CameraToggleDrag(bool on);

void VideoToggleCamera(VideoCameraManager* manager, bool on);
// Starts shot `shot` of the group; the handle ends with the shot (empty when nothing plays).
engine::Coroutine VideoPlay(VideoCameraManager* manager, VideoShot group, int shot, float length, bool realTime);

void InitDailyLogin(DailyLoginManager* manager);
bool DailyLoginCanClaim(DailyLoginManager* manager);

bool LockPanelIsShowing(LockCarPanel* panel);
void LockPanelShow(LockCarPanel* panel);
void LockPanelTurnOff(LockCarPanel* panel);
void ShowCashOffer();

}  // namespace garage_peers
}  // namespace game
