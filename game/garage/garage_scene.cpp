#include "game/garage/garage_scene.h"

#include "engine/core/scene_file.h"
#include "game/garage/pause_scene_types.h"

namespace game {

void RegisterGarageScene() {
  RegisterGarageCoreComponents();
  RegisterPurchaseComponents();
  RegisterGarageCameraComponents();
  RegisterCustomizeComponents();
  RegisterRewardComponents();
  RegisterRatingComponents();
  engine::SceneFile::Register(kGarageScene);
}

}  // namespace game
