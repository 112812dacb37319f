/*
 * Checks how a scaler's settings and the configured screen turn into the canvas factor, and how
 * that factor reaches the rectangles of the canvas and its children. Each test configures the
 * screen before it builds its canvas, then compares world rectangles, which are in pixels, with
 * local ones, which are in UI units. The two are tied by one relation: pixels equal UI units times
 * the factor. The last test leaves the scaler out and sets the factor on the canvas directly.
 */
#include "engine/ui/canvas_scaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vector2;

// Takes corners 0 and 2, which are diagonally opposite, as the minimum and maximum. This holds for
// the unrotated rectangles used here; a rotated one would need all four corners.
Rect WorldRect(const RectTransform* rt) {
  auto c = rt->GetWorldCorners();
  return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

// Compares field by field within a hundredth of a unit, because scaled positions go through float
// arithmetic and seldom come out exact.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f);
  EXPECT_NEAR(actual.y, expected.y, 1e-2f);
  EXPECT_NEAR(actual.width, expected.width, 1e-2f);
  EXPECT_NEAR(actual.height, expected.height, 1e-2f);
}

class CanvasScalerTest : public testsupport::EngineTest {
 protected:
  // The object is created with a RectTransform as its transform, which is what makes the
  // static_cast valid. No scaler is added, so a test can also look at the canvas alone.
  RectTransform* MakeCanvas() {
    GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
    go->AddComponent<Canvas>();
    return static_cast<RectTransform*>(go->transform());
  }
  RectTransform* Child(RectTransform* parent) {
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Child", parent)->transform());
  }
};

TEST_F(CanvasScalerTest, ScaleFactorFollowsTheModeAndTheScreen) {
  struct Case {
    const char* name;
    int width, height;
    float dpi;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;
  };
  using M = CanvasScaler::ScaleMode;
  using S = CanvasScaler::ScreenMatchMode;
  // The reference is 1080 x 1920 in every case, so the ratios can be read off the rows: 540 wide
  // gives 540 / 1080 = 0.5, and 2160 x 1920 gives 2 and 1. A point is 1/72 inch, so 144 dots per
  // inch give 144 / 72 = 2.
  const Case cases[] = {
      {"constant pixel size keeps its factor", 1080, 1920, 420, M::ConstantPixelSize, S::MatchWidthOrHeight, 0, 1.f},
      {"match width", 540, 1920, 420, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 0.5f},
      {"match height", 540, 1920, 420, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, 1.f},
      // Half-way on the logarithmic scale between 0.5 and 2: the geometric mean, 1.
      {"blend of width and height", 540, 3840, 420, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0.5f, 1.f},
      {"expand takes the smaller ratio", 2160, 1920, 420, M::ScaleWithScreenSize, S::Expand, 0, 1.f},
      {"shrink takes the larger ratio", 2160, 1920, 420, M::ScaleWithScreenSize, S::Shrink, 0, 2.f},
      {"physical size in points", 1080, 1920, 144, M::ConstantPhysicalSize, S::MatchWidthOrHeight, 0, 2.f},
      {"physical size without a density uses the fallback", 1080, 1920, 0, M::ConstantPhysicalSize,
       S::MatchWidthOrHeight, 0, 96.f / 72.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen::Configure(c.width, c.height, c.dpi);
    RectTransform* canvas = MakeCanvas();
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->set_referenceResolution({1080, 1920});
    scaler->set_screenMatchMode(c.match);
    scaler->set_matchWidthOrHeight(c.matchWidthOrHeight);
    scaler->set_uiScaleMode(c.mode);
    EXPECT_NEAR(scaler->ComputeScaleFactor(), c.expected, 1e-4f);
    // No frame is stepped between the setters and this check, so the canvas must already hold the
    // new factor by now.
    EXPECT_NEAR(canvas->gameObject()->GetComponent<Canvas>()->scaleFactor(), c.expected, 1e-4f);
    // Whatever the factor, the canvas covers the screen in pixels and measures the rest in UI units.
    ExpectRect(WorldRect(canvas), Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
    // The local width is the pixel width divided by the factor: 540 pixels at 0.5 measure 1080
    // units.
    EXPECT_NEAR(canvas->rect().width, static_cast<float>(c.width) / c.expected, 1e-2f);
    ExpectRect(canvas->gameObject()->GetComponent<Canvas>()->pixelRect(),
               Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
    // Removed at once, since no frame runs inside the loop and the next case reconfigures the
    // screen for a canvas of its own.
    GameObject::DestroyImmediate(canvas->gameObject());
  }
}

TEST_F(CanvasScalerTest, ChildrenLaidOutInReferenceUnitsLandOnScaledPixels) {
  Screen::Configure(540, 960, 210);
  RectTransform* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution({1080, 1920});
  // The factor is 540 / 1080 = 0.5, so the canvas measures the full 1080 x 1920 units. Local
  // coordinates count from the pivot, here the centre, hence the origin at minus half the size.
  ExpectRect(canvas->rect(), Rect(-540, -960, 1080, 1920));

  // A 300 x 250 box 40 units in from the top-right corner, as an MREC slot would be authored.
  RectTransform* box = Child(canvas);
  // Both anchors and the pivot sit on the top-right corner, so sizeDelta is the plain size and the
  // negative position moves the box inwards.
  box->set_anchorMin({1, 1});
  box->set_anchorMax({1, 1});
  box->set_pivot({1, 1});
  box->set_sizeDelta({300, 250});
  box->set_anchoredPosition({-40, -40});
  ExpectRect(WorldRect(box), Rect(540 - 20 - 150, 960 - 20 - 125, 150, 125));

  // The device turns and grows: the factor follows the next frame, and so does the box.
  Screen::Configure(1920, 1080, 420);
  // Matching the height gives 1080 / 1920 = 0.5625; matching the width would have given 1920 /
  // 1080, about 1.78, so the expected value also tells the two apart.
  scaler->set_matchWidthOrHeight(1);
  Step();
  EXPECT_NEAR(canvas->gameObject()->GetComponent<Canvas>()->scaleFactor(), 1080.f / 1920.f, 1e-5f);
  const float s = 1080.f / 1920.f;
  // At 0.5625 the margin is 22.5 pixels and the box 168.75 x 140.625, which puts its lower-left
  // corner at (1728.75, 916.875).
  ExpectRect(WorldRect(box), Rect(1920 - 40 * s - 300 * s, 1080 - 40 * s - 250 * s, 300 * s, 250 * s));
}

TEST_F(CanvasScalerTest, DisablingTheScalerReturnsToPixelUnits) {
  Screen::Configure(540, 960, 210);
  RectTransform* canvas = MakeCanvas();
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution({1080, 1920});
  // Makes sure that scaling was in force; otherwise the 540 expected below would also hold for a
  // scaler that never did anything.
  ASSERT_NEAR(canvas->rect().width, 1080, 1e-3f);
  scaler->set_enabled(false);
  EXPECT_NEAR(canvas->rect().width, 540, 1e-3f);
  ExpectRect(WorldRect(canvas), Rect(0, 0, 540, 960));
}

TEST_F(CanvasScalerTest, ANonPositiveFactorIsRefused) {
  Screen::Configure(800, 600, 160);
  RectTransform* canvas = MakeCanvas();
  auto* c = canvas->gameObject()->GetComponent<Canvas>();
  c->set_scaleFactor(0.f);
  c->set_scaleFactor(-2.f);
  // NaN needs its own call because every ordered comparison with it is false: a test for f <= 0
  // would let it through, while one for !(f > 0) stops it.
  c->set_scaleFactor(std::nanf(""));
  EXPECT_EQ(c->scaleFactor(), 1.f);
  ExpectRect(WorldRect(canvas), Rect(0, 0, 800, 600));
}

}  // namespace
