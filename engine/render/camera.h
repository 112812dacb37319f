#pragma once
// Cameras and their image effects, as data: nothing is drawn headless.

#include "engine/core/game_object.h"

namespace engine {

// A camera the scene would be drawn through.
class Camera : public Behaviour {
 public:
  float fieldOfView = 60.f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
};

// A blur image effect on a camera; blurSize is its strength.
class BlurEffect : public Behaviour {
 public:
  float blurSize = 0.f;
};

}  // namespace engine
