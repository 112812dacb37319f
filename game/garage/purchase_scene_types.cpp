#include "game/garage/garage_scene.h"

namespace game {

void RegisterPurchaseComponents() {}

}  // namespace game
