// The drive controller's world zones: zero gravity, the echo zone, restart zones, the areas and their
// connecting roads, the repair and tyre pick-ups, and the message banner.

#include <string>

#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/ui/graphic.h"
#include "framework/audio/audio_channel_so.h"
#include "game/drive/game_play_manager.h"
#include "game/drive/hud_helpers.h"
#include "game/drive/hud_panels.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_controller.h"
#include "game/drive/vehicle_wheel.h"
#include "game/state/the_manager.h"
#include "game/state/ui_tweener.h"

namespace game {

namespace {

// A null object is skipped, so callers can pass optional scene parts without checking them.
void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) { SetActive(object.get(), active); }

// Asks for the state in the hierarchy: an area that is itself active under an inactive parent
// counts as off, as does one that is gone.
bool ActiveInWorld(const engine::WeakRef<engine::GameObject>& object) {
  engine::GameObject* go = object.get();
  return go && go->activeInHierarchy();
}

// Looked up anew at each use and null without a car or a body, so callers must check it.
engine::Rigidbody* CarBody() {
  VehicleController* car = TheManager::vehicle_controller.get();
  return car ? car->rigid.get() : nullptr;
}

// Shows the object and replays its alpha tween between the two values.
void FadeBetween(engine::GameObject* go, float from, float to) {
  if (!go) return;
  go->SetActive(true);
  // The range is set before the tween is replayed, so that the replay runs with the new values.
  // Without a tween the object is still shown.
  if (auto* tween = go->GetComponent<AlphaTween>()) {
    tween->from = from;
    tween->to = to;
  }
  TheManager::AlphaTweener(go);
}

// Unlike FadeBetween it leaves the tween's own range alone.
void ShowWithFade(const engine::WeakRef<engine::GameObject>& object) {
  if (engine::GameObject* go = object.get()) {
    go->SetActive(true);
    TheManager::AlphaTweener(go);
  }
}

// A copy of the template at the pose, under parent; nullptr (with the template's name logged by the
// engine) when it is not registered.
engine::GameObject* Spawn(const std::string& name, engine::Transform* parent, engine::Vector3 position,
                          engine::Quaternion rotation) {
  const engine::Prefab* prefab = engine::Prefab::Find(name);
  if (!prefab) return nullptr;
  engine::GameObject* go = engine::Instantiate(prefab, parent);
  // Set after parenting, so the position and rotation are those in the world, whatever the
  // parent's own pose is.
  go->transform()->SetPositionAndRotation(position, rotation);
  return go;
}

// The rear tyres' own grip; the wheels' friction step applies it on top of the ground's at every step.
void SetRearStiffness(VehicleController& car, float forward, float sideways) {
  const auto wheels = car.wheels();
  // Wheels 2 and 3 are the rear pair, the same indices as the rear tyre models below. A missing
  // wheel is passed over.
  for (int i = 2; i < 4; ++i)
    if (VehicleWheel* wheel = wheels[i]) {
      wheel->tyreForwardStiffness = forward;
      wheel->tyreSidewaysStiffness = sideways;
    }
}

void SetRearTyresShown(bool shown) {
  SetActive(TheManager::tires[2], shown);
  SetActive(TheManager::tires[3], shown);
}

void SetFarClip(float distance) {
  if (engine::Camera* camera = TheManager::mainGamePlayCam.get()) camera->farClipPlane = distance;
}

void SetHeadlightRange(float range) {
  if (engine::Light* light = TheManager::headLight.get()) light->range = range;
}

}  // namespace

// ---- Zero gravity and the echo zone ----

void MenuController::EnterNoGravityZone() {
  engine::Debug::Log("[MenuController] Zero gravity on");
  // useGravity also serves as the mark that the zone is active; ExitNoGravityZone reads it.
  if (engine::Rigidbody* body = CarBody()) body->useGravity = false;
  FadeBetween(gravityEffect.get(), 0.f, 0.5f);
  hud::Play(gravityLoopSound);
  // Entering again before the sound has started drops the earlier wait, so only one is pending.
  StopCoroutine(gravityCo);
  gravityCo = StartCoroutine(GravityEffect());
}

engine::Routine MenuController::GravityEffect() {
  co_await engine::WaitForSeconds{0.87f};
  // The sound object is made on the first visit and then kept, so later visits only switch it on.
  if (!gravitySoundObject) {
    if (const engine::Prefab* sound = engine::Prefab::Find("Misc/GravitySound")) gravitySoundObject = engine::Instantiate(sound);
  }
  SetActive(gravitySoundObject, true);
}

void MenuController::ExitNoGravityZone() {
  engine::Rigidbody* body = CarBody();
  // Leaving with gravity already on does nothing, so the fade-out and its sound are not played for
  // a zone that was not in force.
  if (!body || body->useGravity) return;
  body->useGravity = true;
  engine::Debug::Log("[MenuController] Zero gravity off");
  FadeBetween(gravityEffect.get(), 0.5f, 0.f);
  SetActive(gravitySoundObject, false);
  hud::Play(gravityDownSound);
  // A stay shorter than 0.87 s ends while GravityEffect still waits; without this stop the sound
  // would come on after the car had left.
  StopCoroutine(gravityCo);
}

// The fade on leaving ends at 0 but leaves the object active; this switches it off.
void MenuController::DisableGravityEffect() { SetActive(gravityEffect, false); }

void MenuController::AudioReverbZoneEnter() {
  engine::Debug::Log("[MenuController] Echo zone on");
  SetActive(audioReverbZone, true);
}

void MenuController::AudioReverbZoneExit() {
  engine::Debug::Log("[MenuController] Echo zone off");
  SetActive(audioReverbZone, false);
}

// ---- Restart zones ----

void MenuController::RestartZone(engine::Transform* restartPoint) {
  if (!restartPoint) return;
  engine::Debug::Log([&] { return "[MenuController] Restart zone: back to " + restartPoint->gameObject()->name(); });
  // Passed as a weak reference because the routine waits a second, during which the point may be
  // destroyed.
  StartCoroutine(RestartZoneCar(engine::WeakRef<engine::Transform>(restartPoint)));
}

engine::Routine MenuController::RestartZoneCar(engine::WeakRef<engine::Transform> restartPoint) {
  // The car is on its way to the restart point from here: what it does until it is put there is no run.
  OnCarTeleported();
  SetActive(faderpanel, true);
  if (engine::GameObject* fader = faderEvent.get()) TheManager::AlphaTweener(fader);
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->KillEngine();
  if (engine::Rigidbody* body = CarBody()) {
    // The car keeps a sixth of its speed, 30 becoming 5, and floats without gravity while the
    // screen fades, so it neither races on nor falls.
    body->set_velocity(body->velocity() / 6.f);
    body->useGravity = false;
  }
  co_await engine::WaitForSeconds{1.f};
  // Fetched again after the wait, since the pointer from before it may no longer be valid.
  engine::Rigidbody* body = CarBody();
  if (body) body->useGravity = true;
  UseTPSCamera();
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->StartEngine();
  engine::Transform* point = restartPoint.get();
  engine::GameObject* carObject = TheManager::carObject();
  // The car is put 3 above the point and drops onto its wheels. If the point or the car is gone
  // the move is left out, but gravity, camera and engine have already been restored.
  if (point && carObject)
    carObject->transform()->SetPositionAndRotation(point->position() + engine::Vector3(0.f, 3.f, 0.f), point->rotation());
  if (body) {
    // Clears what is left of the old motion, so the car does not arrive sliding or spinning.
    body->set_velocity(engine::Vector3::zero());
    body->set_angularVelocity(engine::Vector3::zero());
  }
  // Repeated after the move, so that anything begun during the wait is dropped and the fall from 3
  // up does not count as a jump.
  OnCarTeleported();
}

// ---- Areas and their connecting roads ----

void MenuController::EnablePort() {
  if (GamePlayManager* m = GamePlayManager::Ins()) SetActive(m->portParent, true);
}

void MenuController::DisablePort() {
  GamePlayManager* m = GamePlayManager::Ins();
  // Does nothing when the port is already off, which keeps a repeated call from changing roads
  // that another area has set since.
  if (!m || !ActiveInWorld(m->portParent)) return;
  SetActive(m->portParent, false);
  SetActive(m->cityOffroadConnection, true);
  SetActive(m->cityAirportConnection, true);
  SetActive(m->portCityConnection, true);
}

// Leaves on just the two roads that touch the airport, and switches off the two that do not.
void MenuController::EnableAirport() {
  GamePlayManager* m = GamePlayManager::Ins();
  if (!m) return;
  SetActive(m->airportParent, true);
  SetActive(m->portCityConnection, false);
  SetActive(m->cityOffroadConnection, false);
  SetActive(m->airportOffroadConnection, true);
  SetActive(m->cityAirportConnection, true);
}

void MenuController::DisableAirport() {
  GamePlayManager* m = GamePlayManager::Ins();
  if (!m || !ActiveInWorld(m->airportParent)) return;
  SetActive(m->airportParent, false);
  // The roads depend on which neighbour is still shown. With the city alone, the airport-offroad
  // road goes off and the other two come on. With the offroad area shown as well, the second block
  // runs last and wins: airport-offroad is on again and city-airport off. With neither, the roads
  // stay as they are.
  if (ActiveInWorld(m->cityParent)) {
    SetActive(m->airportOffroadConnection, false);
    SetActive(m->portCityConnection, true);
    SetActive(m->cityOffroadConnection, true);
  }
  if (ActiveInWorld(m->offroadParent)) {
    SetActive(m->airportOffroadConnection, true);
    SetActive(m->cityAirportConnection, false);
    SetActive(m->cityOffroadConnection, true);
  }
}

void MenuController::EnableOffroad() {
  GamePlayManager* m = GamePlayManager::Ins();
  if (!m) return;
  // The offroad area is created from its template on first use and reused afterwards. If the
  // template is not registered, the roads are still switched.
  if (!m->offroadParent)
    if (const engine::Prefab* area = engine::Prefab::Find("Misc/OffroadParent")) m->offroadParent = engine::Instantiate(area);
  SetActive(m->offroadParent, true);
  SetActive(m->portCityConnection, false);
  SetActive(m->cityAirportConnection, false);
  SetActive(m->cityOffroadConnection, true);
  SetActive(m->airportOffroadConnection, true);
}

void MenuController::DisableCity() {
  GamePlayManager* m = GamePlayManager::Ins();
  if (!m || !ActiveInWorld(m->cityParent)) return;
  // The blocks are not exclusive, and where two neighbours are shown the later one decides. With
  // both offroad and airport active and a default distance of 1000, the far clip is set to 2200
  // and then to 3000.
  if (ActiveInWorld(m->portParent)) {
    SetActive(m->airportOffroadConnection, false);
    SetActive(m->cityOffroadConnection, false);
    SetActive(m->cityAirportConnection, false);
    SetActive(m->portCityConnection, true);
  }
  if (ActiveInWorld(m->offroadParent)) {
    SetActive(m->airportOffroadConnection, true);
    SetActive(m->cityAirportConnection, false);
    SetActive(m->portCityConnection, false);
    SetHeadlightRange(150.f);
    SetFarClip(defaultCameraFar * 2.2f);
  }
  if (ActiveInWorld(m->airportParent)) {
    SetActive(m->airportOffroadConnection, true);
    SetActive(m->portCityConnection, false);
    SetActive(m->cityOffroadConnection, false);
    SetActive(m->cityAirportConnection, true);
    SetHeadlightRange(150.f);
    SetFarClip(defaultCameraFar * 3.f);
  }
  SetActive(m->cityParent, false);
  // The spawner is touched only in traffic mode; otherwise its state is left as it was.
  if (TheManager::trafficMode) SetActive(m->trafficSpawnerObject, false);
  SetActive(m->cityDetailsParent, false);
}

// ---- Car condition ----

void MenuController::RepairCarTrigger(engine::GameObject* trigger) {
  ShowWithFade(repairedEffect);
  // The pick-up hides itself, so it cannot be collected again until something shows it. A null
  // trigger is accepted.
  SetActive(trigger, false);
  SetActive(crashedWarningParent, false);
  if (engine::ParticleSystem* smoke = crashSmoke.get()) smoke->gameObject()->SetActive(false);
}

void MenuController::BurnedTires() {
  VehicleController* car = TheManager::vehicle_controller.get();
  if (!car) return;
  const auto wheels = car->wheels();
  // Pointers to the member references, so that the loop can fill the left side at index 0 and the
  // right side at index 1.
  engine::WeakRef<engine::GameObject>* sparks[2] = {&rimSparkleObjectRL, &rimSparkleObjectRR};
  engine::WeakRef<engine::GameObject>* rims[2] = {&rimOutRL, &rimOutRR};
  for (int i = 0; i < 2; ++i) {
    VehicleWheel* wheel = wheels[2 + i];
    if (!wheel) continue;
    engine::Transform* t = wheel->transform();
    // The parts hang under the wheel's first child if there is one, otherwise under the wheel
    // itself.
    engine::Transform* holder = t->childCount() > 0 ? t->GetChild(0) : t;
    *sparks[i] = Spawn(rimSparkleParticleObject, holder, t->position(), engine::Quaternion::identity());
    *rims[i] = Spawn(rimOuter, holder, t->position(), t->rotation());
  }
  SetRearTyresShown(false);
  TheManager::burnedTires = true;
  burnedTires = true;
  // The grip is saved before the 0.5 below overwrites it. One rear wheel stands for both, and
  // TireTrigger gives its values back to the pair.
  if (VehicleWheel* rear = wheels[2]) {
    defaultForwardFriction = rear->tyreForwardStiffness;
    defaultSidewaysFriction = rear->tyreSidewaysStiffness;
  }
  SetRearStiffness(*car, 0.5f, 0.5f);
  hud::Play(tireBlowSound);
}

void MenuController::TireTrigger(engine::GameObject* trigger) {
  ShowWithFade(tireCollectedEffect);
  SetActive(trigger, false);
  SetActive(tiresAttentionParent, false);
  // Without burst tyres the pick-up only shows its effect. Going on would write saved grip values
  // that no blow-out had stored.
  if (!burnedTires) return;
  // The rims and sparks are switched off, not destroyed; the next blow-out puts new copies in
  // these references.
  for (auto* part : {&rimOutRL, &rimOutRR, &rimSparkleObjectRL, &rimSparkleObjectRR}) SetActive(*part, false);
  SetRearTyresShown(true);
  if (VehicleController* car = TheManager::vehicle_controller.get())
    SetRearStiffness(*car, defaultForwardFriction, defaultSidewaysFriction);
  burnedTires = false;
  // New tyres smoke again when drifting.
  TheManager::burnedTires = false;
}

void MenuController::CrashedCarFinished() {
  engine::GameObject* car = TheManager::carObject();
  // Parented to the car, the smoke follows it. The reference becomes null when the template is not
  // registered.
  if (!car) return;
  crashFinishedSmoke =
      Spawn("Misc/EngineCrashedSmoke", car->transform(), car->transform()->position(), car->transform()->rotation());
}

void MenuController::DisableEffects() {
  SetActive(doubleScoreEffect, false);
  SetActive(repairedEffect, false);
  SetActive(tireCollectedEffect, false);
}

// ---- The message banner and the navigation arrow ----

void MenuController::OpenMessage(const std::string& text) {
  engine::Text* label = messageLabel.get();
  if (label) label->set_text(text);
  SetActive(messageParent, true);
  const int length = static_cast<int>(text.size());
  // The fade lasts by text length, in whole seconds and counted in bytes: 25 characters give 12 s
  // at event level 0 and 5 s at other levels. The division drops the rest, so under 5 characters
  // gives 0 at those levels.
  const int seconds = eventLevel == 0 ? length / 2 : length / 5;
  if (engine::GameObject* pivot = messagePivot.get()) TheManager::PositionTweener(pivot);
  // Without a label the banner itself still opens and slides in; only the text fade is skipped.
  if (!label) return;
  if (auto* fade = label->gameObject()->GetComponent<AlphaTween>()) fade->duration = static_cast<float>(seconds);
  TheManager::AlphaTweener(label->gameObject());
}

// The text is taken by value because the routine outlives the call: a reference could point to a
// string that is gone once the wait ends. The wait is in real time, so the message also comes
// while the game is stopped.
engine::Routine MenuController::OpenMessageYield(float seconds, std::string text) {
  co_await engine::WaitForSecondsRealtime{seconds};
  OpenMessage(text);
}

// OpenMessage only fades the text and leaves the banner active, so closing it is a step of its
// own.
void MenuController::DisableMessage() { SetActive(messageParent, false); }

void MenuController::InstantiateNavArrow(engine::Transform* lookTarget, engine::Transform* carTransform) {
  const engine::Prefab* prefab = engine::Prefab::Find("Misc/NavArrow");
  if (!prefab) return;
  engine::GameObject* arrow = engine::Instantiate(prefab);
  // Holds the newest arrow only: a second call replaces the reference without removing the earlier
  // arrow from the scene.
  navArrow = arrow;
  if (auto* nav = arrow->GetComponent<NavArrow>()) {
    nav->target = lookTarget;
    nav->carTransform = carTransform;
  }
}

}  // namespace game
