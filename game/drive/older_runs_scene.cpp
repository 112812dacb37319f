/*
 * Connects the older challenge runs to the scene files. RegisterOlderRunComponents makes the start
 * button and the run templates known by name, and ReadMenuControllerOlderRunFields fills the drive
 * controller's references, sounds and warning distance from a scene record. At play time a click
 * on the button hands its marker to the controller and starts the run.
 */
#include "game/drive/older_runs_scene.h"

#include <string>

#include "engine/core/scene_file.h"
#include "engine/ui/graphic.h"
#include "game/drive/hud_helpers.h"
#include "game/drive/menu_controller.h"
#include "game/drive/scene_markers.h"
#include "game/drive/world_scene_types.h"
#include "game/events/finish_event_gameplay.h"

namespace game {

namespace {

// The levels whose courses the assets hold.
constexpr int kCourseLevels = 3;

}  // namespace

// Each string is the key looked up in the scene data, so renaming a member here without its key,
// or a key without the scene files, breaks the link between them.
void ReadMenuControllerOlderRunFields(MenuController& c, const engine::SceneFields& f) {
  f.Ref("driftExtremeRequiredPointsLabel", c.driftExtremeRequiredPointsLabel);
  f.Ref("driftExtremeCurrentPointsLabel", c.driftExtremeCurrentPointsLabel);
  f.Ref("driftExtremePercentLabel", c.driftExtremePercentLabel);
  f.Ref("driftExtremeSlider", c.driftExtremeSlider);
  f.Ref("driftExtremeCheckpointParent", c.driftExtremeCheckpointParent);
  f.Ref("driftCurrentCheckpointLabel", c.driftCurrentCheckpointLabel);
  f.Ref("doubleDriftSliderDecrease", c.doubleDriftSliderDecrease);
  f.Ref("doubleDriftButton", c.doubleDriftButton);
  f.Ref("doubleDriftParent", c.doubleDriftParent);
  f.Ref("doubleDriftSlider", c.doubleDriftSlider);
  f.Ref("returnParkourButton", c.returnParkourButton);
  f.Ref("nextCheckpointParkourButton", c.nextCheckpointParkourButton);
  f.Ref("parkourCurrentCheckpointLabel", c.parkourCurrentCheckpointLabel);
  f.Ref("timeTrialTimerLabel", c.timeTrialTimerLabel);
  f.Ref("timeTrialCurrentCheckPointLabel", c.timeTrialCurrentCheckPointLabel);
  f.Ref("nonEventObjs", c.nonEventObjs);
  // Sounds come back as return values from ReadSound, unlike the references, which Ref writes
  // straight into the member.
  c.oneSound = ReadSound(f, "oneSound");
  c.twoSound = ReadSound(f, "twoSound");
  c.threeSound = ReadSound(f, "threeSound");
  c.goSound = ReadSound(f, "goSound");
  f.Ref("starterWaitLabel", c.starterWaitLabel);
  f.Ref("starterWaitParent", c.starterWaitParent);
  f.Ref("restartCarButton", c.restartCarButton);
  f.Ref("extraTimeTrialButton", c.extraTimeTrialButton);
  f.Ref("extraTimeSmashButton", c.extraTimeSmashButton);
  f.Ref("extraTimeParent", c.extraTimeParent);
  f.Ref("extraTimePivot", c.extraTimePivot);
  f.Ref("extraTimeLabel", c.extraTimeLabel);
  f.Ref("freeModeStart", c.freeModeStart);
  f.Ref("eventLoadingParent", c.eventLoadingParent);
  f.Ref("wrongWayParent", c.wrongWayParent);
  // A plain value, not a reference to a scene object, hence Read in place of Ref.
  f.Read("wrongWayDistance", c.wrongWayDistance);
  f.Ref("currentLapLabel", c.currentLapLabel);
  f.Ref("returnParkourAdvisorParent", c.returnParkourAdvisorParent);
  f.Ref("finishPanel", c.finishPanel);
}

// Event_Start takes no argument, so the marker has to be in the controller before the call. If
// either reference is empty the click does nothing, and the controller keeps the marker it had.
void OlderRunStartButton::OnPointerClick(const engine::PointerEventData& /*data*/) {
  MenuController* controller = menuController.get();
  if (!controller || !marker) return;
  controller->eventProperties = marker;
  controller->Event_Start();
}

void RegisterOlderRunComponents() {
  engine::SceneComponents::Register<OlderRunStartButton>(
      "OlderRunStartButton", [](OlderRunStartButton& c, const engine::SceneFields& f) {
        f.Ref("menuController", c.menuController);
        f.Ref("marker", c.marker);
      });
  engine::SceneFile::RegisterTemplates("Events");
  // Levels count from 0, so the paths run from "Events/0/TimeTrials" to "Events/2/DriftExtremes":
  // three levels by three kinds, nine in all. A further level of courses needs kCourseLevels
  // raised, or its templates stay unregistered.
  for (int level = 0; level < kCourseLevels; ++level)
    for (const char* kind : {"TimeTrials", "Parkours", "DriftExtremes"})
      engine::SceneFile::RegisterTemplates("Events/" + std::to_string(level) + "/" + kind);
}

}  // namespace game
