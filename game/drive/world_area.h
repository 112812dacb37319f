#pragma once
// The world's areas and the trigger volumes at their borders. Areas are switched by the drive
// controller's zone operations; the manager keeps the interface through which the challenge events'
// teleport reports the ground below the car.

#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace game::World::Area {

// One area: its content and its part of the big map.
struct Area {
  engine::WeakRef<engine::GameObject> Parent;
  engine::WeakRef<engine::GameObject> BigMapLinked;

  void Toggle(bool active) const;
  void ToggleParent(bool active) const;
  void ToggleBigCityLinked(bool active) const;
  // The mask of the content's layer; 0 without content.
  int GetLayerMask() const;
};

class AreaTriggerEvent;

// The scene's areas; its operations receive the border crossings and do nothing with them.
class AreaManager : public engine::MonoBehaviour {
 public:
  static AreaManager* Instance() { return instance_.get(); }

  int _bigcityLayer = 0;
  std::vector<Area> _areas;
  std::vector<engine::WeakRef<AreaTriggerEvent>> _areaTriggerEvents;

  void OnEnterAreaTrigger(int layerMask) { (void)layerMask; }
  void OnExitAreaTrigger(int areaMask, int groundMask) { (void)areaMask, (void)groundMask; }
  void OpenBigCity() {}

 protected:
  void Awake() override;
  void Start() override {}

 private:
  static inline engine::WeakRef<AreaManager> instance_;
};

// A border volume: reports colliders of the counted layers entering, and on leaving the layer of the
// ground below them.
class AreaTriggerEvent : public engine::MonoBehaviour {
 public:
  int _layerOverride = ~0;
  // The mask of this volume's own layer.
  engine::Event<int>& OnEnter() { return onEnter_; }
  // This volume's mask and the mask of the ground's layer below the leaving collider.
  engine::Event<int, int>& OnExit() { return onExit_; }

 protected:
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  int ColliderLayer() const;
  engine::Event<int> onEnter_;
  engine::Event<int, int> onExit_;
};

}  // namespace game::World::Area
