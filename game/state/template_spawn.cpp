/*
 * Copies a registered template into the scene and optionally poses it. All three overloads go
 * through Copy, which logs a missing name and returns null, so callers must check the result.
 */
#include "game/state/template_spawn.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"

namespace game::detail {

namespace {

engine::GameObject* Copy(std::string_view name, engine::Transform* parent) {
  const engine::Prefab* prefab = engine::Prefab::Find(name);
  if (!prefab) {
    engine::Debug::LogError([&] { return "[TheManager] Missing template \"" + std::string(name) + "\""; });
    return nullptr;
  }
  return engine::Instantiate(prefab, parent);
}

}  // namespace

engine::GameObject* SpawnTemplate(std::string_view name, engine::Vector3 position, engine::Quaternion rotation,
                                  engine::Transform* parent) {
  engine::GameObject* copy = Copy(name, parent);
  // The pose is applied after the copy is parented, so it holds in world space whatever the
  // parent's own transform; a failed copy is passed on as null.
  if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
  return copy;
}

engine::GameObject* SpawnTemplate(std::string_view name, engine::Vector3 position, engine::Transform* parent) {
  engine::GameObject* copy = Copy(name, parent);
  if (copy) copy->transform()->set_position(position);
  return copy;
}

engine::GameObject* SpawnTemplate(std::string_view name) { return Copy(name, nullptr); }

}  // namespace game::detail
