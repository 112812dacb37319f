/*
 * Keeps a render target's pixels in memory, row by row, and copies them into textures. Create
 * allocates the pixels, Fill draws into them and creates them if necessary, and Release drops them
 * but keeps the size for the next Create. ReadPixels takes from the active target, or from a
 * screenshot when there is none.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"

namespace engine {

bool RenderTexture::set_size(int width, int height) {
  if (created_) return false;
  width_ = width;
  height_ = height;
  return true;
}

bool RenderTexture::Create() {
  if (width_ <= 0 || height_ <= 0) return false;
  // A second Create keeps the picture already drawn; only a new one starts clear.
  if (!created_) pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color::clear());
  created_ = true;
  return true;
}

void RenderTexture::Release() {
  created_ = false;
  pixels_.clear();
  pixels_.shrink_to_fit();
}

void RenderTexture::Fill(const Rect& pixels, Color color) {
  if (!created_ && !Create()) return;
  // Edges round to the nearest pixel and the far edge is left out: 1.4 to 2.6 fills columns 1 and
  // 2. Rectangles sharing an edge therefore neither overlap nor leave a gap.
  const int x0 = std::clamp(static_cast<int>(std::lround(pixels.xMin())), 0, width_);
  const int y0 = std::clamp(static_cast<int>(std::lround(pixels.yMin())), 0, height_);
  const int x1 = std::clamp(static_cast<int>(std::lround(pixels.xMax())), 0, width_);
  const int y1 = std::clamp(static_cast<int>(std::lround(pixels.yMax())), 0, height_);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x] = color;
}

Color RenderTexture::GetPixel(int x, int y) const {
  if (!created_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + x];
}

void ReadPixels(Texture2D& destination, int x, int y, int width, int height, int destX, int destY) {
  // Holds the target alive during the copy, since the active slot is only a weak reference.
  const std::shared_ptr<RenderTexture> source = RenderTexture::active();
  // The screen is captured once, ahead of the loops, and not at all when a target is active.
  const Texture2D screen = source ? Texture2D(0, 0) : ScreenCapture::CaptureScreenshotAsTexture();
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int tx = destX + column, ty = destY + row;
      // Pixels that fall outside the destination are skipped, whereas those read from outside the
      // source are written as clear.
      if (tx < 0 || ty < 0 || tx >= destination.width() || ty >= destination.height()) continue;
      const int sx = x + column, sy = y + row;
      Color c = Color::clear();
      if (source) {
        c = source->GetPixel(sx, sy);
      } else if (sx >= 0 && sy >= 0 && sx < screen.width() && sy < screen.height()) {
        c = screen.GetPixel(sx, sy);
      }
      destination.SetPixel(tx, ty, c);
    }
  }
}

}  // namespace engine
