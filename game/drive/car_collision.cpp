/*
 * Follows the car between ground and air from its wheels, and turns tagged triggers it enters into
 * effects on the menu, the world or the car's body. OnTriggerEnter maps the tag to a kind and
 * switches on it, with the longer reactions in BreakBox, Explode and EnterRestartZone;
 * OnTriggerExit answers for the areas that react to being left. The parts meet in shared flags:
 * FixedUpdate owns `grounded`, which OnCollisionEnter reads, and landing clears the
 * `restartingCar` that a restart zone sets. Start caches the menu, and without one the menu's
 * share of a reaction is skipped.
 */
#include "game/drive/car_collision.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "framework/audio/audio_channel_so.h"
#include "engine/core/prefab.h"
#include "game/drive/menu_controller.h"
#include "game/drive/speed_booster.h"
#include "game/drive/scene_markers.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/events/game_event_base.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

// Tags match whole and case-sensitively. A new row needs the size raised with it, or the array
// does not compile.
constexpr std::array<std::pair<std::string_view, TriggerTag>, 17> kTags{{
    {"eventInfoTrigger", TriggerTag::EventInfoTrigger},
    {"interactiveTrigger", TriggerTag::InteractiveTrigger},
    {"destructibleProp", TriggerTag::DestructibleProp},
    {"pointbox", TriggerTag::PointBox},
    {"antibox", TriggerTag::AntiBox},
    {"event", TriggerTag::Event},
    {"speedCamera", TriggerTag::SpeedCamera},
    {"checkpoint", TriggerTag::Checkpoint},
    {"speedBoost", TriggerTag::SpeedBoost},
    {"tnt", TriggerTag::Tnt},
    {"bigTnt", TriggerTag::BigTnt},
    {"restartZone", TriggerTag::RestartZone},
    {"cash", TriggerTag::Cash},
    {"item", TriggerTag::Item},
    {"diamond", TriggerTag::Diamond},
    {"detailArea", TriggerTag::DetailArea},
    {"lockedMap", TriggerTag::LockedMap},
}};

// Asks whether every wheel is in the given state, so the two questions are not opposites: with two
// wheels down and two up, both get the answer no. A missing wheel or collider also fails both.
// FixedUpdate keeps its state in that gap.
bool AllGrounded(const VehicleController& car, bool grounded) {
  for (VehicleWheel* wheel : car.wheels()) {
    engine::WheelCollider* collider = wheel ? wheel->wheelCollider() : nullptr;
    if (!collider || collider->isGrounded() != grounded) return false;
  }
  return true;
}

// Switches the child and not the area itself, whose collider has to stay active for the car's exit
// to be noticed.
void ShowFirstChild(engine::GameObject* go, bool shown) {
  if (go && go->transform()->childCount() > 0) go->transform()->GetChild(0)->gameObject()->SetActive(shown);
}

// How far an explosion reaches.
constexpr float kExplosionRadius = 100.f;
// The broken box's push against the car, in the car's own frame.
constexpr engine::Vector3 kBoxImpact{0.f, 0.f, -100000.f};
constexpr float kBoostFovWidening = 7.f;
// A contact that closes at this speed or more (metres a second along its normal, about 18 km/h)
// against anything steeper than 45 degrees is a crash: it loses the score run. The road under a
// landing car is never one.
constexpr float kRunBreakingSpeed = 5.f;
constexpr float kSteepestGround = 0.7071f;  // the vertical part of a 45-degree normal

// Judges by the first contact alone. The dot product keeps only the speed into the surface: 12 m/s
// at 60 degrees off the normal closes at 6 and counts, while scraping along a wall gives about 0.
bool HardHit(const engine::Collision& collision) {
  if (collision.contacts.empty()) return false;
  const engine::Vector3 normal = collision.contacts.front().normal;
  if (std::fabs(normal.y) > kSteepestGround) return false;
  return engine::Vector3::Dot(collision.relativeVelocity, normal) >= kRunBreakingSpeed;
}

// Prefers the cached car and falls back on the shared one, which may have been set after Start.
// Null without a car or a body, so callers test the result.
engine::Rigidbody* BodyOf(const engine::WeakRef<VehicleController>& car) {
  VehicleController* controller = car.get();
  if (!controller) controller = TheManager::vehicle_controller.get();
  return controller ? controller->rigid.get() : nullptr;
}

// The spot of the zone nearest the car; the first of equally near ones.
engine::Transform* NearestSpot(const RestartCarPositions& spots, engine::Vector3 car) {
  engine::Transform* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const auto& ref : spots.restartPositions) {
    engine::Transform* spot = ref.get();
    if (!spot) continue;
    const float d = engine::Vector3::Distance(spot->position(), car);
    // `!nearest` takes the first live spot whatever its distance; after that the strict comparison
    // keeps the earlier of two equals. Spots at 50 and 5 give the second, and no live spot gives
    // null.
    if (!nearest || d < best) {
      nearest = spot;
      best = d;
    }
  }
  return nearest;
}

}  // namespace

TriggerTag TriggerTagOf(std::string_view tag) {
  for (const auto& [name, kind] : kTags)
    if (name == tag) return kind;
  return TriggerTag::None;
}

void CarCollision::Start() {
  menuController = MenuController::Ins();
  vehicleController = TheManager::vehicle_controller;
}

// A two-state switch with at most one change a step: in the air it waits for every wheel to touch,
// on the ground for every wheel to lift. A car balancing on two wheels keeps its last state
// instead of flickering.
void CarCollision::FixedUpdate() {
  VehicleController* car = vehicleController.get();
  if (!car) car = TheManager::vehicle_controller.get();
  if (!car) return;
  MenuController* menu = menuController.get();
  VehicleCamera* camera = TheManager::vehicle_camera();
  if (!grounded) {
    if (!AllGrounded(*car, true)) return;
    grounded = true;
    touched = false;
    // Arms the restart zones again: OnTriggerEnter ignores them while this is set.
    if (menu) menu->restartingCar = false;
    if (camera) camera->carGrounded = true;
    return;
  }
  if (!AllGrounded(*car, false)) return;
  if (menu) menu->jumpedPoint = car->transform()->position();
  grounded = false;
  if (camera) camera->carGrounded = false;
  // The car leaves the ground without spin.
  if (engine::Rigidbody* body = car->rigid.get()) body->set_angularVelocity(engine::Vector3::zero());
}

void CarCollision::NoTarget(std::string_view tag) const {
  engine::Debug::Log([&] { return "[CarCollision] Nothing reacts to \"" + std::string(tag) + "\" yet"; });
}

// A destroyed object lingers for a while, so a car with two colliders could enter the same cash
// twice and earn 400 instead of 200; the pending check below stops that.
void CarCollision::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  // A pick-up or box already taken this step is gone for every other collider of the car.
  if (go->destroyPending()) return;
  const TriggerTag kind = TriggerTagOf(go->tag());
  MenuController* menu = menuController.get();
  switch (kind) {
    case TriggerTag::None:
      return;
    case TriggerTag::InteractiveTrigger:
      // The menu is asked by method name and handed the trigger's object. A refusal is logged
      // under that name, while a missing menu passes silently.
      if (auto* trigger = go->GetComponent<InteractiveTrigger>(); trigger && menu && !menu->Invoke(trigger->voidEnterName, go))
        NoTarget(trigger->voidEnterName);
      return;
    case TriggerTag::DestructibleProp:
      // The broken copy takes over place and rotation. The prop is destroyed even when no template
      // is found for it.
      if (auto* prop = go->GetComponent<DestructibleProp>())
        if (const engine::Prefab* broken = engine::Prefab::Find(prop->objectToInstantiate)) {
          engine::GameObject* copy = engine::Instantiate(broken);
          copy->transform()->SetPositionAndRotation(go->transform()->position(), go->transform()->rotation());
          destrucibleProp = copy;
        }
      engine::Object::Destroy(go);
      return;
    case TriggerTag::EventInfoTrigger:
      if (menu) menu->EventInfo(go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr);
      return;
    case TriggerTag::PointBox:
    case TriggerTag::AntiBox:
      BreakBox(go, kind);
      return;
    case TriggerTag::SpeedCamera:
      if (menu) {
        // `SpeedCamera()` takes no arguments, so the event's data goes into the menu's fields
        // first. A trigger without a keeper leaves the previous `requiredSpeed` standing.
        menu->eventProperties = go->GetComponent<EventProperties>();
        if (auto* icon = go->GetComponentInChildren<EventIconRotator>(true))
          menu->speedCameraRot = icon->transform()->rotation();
        if (auto* keeper = go->GetComponent<SpeedCameraKeeper>()) menu->requiredSpeed = keeper->requiredSpeed;
        menu->SpeedCamera();
      }
      return;
    case TriggerTag::Checkpoint:
      if (menu) menu->MoveCheckpointCollider();
      return;
    case TriggerTag::SpeedBoost:
      // The push is left to the spawned booster, which gets the car's body here. The camera's
      // limits rise even if the template is missing.
      if (const engine::Prefab* booster = engine::Prefab::Find("Misc/SpeedBooster")) {
        engine::GameObject* copy = engine::Instantiate(booster);
        boosterObject = copy;
        if (auto* push = copy->GetComponent<SpeedBooster>()) push->carRigidbody = BodyOf(vehicleController);
      }
      if (VehicleCamera* camera = TheManager::vehicle_camera()) {
        camera->TPSMinimumFOV += kBoostFovWidening;
        camera->TPSMaximumFOV += kBoostFovWidening;
      }
      return;
    case TriggerTag::Tnt:
      if (menu) menu->CrashedCar(50.f);
      Explode(go, 1000000.f);
      return;
    case TriggerTag::BigTnt:
      Explode(go, 3000000.f);
      return;
    case TriggerTag::RestartZone:
      if (menu && !menu->restartingCar) EnterRestartZone(go, *menu);
      return;
    case TriggerTag::Cash:
      engine::Object::Destroy(go);
      if (menu) menu->GeneralCash(200);
      return;
    case TriggerTag::Item:
      if (auto* item = go->GetComponent<ItemProperties>(); item && menu) menu->GeneralItem(item->itemType, item->itemID);
      engine::Object::Destroy(go);
      return;
    case TriggerTag::Diamond:
      if (auto* diamond = go->GetComponent<DiamondProperties>(); diamond && menu) menu->DiamondCollect(diamond->diamondID);
      engine::Object::Destroy(go);
      return;
    case TriggerTag::LockedMap:
      if (auto* sign = go->GetComponent<LockedMapKeeper>(); sign && menu) menu->LockedMapInfo(sign->mapName);
      return;
    case TriggerTag::DetailArea:
      ShowFirstChild(go, true);
      return;
    case TriggerTag::Event:
      if (auto* gameEvent = go->GetComponent<GameEventBase>()) gameEvent->ActiveEventPopup();
      return;
    default:
      NoTarget(go->tag());
      return;
  }
}

void CarCollision::BreakBox(engine::GameObject* box, TriggerTag kind) {
  // A reference to the member of the matching kind, so the lookup below fills that cache for later
  // boxes. A failed lookup stays null and is tried again next time.
  const engine::Prefab*& broken = kind == TriggerTag::PointBox ? pointBoxRigidbody : antiBoxRigidbody;
  if (!broken) broken = engine::Prefab::Find(kind == TriggerTag::PointBox ? "Misc/PointBoxRigidbody" : "Misc/AntiBoxRigidbody");
  engine::Rigidbody* body = BodyOf(vehicleController);
  const VehicleController* car = vehicleController.get();
  if (broken) {
    engine::GameObject* copy = engine::Instantiate(broken);
    // Only the car's heading is used, so the broken box stands level even when the car is tilted.
    const float yaw = body ? body->transform()->eulerAngles().y : 0.f;
    copy->transform()->SetPositionAndRotation(box->transform()->position(), engine::Quaternion::Euler(0.f, yaw, 0.f));
    copy->transform()->set_localScale(box->transform()->localScale());
    // The pieces fly up the faster the car hit the box.
    if (copy->transform()->childCount() > 0)
      if (auto* pieces = copy->transform()->GetChild(0)->GetComponent<engine::ParticleSystem>())
        pieces->velocityOverLifetime().set_yMultiplier((car ? car->speed : 0.f) / 2.5f);
  }
  engine::Object::Destroy(box);
  // Acts along the car's own axis, so the knock is backwards whichever side met the box.
  if (body) body->AddRelativeForce(kBoxImpact);
  if (car && car->boxImpactSound) car->boxImpactSound->Play();
}

// The push falls off linearly: 25 away from the centre, a force of 1000000 becomes 750000, and
// from 100 on there is none. The car's body is the only one moved.
void CarCollision::Explode(engine::GameObject* tnt, float force) {
  const engine::Vector3 centre = tnt->transform()->position();
  if (engine::Rigidbody* body = BodyOf(vehicleController)) {
    // Pushes the body away from the centre, weaker with distance and nothing beyond the radius.
    const engine::Vector3 away = body->transform()->position() - centre;
    const float distance = away.magnitude();
    if (distance < kExplosionRadius) {
      // At the very centre the division would be 0 / 0, so the push goes straight up.
      const engine::Vector3 direction = distance > 0.f ? away / distance : engine::Vector3::up();
      body->AddForce(direction * (force * (1.f - distance / kExplosionRadius)));
    }
  }
  if (const engine::Prefab* effect = engine::Prefab::Find("Misc/TntEffect")) {
    engine::GameObject* copy = engine::Instantiate(effect);
    copy->transform()->SetPositionAndRotation(centre, engine::Quaternion::identity());
  }
  engine::Object::Destroy(tnt);
}

// The caller has checked that `restartingCar` is clear. Setting it here makes further zones do
// nothing until the next landing, so one fall gives one restart.
void CarCollision::EnterRestartZone(engine::GameObject* zone, MenuController& menu) {
  touched = true;
  menu.FinishedScore();
  // Stays null when the zone carries no positions or none is alive, and is passed on as null.
  engine::Transform* spot = nullptr;
  if (auto* spots = zone->GetComponent<RestartCarPositions>())
    spot = NearestSpot(*spots, transform()->position());
  menu.RestartZone(spot);
  menu.restartingCar = true;
}

// Only the kinds with a leaving side are listed; the rest finish their reaction on entry.
void CarCollision::OnTriggerExit(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  switch (TriggerTagOf(go->tag())) {
    case TriggerTag::DetailArea:
      ShowFirstChild(go, false);
      return;
    case TriggerTag::InteractiveTrigger:
      if (auto* trigger = go->GetComponent<InteractiveTrigger>())
        if (MenuController* menu = menuController.get(); menu && !menu->Invoke(trigger->voidExitName, go))
          NoTarget(trigger->voidExitName);
      return;
    case TriggerTag::LockedMap:
      if (MenuController* menu = menuController.get()) menu->DisableLockedMapInfo();
      return;
    default:
      return;
  }
}

void CarCollision::OnCollisionEnter(const engine::Collision& collision) {
  if (TheManager::menu) return;
  if (collision.gameObject && collision.gameObject->CompareTag("destructibleProp")) return;
  // Comes before the `grounded` test because a crash while driving on the road ends the run too;
  // only `touched` is limited to the air.
  if (MenuController* menu = menuController.get(); menu && HardHit(collision)) menu->BreakScoreRun();
  if (grounded) return;
  touched = true;
}

}  // namespace game
