#pragma once
// The challenge events' component types for scene files and their templates, authored as data in
// the asset folders "gameevents/events", "gameevents/builderevents" and "gameevents/icons".

namespace game {

void RegisterEventComponents();

}  // namespace game
