/*
 * Drives the text viewer and the option picker through a console overlay and checks the texts,
 * colors, active flags and callback counts that result. Two fixtures build the overlay, open the
 * panel and keep a pointer to the modal under test; the tests then call its public methods, press
 * buttons with Click and let time pass with RunFor. Several tests open or render the same modal
 * more than once, because what carries over from one use to the next (pending callbacks, cloned
 * buttons, bound handlers) is part of what they pin down.
 */
#include "framework/debug/detail_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/debug/console_frame_test_support.h"
#include "framework/debug/option_picker.h"

namespace tarn::testing {
namespace {

using Base = DebugSectionBase;

// Fixture that holds the overlay's viewer in v. The base SetUp must run first, then the overlay is
// made and the panel opened, and only then is the viewer fetched. A null viewer fails the fatal
// assertion in SetUp, and GoogleTest then skips the test body, so the tests dereference v without
// a check.
class DetailViewerTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    MakeOverlay();
    controller()->OpenPanel();
    v = viewer();
    ASSERT_NE(v, nullptr);
  }
  std::string Title() const { return v->titleText->text(); }
  std::string Body() const { return v->bodyText->text(); }
  // Collects the buttons in child order, hidden ones included, so that index i matches the i-th id
  // given to the last render. A child without a Button would appear as a null entry rather than
  // shift the later ones.
  std::vector<engine::Button*> KeyButtons() const {
    std::vector<engine::Button*> out;
    for (engine::Transform* child : v->customKeysRoot->children())
      out.push_back(child->gameObject()->GetComponent<engine::Button>());
    return out;
  }
  DebugDetailViewer* v = nullptr;
};

// Empty title and body fall back to the idle title and the empty marker. A plain view shows
// neither control row, so both must be inactive even though the viewer itself is open.
TEST_F(DetailViewerTest, APlainViewWithNothingToShowSaysSo) {
  v->Open("", "");
  EXPECT_TRUE(v->IsOpen());
  EXPECT_EQ(Title(), "Viewer");
  EXPECT_EQ(Body(), "(EMPTY)");
  EXPECT_FALSE(v->trackingAreaRoot->activeSelf());
  EXPECT_FALSE(v->modeRow->activeSelf());
  v->Close();
  EXPECT_FALSE(v->IsOpen());
}

// The counter follows one close callback through the ways a tracking view can end. Opening a plain
// view over it raises the count to 1, and the later Close leaves it at 1 because the callback is
// already spent.
TEST_F(DetailViewerTest, ReplacingTheTrackingViewRunsItsCloseCallbackExactlyOnce) {
  int closed = 0;
  v->OpenTrackingViewer("T", [](bool) { return std::string("rows"); }, false, nullptr, [&] { ++closed; });
  EXPECT_TRUE(v->IsTrackingViewerOpen());
  EXPECT_EQ(Title(), "T");
  v->Open("Plain", "text");
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(v->IsTrackingViewerOpen());
  v->Close();
  EXPECT_EQ(closed, 1);

  // An empty title has a different fallback here than in a plain view, while an empty result from
  // the builder reads the same as an empty plain body.
  v->OpenTrackingViewer("", [](bool) { return std::string(); }, false, nullptr, [&] { ++closed; });
  EXPECT_EQ(Title(), "Tracking Viewer");
  EXPECT_EQ(Body(), "(EMPTY)");
  v->RenderConfigViewer("Config", "doc", false, "", {}, {}, "remote", "overview", "", nullptr);
  EXPECT_EQ(closed, 1) << "the configuration render drops a pending close without running it";
  v->Close();
  EXPECT_EQ(closed, 1);
}

// The toggle starts at true, so opening builds the body once with true and reports no change.
// Setting it to false afterwards must do both: report false to the callback and build the body a
// second time, which makes builds {true, false}.
TEST_F(DetailViewerTest, OnlyTheTestersFlipOfTheExplanationToggleReachesTheCallback) {
  std::vector<bool> changes;
  std::vector<bool> builds;
  v->OpenTrackingViewer("T", [&](bool describe) {
    builds.push_back(describe);
    return std::string(describe ? "explained" : "plain");
  }, true, [&](bool value) { changes.push_back(value); }, nullptr);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(builds, std::vector<bool>{true});
  EXPECT_EQ(Body(), "explained");
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Viewer/Modal/Tracking/Explanation/Label"), "Show Explanation");
  v->trackingDescriptionToggle->set_isOn(false);
  EXPECT_EQ(changes, std::vector<bool>{false});
  EXPECT_EQ(builds, (std::vector<bool>{true, false}));
  EXPECT_EQ(Body(), "plain");
}

// A second press restarts the wait. The presses come at 0 and 1.0 s; at 2.4 s the first wait would
// be long over, but only 1.4 s have passed since the second, so the label still holds. At 2.6 s,
// 1.6 s after the last press, it has changed back.
TEST_F(DetailViewerTest, TheCopyLabelHoldsForOneAndAHalfSecondsAfterTheLastPress) {
  v->OpenTrackingViewer("T", [](bool) { return std::string("x"); }, false, nullptr, nullptr);
  // The last argument is a do-nothing copy action instead of nullptr, since the copy button is
  // hidden when it has no action.
  v->ConfigureTrackingFilters("all", "All Tracking", "Request Flow", "Action Flow", "", "", false, false, nullptr,
                              nullptr, nullptr, nullptr, nullptr, nullptr, [] {});
  engine::Button* copy = v->trackingFilterCopyButton.get();
  v->ShowTrackingCopyFeedback();
  EXPECT_EQ(Base::ButtonLabel(copy), "Copied to clipboard");
  RunFor(1.0);
  v->ShowTrackingCopyFeedback();
  RunFor(1.4);
  EXPECT_EQ(Base::ButtonLabel(copy), "Copied to clipboard");
  RunFor(0.2);
  EXPECT_EQ(Base::ButtonLabel(copy), "Copy");
}

// The mode id "request" selects the button that carries the second mode label. The detail row and
// its secondary button have separate visibility flags, so the row can be shown with that button
// hidden, and a hidden button still gets its label.
TEST_F(DetailViewerTest, TrackingFiltersLabelBindAndHighlightTheirButtons) {
  int pressed = 0;
  v->OpenTrackingViewer("T", [](bool) { return std::string("x"); }, false, nullptr, nullptr);
  v->ConfigureTrackingFilters("request", "All Tracking", "Request Flow", "Action Flow", "Channel: All", "", true, false,
                              nullptr, [&] { ++pressed; }, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Base::ButtonLabel(v->trackingFilterPosButton.get()), "Request Flow");
  EXPECT_EQ(Base::ButtonLabel(v->trackingFilterSecondaryButton.get()), "-") << "an empty label reads -";
  EXPECT_TRUE(v->trackingFilterDetailRow->activeSelf());
  EXPECT_FALSE(v->trackingFilterSecondaryButton->gameObject()->activeSelf());
  EXPECT_FALSE(v->trackingFilterCopyButton->gameObject()->activeSelf()) << "no copy action, no copy button";
  auto color = [](engine::Button* b) { return b->gameObject()->GetComponent<engine::Image>()->color(); };
  EXPECT_EQ(color(v->trackingFilterPosButton.get()), DebugDetailViewer::SelectedButtonColor);
  EXPECT_EQ(color(v->trackingAllTrackingButton.get()), DebugDetailViewer::NormalButtonColor);
  Click(v->trackingFilterPosButton.get());
  Click(v->trackingAllTrackingButton.get());  // bound to nothing: does nothing
  EXPECT_EQ(pressed, 1);
}

// The row grows from 2 buttons to 5 and never shrinks: a later render with one id keeps the 5 and
// hides 4. Only one label is passed each time, so index 0 reads "Label A" and index 3 falls back
// to its id "d".
TEST_F(DetailViewerTest, KeyButtonsAreClonedFromTheFirstAndHiddenWhenNotNeeded) {
  std::vector<std::string> chosen;
  auto render = [&](std::vector<std::string> ids, std::string_view selected) {
    v->RenderConfigViewer("Config", "body", true, "Keys", ids, {"Label A"}, "cache", "custom", selected,
                          [&](const std::string& id) { chosen.push_back(id); });
  };
  render({"a", "b"}, "");
  ASSERT_EQ(KeyButtons().size(), 2u);
  render({"a", "b", "c", "d", "e"}, "c");
  std::vector<engine::Button*> keys = KeyButtons();
  ASSERT_EQ(keys.size(), 5u) << "3 clones";
  std::vector<std::string> names;
  for (auto* key : keys) {
    names.push_back(key->gameObject()->name());
    EXPECT_TRUE(key->gameObject()->activeSelf());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Key Button", "Key Button (2)", "Key Button (3)", "Key Button (4)",
                                             "Key Button (5)"}));
  EXPECT_EQ(Base::ButtonLabel(keys[0]), "Label A");
  EXPECT_EQ(Base::ButtonLabel(keys[3]), "d") << "no label: the id";
  auto color = [](engine::Button* b) { return b->gameObject()->GetComponent<engine::Image>()->color(); };
  EXPECT_EQ(color(keys[2]), DebugDetailViewer::SelectedButtonColor);
  EXPECT_EQ(color(keys[1]), DebugDetailViewer::NormalButtonColor);
  // One render highlights three independent groups: the mode "cache", the section "custom" and the
  // key "c" are selected at the same time.
  EXPECT_EQ(color(v->cacheModeButton.get()), DebugDetailViewer::SelectedButtonColor);
  EXPECT_EQ(color(v->customButton.get()), DebugDetailViewer::SelectedButtonColor);
  EXPECT_EQ(color(v->remoteModeButton.get()), DebugDetailViewer::NormalButtonColor);
  Click(keys[4]);
  EXPECT_EQ(chosen, std::vector<std::string>{"e"});

  render({"z"}, "z");
  keys = KeyButtons();
  ASSERT_EQ(keys.size(), 5u);
  int hidden = 0;
  for (auto* key : keys) hidden += key->gameObject()->activeSelf() ? 0 : 1;
  EXPECT_EQ(hidden, 4);
  EXPECT_TRUE(v->customKeysRoot->gameObject()->activeSelf());
  EXPECT_EQ(v->customKeysTitleText->text(), "Keys");
}

// Binding the same actions twice must replace the handlers, not add to them. If they piled up, the
// two clicks would record four names instead of two.
TEST_F(DetailViewerTest, ConfigActionsAreBoundOnceAndTheConfigViewShowsItsRows) {
  std::vector<std::string> pressed;
  auto add = [&](const char* name) { return [&pressed, name] { pressed.emplace_back(name); }; };
  v->BindConfigActions(add("remote"), add("cache"), add("real"), add("overview"), add("ads"), add("mediation"),
                       add("custom"));
  v->BindConfigActions(add("remote"), add("cache"), add("real"), add("overview"), add("ads"), add("mediation"),
                       add("custom"));
  v->ShowConfigViewer();
  EXPECT_TRUE(v->modeRow->activeSelf());
  EXPECT_FALSE(v->trackingAreaRoot->activeSelf());
  Click(v->realModeButton.get());
  Click(v->mediationButton.get());
  EXPECT_EQ(pressed, (std::vector<std::string>{"real", "mediation"}));
}

// Same arrangement for the picker: p is fetched after the panel is opened, and a null result stops
// the test before its body.
class OptionPickerTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    MakeOverlay();
    controller()->OpenPanel();
    p = picker();
    ASSERT_NE(p, nullptr);
  }
  // Filters out the hidden buttons that the picker keeps for longer lists, so sizes and indexes
  // here refer to the options on screen.
  std::vector<engine::Button*> Shown() const {
    std::vector<engine::Button*> out;
    for (auto* b : p->optionButtons())
      if (b->gameObject()->activeSelf()) out.push_back(b);
    return out;
  }
  DebugOptionPicker* p = nullptr;
};

// With no options the picker still opens and shows a placeholder. Clicking it must neither call
// back nor close the picker, because nothing is bound to it.
TEST_F(OptionPickerTest, AnEmptyListShowsOneDisabledButton) {
  int calls = 0;
  p->Open("", {}, "", [&](const std::string&) { ++calls; });
  EXPECT_TRUE(p->IsOpen());
  EXPECT_EQ(p->titleText->text(), "Select Option");
  EXPECT_EQ(p->subtitleText->text(), "Choose one option below.");
  std::vector<engine::Button*> shown = Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Base::ButtonLabel(shown[0]), "No option available");
  EXPECT_EQ(shown[0]->gameObject()->GetComponent<engine::Image>()->color(), DebugOptionPicker::DisabledButtonColor);
  EXPECT_EQ(shown[0]->gameObject()->name(), "Picker Option 01");
  Click(shown[0]);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(p->IsOpen());
}

// The callback records IsOpen() at the moment it runs, so the false in {"AL", false} proves that
// closing came first.
TEST_F(OptionPickerTest, ChoosingClosesThePickerBeforeTheCallbackRuns) {
  std::vector<std::pair<std::string, bool>> chosen;
  p->Open("Select Channel", {"All", "AL", "MR"}, "MR", [&](const std::string& option) {
    chosen.emplace_back(option, p->IsOpen());
  }, "Pick one.");
  std::vector<engine::Button*> shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2]->gameObject()->name(), "Picker Option 03");
  EXPECT_EQ(shown[2]->gameObject()->GetComponent<engine::Image>()->color(), DebugOptionPicker::SelectedButtonColor);
  EXPECT_EQ(shown[0]->gameObject()->GetComponent<engine::Image>()->color(), DebugOptionPicker::NormalButtonColor);
  EXPECT_EQ(p->subtitleText->text(), "Pick one.");
  Click(shown[1]);
  EXPECT_EQ(chosen, (std::vector<std::pair<std::string, bool>>{{"AL", false}}));

  // Reopening with one option after three leaves three buttons under the root, of which one is
  // active.
  p->Open("Again", {"x"}, "", nullptr);
  EXPECT_EQ(Shown().size(), 1u) << "kept buttons beyond the list are hidden, never destroyed";
  EXPECT_EQ(p->optionButtons().size(), 3u);
}

}  // namespace
}  // namespace tarn::testing
