/*
 * Gives the screen point of a scene object for placing a view ad, and tells whether that object
 * can still be used.
 */
#include "framework/ads/mediation/base/view_placement.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace tarn {

engine::Vector2 ViewTargetScreenPoint(const engine::GameObject& target, const engine::Camera* camera) {
  const engine::Vector3 world = target.transform()->position();
  if (camera) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    return engine::Vector2(screen.x, screen.y);
  }
  return engine::Vector2(world.x, world.y);
}

// Null is tested first, so destroyPending is read only through a real pointer.
bool ViewTargetMissing(const engine::GameObject* target) { return target == nullptr || target->destroyPending(); }

}  // namespace tarn
