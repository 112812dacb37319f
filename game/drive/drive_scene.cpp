/*
 * Ties the type names in the drive's scene data to C++ components, so the scene can be built from
 * its file. Each Register call gives a name, a class and, where the component has settings, a
 * reader that copies the named fields into the component. RegisterDriveScene runs the groups
 * defined here and those of other modules, then registers the scene itself and a reset for statics
 * that controls, nitro and menu keep between drives. It has to run before the drive scene is
 * loaded.
 */
#include "game/drive/drive_scene.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/scene_file.h"
#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/audio_channel_so.h"
#include "game/garage/car_health.h"
#include "game/garage/customize_update.h"
#include "game/drive/car_collision.h"
#include "game/drive/controls.h"
#include "game/drive/game_play_manager.h"
#include "game/drive/menu_controller.h"
#include "game/drive/message_board.h"
#include "game/drive/nos.h"
#include "game/drive/older_runs_scene.h"
#include "game/drive/scene_markers.h"
#include "game/drive/setting_gameplay.h"
#include "game/drive/world_scene_types.h"
#include "game/drive/video_camera_manager.h"
#include "game/events/events_scene.h"
#include "game/garage/graphic_update.h"
#include "game/garage/periphery_scene_types.h"
#include "game/garage/iar_popup.h"
#include "game/garage/pause_scene_types.h"
#include "game/garage/reward_scene_types.h"
#include "game/save/money.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {

namespace {

using engine::SceneComponents;
using engine::SceneFields;

// Three calls do most of the reading: Read copies a plain value, Ref links one other object or
// component of the scene, and Refs fills a list of links. The quoted name is the key in the scene
// data, so a member can be renamed in C++ as long as its string stays the same.
void RegisterControls() {
  // Pedals and handbrake have no reader because their rates, light levels and squeeze are set in
  // code.
  SceneComponents::Register<GasButton>("GasButton");
  SceneComponents::Register<BrakeButton>("BrakeButton");
  SceneComponents::Register<BrakeButtonForLight>("BrakeButtonForLight");
  SceneComponents::Register<HandBrakeButton>("HandBrakeButton");
  // One class serves both arrows; right and left decide which side a button ramps, and with
  // neither set it adds no steering. sensitivity is not read because it is static and shared by
  // the arrows, unlike gravity.
  SceneComponents::Register<ArrowsControlButton>("ArrowsControlButton", [](ArrowsControlButton& c, const SceneFields& f) {
    f.Ref("cover", c.cover);
    f.Read("gravity", c.gravity);
    f.Read("right", c.right);
    f.Read("left", c.left);
  });
  // The gain is static rather than a scene field, so there is nothing to read; the reset at the
  // end of RegisterDriveScene puts it back to 0.8.
  SceneComponents::Register<AccelerometerInputSetter>("AccelerometerInputSetter");
  SceneComponents::Register<SteeringWheel>("SteeringWheel", [](SteeringWheel& c, const SceneFields& f) {
    // Optional: without a camera the wheel takes pointer positions as they are, so the centre and
    // the pointer must then share one unit.
    f.Ref("cameraUI", c.cameraUI);
    // The lock in degrees, and also the divisor of the steering value: with 300, a wheel at 150
    // steers 0.5. A larger lock makes the same drag steer less.
    f.Read("maxAngle", c.maxAngle);
    // Degrees per frame, not per second: at 10, a wheel let go at 300 needs 30 frames to come
    // back, whatever the frame rate.
    f.Read("wheelFreeSpeed", c.wheelFreeSpeed);
    // In the same units as the wheel's world position. Drags closer to the centre than this do not
    // turn the wheel, so the radius has to stay well inside the rim.
    f.Read("centerDeadZoneRadius", c.centerDeadZoneRadius);
    f.Read("Interactable", c.Interactable);
  });
  SceneComponents::Register<NOS>("NOS", [](NOS& c, const SceneFields& f) {
    // _nitroCount links to an object of the scene; the number of charges itself is kept with the
    // saved play data.
    f.Ref("_nitroCount", c._nitroCount);
    f.Ref("_adsIcon", c._adsIcon);
    f.Ref("_regenParent", c._regenParent);
    f.Ref("_regenCountDownFill", c._regenCountDownFill);
    f.Ref("_regenCountDown", c._regenCountDown);
    f.Ref("_useParent", c._useParent);
    f.Ref("_useCountDownFill", c._useCountDownFill);
    f.Ref("_useCountDown", c._useCountDown);
  });
  SceneComponents::Register<MessageBoard>("MessageBoard", [](MessageBoard& c, const SceneFields& f) {
    f.Read("_margin", c._margin);
    f.Ref("_messageContent", c._messageContent);
    f.Ref("_messageText", c._messageText);
    f.Ref("_animation", c._animation);
  });
}

void RegisterManagers() {
  SceneComponents::Register<TrafficPlayerLink>("TrafficPlayerLink");
  SceneComponents::Register<HudButton>("HudButton", [](HudButton& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Read("operation", c.operation);
  });
  SceneComponents::Register<GamePlayManager>("GamePlayManager", [](GamePlayManager& c, const SceneFields& f) {
    f.Ref("customizeUpdate", c.customizeUpdate);
    f.Ref("menuController", c.menuController);
    f.Ref("carStartPositionMain", c.carStartPositionMain);
    f.Ref("detailAreasParent", c.detailAreasParent);
    f.Ref("cashParent", c.cashParent);
    f.Ref("trafficSpawnerObject", c.trafficSpawnerObject);
    f.Read("mainBuildingAtlasDay", c.mainBuildingAtlasDay);
    f.Ref("cityParent", c.cityParent);
    f.Ref("offroadParent", c.offroadParent);
    f.Ref("airportParent", c.airportParent);
    f.Ref("portParent", c.portParent);
    f.Ref("cityAirportConnection", c.cityAirportConnection);
    f.Ref("cityOffroadConnection", c.cityOffroadConnection);
    f.Ref("airportOffroadConnection", c.airportOffroadConnection);
    f.Ref("portCityConnection", c.portCityConnection);
    f.Ref("cityDetailsParent", c.cityDetailsParent);
    f.Ref("trafficManager", c.trafficManager);
    f.Ref("eventsParent", c.eventsParent);
    f.Ref("allGatesLockedParent", c.allGatesLockedParent);
    // Music is an asset rather than a scene object. AssetPath takes the asset class as a template
    // argument, which the string key alone could not tell.
    f.AssetPath<tarn::PlayListAudioChannelSO>("bgMusic", c.bgMusic);
    f.Ref("trafficPlayerLink", c.trafficPlayerLink);
  });
  // A member that is listed neither here nor in the two helpers near the end of this reader gets
  // nothing from the scene data.
  SceneComponents::Register<MenuController>("MenuController", [](MenuController& c, const SceneFields& f) {
    f.Ref("driftExtremeDashboardParent", c.driftExtremeDashboardParent);
    f.Ref("parkourDashboardParent", c.parkourDashboardParent);
    f.Ref("timeTrialDashboardParent", c.timeTrialDashboardParent);
    f.Ref("freeroamParent", c.freeroamParent);
    f.Ref("controllerArrows", c.controllerArrows);
    f.Ref("controllerSteering", c.controllerSteering);
    f.Ref("controllerAccelerometer", c.controllerAccelerometer);
    f.Ref("faderpanel", c.faderpanel);
    f.Ref("faderstart", c.faderstart);
    f.Ref("faderEvent", c.faderEvent);
    f.Ref("flashEventContinue", c.flashEventContinue);
    f.Ref("gasButton", c.gasButton);
    f.Ref("rightButton", c.rightButton);
    f.Ref("leftButton", c.leftButton);
    f.Ref("nosTankRate", c.nosTankRate);
    f.Ref("nosTankRateTwo", c.nosTankRateTwo);
    f.Ref("nosTankRateThree", c.nosTankRateThree);
    f.Ref("nosPivot", c.nosPivot);
    f.Ref("steeringWheelController", c.steeringWheelController);
    f.Refs("allGamePlayButtons", c.allGamePlayButtons);
    f.Ref("gamePlayParent", c.gamePlayParent);
    f.Ref("headLightButton", c.headLightButton);
    f.Ref("headlightsOnObject", c.headlightsOnObject);
    f.Ref("headlightsOffObject", c.headlightsOffObject);
    f.Ref("espOnObject", c.espOnObject);
    f.Ref("espOffObject", c.espOffObject);
    f.Ref("absOnObject", c.absOnObject);
    f.Ref("absOffObject", c.absOffObject);
    f.Ref("driftOnObject", c.driftOnObject);
    f.Ref("gripOnObject", c.gripOnObject);
    f.Ref("timerLabel", c.timerLabel);
    f.Ref("scorePopupParent", c.scorePopupParent);
    f.Ref("scoreLabel", c.scoreLabel);
    f.Ref("scoreTypeLabel", c.scoreTypeLabel);
    f.Ref("extraNosLabel", c.extraNosLabel);
    f.Ref("bestScoreParent", c.bestScoreParent);
    f.Ref("bestScoreEffect", c.bestScoreEffect);
    f.Ref("bestScoreLabel", c.bestScoreLabel);
    f.Ref("bestScoreTextLabel", c.bestScoreTextLabel);
    f.Ref("driftMultiplierLabel", c.driftMultiplierLabel);
    f.Ref("bonusCashPivot", c.bonusCashPivot);
    f.Ref("bonusCashLabel", c.bonusCashLabel);
    f.Ref("cashBonusParent", c.cashBonusParent);
    f.Ref("doubleScoreEffect", c.doubleScoreEffect);
    // ReadSound returns the sound instead of filling a member passed to it, hence the assignments
    // among the Ref calls.
    c.smallCrashSound = ReadSound(f, "smallCrashSound");
    c.captureSound = ReadSound(f, "captureSound");
    c.rewardSound = ReadSound(f, "rewardSound");
    f.Ref("gameEventManager", c.gameEventManager);
    f.Ref("moneyMain", c.moneyMain);
    f.Ref("tooSlowParent", c.tooSlowParent);
    f.Ref("tooSlowCapturedSpeedLabel", c.tooSlowCapturedSpeedLabel);
    f.Ref("tooSlowRequiredSpeedLabel", c.tooSlowRequiredSpeedLabel);
    f.Ref("speedCapturedParent", c.speedCapturedParent);
    f.Ref("speedCapturedSpeedLabel", c.speedCapturedSpeedLabel);
    f.Ref("flash", c.flash);
    f.Ref("generalCashParent", c.generalCashParent);
    f.Ref("generalCashPivot", c.generalCashPivot);
    f.Ref("generalCashLabel", c.generalCashLabel);
    f.Ref("lockedMapParent", c.lockedMapParent);
    f.Ref("lockedMapTitle", c.lockedMapTitle);
    f.Ref("lockedMapInfo", c.lockedMapInfo);
    f.Ref("speedCamCapturedCashLabel", c.speedCamCapturedCashLabel);
    f.Ref("diamondCollectParent", c.diamondCollectParent);
    f.Ref("diamondCollectPivot", c.diamondCollectPivot);
    f.Ref("diamondVortex", c.diamondVortex);
    f.Ref("lowerSpeedDiamondLabel", c.lowerSpeedDiamondLabel);
    f.Ref("tooSlowBackground", c.tooSlowBackground);
    f.Ref("tooSlowBackEffect", c.tooSlowBackEffect);
    f.Ref("tooSlowCapturedPivot", c.tooSlowCapturedPivot);
    f.Ref("tooSlowRequiredPivot", c.tooSlowRequiredPivot);
    f.Ref("tooSlowText", c.tooSlowText);
    f.Ref("fastEventInfoParent", c.fastEventInfoParent);
    f.Ref("fastEventNameLabel", c.fastEventNameLabel);
    f.Ref("fastEventPurposeLabel", c.fastEventPurposeLabel);
    f.Ref("fastEventCashLabel", c.fastEventCashLabel);
    f.Ref("nextLevelParent", c.nextLevelParent);
    f.Ref("mapCollectedParent", c.mapCollectedParent);
    f.Ref("mapCollectedBackground", c.mapCollectedBackground);
    // Further fields of the same component are read by these two helpers, so look there before
    // adding a field here that seems to be missing.
    ReadMenuControllerWorldFields(c, f);
    ReadMenuControllerOlderRunFields(c, f);
    f.Ref("IarPopup", c.IarPopup);
    f.Ref("setting", c.setting);
    f.Asset("dirtRoadMaterial", c.dirtRoadMaterial);
  });
}

void RegisterMarkers() {
  SceneComponents::Register<EventProperties>("EventProperties", [](EventProperties& c, const SceneFields& f) {
    f.Read("eventType", c.eventType);
    f.Read("eventNo", c.eventNo);
    f.Read("level", c.level);
    f.Read("eventName", c.eventName);
    // The cash amounts, cashReward and winCash, go through money::Read, while the cup reward and
    // the points are read plainly. A new cash field should follow them, so that it is read in the
    // same form.
    money::Read(f, "cashReward", c.cashReward);
    f.Read("cupReward", c.cupReward);
    f.Read("time", c.time);
    f.Read("requiredPointsToComplete", c.requiredPointsToComplete);
    f.Read("freeMode", c.freeMode);
    f.Read("driftCheckpointMode", c.driftCheckpointMode);
    // The event points to its two cursors, and CursorProperties below has a link to an event. Both
    // directions are set in the scene data; neither is worked out from the other here.
    f.Ref("cursorForMap", c.cursorForMap);
    f.Ref("cursorForMiniMap", c.cursorForMiniMap);
    f.Read("lap", c.lap);
    money::Read(f, "winCash", c.winCash);
  });
  // The four area parents are single links and the five kinds of event are lists, hence Ref for
  // the first and Refs for the second.
  SceneComponents::Register<EventKeeper>("EventKeeper", [](EventKeeper& c, const SceneFields& f) {
    f.Read("eventLevel", c.eventLevel);
    f.Ref("cityEventsParent", c.cityEventsParent);
    f.Ref("portEventsParent", c.portEventsParent);
    f.Ref("airportEventsParent", c.airportEventsParent);
    f.Ref("countrysideEventsParent", c.countrysideEventsParent);
    f.Refs("timeTrials", c.timeTrials);
    f.Refs("speedCameras", c.speedCameras);
    f.Refs("parkours", c.parkours);
    f.Refs("streetShows", c.streetShows);
    f.Refs("driftExtremes", c.driftExtremes);
  });
  SceneComponents::Register<CursorProperties>("CursorProperties", [](CursorProperties& c, const SceneFields& f) {
    f.Ref("eventProperties", c.eventProperties);
    f.Read("cursorEventName", c.cursorEventName);
    f.Read("cursorIcon", c.cursorIcon);
    f.Refs("heatBars", c.heatBars);
    f.Ref("fullHeatGlow", c.fullHeatGlow);
  });
  // These three have no settings; they are registered so that the scene data can name them.
  SceneComponents::Register<StartEventMenuKeeper>("StartEventMenuKeeper");
  SceneComponents::Register<TriggerEventMenuKeeper>("TriggerEventMenuKeeper");
  SceneComponents::Register<EventMenuKeeper>("EventMenuKeeper");
  SceneComponents::Register<EventIconKeeper>("EventIconKeeper", [](EventIconKeeper& c, const SceneFields& f) {
    f.Ref("eventNameLabel", c.eventNameLabel);
    f.Ref("eventPurposeLabel", c.eventPurposeLabel);
    f.Ref("eventCashLabel", c.eventCashLabel);
  });
  SceneComponents::Register<EventIconRotator>("EventIconRotator");
  SceneComponents::Register<EventIconSpawner>(
      "EventIconSpawner", [](EventIconSpawner& c, const SceneFields& f) { f.Read("iconNameToSpawn", c.iconNameToSpawn); });
  // The speed is set per component, so two cameras in one scene can ask for different speeds.
  SceneComponents::Register<SpeedCameraKeeper>(
      "SpeedCameraKeeper", [](SpeedCameraKeeper& c, const SceneFields& f) { f.Read("requiredSpeed", c.requiredSpeed); });
  SceneComponents::Register<SpeedometerKeeper>("SpeedometerKeeper", [](SpeedometerKeeper& c, const SceneFields& f) {
    f.Ref("speedArrow", c.speedArrow);
    f.Ref("rpmArrow", c.rpmArrow);
  });
  SceneComponents::Register<TimerObject>("TimerObject", [](TimerObject& c, const SceneFields& f) {
    f.Read("time", c.time);
    f.Ref("mc", c.mc);
  });
  SceneComponents::Register<InteractiveTrigger>("InteractiveTrigger", [](InteractiveTrigger& c, const SceneFields& f) {
    f.Read("voidEnterName", c.voidEnterName);
    f.Read("voidExitName", c.voidExitName);
  });
  SceneComponents::Register<ItemProperties>("ItemProperties", [](ItemProperties& c, const SceneFields& f) {
    f.Read("itemType", c.itemType);
    f.Read("itemID", c.itemID);
  });
  SceneComponents::Register<DiamondProperties>(
      "DiamondProperties", [](DiamondProperties& c, const SceneFields& f) { f.Read("diamondID", c.diamondID); });
  SceneComponents::Register<LockedMapKeeper>(
      "LockedMapKeeper", [](LockedMapKeeper& c, const SceneFields& f) { f.Read("mapName", c.mapName); });
  SceneComponents::Register<ImpossibleKeeper>("ImpossibleKeeper", [](ImpossibleKeeper& c, const SceneFields& f) {
    // One finish but a list of stars, so the number of stars is up to the scene data.
    f.Ref("finishTransform", c.finishTransform);
    f.Refs("starTransforms", c.starTransforms);
  });
  SceneComponents::Register<DestructibleProp>("DestructibleProp", [](DestructibleProp& c, const SceneFields& f) {
    f.Read("objectToInstantiate", c.objectToInstantiate);
    f.Read("bountyPower", c.bountyPower);
  });
  SceneComponents::Register<LookButton>("LookButton");
  SceneComponents::Register<ChallengeMapInfoButton>(
      "ChallengeMapInfoButton", [](ChallengeMapInfoButton& c, const SceneFields& f) { f.Ref("cp", c.cp); });
  SceneComponents::Register<ShopMapInfoButton>(
      "ShopMapInfoButton", [](ShopMapInfoButton& c, const SceneFields& f) { f.Ref("infoParent", c.infoParent); });
  SceneComponents::Register<QuestionMarkButton>("QuestionMarkButton", [](QuestionMarkButton& c, const SceneFields& f) {
    f.Read("explanation", c.explanation);
    f.Ref("questionParent", c.questionParent);
    f.Ref("questionLabel", c.questionLabel);
  });
  SceneComponents::Register<CheckPointKeeper>(
      "CheckPointKeeper", [](CheckPointKeeper& c, const SceneFields& f) { f.Refs("checkpoints", c.checkpoints); });
  SceneComponents::Register<CheckpointRotator>("CheckpointRotator", [](CheckpointRotator& c, const SceneFields& f) {
    f.Ref("mainSprite", c.mainSprite);
    f.Ref("panelObject", c.panelObject);
  });
  SceneComponents::Register<RestartCarPositions>("RestartCarPositions", [](RestartCarPositions& c, const SceneFields& f) {
    f.Refs("restartPositions", c.restartPositions);
  });
}

}  // namespace

// The engine's own types come first, then those of the drive, then the scene. The types have to be
// known by the time the scene is built, so a new group belongs above the SceneFile call.
void RegisterDriveScene() {
  SceneComponents::RegisterEngineTypes();
  RegisterControls();
  RegisterManagers();
  RegisterCustomizeUpdateComponent();
  RegisterMarkers();
  RegisterGraphicComponents();
  RegisterVideoCameraComponents();
  RegisterDriveRewardComponents();
  RegisterEventComponents();
  RegisterDriveWorldComponents();
  RegisterCarHealthTypes();
  RegisterOlderRunComponents();
  RegisterPeripheryComponents();
  RegisterPauseMenuComponents();
  engine::SceneFile::Register(kDriveScene);
  // The drive's statics outlive its scene; a reset starts the next run clean.
  engine::Statics::OnReset("game.drive", [] {
    // The callback touches statics only, so it can run when no drive scene or car exists;
    // TheManager's drift and boost flags are not cleared here. GasButton::pressed left true would
    // make the next drive's gas button put out the lens flares every frame until it is pressed and
    // released.
    GasButton::pressed = false;
    NOS::pressed = false;
    // The ramp goes on from the value it finds, so a leftover 0.7 would steer the next car for
    // about 0.14 s, until it fell to 0 at 5 a second.
    ArrowsControlButton::rightInput = ArrowsControlButton::leftInput = 0.f;
    // This and the tilt gain repeat the initial values in controls.h. A change there needs the
    // same change here, or the first drive and the ones after a reset would differ.
    ArrowsControlButton::sensitivity = 2.f;
    AccelerometerInputSetter::sensitivity = 0.8f;
    MenuController::defMinFOV = MenuController::defMaxFOV = 0.f;
  });
}

}  // namespace game
