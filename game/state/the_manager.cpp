/*
 * Acts on the built car and the drive's small pieces of state: nitro, lens flares, brake glow,
 * sounds, tweens, blur, clock and stored preferences. Everything shared sits in the one static
 * record s_, which the header's public references alias, so a write through either is seen by
 * both. Scene objects are held weakly and looked up again on each call, because a scene change can
 * destroy them while the record lives on.
 */
#include "game/state/the_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/car_parts.h"
#include "game/state/template_spawn.h"
#include "game/state/ui_tweener.h"

namespace game {

// The comma expression registers the reset during static initialization and yields true. The reset
// assigns into s_ rather than replacing it, so the header's references stay bound.
const bool TheManager::resetRegistered_ =
    (engine::Statics::OnReset("game.the_manager", [] { s_ = detail::TheManagerFields{}; }), true);

void TheManager::set_carObject(engine::GameObject* car) { s_.carObject = car; }
void TheManager::set_carKeeper(CarKeeper* keeper) { s_.carKeeper = keeper; }
void TheManager::set_vehicle_camera(VehicleCamera* camera) { s_.vehicle_camera = camera; }

namespace {

// Restarts only the first tweener of the kind. A null object is ignored silently, while an object
// lacking that kind logs a warning.
void RestartTweener(engine::GameObject* objectToTween, UITweener::Kind kind, const char* what) {
  if (!objectToTween) return;
  for (UITweener* tweener : objectToTween->GetComponents<UITweener>()) {
    if (tweener->kind() != kind) continue;
    tweener->set_enabled(true);
    tweener->ResetToBeginning();
    return;
  }
  engine::Debug::LogWarning(
      [&] { return std::string("[TheManager] No ") + what + " tween on " + objectToTween->name(); });
}

}  // namespace

// The car operations run every frame from the drive's controls; without a built car they do nothing
// rather than fail.

void TheManager::RepairCarBody() {
  if (VehicleController* controller = vehicle_controller.get()) controller->repairNow = true;
}

void TheManager::RefillNOSTank() {
  if (VehicleController* controller = vehicle_controller.get()) controller->NoS = maxNosTank;
}

void TheManager::SetActiveLensFlares(bool active) {
  VehicleController* controller = vehicle_controller.get();
  engine::GameObject* brake = brakeLensFlares.get();
  engine::GameObject* reverse = reverseLensFlares.get();
  if (!controller || !brake || !reverse) return;
  // Direction 1 drives the brake flares and -1 the reverse flares, with the other group off. For
  // any other direction reverse goes off and brake keeps its state.
  if (controller->direction == 1) brake->SetActive(active);
  reverse->SetActive(false);
  if (controller->direction == -1) {
    reverse->SetActive(active);
    brake->SetActive(false);
  }
}

void TheManager::SetBrakeMaterial(float emmissive) {
  // The value is doubled, so 0.5 sets an intensity of 1.
  if (brakeLightMat) brakeLightMat->SetFloat("_Intensity", emmissive * 2.f);
}

void TheManager::EnableCarSounds(bool enabledSources) {
  engine::GameObject* car = carObject();
  if (!car) return;
  for (engine::AudioSource* source : car->GetComponentsInChildren<engine::AudioSource>())
    source->set_enabled(enabledSources);
}

void TheManager::AlphaTweener(engine::GameObject* objectToTween) {
  RestartTweener(objectToTween, UITweener::Kind::Alpha, "alpha");
}
void TheManager::ScaleTweener(engine::GameObject* objectToTween) {
  RestartTweener(objectToTween, UITweener::Kind::Scale, "scale");
}
void TheManager::RotationTweener(engine::GameObject* objectToTween) {
  RestartTweener(objectToTween, UITweener::Kind::Rotation, "rotation");
}
void TheManager::PositionTweener(engine::GameObject* objectToTween) {
  RestartTweener(objectToTween, UITweener::Kind::Position, "position");
}
void TheManager::ColorTweener(engine::GameObject* objectToTween) {
  RestartTweener(objectToTween, UITweener::Kind::Color, "colour");
}

engine::Routine TheManager::IncreaseBlur(float blurSize, float time, engine::BlurEffect* blurEffect) {
  // The effect may be destroyed while the routine is suspended, so the weak reference is tested
  // again after every wait.
  engine::WeakRef<engine::BlurEffect> blur(blurEffect);
  if (!blur) co_return;
  blur->blurSize = 0.f;
  blur->set_enabled(true);
  co_await engine::NextFrame{};
  for (float elapsed = 0.f; elapsed < time; elapsed += engine::Time::unscaledDeltaTime()) {
    if (!blur) co_return;
    // Once the size has been reached the remaining steps neither wait nor change anything; leaving
    // the loop then also keeps a zero frame time from spinning forever.
    if (blur->blurSize >= blurSize) break;
    // Growth is linear: size 4 over 2 seconds with 0.5 second frames adds 1 per step. The final
    // assignment removes any overshoot; a time of zero skips the loop, so there is no division by
    // it.
    blur->blurSize += engine::Time::unscaledDeltaTime() * blurSize / time;
    co_await engine::NextFrame{};
  }
  if (blur) blur->blurSize = blurSize;
}

void TheManager::UpdateGameHour(float timeMinutes) {
  theGameHour += timeMinutes / 60.f;
  // 23.5 plus 60 minutes gives 24.5, which wraps to 0.5. One subtraction is enough only for steps
  // up to a day.
  if (theGameHour >= 24.f) theGameHour -= 24.f;
}

void TheManager::EventParentInstantiate() {
  currentEventParent =
      detail::SpawnTemplate("Events/EventsParent", engine::Vector3::zero(), engine::Quaternion::identity());
}

void TheManager::SetControllerType(std::string_view controllerType) {
  engine::PlayerPrefs::SetString("ControllerType", controllerType);
}

int TheManager::currentGraphicsLevel() { return engine::PlayerPrefs::GetInt("CurrentGraphicsLevel", 0); }

// The initial -1800 lets this pass as soon as the clock is above zero; after a watch at 100 it
// passes once time exceeds 1900.
bool TheManager::shouldRewardedVideoEnabled() { return engine::Time::time() - lastWatchedRewarded > 1800.f; }

}  // namespace game
