#pragma once
// The drive scene's manager: sets the drive state and has the chosen car built at the start point.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace game {

class CarCustomizer;

// Starts the drive: marks the scene, picks the stored car, builds it and readies its nitro and camera.
class GamePlayManager : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> carStartPoint;
  engine::WeakRef<CarCustomizer> customizeUpdate;

 protected:
  void Awake() override;
};

}  // namespace game
