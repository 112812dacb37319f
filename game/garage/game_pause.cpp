/*
 * Runs the pause menu of a drive, its settings panel and its list of mission rows. Opening
 * refreshes the content and then freezes time, hides the play interface and disables the car and
 * camera; closing reverses this. Several transitions do their work only in the callback given to
 * FA_Show, so the game stays in its earlier state until that runs. The frozen flag and the saved
 * time scale tie together freezing, resuming and destruction. GameSettings passes choices to
 * UserSetting and the audio player, and GamePauseButton maps a click to one menu operation or to
 * the mission row around it.
 */
#include "game/garage/game_pause.h"

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/audio/audio_channel_so.h"
#include "framework/audio/audio_player.h"
#include "framework/common/load_scene_manager.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/events/game_event_manager.h"
#include "game/garage/cash_pickup.h"
#include "game/garage/mission_mileage.h"
#include "game/save/mission_mileage_data.h"
#include "game/save/user_event.h"
#include "game/save/user_gold.h"
#include "game/state/resources_warpper.h"
#include "game/state/the_manager.h"
#include "game/ui/widgets/button_animtion.h"

namespace game {

namespace {

// Preference key under which a claim leaves the id of the car it was made for.
constexpr const char* kShowingCarKey = "Showing Car";

void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

// A car counts as owned when the integer stored under its id is exactly 1; an empty id is never
// owned.
bool CarOwned(const std::string& carId) { return !carId.empty() && engine::PlayerPrefs::GetInt(carId) == 1; }

void LoadGarage() {
  // A repeated request while a scene is already loading is ignored, so a double click starts one
  // load.
  if (tarn::LoadSceneManager::IsLoading()) return;
  tarn::LoadSceneManager::Instance()->LoadScene("Garage");
}

// The icons a row shows for its mission's kind.
void ShowRewardKind(const MissionMileageData& mission, const engine::WeakRef<engine::Image>& carIcon,
                    const engine::WeakRef<engine::GameObject>& cashIcon) {
  if (engine::Image* icon = carIcon.get()) {
    icon->gameObject()->SetActive(mission.IsCarReward());
    icon->set_sprite(mission.CarReward.CarIcon);
  }
  SetShown(cashIcon, mission.IsCashReward());
}

// A copy of the row template under the list; nothing (with a warning) when there is no such template.
engine::GameObject* SpawnRow(const std::string& name, engine::Transform* list) {
  const engine::Prefab* row = engine::Prefab::Find(name);
  // Callers must accept null: the list then simply lacks that row.
  if (!row) {
    engine::Debug::LogWarning([&] { return "[GamePause] No mission row template " + name; });
    return nullptr;
  }
  return engine::Instantiate(row, list);
}

}  // namespace

// ---- rows ----

void MissionElement::Initialized(float kilometer, const MissionMileageData* mission) {
  // Keeps the pointer without copying, so the mission data must outlive the row. With null the
  // template's own texts and icons stay as they are.
  _missionMileageData = mission;
  if (!mission) return;
  ShowRewardKind(*mission, _carIcon, _cashIcon);
  if (engine::Text* text = _titleText.get()) text->set_text(mission->Title);
  if (engine::Text* text = _distanceText.get())
    text->set_text(engine::text::Format("{0}<color=white>/{1}KM", engine::text::ToString(kilometer, "0.0"),
                                        mission->RequireKilometer));
  // The bar shows the share of the distance covered: 3 of 12 km gives 0.25. A mission that
  // requires no distance shows a full bar, which also avoids dividing by zero.
  if (engine::Image* fill = _fillImage.get())
    fill->set_fillAmount(mission->RequireKilometer > 0.f ? kilometer / mission->RequireKilometer : 1.f);
}

void MissionClaimElement::Initialized(const MissionMileageData* mission) {
  _missionMileageData = mission;
  if (!mission) return;
  ShowRewardKind(*mission, _carIcon, _cashIcon);
  if (engine::Text* text = _titleText.get()) text->set_text(mission->Title);
}

// Acts only for car rewards; a row without a mission or with another reward ignores the click.
void MissionClaimElement::OnClickClaim() {
  const MissionMileageData* mission = _missionMileageData;
  if (!mission || !mission->IsCarReward()) return;
  tarn::NetCallerAPI::FA_Show(GamePause::kPlacement);
  // Stored before the load is requested, so the id is already in place when the next scene starts.
  engine::PlayerPrefs::SetString(kShowingCarKey, mission->CarReward.CarId);
  LoadGarage();
}

// ---- GameSettings ----

void GameSettings::Awake() {
  _settingOptions = {&ControlSettings, &GraphicSettings, &SoundSettings};
  // The handlers hold the panel weakly and check it on each call, so a late event after its
  // destruction does nothing.
  engine::WeakRef<GameSettings> self(this);
  // Each handler captures its own type by value, because the loop's reference does not outlast the
  // iteration.
  for (const ControlButton& button : ControlButtons)
    if (ButtonAnimtion* b = button.ActivateButton.get())
      _subscriptions += b->OnClick.Subscribe([self, type = button.ControlType] {
        if (GameSettings* panel = self.get()) panel->CallBack_ClickChangeControl(type, true);
      });
  for (const GraphicButton& button : GraphicButtons)
    if (ButtonAnimtion* b = button.ActivateButton.get())
      _subscriptions += b->OnClick.Subscribe([self, level = button.GrapgicType] {
        if (GameSettings* panel = self.get()) panel->CallBack_ClickChangeGraphic(level, true);
      });
  if (engine::Slider* s = MusicSlider.get()) {
    // Set silently and before subscribing, so showing the saved volume is not taken for a change
    // by the user.
    s->SetValueWithoutNotify(UserSetting::GetMusicVolume());
    _subscriptions += s->onValueChanged().Subscribe([self](float v) {
      if (GameSettings* panel = self.get()) panel->OnMusicChangeValue(v);
    });
  }
  if (engine::Slider* s = SoundSlider.get()) {
    s->SetValueWithoutNotify(UserSetting::GetSoundVolume());
    _subscriptions += s->onValueChanged().Subscribe([self](float v) {
      if (GameSettings* panel = self.get()) panel->OnSoundChangeValue(v);
    });
  }
}

// Applies the saved settings through the same handlers as user input, which lights the right
// buttons and hands the volumes to the audio player. Passing false keeps the click sound quiet
// while the scene starts.
void GameSettings::Start() {
  CallBack_ClickChangeControl(UserSetting::GetControlType(), false);
  CallBack_ClickChangeGraphic(UserSetting::GetGraphic(), false);
  if (engine::Slider* s = MusicSlider.get()) OnMusicChangeValue(s->value());
  if (engine::Slider* s = SoundSlider.get()) OnSoundChangeValue(s->value());
}

void GameSettings::OnDestroy() { _subscriptions.Clear(); }

void GameSettings::PlayClick() const {
  // An empty name means no click sound is configured; an asset that fails to load is silent too.
  if (ClickAudio.empty()) return;
  if (const auto* sound = engine::Resources::Load<tarn::PlayAudioChannelSO>(ClickAudio)) sound->Play();
}

void GameSettings::OpenSetting() { SetShown(SettingParent, true); }

void GameSettings::CloseSetting() {
  // No callback is passed here, so the panel closes without waiting for the placement.
  tarn::NetCallerAPI::FA_Show(GamePause::kSettingClosePlacement);
  SetShown(SettingParent, false);
}

void GameSettings::CallBack_ClickChangeControl(EControlType controlType, bool playSound) {
  if (playSound) PlayClick();
  UserSetting::SetControlType(controlType);
  // Touches only buttons whose state differs from the wanted one. Switching from the first to the
  // second turns one off and the other on and leaves the rest alone; choosing the active one again
  // toggles nothing.
  for (const ControlButton& button : ControlButtons)
    if (ButtonAnimtion* b = button.ActivateButton.get(); b && b->IsActivate() != (button.ControlType == controlType))
      b->Toggle(button.ControlType == controlType);
}

void GameSettings::CallBack_ClickChangeGraphic(EGrapgicType grapgicType, bool playSound) {
  if (playSound) PlayClick();
  UserSetting::SetGraphic(grapgicType);
  // Same rule as for the control buttons: exactly the buttons in the wrong state are toggled.
  for (const GraphicButton& button : GraphicButtons)
    if (ButtonAnimtion* b = button.ActivateButton.get(); b && b->IsActivate() != (button.GrapgicType == grapgicType))
      b->Toggle(button.GrapgicType == grapgicType);
}

void GameSettings::OnMusicChangeValue(float value) {
  // Saved even when no audio player exists, so the choice is not lost; the player is updated only
  // if present.
  UserSetting::SetMusicVolume(value);
  if (tarn::AudioPlayer* audio = tarn::AudioPlayer::Ins()) audio->ChangeMusicVolume(value);
}

void GameSettings::OnSoundChangeValue(float value) {
  UserSetting::SetSoundVolume(value);
  if (tarn::AudioPlayer* audio = tarn::AudioPlayer::Ins()) audio->ChangeFXVolume(value);
}

// ---- GamePause ----

void GamePause::Awake() {
  // Registers this menu as the shared instance and starts with it hidden.
  ins_ = this;
  SetShown(_parent, false);
}

void GamePause::OnDestroy() {
  // Leaving the drive from the open menu must not take the pause into the next scene.
  if (_frozen) engine::Time::set_timeScale(_timeScaleBeforePause);
  _frozen = false;
  // Clears the shared reference only if it still points here, so destroying an old menu cannot
  // unregister a newer one.
  if (ins_.get() == this) ins_ = nullptr;
}

// Hides a group by making it transparent and letting clicks pass through. Its objects stay active,
// so their state and scripts are not reset by a pause.
void GamePause::SetGroup(const engine::WeakRef<engine::CanvasGroup>& group, bool shown) {
  if (engine::CanvasGroup* g = group.get()) {
    g->set_alpha(shown ? 1.f : 0.f);
    g->set_blocksRaycasts(shown);
  }
}

void GamePause::PlaceMrec() {
  // The position is updated before the view is activated, so it appears in its place.
  tarn::NetCallerAPI::Mrec_UpdatePos(mrecPos.get(), uiCamera.get());
  tarn::NetCallerAPI::Mrec_ActivateView();
}

void GamePause::Freeze() {
  // Records the scale only on the first freeze. A second call while frozen would otherwise save 0,
  // and resuming would leave the game standing still.
  if (!_frozen) _timeScaleBeforePause = engine::Time::timeScale();
  _frozen = true;
  engine::Time::set_timeScale(0.f);
  SetGroup(_wayPoint, false);
  SetGroup(_gamePlayParent, false);
  SetGroup(_evenPopupParent, false);
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->set_enabled(false);
  if (VehicleCamera* camera = TheManager::vehicle_camera()) camera->set_enabled(false);
  SetShown(_parent, true);
  const GameEventManager* events = _gameEventManager.get();
  // Exactly one of the two panels is shown: the challenge panel during an event, otherwise the
  // default one, also when there is no event manager.
  const bool challenge = events && events->IsPlayEvent();
  SetShown(_challengeParent, challenge);
  SetShown(_defaultParent, !challenge);
  engine::Debug::Log("[GamePause] Paused");
}

void GamePause::OpenGamePause() {
  // Texts and rows are rebuilt before the placement is requested, so they are ready when the menu
  // appears.
  ReloadContent();
  engine::WeakRef<GamePause> self(this);
  // The drive keeps running until the callback arrives. The menu may be gone by then, for instance
  // after a scene change, hence the weak reference.
  tarn::NetCallerAPI::FA_Show(kPlacement, [self] {
    GamePause* pause = self.get();
    if (!pause) return;
    pause->PlaceMrec();
    pause->Freeze();
  });
}

// Pauses at once, with neither the placement nor the Mrec view.
void GamePause::OpenPauseNoAds() {
  ReloadContent();
  Freeze();
}

void GamePause::CloseGamePause() {
  tarn::NetCallerAPI::Mrec_Hide();
  engine::WeakRef<GamePause> self(this);
  tarn::NetCallerAPI::FA_Show(kPlacement, [self] {
    // The game stays frozen until the callback runs; the actual resume is shared with the direct
    // path.
    if (GamePause* pause = self.get()) pause->CloseGamePauseNoInterAds();
  });
}

void GamePause::CloseGamePauseNoInterAds() {
  // Restores the scale only after a real freeze; otherwise a call without a pause would overwrite
  // the current scale with an unrelated saved value.
  if (_frozen) engine::Time::set_timeScale(_timeScaleBeforePause);
  // Remembered because the flag is cleared next, while the log message should appear only for a
  // real resume.
  const bool wasFrozen = _frozen;
  _frozen = false;
  // Repeated here because this method can also be called directly, without CloseGamePause having
  // hidden the view.
  tarn::NetCallerAPI::Mrec_Hide();
  SetGroup(_wayPoint, true);
  SetGroup(_gamePlayParent, true);
  SetGroup(_evenPopupParent, true);
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->set_enabled(true);
  if (VehicleCamera* camera = TheManager::vehicle_camera()) camera->set_enabled(true);
  SetShown(_parent, false);
  if (wasFrozen) engine::Debug::Log("[GamePause] Resumed");
}

void GamePause::BackToGaraSetting() {
  tarn::NetCallerAPI::Mrec_Hide();
  // The callback needs nothing from the menu, so it captures nothing. Time stays frozen here and
  // is restored by OnDestroy when the drive is left.
  tarn::NetCallerAPI::FA_Show(kPlacement, [] { LoadGarage(); });
}

void GamePause::OpenSetting() {
  tarn::NetCallerAPI::Mrec_Hide();
  engine::WeakRef<GamePause> self(this);
  tarn::NetCallerAPI::FA_Show(kPlacement, [self] {
    GamePause* pause = self.get();
    if (!pause) return;
    // Only the menu is hidden: the freeze stays in force while the settings are open, so the drive
    // does not continue behind them.
    SetShown(pause->_parent, false);
    if (GameSettings* settings = pause->_gameSettings.get()) settings->OpenSetting();
  });
}

// Mirrors OpenSetting: the view returns first, then the callback swaps the settings for the menu.
// Freeze is not called again, since the pause never ended.
void GamePause::BackToPause() {
  PlaceMrec();
  engine::WeakRef<GamePause> self(this);
  tarn::NetCallerAPI::FA_Show(kPlacement, [self] {
    GamePause* pause = self.get();
    if (!pause) return;
    SetShown(pause->_parent, true);
    if (GameSettings* settings = pause->_gameSettings.get()) settings->CloseSetting();
  });
}

void GamePause::ReloadContent() {
  if (engine::Text* text = _challengeCountTxt.get())
    text->set_text(engine::text::Format("{0}/{1}", UserEvent::CompleteEventCount(),
                                        static_cast<int>(ResourcesWarpper::GetAllGameEvent().size())));
  const MissionMileage* mileage = _missionMileage.get();
  // Without a mileage source the distance counts as 0, so the list shows missions as not yet
  // reached.
  const float k = mileage ? mileage->CurrentKilomter() : 0.f;
  if (engine::Text* text = _distanceTxt.get()) text->set_text(engine::text::ToString(k, "0.0") + " KM");
  if (engine::Text* text = _cashCollectTxt.get()) {
    const GoldManager* gold = _goldParent.get();
    text->set_text(engine::text::Format("{0}/{1}", UserGold::GetClaimCount(), gold ? gold->GoldCount() : 0));
  }
  engine::GameObject* list = _missionParent.get();
  if (!list) return;
  engine::Transform* rows = list->transform();
  // Runs backwards because detaching a row shifts the indices after it. Rows are detached before
  // Destroy so that they leave the list at once, even if their destruction comes later.
  for (int i = rows->childCount() - 1; i >= 0; --i) {
    engine::GameObject* row = rows->GetChild(i)->gameObject();
    row->transform()->SetParent(nullptr);
    engine::Object::Destroy(row);
  }
  // Counts the rows still allowed. While it is untouched, a reached mission with a car not yet
  // owned gets a claim row, which cuts the rest to one upcoming mission. At 12 km, with missions
  // at 5 (car owned), 10 (car not owned), 20 and 30, the list shows 10 as claimable and 20 as
  // progress.
  int budget = kMissionRows;
  for (const MissionMileageData* mission : ResourcesWarpper::GetAllMissionMileageData()) {
    if (budget == kMissionRows && k >= mission->RequireKilometer) {
      if (mission->IsCarReward() && !CarOwned(mission->CarReward.CarId)) {
        engine::GameObject* row = SpawnRow(_missionClaimElementTemplate, rows);
        if (MissionClaimElement* claim = row ? row->GetComponent<MissionClaimElement>() : nullptr) claim->Initialized(mission);
        budget = 1;
      }
    } else if (budget > 0 && k < mission->RequireKilometer) {
      engine::GameObject* row = SpawnRow(_missionElementTemplate, rows);
      if (MissionElement* element = row ? row->GetComponent<MissionElement>() : nullptr) element->Initialized(k, mission);
      --budget;
    }
  }
}

// ---- buttons ----

void GamePauseButton::OnPointerClick(const engine::PointerEventData&) {
  // Handled before the target is looked up, since a claim needs no pause menu. The walk climbs
  // from the button to the nearest enclosing claim row, so the button may sit at any depth inside
  // it.
  if (operation == Operation::ClaimMission) {
    for (engine::Transform* t = transform(); t; t = t->parent())
      if (MissionClaimElement* row = t->gameObject()->GetComponent<MissionClaimElement>()) {
        row->OnClickClaim();
        return;
      }
    return;
  }
  GamePause* pause = target.get();
  // A button without a live target ignores the click.
  if (!pause) return;
  switch (operation) {
    case Operation::OpenGamePause:
      pause->OpenGamePause();
      break;
    case Operation::OpenPauseNoAds:
      pause->OpenPauseNoAds();
      break;
    case Operation::CloseGamePause:
      pause->CloseGamePause();
      break;
    case Operation::BackToGaraSetting:
      pause->BackToGaraSetting();
      break;
    case Operation::OpenSetting:
      pause->OpenSetting();
      break;
    case Operation::BackToPause:
      pause->BackToPause();
      break;
    // Already dealt with above; listed so that the switch names this value too.
    case Operation::ClaimMission:
      break;
  }
}

}  // namespace game
