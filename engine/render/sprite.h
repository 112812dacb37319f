#pragma once
// Sprites: a rectangle of a texture with the point it is placed by.

#include <memory>

#include "engine/core/math.h"

namespace engine {

class Texture2D;

// A picture cut from a shared texture. The rectangle is in the texture's pixels from its bottom-left
// corner; the pivot is relative to the rectangle, (0, 0) its lower-left corner and (1, 1) its upper-right.
class Sprite {
 public:
  // A sprite over the rectangle, or nothing (with an error line) without a texture or for a rectangle
  // that is empty or reaches outside the texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }

 private:
  Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot);

  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
};

}  // namespace engine
