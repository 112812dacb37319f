#pragma once
// One-shot copy of per-car keys from the older layout (car key alone) to the per-player layout.

namespace game {

// Holds the migration an update step may run once; nothing calls it on its own.
class UpdateGame {
 public:
  // For every player name in "PlayerNames" and each of that player's cars K (id + number), copies
  // every per-car value under K + suffix to player + K + suffix with its type, and sets the three
  // window sticker ids to "000". Deletes nothing and does not flush.
  static void UpdateCareerCurrentCarBug();
};

}  // namespace game
