#include "game/garage/garage_scene.h"

namespace game {

void RegisterCustomizeComponents() {}

}  // namespace game
