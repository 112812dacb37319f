#pragma once
// The drive scene's controller; its panels and controls come with the drive scene.

#include "engine/core/mono_behaviour.h"

namespace game {

// Runs the drive scene's HUD, pause and settings panels.
class MenuController : public engine::MonoBehaviour {};

}  // namespace game
