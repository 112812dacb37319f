/*
 * Runs the in-drive pause panel: it loads the stored choices when the scene wakes, puts them in
 * force on controls, audio, units and camera, and freezes and resumes the drive. Awake fills the
 * sliders silently before subscribing to them, and Start then pushes the volumes to the audio
 * player. Button taps arrive through SettingGameplayButton; all but the two unit choices hand a
 * callback to MenuController::ShowInterstitialThen, which looks the panel up again through a weak
 * reference. Control type and graphics are saved on the spot, whereas sensitivities and volumes
 * reach their keys in OnDestroy. OpenNow and CloseNow form a pair around paused and
 * timeScaleBeforePause_.
 */
#include "game/drive/setting_gameplay.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/audio/audio_player.h"
#include "framework/common/load_scene_manager.h"
#include "game/drive/controls.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/events/event_popup.h"
#include "game/events/game_event_manager.h"
#include "game/garage/garage_setting.h"
#include "game/garage/graphic_update.h"
#include "game/save/user_setting.h"
#include "game/state/resources_warpper.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

constexpr int kControlTypes = 3;
// The stored distance at which the camera keeps its stock distance: CloseNow scales by (m - base)
// * 1.5 + 1, which is 1 here. The camera slider then stands at 0.
constexpr float kCarViewDistanceBase = 0.87f;
// Indexed by control type, so the order must stay arrows, steering wheel, tilt, as in
// ApplySensitivity and ShowControlSet.
constexpr const char* kSensitivityKeys[kControlTypes] = {SettingGameplay::kArrowSensitivityKey,
                                                         SettingGameplay::kSteeringWheelSensitivityKey,
                                                         SettingGameplay::kTiltSensitivityKey};

// An unset or destroyed object is skipped, so the callers need no checks of their own.
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.get()) go->SetActive(active);
}

// The unit already stored is not written again, so that starting a drive leaves the key alone.
void StoreUnit(const char* unit) {
  if (engine::PlayerPrefs::GetString(SettingGameplay::kDistanceUnitKey) != unit)
    engine::PlayerPrefs::SetString(SettingGameplay::kDistanceUnitKey, unit);
}

// Wraps by one place only and is no modulo: 2 + 1 gives 0 and 0 - 1 gives 2, but 2 + 2 also gives
// 0. It fits buttons that step by one.
int Wrapped(int type) {
  if (type < 0) return kControlTypes - 1;
  if (type >= kControlTypes) return 0;
  return type;
}

// The settings record written through at once, so that a choice survives a crash.
void SaveSettingsNow() {
  UserSetting::Save();
  if (!engine::PlayerPrefs::Save()) engine::Debug::LogWarning("[SettingGameplay] The settings could not be saved");
}

// Null when the manager is gone, so callers test a single pointer for both cases.
EventPopup* Popup(const engine::WeakRef<GameEventManager>& manager) {
  GameEventManager* events = manager.get();
  return events ? events->GetEventPopup() : nullptr;
}

// Moves the handle without raising onValueChanged, so showing a stored value does not run the
// setter bound to that slider.
void SetSliderQuietly(const engine::WeakRef<engine::Slider>& slider, float value) {
  if (engine::Slider* s = slider.get()) s->SetValueWithoutNotify(value);
}

float SliderValue(const engine::WeakRef<engine::Slider>& slider, float fallback) {
  engine::Slider* s = slider.get();
  return s ? s->value() : fallback;
}

}  // namespace

// The value s is the slider position minus 0.5, so 0 is the middle and gives the base gain. At s =
// 0.5 the arrows get (0.75 + 1) * 2 = 3.5, the wheel 300 / 1.75 = 171.43 and tilt 0.75 + 0.8 =
// 1.55.
void SettingGameplay::ApplySensitivity(int type, float s, SteeringWheel* wheel) {
  switch (type) {
    case 0:
      ArrowsControlButton::sensitivity = (s * 1.5f + 1.f) * 2.f;
      break;
    case 1:
      // A higher sensitivity means a smaller lock, hence the division. The divisor stays positive
      // for s from -0.5 to 0.5, where it runs from 0.25 to 1.75. A null wheel is skipped.
      if (wheel) wheel->maxAngle = 300.f / (s * 1.5f + 1.f);
      break;
    case 2:
      AccelerometerInputSetter::sensitivity = s * 1.5f + 0.8f;
      break;
    default:
      break;
  }
}

// Reads the keys and not a panel's sensitivity array, so it works without a panel. A slider change
// made during the drive is not seen here until OnDestroy has stored it.
void SettingGameplay::ApplyStoredSensitivities(SteeringWheel* wheel) {
  for (int type = 0; type < kControlTypes; ++type)
    ApplySensitivity(type, engine::PlayerPrefs::GetFloat(kSensitivityKeys[type], 0.f), wheel);
}

void SettingGameplay::Awake() {
  _graphicDatas = ResourcesWarpper::GetAllGrapphicData();
  // SetGraphics steps through this list by index, so it must run from the lowest level to the
  // highest. Presets of equal level keep the order they were delivered in.
  std::stable_sort(_graphicDatas.begin(), _graphicDatas.end(),
                   [](const GraphicData* a, const GraphicData* b) { return a->QualityLevel < b->QualityLevel; });
  SetActive(pauseParent, false);
  ActiveFreeRoam(true);
  // Only the exact string "KM" selects kilometres. A missing or unknown value falls to miles, and
  // UseMile then writes "Mile" over it.
  if (engine::PlayerPrefs::GetString(kDistanceUnitKey) == "KM") {
    UseKM();
  } else {
    UseMile();
  }
  if (engine::Text* label = graphicValue.get()) label->set_text(UserSetting::GetGraphicID());
  // The sound key alone decides whether this is a first run; when it is absent, both volumes are
  // set to the default.
  if (!engine::PlayerPrefs::HasKey(GarageSetting::kSoundFxVolumeKey)) {
    engine::PlayerPrefs::SetFloat(GarageSetting::kSoundFxVolumeKey, GarageSetting::kDefaultVolume);
    engine::PlayerPrefs::SetFloat(GarageSetting::kAudioVolumeKey, GarageSetting::kDefaultVolume);
  }
  SetSliderQuietly(soundFxSlider, engine::PlayerPrefs::GetFloat(GarageSetting::kSoundFxVolumeKey));
  SetSliderQuietly(audioVolumeSlider, engine::PlayerPrefs::GetFloat(GarageSetting::kAudioVolumeKey));

  // The clamp keeps a stored type outside 0 to 2 from indexing past the sensitivity array below.
  controllerType = std::clamp(static_cast<int>(UserSetting::GetControlType()), 0, kControlTypes - 1);
  for (int type = 0; type < kControlTypes; ++type)
    sensitivity[type] = engine::PlayerPrefs::GetFloat(kSensitivityKeys[type], 0.f);
  MenuController* menu = menuController.get();
  SteeringWheel* wheel = menu ? menu->steeringWheelController.get() : nullptr;
  // All three methods are set, not just the current one, so a later switch in SetControl needs no
  // further apply.
  for (int type = 0; type < kControlTypes; ++type) ApplySensitivity(type, sensitivity[type], wheel);
  SetSliderQuietly(sensitivitySlider, sensitivity[controllerType] + 0.5f);
  ShowMarker(controllerType);
  // False marks the initial display: with arrows selected, the nitro pivot then keeps the position
  // the scene gave it.
  ShowControlSet(controllerType, false);
  const float m = engine::PlayerPrefs::GetFloat(kCarViewDistanceKey, kCarViewDistanceBase);
  // Inverse of the formula in SetCameraViewDistance: a stored 1.0 gives (1.0 - 0.87) * 2 = 0.26.
  SetSliderQuietly(cameraViewDistanceSlider, (m - kCarViewDistanceBase) * 2.f);

  // The subscriptions capture a bare this, so they must not outlive the panel; sliders_ holds them
  // until OnDestroy clears it. Binding comes after the silent fill above, and a missing slider is
  // skipped.
  auto bind = [this](const engine::WeakRef<engine::Slider>& slider, void (SettingGameplay::*op)(float)) {
    if (engine::Slider* s = slider.get()) sliders_ += s->onValueChanged().Subscribe([this, op](float v) { (this->*op)(v); });
  };
  bind(sensitivitySlider, &SettingGameplay::SetSensitivity);
  bind(soundFxSlider, &SettingGameplay::SetSoundFxVolume);
  bind(audioVolumeSlider, &SettingGameplay::SetMusicVolume);
  // Bound by hand because SetCameraViewDistance takes no argument and so does not fit the helper's
  // member pointer.
  if (engine::Slider* s = cameraViewDistanceSlider.get())
    sliders_ += s->onValueChanged().Subscribe([this](float) { SetCameraViewDistance(); });
}

// Awake set the volume sliders without notifying, so the audio player has not yet heard of the
// stored volumes. A missing slider yields the default volume.
void SettingGameplay::Start() {
  SetSoundFxVolume(SliderValue(soundFxSlider, GarageSetting::kDefaultVolume));
  SetMusicVolume(SliderValue(audioVolumeSlider, GarageSetting::kDefaultVolume));
}

// The subscriptions go first. Volumes are read back from the sliders, so a key whose slider is
// gone keeps its old value; all three sensitivities are written, touched or not.
void SettingGameplay::OnDestroy() {
  sliders_.Clear();
  // Leaving the drive from the open panel must not take the pause into the next scene.
  if (paused) engine::Time::set_timeScale(timeScaleBeforePause_);
  if (engine::Slider* s = soundFxSlider.get()) engine::PlayerPrefs::SetFloat(GarageSetting::kSoundFxVolumeKey, s->value());
  if (engine::Slider* s = audioVolumeSlider.get()) engine::PlayerPrefs::SetFloat(GarageSetting::kAudioVolumeKey, s->value());
  for (int type = 0; type < kControlTypes; ++type) engine::PlayerPrefs::SetFloat(kSensitivityKeys[type], sensitivity[type]);
}

void SettingGameplay::ShowMarker(int type) {
  for (std::size_t i = 0; i < controlOptions.size(); ++i) SetActive(controlOptions[i], static_cast<int>(i) == type);
}

// Shows exactly one control set and moves the nitro pivot to suit it: 40 up for the wheel, 100
// down for tilt.
void SettingGameplay::ShowControlSet(int type, bool fromChange) {
  MenuController* menu = menuController.get();
  if (!menu) return;
  SetActive(menu->controllerArrows, type == 0);
  SetActive(menu->controllerSteering, type == 1);
  SetActive(menu->controllerAccelerometer, type == 2);
  engine::GameObject* pivot = menu->nosPivot.get();
  if (!pivot) return;
  if (type == 1) pivot->transform()->set_localPosition({0.f, 40.f, 0.f});
  if (type == 2) pivot->transform()->set_localPosition({0.f, -100.f, 0.f});
  // Coming from wheel or tilt the pivot has been moved, so a change to arrows has to put it back
  // to zero.
  if (type == 0 && fromChange) pivot->transform()->set_localPosition(engine::Vector3::zero());
}

// Counts from the type in UserSetting, not from the panel's copy. The callback holds a weak
// reference because the panel may be gone when it runs.
void SettingGameplay::SetControl(int step) {
  engine::WeakRef<SettingGameplay> self(this);
  MenuController::ShowInterstitialThen(kPlacement, [self, step] {
    SettingGameplay* panel = self.get();
    if (!panel) return;
    panel->controllerType = Wrapped(static_cast<int>(UserSetting::GetControlType()) + step);
    UserSetting::SetControlType(static_cast<EControlType>(panel->controllerType));
    SaveSettingsNow();
    // The slider is shared by the three methods, so it has to show the new method's own value
    // after each switch.
    SetSliderQuietly(panel->sensitivitySlider, panel->sensitivity[panel->controllerType] + 0.5f);
    panel->ShowControlSet(panel->controllerType, true);
    panel->ShowMarker(panel->controllerType);
  });
}

// Affects only the current method, in force at once but not yet stored: a slider at 1 gives s =
// 0.5, and at 0.5 gives s = 0.
void SettingGameplay::SetSensitivity(float value) {
  const int type = std::clamp(controllerType, 0, kControlTypes - 1);
  sensitivity[type] = value - 0.5f;
  MenuController* menu = menuController.get();
  ApplySensitivity(type, sensitivity[type], menu ? menu->steeringWheelController.get() : nullptr);
}

void SettingGameplay::SetSoundFxVolume(float value) { tarn::AudioPlayer::Ins()->ChangeFXVolume(value); }
void SettingGameplay::SetMusicVolume(float value) { tarn::AudioPlayer::Ins()->ChangeMusicVolume(value); }

void SettingGameplay::SetCameraViewDistance() {
  // Always the panel's own slider, whoever asks: a drag slider elsewhere only says when.
  if (engine::Slider* s = cameraViewDistanceSlider.get())
    engine::PlayerPrefs::SetFloat(kCarViewDistanceKey, s->value() * 0.5f + kCarViewDistanceBase);
}

// Sets the shared unit state and the menu's own multiplier together, so the two must be kept
// alike. A multiplier of 1 means distances are kept in kilometres.
void SettingGameplay::UseKM() {
  TheManager::currentSpeedUnit = "KPH";
  TheManager::mileMultiplier = 1.f;
  TheManager::currentDistanceUnit = "KM";
  if (MenuController* menu = menuController.get()) menu->mileMultiplier = 1.f;
  StoreUnit("KM");
}

void SettingGameplay::UseMile() {
  constexpr float kMilesPerKilometre = 0.621371f;
  TheManager::currentSpeedUnit = "MPH";
  TheManager::mileMultiplier = kMilesPerKilometre;
  TheManager::currentDistanceUnit = "MI";
  if (MenuController* menu = menuController.get()) menu->mileMultiplier = kMilesPerKilometre;
  // The stored word is "Mile" while the displayed one is "MI"; Awake compares only against "KM",
  // so the difference does no work there.
  StoreUnit("Mile");
}

void SettingGameplay::SetGraphics(int step) {
  engine::WeakRef<SettingGameplay> self(this);
  MenuController::ShowInterstitialThen(kPlacement, [self, step] {
    SettingGameplay* panel = self.get();
    if (!panel) return;
    const auto& presets = panel->_graphicDatas;
    // An empty list would make the modulo below divide by zero; in that case only the label is
    // refreshed.
    if (!presets.empty()) {
      const std::string current = UserSetting::GetGraphicID();
      const auto found = std::find_if(presets.begin(), presets.end(),
                                      [&](const GraphicData* preset) { return preset->GetID() == current; });
      // Signed on purpose, because the index can be negative and an unsigned modulo would turn it
      // into a large number.
      const int count = static_cast<int>(presets.size());
      int index = (found == presets.end() ? 0 : static_cast<int>(found - presets.begin())) + step;
      // C++ remainders keep the sign, hence the second addition: with four presets, index 0 and
      // step -1 give -1, then 3. A current ID not in the list counts as index 0.
      index = ((index % count) + count) % count;
      // A preset stands for the level of its name.
      static constexpr const char* kLevels[] = {"Low", "Medium", "High", "Ultra"};
      const std::string& wanted = presets[static_cast<std::size_t>(index)]->GetID();
      for (int level = 0; level < 4; ++level)
        if (wanted == kLevels[level]) {
          // The position in kLevels becomes the enum value, so the two orders must agree. A preset
          // with another name stores nothing, and the label stays on the old level.
          UserSetting::SetGraphic(static_cast<EGrapgicType>(level));
          SaveSettingsNow();
        }
    }
    if (engine::Text* label = panel->graphicValue.get()) label->set_text(UserSetting::GetGraphicID());
  });
}

// Transparency alone would leave an invisible group still taking touches, so all three properties
// change together.
void SettingGameplay::SetGroupShown(const engine::WeakRef<engine::CanvasGroup>& group, bool shown) {
  if (engine::CanvasGroup* g = group.get()) {
    g->set_alpha(shown ? 1.f : 0.f);
    g->set_interactable(shown);
    g->set_blocksRaycasts(shown);
  }
}

void SettingGameplay::OpenPanel() {
  engine::WeakRef<SettingGameplay> self(this);
  MenuController::ShowInterstitialThen(kPlacement, [self] {
    if (SettingGameplay* panel = self.get()) panel->OpenNow();
  });
}

void SettingGameplay::OpenNow() {
  // Opening an already open panel must not record the paused scale of 0, or closing would leave
  // the drive frozen.
  if (!paused) timeScaleBeforePause_ = engine::Time::timeScale();
  engine::Time::set_timeScale(0.f);
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->set_enabled(false);
  paused = true;
  MenuController* menu = menuController.get();
  if (menu) {
    menu->EnableCarSounds(false);
    SetActive(menu->gamePlayParent, false);
  }
  if (engine::GameObject* panel = pauseParent.get()) {
    TheManager::AlphaTweener(panel);
    panel->SetActive(true);
  }
  if (menu) menu->SaveCurrentValues();
  if (EventPopup* popup = Popup(gameEventManager)) popup->SetPosPopup(false);
  if (engine::Camera* camera = TheManager::mainGamePlayCam.get()) camera->set_enabled(false);
  SetGroupShown(wayPoint, false);
  SetGroupShown(gamePlayParent, false);
}

void SettingGameplay::ClosePanel() {
  engine::WeakRef<SettingGameplay> self(this);
  MenuController::ShowInterstitialThen(kPlacement, [self] {
    if (SettingGameplay* panel = self.get()) panel->CloseNow();
  });
}

// Also reached when the panel was never opened; the time scale is then left alone.
void SettingGameplay::CloseNow() {
  if (paused) engine::Time::set_timeScale(timeScaleBeforePause_);
  SetActive(pauseParent, false);
  paused = false;
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->set_enabled(true);
  MenuController* menu = menuController.get();
  if (menu) {
    SetActive(menu->gamePlayParent, true);
    menu->EnableCarSounds(true);
    menu->UpdateDriveKM();
    menu->ResetCarInputs();
  }
  const float m = engine::PlayerPrefs::GetFloat(kCarViewDistanceKey, kCarViewDistanceBase);
  if (VehicleCamera* rig = TheManager::vehicle_camera()) {
    // The slider's stored distance takes effect here, not while it is dragged. For m = 1.0 the
    // distance is stock times 1.195 and the height is stock times 1.03.
    rig->TPSDistance = TheManager::stockCarViewDistance() * ((m - kCarViewDistanceBase) * 1.5f + 1.f);
    if (menu) rig->TPSHeight = menu->stockTpsHeight * ((m - 0.9f) * 0.3f + 1.f);
  }
  if (menu) menu->DisableBlur();
  if (engine::GameObject* car = TheManager::carObject()) car->SetActive(true);
  if (menu) menu->UseTPSCamera();
  SetGroupShown(wayPoint, true);
  SetGroupShown(gamePlayParent, true);
  // The popup returns only while a countdown is running; otherwise it stays as OpenNow left it.
  if (EventPopup* popup = Popup(gameEventManager); popup && popup->CountDownRunning()) popup->SetPosPopup(true);
}

void SettingGameplay::BackToGaraSetting() {
  engine::WeakRef<SettingGameplay> self(this);
  MenuController::ShowInterstitialThen(kPlacement, [self] {
    SettingGameplay* panel = self.get();
    // The pause is lifted before the loading check, so time runs again even if a load is already
    // under way. Clearing paused keeps OnDestroy from setting the scale a second time. The load
    // goes ahead even if the panel is gone.
    if (panel && panel->paused) {
      engine::Time::set_timeScale(panel->timeScaleBeforePause_);
      panel->paused = false;
    }
    if (tarn::LoadSceneManager::IsLoading()) return;
    tarn::LoadSceneManager::Instance()->LoadScene("Garage");
  });
}

// The event is ended before the panel closes, so CloseNow sees the popup's state after leaving.
// Going through ClosePanel and not CloseNow passes the interstitial a second time.
void SettingGameplay::LeaveBtn() {
  engine::WeakRef<SettingGameplay> self(this);
  MenuController::ShowInterstitialThen(kPlacement, [self] {
    SettingGameplay* panel = self.get();
    if (!panel) return;
    if (GameEventManager* events = panel->gameEventManager.get()) events->LeaveEvent();
    panel->ClosePanel();
  });
}

void SettingGameplay::RetryBtn() {
  engine::WeakRef<SettingGameplay> self(this);
  MenuController::ShowInterstitialThen(kPlacement, [self] {
    SettingGameplay* panel = self.get();
    if (!panel) return;
    if (GameEventManager* events = panel->gameEventManager.get()) events->RetryEvent();
    panel->ClosePanel();
  });
}

// Exactly one of the two button groups is active; Awake starts with free roam.
void SettingGameplay::ActiveFreeRoam(bool freeRoam) {
  SetActive(pauseFreeroamParent, freeRoam);
  SetActive(pauseChallangeParent, !freeRoam);
}

// The step matters only to SetControl and SetGraphics. UseKM and UseMile act at once, without an
// interstitial.
void SettingGameplayButton::OnPointerClick(const engine::PointerEventData& /*data*/) {
  SettingGameplay* panel = target.get();
  if (!panel) return;
  switch (operation) {
    case Operation::OpenPanel:
      panel->OpenPanel();
      break;
    case Operation::ClosePanel:
      panel->ClosePanel();
      break;
    case Operation::SetControl:
      panel->SetControl(step);
      break;
    case Operation::SetGraphics:
      panel->SetGraphics(step);
      break;
    case Operation::UseKM:
      panel->UseKM();
      break;
    case Operation::UseMile:
      panel->UseMile();
      break;
    case Operation::BackToGaraSetting:
      panel->BackToGaraSetting();
      break;
    case Operation::LeaveBtn:
      panel->LeaveBtn();
      break;
    case Operation::RetryBtn:
      panel->RetryBtn();
      break;
  }
}

}  // namespace game
