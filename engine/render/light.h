#pragma once
// Lights, lens flares and projectors: the lighting data of a scene, kept for headless runs.

#include <cstdint>

#include "engine/core/game_object.h"

namespace engine {

class Material;

// The kinds of light the scene data names; the numbers are stored in scene files.
enum class LightType : std::int32_t { Spot = 0, Directional = 1, Point = 2, Area = 3 };
// How a light casts shadows; the numbers are stored in scene files and graphics presets.
enum class LightShadows : std::int32_t { None = 0, Hard = 1, Soft = 2 };

// A light source.
class Light : public Behaviour {
 public:
  LightType type = LightType::Point;
  LightShadows shadows = LightShadows::None;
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
