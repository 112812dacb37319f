#include "game/garage/garage_scene.h"

namespace game {

void RegisterGarageCameraComponents() {}

}  // namespace game
