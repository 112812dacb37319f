#pragma once
// The component types of the drive's pause menu, its missions and the rating prompt, as scene files
// name them.

namespace game {

// The pause menu, its settings panel, the mission rows and both mission chains, with their templates
// (the drive registers them).
void RegisterPauseMenuComponents();
// The rating prompt (the drive and the garage register it).
void RegisterRatingComponents();

}  // namespace game
