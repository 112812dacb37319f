#pragma once
// The drive scene's on-screen controls: gas and brake pedals, the handbrake that switches drift
// handling, and the three steering methods (arrows, steering wheel, tilt). Each writes the current
// car's inputs every frame.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_systems.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine

namespace game {

// A control pressed and released by the pointer; the app going to the background releases it.
class PressControl : public engine::MonoBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  virtual void OnPress(bool pressed) = 0;
  void OnPointerDown(const engine::PointerEventData& data) override;
  void OnPointerUp(const engine::PointerEventData& data) override;

 protected:
  void OnApplicationPause(bool paused) override;
  // The pedal's squeeze: its vertical scale eases to 0.8 when pressed and back to 1.
  void Squeeze(bool pressed);
  // Whether the pointer holds the control now; a pause releases only what is held.
  bool held() const { return held_; }
  engine::Vector2 pointer_;

 private:
  bool held_ = false;
  engine::Tween squeeze_;
};

// The throttle: rises at 8 a second while held and falls at 10 a second after release.
class GasButton : public PressControl {
 public:
  static inline bool pressed = false;
  float input = 0.f;
  float direction = -10.f;

  void OnPress(bool isPressed) override;
  // Writes the throttle to the car.
  void Pressed();

 protected:
  void Update() override;
};

// The brake pedal, with the brake lights.
class BrakeButton : public PressControl {
 public:
  void OnPress(bool pressed) override;
};

// Lights the brake lights without braking.
class BrakeButtonForLight : public PressControl {
 public:
  void OnPress(bool pressed) override;
};

// The handbrake; pressing it switches the car to drift handling.
class HandBrakeButton : public PressControl {
 public:
  void OnPress(bool pressed) override;
};

// One steering arrow: its value rises at `sensitivity` while held and falls at `gravity`.
class ArrowsControlButton : public PressControl {
 public:
  engine::WeakRef<engine::Image> cover;
  static inline float sensitivity = 2.f;
  float gravity = 5.f;
  bool right = false;
  bool left = false;
  static inline float rightInput = 0.f;
  static inline float leftInput = 0.f;
  bool rpressing = false;
  bool lpressing = false;

  void OnPointerEnter();
  void OnPointerExit();
  void OnPress(bool pressed) override;
  // Lets go without the cover's fade (the controller's input reset).
  void Release();

 protected:
  void Update() override;

 private:
  engine::Tween fade_;
};

// Tilt steering: the device's sideways acceleration times the gain.
class AccelerometerInputSetter : public engine::MonoBehaviour {
 public:
  static inline float sensitivity = 0.8f;

 protected:
  void Update() override;
};

// The on-screen steering wheel, turned by dragging the pointer around its centre.
class SteeringWheel : public PressControl, public engine::IDragHandler {
 public:
  engine::WeakRef<engine::Camera> cameraUI;
  float maxAngle = 500.f;
  float wheelFreeSpeed = 10.f;
  float centerDeadZoneRadius = 5.f;
  bool Interactable = true;
  float wheelAngle = 0.f;
  float wheelTempAngle = 0.f;
  float wheelNewAngle = 0.f;
  bool isHold = false;
  engine::Vector2 wheelCenter;
  engine::Vector2 touchPos;
  engine::WeakRef<engine::Transform> wheelRect;

  void OnPress(bool pressed) override;
  void OnDrag(const engine::PointerEventData& data) override;
  // The steering value, -1..1 in steps of 0.01.
  float GetInput() const;
  int GetAngle() const;
  bool isPressed() const { return isHold; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // The pointer in world units, through the UI camera when there is one.
  engine::Vector2 PointerWorld() const;
  static float AngleFromUp(engine::Vector2 v);
};

}  // namespace game
