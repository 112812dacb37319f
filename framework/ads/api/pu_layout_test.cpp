/*
 * Checks PULayout against a real canvas and target: the normalized centre, the pixel size and the
 * rules of their caches. Build creates the objects, and a test that needs a certain screen size
 * configures it before that. The tests then move or resize the target and compare reads made
 * before and after InvalidateCache.
 */
#include "framework/ads/api/pu_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::HasSubstr;

// A screen-space canvas over the whole screen with one 300 x 250 target centred in it.
class PULayoutTest : public testsupport::EngineTest {
 protected:
  void Build() {
    engine::GameObject* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
    engine::GameObject* targetObject =
        engine::GameObject::CreateWith<engine::RectTransform>("Target", canvasObject->transform());
    target = static_cast<engine::RectTransform*>(targetObject->transform());
    target->set_sizeDelta({300, 250});
    // The layout sits on the target's own object here, but it still has to be given its canvas and
    // target explicitly.
    layout = targetObject->AddComponent<PULayout>();
    layout->set_Canvas(canvas);
    layout->set_Target(target);
  }

  engine::Canvas* canvas = nullptr;
  engine::RectTransform* target = nullptr;
  PULayout* layout = nullptr;
};

TEST_F(PULayoutTest, CentreAndSizeOfATargetOnTheCanvas) {
  engine::Screen::Configure(1080, 1920, 420);
  Build();
  EXPECT_EQ(layout->CenterNormalized(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(layout->SizeInPixels(), engine::Vector2(300, 250));

  struct Case {
    engine::Vector2 anchored;
    engine::Vector2 center;
  };
  // The target starts at the canvas centre, (540, 960). Moving it by -700 gives x = -160, clamped
  // to 0; by 1200 gives y = 2160, or 1.125, clamped to 1; by (270, -480) gives 810 / 1080 and 480
  // / 1920.
  const std::vector<Case> cases = {
      {{-700, 0}, {0.f, 0.5f}},      // left of the canvas
      {{0, 1200}, {0.5f, 1.f}},      // beyond the top edge
      {{270, -480}, {0.75f, 0.25f}}, // inside, off centre
  };
  for (const Case& c : cases) {
    target->set_anchoredPosition(c.anchored);
    // Without this the first read's (0.5, 0.5) would come back for every case.
    layout->InvalidateCache();
    const engine::Vector2 center = layout->CenterNormalized();
    EXPECT_FLOAT_EQ(center.x, c.center.x) << c.anchored.x << "," << c.anchored.y;
    EXPECT_FLOAT_EQ(center.y, c.center.y) << c.anchored.x << "," << c.anchored.y;
  }
}

TEST_F(PULayoutTest, ValuesAreKeptUntilInvalidatedOrRetargeted) {
  Build();
  const engine::Vector2 first = layout->CenterNormalized();
  target->set_anchoredPosition({270, -480});
  target->set_sizeDelta({100, 100});
  EXPECT_EQ(layout->CenterNormalized(), first);
  // Centre and size have separate cache flags, so reading the centre earlier did not fix the size
  // at 300 x 250.
  EXPECT_EQ(layout->SizeInPixels(), engine::Vector2(100, 100));  // first read of the size
  target->set_sizeDelta({50, 50});
  EXPECT_EQ(layout->SizeInPixels(), engine::Vector2(100, 100));
  layout->InvalidateCache();
  // These fractions need a 1080 x 1920 canvas, which this test takes from the fixture instead of
  // configuring it.
  EXPECT_EQ(layout->CenterNormalized(), engine::Vector2(0.75f, 0.25f));
  EXPECT_EQ(layout->SizeInPixels(), engine::Vector2(50, 50));

  // set_Target drops both cached values itself, so no InvalidateCache is needed.
  layout->set_Target(nullptr);
  EXPECT_EQ(layout->CenterNormalized(), engine::Vector2());
  EXPECT_EQ(layout->SizeInPixels(), engine::Vector2());
}

TEST_F(PULayoutTest, WithoutACanvasOnlyTheSizeIsComputed) {
  Build();
  layout->set_Canvas(nullptr);
  // set_Canvas, unlike set_Target, leaves the cached values in place.
  layout->InvalidateCache();
  EXPECT_EQ(layout->CenterNormalized(), engine::Vector2());
  EXPECT_EQ(layout->SizeInPixels(), engine::Vector2(300, 250));
}

TEST_F(PULayoutTest, ACanvasWithoutAreaGivesTheNeutralCentreAndTriesAgainLater) {
  engine::Screen::Configure(1080, 0, 420);
  Build();
  EXPECT_EQ(layout->CenterNormalized(), engine::Vector2());
  EXPECT_TRUE(log.Contains("[PULayout] Canvas pixel rect has zero width or height"));
  engine::Screen::Configure(1080, 1920, 420);
  Step();  // the canvas follows the screen
  // The earlier (0, 0) was not cached, so this read computes again without InvalidateCache.
  EXPECT_EQ(layout->CenterNormalized(), engine::Vector2(0.5f, 0.5f));
}

}  // namespace
}  // namespace tarn
