#include "game/garage/garage_scene.h"

#include "engine/core/scene_file.h"

namespace game {

void RegisterGarageScene() {
  RegisterGarageCoreComponents();
  RegisterPurchaseComponents();
  RegisterGarageCameraComponents();
  RegisterCustomizeComponents();
  RegisterRewardComponents();
  engine::SceneFile::Register(kGarageScene);
}

}  // namespace game
