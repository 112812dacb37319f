/*
 * Keeps the player's settings in one record in memory and announces graphics and control changes
 * through two events. Setters change the record only; writing it out is left to Save. The events
 * carry no value, so listeners read the new setting back through the getters.
 */
#include "game/save/user_setting.h"

#include "game/save/json_store.h"

namespace game {
namespace {

save_detail::JsonStore<UserSetting::Data>& Store() {
  static save_detail::JsonStore<UserSetting::Data> store("UserSetting", std::string(UserSetting::kKey));
  return store;
}

// The two change events; emptied with the rest of the process state.
struct SettingEvents {
  engine::Event<> graphic;
  engine::Event<> control;
};

SettingEvents& Events() {
  static SettingEvents events;
  // Registered once, on the first use of the events. The reset clears the listeners but keeps the
  // event objects, so references handed out by OnGraphicChange and OnControlChange stay valid.
  static const bool registered = (engine::Statics::OnReset("game.user_setting.events",
                                                           [] {
                                                             events.graphic.Clear();
                                                             events.control.Clear();
                                                           }),
                                  true);
  (void)registered;
  return events;
}

}  // namespace

UserSetting::Data& UserSetting::GetData() { return Store().Get(); }

void UserSetting::Save() { Store().Save(); }

EGrapgicType UserSetting::GetGraphic() { return GetData().GrapgicType; }

EControlType UserSetting::GetControlType() { return GetData().ControlType; }

float UserSetting::GetMusicVolume() { return GetData().MusicVolume; }

float UserSetting::GetSoundVolume() { return GetData().SoundVolume; }

std::string UserSetting::GetGraphicID() {
  switch (GetGraphic()) {
    case EGrapgicType::Low:
      return "Low";
    case EGrapgicType::Medium:
      return "Medium";
    case EGrapgicType::High:
      return "High";
    case EGrapgicType::Ultra:
      return "Ultra";
  }
  // Reached when the stored number matches no named level; a stored 7 gives "7".
  return std::to_string(static_cast<int>(GetGraphic()));
}

void UserSetting::SetGraphic(EGrapgicType grapgicType) {
  // Written before the event is raised, so a listener calling GetGraphic sees the new level.
  GetData().GrapgicType = grapgicType;
  Events().graphic.Invoke();
}

void UserSetting::SetControlType(EControlType controlType) {
  GetData().ControlType = controlType;
  Events().control.Invoke();
}

// Volumes raise no event and are not clamped, so code that plays music must read the value itself.
void UserSetting::SetMusicVolume(float value) { GetData().MusicVolume = value; }

void UserSetting::SetSoundVolume(float value) { GetData().SoundVolume = value; }

engine::Event<>& UserSetting::OnGraphicChange() { return Events().graphic; }

engine::Event<>& UserSetting::OnControlChange() { return Events().control; }

}  // namespace game
