#pragma once
// The device screen: size in pixels, density, safe area and orientation.

#include "engine/core/math.h"

namespace engine {

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static Rect safeArea();
  static ScreenOrientation orientation();
  static void set_orientation(ScreenOrientation o);
  // Set by the device.
  static void Configure(int width, int height, float dpi);
  static void set_safeArea(Rect area);
};

}  // namespace engine
