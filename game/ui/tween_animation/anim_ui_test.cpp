/*
 * Checks the UI animation presets and the component that delays them by stepping the engine and
 * reading back positions, scales and alphas. SetUp builds an element with an image and a text
 * below it and wires them into an AnimUIObject. The preset test runs a table of cases on that
 * element; the later tests mostly go through the component and check when callbacks run and which
 * tween a new call stops. Step counts matter, since a few steps more or fewer would land in
 * another phase of the delay or tween.
 */
#include "game/ui/tween_animation/anim_ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using game::AnimUI;
using game::AnimUIObject;

// The members are public because the PresetCase callables reach them through a plain AnimUITest
// reference, which protected members would not allow.
class AnimUITest : public testsupport::EngineTest {
 public:
  void SetUp() override {
    GameObject* go = GameObject::CreateWith<RectTransform>("Element");
    rect = static_cast<RectTransform*>(go->transform());
    image = GameObject::Create("Image", go->transform())->AddComponent<engine::Image>();
    text = GameObject::Create("Text", go->transform())->AddComponent<engine::Text>();
    group = go->AddComponent<engine::CanvasGroup>();
    element = go->AddComponent<AnimUIObject>();
    element->rect = rect;
    element->start = Vector2(0, 0);
    element->to = Vector2(300, -200);
    element->img = image;
    element->showAlpha = 0.5f;
    element->tex = text;
    element->cvg = group;
  }
  RectTransform* rect = nullptr;
  engine::Image* image = nullptr;
  engine::Text* text = nullptr;
  engine::CanvasGroup* group = nullptr;
  AnimUIObject* element = nullptr;
};

struct PresetCase {
  const char* name;
  std::function<engine::Tween(AnimUITest&)> start;
  std::function<float(AnimUITest&)> read;
  float atStart, atEnd;
  float duration;
  bool unscaled;
};

TEST_F(AnimUITest, PresetsSetTheirStartAndRunTheirFixedRecipe) {
  const PresetCase cases[] = {
      {"show group", [](AnimUITest& t) { return AnimUI::ShowCg(t.group); }, [](AnimUITest& t) { return t.group->alpha(); },
       0.f, 1.f, 0.1f, true},
      {"hide group", [](AnimUITest& t) { return AnimUI::HideCg(t.group); }, [](AnimUITest& t) { return t.group->alpha(); },
       1.f, 0.f, 0.1f, true},
      {"show image", [](AnimUITest& t) { return AnimUI::ShowImg(t.image, 0.7f); },
       [](AnimUITest& t) { return t.image->color().a; }, 0.f, 0.7f, 0.1f, true},
      {"show text", [](AnimUITest& t) { return AnimUI::ShowTex(t.text); }, [](AnimUITest& t) { return t.text->color().a; },
       0.f, 1.f, 0.1f, true},
      {"hide text", [](AnimUITest& t) { return AnimUI::HideTex(t.text); }, [](AnimUITest& t) { return t.text->color().a; },
       1.f, 0.f, 0.1f, true},
      {"scale in", [](AnimUITest& t) { return AnimUI::ScaleIn(t.rect); },
       [](AnimUITest& t) { return t.rect->localScale().x; }, 3.f, 1.f, 0.2f, true},
      {"open y", [](AnimUITest& t) { return AnimUI::ScaleOpenY(t.rect); },
       [](AnimUITest& t) { return t.rect->localScale().y; }, 0.f, 1.f, 0.2f, true},
      {"move x from a start", [](AnimUITest& t) { return AnimUI::MoveX(t.rect, 50.f, 80.f); },
       [](AnimUITest& t) { return t.rect->anchoredPosition().x; }, 50.f, 80.f, 0.2f, true},
      {"move y from a start", [](AnimUITest& t) { return AnimUI::MoveY(t.rect, -5.f, 5.f); },
       [](AnimUITest& t) { return t.rect->anchoredPosition().y; }, -5.f, 5.f, 0.2f, true},
      {"blink", [](AnimUITest& t) { return AnimUI::ScaleBlink(t.rect); },
       [](AnimUITest& t) { return t.rect->localScale().x; }, 1.f, 1.2f, 0.15f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The blink row expects a scale of 1 at its start, so the scale is put back whatever the
    // earlier rows left.
    rect->set_localScale(Vector3::one());
    engine::Tween tween = c.start(*this);
    EXPECT_NEAR(c.read(*this), c.atStart, 1e-5f);
    EXPECT_NEAR(tween.Duration(), c.duration, 1e-6f);
    EXPECT_EQ(tween.ignoreTimeScale(), c.unscaled);
    Step(12);
    EXPECT_NEAR(c.read(*this), c.atEnd, 1e-4f);
    EXPECT_FALSE(tween.IsActive());
  }
  // Relies on the blink being the last row, since it reads the scale that row left; it checks all
  // three axes where the row read only x.
  EXPECT_EQ(rect->localScale(), Vector3(1.2f, 1.2f, 1.2f)) << "the blink ends at 1.2";
}

TEST_F(AnimUITest, HideImgFadesFromTheCurrentAlpha) {
  image->set_color(engine::Color(1, 1, 1, 0.4f));
  // Linear easing makes the midpoint predictable: three steps are half of the fade, so 0.4 has
  // dropped to 0.2. A fade that began at 1 would read 0.5.
  AnimUI::HideImg(image).SetEase(engine::Ease::Linear);
  Step(3);
  EXPECT_NEAR(image->color().a, 0.2f, 1e-4f);
}

TEST_F(AnimUITest, AZeroDelayStillGoesThroughTheDelayedCall) {
  std::vector<std::string> events;
  element->AnimGoOutX(0.f, [&] { events.push_back("after delay"); }, [&] { events.push_back("done"); });
  EXPECT_TRUE(element->delayMoveTween().IsActive());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(rect->anchoredPosition().x, 0.f) << "nothing moves at once";
  // One step is enough to end a delay of zero; the slide starts then, and the twelve steps below
  // see it through.
  Step();
  EXPECT_EQ(events, std::vector<std::string>{"after delay"});
  Step(12);
  EXPECT_EQ(rect->anchoredPosition().x, 300.f);
  EXPECT_EQ(events, (std::vector<std::string>{"after delay", "done"}));
}

TEST_F(AnimUITest, ReverseNegatesOnlyTheDestination) {
  // A start of zero would hide the sign, so both axes get a nonzero one. Going in runs from to.x,
  // 300, to the negated start.x, -40.
  element->start = Vector2(40, 10);
  element->AnimGoInX(0.1f, true);
  Step(6);
  EXPECT_EQ(rect->anchoredPosition().x, 300.f) << "starts from the hidden place";
  Step(12);
  EXPECT_EQ(rect->anchoredPosition().x, -40.f);

  element->AnimGoOutY(0.f, true);
  // One step for the zero delay and twelve for the slide; the destination is to.y, -200, negated
  // to 200.
  Step(13);
  EXPECT_EQ(rect->anchoredPosition().y, 200.f);

  element->SetValueX(true, true);
  EXPECT_EQ(rect->anchoredPosition().x, -40.f);
  element->SetValueY(false);
  EXPECT_EQ(rect->anchoredPosition().y, -200.f);
}

TEST_F(AnimUITest, ANewFadeCancelsThePendingFadeOfAnyTarget) {
  image->set_color(engine::Color(1, 1, 1, 0.f));
  text->set_color(engine::Color(1, 1, 1, 0.f));
  bool imageDone = false;
  element->ShowImage(0.1f, nullptr, [&] { imageDone = true; });
  // Still inside the 0.1 s delay, so the image fade is pending when the text fade takes the slot.
  Step(3);
  element->ShowTex(0.1f);
  Step(30);
  EXPECT_FALSE(imageDone);
  EXPECT_EQ(image->color().a, 0.f);
  EXPECT_EQ(text->color().a, 1.f);

  // Slides have their own slot: a fade leaves a pending slide alone.
  element->AnimGoOutX(0.1f);
  element->HideCvg(0.05f);
  Step(30);
  EXPECT_EQ(rect->anchoredPosition().x, 300.f);
  EXPECT_EQ(group->alpha(), 0.f);
}

TEST_F(AnimUITest, ANewSlideStopsTheRunningSlideOnTheElement) {
  element->AnimGoOutX(0.f);
  Step(6);
  const float midway = rect->anchoredPosition().x;
  EXPECT_GT(midway, 0.f);
  EXPECT_LT(midway, 300.f);
  // The new slide is on the other axis and its 0.5 s delay outlasts the six steps, so x stands
  // still only because the call itself stopped the running slide. Completing that slide would have
  // put x at 300.
  element->AnimGoInY(0.5f);
  Step(6);
  EXPECT_EQ(rect->anchoredPosition().x, midway) << "killed without completing";
}

TEST_F(AnimUITest, DelaysAndPresetsRunWhileGameTimeIsPaused) {
  engine::Time::set_timeScale(0.f);
  bool done = false;
  element->ShowCvg(0.1f, nullptr, [&] { done = true; });
  // Covers the 0.1 s delay and then the 0.1 s fade; if either ran on scaled time, done would stay
  // false.
  Step(12);
  EXPECT_TRUE(done);
  EXPECT_EQ(group->alpha(), 1.f);
}

}  // namespace
