#pragma once
// A UI graphic that shows a texture as it is: the picture a camera drew into a render target.

#include <memory>

#include "engine/render/render_texture.h"
#include "engine/ui/graphic.h"

namespace engine {

// Shows its texture over its rectangle; shows nothing without one.
class RawImage : public Graphic {
 public:
  RawImage() : Graphic(Color::white()) {}
  const std::shared_ptr<RenderTexture>& texture() const { return texture_; }
  void set_texture(std::shared_ptr<RenderTexture> texture) { texture_ = std::move(texture); }

 private:
  std::shared_ptr<RenderTexture> texture_;
};

}  // namespace engine
