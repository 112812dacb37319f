#pragma once
// The drive scene's pause menu with its progress counters and distance-mission rows, and its settings
// panel for the control type, the graphics level and the two volumes (all kept in UserSetting).
// Opening the menu and its buttons pass the interstitial "fa8_gs".

#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/input.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/save/user_setting.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class ButtonAnimtion;
class GameEventManager;
class GoldManager;
class MissionMileage;
class MissionMileageData;

// A distance mission still to reach, as a row of the menu.
class MissionElement : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Image> _carIcon;
  engine::WeakRef<engine::Image> _fillImage;
  engine::WeakRef<engine::GameObject> _cashIcon;
  engine::WeakRef<engine::Text> _distanceText;
  engine::WeakRef<engine::Text> _titleText;
  const MissionMileageData* _missionMileageData = nullptr;

  void Initialized(float kilometer, const MissionMileageData* mission);
};

// A reached car mission whose car is not owned yet; its claim takes the player to that car.
class MissionClaimElement : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Image> _carIcon;
  engine::WeakRef<engine::GameObject> _cashIcon;
  engine::WeakRef<engine::Text> _titleText;
  engine::WeakRef<engine::GameObject> _claimBtn;
  const MissionMileageData* _missionMileageData = nullptr;

  void Initialized(const MissionMileageData* mission);
  void OnClickClaim();
};

// The settings panel of the pause menu.
class GameSettings : public engine::MonoBehaviour {
 public:
  struct SettingOption {
    engine::WeakRef<ButtonAnimtion> ActivateButton;
    engine::WeakRef<engine::GameObject> Parent;
  };
  struct ControlButton {
    engine::WeakRef<ButtonAnimtion> ActivateButton;
    EControlType ControlType = EControlType::Buttons;
  };
  struct GraphicButton {
    engine::WeakRef<ButtonAnimtion> ActivateButton;
    EGrapgicType GrapgicType = EGrapgicType::Medium;
  };

  engine::WeakRef<engine::GameObject> SettingParent;
  std::string ClickAudio;  // the sound asset's name
  SettingOption ControlSettings;
  std::vector<ControlButton> ControlButtons;
  SettingOption GraphicSettings;
  std::vector<GraphicButton> GraphicButtons;
  SettingOption SoundSettings;
  engine::WeakRef<engine::Slider> MusicSlider;
  engine::WeakRef<engine::Slider> SoundSlider;

  void OpenSetting();
  void CloseSetting();
  void CallBack_ClickChangeControl(EControlType controlType, bool playSound);
  void CallBack_ClickChangeGraphic(EGrapgicType grapgicType, bool playSound);
  void OnMusicChangeValue(float value);
  void OnSoundChangeValue(float value);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayClick() const;
  std::vector<SettingOption*> _settingOptions;
  engine::SubscriptionBag _subscriptions;
};

// The pause menu.
class GamePause : public engine::MonoBehaviour {
 public:
  static constexpr const char* kPlacement = "fa8_gs";
  static constexpr const char* kSettingClosePlacement = "fa0_ms";
  static constexpr int kMissionRows = 4;

  engine::WeakRef<engine::GameObject> _parent;
  engine::WeakRef<engine::GameObject> _defaultParent;
  engine::WeakRef<engine::GameObject> _challengeParent;
  engine::WeakRef<engine::GameObject> _missionParent;
  engine::WeakRef<engine::CanvasGroup> _wayPoint;
  engine::WeakRef<engine::CanvasGroup> _gamePlayParent;
  engine::WeakRef<engine::CanvasGroup> _evenPopupParent;
  engine::WeakRef<MissionMileage> _missionMileage;
  engine::WeakRef<GameEventManager> _gameEventManager;
  engine::WeakRef<GameSettings> _gameSettings;
  engine::WeakRef<GoldManager> _goldParent;
  std::string _missionElementTemplate;
  std::string _missionClaimElementTemplate;
  engine::WeakRef<engine::Text> _challengeCountTxt;
  engine::WeakRef<engine::Text> _distanceTxt;
  engine::WeakRef<engine::Text> _cashCollectTxt;
  engine::WeakRef<engine::GameObject> mrecPos;
  engine::WeakRef<engine::Camera> uiCamera;

  static GamePause* Ins() { return ins_.get(); }

  void OpenGamePause();
  void OpenPauseNoAds();
  void CloseGamePause();
  void CloseGamePauseNoInterAds();
  void BackToGaraSetting();
  void OpenSetting();
  void BackToPause();
  void ReloadContent();

  bool IsPaused() const { return _frozen; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Freeze();
  void PlaceMrec();
  static void SetGroup(const engine::WeakRef<engine::CanvasGroup>& group, bool shown);

  bool _frozen = false;
  // The time scale the drive ran at when the menu froze it; the menu gives back exactly that.
  float _timeScaleBeforePause = 1.f;
  static inline engine::WeakRef<GamePause> ins_;
};

// A tap on one of the menu's buttons.
class GamePauseButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  enum class Operation : int {
    OpenGamePause = 0,
    OpenPauseNoAds = 1,
    CloseGamePause = 2,
    BackToGaraSetting = 3,
    OpenSetting = 4,
    BackToPause = 5,
    ClaimMission = 6,  // the claim button of a MissionClaimElement above it
  };
  engine::WeakRef<GamePause> target;
  Operation operation = Operation::OpenGamePause;
  void OnPointerClick(const engine::PointerEventData& data) override;
};

}  // namespace game
