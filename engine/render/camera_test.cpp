/*
 * Checks camera projection, viewport clearing and render texture sizing against small numbers that
 * can be worked out by hand. The fixture boots the engine and sets a 200 x 100 screen before each
 * test, and the expected pixels and aspects all follow from that size. Cameras are built through
 * MakeCamera(), then moved or given a viewport as the case needs.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

class CameraTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    Engine::Boot();
    Screen::Configure(200, 100, 160.f);
  }
  Camera* MakeCamera(const char* name) { return GameObject::Create(name)->AddComponent<Camera>(); }
};

// The tolerance absorbs float rounding from the rotations and the tangent; the label names the
// failing point, since one test checks several.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3) << what;
}

TEST_F(CameraTest, OrthographicScreenPointsMapToTheViewBox) {
  Camera* camera = MakeCamera("UI camera");
  camera->orthographic = true;
  camera->orthographicSize = 5.f;  // 10 units tall, 20 wide on a 2:1 screen
  camera->transform()->set_position({3.f, 1.f, -10.f});
  ExpectNear(camera->ScreenToWorldPoint({100.f, 50.f, 10.f}), {3.f, 1.f, 0.f}, "centre");
  // Pixel 0,0 normalises to -1,-1, which is -10,-5 in a view 20 by 10; adding the camera position
  // 3,1 gives -7,-4.
  ExpectNear(camera->ScreenToWorldPoint({0.f, 0.f, 10.f}), {-7.f, -4.f, 0.f}, "lower left corner");
  // Depth 0 keeps the full offset because an orthographic view doesn't narrow towards the camera.
  ExpectNear(camera->ScreenToWorldPoint({200.f, 100.f, 0.f}), {13.f, 6.f, -10.f}, "upper right at the camera");
  ExpectNear(camera->WorldToScreenPoint({13.f, 6.f, 0.f}), {200.f, 100.f, 10.f}, "back to pixels");
}

TEST_F(CameraTest, PerspectiveProjectionRoundTripsThroughTurnsAndViewports) {
  Camera* camera = MakeCamera("Main Camera");
  camera->fieldOfView = 90.f;  // the half height equals the distance
  camera->rect = {0.5f, 0.f, 0.5f, 1.f};  // the right half: 100 x 100 pixels
  EXPECT_EQ(camera->pixelWidth(), 100);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.f);
  // Pixel x 200 is the right edge of a viewport spanning 100 to 200, so it normalises to 1; a half
  // height of 4 at distance 4 then gives 4.
  ExpectNear(camera->ScreenToWorldPoint({200.f, 100.f, 4.f}), {4.f, 4.f, 4.f}, "upper right, 4 ahead");

  camera->transform()->set_position({1.f, 2.f, 3.f});
  camera->transform()->set_rotation(Quaternion::Euler(20.f, 70.f, 0.f));
  const Vector3 world{5.f, -1.f, 12.f};
  const Vector3 screen = camera->WorldToScreenPoint(world);
  EXPECT_GT(screen.z, 0.f);
  // Works because WorldToScreenPoint() returns the distance ahead in z, which ScreenToWorldPoint()
  // needs to undo the perspective.
  ExpectNear(camera->ScreenToWorldPoint(screen), world, "round trip");
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCameraAndRenderClearsTheTarget) {
  Camera* plain = MakeCamera("Plain");
  Camera* tagged = MakeCamera("Tagged");
  tagged->gameObject()->set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->set_enabled(false);
  // The plain camera is still enabled, but without the tag it doesn't stand in as the main one.
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{plain});

  plain->targetTexture = std::make_shared<RenderTexture>(4, 2);
  plain->backgroundColor = Color::red();
  // Half of 4 columns: 0 and 1 are filled, and column 2 is the first one left clear.
  plain->rect = {0.f, 0.f, 0.5f, 1.f};
  plain->Render();
  ASSERT_TRUE(plain->targetTexture->IsCreated());
  EXPECT_EQ(plain->targetTexture->GetPixel(1, 1), Color::red());
  EXPECT_EQ(plain->targetTexture->GetPixel(2, 1), Color::clear()) << "outside the viewport";

  RenderTexture::set_active(plain->targetTexture);
  Texture2D read(4, 2);
  ReadPixels(read, 0, 0, 4, 2);
  EXPECT_EQ(read.GetPixel(0, 0), Color::red());
  EXPECT_EQ(read.GetPixel(3, 0), Color::clear());
  // The active texture is static state, so it is reset here rather than left set for whatever runs
  // next.
  RenderTexture::set_active(nullptr);
}

TEST_F(CameraTest, ARenderTextureChangesSizeOnlyWhileReleased) {
  RenderTexture texture(8, 8);
  ASSERT_TRUE(texture.Create());
  EXPECT_FALSE(texture.set_size(16, 16));
  texture.Release();
  EXPECT_TRUE(texture.set_size(16, 4));
  EXPECT_EQ(texture.GetPixel(0, 0), Color::clear()) << "a released texture has no pixels";
  EXPECT_FALSE(RenderTexture(0, 4).Create());
}

}  // namespace
}  // namespace engine
