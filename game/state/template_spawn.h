#pragma once
// Creating registered templates at a pose, for the car state and its build.

#include <string_view>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game::detail {

// A copy of the template registered under name at the world position and rotation, under parent
// when given; nullptr with an error line naming the template when there is none.
engine::GameObject* SpawnTemplate(std::string_view name, engine::Vector3 position, engine::Quaternion rotation,
                                  engine::Transform* parent = nullptr);
// The same keeping the template's own rotation.
engine::GameObject* SpawnTemplate(std::string_view name, engine::Vector3 position, engine::Transform* parent);
// The same keeping the template's own pose.
engine::GameObject* SpawnTemplate(std::string_view name);

}  // namespace game::detail
