#pragma once
// The garage scene "Garage", authored as data in assets/Scenes, and the garage's component types as
// its file names them.

namespace game {

inline constexpr const char* kGarageScene = "Garage";

// Registers every garage component type for scene files and the garage scene with the scene manager.
void RegisterGarageScene();

// The groups of component types, each registered by the code that owns them.
void RegisterGarageCoreComponents();
void RegisterPurchaseComponents();
void RegisterGarageCameraComponents();
void RegisterCustomizeComponents();
void RegisterRewardComponents();

}  // namespace game
