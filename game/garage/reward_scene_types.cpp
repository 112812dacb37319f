#include "game/garage/garage_scene.h"

namespace game {

void RegisterRewardComponents() {}

}  // namespace game
