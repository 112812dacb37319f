#pragma once
// Captures of the screen as the enabled cameras draw it.

#include <string_view>

#include "engine/render/renderer.h"

namespace engine {

// Pictures and files of what the screen shows.
class ScreenCapture {
 public:
  // The screen as a picture: black, then each enabled camera that draws to the screen clears its
  // viewport to its background colour, in ascending depth.
  static Texture2D CaptureScreenshotAsTexture();
  // Writes the screen as a PNG file, replacing any file there. A relative name is taken inside the
  // app's data folder, as on phones. Answers whether the file was written; failures are logged.
  static bool CaptureScreenshot(std::string_view filename);
};

}  // namespace engine
