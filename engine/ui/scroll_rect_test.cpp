#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::ExecuteEvents;
using engine::GameObject;
using engine::PointerEventData;
using engine::RectTransform;
using engine::ScrollRect;
using engine::Vector2;

// A horizontal list as the garage builds it: a 1000-wide viewport at the screen's centre and a row
// anchored to its left edge, moved by its anchored x.
class ScrollRectTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Screen::Configure(2000, 1000, 160);
    GameObject* c = GameObject::CreateWith<RectTransform>("Canvas");
    c->AddComponent<engine::Canvas>();
    auto* canvas = static_cast<RectTransform*>(c->transform());
    GameObject* viewGo = GameObject::CreateWith<RectTransform>("Scroll View", canvas);
    view = static_cast<RectTransform*>(viewGo->transform());
    view->set_sizeDelta({1000, 300});
    content = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Content", view)->transform());
    content->set_anchorMin({0, 0.5f});
    content->set_anchorMax({0, 0.5f});
    content->set_pivot({0, 0.5f});
    content->set_sizeDelta({3180, 300});
    scroll = viewGo->AddComponent<ScrollRect>();
    scroll->set_content(content);
    scroll->set_vertical(false);
    scroll->set_inertia(false);
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsTheHiddenLengthOfTheContent) {
  // 3180 - 1000 = 2180 of the row is hidden at any time.
  const struct {
    float normalized;
    float anchoredX;
  } cases[] = {{0.f, 0.f}, {1.f, -2180.f}, {930.f / 2180.f, -930.f}, {0.5f, -1090.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.normalized);
    scroll->set_horizontalNormalizedPosition(c.normalized);
    EXPECT_NEAR(content->anchoredPosition().x, c.anchoredX, 1e-2f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.normalized, 1e-5f);
  }
  // Content no wider than the view cannot scroll: it reads 0 or 1 by which side sticks out.
  content->set_sizeDelta({800, 300});
  content->set_anchoredPosition({0, 0});
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.f);
  content->set_anchoredPosition({-10, 0});
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 1.f);
}

TEST_F(ScrollRectTest, TheReadingFollowsTheContentsSizeAndScaleFrameAfterFrame) {
  // The hidden length is worked out again only when something it depends on changed: each change
  // here must show at once, with the same row left in place in between.
  scroll->set_horizontalNormalizedPosition(0.5f);
  Step();
  ASSERT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
  content->set_sizeDelta({2090, 300});  // hidden 1090
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.f, 1e-5f);
  Step();
  content->set_sizeDelta({3180, 300});
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
  Step();
  content->set_localScale({2, 1, 1});  // hidden 6360 - 1000
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1090.f / 5360.f, 1e-5f);
  Step();
  content->set_localScale({1, 1, 1});
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-5f);
}

TEST_F(ScrollRectTest, ChangesAreReportedOncePerFrameWithTheNewPosition) {
  std::vector<float> reported;
  scroll->onValueChanged().Add([&](Vector2 p) { reported.push_back(p.x); });
  Step();
  EXPECT_TRUE(reported.empty()) << "nothing moved";
  scroll->set_horizontalNormalizedPosition(0.25f);
  scroll->set_horizontalNormalizedPosition(0.5f);
  Step();
  Step();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NEAR(reported[0], 0.5f, 1e-5f);
}

TEST_F(ScrollRectTest, DragsFollowThePointerWithinTheBoundsTheMovementAllows) {
  const struct {
    const char* name;
    ScrollRect::MovementType type;
    float dragBy;
    float expectedX;
  } cases[] = {
      {"within bounds", ScrollRect::MovementType::Clamped, -300, -300},
      {"clamped at the left end", ScrollRect::MovementType::Clamped, 200, 0},
      {"unrestricted", ScrollRect::MovementType::Unrestricted, 200, 200},
      // Elastic: 200 past the end moves (1 - 1 / (200 * 0.55 / 1000 + 1)) * 1000 = 99.1 only.
      {"elastic rubber band", ScrollRect::MovementType::Elastic, 200, 99.0991f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    content->set_anchoredPosition({0, 0});
    scroll->set_movementType(c.type);
    ExecuteEvents::BeginDrag(view->gameObject(), PointerEventData{{1000, 500}, 0});
    ExecuteEvents::Drag(view->gameObject(), PointerEventData{{1000 + c.dragBy / 2, 500}, 0});
    ExecuteEvents::Drag(view->gameObject(), PointerEventData{{1000 + c.dragBy, 500}, 0});
    EXPECT_NEAR(content->anchoredPosition().x, c.expectedX, 1e-2f);
    EXPECT_EQ(content->anchoredPosition().y, 0.f) << "a horizontal list does not move vertically";
    ExecuteEvents::EndDrag(view->gameObject(), PointerEventData{{1000 + c.dragBy, 500}, 0});
    EXPECT_FALSE(scroll->dragging());
  }
}

TEST_F(ScrollRectTest, ReleasedContentCoastsAndSpringsBackOnUnscaledTime) {
  engine::Time::set_timeScale(0.f);  // the list still moves while the game is paused
  scroll->set_inertia(true);
  scroll->set_movementType(ScrollRect::MovementType::Elastic);
  content->set_anchoredPosition({-1000, 0});
  scroll->set_velocity({-600, 0});
  Step();
  const float afterOne = content->anchoredPosition().x;
  EXPECT_LT(afterOne, -1000.f);
  EXPECT_GT(scroll->velocity().x, -600.f) << "the speed decays";
  scroll->StopMovement();
  Step();
  EXPECT_EQ(content->anchoredPosition().x, afterOne);

  content->set_anchoredPosition({150, 0});  // pulled past the left end
  RunFor(1.0);
  EXPECT_NEAR(content->anchoredPosition().x, 0.f, 0.5f);
}

}  // namespace
