/*
 * Teaches the scene loader to build the components of the pause menu, the missions and the rating
 * prompt. Each registration joins a type name to a function that copies the file's fields into a
 * new component: references to scene objects go through Ref or Refs, plain values through Read.
 * Settings buttons are nested records, so they are read as text first and their paths are resolved
 * afterwards. The registrations have to be made before a scene that uses these names is loaded.
 */
#include "game/garage/pause_scene_types.h"

#include <string>
#include <vector>

#include "engine/core/scene_file.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/json/json_fields.h"
#include "engine/ui/selectable.h"
#include "framework/audio/audio_channel_so.h"
#include "game/drive/video_camera_manager.h"
#include "game/events/event_popup.h"
#include "game/events/game_event_manager.h"
#include "game/garage/cash_pickup.h"
#include "game/garage/game_pause.h"
#include "game/garage/iar_popup.h"
#include "game/garage/mission_mileage.h"
#include "game/garage/mission_progression.h"
#include "game/ui/widgets/button_animtion.h"

namespace game {

namespace {

using engine::SceneComponents;
using engine::SceneFields;

// The file's form of a settings button: the button's path and its choice.
struct ChoiceRecord {
  std::string ActivateButton;
  // One record serves both button lists: ControlButtons takes ControlType from it and
  // GraphicButtons takes GrapgicType, and the other number is ignored.
  int ControlType = 0;
  int GrapgicType = 1;
  TARN_JSON_FIELDS(ActivateButton, ControlType, GrapgicType)
};
// The file's form of a settings section. Its two paths are resolved separately, so either may be
// left empty.
struct OptionRecord {
  std::string ActivateButton;
  std::string Parent;
  TARN_JSON_FIELDS(ActivateButton, Parent)
};

// A section missing from the file leaves the option as it was, and an empty path leaves just that
// reference untouched.
void ReadOption(const SceneFields& f, std::string_view name, GameSettings::SettingOption& option) {
  if (!f.Has(name)) return;
  OptionRecord record;
  f.Read(name, record);
  if (!record.ActivateButton.empty()) f.RefAt(name, record.ActivateButton, option.ActivateButton);
  if (!record.Parent.empty()) f.RefAt(name, record.Parent, option.Parent);
}

// Control and graphic buttons are different types with different enums, so the caller passes in
// choose to copy the one value that differs; the path is handled here for both. A list missing
// from the file keeps the buttons already there.
template <class Button, class Choose>
void ReadChoices(const SceneFields& f, std::string_view name, std::vector<Button>& buttons, Choose choose) {
  if (!f.Has(name)) return;
  std::vector<ChoiceRecord> records;
  f.Read(name, records);
  // The list gets its final size before the first reference is resolved, so no button moves in
  // memory while RefAt is given its members. Earlier entries are dropped: three records give three
  // fresh buttons in the file's order.
  buttons.assign(records.size(), {});
  for (std::size_t i = 0; i < records.size(); ++i) {
    choose(buttons[i], records[i]);
    // A record without a path still keeps its place and its choice; it just has no button object.
    if (!records[i].ActivateButton.empty()) f.RefAt(name, records[i].ActivateButton, buttons[i].ActivateButton);
  }
}

void RegisterMissions() {
  SceneComponents::Register<MissionMileage>("MissionMileage", [](MissionMileage& c, const SceneFields& f) {
    f.Ref("_gameEventManager", c._gameEventManager);
    f.Ref("_eventPopup", c._eventPopup);
    f.Ref("_missionCompleteParent", c._missionCompleteParent);
    f.Ref("_missionRewardParent", c._missionRewardParent);
    f.Ref("_missionView", c._missionView);
    f.Ref("_performanceParent", c._performanceParent);
    f.Ref("_btnClaim", c._btnClaim);
    f.Ref("_carRewardIcon", c._carRewardIcon);
    f.Ref("_cashRewardIcon", c._cashRewardIcon);
    f.Ref("_titleText", c._titleText);
    f.Ref("_descriptionText", c._descriptionText);
    f.Ref("_currentKilometerTxt", c._currentKilometerTxt);
    f.Ref("_notiTxt", c._notiTxt);
    f.Ref("_notiObj", c._notiObj);
    f.Ref("_missionFillImage", c._missionFillImage);
    // A plain number, so it is read as a value; the lines above bind scene objects.
    f.Read("_kilometerDelta", c._kilometerDelta);
  });
  SceneComponents::Register<MissionClaimButton>(
      "MissionClaimButton", [](MissionClaimButton& c, const SceneFields& f) { f.Ref("target", c.target); });
  SceneComponents::Register<MissionProgression>("MissionProgression", [](MissionProgression& c, const SceneFields& f) {
    f.Ref("_gamePlayCanvas", c._gamePlayCanvas);
    f.Ref("_eventPopupParent", c._eventPopupParent);
    f.Ref("_gameEventManager", c._gameEventManager);
    f.Ref("_eventPopup", c._eventPopup);
    f.Ref("_videoCameraManager", c._videoCameraManager);
    f.Ref("_tweenAnimationGroup", c._tweenAnimationGroup);
    f.Ref("_continueBtn", c._continueBtn);
    f.Ref("_titleText", c._titleText);
    f.Ref("_descriptionText", c._descriptionText);
    // The quoted names are the keys looked up in the scene file, so their spelling, "Misison"
    // included, has to match the file and not a dictionary. Correcting it here alone would lose
    // the field.
    f.Read("_requireCompleteMisison", c._requireCompleteMisison);
    f.Read("_requireStartMisison", c._requireStartMisison);
    f.Read("_requireMisison", c._requireMisison);
    f.Read("_delayPlayFirstEvent", c._delayPlayFirstEvent);
    f.Read("_startEventId", c._startEventId);
  });
  // The continue button carries this small component, which knows just its target, the
  // MissionProgression that the tap is meant for.
  SceneComponents::Register<MissionProgressionContinue>(
      "MissionProgressionContinue", [](MissionProgressionContinue& c, const SceneFields& f) { f.Ref("target", c.target); });
}

void RegisterPause() {
  // The type may already be registered by another part of the game, so the check keeps this from
  // registering the name a second time.
  if (!SceneComponents::Has("ButtonAnimtion"))
    SceneComponents::Register<ButtonAnimtion>("ButtonAnimtion", [](ButtonAnimtion& c, const SceneFields& f) {
      f.Refs("_activateObjects", c._activateObjects);
      f.Refs("_deActivateObjects", c._deActivateObjects);
      f.Read("_isActivate", c._isActivate);
    });
  SceneComponents::Register<MissionElement>("MissionElement", [](MissionElement& c, const SceneFields& f) {
    f.Ref("_carIcon", c._carIcon);
    f.Ref("_fillImage", c._fillImage);
    f.Ref("_cashIcon", c._cashIcon);
    f.Ref("_distanceText", c._distanceText);
    f.Ref("_titleText", c._titleText);
  });
  SceneComponents::Register<MissionClaimElement>("MissionClaimElement", [](MissionClaimElement& c, const SceneFields& f) {
    f.Ref("_carIcon", c._carIcon);
    f.Ref("_cashIcon", c._cashIcon);
    f.Ref("_titleText", c._titleText);
    f.Ref("_claimBtn", c._claimBtn);
  });
  SceneComponents::Register<GameSettings>("GameSettings", [](GameSettings& c, const SceneFields& f) {
    f.Ref("SettingParent", c.SettingParent);
    // The sound channel is an asset and not an object of the scene, so it is found by asset path.
    f.AssetPath<tarn::PlayAudioChannelSO>("ClickAudio", c.ClickAudio);
    ReadOption(f, "ControlSettings", c.ControlSettings);
    ReadOption(f, "GraphicSettings", c.GraphicSettings);
    ReadOption(f, "SoundSettings", c.SoundSettings);
    ReadChoices(f, "ControlButtons", c.ControlButtons, [](GameSettings::ControlButton& b, const ChoiceRecord& r) {
      // The number is cast as it stands, so the file has to hold the numeric value of an
      // EControlType.
      b.ControlType = static_cast<EControlType>(r.ControlType);
    });
    ReadChoices(f, "GraphicButtons", c.GraphicButtons, [](GameSettings::GraphicButton& b, const ChoiceRecord& r) {
      b.GrapgicType = static_cast<EGrapgicType>(r.GrapgicType);
    });
    f.Ref("MusicSlider", c.MusicSlider);
    f.Ref("SoundSlider", c.SoundSlider);
  });
  SceneComponents::Register<GamePause>("GamePause", [](GamePause& c, const SceneFields& f) {
    f.Ref("_parent", c._parent);
    f.Ref("_defaultParent", c._defaultParent);
    f.Ref("_challengeParent", c._challengeParent);
    f.Ref("_missionParent", c._missionParent);
    f.Ref("_wayPoint", c._wayPoint);
    f.Ref("_gamePlayParent", c._gamePlayParent);
    f.Ref("_evenPopupParent", c._evenPopupParent);
    f.Ref("_missionMileage", c._missionMileage);
    f.Ref("_gameEventManager", c._gameEventManager);
    f.Ref("_gameSettings", c._gameSettings);
    f.Ref("_goldParent", c._goldParent);
    // The two row templates are values held by the component and not references to objects
    // standing in the scene.
    f.Read("_missionElementTemplate", c._missionElementTemplate);
    f.Read("_missionClaimElementTemplate", c._missionClaimElementTemplate);
    f.Ref("_challengeCountTxt", c._challengeCountTxt);
    f.Ref("_distanceTxt", c._distanceTxt);
    f.Ref("_cashCollectTxt", c._cashCollectTxt);
    f.Ref("mrecPos", c.mrecPos);
    f.Ref("uiCamera", c.uiCamera);
  });
  SceneComponents::Register<GamePauseButton>("GamePauseButton", [](GamePauseButton& c, const SceneFields& f) {
    f.Ref("target", c.target);
    // The file sets the operation for each button, so one component type serves buttons that do
    // different things.
    f.Read("operation", c.operation);
  });
}

}  // namespace

// Includes the rating prompt, so a scene with the pause menu needs this one call and not both.
void RegisterPauseMenuComponents() {
  RegisterMissions();
  RegisterPause();
  RegisterRatingComponents();
  // Templates are placed while the game runs, as a mission's marker is through TargetMission, so
  // their folders are registered along with the component types.
  for (const char* folder : {"missions/rows", "missions/targets"}) engine::SceneFile::RegisterTemplates(folder);
}

void RegisterRatingComponents() {
  // Guarded because other code may register Button as well. No reader function is passed, so no
  // fields are bound here.
  if (!SceneComponents::Has("Button")) SceneComponents::Register<engine::Button>("Button");
  SceneComponents::Register<IARPopup>("IARPopup", [](IARPopup& c, const SceneFields& f) {
    f.Ref("content", c.content);
    f.Ref("startReview", c.startReview);
    f.Refs("star", c.star);
    f.Ref("submitButton", c.submitButton);
    f.Ref("mrecPos", c.mrecPos);
    f.Ref("uiCamera", c.uiCamera);
  });
  SceneComponents::Register<IARPopupButton>("IARPopupButton", [](IARPopupButton& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Read("operation", c.operation);
    // Set per button beside the operation, so the type can carry a different rating on different
    // buttons.
    f.Read("starRate", c.starRate);
  });
}

}  // namespace game
