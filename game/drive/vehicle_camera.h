#pragma once
// The follow camera of the player's car and its seven modes; the third-person view is the one the
// game changes: its field of view widens with speed, its height follows the ground and its distance
// breathes with the car's acceleration.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

namespace game {

// A car's own follow distance and height, on its template.
class VehicleCameraConfig : public engine::MonoBehaviour {
 public:
  float distance = 6.f;
  float height = 2.f;
};

// The camera rig that follows the car.
class VehicleCamera : public engine::MonoBehaviour {
 public:
  enum class CameraMode { TPS = 0, FPS = 1, WHEEL = 2, FIXED = 3, CINEMATIC = 4, TOP = 5, ORBIT = 6 };

  engine::WeakRef<engine::Camera> cam;
  CameraMode cameraMode = CameraMode::TPS;
  float TPSDistance = 6.f;
  float TPSHeight = 2.f;
  float TPSMinimumFOV = 50.f;
  float TPSMaximumFOV = 70.f;
  bool carGrounded = true;
  // The shake: a looping position tween on a child of the camera, off in menus.
  engine::WeakRef<engine::GameObject> cameraShake;
  float cameraShakeOffroadMultiplier = 1.f;
  float acceleration = 0.f;
  float totalAcceleration = 0.f;
  float accelerationVertical = 0.f;
  float totalAccelerationVertical = 0.f;
  // The forward speed shown by the rig, km/h, eased.
  float speed = 0.f;

  // Follows that car (its camera target) from now on.
  void SetPlayerCar(engine::GameObject* player);
  engine::GameObject* playerCar() const { return playerCar_.get(); }
  // Sets the mode and puts the camera back in place for it.
  void ChangeCamera(CameraMode mode);
  // The next mode in the order TPS, FPS, WHEEL, FIXED, CINEMATIC, TOP, ORBIT, back to TPS.
  void ChangeCamera();
  // Stops the shake, as menus do.
  void DisableShake();
  bool shaking() const { return shake_.IsActive(); }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void ThirdPerson(float dt);
  void Shake();
  void ResetCamera();

  engine::WeakRef<engine::GameObject> playerCar_;
  float currentHeight_ = 0.f;
  float currentYaw_ = 0.f;
  float lastVertical_ = 0.f;
  bool placed_ = false;
  engine::Tween shake_;
};

}  // namespace game
