/*
 * Drives SnapScroll and ScrollPro inside a real canvas and scroll view, advancing simulated time
 * to check positions, arrows, tabs and log lines. The base fixture builds an inactive view with a
 * left-anchored row, and each test wakes it once its own parts are ready. The carousel fixture
 * adds pages, a layout and tabs before waking the view, because ScrollPro gathers its pages when
 * it is enabled. Run times are chosen to fall just before or after a delay or tween ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/ui/scrollers/scroll_pro.h"
#include "game/ui/scrollers/snap_scroll.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::ScrollRect;

RectTransform* MakeRect(const std::string& name, engine::Transform* parent) {
  return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
}

// A 1000-wide scroll view filling a 1000 x 500 screen, with a row anchored to its left edge.
class ScrollersTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Screen::Configure(1000, 500, 160);
    GameObject* c = GameObject::CreateWith<RectTransform>("Canvas");
    c->AddComponent<engine::Canvas>();
    view = MakeRect("Scroll View", c->transform());
    view->set_sizeDelta({1000, 500});
    view->gameObject()->SetActive(false);  // built as scene data, woken together below
    content = MakeRect("Content", view);
    // With anchors and pivot on the left edge, the row's anchored x is 0 at the start and goes
    // negative as later items come into view.
    content->set_anchorMin({0, 0.5f});
    content->set_anchorMax({0, 0.5f});
    content->set_pivot({0, 0.5f});
    content->set_sizeDelta({1000, 500});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->set_content(content);
    scroll->set_vertical(false);
  }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollersTest, SnapScrollCentresItemsAsFarAsTheRowAllows) {
  view->gameObject()->SetActive(true);
  auto* snap = view->gameObject()->AddComponent<SnapScroll>();
  snap->listContent = content;
  snap->listViewPort = view;
  snap->scroll = scroll;
  snap->maxItem = 10;
  snap->itemLength = 300;
  snap->itemSpace = 20;
  snap->SetupList();
  // Ten items of 300 and nine gaps of 20 make 3180; less the 1000-wide viewport, 2180 is left to
  // travel.
  EXPECT_EQ(snap->contentLength, 3180);
  EXPECT_EQ(content->sizeDelta(), engine::Vector2(3180, 500)) << "the height is kept";
  EXPECT_EQ(snap->viewPortLength, 1000);
  EXPECT_EQ(snap->contentMoveLength, 2180);

  // Item centres lie at 150 + 320 * item. Item 1, at 470, is within the first half viewport of 500
  // and clamps to 0; item 8, at 2710, is beyond 3180 - 500 = 2680 and clamps to 1. Items 4 and 7,
  // at 1430 and 2390, fall between and are really centred.
  const struct {
    int item;
    float target;
  } cases[] = {{0, 0.f}, {1, 0.f}, {4, (1430.f - 500.f) / 2180.f}, {7, (2390.f - 500.f) / 2180.f}, {8, 1.f}, {9, 1.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_FLOAT_EQ(snap->TargetFor(c.item), c.target);
    snap->UpdateScroll(c.item, false);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.target, 1e-5f);
  }

  // Animated: half a second with an overshoot, then at the target.
  snap->currentNumber = 4;
  // The loop above ended on item 9, so this scroll starts from position 1 and moves down to item
  // 4.
  snap->UpdateScroll(true);
  RunFor(0.1);
  EXPECT_LT(scroll->horizontalNormalizedPosition(), 1.f);
  EXPECT_GT(scroll->horizontalNormalizedPosition(), (1430.f - 500.f) / 2180.f) << "on its way down from 1";
  RunFor(0.45);
  // The two runs add up to 0.55 s, just over the tween's 0.5 s. Item 4's centre at 1430 then sits
  // at the viewport's middle, 500, which puts the row at -930.
  EXPECT_NEAR(content->anchoredPosition().x, -930.f, 0.05f);

  // A new choice while animating cancels the running scroll.
  snap->UpdateScroll(9, true);
  RunFor(0.1);
  snap->UpdateScroll(0, false);
  // Waits longer than the cancelled 0.5 s tween would have lasted, so a tween still running
  // towards item 9 would show up as a position other than 0.
  RunFor(0.6);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.f, 1e-5f);
}

TEST_F(ScrollersTest, SnapScrollArrowsSwitchOffAtTheEnds) {
  view->gameObject()->SetActive(true);
  auto* snap = view->gameObject()->AddComponent<SnapScroll>();
  auto* right = MakeRect("Right", view)->gameObject()->AddComponent<engine::Button>();
  auto* left = MakeRect("Left", view)->gameObject()->AddComponent<engine::Button>();
  snap->rightArrow = right;
  snap->leftArrow = left;
  // The row with a single item is both first and last, so both arrows go off. The last case is in
  // the middle of its row, where only the active flag can switch them off.
  const struct {
    int maxItem, current;
    bool active, right, left;
  } cases[] = {
      {5, 4, true, false, true},  {5, 0, true, true, false},   {5, 2, true, true, true},
      {1, 0, true, false, false}, {5, 2, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.maxItem << "/" << c.current << "/" << c.active);
    snap->maxItem = c.maxItem;
    snap->currentNumber = c.current;
    snap->SetActiveArrowBtn(c.active);
    EXPECT_EQ(right->interactable(), c.right);
    EXPECT_EQ(left->interactable(), c.left);
  }
}

class ScrollProTest : public ScrollersTest {
 protected:
  // Pages of the screen's size laid out by a row that fits its content, and one tab per page.
  ScrollPro* Build(int pageCount) {
    // With size control and forced expansion off, the pages keep their own 1000 width, and the
    // fitter widens the content to their sum: 2000 for two pages.
    auto* row = content->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    row->set_childControlWidth(false);
    row->set_childControlHeight(false);
    row->set_childForceExpandWidth(false);
    row->set_childForceExpandHeight(false);
    content->gameObject()->AddComponent<engine::ContentSizeFitter>()->set_horizontalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < pageCount; ++i) pages.push_back(MakeRect("Page" + std::to_string(i), content));
    for (RectTransform* p : pages) p->set_sizeDelta({1000, 500});
    auto* pro = view->gameObject()->AddComponent<ScrollPro>();
    // Set before the view wakes, because enabling the carousel starts the first wait with this
    // delay.
    pro->_delayNextItem = 2.f;
    for (int i = 0; i < pageCount; ++i) {
      RectTransform* tab = MakeRect("Tab" + std::to_string(i), view);
      // The order of creation matters: UpdateTabs switches child 1, so the marker has to come
      // second.
      MakeRect("Dot", tab);
      MakeRect("Marker", tab);
      pro->_tabs.emplace_back(tab->gameObject());
    }
    // Waking comes last so that OnEnable finds the pages in place; the step then gives the layout
    // a frame to position them.
    view->gameObject()->SetActive(true);
    Step();
    return pro;
  }
  std::vector<bool> Markers(const ScrollPro* pro) const {
    std::vector<bool> out;
    for (const auto& tab : pro->_tabs) out.push_back(tab->transform()->GetChild(1)->gameObject()->activeSelf());
    return out;
  }
  std::vector<RectTransform*> pages;
};

TEST_F(ScrollProTest, TheCarouselAlternatesBetweenItsFirstTwoPagesAfterEachDelay) {
  ScrollPro* pro = Build(2);
  EXPECT_EQ(content->rect().width, 2000) << "the row fits its pages";
  EXPECT_EQ(pro->SnapTarget(1), -1000);
  // Stops just short of the 2 s delay; the next 0.3 s covers both the advance and the 0.1 s snap.
  RunFor(1.9);
  EXPECT_EQ(content->anchoredPosition().x, 0);
  RunFor(0.3);
  EXPECT_EQ(pro->_currentItem, 1);
  EXPECT_NEAR(content->anchoredPosition().x, -1000, 1e-3f);
  EXPECT_EQ(Markers(pro), (std::vector<bool>{false, true}));
  RunFor(2);
  EXPECT_EQ(pro->_currentItem, 0);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
  EXPECT_EQ(Markers(pro), (std::vector<bool>{true, false}));
  const auto messages = log.Messages();
  // One wait starts on enabling and one after each of the two advances, while the third is still
  // pending and has not logged its end.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "START"), 3);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "END"), 2);
}

TEST_F(ScrollProTest, AHiddenSecondPageKeepsTheCarouselOnTheFirst) {
  ScrollPro* pro = Build(2);
  pages[1]->gameObject()->SetActive(false);
  // Long enough for two advances, both of which find page 1 inactive and stay on page 0.
  RunFor(4.2);
  EXPECT_EQ(pro->_currentItem, 0);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
  EXPECT_FALSE(pro->_tabs[1]->activeSelf()) << "the hidden page's tab goes too";
  EXPECT_TRUE(pro->_tabs[0]->activeSelf());
}

TEST_F(ScrollProTest, ADragPausesTheCarouselAndSnapsToTheNearestPage) {
  ScrollPro* pro = Build(3);
  RunFor(1.0);
  engine::ExecuteEvents::BeginDrag(view->gameObject(), {{900, 250}, 0});
  EXPECT_TRUE(log.Contains("STOP"));
  // The pointer moves 700 to the left and the content follows to -700. Page 1's centre is then at
  // 800 and page 0's at -200, so page 1 is nearer to the view's centre at 500.
  engine::ExecuteEvents::Drag(view->gameObject(), {{200, 250}, 0});
  RunFor(1.5);  // held past the time the carousel would have moved
  EXPECT_EQ(pro->_currentItem, 1) << "the page nearest the view's centre";
  EXPECT_NEAR(content->anchoredPosition().x, -700, 1e-3f);
  engine::ExecuteEvents::EndDrag(view->gameObject(), {{200, 250}, 0});
  RunFor(0.2);
  EXPECT_NEAR(content->anchoredPosition().x, -1000, 1e-3f);
  EXPECT_EQ(Markers(pro), (std::vector<bool>{false, true, false}));
  // From page 1 the carousel goes back to page 0, a full delay after the drag ended.
  RunFor(1.7);
  // Only 1.9 s have passed since the release, less than the 2 s delay; the next 0.3 s crosses it.
  EXPECT_EQ(pro->_currentItem, 1);
  RunFor(0.3);
  EXPECT_EQ(pro->_currentItem, 0);
}

TEST_F(ScrollProTest, PastTheLastPageTheCarouselStartsAgain) {
  ScrollPro* pro = Build(3);
  // Dragged to the last page, the next advance goes back to the first rather than past the end.
  engine::ExecuteEvents::BeginDrag(view->gameObject(), {{900, 250}, 0});
  // A pull of 2000 brings the three-page row to its far end, with page 2 centred. The step before
  // the release lets the scroll callback make that page current, which is the page the release
  // snaps to.
  engine::ExecuteEvents::Drag(view->gameObject(), {{-1100, 250}, 0});
  Step();
  engine::ExecuteEvents::EndDrag(view->gameObject(), {{-1100, 250}, 0});
  EXPECT_EQ(pro->_currentItem, 2);
  RunFor(2.2);
  EXPECT_EQ(pro->_currentItem, 0);
  EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-3f);
}

}  // namespace
}  // namespace game
