#include "game/drive/car_collision.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/prefab.h"
#include "game/drive/menu_controller.h"
#include "game/drive/scene_markers.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/events/game_event_base.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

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

bool AllGrounded(const VehicleController& car, bool grounded) {
  for (VehicleWheel* wheel : car.wheels()) {
    engine::WheelCollider* collider = wheel ? wheel->wheelCollider() : nullptr;
    if (!collider || collider->isGrounded() != grounded) return false;
  }
  return true;
}

void ShowFirstChild(engine::GameObject* go, bool shown) {
  if (go && go->transform()->childCount() > 0) go->transform()->GetChild(0)->gameObject()->SetActive(shown);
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

void CarCollision::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  const TriggerTag kind = TriggerTagOf(go->tag());
  MenuController* menu = menuController.get();
  switch (kind) {
    case TriggerTag::None:
      return;
    case TriggerTag::InteractiveTrigger:
      if (auto* trigger = go->GetComponent<InteractiveTrigger>(); trigger && menu && !menu->Invoke(trigger->voidEnterName))
        NoTarget(trigger->voidEnterName);
      return;
    case TriggerTag::DestructibleProp:
      if (auto* prop = go->GetComponent<DestructibleProp>())
        if (const engine::Prefab* broken = engine::Prefab::Find(prop->objectToInstantiate)) {
          engine::GameObject* copy = engine::Instantiate(broken);
          copy->transform()->SetPositionAndRotation(go->transform()->position(), go->transform()->rotation());
          destrucibleProp = copy;
        }
      engine::Object::Destroy(go);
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

void CarCollision::OnTriggerExit(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  switch (TriggerTagOf(go->tag())) {
    case TriggerTag::DetailArea:
      ShowFirstChild(go, false);
      return;
    case TriggerTag::InteractiveTrigger:
      if (auto* trigger = go->GetComponent<InteractiveTrigger>())
        if (MenuController* menu = menuController.get(); menu && !menu->Invoke(trigger->voidExitName))
          NoTarget(trigger->voidExitName);
      return;
    case TriggerTag::LockedMap:
      NoTarget(go->tag());
      return;
    default:
      return;
  }
}

void CarCollision::OnCollisionEnter(const engine::Collision& collision) {
  if (TheManager::menu || grounded) return;
  if (collision.gameObject && collision.gameObject->CompareTag("destructibleProp")) return;
  touched = true;
}

}  // namespace game
