/*
 * Switches an area's objects on and off and turns colliders crossing a trigger volume into events
 * that carry layer masks. A layer n travels as 1 << n, so layer 3 becomes 8 and can be tested
 * against a mask with a single AND.
 */
#include "game/drive/world_area.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace game::World::Area {

namespace {
bool Counted(int mask, const engine::GameObject* go) { return go && (mask & (1 << go->layer())) != 0; }
}  // namespace

void Area::Toggle(bool active) const {
  ToggleParent(active);
  ToggleBigCityLinked(active);
}

void Area::ToggleParent(bool active) const {
  if (engine::GameObject* go = Parent.get()) go->SetActive(active);
}

void Area::ToggleBigCityLinked(bool active) const {
  if (engine::GameObject* go = BigMapLinked.get()) go->SetActive(active);
}

int Area::GetLayerMask() const {
  const engine::GameObject* go = Parent.get();
  return go ? 1 << go->layer() : 0;
}

void AreaManager::Awake() { instance_ = this; }

int AreaTriggerEvent::ColliderLayer() const { return 1 << gameObject()->layer(); }

void AreaTriggerEvent::OnTriggerEnter(engine::Collider* other) {
  if (other && Counted(_layerOverride, other->gameObject())) onEnter_.Invoke(ColliderLayer());
}

void AreaTriggerEvent::OnTriggerExit(engine::Collider* other) {
  if (!other || !Counted(_layerOverride, other->gameObject())) return;
  // The ray starts at the leaving collider's position and points down. The exit event needs the
  // layer of what it hits, so nothing is reported when there is no ground below.
  engine::RaycastHit hit;
  const engine::Vector3 from = other->gameObject()->transform()->position();
  if (engine::Physics::Raycast(from, engine::Vector3::down(), hit) && hit.collider)
    onExit_.Invoke(ColliderLayer(), 1 << hit.collider->gameObject()->layer());
}

}  // namespace game::World::Area
