#pragma once
// A screen-space marker for a target in the world: each frame it projects the target through a camera
// onto the screen and shows its sprite, its object and its text while their switches allow.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {

class Camera;
class Graphic;
class Text;
class Transform;

// Follows a world target on the screen. Nothing is drawn headless: the marker keeps the target's
// screen point and switches its sprite, object and text on or off.
class WaypointMarker : public MonoBehaviour {
 public:
  // The target; without one the fixed world position is marked.
  WeakRef<Transform> target;
  Vector3 worldPosition;
  Vector3 offset;
  // The camera the target is seen through; the main camera when not set.
  WeakRef<Camera> camera;
  // The on-screen sprite, the object shown with it and the text.
  WeakRef<Graphic> sprite;
  WeakRef<GameObject> displayObject;
  WeakRef<Text> text;

  // The display switches: the sprite shows while the target is on screen, the object and the text
  // whenever the marker tracks.
  bool showSprite = true;
  bool showObject = true;
  bool showText = true;

  // The marked point in the world (the target's position plus the offset).
  Vector3 WorldPoint() const;
  // Projects the marked point: screen pixels from the bottom-left corner, z the distance in front of
  // the camera. False (and the point unchanged) without a camera.
  bool Project(Vector3& screenPoint) const;

  // As of the last frame: the projected point and whether it lies in front of the camera and inside
  // its pixel rectangle.
  Vector3 screenPoint() const { return screenPoint_; }
  bool onScreen() const { return onScreen_; }
  bool spriteShown() const { return spriteShown_; }
  bool objectShown() const { return objectShown_; }
  bool textShown() const { return textShown_; }

 protected:
  void LateUpdate() override;

 private:
  Camera* ViewCamera() const;
  Vector3 screenPoint_;
  bool onScreen_ = false;
  bool spriteShown_ = false;
  bool objectShown_ = false;
  bool textShown_ = false;
};

}  // namespace engine
