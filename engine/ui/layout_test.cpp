#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::ContentSizeFitter;
using engine::GameObject;
using engine::GridLayoutGroup;
using engine::HorizontalLayoutGroup;
using engine::LayoutElement;
using engine::LayoutRebuilder;
using engine::Rect;
using engine::RectOffset;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;
using engine::VerticalLayoutGroup;

// The rectangle in the parent's space: x, y of the lower-left corner, width, height.
Rect InParent(const RectTransform* rt) {
  Rect r = rt->rect();
  auto p = rt->localPosition();
  return {p.x + r.x, p.y + r.y, r.width, r.height};
}

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class LayoutTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Screen::Configure(1000, 1000, 160);
    GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    canvas = static_cast<RectTransform*>(canvasGo->transform());
  }
  // A rectangle of the given size centred in its parent, lower-left pivot for easy reading.
  RectTransform* Box(const std::string& name, RectTransform* parent, Vector2 size) {
    auto* rt = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
    rt->set_sizeDelta(size);
    return rt;
  }
  RectTransform* canvas = nullptr;
};

TEST_F(LayoutTest, HorizontalGroupPlacesFixedSizeChildrenWithPaddingSpacingAndAlignment) {
  struct Case {
    const char* name;
    TextAnchor alignment;
    // Lower-left corners of the two children (parent space, origin at the row's centre).
    Vector2 first, second;
  };
  // Row 400 x 200 at the canvas centre: left edge -200, top edge 100. Padding 10 left, 20 right, 5 top,
  // 15 bottom; children 100 x 50 and 60 x 80 with 30 between them take 190 of the 370 inside.
  const Case cases[] = {
      {"upper left", TextAnchor::UpperLeft, {-190, 45}, {-60, 15}},
      {"middle centre", TextAnchor::MiddleCenter, {-100, -20}, {30, -35}},
      {"lower right", TextAnchor::LowerRight, {-10, -85}, {120, -85}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* row = Box("Row", canvas, {400, 200});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->set_childControlWidth(false);
    group->set_childControlHeight(false);
    group->set_childForceExpandWidth(false);
    group->set_childForceExpandHeight(false);
    group->set_padding(RectOffset{10, 20, 5, 15});
    group->set_spacing(30);
    group->set_childAlignment(c.alignment);
    RectTransform* a = Box("A", row, {100, 50});
    RectTransform* b = Box("B", row, {60, 80});
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    ExpectRect(InParent(a), Rect(c.first.x, c.first.y, 100, 50));
    ExpectRect(InParent(b), Rect(c.second.x, c.second.y, 60, 80));
    EXPECT_EQ(a->anchorMin(), Vector2(0, 1)) << "laid-out children hang from the upper-left corner";
    EXPECT_NEAR(group->preferredWidth(), 10 + 100 + 30 + 60 + 20, 1e-4f);
    EXPECT_NEAR(group->preferredHeight(), 5 + 80 + 15, 1e-4f);
    GameObject::DestroyImmediate(row->gameObject());
  }
}

TEST_F(LayoutTest, ControlledSizesShareTheRoomByMinimumPreferredAndFlexibleWishes) {
  RectTransform* row = Box("Row", canvas, {500, 100});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->set_childForceExpandWidth(false);
  RectTransform* fixed = Box("Fixed", row, {10, 10});
  auto* fixedWish = fixed->gameObject()->AddComponent<LayoutElement>();
  fixedWish->set_minWidth(50);
  fixedWish->set_preferredWidth(100);
  RectTransform* stretchy = Box("Stretchy", row, {10, 10});
  auto* stretchyWish = stretchy->gameObject()->AddComponent<LayoutElement>();
  stretchyWish->set_preferredWidth(100);
  stretchyWish->set_flexibleWidth(1);

  // Room beyond the preferred 200 goes to the flexible child; heights fill the row (forced expand).
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  ExpectRect(InParent(fixed), Rect(-250, -50, 100, 100));
  ExpectRect(InParent(stretchy), Rect(-150, -50, 400, 100));

  // Between the minimum total (50) and the preferred total (200), sizes are interpolated: 125 is half
  // way, so each child gets half the way from its minimum to its preferred size.
  row->set_sizeDelta({125, 100});
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  EXPECT_NEAR(fixed->rect().width, 75, 1e-3f);
  EXPECT_NEAR(stretchy->rect().width, 50, 1e-3f);

  // A child that ignores layout is left where it is and takes no room.
  fixedWish->set_ignoreLayout(true);
  row->set_sizeDelta({500, 100});
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  EXPECT_NEAR(fixed->rect().width, 75, 1e-3f);
  ExpectRect(InParent(stretchy), Rect(-250, -50, 500, 100));
}

TEST_F(LayoutTest, VerticalGroupStacksFromTheTop) {
  RectTransform* column = Box("Column", canvas, {200, 300});
  auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  group->set_childControlHeight(false);
  group->set_childForceExpandHeight(false);
  group->set_spacing(10);
  group->set_padding(RectOffset{0, 0, 20, 0});
  RectTransform* a = Box("A", column, {50, 40});
  RectTransform* b = Box("B", column, {50, 60});
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  ExpectRect(InParent(a), Rect(-100, 150 - 20 - 40, 200, 40));
  ExpectRect(InParent(b), Rect(-100, 150 - 20 - 40 - 10 - 60, 200, 60));
}

TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
  struct Case {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    // Cell (column, row) of each of the five children, rows counted from the top.
    std::vector<std::pair<int, int>> cells;
  };
  using C = GridLayoutGroup::Constraint;
  using K = GridLayoutGroup::Corner;
  using A = GridLayoutGroup::Axis;
  const Case cases[] = {
      // 330 wide fits three 100-wide cells with 10 between them.
      {"flexible, rows first", C::Flexible, K::UpperLeft, A::Horizontal, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
      {"two fixed columns", C::FixedColumnCount, K::UpperLeft, A::Horizontal, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
      {"from the upper right", C::Flexible, K::UpperRight, A::Horizontal, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}}},
      {"columns first", C::FixedRowCount, K::UpperLeft, A::Vertical, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* grid = Box("Grid", canvas, {330, 400});
    auto* group = grid->gameObject()->AddComponent<GridLayoutGroup>();
    group->set_cellSize({100, 50});
    group->set_spacing({10, 20});
    group->set_constraint(c.constraint);
    group->set_constraintCount(2);
    group->set_startCorner(c.corner);
    group->set_startAxis(c.axis);
    std::vector<RectTransform*> items;
    for (int i = 0; i < 5; ++i) items.push_back(Box("Cell" + std::to_string(i), grid, {1, 1}));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const float left = -165 + 110.f * static_cast<float>(c.cells[i].first);
      const float top = 200 - 70.f * static_cast<float>(c.cells[i].second);
      ExpectRect(InParent(items[i]), Rect(left, top - 50, 100, 50));
    }
    GameObject::DestroyImmediate(grid->gameObject());
  }
}

TEST_F(LayoutTest, FitterSizesARowToItsChildrenAtTheEndOfTheFrame) {
  RectTransform* row = Box("Row", canvas, {0, 100});
  row->set_pivot({0, 0.5f});
  auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->set_childControlWidth(false);
  group->set_childForceExpandWidth(false);
  group->set_spacing(20);
  auto* fitter = row->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < 3; ++i) Box("Item", row, {300, 100});
  Step();
  EXPECT_NEAR(row->rect().width, 300 * 3 + 20 * 2, 1e-3f);

  // A new item and a hidden one are noticed by the group and laid out by the end of that frame.
  RectTransform* late = Box("Late", row, {300, 100});
  row->GetChild(0)->gameObject()->SetActive(false);
  Step();
  EXPECT_NEAR(row->rect().width, 300 * 3 + 20 * 2, 1e-3f);
  EXPECT_NEAR(InParent(late).x, 640, 1e-3f);
}

TEST_F(LayoutTest, ALabelGrowsItsFittedBoxWhenItsTextChanges) {
  RectTransform* label = Box("Label", canvas, {10, 10});
  auto* text = label->gameObject()->AddComponent<engine::Text>();
  text->set_fontSize(20);
  auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
  text->set_text("<b>1,250</b>");  // tags take no room: five letters of half an em each
  Step();
  EXPECT_NEAR(label->rect().width, 50, 1e-3f);
  EXPECT_NEAR(label->rect().height, 20, 1e-3f);
  EXPECT_EQ(text->text(), "<b>1,250</b>") << "the markup stays in the text";
  text->set_text("two\nlines");
  Step();
  EXPECT_NEAR(label->rect().width, 50, 1e-3f);
  EXPECT_NEAR(label->rect().height, 40, 1e-3f);
}

}  // namespace
