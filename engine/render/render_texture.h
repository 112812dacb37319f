#pragma once
// Render targets: pictures cameras draw into, and reading them back into textures.

#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Texture2D;

// A picture a camera draws into. Its pixels exist only between Create and Release.
class RenderTexture {
 public:
  RenderTexture(int width, int height, int depth = 24) : width_(width), height_(height), depth_(depth) {}

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  // Changes the size; only while released, as the engine requires.
  bool set_size(int width, int height);

  bool Create();
  void Release();
  bool IsCreated() const { return created_; }

  // Fills part of the picture (clipped to it); creates the picture first when needed.
  void Fill(const Rect& pixels, Color color);
  // Coordinates outside the picture, and a released one, read as clear.
  Color GetPixel(int x, int y) const;

  // The texture that pixel reads come from; nullptr means the screen.
  static std::shared_ptr<RenderTexture> active() { return active_.lock(); }
  static void set_active(const std::shared_ptr<RenderTexture>& texture) { active_ = texture; }

 private:
  int width_;
  int height_;
  int depth_;
  bool created_ = false;
  std::vector<Color> pixels_;
  static inline std::weak_ptr<RenderTexture> active_;
};

// Copies the rectangle of pixels (x, y, width, height) of the active render texture (the screen when
// none is active) into destination at (destX, destY), as textures read pixels back.
void ReadPixels(Texture2D& destination, int x, int y, int width, int height, int destX = 0, int destY = 0);

}  // namespace engine
