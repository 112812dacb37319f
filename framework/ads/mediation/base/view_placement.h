#pragma once
// Where a view ad goes when the game places it over a scene object: the object's screen point.

#include "engine/core/math.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace tarn {

// The target's screen point in pixels (origin bottom-left): the camera's projection of its world
// position (depth dropped), or without a camera its world x and y taken as pixels.
engine::Vector2 ViewTargetScreenPoint(const engine::GameObject& target, const engine::Camera* camera);

// The target is missing: null or already being destroyed.
bool ViewTargetMissing(const engine::GameObject* target);

}  // namespace tarn
