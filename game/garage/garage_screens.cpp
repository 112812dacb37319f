/*
 * Carries out what the garage's screens do as they open and close: they move the camera, refresh
 * counts, switch the shop and freeze the live view. ScreenPanelSwitch, used as a screen's
 * animation, switches the panel and calls back within the same call, so nothing waits for a later
 * frame.
 */
#include "game/garage/garage_screens.h"

#include <string>

#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "game/garage/camera_control.h"
#include "game/garage/customize_tab_manager.h"
#include "game/garage/daily_login_manager.h"
#include "game/save/game_stats.h"
#include "game/save/user_event.h"
#include "game/state/camera_capture.h"
#include "game/state/resources_warpper.h"

namespace game {

// The callback runs even if the panel no longer exists, so a caller waiting for the end of the
// animation is not left hanging.
void ScreenPanelSwitch::Show(std::function<void()> callback) {
  if (engine::GameObject* go = panel.get()) go->SetActive(true);
  if (callback) callback();
}

void ScreenPanelSwitch::Hide(std::function<void()> callback) {
  if (engine::GameObject* go = panel.get()) go->SetActive(false);
  if (callback) callback();
}

void HomeUI::OnUIOpen() {
  CameraControl::SetPositionCamera(EPositionType::Home);
  int owned = 0;
  int total = 0;
  if (const GameStats* stats = GameStats::Ins()) {
    total = static_cast<int>(stats->ListCarProperties.size());
    // Only the value 1 counts as owned; a car without an entry reads as 0.
    for (const auto& car : stats->ListCarProperties)
      if (engine::PlayerPrefs::GetInt(car.carID, 0) == 1) ++owned;
  }
  if (engine::Text* text = _carCollection.get()) text->set_text(engine::text::Format("CARS: {0}/{1}", owned, total));
  if (engine::Text* text = _carChallenger.get()) {
    const auto events = static_cast<int>(ResourcesWarpper::GetAllGameEvent().size());
    text->set_text(engine::text::Format("CHALLENGES: {0}/{1}", UserEvent::CompleteEventCount(), events));
  }
}

void GarageUI::OnUIOpen() { CameraControl::SetPositionCamera(EPositionType::Garage); }

void CustomizeUI::OnUIOpen() {
  CameraControl::ToggleDrag(true);
  if (CustomizeTabManager* shop = _customizeTabManager.get()) shop->ToggleCustomize(true);
}

void CustomizeUI::OnUIClose() {
  if (CustomizeTabManager* shop = _customizeTabManager.get()) shop->ToggleCustomize(false);
}

// Paired with OnUIClose, which gives the live view back; without that call the camera would stay
// off after the calendar closes.
void DailyLoginUI::OnUIOpen() {
  if (DailyLoginManager* calendar = _dailyLoginManager.get()) calendar->ReloadContent();
  CameraBake::BreakCameraRenderer();
}

void DailyLoginUI::OnUIClose() { CameraBake::UnBakeCameraRenderer(); }

}  // namespace game
