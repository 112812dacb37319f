#pragma once
// The drive scene "Freeroam_Newmap", authored as data in assets/Scenes, and the drive's component
// types as its file names them.

namespace game {

inline constexpr const char* kDriveScene = "Freeroam_Newmap";

// Registers the drive's component types for scene files and the drive scene with the scene manager.
void RegisterDriveScene();

}  // namespace game
