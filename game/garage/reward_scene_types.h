#pragma once
// The reward pieces the drive scene's file names: cash pickups, the flying amount, the multiplier
// offer and the coin fly effect.

namespace game {

// Registers those component types for scene files (the garage registers them too).
void RegisterDriveRewardComponents();

}  // namespace game
