// Operations the trigger dispatch reaches whose work belongs to parts of the drive built apart; until
// those are there each says that nothing reacts yet.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/drive/menu_controller.h"

namespace game {

void MenuController::MoveCheckpointCollider() {
  engine::Debug::Log("[MenuController] Nothing moves the checkpoint collider on yet");
}

}  // namespace game
