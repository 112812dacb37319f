#pragma once
// Sprites drawn in the scene: a renderer with a tint colour.

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

// Draws its object's sprite tinted by color; white until tinted.
class SpriteRenderer : public Renderer {
 public:
  Color color = Color::white();
};

}  // namespace engine
