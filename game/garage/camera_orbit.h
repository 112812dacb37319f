#pragma once
// The garage camera's drag orbit: the invisible full-screen surface that turns pointer events into a
// pointer position and drag callbacks, and the pivot that turns while the player drags.

#include <functional>

#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/event_systems.h"

namespace engine {
class Image;
}

namespace game {

// The drag surface: stores the pointer in pointer units and hands press, release and drag start to
// one subscriber each. Presses and drags count only while the surface takes input.
class DragScreen : public engine::MonoBehaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler {
 public:
  using PointerCallback = std::function<void(const engine::PointerEventData&)>;
  PointerCallback Event_OnBeginDrag;
  PointerCallback Event_OnPointerDown;
  PointerCallback Event_OnPointerUp;
  engine::WeakRef<engine::Image> img;
  bool touching = false;
  engine::Vector2 currentPointer;

  // Whether the surface receives input: its image's raycast-target flag (false without an image).
  bool EnableRaycastTarget() const;
  void set_EnableRaycastTarget(bool enable);

  // A screen position in pixels as pointer units: offsets from the screen's centre (its halves taken
  // in whole pixels) divided by 500.
  static engine::Vector2 ToPointerUnits(engine::Vector2 screenPosition);

  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;
  void OnBeginDrag(const engine::PointerEventData& data) override;
  void OnDrag(const engine::PointerEventData& data) override;
};

// The orbit pivot around the showroom car, turned by drags on the surface within pitch limits.
class CameraRotateAround : public engine::MonoBehaviour {
 public:
  engine::Vector2 startedPos;
  engine::Vector2 difference;
  engine::Vector2 currentPos;
  // Pitch and yaw in degrees when the drag began.
  engine::Vector2 startEulerAngle;
  float xStop = 0.f;
  engine::Vector3 rotateTo;
  engine::WeakRef<DragScreen> dragScreen;
  // The orbit follows drags only while this is set.
  bool enableRotate = false;

  // Turns the pivot to the Euler angles over 1 s of game time; unless ignoreRaycast the surface takes
  // no input meanwhile. onComplete runs at the end.
  void RotateTo(float x, float y, float z, std::function<void()> onComplete = nullptr, bool ignoreRaycast = false);
  void ResetCam(std::function<void()> onComplete = nullptr);
  // Straight back to no rotation.
  void ResetCamInstance();
  // Shows or hides the surface's object.
  void ToggleRayCast(bool enable);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void OnPointerDown(const engine::PointerEventData& data);
  engine::Vector2 CurrentPitchYaw() const;
};

}  // namespace game
