/*
 * Keeps the screen values in one lazily created state that the static accessors read and write,
 * and registers a reset to the defaults with Statics on first use.
 */
#include "engine/core/screen.h"

#include "engine/core/statics.h"

namespace engine {

namespace {
struct ScreenState {
  int width = 1080;
  int height = 1920;
  float dpi = 420.f;
  Rect safeArea{0, 0, 1080, 1920};
  ScreenOrientation orientation = ScreenOrientation::Portrait;
};
ScreenState& S() {
  static ScreenState* state = [] {
    auto* s = new ScreenState();
    // Only stored here, so the inner S() runs after the static is initialised.
    Statics::OnReset("engine.screen", [] { S() = ScreenState{}; });
    return s;
  }();
  return *state;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
Rect Screen::safeArea() { return S().safeArea; }
ScreenOrientation Screen::orientation() { return S().orientation; }
void Screen::set_orientation(ScreenOrientation o) { S().orientation = o; }
void Screen::Configure(int width, int height, float dpi) {
  S().width = width;
  S().height = height;
  S().dpi = dpi;
  // Goes back to the full screen, so a custom safe area must be set after Configure.
  S().safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
}
void Screen::set_safeArea(Rect area) { S().safeArea = area; }

}  // namespace engine
