/*
 * Creates sprites only after checking their rectangle against the texture, so an existing sprite
 * has a texture and had a valid area when made.
 */
#include "engine/render/sprite.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot) {
  if (!texture) {
    Debug::LogError("Could not create sprite: no texture");
    return nullptr;
  }
  // Written so that NaN coordinates fail too.
  const bool inside = rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
                      rect.xMax() <= static_cast<float>(texture->width()) &&
                      rect.yMax() <= static_cast<float>(texture->height());
  if (!inside) {
    Debug::LogError("Could not create sprite: the rectangle does not lie within the texture");
    return nullptr;
  }
  // The constructor is private, which std::make_shared could not reach, so the sprite is allocated
  // here and handed straight to its owner.
  return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot));
}

}  // namespace engine
