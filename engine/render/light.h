#pragma once
// Lights, lens flares and projectors: the lighting data of a scene, kept for headless runs.

#include "engine/core/game_object.h"

namespace engine {

class Material;

// A light source.
class Light : public Behaviour {
 public:
  Color color = Color::white();
  float intensity = 1.f;
  float range = 10.f;
};

// A flare drawn where a light shines toward the camera.
class LensFlare : public Behaviour {
 public:
  float brightness = 1.f;
  Color color = Color::white();
};

// Projects a material onto what lies below it (shadow blobs, glow).
class Projector : public Behaviour {
 public:
  bool orthographic = true;
  float orthographicSize = 1.f;
  Material* material = nullptr;
};

}  // namespace engine
