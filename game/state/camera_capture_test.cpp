/*
 * Checks the stills through their results: the bytes of the PNG files on disk, the log lines, and
 * the state of cameras and textures afterwards. The fixture makes a fresh pair of folders for each
 * test, one as the app's data folder and one as the working folder. An empty working folder at the
 * end then shows that no file was written through a relative path. Keys are simulated, and Step
 * lets the components react to them.
 */
#include "game/state/camera_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/raw_image.h"
#include "engine/render/render_texture.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// A 16 x 8 screen; the app's data folder is a private one, and the working folder another.
class CameraCaptureTest : public testsupport::EngineTest {
 protected:
  // The process id keeps parallel test processes apart and the counter keeps tests within one
  // process apart, so no test sees another's files.
  void SetUp() override {
    static int counter = 0;
    base_ = std::filesystem::temp_directory_path() /
            ("camera_capture_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    data_ = base_ / "data";
    work_ = base_ / "work";
    std::filesystem::create_directories(data_);
    std::filesystem::create_directories(work_);
    // Remembered because the working folder belongs to the whole process and must be put back for
    // later tests.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(work_);
    engine::Application::set_persistentDataPath(data_.string());
    engine::Engine::Boot();
    engine::Screen::Configure(16, 8, 160.f);
  }
  // The process leaves the work folder before the tree is deleted, as some systems refuse to
  // remove a current folder. The error_code overload keeps a failed removal from throwing.
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  // A missing file gives an empty vector, since a stream that did not open is at its end at once.
  static std::vector<std::uint8_t> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Reads four bytes with no bounds check, so the caller must know that b reaches at + 3. The
  // bytes 0, 0, 0, 8 give 8. Widening before the shift keeps a high first byte out of the sign bit
  // of an int.
  static std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
  }

  std::filesystem::path base_, data_, work_, previous_;
};

TEST_F(CameraCaptureTest, ACameraCaptureIsAPngOfTheCamerasViewInTheDataFolder) {
  auto* camera = GameObject::Create("Garage camera")->AddComponent<engine::Camera>();
  camera->backgroundColor = engine::Color(1.f, 0.5f, 0.f);
  camera->rect = {0.f, 0.f, 0.5f, 1.f};  // 8 x 8 pixels
  auto* capture = GameObject::Create("Capture button")->AddComponent<CameraCapture>();
  capture->targetCamera = camera;
  capture->Capture();

  const auto png = Read(data_ / "camera_capture.png");
  // 33 bytes are the 8-byte PNG signature and the 25-byte IHDR chunk, which holds the width at
  // offset 16 and the height at 20. The assertion stops the test before the reads below could run
  // past a short file.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(BigEndian(png, 16), 8u);
  EXPECT_EQ(BigEndian(png, 20), 8u);
  // The first row's first pixel, past the zlib header, the stored block header and the filter byte.
  const std::size_t firstPixel = 33 + 8 + 2 + 5 + 1;
  // The offset adds up to 49; the 8 in it is the length and type of the IDAT chunk. The
  // background's red of 1 is stored as 255, and its green of 0.5, or 127.5, as 128.
  EXPECT_EQ(png[firstPixel], 255);
  EXPECT_EQ(png[firstPixel + 1], 128);
  EXPECT_TRUE(log.Contains("Saved to: " + data_.string() + "/camera_capture.png"));
  EXPECT_EQ(camera->targetTexture, nullptr) << "the camera draws to the screen again";
  EXPECT_EQ(engine::RenderTexture::active(), nullptr);

  // Nothing in the scene has changed, so the second file must match the first byte for byte.
  capture->Capture();  // replaces the earlier file
  EXPECT_EQ(Read(data_ / "camera_capture.png"), png);
}

TEST_F(CameraCaptureTest, WithoutADataFolderNothingIsWrittenAnywhere) {
  auto* capture = GameObject::Create("Capture button")->AddComponent<CameraCapture>();
  capture->targetCamera = GameObject::Create("Camera")->AddComponent<engine::Camera>();
  // Clears the path that SetUp configured; both components must then log an error instead of
  // falling back to the working folder.
  engine::Application::set_persistentDataPath("");
  capture->Capture();
  EXPECT_TRUE(log.Contains("[CameraCapture] The capture was not saved"));
  EXPECT_FALSE(log.Contains("Saved to: "));
  EXPECT_TRUE(std::filesystem::is_empty(work_));

  auto* shots = GameObject::Create("Screenshots")->AddComponent<TakeScreenshot>();
  (void)shots;
  engine::Input::SimulateKey(engine::KeyCode::F9, true);
  Step();
  EXPECT_TRUE(log.Contains("[TakeScreenshot] No screenshot"));
  EXPECT_TRUE(std::filesystem::is_empty(work_));
}

TEST_F(CameraCaptureTest, ScreenshotsTakeTheNextFreeNumberInTheDataFolder) {
  GameObject::Create("Camera")->AddComponent<engine::Camera>();
  // The temporary stream closes at the end of this statement, so the file exists before the first
  // press.
  std::ofstream(data_ / "screenshot1.png") << "older";
  auto* shots = GameObject::Create("Screenshots")->AddComponent<TakeScreenshot>();
  for (int press = 0; press < 2; ++press) {
    engine::Input::SimulateKey(engine::KeyCode::F9, true);
    Step();
    // The key has to come up between presses, because the component reacts to the key going down
    // and not to its being held.
    engine::Input::SimulateKey(engine::KeyCode::F9, false);
    Step();
  }
  // The first press skips 1 and takes 2, the second takes 3.
  EXPECT_EQ(shots->screenshotCount, 3);
  EXPECT_TRUE(std::filesystem::exists(data_ / "screenshot2.png"));
  EXPECT_TRUE(std::filesystem::exists(data_ / "screenshot3.png"));
  EXPECT_EQ(BigEndian(Read(data_ / "screenshot3.png"), 16), 16u) << "the whole screen";
  EXPECT_TRUE(std::filesystem::is_empty(work_)) << "nothing lands in the working folder";
}

TEST_F(CameraCaptureTest, ABakeSwapsTheLiveCameraForAStillAndBack) {
  auto* live = GameObject::Create("Live camera")->AddComponent<engine::Camera>();
  auto* bakeCamera = GameObject::Create("Bake camera")->AddComponent<engine::Camera>();
  bakeCamera->backgroundColor = engine::Color::green();
  auto* still = GameObject::Create("Still")->AddComponent<engine::RawImage>();
  GameObject* holder = GameObject::Create("Daily login backdrop");
  // Kept inactive while the fields are filled, so that Awake finds the texture and the still image
  // when the holder is activated.
  holder->SetActive(false);
  auto* bake = holder->AddComponent<CameraBake>();
  bake->_bakeCamera = bakeCamera;
  bake->_renderCamera = live;
  bake->_bakeRenderer = still;
  bake->_renderTexture = std::make_shared<engine::RenderTexture>(256, 256);
  holder->SetActive(true);  // created from the scene data
  EXPECT_EQ(CameraBake::_cameraBake(), bake);
  EXPECT_EQ(bake->width, 256);
  EXPECT_EQ(bake->_renderTexture->width(), 16) << "resized to the screen";
  EXPECT_FALSE(still->gameObject()->activeSelf());

  CameraBake::BreakCameraRenderer();
  EXPECT_FALSE(live->enabled());
  EXPECT_TRUE(still->gameObject()->activeSelf());
  ASSERT_EQ(still->texture(), bake->_renderTexture);
  // The still's texture is green only if the bake camera really drew its background into it.
  EXPECT_EQ(still->texture()->GetPixel(3, 3), engine::Color::green());

  CameraBake::UnBakeCameraRenderer();
  EXPECT_TRUE(live->enabled());
  EXPECT_FALSE(still->gameObject()->activeSelf());
  EXPECT_EQ(still->texture(), nullptr);
  // The bake keeps its texture object; what is gone is the created storage.
  EXPECT_FALSE(bake->_renderTexture->IsCreated());
}

}  // namespace
}  // namespace game
