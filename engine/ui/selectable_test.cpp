/*
 * Drives a button, a toggle group and a slider through ExecuteEvents and checks their state,
 * visuals and raised events; the canvas group rules are also checked on their own. The objects
 * hang under one canvas built in SetUp on a 1000 by 1000 screen, so taps can name a path such as
 * Canvas/Low and pointer positions are screen pixels. Within a test the steps build on each other,
 * so moving one changes the counts and lists expected later.
 */
#include "engine/ui/selectable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::Button;
using engine::CanvasGroup;
using engine::ExecuteEvents;
using engine::GameObject;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Slider;
using engine::Toggle;
using engine::ToggleGroup;

class SelectableTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Screen::Configure(1000, 1000, 160);
    GameObject* c = GameObject::CreateWith<RectTransform>("Canvas");
    c->AddComponent<engine::Canvas>();
    canvas = static_cast<RectTransform*>(c->transform());
  }
  RectTransform* Rect(const std::string& name, RectTransform* parent) {
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
  }
  // What the runner's "tap" step does: find the object by its path, hand the tap to its handlers.
  int TapPath(const std::string& path) { return ExecuteEvents::PointerClick(GameObject::FindByPath(path), {}); }
  RectTransform* canvas = nullptr;
};

TEST_F(SelectableTest, AButtonTappedByItsPathRunsItsClickHandlersWhileItMayBeUsed) {
  RectTransform* panel = Rect("Panel", canvas);
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  RectTransform* buttonRect = Rect("Play", panel);
  auto* button = buttonRect->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick().Add([&] { ++clicks; });

  struct Step {
    const char* name;
    std::function<void()> change;
    int clicksAfterTap;
  };
  // Changes add up from step to step and clicksAfterTap is the running total, so a step that
  // blocks the tap repeats the number before it.
  const Step steps[] = {
      {"usable", [] {}, 1},
      {"not interactable", [&] { button->set_interactable(false); }, 1},
      {"interactable again", [&] { button->set_interactable(true); }, 2},
      {"group not interactable", [&] { group->set_interactable(false); }, 2},
      {"group interactable, raycasts blocked off",
       [&] {
         group->set_interactable(true);
         group->set_blocksRaycasts(false);
       },
       2},
      {"group usable again", [&] { group->set_blocksRaycasts(true); }, 3},
      {"button disabled", [&] { button->set_enabled(false); }, 3},
      {"button enabled", [&] { button->set_enabled(true); }, 4},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    // Counts handlers called, not clicks accepted: a button that is not interactable is still
    // called and ignores the tap itself, giving 1, while a disabled one is passed over, giving 0.
    EXPECT_EQ(TapPath("Canvas/Panel/Play"), s.name == std::string("button disabled") ? 0 : 1);
    EXPECT_EQ(clicks, s.clicksAfterTap);
  }
  panel->gameObject()->SetActive(false);
  EXPECT_EQ(TapPath("Canvas/Panel/Play"), 0) << "an inactive button takes no taps";
  EXPECT_EQ(clicks, 4);
}

TEST_F(SelectableTest, GroupsThatIgnoreTheirParentsStopTheWalkUp) {
  RectTransform* outer = Rect("Outer", canvas);
  auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
  outerGroup->set_alpha(0.5f);
  outerGroup->set_interactable(false);
  RectTransform* inner = Rect("Inner", outer);
  auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
  innerGroup->set_alpha(0.5f);
  RectTransform* leaf = Rect("Leaf", inner);
  // Alphas multiply up the chain: 0.5 * 0.5 = 0.25. Once the inner group ignores its parents, its
  // own 0.5 is all that counts and the outer group no longer blocks the leaf.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf->gameObject()), 0.25f);
  EXPECT_FALSE(CanvasGroup::GroupsAllowInteraction(leaf->gameObject()));
  innerGroup->set_ignoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf->gameObject()), 0.5f);
  EXPECT_TRUE(CanvasGroup::GroupsAllowInteraction(leaf->gameObject()));
  innerGroup->set_alpha(3.f);
  EXPECT_FLOAT_EQ(innerGroup->alpha(), 1.f);
}

TEST_F(SelectableTest, TogglesFlipOnTapAndAGroupKeepsOneOn) {
  auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (const char* name : {"Low", "High"}) {
    RectTransform* r = Rect(name, canvas);
    auto* t = r->gameObject()->AddComponent<Toggle>();
    auto* check = Rect(std::string(name) + "Check", r)->gameObject()->AddComponent<engine::Image>();
    t->set_graphic(check);
    t->set_group(group);
    t->onValueChanged().Add([&changes, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
    toggles.push_back(t);
  }
  // set_graphic has already matched the check mark to the toggle, which is still off because
  // joining a group turns nothing on.
  EXPECT_FALSE(toggles[0]->graphic()->enabled());
  TapPath("Canvas/Low");
  EXPECT_TRUE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[0]->graphic()->enabled());
  TapPath("Canvas/High");
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  TapPath("Canvas/High");  // the group may not be all off
  EXPECT_TRUE(toggles[1]->isOn());
  // Low- comes before High+ because the group switches the others off before the tapped toggle
  // raises its own event. The second High+ is the refused switch-off: the value ends as it was,
  // but the event is raised.
  EXPECT_EQ(changes, (std::vector<std::string>{"Low+", "Low-", "High+", "High+"}));

  group->set_allowSwitchOff(true);
  TapPath("Canvas/High");
  EXPECT_FALSE(toggles[1]->isOn());
  toggles[0]->SetIsOnWithoutNotify(true);
  // The fifth entry is High- from the tap above; the silent change adds none.
  EXPECT_EQ(changes.size(), 5u);
}

TEST_F(SelectableTest, SliderClampsRoundsAndMovesItsFillAndHandle) {
  RectTransform* sliderRect = Rect("Slider", canvas);
  sliderRect->set_sizeDelta({200, 20});  // spans x 400..600 on screen
  auto* slider = sliderRect->gameObject()->AddComponent<Slider>();
  RectTransform* fillArea = Rect("Fill Area", sliderRect);
  // Stretched over the slider with no extra size, so the area that pointers are measured against
  // spans the same 400..600.
  fillArea->set_anchorMin({0, 0});
  fillArea->set_anchorMax({1, 1});
  fillArea->set_sizeDelta({0, 0});
  RectTransform* fill = Rect("Fill", fillArea);
  fill->set_sizeDelta({0, 0});
  slider->set_fillRect(fill);
  // The value moves twice on the way to 10..20: bounds of 10 and 1 clamp 0 to 1, then 10..20 lifts
  // it to 10. The listener is added afterwards, so neither event is recorded.
  slider->set_minValue(10);
  slider->set_maxValue(20);
  std::vector<float> values;
  slider->onValueChanged().Add([&](float v) { values.push_back(v); });

  slider->set_value(15);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
  EXPECT_EQ(fill->anchorMax(), engine::Vector2(0.5f, 1));
  slider->set_value(99);
  EXPECT_FLOAT_EQ(slider->value(), 20);
  slider->set_wholeNumbers(true);
  slider->set_value(12.6f);
  EXPECT_FLOAT_EQ(slider->value(), 13);
  slider->set_value(13.2f);  // rounds to the same value: no change, no event
  EXPECT_EQ(values, (std::vector<float>{15, 20, 13}));

  // The press below gives 12.5, which whole numbers would round to 12 and so read 0.2 instead of
  // 0.25.
  slider->set_wholeNumbers(false);
  // With no handle set, the fill's parent serves as the track: (450 - 400) / 200 = 0.25.
  ExecuteEvents::PointerDown(sliderRect->gameObject(), PointerEventData{{450, 500}, 0});
  EXPECT_NEAR(slider->normalizedValue(), 0.25f, 1e-5f);
  ExecuteEvents::Drag(sliderRect->gameObject(), PointerEventData{{900, 500}, 0});
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.f);
  slider->set_direction(Slider::Direction::RightToLeft);
  // Reversed, the same point reads 1 - 0.25 = 0.75, and the fill runs from anchor 0.25 to the
  // right end.
  ExecuteEvents::Drag(sliderRect->gameObject(), PointerEventData{{450, 500}, 0});
  EXPECT_NEAR(slider->normalizedValue(), 0.75f, 1e-5f);
  EXPECT_NEAR(fill->anchorMin().x, 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.f);
}

}  // namespace
