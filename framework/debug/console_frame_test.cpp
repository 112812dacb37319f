/*
 * Plays taps, key presses and button clicks into a running engine and reads back what the
 * console's controller, tabs and folding blocks did. The fixture writes a settings asset, a test
 * may rewrite it or turn the screen, and only then builds the overlay from its template. Simulated
 * input takes effect in the frame that Touch or PressKey steps, so state is read after the call
 * and waits between taps allow for that frame. Tap timing and tap position run as parameterised
 * suites. The tab and fold tests build small trees by hand instead of using the template.
 */
#include "framework/debug/console_frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "framework/debug/console_frame_test_support.h"

namespace tarn::testing {
namespace {

// Touch steps a frame itself, so waiting gap - kFrame before it puts two taps exactly gap seconds
// apart: 0.5 is about 0.483 of waiting plus one frame.
constexpr double kFrame = 1.0 / 60.0;

// One gesture: the gaps between taps in seconds, and whether the panel ends open with how many taps
// counted.
struct GestureCase {
  std::string name;
  // One value fewer than there are taps: {0.5, 0.9} is three taps.
  std::vector<double> gaps;  // before the 2nd, 3rd, ... tap
  bool opens;
  // Zero in the rows that open, because opening resets the count.
  int countAfter;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
  // instead of its raw bytes.
  friend void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }
};

class GestureTest : public ConsoleTest, public ::testing::WithParamInterface<GestureCase> {
 protected:
  // Taps the top-left box, waiting the gaps between taps in unscaled time.
  void Gesture(const std::vector<double>& gaps) {
    // Inside the default top-left box on the fixture's 1080 x 2400 screen: x is below 151.2, and
    // y, counted from the bottom, is above 2064.
    Touch(20, 2390);
    for (double gap : gaps) {
      RunFor(gap - kFrame);
      Touch(20, 2390);
    }
  }
};

TEST_P(GestureTest, TapsInTheCornerCountWithinTheirWindow) {
  MakeOverlay();
  RunFor(1);
  Gesture(GetParam().gaps);
  EXPECT_EQ(controller()->IsPanelOpen(), GetParam().opens);
  EXPECT_EQ(controller()->tapCount(), GetParam().countAfter);
}

// The window is 0.9 s and runs from the previous tap, not from the first: gaps of 0.5 and 0.9 span
// 1.4 s and still open. With 0.5 and 0.95 the third tap is late and counts as 1. With 1.2, 0.2,
// 0.2 the second tap starts over at 1, the next makes 2 and the fourth makes 3, which opens the
// panel and leaves the count at 0.
INSTANTIATE_TEST_SUITE_P(Gestures, GestureTest,
                         ::testing::Values(GestureCase{"GapsOfHalfASecondAndTheWholeWindowOpen", {0.5, 0.9}, true, 0},
                                           GestureCase{"AGapPastTheWindowStartsTheCountAgain", {0.5, 0.95}, false, 1},
                                           GestureCase{"TwoTapsAreNotEnough", {0.3}, false, 2},
                                           GestureCase{"ALateSecondTapCountsAsTheFirstOfANewGesture", {1.2, 0.2, 0.2}, true, 0}),
                         [](const auto& info) { return info.param.name; });

// Where a single tap lands, and whether it counts towards the gesture.
struct TapPlace {
  std::string name;
  ActivationCorner corner;
  float x;
  float y;
  // Read through tapCount after one tap on a fresh overlay, so it stands for exactly 1 or 0.
  bool counts;
  friend void PrintTo(const TapPlace& p, std::ostream* os) { *os << p.name; }
};

class CornerTest : public ConsoleTest, public ::testing::WithParamInterface<TapPlace> {};

TEST_P(CornerTest, OnlyTapsInsideTheTopCornerBoxCount) {
  MakeOverlay();
  // Set after the overlay's first frame, so the controller has to read the corner when the tap
  // comes, not once at creation.
  controller()->activationCorner = GetParam().corner;
  Touch(GetParam().x, GetParam().y);
  EXPECT_EQ(controller()->tapCount(), GetParam().counts ? 1 : 0);
}

// The box is 14% of 1080 x 2400: x up to 151.2 (from 928.8 on the right), y from 2064 up.
INSTANTIATE_TEST_SUITE_P(Places, CornerTest,
                         ::testing::Values(TapPlace{"OnTheLowerEdge", ActivationCorner::TopLeft, 100, 2064, true},
                                           TapPlace{"JustBelowTheBox", ActivationCorner::TopLeft, 100, 2063.5f, false},
                                           TapPlace{"RightOfTheLeftBox", ActivationCorner::TopLeft, 152, 2300, false},
                                           TapPlace{"InTheRightBox", ActivationCorner::TopRight, 1000, 2300, true},
                                           TapPlace{"LeftOfTheRightBox", ActivationCorner::TopRight, 900, 2300, false},
                                           TapPlace{"BottomLeft", ActivationCorner::TopLeft, 10, 10, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ConsoleTest, ATapSoonAfterClosingIsIgnoredAndCountsTowardsNothing) {
  MakeOverlay();
  PressKey(engine::KeyCode::F10);
  ASSERT_TRUE(controller()->IsPanelOpen());
  // Longer than the 0.25 s cooldown, so the opening press has no bearing on the closing one.
  RunFor(0.5);
  PressKey(engine::KeyCode::F10);
  ASSERT_FALSE(controller()->IsPanelOpen());
  // With the frame Touch steps, the tap lands 0.2 s after closing, inside the 0.25 s cooldown.
  RunFor(0.2 - kFrame);
  Touch(20, 2390);
  EXPECT_EQ(controller()->tapCount(), 0);
  // The next tap comes about 0.32 s after closing, so the cooldown is over, yet it is still well
  // within 0.9 s of the ignored tap. Had that one counted, the second tap below would already open
  // the panel.
  RunFor(0.1);
  Touch(20, 2390);
  Touch(20, 2390);
  EXPECT_FALSE(controller()->IsPanelOpen()) << "the ignored tap was not the first of three";
  Touch(20, 2390);
  EXPECT_TRUE(controller()->IsPanelOpen());
}

TEST_F(ConsoleTest, TapsWhileOpenDoNothingAndF10Closes) {
  MakeOverlay();
  controller()->OpenPanel();
  ASSERT_TRUE(controller()->IsPanelOpen());
  // Lets the cooldown run out, so the taps below are ignored because the panel is open and for no
  // other reason.
  RunFor(1);
  // One tap more than the gesture needs, so a full gesture fits in whichever tap is taken as its
  // first.
  for (int i = 0; i < 4; ++i) Touch(20, 2390);
  EXPECT_EQ(controller()->tapCount(), 0);
  EXPECT_TRUE(controller()->IsPanelOpen());
  PressKey(engine::KeyCode::F10);
  EXPECT_FALSE(controller()->IsPanelOpen());
}

TEST_F(ConsoleTest, TheCloseButtonClosesThePanel) {
  MakeOverlay();
  controller()->OpenPanel();
  // Invokes the button's click event directly; this checks the binding to the controller, not
  // whether a touch reaches the button.
  Click(Get<engine::Button>(std::string(kPanel) + "/Close"));
  EXPECT_FALSE(controller()->IsPanelOpen());
}

// A player's build: the preset is Off, so neither the gesture, nor the key, nor a direct call opens it.
TEST_F(ConsoleTest, WithoutTheDebugPresetTheConsoleNeverOpens) {
  // Replaces the settings SetUp wrote, before the overlay is made. The value 3 is the Off preset.
  WriteSettings({{"debug_Preset", 3}});
  MakeOverlay();
  RunFor(1);
  // Three taps a little over 0.2 s apart would open the panel under the fixture's default preset.
  for (int i = 0; i < 3; ++i) {
    Touch(20, 2390);
    RunFor(0.2);
  }
  EXPECT_FALSE(controller()->IsPanelOpen());
  PressKey(engine::KeyCode::F10);
  EXPECT_FALSE(controller()->IsPanelOpen());
  controller()->OpenPanel();
  EXPECT_FALSE(controller()->IsPanelOpen());
  EXPECT_EQ(controller()->tapCount(), 0);
  // Holds for a test program built without TARN_DEBUG_BUILD, since a debug build may open the
  // console whatever the preset says.
  EXPECT_FALSE(DebugConsoleAccess::IsOpeningAllowed());
}

TEST_F(ConsoleTest, WithoutTheSettingsAssetTheConsoleNeverOpens) {
  // SetUp has already written this file, so it must be deleted to get the case of no settings at
  // all.
  std::filesystem::remove(assets.path() / "Configs SO.json");
  MakeOverlay();
  PressKey(engine::KeyCode::F10);
  EXPECT_FALSE(controller()->IsPanelOpen());
}

TEST_F(ConsoleTest, KeepingLandscapeSwapsTheReferenceResolutionAndClosingLeavesTheScreenAlone) {
  WriteSettings({{"debugUi_KeepLandscape", true}});
  // Keeping landscape takes both the setting and a screen that is landscape now, so SetUp's
  // portrait size and orientation are both replaced.
  engine::Screen::Configure(2400, 1080, 420);
  engine::Screen::set_orientation(engine::ScreenOrientation::LandscapeLeft);
  MakeOverlay();
  auto* scaler = Get<engine::CanvasScaler>("Debug Overlay Canvas/Canvas");
  ASSERT_NE(scaler, nullptr);
  controller()->OpenPanel();
  EXPECT_TRUE(controller()->keepLandscapeSession());
  // The template's 1080 x 1920 with its sides exchanged; closing must put it back, as the last
  // checks show.
  EXPECT_EQ(scaler->referenceResolution(), (engine::Vector2{1920, 1080}));
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
  controller()->OnClickCloseBtn();
  EXPECT_FALSE(controller()->keepLandscapeSession());
  EXPECT_EQ(scaler->referenceResolution(), (engine::Vector2{1080, 1920}));
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);
}

TEST_F(ConsoleTest, WithoutKeepingLandscapeTheConsoleIsPortraitAndClosingTurnsBack) {
  engine::Screen::Configure(2400, 1080, 420);
  engine::Screen::set_orientation(engine::ScreenOrientation::LandscapeRight);
  MakeOverlay();
  controller()->OpenPanel();
  EXPECT_FALSE(controller()->keepLandscapeSession());
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::Portrait);
  // The size is portrait by now, so the return to LandscapeRight can only come from the
  // orientation remembered from before.
  engine::Screen::Configure(1080, 2400, 420);  // the phone turns
  controller()->OnClickCloseBtn();
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeRight);
}

TEST_F(ConsoleTest, APanelMissingFromTheTreeIsWarnedAboutOnceAndLeavesTheControllerInert) {
  auto* root = engine::GameObject::CreateWith<engine::RectTransform>("Debug Overlay Canvas");
  auto* c = root->AddComponent<ActivePanelDebugController>();
  // Three frames and the OpenPanel call each give the controller a chance to warn, and the log
  // must still hold one message. The whole list is compared, so an unrelated message fails the
  // test too.
  Step(3);
  c->OpenPanel();
  EXPECT_FALSE(c->IsPanelOpen());
  EXPECT_EQ(log.Messages(), std::vector<std::string>{std::string(ActivePanelDebugController::kMissingPanelWarning)});
  // Found once it appears, anywhere below the root.
  auto* holder = engine::GameObject::CreateWith<engine::RectTransform>("Elsewhere", root->transform());
  engine::GameObject::CreateWith<engine::RectTransform>("Flow + Tracking panel", holder->transform());
  Step();
  c->OpenPanel();
  EXPECT_TRUE(c->IsPanelOpen());
}

TEST_F(ConsoleTest, TheRuntimeModeHidesTheTabsAndShowsOnlyTheConsolePage) {
  MakeOverlay();
  controller()->OpenPanel();
  EXPECT_FALSE(Find(std::string(kPanel) + "/Tabs")->activeSelf());
  // Checks the whole chain of parents, whereas the tab row above is checked by its own flag.
  EXPECT_TRUE(Find(kPage)->activeInHierarchy());
}

TEST_F(ConsoleTest, SelectingATabEnlargesItsButtonAndShowsOnlyItsPanel) {
  auto* root = engine::GameObject::CreateWith<engine::RectTransform>("Tabs root");
  auto* buttons = engine::GameObject::CreateWith<engine::RectTransform>("Buttons", root->transform());
  auto* pages = engine::GameObject::CreateWith<engine::RectTransform>("Pages", root->transform());
  // Buttons and pages are paired by their position under each parent, which is what Select takes.
  for (const char* name : {"A", "B", "C"}) {
    engine::GameObject::CreateWith<engine::RectTransform>(name, buttons->transform());
    engine::GameObject::CreateWith<engine::RectTransform>(name, pages->transform());
  }
  // The root is inactive while the component is added and its two parents are set, so both are in
  // place when SetActive(true) brings it to life.
  root->SetActive(false);
  auto* tabs = root->AddComponent<SelectPanels>();
  tabs->BtnsParent = buttons->transform();
  tabs->PanelsParent = pages->transform();
  root->SetActive(true);
  Step();  // the first frame selects panel 0
  EXPECT_TRUE(pages->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FALSE(pages->transform()->GetChild(1)->gameObject()->activeSelf());
  tabs->Select(2);
  std::vector<float> scales;
  std::vector<bool> shown;
  for (int i = 0; i < 3; ++i) {
    scales.push_back(buttons->transform()->GetChild(i)->localScale().x);
    shown.push_back(pages->transform()->GetChild(i)->gameObject()->activeSelf());
  }
  // The selected button stands at full scale and the others at 0.8. Page A, shown by the first
  // frame, must be hidden again.
  EXPECT_EQ(scales, (std::vector<float>{0.8f, 0.8f, 1.f}));
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true}));
}

class CollapAreaTest : public ConsoleTest {
 protected:
  // A block with a title button (when asked) and two content children, under a rebuild parent.
  CollapArea* Block(bool withTitle, bool startExpanded) {
    auto* parent = engine::GameObject::CreateWith<engine::RectTransform>("Parent");
    rebuild = parent->AddComponent<LayoutRebuildParent>();
    auto* block = engine::GameObject::CreateWith<engine::RectTransform>("Block", parent->transform());
    if (withTitle) {
      auto* title = engine::GameObject::CreateWith<engine::RectTransform>("Title", block->transform());
      title->AddComponent<engine::Image>();
      titleButton = title->AddComponent<engine::Button>();
    }
    a = engine::GameObject::CreateWith<engine::RectTransform>("A", block->transform());
    b = engine::GameObject::CreateWith<engine::RectTransform>("B", block->transform());
    block->SetActive(false);
    auto* area = block->AddComponent<CollapArea>();
    // Null when no title was asked for. layoutRebuildParent is left unset on purpose of the check:
    // the block must find the one on Parent by itself.
    area->TitleBtn = titleButton;
    area->startExpanded = startExpanded;
    block->SetActive(true);
    // Runs the first frame's layout refresh, so a dirty mark seen later comes from the test's own
    // fold.
    Step();
    return area;
  }
  // Filled by Block and only borrowed; the engine owns the objects.
  LayoutRebuildParent* rebuild = nullptr;
  engine::Button* titleButton = nullptr;
  engine::GameObject* a = nullptr;
  engine::GameObject* b = nullptr;
};

TEST_F(CollapAreaTest, TheTitleButtonFoldsAndUnfoldsTheContentButNeverItself) {
  CollapArea* area = Block(true, true);
  EXPECT_TRUE(area->IsExpanded());
  EXPECT_TRUE(a->activeSelf());
  Click(titleButton);
  EXPECT_FALSE(area->IsExpanded());
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(titleButton->gameObject()->activeSelf());
  EXPECT_TRUE(rebuild->dirty()) << "a fold asks for the layout again";
  // The refresh happens late in the frame and clears the mark, so several folds in one frame would
  // share one rebuild.
  Step();
  EXPECT_FALSE(rebuild->dirty());
  area->SetExpanded(true);
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(titleButton->onClick().Count(), 1u) << "bound once";
}

TEST_F(CollapAreaTest, WithoutATitleButtonTheBlockStaysFolded) {
  CollapArea* area = Block(false, true);
  EXPECT_FALSE(a->activeSelf()) << "expanded, but with no title the content is hidden";
  area->Toggle();
  EXPECT_FALSE(area->IsExpanded());
  // Both toggles must end folded, this second one starting from an explicit expand, and the
  // content is hidden at both checks.
  area->SetExpanded(true);
  area->Toggle();
  EXPECT_FALSE(area->IsExpanded());
  EXPECT_FALSE(a->activeSelf());
}

TEST(DebugSectionBaseTest, AThrowingDebugTextReadsAsAFailedRead) {
  // The return type is spelled out because a lambda that only throws would deduce void and not
  // convert to a function giving a string. No engine is needed, as SafeDebugText is static.
  EXPECT_EQ(DebugSectionBase::SafeDebugText([]() -> std::string { throw std::runtime_error("core gone"); }),
            "[debug read failed] core gone");
  EXPECT_EQ(DebugSectionBase::SafeDebugText([] { return std::string("fine"); }), "fine");
}

TEST_F(ConsoleTest, TheOverlayOutlivesSceneLoadsAndOpensWithEverySection) {
  // An empty scene is enough: loading it replaces the current one, and the overlay must survive
  // that.
  engine::SceneManager::RegisterScene("Other", [] {});
  MakeOverlay();
  EXPECT_FALSE(controller()->IsPanelOpen()) << "hidden from the first frame";
  engine::SceneManager::LoadScene("Other");
  Step(2);
  ASSERT_NE(Find("Debug Overlay Canvas"), nullptr);
  PressKey(engine::KeyCode::F10);
  ASSERT_TRUE(controller()->IsPanelOpen());
  // One text from each of four sections shows that their blocks came out of the template and were
  // filled. No Adjust manager is made here, hence the missing-instance text.
  EXPECT_EQ(TextAt(std::string(kPage) + "/Tracking system/Body/Title"), "Tracking system");
  EXPECT_EQ(TextAt(std::string(kPage) + "/Diagnostics/Body/Title"), "Diagnostics system");
  EXPECT_EQ(TextAt(std::string(kPage) + "/Adjust/Body/Summary"), "AdjustManager instance missing.");
  EXPECT_EQ(TextAt(std::string(kPage) + "/Build device network/Body/Title"), "Build / device / network");
  // Other log lines are tolerated; the streamed line names the one that failed.
  for (const auto& line : log.Messages()) EXPECT_EQ(line.find("[SceneFile]"), std::string::npos) << line;
}

}  // namespace
}  // namespace tarn::testing
