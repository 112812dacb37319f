#pragma once
// Graphics level, control type and volumes, saved under "UserSetting".

#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/json/json_fields.h"

namespace game {

enum class EGrapgicType { Low = 0, Medium = 1, High = 2, Ultra = 3 };
enum class EControlType { Buttons = 0, Steering = 1, Gyro = 2 };

// Static store of the player's settings, with change events for graphics and controls.
class UserSetting {
 public:
  // The saved record.
  struct Data {
    EGrapgicType GrapgicType = EGrapgicType::Medium;
    EControlType ControlType = EControlType::Buttons;
    float SoundVolume = 0.75f;
    float MusicVolume = 0.75f;
    TARN_JSON_FIELDS(GrapgicType, ControlType, SoundVolume, MusicVolume)
  };

  static constexpr std::string_view kKey = "UserSetting";

  static Data& GetData();
  static void Save();

  static EGrapgicType GetGraphic();
  static EControlType GetControlType();
  static float GetMusicVolume();
  static float GetSoundVolume();
  // "Low", "Medium", "High" or "Ultra"; the number as text for a stored value outside them.
  static std::string GetGraphicID();

  // Both raise their event, also when the value is unchanged.
  static void SetGraphic(EGrapgicType grapgicType);
  static void SetControlType(EControlType controlType);
  static void SetMusicVolume(float value);
  static void SetSoundVolume(float value);

  static engine::Event<>& OnGraphicChange();
  static engine::Event<>& OnControlChange();
};

}  // namespace game
