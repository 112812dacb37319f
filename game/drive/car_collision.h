#pragma once
// The collision component of a car template; its reactions come with the drive scene.

#include "engine/core/mono_behaviour.h"

namespace game {

// Turns the car's contacts into damage, sounds and scoring.
class CarCollision : public engine::MonoBehaviour {};

}  // namespace game
