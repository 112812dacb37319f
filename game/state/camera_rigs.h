#pragma once
// Camera rigs driven by the pointer, the mouse and the keys: a drag-to-orbit pivot with a pitch limit
// and the touch area that drives it, a free-fly camera and a mouse orbit camera for development views.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace game {

// The pivot carrying a camera that follows the pointer while a drag is on and eases after it. The
// pitch stays within 0..50 and 357..360 degrees. Pointer positions are read through an orthographic
// UI camera.
class CameraRotateAroundObject : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Camera> uICamera;
  float xStarted = 0.f, yStarted = 0.f;
  // xDifference is the vertical pointer travel, yDifference the horizontal one.
  float xDifference = 0.f, yDifference = 0.f;
  float xCurrent = 0.f, yCurrent = 0.f;
  // The pivot's pitch and yaw when the drag began (degrees).
  float xStartedPivot = 0.f, yStartedPivot = 0.f;
  bool touched = false;
  engine::Vector3 rotateTo;
  // The pivot turns only while at least one of these is active in the scene.
  engine::WeakRef<engine::GameObject> b, bi;
  // Holds the pivot still.
  bool reset = false;

  // The drag starts from the pivot's present pitch and yaw.
  void TakeStartedPivot();

 protected:
  void Start() override { TakeStartedPivot(); }
  void Update() override;

 private:
  void LimitPitch();
  float xStop_ = 0.f;
};

// The touch area over which a drag turns the pivot.
class CameraRotateButton : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Camera> uICamera;
  engine::WeakRef<CameraRotateAroundObject> pivot;
  bool isDragging = false;

  // Pointer down and up on the area.
  void OnMouseDownEvent();
  void OnMouseUpEvent();
};

// A free-fly development camera: the mouse turns it, the vertical and horizontal axes move it, E and Q
// climb and sink; shift speeds it up and control slows it down (shift wins).
class Camera_Flyby : public engine::MonoBehaviour {
 public:
  float cameraSensitivity = 400.f;
  float climbSpeed = 100.f;
  float normalMoveSpeed = 100.f;
  float slowMoveFactor = 0.25f;
  float fastMoveFactor = 4.f;
  float rotationX = 0.f, rotationY = 0.f;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector2 lastMouse_;
};

// A development camera orbiting its target as the mouse moves, pitch held within its limits.
class CFMMouseOrbit : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> target;
  float distance = 10.f;
  engine::Vector3 targetOffset;
  float xSpeed = 250.f;
  float ySpeed = 120.f;
  int yMinLimit = -20;
  int yMaxLimit = 80;
  float x = 0.f, y = 0.f;

  // Wraps the angle once by 360 when it lies beyond -360..360, then clamps it to min..max.
  static float ClampAngle(float angle, float min, float max);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vector2 lastMouse_;
};

}  // namespace game
