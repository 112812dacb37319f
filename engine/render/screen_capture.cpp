/*
 * Builds a picture of the screen on the CPU from the cameras' viewports and background colours,
 * and saves it as a PNG on request. The file path is settled before anything is drawn, so a
 * missing data folder fails early. The drawing step keeps no state, and the saving step calls it
 * afresh each time.
 */
#include "engine/render/screen_capture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/image_conversion.h"

namespace engine {

Texture2D ScreenCapture::CaptureScreenshotAsTexture() {
  const int width = Screen::width(), height = Screen::height();
  Texture2D screen(width, height);  // black where no camera draws

  std::vector<Camera*> cameras = Camera::allCameras();
  // Later cameras paint over earlier ones, so the highest depth ends on top. The stable sort lets
  // cameras of equal depth keep their listed order.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (const Camera* camera : cameras) {
    if (camera->targetTexture) continue;
    const Rect pixels = camera->pixelRect();
    // Edges are rounded, then held to the screen, and the far edge is exclusive: on 8 pixels the
    // left half fills columns 0 to 3. A viewport wholly outside collapses to an empty range.
    const int x0 = std::clamp(static_cast<int>(std::lround(pixels.xMin())), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::lround(pixels.yMin())), 0, height);
    const int x1 = std::clamp(static_cast<int>(std::lround(pixels.xMax())), 0, width);
    const int y1 = std::clamp(static_cast<int>(std::lround(pixels.yMax())), 0, height);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) screen.SetPixel(x, y, camera->backgroundColor);
  }
  return screen;
}

bool ScreenCapture::CaptureScreenshot(std::string_view filename) {
  std::filesystem::path file{std::string(filename)};
  if (file.is_relative()) {
    const std::string data = Application::persistentDataPath();
    if (data.empty()) {
      Debug::LogError([&] { return "Screen capture to '" + std::string(filename) + "' failed: no data folder is set"; });
      return false;
    }
    file = std::filesystem::path(data) / file;
  }
  const std::vector<std::uint8_t> png = ImageConversion::EncodeToPNG(CaptureScreenshotAsTexture());
  if (png.empty()) {
    Debug::LogError("Screen capture failed: the screen has no size");
    return false;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes what is still buffered, so the test below catches a failed open, write or
  // flush alike. Folders are not created here.
  out.close();
  if (!out) {
    Debug::LogError([&] { return "Screen capture could not write '" + file.string() + "'"; });
    return false;
  }
  return true;
}

}  // namespace engine
