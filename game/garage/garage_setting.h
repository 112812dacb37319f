#pragma once
// The garage's settings panel (effects and music volume, control type, graphics preset) and the
// component that starts the menu's ads by hand.

#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/input.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace game {

class GraphicData;

// The settings panel. The control type and the graphics level live in UserSetting and are saved at
// once; the two volumes live under "SoundFxVolume" and "AudioVolume" and are saved when the panel goes.
class GarageSetting : public engine::MonoBehaviour {
 public:
  static constexpr const char* kSoundFxVolumeKey = "SoundFxVolume";
  static constexpr const char* kAudioVolumeKey = "AudioVolume";
  static constexpr float kDefaultVolume = 0.75f;

  // The garage controller's object; the panel does not use it.
  engine::WeakRef<engine::GameObject> mainGarage;
  engine::WeakRef<engine::GameObject> settingsParent;
  engine::WeakRef<engine::RectTransform> nativePos;
  // One object per control type, in the order Buttons, Steering, Gyro.
  std::vector<engine::WeakRef<engine::GameObject>> controlOptions;
  engine::WeakRef<engine::Text> graphicValue;
  engine::WeakRef<engine::Slider> soundFxSlider;
  engine::WeakRef<engine::Slider> musicSlider;
  // Every graphics preset, by quality level.
  std::vector<GraphicData*> _graphicDatas;

  void Open();
  void Close();
  void SetSoundFxVolume(float value);
  void SetMusicVolume(float value);
  // Steps the control type by next, wrapping past either end.
  void SetControl(int next);
  // Steps the graphics preset by next, wrapping past either end, and applies it.
  void SetGraphics(int next);
  void UseKM() {}
  void UseMile() {}
  void SetGraphicsQuality() {}

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void ShowControl(int type);
  engine::SubscriptionBag sliders_;
};

// A tap on the panel's buttons: one operation of the panel with its step.
class GarageSettingButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  enum class Operation : int { Open = 0, Close = 1, SetControl = 2, SetGraphics = 3 };
  engine::WeakRef<GarageSetting> target;
  Operation operation = Operation::Open;
  int step = 0;

  void OnPointerClick(const engine::PointerEventData& data) override;
};

// Starts the menu's ads by hand when it first becomes active.
class GameMenuLoader : public engine::MonoBehaviour {
 protected:
  void Start() override;
};

}  // namespace game
