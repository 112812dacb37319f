#pragma once
// The player car's ground tracking and the dispatch of its triggers and contacts by tag.

#include <string_view>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Prefab;
}

namespace game {

class MenuController;
class VehicleController;

// The kinds of world trigger the car reacts to, named by their tags.
enum class TriggerTag {
  None,
  EventInfoTrigger,
  InteractiveTrigger,
  DestructibleProp,
  PointBox,
  AntiBox,
  Event,
  SpeedCamera,
  Checkpoint,
  SpeedBoost,
  Tnt,
  BigTnt,
  RestartZone,
  Cash,
  Item,
  Diamond,
  DetailArea,
  LockedMap,
};

// The trigger kind of a tag; None for any other tag.
TriggerTag TriggerTagOf(std::string_view tag);

// Tracks landing and take-off and hands each world trigger to what reacts to it.
class CarCollision : public engine::MonoBehaviour {
 public:
  engine::WeakRef<MenuController> menuController;
  engine::WeakRef<engine::GameObject> boosterObject;
  // All four wheels were on the ground at the last landing and not all have left it since.
  bool grounded = false;
  engine::WeakRef<VehicleController> vehicleController;
  bool touched = false;
  engine::WeakRef<engine::GameObject> destrucibleProp;
  // The broken boxes' templates, found on first use and kept.
  const engine::Prefab* pointBoxRigidbody = nullptr;
  const engine::Prefab* antiBoxRigidbody = nullptr;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  // A trigger whose reaction belongs to a part of the drive that is not there yet.
  void NoTarget(std::string_view tag) const;
  void BreakBox(engine::GameObject* box, TriggerTag kind);
  void Explode(engine::GameObject* tnt, float force);
  void EnterRestartZone(engine::GameObject* zone, MenuController& menu);
};

}  // namespace game
