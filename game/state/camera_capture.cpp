/*
 * Takes stills of the 3D view in three independent ways. The bake functions are static and act on
 * the bake that awoke last, doing nothing before one has; breaking creates again the texture that
 * unbaking releases, so the pair can be repeated. The camera capture renders off screen, puts the
 * render state back and then encodes and saves. Both file writers turn a std::exception into an
 * error line in the log.
 */
#include "game/state/camera_capture.h"

#include <filesystem>
#include <stdexcept>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/image_conversion.h"
#include "engine/render/raw_image.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "framework/common/file_lib.h"

namespace game {

namespace {

engine::WeakRef<CameraBake> g_cameraBake;

void ShowStill(engine::RawImage* image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}

}  // namespace

CameraBake* CameraBake::_cameraBake() { return g_cameraBake.get(); }

// The scene's size is kept before the texture takes the screen's: a 256 x 256 texture on a 16 x 8
// screen leaves width at 256 while the texture becomes 16 wide. The still is hidden before the
// texture check, so that happens without a texture too.
void CameraBake::Awake() {
  g_cameraBake = this;
  ShowStill(_bakeRenderer.get(), false);
  if (!_renderTexture) return;
  width = _renderTexture->width();
  height = _renderTexture->height();
  _renderTexture->Release();
  _renderTexture->set_size(engine::Screen::width(), engine::Screen::height());
  _renderTexture->Create();
}

void CameraBake::BreakCameraRenderer() {
  CameraBake* bake = _cameraBake();
  if (!bake) return;
  if (engine::Camera* live = bake->_renderCamera.get()) live->set_enabled(false);
  engine::RawImage* still = bake->_bakeRenderer.get();
  ShowStill(still, true);
  if (!bake->_renderTexture) return;
  bake->_renderTexture->Create();
  if (engine::Camera* camera = bake->_bakeCamera.get()) {
    camera->targetTexture = bake->_renderTexture;
    camera->Render();
  }
  if (still) still->set_texture(bake->_renderTexture);
}

void CameraBake::UnBakeCameraRenderer() {
  CameraBake* bake = _cameraBake();
  if (!bake) return;
  if (engine::Camera* live = bake->_renderCamera.get()) live->set_enabled(true);
  engine::RawImage* still = bake->_bakeRenderer.get();
  ShowStill(still, false);
  // The texture object stays in the bake, released, and the next swap calls Create on it again.
  // The image is already hidden at this point.
  if (bake->_renderTexture) bake->_renderTexture->Release();
  if (still) still->set_texture(nullptr);
}

void CameraCapture::Capture() {
  engine::Camera* camera = targetCamera.get();
  if (!camera) {
    engine::Debug::LogError("[CameraCapture] No camera to capture");
    return;
  }
  // Read while the camera still has its own target: a view over half of a 16-pixel-wide screen
  // gives 8.
  const int width = camera->pixelWidth(), height = camera->pixelHeight();
  auto target = std::make_shared<engine::RenderTexture>(width, height, 24);
  std::shared_ptr<engine::RenderTexture> ownTarget = camera->targetTexture;
  std::shared_ptr<engine::RenderTexture> active = engine::RenderTexture::active();
  camera->targetTexture = target;
  camera->Render();
  // ReadPixels takes no source argument, so the target has to be the active one by then.
  engine::RenderTexture::set_active(target);
  engine::Texture2D image(width, height);
  engine::ReadPixels(image, 0, 0, width, height);
  // Both are restored before the save, so a failed save cannot leave the camera drawing off
  // screen.
  camera->targetTexture = ownTarget;
  engine::RenderTexture::set_active(active);
  target.reset();

  const std::vector<std::uint8_t> png = engine::ImageConversion::EncodeToPNG(image);
  try {
    // Inside the data folder only: without one the file would land at the root of the file system.
    const std::string path = tarn::FileLib::ConvertShortPathToFullPath("camera_capture.png");
    tarn::FileLib::SaveFileOnDisk("camera_capture.png", png);
    engine::Debug::Log([&] { return "Saved to: " + path; });
  } catch (const std::exception& error) {
    engine::Debug::LogError(std::string("[CameraCapture] The capture was not saved: ") + error.what());
  }
}

void TakeScreenshot::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::F9)) return;
  try {
    std::string path;
    // The count rises before each try and is kept between presses: with screenshot1.png on disk
    // the first press tries 1, takes 2, and the next press starts at 3.
    do {
      ++screenshotCount;
      // The shots go with the app's data, not into whatever folder the app was started from.
      path = tarn::FileLib::ConvertShortPathToFullPath("screenshot" + std::to_string(screenshotCount) + ".png");
    } while (std::filesystem::exists(path));
    engine::ScreenCapture::CaptureScreenshot(path);
  } catch (const std::exception& error) {
    engine::Debug::LogError(std::string("[TakeScreenshot] No screenshot: ") + error.what());
  }
}

}  // namespace game
