#pragma once
// Scene data of the drive controller's older challenge runs: the controller's fields, the button
// that starts a run of a marker, and the courses, checkpoint triggers and timer loaded by name.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/event_systems.h"

namespace engine {
class SceneFields;
}

namespace game {

class EventProperties;
class MenuController;

// Starts the older run its challenge marker describes.
class OlderRunStartButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::WeakRef<MenuController> menuController;
  engine::WeakRef<EventProperties> marker;
  void OnPointerClick(const engine::PointerEventData& data) override;
};

void ReadMenuControllerOlderRunFields(MenuController& c, const engine::SceneFields& f);
// The start button for scene files, the trigger templates ("Events/CheckpointCollider",
// "Events/CheckpointColliderParkour", "Events/DriftCheckpoint") and the courses of
// assets/Events/<level>/<kind>s.
void RegisterOlderRunComponents();

}  // namespace game
