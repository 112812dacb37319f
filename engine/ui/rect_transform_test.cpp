/*
 * Checks where UI rectangles land as anchors, pivots, offsets, parents and the screen size change.
 * The fixture gives each of its tests a root canvas on a 1080 x 1920 screen; tests hang children
 * below it and compare either the local rectangle or the one rebuilt from world corners. The
 * canvas's lower-left corner is the world origin, so expected world values read as screen pixels.
 * After changing the screen size a test steps a frame before it reads rectangles again.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/prefab.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::Canvas;
using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;

// World corners as a rectangle (x, y of the lower-left corner, width, height), for axis-aligned cases.
Rect WorldRect(const RectTransform* rt) {
  auto c = rt->GetWorldCorners();
  return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class RectTransformTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The screen gets its size before the canvas is added, because several tests read rectangles
    // without stepping a frame first.
    Screen::Configure(1080, 1920, 420);
    canvas = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Canvas")->transform());
    canvas->gameObject()->AddComponent<Canvas>();
  }
  // A new child keeps the defaults, 100 x 100 with anchors and pivot at the centre, so each test
  // sets only what differs. The cast holds because CreateWith was asked for a RectTransform.
  RectTransform* Child(const std::string& name, RectTransform* parent) {
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
  }
  RectTransform* canvas = nullptr;
};

TEST_F(RectTransformTest, ScreenCanvasCoversTheScreen) {
  ExpectRect(canvas->rect(), Rect(-540, -960, 1080, 1920));
  auto c = canvas->GetWorldCorners();
  EXPECT_EQ(c[0], Vector3(0, 0, 0));
  EXPECT_EQ(c[1], Vector3(0, 1920, 0));
  EXPECT_EQ(c[2], Vector3(1080, 1920, 0));
  EXPECT_EQ(c[3], Vector3(1080, 0, 0));
}

// One row of the table: the five stored layout values, then the rectangle they must give on screen
// and in local space, where x and y are measured from the pivot.
struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect world;  // expected on the 1080 x 1920 screen
  Rect local;
};

// The split-anchor row, traced: anchors at a quarter and three quarters of 1080 give a width of
// 540. With pivot 0 the reference point is the left anchor, 270 px across and 960 up; adding (30,
// 40) puts the corner at (300, 1000).
TEST_F(RectTransformTest, ChildRectanglesFollowAnchorsPivotAndSize) {
  const LayoutCase cases[] = {
      {"centred fixed size", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0},
       {440, 910, 200, 100}, {-100, -50, 200, 100}},
      {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-40, -60}, {-10, -10},
       {10, 20, 1040, 1860}, {-520, -930, 1040, 1860}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10},
       {970, 1860, 100, 50}, {-100, -50, 100, 50}},
      {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 150}, {0, 0}, {0, 0, 1080, 150}, {-540, 0, 1080, 150}},
      {"split anchors, off-centre pivot", {.25f, .5f}, {.75f, .5f}, {0, 0}, {0, 200}, {30, 40},
       {300, 1000, 540, 200}, {0, 0, 540, 200}},
  };
  for (const auto& c : cases) {
    // A failure inside ExpectRect reports the helper's own line, so the trace is what names the
    // failing row.
    SCOPED_TRACE(c.name);
    RectTransform* rt = Child(c.name, canvas);
    rt->set_anchorMin(c.anchorMin);
    rt->set_anchorMax(c.anchorMax);
    rt->set_pivot(c.pivot);
    rt->set_sizeDelta(c.sizeDelta);
    rt->set_anchoredPosition(c.anchoredPosition);
    ExpectRect(rt->rect(), c.local);
    ExpectRect(WorldRect(rt), c.world);
  }
}

// The uneven pivot matters: an offset setter changes size delta and anchored position together,
// split by the pivot. Setting offsetMin.x from -30 to 10 takes 40 off the width delta and adds 40
// * 0.7 = 28 to the position, which leaves offsetMax.x at 70.
TEST_F(RectTransformTest, OffsetsMoveOneEdgeAndKeepTheOther) {
  RectTransform* rt = Child("Panel", canvas);
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({1, 1});
  rt->set_pivot({0.3f, 0.8f});
  rt->set_offsetMin({10, 20});
  rt->set_offsetMax({-30, -40});
  EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4f);
  EXPECT_NEAR(rt->offsetMin().y, 20, 1e-4f);
  EXPECT_NEAR(rt->offsetMax().x, -30, 1e-4f);
  EXPECT_NEAR(rt->offsetMax().y, -40, 1e-4f);
  ExpectRect(WorldRect(rt), Rect::MinMaxRect(10, 20, 1050, 1880));

  // Only the lower-left corner may move here; the upper-right one stays at (1050, 1880).
  rt->set_offsetMin({0, 0});
  ExpectRect(WorldRect(rt), Rect::MinMaxRect(0, 0, 1050, 1880));
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheScreenAndParentsChange) {
  RectTransform* panel = Child("Panel", canvas);
  panel->set_anchorMin({0, 0});
  panel->set_anchorMax({1, 1});
  panel->set_sizeDelta({-100, -100});
  RectTransform* badge = Child("Badge", panel);
  badge->set_anchorMin({1, 1});
  badge->set_anchorMax({1, 1});
  badge->set_pivot({1, 1});
  badge->set_sizeDelta({40, 40});
  ExpectRect(WorldRect(badge), Rect(990, 1830, 40, 40));

  Screen::Configure(1920, 1080, 420);  // the device turned to landscape
  Step();
  // The stretched panel keeps its delta of -100, so 1920 x 1080 becomes 1820 x 980 with 50 left on
  // each side.
  ExpectRect(WorldRect(panel), Rect(50, 50, 1820, 980));
  ExpectRect(WorldRect(badge), Rect(1830, 990, 40, 40));

  // Split anchors: the pivot also picks the anchors' reference point, so with the anchored position
  // kept at zero the lower-left offset becomes zero and the panel slides onto its lower-left anchor.
  panel->set_pivot({0, 0});
  ExpectRect(WorldRect(panel), Rect(0, 0, 1820, 980));
  // Setting the pivot lays out the children too, so the badge still hangs from the panel's
  // upper-right corner: 1820 - 40 = 1780 and 980 - 40 = 940.
  ExpectRect(WorldRect(badge), Rect(1780, 940, 40, 40));
}

TEST_F(RectTransformTest, MovingTheLocalPositionMovesTheAnchoredPosition) {
  RectTransform* rt = Child("Button", canvas);
  rt->set_anchorMin({0, 0});
  rt->set_anchorMax({0, 0});
  rt->set_sizeDelta({100, 100});
  // The anchors meet at (-540, -960) in the canvas's space, so the anchored position is read back
  // as -440 + 540 = 100 and -860 + 960 = 100.
  rt->set_localPosition({-440, -860, 5});  // 100 px from the lower-left corner
  EXPECT_NEAR(rt->anchoredPosition().x, 100, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 100, 1e-3f);
  rt->set_position({300, 400, 0});
  EXPECT_NEAR(rt->anchoredPosition().x, 300, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition().y, 400, 1e-3f);

  Screen::Configure(1920, 1080, 420);
  Step();
  ExpectRect(WorldRect(rt), Rect(250, 350, 100, 100));  // still 300, 400 from the lower-left anchor
}

TEST_F(RectTransformTest, ScaleAndRotationOfParentsReachTheWorldCorners) {
  RectTransform* panel = Child("Panel", canvas);
  panel->set_sizeDelta({200, 100});
  panel->set_localScale({2, 2, 1});
  RectTransform* icon = Child("Icon", panel);
  icon->set_anchorMin({0, 0});
  icon->set_anchorMax({0, 0});
  icon->set_pivot({0, 0});
  icon->set_sizeDelta({10, 10});
  // Panel spans 340..740 x 860..1060 on screen; the icon sits at its lower-left corner, scaled.
  ExpectRect(WorldRect(icon), Rect(340, 860, 20, 20));

  panel->set_localEulerAngles({0, 0, 90});
  // The corners are checked one by one, because after the turn corner 0 lies to the right of
  // corner 2 and WorldRect would give a negative width.
  auto c = icon->GetWorldCorners();
  // Turned a quarter to the left around the panel's centre (540, 960): local (x, y) goes to (-y, x).
  EXPECT_NEAR(c[0].x, 640, 1e-2f);
  EXPECT_NEAR(c[0].y, 760, 1e-2f);
  // The icon's far corner is (-90, -40) in the panel, (-180, -80) once scaled and (80, -180) once
  // turned, which lands at (620, 780).
  EXPECT_NEAR(c[2].x, 620, 1e-2f);
  EXPECT_NEAR(c[2].y, 780, 1e-2f);
}

TEST_F(RectTransformTest, ReparentingKeepsWorldPlaceOrLocalValues) {
  RectTransform* left = Child("Left", canvas);
  left->set_anchorMin({0, 0});
  left->set_anchorMax({0.5f, 1});
  left->set_sizeDelta({0, 0});
  RectTransform* right = Child("Right", canvas);
  right->set_anchorMin({0.5f, 0});
  right->set_anchorMax({1, 1});
  right->set_sizeDelta({0, 0});

  RectTransform* card = Child("Card", left);
  card->set_sizeDelta({100, 100});
  ExpectRect(WorldRect(card), Rect(220, 910, 100, 100));

  card->SetParent(right, true);
  ExpectRect(WorldRect(card), Rect(220, 910, 100, 100));
  // The card's centre stays at x = 270 while its new parent's centre is at 810, so the anchored
  // position has to become 270 - 810 = -540.
  EXPECT_NEAR(card->anchoredPosition().x, -540, 1e-3f);

  card->set_anchoredPosition({0, 0});
  // With local values kept, the zero anchored position survives and the card jumps to the centre
  // of the left half.
  card->SetParent(left, false);
  ExpectRect(WorldRect(card), Rect(220, 910, 100, 100));
}

TEST_F(RectTransformTest, OnlyScreenSpaceRootCanvasesTakeTheScreen) {
  RectTransform* nested = Child("Nested", canvas);
  nested->set_sizeDelta({300, 200});
  auto* inner = nested->gameObject()->AddComponent<Canvas>();
  EXPECT_FALSE(inner->isRootCanvas());
  EXPECT_EQ(inner->rootCanvas(), canvas->gameObject()->GetComponent<Canvas>());
  ExpectRect(nested->rect(), Rect(-150, -100, 300, 200));

  auto* worldGo = GameObject::CreateWith<RectTransform>("World");
  auto* world = static_cast<RectTransform*>(worldGo->transform());
  auto* worldCanvas = worldGo->AddComponent<Canvas>();
  worldCanvas->set_renderMode(engine::RenderMode::WorldSpace);
  // Size and position are set after the switch to world space, since a newly added root canvas
  // takes the screen's rectangle, as the fixture's own canvas does.
  world->set_sizeDelta({4, 3});
  world->set_anchoredPosition({0, 0});
  Screen::Configure(800, 600, 160);
  Step();  // a screen change re-drives screen canvases only
  ExpectRect(world->rect(), Rect(-2, -1.5f, 4, 3));
  ExpectRect(WorldRect(canvas), Rect(0, 0, 800, 600));
}

}  // namespace

namespace {

// The root's type comes from the factory given at registration: with MakeRectTransformRoot the
// copy has a layout rectangle, without a factory it does not.
TEST(RectTransformTemplates, AUiTemplatesCopiesHaveARectangleRoot) {
  engine::Prefab::Register("Item", [](engine::GameObject*) {}, &engine::MakeRectTransformRoot);
  engine::Prefab::Register("Thing", [](engine::GameObject*) {});
  engine::GameObject* item = engine::Instantiate(engine::Prefab::Find("Item"));
  engine::GameObject* thing = engine::Instantiate(engine::Prefab::Find("Thing"));
  ASSERT_NE(item, nullptr);
  EXPECT_NE(dynamic_cast<engine::RectTransform*>(item->transform()), nullptr);
  EXPECT_EQ(dynamic_cast<engine::RectTransform*>(thing->transform()), nullptr);
}

}  // namespace
