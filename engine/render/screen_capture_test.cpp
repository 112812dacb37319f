/*
 * Checks the composed picture and the saved file on a tiny 8 by 4 screen, small enough to work out
 * each expected pixel and byte count by hand. Every test gets its own cameras and a temporary
 * folder that is deleted afterwards.
 */
#include "engine/render/screen_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

class ScreenCaptureTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Engine::Boot();
    Screen::Configure(8, 4, 160.f);
    // The process id keeps test processes running side by side out of each other's folder.
    data_ = std::filesystem::temp_directory_path() / ("screen_capture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(data_);
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(data_);
  }
  Camera* MakeCamera(float depth, Color background, Rect viewport) {
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->depth = depth;
    camera->backgroundColor = background;
    camera->rect = viewport;
    return camera;
  }
  std::filesystem::path data_;
};

TEST_F(ScreenCaptureTest, CamerasDrawInDepthOrderAndOnlyThoseThatDrawToTheScreen) {
  MakeCamera(5.f, Color::green(), {0.f, 0.f, 0.5f, 1.f});  // left half, on top
  MakeCamera(-1.f, Color::red(), {0.f, 0.f, 1.f, 1.f});
  Camera* offscreen = MakeCamera(9.f, Color::blue(), {0.f, 0.f, 1.f, 1.f});
  offscreen->targetTexture = std::make_shared<RenderTexture>(8, 4);
  // The off-screen camera and this disabled one have the highest depths and full viewports, so
  // either would cover everything if it were not skipped.
  MakeCamera(10.f, Color::yellow(), {0.f, 0.f, 1.f, 1.f})->set_enabled(false);

  Texture2D screen = ScreenCapture::CaptureScreenshotAsTexture();
  EXPECT_EQ(screen.width(), 8);
  // Column 1 is in the left half, where green at depth 5 covers red at -1; column 6 shows red
  // alone.
  EXPECT_EQ(screen.GetPixel(1, 1), Color::green());
  EXPECT_EQ(screen.GetPixel(6, 3), Color::red());
}

TEST_F(ScreenCaptureTest, RelativeNamesLandInTheDataFolderAndNeedOne) {
  MakeCamera(0.f, Color::white(), {0.f, 0.f, 1.f, 1.f});
  Application::set_persistentDataPath("");
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot("shot.png"));
  EXPECT_TRUE(log.Contains("no data folder is set"));

  Application::set_persistentDataPath(data_.string());
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot("shot.png"));
  const auto size = std::filesystem::file_size(data_ / "shot.png");
  // Four rows of one filter byte and eight three-byte pixels make 100 bytes, and the file has to
  // be larger.
  EXPECT_GT(size, 4u * (1 + 8 * 3));
  // An absolute name bypasses the data folder; its parent does not exist, so the file cannot be
  // opened.
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot((data_ / "missing" / "shot.png").string()));
}

}  // namespace
}  // namespace engine
