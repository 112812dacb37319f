#pragma once
// The drive scene's pause and settings panel: pauses and resumes the drive, switches the steering
// method and sets its sensitivity, the camera distance, the volumes and the distance unit, and leads
// out of a running challenge or back to the garage. Every button passes the interstitial "fa8_gs".

#include <array>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/input.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class CanvasGroup;
class Slider;
class Text;
}  // namespace engine

namespace game {

class GameEventManager;
class GraphicData;
class MenuController;
class SteeringWheel;

// The panel. The control type lives in UserSetting (shared with the garage's settings); the
// sensitivities, volumes, unit and camera distance are plain keys.
class SettingGameplay : public engine::MonoBehaviour {
 public:
  static constexpr const char* kArrowSensitivityKey = "ArrowSensitivity";
  static constexpr const char* kSteeringWheelSensitivityKey = "SteeringWheelSensitivity";
  static constexpr const char* kTiltSensitivityKey = "TiltSensitivity";
  static constexpr const char* kDistanceUnitKey = "DistanceUnit";
  static constexpr const char* kCarViewDistanceKey = "CarViewDistanceMultiplier";
  static constexpr const char* kPlacement = "fa8_gs";

  engine::WeakRef<MenuController> menuController;
  engine::WeakRef<GameEventManager> gameEventManager;
  engine::WeakRef<engine::CanvasGroup> wayPoint;
  engine::WeakRef<engine::CanvasGroup> gamePlayParent;
  engine::WeakRef<engine::GameObject> pauseParent;
  engine::WeakRef<engine::GameObject> pauseChallangeParent;
  engine::WeakRef<engine::GameObject> pauseFreeroamParent;
  // The marker of each control type, by type.
  std::vector<engine::WeakRef<engine::GameObject>> controlOptions;
  engine::WeakRef<engine::Text> graphicValue;
  engine::WeakRef<engine::Slider> cameraViewDistanceSlider;
  engine::WeakRef<engine::Slider> sensitivitySlider;
  engine::WeakRef<engine::Slider> soundFxSlider;
  engine::WeakRef<engine::Slider> audioVolumeSlider;
  engine::WeakRef<engine::GameObject> leaveEventButton;
  bool paused = false;
  int controllerType = 0;  // 0 arrows, 1 steering wheel, 2 tilt
  std::array<float, 3> sensitivity{};
  // The graphics presets by quality level.
  std::vector<GraphicData*> _graphicDatas;

  // Applies one steering method's sensitivity s to its control: the arrows' rise rate, the wheel's
  // lock or the tilt gain.
  static void ApplySensitivity(int type, float s, SteeringWheel* wheel);
  // Applies the three stored sensitivities; never-stored ones give each control its base value.
  static void ApplyStoredSensitivities(SteeringWheel* wheel);

  void OpenPanel();
  void ClosePanel();
  void SetControl(int step);
  void SetGraphics(int step);
  void SetGraphicsQuality() {}
  void SetSensitivity(float value);
  void SetSoundFxVolume(float value);
  void SetMusicVolume(float value);
  // Stores the camera distance of the panel's own slider.
  void SetCameraViewDistance();
  void UseKM();
  void UseMile();
  void BackToGaraSetting();
  void LeaveBtn();
  void RetryBtn();
  void ActiveFreeRoam(bool freeRoam);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowControlSet(int type, bool fromChange);
  void ShowMarker(int type);
  void OpenNow();
  void CloseNow();
  void SetGroupShown(const engine::WeakRef<engine::CanvasGroup>& group, bool shown);

  engine::SubscriptionBag sliders_;
  // The time scale the drive ran at when the panel paused it, put back when the panel closes.
  float timeScaleBeforePause_ = 1.f;
};

// A tap on one of the panel's buttons: the operation with its step or flag.
class SettingGameplayButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  enum class Operation : int {
    OpenPanel = 0,
    ClosePanel = 1,
    SetControl = 2,
    SetGraphics = 3,
    UseKM = 4,
    UseMile = 5,
    BackToGaraSetting = 6,
    LeaveBtn = 7,
    RetryBtn = 8,
  };
  engine::WeakRef<SettingGameplay> target;
  Operation operation = Operation::OpenPanel;
  int step = 0;

  void OnPointerClick(const engine::PointerEventData& data) override;
};

}  // namespace game
