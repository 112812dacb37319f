/*
 * Filters physics contacts by layer before raising OnEnter or OnExit, and switches a HUD panel
 * against the objects it replaces. Trigger volumes also obey IsEnable and play their particles on
 * entry.
 */
#include "game/events/check_point_trigger.h"

#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"

namespace game {

namespace {

// Bit n admits layer n: a mask of 5 (binary 101) admits layers 0 and 2, and a mask of 0 admits
// nothing.
bool InMask(int mask, const engine::GameObject* go) { return go && (mask & (1 << go->layer())) != 0; }

}  // namespace

void CheckPointTrigger::OnTriggerEnter(engine::Collider* other) {
  if (!IsEnable || !other || !InMask(_targetLayerMask, other->gameObject())) return;
  // A subscriber may destroy this trigger, so _particles is read after Invoke only if self still
  // holds.
  engine::WeakRef<CheckPointTrigger> self(this);
  OnEnter.Invoke(this);
  if (!self) return;
  for (const auto& particles : _particles)
    if (engine::ParticleSystem* effect = particles.get()) effect->Play();
}

void CheckPointTrigger::OnTriggerExit(engine::Collider* other) {
  if (!IsEnable || !other || !InMask(_targetLayerMask, other->gameObject())) return;
  OnExit.Invoke(this);
}

void CheckPointCollision::OnCollisionEnter(const engine::Collision& collision) {
  if (InMask(_targetLayerMask, collision.gameObject)) OnEnter.Invoke(this);
}

void CheckPointCollision::OnCollisionExit(const engine::Collision& collision) {
  if (InMask(_targetLayerMask, collision.gameObject)) OnExit.Invoke(this);
}

void EventPanelUI::Toggle(bool on) const {
  if (engine::GameObject* parent = Parent.get()) parent->SetActive(on);
  for (const auto& ref : AllObjectDeActivate)
    if (engine::GameObject* go = ref.get()) go->SetActive(!on);
}

}  // namespace game
