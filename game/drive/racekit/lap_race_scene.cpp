/*
 * Registers the lap race's component types under the names scene data uses for them, many with a
 * callback that copies named fields onto the component. RegisterLapRaceDemo is the way in: engine
 * types first, then the car template, the three groups for cars, route and race UI, and last the
 * scene name. In the callbacks Read takes plain values, while Ref and Refs take links to other
 * objects. The string keys are the contract with the scene data, so renaming a C++ member must
 * leave its key alone.
 */
#include "game/drive/racekit/lap_race_scene.h"

#include <vector>

#include "engine/core/scene_file.h"
#include "engine/core/statics.h"
#include "engine/render/renderer.h"
#include "engine/render/wheel_effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/drive/racekit/ai_control.h"
#include "game/drive/racekit/car_engine.h"
#include "game/drive/racekit/race_route.h"
#include "game/drive/racekit/race_ui.h"

namespace game::racekit {

namespace {

using engine::SceneComponents;
using engine::SceneFields;

void RegisterCars() {
  SceneComponents::Register<engine::WheelEffects>("WheelEffects");
  SceneComponents::Register<CarEngine>("CarEngine", [](CarEngine& c, const SceneFields& f) {
    f.Read("_suspensionRange", c._suspensionRange);
    f.Read("_suspensionDamper", c._suspensionDamper);
    f.Read("_suspensionTarget", c._suspensionTarget);
    f.Read("_suspensionSpringFront", c._suspensionSpringFront);
    f.Read("_suspensionSpringRear", c._suspensionSpringRear);
    f.Read("_slipfactor", c._slipfactor);
    f.Read("_maximumTurn", c._maximumTurn);
    f.Read("_tractionControl", c._tractionControl);
    f.Read("_tractionControlStep", c._tractionControlStep);
    f.Read("_tractionControlSlip", c._tractionControlSlip);
    std::vector<engine::Vector2> torque;  // [revolutions, torque] keys
    // The pairs pass through a temporary list and become keys one at a time: 1000 and 300 give a
    // torque of 300 at 1000 revolutions. Nothing clears the curve first, so they join any keys it
    // already holds.
    f.Read("_engineTorqueCurve", torque);
    for (const engine::Vector2& key : torque) c._engineTorqueCurve.AddKey(key.x, key.y);
    f.Read("_transmissionEfficiency", c._transmissionEfficiency);
    f.Read("_gearRatios", c._gearRatios);
    f.Read("_autoRPMChangeUp", c._autoRPMChangeUp);
    f.Read("_autoRPMChangeDown", c._autoRPMChangeDown);
    f.Read("_diffRatio", c._diffRatio);
    f.Read("_frontalArea", c._frontalArea);
    f.Read("_sideAreaMultiplier", c._sideAreaMultiplier);
    f.Read("_coefDrag", c._coefDrag);
    f.Read("_coefRollingResistance", c._coefRollingResistance);
    f.Read("_coefEngineBraking", c._coefEngineBraking);
    f.Read("_brakeTorque", c._brakeTorque);
    f.Read("_topSpeed", c._topSpeed);
    f.Read("_start", c._start);
    f.Read("_isPlayer", c._isPlayer);
    f.Read("_canDrive", c._canDrive);
    f.Read("_handbrake", c._handbrake);
    f.Ref("_centerOfMass", c._centerOfMass);
    // The number starts from the component's current speedType, so the test below has something to
    // work on even when Read writes nothing.
    int speedType = static_cast<int>(c.speedType);
    f.Read("speedType", speedType);
    // Only 0 selects MPH; every other number, such as 2 or -1, selects KPH.
    c.speedType = speedType == 0 ? SpeedType::MPH : SpeedType::KPH;
    f.Ref("brakeEffect", c.brakeEffect);
    f.Ref("reverseEffect", c.reverseEffect);
    f.Ref("steeringWheel", c.steeringWheel);
    f.Ref("speedNeedle", c.speedNeedle);
    f.Ref("revsNeedle", c.revsNeedle);
    f.Read("speedNeedleRange", c.speedNeedleRange);
    f.Read("revsNeedleRange", c.revsNeedleRange);
    f.Read("_NeedleSmoothing", c._NeedleSmoothing);
  });
  SceneComponents::Register<CarControl>("CarControl");
  SceneComponents::Register<AiControl>("AiControl", [](AiControl& c, const SceneFields& f) {
    int brake = static_cast<int>(c._brakeCondition);
    f.Read("_brakeCondition", brake);
    // The range test stands before the cast so that no number outside 0 to 2 becomes a
    // BrakeCondition. A 3 or a -1 is dropped without a message and the component keeps the
    // condition it had.
    if (brake >= 0 && brake <= 2) c._brakeCondition = static_cast<BrakeCondition>(brake);
    f.Read("_cautiousSpeedFactor", c._cautiousSpeedFactor);
    f.Read("_cautiousMaxAngle", c._cautiousMaxAngle);
    f.Read("_cautiousMaxDistance", c._cautiousMaxDistance);
    f.Read("_cautiousAngularVelocityFactor", c._cautiousAngularVelocityFactor);
    f.Read("_steerSensitivity", c._steerSensitivity);
    f.Read("_accelSensitivity", c._accelSensitivity);
    f.Read("_brakeSensitivity", c._brakeSensitivity);
    f.Read("_lateralWanderDistance", c._lateralWanderDistance);
    f.Read("_lateralWanderSpeed", c._lateralWanderSpeed);
    f.Read("_accelWanderAmount", c._accelWanderAmount);
    f.Read("_accelWanderSpeed", c._accelWanderSpeed);
    f.Read("_StopWhenTargetReached", c._StopWhenTargetReached);
    f.Read("_reachTargetThreshold", c._reachTargetThreshold);
    f.Ref("_target", c._target);
  });
}

void RegisterRoute() {
  SceneComponents::Register<WaypointManager>("WaypointManager", [](WaypointManager& c, const SceneFields& f) {
    // List order is route order: the manager joins each waypoint to the next and the last one back
    // to the first.
    f.Refs("waypoints", c.waypointList.waypoints);
    f.Read("smoothNodes", c.smoothNodes);
  });
  SceneComponents::Register<TrackManager>("TrackManager", [](TrackManager& c, const SceneFields& f) {
    f.Ref("circuit", c.circuit);
    f.Ref("target", c.target);
    f.Read("_lato", c._lato);
    f.Read("_latf", c._latf);
    f.Read("_laso", c._laso);
    f.Read("_lasf", c._lasf);
    // For the first car this is only a starting value, because UiManager::ShowPosition overwrites
    // it once the race is running.
    f.Read("_startPosition", c._startPosition);
  });
}

void RegisterRaceUi() {
  SceneComponents::Register<UiManager>("UiManager", [](UiManager& c, const SceneFields& f) {
    // Order matters in these lists: UiManager takes the first car as the player's, shows the first
    // camera on the grid, and lights the lamps in sequence with the first as lamp 1.
    f.Refs("cars", c.cars);
    f.Refs("cameras", c.cameras);
    f.Refs("lamps", c.lamps);
    f.Ref("startLight", c.startLight);
    f.Ref("speedometer", c.speedometer);
    f.Ref("interiorHigh", c.interiorHigh);
    f.Ref("interiorLow", c.interiorLow);
    f.Ref("cameraButton", c.cameraButton);
    f.Ref("finalMenu", c.finalMenu);
    f.Ref("finalCamera", c.finalCamera);
    f.Ref("cameraLabel", c.cameraLabel);
    f.Ref("speedUnitLabel", c.speedUnitLabel);
    f.Ref("speedText", c.speedText);
    f.Ref("panelText", c.panelText);
    f.Ref("gearImage", c.gearImage);
    // Indexed by the gear number itself, so the first sprite belongs to gear 0.
    f.Read("gearSprites", c.gearSprites);
    f.Ref("revsSlider", c.revsSlider);
    f.Ref("revsText", c.revsText);
    f.Ref("lapText", c.lapText);
    f.Ref("positionText", c.positionText);
    f.Ref("finalText", c.finalText);
    f.Read("templateMenu", c.templateMenu);
    f.Read("waitTime", c.waitTime);
    // A race of no laps would be over at the green light.
    int laps = c.totalLaps;
    f.Read("totalLaps", laps);
    // A value below 1 is reported and leaves totalLaps as it was. An accepted 3 ends the race when
    // the lap count reaches 4.
    if (laps >= 1) c.totalLaps = laps;
    else f.Reject("totalLaps", "a whole number of at least 1");
  });
  SceneComponents::Register<StartingGridDollyCam>(
      "StartingGridDollyCam", [](StartingGridDollyCam& c, const SceneFields& f) {
        f.Ref("target", c.target);
        f.Read("targetOffSet", c.targetOffSet);
        f.Ref("uiManager", c.uiManager);
        f.Read("speed", c.speed);
        // The camera has arrived when its distance is strictly less than this, so it must be above
        // 0 or the grid view never hands over to the start sequence.
        f.Read("stopDistance", c.stopDistance);
        f.Read("lookDistance", c.lookDistance);
      });
  SceneComponents::Register<StaticCam>("StaticCam", [](StaticCam& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Read("TrackTarget", c.TrackTarget);
  });
  SceneComponents::Register<DriverCam>("DriverCam", [](DriverCam& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Ref("car", c.car);
    f.Read("_rotationalDamping", c._rotationalDamping);
    f.Read("_virtualSensitivy", c._virtualSensitivy);
  });
  SceneComponents::Register<ArielCam>("ArielCam", [](ArielCam& c, const SceneFields& f) {
    f.Ref("Target", c.Target);
    f.Read("Offset", c.Offset);
    // In degrees around the target, with OrbitSpeed in degrees per second; a negative speed
    // circles the other way.
    f.Read("InitialAngle", c.InitialAngle);
    f.Read("OrbitSpeed", c.OrbitSpeed);
  });
  SceneComponents::Register<MenuPause>("MenuPause", [](MenuPause& c, const SceneFields& f) {
    f.Ref("toggle", c.toggle);
    // MenuOn replaces both with the live settings, but MainMenu::Resume applies them even when no
    // pause came first, so they must be a time scale and a volume the game can run with.
    f.Read("timeScaleRef", c.timeScaleRef);
    f.Read("volumeRef", c.volumeRef);
  });
  SceneComponents::Register<Menu>("Menu", [](Menu& c, const SceneFields& f) { f.Read("templateMenu", c.templateMenu); });
  SceneComponents::Register<MainMenu>("MainMenu", [](MainMenu& c, const SceneFields& f) { f.Ref("menuPause", c.menuPause); });
  SceneComponents::Register<RaceButton>("RaceButton", [](RaceButton& c, const SceneFields& f) {
    f.Ref("race", c.race);
    f.Ref("menu", c.menu);
    // Compared letter for letter with NextCamera, SceneLoad, Quit and Resume; a button with any
    // other text does nothing when clicked.
    f.Read("operation", c.operation);
  });
}

}  // namespace

void RegisterLapRaceDemo() {
  SceneComponents::RegisterEngineTypes();
  // These checks must follow RegisterEngineTypes, so that the two types are added only if the
  // engine's own set lacks them.
  if (!SceneComponents::Has("MeshRenderer")) SceneComponents::Register<engine::MeshRenderer>("MeshRenderer");
  if (!SceneComponents::Has("Toggle")) SceneComponents::Register<engine::Toggle>("Toggle");
  // The race's car, authored as data: its body and its four wheels.
  engine::SceneFile::RegisterTemplates("RaceKit");
  RegisterCars();
  RegisterRoute();
  RegisterRaceUi();
  engine::SceneFile::Register(kLapRaceScene);
  // The pause flag outlives the scene; a reset starts the next run unpaused.
  engine::Statics::OnReset("game.racekit", [] { MenuPause::paused = false; });
}

}  // namespace game::racekit
