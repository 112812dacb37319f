#pragma once
// The lap-race demo as a scene of its own, "LapRaceDemo".

namespace game::racekit {

inline constexpr const char* kLapRaceScene = "LapRaceDemo";

// Registers the demo's component types for scene files, its race car template and the scene itself.
void RegisterLapRaceDemo();

}  // namespace game::racekit
