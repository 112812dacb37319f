#include "game/garage/garage_scene.h"

namespace game {

void RegisterGarageCoreComponents() {}

}  // namespace game
