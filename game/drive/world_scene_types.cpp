/*
 * Ties the type names found in scene files to component types and to readers that fill their
 * fields, and registers the templates that zones create by name. RegisterDriveWorldComponents runs
 * the four groups of registrations. A reader receives the component and the fields of its scene
 * entry: Read takes values, Ref and Refs take links to other objects, and Asset looks up an asset.
 * The strings are keys of the scene data and need not match the C++ member names.
 */
#include "game/drive/world_scene_types.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/audio/audio_channel_so.h"
#include "game/drive/hud_helpers.h"
#include "game/drive/menu_controller.h"
#include "game/drive/setting_gameplay.h"
#include "game/drive/speed_booster.h"
#include "game/drive/world_area.h"
#include "game/events/game_event_manager.h"
#include "game/state/ui_tweener.h"

namespace game {

namespace {

using engine::SceneComponents;
using engine::SceneFields;


// The pointer starts as null, so a field that supplies no material gives null and not an
// uninitialised pointer.
engine::Material* MaterialAt(const SceneFields& f, const char* name) {
  engine::Material* material = nullptr;
  f.Asset(name, material);
  return material;
}

// A key string has to stay as the scene files spell it even when the member beside it is renamed;
// otherwise the field is no longer found.
void RegisterHudHelpers() {
  SceneComponents::Register<MiniMapObjectFollow>("MiniMapObjectFollow", [](MiniMapObjectFollow& c, const SceneFields& f) {
    f.Read("IsPosition", c.IsPosition);
    f.Read("IsRotation", c.IsRotation);
  });
  // Registered without a reader: the scene can place this component, but none of its fields are
  // taken from the scene entry.
  SceneComponents::Register<MinimapRotator>("MinimapRotator");
  SceneComponents::Register<MirrorCam>("MirrorCam", [](MirrorCam& c, const SceneFields& f) {
    f.Read("RearViewMaterial", c.RearViewMaterial);
    f.Read("RearViewOffColor", c.RearViewOffColor);
    f.Read("RearViewOnColor", c.RearViewOnColor);
    f.Ref("mirrorTarget", c.mirrorTarget);
  });
  SceneComponents::Register<GpsCam>("GpsCam", [](GpsCam& c, const SceneFields& f) {
    f.Read("MiniMapMaterial", c.MiniMapMaterial);
    f.Read("MiniMapOffColor", c.MiniMapOffColor);
    f.Read("MiniMapOnColor", c.MiniMapOnColor);
    // Key and member differ here: the scene says "transform", while the member is transformToMove.
    f.Ref("transform", c.transformToMove);
    f.Ref("mapTarget", c.mapTarget);
  });
  SceneComponents::Register<NavArrow>("NavArrow", [](NavArrow& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Ref("carTransform", c.carTransform);
    f.Read("above", c.above);
  });
  SceneComponents::Register<CheckPointOverLay>("CheckPointOverLay", [](CheckPointOverLay& c, const SceneFields& f) {
    f.Ref("_line", c._line);
    f.Ref("_distanceTxt", c._distanceTxt);
  });
  SceneComponents::Register<EventInfoOverLay>("EventInfoOverLay");
  SceneComponents::Register<FollowFieldOfView>("FollowFieldOfView", [](FollowFieldOfView& c, const SceneFields& f) {
    f.Ref("_follow", c._follow);
    f.Ref("_camera", c._camera);
  });
  SceneComponents::Register<CanvasVehicleCamera>("CanvasVehicleCamera");
  SceneComponents::Register<TeleportToCar>("TeleportToCar");
  SceneComponents::Register<SliderDecreaseValueOverTime>(
      "SliderDecreaseValueOverTime", [](SliderDecreaseValueOverTime& c, const SceneFields& f) {
        f.Ref("slider", c.slider);
        f.Read("time", c.time);
      });
  SceneComponents::Register<AlphaFaderClose>(
      "AlphaFaderClose", [](AlphaFaderClose& c, const SceneFields& f) { f.Read("duration", c.duration); });
  SceneComponents::Register<DistanceDisableObject>("DistanceDisableObject", [](DistanceDisableObject& c, const SceneFields& f) {
    f.Read("distance", c.distance);
    f.Ref("objectToDisable", c.objectToDisable);
  });
  SceneComponents::Register<SpeedBooster>(
      "SpeedBooster", [](SpeedBooster& c, const SceneFields& f) { f.Ref("carRigidbody", c.carRigidbody); });
  SceneComponents::Register<CarPushCollision>("CarPushCollision");
  SceneComponents::Register<propcollision>("propcollision");
  SceneComponents::Register<CarReplay>("CarReplay", [](CarReplay& c, const SceneFields& f) {
    f.Ref("_carStartPosition", c._carStartPosition);
    f.Read("_durationSaveReplay", c._durationSaveReplay);
  });
  // The drive builds without the garage's groups in tests; a type registered already is kept.
  if (!SceneComponents::Has("CanvasGroup")) SceneComponents::Register<engine::CanvasGroup>("CanvasGroup");
  // The check is made per type, so one that is registered already does not keep the others from
  // being added. Whichever registration comes first also decides which reader is used.
  if (!SceneComponents::Has("AlphaTween"))
    SceneComponents::Register<AlphaTween>("AlphaTween", [](AlphaTween& c, const SceneFields& f) {
      f.Read("from", c.from);
      f.Read("to", c.to);
      f.Read("duration", c.duration);
    });
  if (!SceneComponents::Has("SpriteRenderer"))
    SceneComponents::Register<engine::SpriteRenderer>("SpriteRenderer", [](engine::SpriteRenderer& c, const SceneFields& f) {
      // The result is assigned outright, so an entry that names no material leaves the renderer
      // with none.
      c.sharedMaterial = MaterialAt(f, "material");
      f.Read("color", c.color);
    });
}

void RegisterWorldAreas() {
  using namespace World::Area;
  SceneComponents::Register<AreaManager>("AreaManager", [](AreaManager& c, const SceneFields& f) {
    f.Read("_bigcityLayer", c._bigcityLayer);
    f.Refs("_areaTriggerEvents", c._areaTriggerEvents);
  });
  // The mask starts as ~0, which counts colliders of every layer; a scene value narrows it to the
  // layers whose bits are set.
  SceneComponents::Register<AreaTriggerEvent>(
      "AreaTriggerEvent", [](AreaTriggerEvent& c, const SceneFields& f) { f.Read("_layerOverride", c._layerOverride); });
}

void RegisterSettingsPanel() {
  SceneComponents::Register<SettingGameplay>("SettingGameplay", [](SettingGameplay& c, const SceneFields& f) {
    f.Ref("menuController", c.menuController);
    f.Ref("gameEventManager", c.gameEventManager);
    f.Ref("wayPoint", c.wayPoint);
    f.Ref("gamePlayParent", c.gamePlayParent);
    f.Ref("pauseParent", c.pauseParent);
    f.Ref("pauseChallangeParent", c.pauseChallangeParent);
    f.Ref("pauseFreeroamParent", c.pauseFreeroamParent);
    // Refs fills a whole list from one field, unlike the single links around it.
    f.Refs("controlOptions", c.controlOptions);
    f.Ref("graphicValue", c.graphicValue);
    f.Ref("cameraViewDistanceSlider", c.cameraViewDistanceSlider);
    f.Ref("sensitivitySlider", c.sensitivitySlider);
    f.Ref("soundFxSlider", c.soundFxSlider);
    f.Ref("audioVolumeSlider", c.audioVolumeSlider);
    f.Ref("leaveEventButton", c.leaveEventButton);
  });
  // What a button acts on and how is scene data, so another button needs a scene entry and not
  // another type.
  SceneComponents::Register<SettingGameplayButton>("SettingGameplayButton", [](SettingGameplayButton& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Read("operation", c.operation);
    f.Read("step", c.step);
  });
}

// Effect templates the zones create; headless they are named objects the trace and tests can find.
void RegisterTemplates() {
  // A template already registered under one of these names is kept. The empty builder adds
  // nothing, so creating one of them yields a plain object.
  for (const char* name : {"Misc/GravitySound", "Misc/OffroadParent", "Misc/EngineCrashedSmoke", "Misc/RimSparkle",
                           "Misc/RimOuter"})
    if (!engine::Prefab::Find(name)) engine::Prefab::Register(name, [](engine::GameObject*) {});
  // A broken box: its pieces are the particle system on its first child.
  for (const char* name : {"Misc/PointBoxRigidbody", "Misc/AntiBoxRigidbody"})
    if (!engine::Prefab::Find(name))
      engine::Prefab::Register(name, [](engine::GameObject* root) {
        // Pieces is the only child the builder makes and therefore child 0. A child created ahead
        // of it would take that place and hide the particles from code that looks at the first
        // child.
        engine::GameObject::Create("Pieces", root->transform())->AddComponent<engine::ParticleSystem>();
      });
  // The builder only adds the component. No scene fields are read for an arrow made this way, so
  // whoever creates it has to set its target and car.
  if (!engine::Prefab::Find("Misc/NavArrow"))
    engine::Prefab::Register("Misc/NavArrow", [](engine::GameObject* root) { root->AddComponent<NavArrow>(); });
}

}  // namespace

// Works like MaterialAt, but is visible outside this unit so that other scene readers can look up
// their sounds in the same way.
const tarn::PlayAudioChannelSO* ReadSound(const SceneFields& f, const char* name) {
  const tarn::PlayAudioChannelSO* sound = nullptr;
  f.Asset(name, sound);
  return sound;
}

// Fills in only a part of the controller and registers no type. It is meant to be called with the
// controller and the fields of that controller's own scene entry, since the keys below are looked
// up there.
void ReadMenuControllerWorldFields(MenuController& c, const SceneFields& f) {
  // The three sounds are set directly from the lookup, so a key without a sound leaves null in the
  // controller.
  c.gravityDownSound = ReadSound(f, "gravityDownSound");
  c.gravityLoopSound = ReadSound(f, "gravityLoopSound");
  c.tireBlowSound = ReadSound(f, "tireBlowSound");
  f.Ref("gravityEffect", c.gravityEffect);
  f.Ref("messageParent", c.messageParent);
  f.Ref("messagePivot", c.messagePivot);
  f.Ref("messageLabel", c.messageLabel);
  f.Ref("audioReverbZone", c.audioReverbZone);
  f.Ref("tiresAttentionParent", c.tiresAttentionParent);
  f.Ref("crashedWarningParent", c.crashedWarningParent);
  f.Read("rimSparkleParticleObject", c.rimSparkleParticleObject);
  f.Read("rimOuter", c.rimOuter);
  f.Ref("crashSmoke", c.crashSmoke);
  f.Ref("tireCollectedEffect", c.tireCollectedEffect);
  f.Ref("repairedEffect", c.repairedEffect);
  f.Read("defaultCameraFar", c.defaultCameraFar);
  f.Ref("sceneLoadFade", c.sceneLoadFade);
  f.Ref("pauseGeneralParent", c.pauseGeneralParent);
  f.Ref("pauseSettingsParent", c.pauseSettingsParent);
  f.Ref("pauseGeneralActivatedSprite", c.pauseGeneralActivatedSprite);
  f.Ref("pauseSettingsActivatedSprite", c.pauseSettingsActivatedSprite);
  f.Ref("askRewardedParent", c.askRewardedParent);
  f.Ref("buttonVideoMoney", c.buttonVideoMoney);
  f.Ref("buttonVideoGem", c.buttonVideoGem);
  f.Ref("iconRewardMoney", c.iconRewardMoney);
  f.Ref("iconRewardGem", c.iconRewardGem);
  f.Ref("rewardAdSuccessMoneyParent", c.rewardAdSuccessMoneyParent);
  f.Ref("successRewardedDiamondParent", c.successRewardedDiamondParent);
  f.Ref("adTimerParent", c.adTimerParent);
  f.Ref("adTimerBackground", c.adTimerBackground);
  f.Ref("adTimerPivot", c.adTimerPivot);
}

// Has to run before a scene that names these types is loaded. The groups do not depend on one
// another, but the Has and Find checks see only earlier registrations, so any other version of a
// guarded type or template must be registered before this call to be kept.
void RegisterDriveWorldComponents() {
  RegisterHudHelpers();
  RegisterWorldAreas();
  RegisterSettingsPanel();
  RegisterTemplates();
}

}  // namespace game
