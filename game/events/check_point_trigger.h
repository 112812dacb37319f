#pragma once
// The trigger volumes and solid obstacles of event courses, and the event HUD panels.

#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

// A course volume that reports the objects of its layers entering and leaving it, while enabled.
class CheckPointTrigger : public engine::MonoBehaviour {
 public:
  int _targetLayerMask = 0;
  std::vector<engine::WeakRef<engine::ParticleSystem>> _particles;
  engine::Event<CheckPointTrigger*> OnEnter;
  engine::Event<CheckPointTrigger*> OnExit;
  bool IsEnable = true;

 protected:
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
};

// A solid course obstacle that reports contacts with the objects of its layers.
class CheckPointCollision : public engine::MonoBehaviour {
 public:
  int _targetLayerMask = 0;
  engine::Event<CheckPointCollision*> OnEnter;
  engine::Event<CheckPointCollision*> OnExit;

 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
};

// One event HUD panel: shown, it hides the free-roam pieces listed with it.
struct EventPanelUI {
  engine::WeakRef<engine::GameObject> Parent;
  engine::WeakRef<engine::Text> TimeText;
  engine::WeakRef<engine::Text> CheckPointText;
  std::vector<engine::WeakRef<engine::GameObject>> AllObjectDeActivate;

  void Toggle(bool on) const;
};
using EventTimeTrialUI = EventPanelUI;
using EventJumpUI = EventPanelUI;

// The event HUD panels; on the manager's object.
class EventUIManager : public engine::MonoBehaviour {
 public:
  EventPanelUI EventTimeTrialUI;  // an EventTimeTrialUI
  EventPanelUI EventJumpUI;       // an EventJumpUI
};

}  // namespace game
