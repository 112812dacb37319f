#pragma once
// The driving camera rig that follows the car; its follow behaviour comes with the drive scene.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace game {

// Follows the player's car from behind at a distance and height.
class VehicleCamera : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Camera> cam;
  float TPSDistance = 6.f;
  float TPSHeight = 2.f;

  // The object the camera follows.
  void SetPlayerCar(engine::GameObject* player) { playerCar_ = player; }
  engine::GameObject* playerCar() const { return playerCar_.get(); }

 private:
  engine::WeakRef<engine::GameObject> playerCar_;
};

}  // namespace game
