/*
 * Registers the garage's component types group by group and then the scene, so the types are known
 * before the scene that names them.
 */
#include "game/garage/garage_scene.h"

#include "engine/core/scene_file.h"
#include "game/garage/periphery_scene_types.h"
#include "game/garage/pause_scene_types.h"

namespace game {

void RegisterGarageScene() {
  RegisterGarageCoreComponents();
  RegisterPurchaseComponents();
  RegisterGarageCameraComponents();
  RegisterCustomizeComponents();
  RegisterRewardComponents();
  RegisterPeripheryComponents();
  RegisterRatingComponents();
  engine::SceneFile::Register(kGarageScene);
}

}  // namespace game
