/*
 * Runs the garage's settings panel for control type, graphics level and volumes, and starts the ad
 * formats from GameMenuLoader. Awake fills the labels and sliders from the saved values, and Start
 * passes the slider values to the audio player. After that a slider change goes straight to the
 * player and is stored in OnDestroy, while a control or graphics choice is saved at once.
 * GarageSettingButton turns taps into calls on the panel.
 */
#include "game/garage/garage_setting.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/audio/audio_player.h"
#include "game/garage/graphic_update.h"
#include "game/save/user_setting.h"
#include "game/state/resources_warpper.h"

namespace game {
namespace {

// The wrap limit in SetControl; it has to match the number of EControlType values.
constexpr int kControlTypes = 3;

// The level a preset stands for, by its name; false for a name that is no level.
bool LevelOf(const GraphicData& preset, EGrapgicType& level) {
  // A name's place in the table becomes the enum value, so the order has to follow EGrapgicType:
  // "High" at index 2 gives the level numbered 2. The match is exact, including case.
  static constexpr std::array<const char*, 4> kNames{"Low", "Medium", "High", "Ultra"};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (preset.GetID() == kNames[i]) {
      level = static_cast<EGrapgicType>(i);
      return true;
    }
  }
  return false;
}

// Writes the settings record and makes it durable, so a choice survives a crash.
void SaveSettingsNow() {
  // The record has to be written into the preferences before they are flushed, or the flush would
  // miss the new choice.
  UserSetting::Save();
  if (!engine::PlayerPrefs::Save()) engine::Debug::LogWarning("[GarageSetting] The settings could not be saved");
}

}  // namespace

void GarageSetting::Awake() {
  _graphicDatas = ResourcesWarpper::GetAllGrapphicData();
  // This order is the one SetGraphics steps through; presets of equal quality keep the order they
  // were loaded in.
  std::stable_sort(_graphicDatas.begin(), _graphicDatas.end(),
                   [](const GraphicData* a, const GraphicData* b) { return a->QualityLevel < b->QualityLevel; });
  if (engine::GameObject* panel = settingsParent.get(); panel && panel->activeSelf()) panel->SetActive(false);
  ShowControl(static_cast<int>(UserSetting::GetControlType()));
  if (engine::Text* text = graphicValue.get()) text->set_text(UserSetting::GetGraphicID());
  // The sound effects key alone marks a first run, and its absence sets both volumes to the
  // default.
  if (!engine::PlayerPrefs::HasKey(kSoundFxVolumeKey)) {
    engine::PlayerPrefs::SetFloat(kSoundFxVolumeKey, kDefaultVolume);
    engine::PlayerPrefs::SetFloat(kAudioVolumeKey, kDefaultVolume);
  }
  if (engine::Slider* slider = soundFxSlider.get()) {
    // The value is set silently and before subscribing, so filling the slider does not call the
    // audio player; Start does that.
    slider->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(kSoundFxVolumeKey));
    sliders_ += slider->onValueChanged().Subscribe([this](float value) { SetSoundFxVolume(value); });
  }
  if (engine::Slider* slider = musicSlider.get()) {
    slider->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(kAudioVolumeKey));
    sliders_ += slider->onValueChanged().Subscribe([this](float value) { SetMusicVolume(value); });
  }
}

void GarageSetting::Start() {
  if (engine::Slider* slider = soundFxSlider.get()) SetSoundFxVolume(slider->value());
  if (engine::Slider* slider = musicSlider.get()) SetMusicVolume(slider->value());
}

void GarageSetting::OnDestroy() {
  // The handlers capture this object, so they are dropped before it goes away.
  sliders_.Clear();
  if (engine::Slider* slider = soundFxSlider.get()) engine::PlayerPrefs::SetFloat(kSoundFxVolumeKey, slider->value());
  if (engine::Slider* slider = musicSlider.get()) engine::PlayerPrefs::SetFloat(kAudioVolumeKey, slider->value());
}

void GarageSetting::Open() {
  if (engine::GameObject* panel = settingsParent.get()) panel->SetActive(true);
}

void GarageSetting::Close() {
  // The panel closes in the same call, without waiting for the interstitial or its result.
  tarn::NetCallerAPI::FA_Show("fa0_ms");
  if (engine::GameObject* panel = settingsParent.get()) panel->SetActive(false);
}

void GarageSetting::SetSoundFxVolume(float value) { tarn::AudioPlayer::Ins()->ChangeFXVolume(value); }

void GarageSetting::SetMusicVolume(float value) { tarn::AudioPlayer::Ins()->ChangeMusicVolume(value); }

// Steps from the stored type and wraps at both ends: from 2 a step of 1 gives 3, which becomes 0,
// and from 0 a step of -1 becomes 2.
void GarageSetting::SetControl(int next) {
  int value = static_cast<int>(UserSetting::GetControlType()) + next;
  if (value < 0) value = kControlTypes - 1;
  if (value >= kControlTypes) value = 0;
  UserSetting::SetControlType(static_cast<EControlType>(value));
  SaveSettingsNow();
  ShowControl(value);
}

void GarageSetting::ShowControl(int type) {
  // An option's index is its control type's number, so the list has to be in enum order; a type
  // beyond the list hides every option.
  for (std::size_t i = 0; i < controlOptions.size(); ++i)
    if (engine::GameObject* option = controlOptions[i].get()) option->SetActive(static_cast<int>(i) == type);
}

void GarageSetting::SetGraphics(int next) {
  if (!_graphicDatas.empty()) {
    const std::string stored = UserSetting::GetGraphicID();
    const auto found = std::find_if(_graphicDatas.begin(), _graphicDatas.end(),
                                    [&](const GraphicData* preset) { return preset->GetID() == stored; });
    const int count = static_cast<int>(_graphicDatas.size());
    // An unknown stored name counts as position -1, so a step of 1 lands on the first preset and a
    // step of -1 gives -2, which wraps to the last. With four presets, 3 + 1 = 4 wraps to 0.
    int target = (found == _graphicDatas.end() ? -1 : static_cast<int>(found - _graphicDatas.begin())) + next;
    if (target >= count) target = 0;
    if (target < 0) target = count - 1;
    const GraphicData* preset = _graphicDatas[static_cast<std::size_t>(target)];
    EGrapgicType level{};
    if (LevelOf(*preset, level)) {
      UserSetting::SetGraphic(level);
      SaveSettingsNow();
    } else {
      engine::Debug::LogWarning(
          [preset] { return "[GarageSetting] The graphics preset " + preset->GetID() + " names no graphics level"; });
    }
  }
  // Reads the name back from the setting, so a preset that names no level leaves the label on the
  // level still in force.
  if (engine::Text* text = graphicValue.get()) text->set_text(UserSetting::GetGraphicID());
}

void GarageSettingButton::OnPointerClick(const engine::PointerEventData& /*data*/) {
  GarageSetting* panel = target.get();
  if (!panel) return;
  switch (operation) {
    case Operation::Open:
      panel->Open();
      break;
    case Operation::Close:
      panel->Close();
      break;
    case Operation::SetControl:
      // Only the control and graphics operations use step; its sign gives the direction.
      panel->SetControl(step);
      break;
    case Operation::SetGraphics:
      panel->SetGraphics(step);
      break;
  }
}

void GameMenuLoader::Start() {
  using tarn::NetCallerAPI;
  NetCallerAPI::RW_InitManually();
  // The banner is initialised before its view is activated, at the same placement.
  NetCallerAPI::BN_InitManually(tarn::NetCallerBannerPlacement::FullBottom);
  NetCallerAPI::BN_ActivateView(tarn::NetCallerBannerPlacement::FullBottom);
  NetCallerAPI::Mrec_InitManually();
  NetCallerAPI::AR_InitManually();
  NetCallerAPI::FA_InitManually("na_btn_click");
}

}  // namespace game
