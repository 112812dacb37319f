/*
 * Projects a marked world point through a camera once a frame and decides from the result which
 * linked components may show. LateUpdate drives it, and what it stores is what the getters report
 * until the next frame.
 */
#include "engine/ui/waypoint_marker.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

void Show(Behaviour* behaviour, bool on) {
  // Written only on a change, so a component already in the wanted state is left alone every
  // frame; a null one is skipped.
  if (behaviour && behaviour->enabled() != on) behaviour->set_enabled(on);
}

}  // namespace

Vector3 WaypointMarker::WorldPoint() const {
  // The offset is added in both cases, to the fixed position too.
  const Transform* t = target.get();
  return (t ? t->position() : worldPosition) + offset;
}

Camera* WaypointMarker::ViewCamera() const {
  Camera* cam = camera.get();
  return cam ? cam : Camera::main();
}

bool WaypointMarker::Project(Vector3& point) const {
  const Camera* cam = ViewCamera();
  if (!cam) return false;
  point = cam->WorldToScreenPoint(WorldPoint());
  return true;
}

void WaypointMarker::LateUpdate() {
  Vector3 point;
  const bool tracked = Project(point);
  if (tracked) {
    screenPoint_ = point;
    // ViewCamera() can be dereferenced here because Project returned true, which it does only with
    // a camera; without one screenPoint_ keeps its last value.
    const Rect pixels = ViewCamera()->pixelRect();
    // Behind the camera the projection mirrors; such a target is not on screen.
    onScreen_ = point.z > 0.f && point.x >= pixels.xMin() && point.x <= pixels.xMax() && point.y >= pixels.yMin() &&
                point.y <= pixels.yMax();
  } else {
    onScreen_ = false;
  }
  spriteShown_ = showSprite && onScreen_;
  objectShown_ = showObject && tracked;
  textShown_ = showText && tracked;
  Show(sprite.get(), spriteShown_);
  Show(text.get(), textShown_);
  if (GameObject* object = displayObject.get(); object && object->activeSelf() != objectShown_) object->SetActive(objectShown_);
}

}  // namespace engine
