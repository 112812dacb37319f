/*
 * Runs the widgets inside the engine fixture, on objects built by hand instead of loaded scenes.
 * Tests set the fields a component needs, let frames pass with Step or RunFor, then read back
 * labels, fills, positions and active flags. Timings are chosen a little before and after each
 * expected moment, so that frame length does not decide the result. Components that read their
 * fields on start-up are wired before activation or before the first Step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/save/user_inventory.h"
#include "game/state/tuning_setters.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "game/ui/widgets/button_animtion.h"
#include "game/ui/widgets/currency_display.h"
#include "game/ui/widgets/custom_text.h"
#include "game/ui/widgets/slider_percentage.h"
#include "game/ui/widgets/ui_components.h"
#include "game/ui/widgets/vector_utils.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Text;

class WidgetsTest : public testsupport::EngineTest {
 protected:
  // A currency label as scene data builds it.
  CurrencyDisplay* MakeDisplay(CurrencyType currency, float delay, float run) {
    GameObject* go = GameObject::Create("Cash label");
    // Inactive until the currency, timings and text are assigned, so that the start-up callbacks
    // run with complete fields.
    go->SetActive(false);
    auto* display = go->AddComponent<CurrencyDisplay>();
    display->displayCurrency = currency;
    display->_delayUpdate = delay;
    display->_runUpdate = run;
    display->valueText = go->AddComponent<Text>();
    go->SetActive(true);
    return display;
  }
  static std::string Label(const CurrencyDisplay* d) { return d->valueText->text(); }
};

// The two formatters differ only below three digits: 5 shows as "5" at first and as "005" after a
// change, while 1234 gives "1,234" from both. Zero and a negative amount are covered too.
TEST_F(WidgetsTest, CurrencyTextsUseGroupSeparatorsAndAtLeastThreeDigitsAfterAChange) {
  auto* display = MakeDisplay(CurrencyType::Cash, 0, 0);
  const struct {
    int amount;
    const char* first;
    const char* changed;
  } cases[] = {
      {0, "0", "000"},
      {5, "5", "005"},
      {7, "7", "007"},
      {1234, "1,234", "1,234"},
      {1000000, "1,000,000", "1,000,000"},
      {-1500, "-1,500", "-1,500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(display->FirstDisplayText(c.amount), c.first);
    EXPECT_EQ(display->ChangeText(c.amount), c.changed);
  }
  // The placeholder occurs twice to prove that each occurrence is replaced, not just the first.
  display->textConvert = "$ {value} total {value}";
  EXPECT_EQ(display->ChangeText(1250), "$ 1,250 total 1,250");
}

// With a delay of 0.5 s and a run of 1 s, a gain counts from 0.5 s to 1.5 s after the change. The
// checks fall at 0.45 s (old balance), 1.05 s (somewhere between) and 1.55 s (new balance).
TEST_F(WidgetsTest, EarnedMoneyCountsUpAfterTheDelayAndSpendingJumpsAtOnce) {
  engine::PlayerPrefs::SetInt("Cash", 1000);
  auto* display = MakeDisplay(CurrencyType::Cash, 0.5f, 1.f);
  Step();
  EXPECT_EQ(Label(display), "1,000");

  UserInventory::ChangeCurrency(CurrencyType::Cash, 250, true, false);
  RunFor(0.45);
  EXPECT_EQ(Label(display), "1,000") << "waiting out the delay";
  RunFor(0.6);
  const int mid = std::stoi([&] {
    std::string s = Label(display);
    // std::stoi stops at the first comma and would read "1,100" as 1, so the separators are
    // removed first.
    s.erase(std::remove(s.begin(), s.end(), ','), s.end());
    return s;
  }());
  EXPECT_GT(mid, 1000);
  EXPECT_LT(mid, 1250);
  RunFor(0.5);
  EXPECT_EQ(Label(display), "1,250");

  // A gain, then a purchase during its count-up: the count-up stops and the balance shows at once.
  UserInventory::ChangeCurrency(CurrencyType::Cash, 500, true, false);
  // 0.7 s is past the 0.5 s delay, so the purchase below lands while the label is still counting.
  RunFor(0.7);
  // 1250 + 500 - 1743 leaves 7, shown as "007" because it follows a change. The label is read
  // without a Step, which proves that spending needs no frame to show.
  UserInventory::ChangeCurrency(CurrencyType::Cash, -1743, true, false);
  EXPECT_EQ(Label(display), "007");
  // Long enough for the interrupted count-up to have finished, so a leftover one would overwrite
  // the label here.
  RunFor(2);
  EXPECT_EQ(Label(display), "007");

  UserInventory::ChangeCurrency(CurrencyType::Diamond, 40, true, false);
  RunFor(2);
  EXPECT_EQ(Label(display), "007") << "another currency leaves the label alone";
}

// Checks both ends of the subscription: one listener more while the display lives, and the former
// count after its destruction.
TEST_F(WidgetsTest, ADestroyedDisplayStopsListening) {
  engine::PlayerPrefs::SetInt("Diamond", 3);
  // Taken before the display exists, so the test compares differences and does not depend on
  // listeners that were there already.
  const auto listeners = UserInventory::CurrencyChangedHandler().Count();
  auto* display = MakeDisplay(CurrencyType::Diamond, 0.f, 0.5f);
  EXPECT_EQ(UserInventory::CurrencyChangedHandler().Count(), listeners + 1);
  Step();
  UserInventory::ChangeCurrency(CurrencyType::Diamond, 10, true, false);
  // With no delay and a 0.5 s run, 0.1 s is inside the count-up, so the object goes while its
  // animation is pending.
  RunFor(0.1);
  engine::Object::Destroy(display->gameObject());
  Step();  // destroyed in the middle of its count-up
  // Raises the event once more with the display gone; a handler or count-up still touching it
  // would show up as a logged exception below.
  UserInventory::ChangeCurrency(CurrencyType::Diamond, -1, true, false);
  RunFor(1);
  EXPECT_EQ(UserInventory::CurrencyChangedHandler().Count(), listeners);
  EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty());
}

// Counts the paint panel's colour applications through its receivers.
struct PaintProbe : engine::MonoBehaviour, IColorChangeReceiver {
  int applied = 0;
  void OnColorChange(const HSBColor&) override { ++applied; }
};

// The track runs from x = 100 to x = 300, so fill is (x - 100) / 200 clamped to 0..1. The test
// goes through a press, two drags, a release and a fill set from code.
TEST_F(WidgetsTest, TheSliderFollowsThePointerBetweenItsEnds) {
  engine::Screen::Configure(1000, 1000, 160);
  GameObject* panel = GameObject::Create("Paint panel");
  // The setter sits under the panel that carries the probe, so each colour it applies can be
  // counted there.
  auto* setter = GameObject::Create("Setter", panel->transform())->AddComponent<TuningColorSetter>();
  auto* probe = panel->AddComponent<PaintProbe>();
  GameObject* go = GameObject::Create("Tint slider");
  auto* s = go->AddComponent<SliderPercentage>();
  s->_typeOfSlider = typeOfSlider::Tint;
  s->tuningColorSetter = setter;
  s->slider = go->AddComponent<engine::Image>();
  s->label = GameObject::Create("Label")->AddComponent<Text>();
  GameObject* thumb = GameObject::Create("Thumb");
  // An odd height and depth, so that a thumb moved on the wrong axis cannot pass by chance.
  thumb->transform()->set_position({0, 77, 3});
  s->thumb = thumb->transform();
  s->startPos = GameObject::Create("Start")->transform();
  s->startPos->set_position({100, 0, 0});
  s->endPos = GameObject::Create("End")->transform();
  s->endPos->set_position({300, 0, 0});
  GameObject* install = GameObject::Create("Install");
  install->SetActive(false);
  s->installButton = install;

  // Holds the mouse button at x and lets one frame pass. The slider reacts only between
  // OnEventDown and OnEventUp, which the test calls itself.
  auto pointer = [&](float x) {
    engine::Input::SimulateMouse(0, true, {x, 500});
    Step();
  };
  struct Expect {
    float fill;
    const char* label;
    float thumbX;
  };
  auto check = [&](const Expect& e) {
    EXPECT_NEAR(s->slider->fillAmount(), e.fill, 1e-5f);
    EXPECT_EQ(s->label->text(), e.label);
    EXPECT_NEAR(thumb->transform()->position().x, e.thumbX, 1e-3f);
    EXPECT_EQ(thumb->transform()->position().y, 77) << "only the slider's axis moves";
  };

  pointer(400);
  s->OnEventDown();  // pressed beyond the end: full, and the thumb goes where the pointer is
  check({1.f, "100%", 400});
  EXPECT_TRUE(install->activeSelf());
  EXPECT_FLOAT_EQ(setter->transparency, 1.f);
  // Remembered so that the drag can be shown to apply the colour again, however often the press
  // did.
  const int applied = probe->applied;
  EXPECT_GE(applied, 1);

  // Hidden again by hand, so that a drag which showed it would be noticed.
  install->SetActive(false);
  // (160 - 100) / 200 = 0.3, and the same number becomes the setter's transparency.
  pointer(160);
  check({0.3f, "30%", 160});
  EXPECT_FLOAT_EQ(setter->transparency, 0.3f);
  EXPECT_GT(probe->applied, applied);
  EXPECT_FALSE(install->activeSelf()) << "only the press shows the install button";
  // (20 - 100) / 200 is negative and clamps to 0, so the thumb stops at the start, x = 100.
  pointer(20);
  check({0.f, "0%", 100});  // while dragging the thumb stays on the track

  s->OnEventUp();
  // A slider still following the pointer would show 75% here; after the release, fill, label and
  // thumb keep their last values.
  pointer(250);
  check({0.f, "0%", 100});

  // The other direction: UpdateLabel derives the text and the thumb from the fill, 100 + 0.5 * 200
  // = 200.
  s->slider->set_fillAmount(0.5f);
  s->UpdateLabel();
  check({0.5f, "50%", 200});
}

TEST_F(WidgetsTest, AnAnimatedButtonSwitchesOnOnceAndSwapsItsObjectGroups) {
  GameObject* go = GameObject::Create("Buy");
  // Inactive while the groups and the animation are assigned, because activation already applies
  // the off state to them.
  go->SetActive(false);
  auto* anim = go->AddComponent<Kestrum::TweenAnimation::TweenAnimation>();
  anim->set_animation(Kestrum::TweenAnimation::EAnimation::Scale);
  anim->set_showOn(Kestrum::TweenAnimation::EShow::None);
  auto* button = go->AddComponent<ButtonAnimtion>();
  GameObject* on = GameObject::Create("On");
  GameObject* off = GameObject::Create("Off");
  button->_activateObjects = {on};
  button->_deActivateObjects = {off};
  button->tweenAnimation = anim;
  go->SetActive(true);
  // No click has happened yet: activation alone hid the one group and left the other showing.
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());

  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  engine::ExecuteEvents::PointerClick(go, {});
  // The second click arrives when the button is already active and must not reach OnClick.
  engine::ExecuteEvents::PointerClick(go, {});
  EXPECT_EQ(clicks, 1) << "an active button takes no further clicks";
  EXPECT_TRUE(button->IsActivate());
  EXPECT_TRUE(on->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_TRUE(anim->IsShow());

  // Switching off from code undoes the whole change: the animation is hidden and both groups swap
  // back.
  button->Toggle(false);
  EXPECT_FALSE(anim->IsShow());
  EXPECT_FALSE(on->activeSelf());
  EXPECT_TRUE(off->activeSelf());
}

TEST_F(WidgetsTest, CustomTextWidensItsBoxToTheTextPlusItsMargins) {
  GameObject* go = GameObject::CreateWith<RectTransform>("Badge");
  go->SetActive(false);
  auto* custom = go->AddComponent<CustomText>();
  custom->_maginLeftRight = 24;
  auto* label = GameObject::CreateWith<RectTransform>("Label", go->transform())->AddComponent<Text>();
  label->set_fontSize(20);
  auto* rect = static_cast<RectTransform*>(go->transform());
  rect->set_sizeDelta({10, 64});
  go->SetActive(true);
  EXPECT_EQ(custom->_text.get(), label) << "found on an active child";
  custom->SetText("<b>NEW</b>");
  EXPECT_EQ(label->text(), "<b>NEW</b>");
  // 30 is the width of the text at font size 20, and the margin of 24 is added once, not per side,
  // giving 54. The old width of 10 is replaced and the height of 64 stays.
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(30 + 24, 64));
}

TEST_F(WidgetsTest, SmallComponentsDoTheirOneThing) {
  // A 16:9 landscape backdrop grows on a tall screen and keeps its scale on a landscape one.
  const struct {
    int w, h;
    float k;
  } screens[] = {{1080, 2400, 2400.f / 1080.f / 0.5625f}, {1920, 1080, 1.f}};
  for (const auto& sc : screens) {
    // The screen size must be set before Step, since ScalerBG reads it once, in Start.
    engine::Screen::Configure(sc.w, sc.h, 420);
    GameObject* bg = GameObject::Create("Backdrop");
    bg->AddComponent<ScalerBG>();
    Step();
    EXPECT_NEAR(bg->transform()->localScale().x, sc.k, 1e-4f);
    EXPECT_NEAR(bg->transform()->localScale().y, sc.k, 1e-4f);
    EXPECT_EQ(bg->transform()->localScale().z, 1.f);
  }

  auto* mark = GameObject::Create("Mark")->AddComponent<UIMarkView>();
  mark->m_DistanceLabel = mark->gameObject()->AddComponent<Text>();
  mark->UpdateDistanceLabel(12.9f);
  EXPECT_EQ(mark->m_DistanceLabel->text(), "12 M");
  // A marker text written from outside: if it survives the next call, the label was not rewritten
  // for an unchanged 12 m.
  mark->m_DistanceLabel->set_text("untouched");
  mark->UpdateDistanceLabel(12.2f);
  EXPECT_EQ(mark->m_DistanceLabel->text(), "untouched");

  GameObject* fadeGo = GameObject::Create("Hint");
  auto* graphic = fadeGo->AddComponent<engine::Image>();
  auto* fader = fadeGo->AddComponent<StartAlphaFaderUpdate>();
  // Setting this after AddComponent is fine, as Awake sets only the widget and value; duration is
  // read in Update.
  fader->duration = 2.f;
  // A weak reference can still be asked whether the object lives after the fader has destroyed it.
  engine::WeakRef<GameObject> hint(fadeGo);
  RunFor(1.0);
  EXPECT_NEAR(graphic->color().a, 0.5f, 0.02f);
  // Now 1.95 s of the 2 s fade have passed, so the object must still exist; the next 0.1 s takes
  // it past the end.
  RunFor(0.95);
  EXPECT_TRUE(hint.alive());
  RunFor(0.1);
  EXPECT_FALSE(hint.alive());

  auto* toggle = GameObject::Create("Toggle")->AddComponent<ImageToggle>();
  toggle->_enable = GameObject::Create("On");
  toggle->_disable = GameObject::Create("Off");
  toggle->Toggle(false);
  EXPECT_FALSE(toggle->_enable->activeSelf());
  EXPECT_TRUE(toggle->_disable->activeSelf());

  GameObject* faded = GameObject::Create("Faded");
  // The group's alpha is set to 0 while the object is inactive, so that InvObject's Awake, run on
  // activation, has something to change.
  faded->SetActive(false);
  faded->AddComponent<engine::CanvasGroup>()->set_alpha(0.f);
  faded->AddComponent<InvObject>();
  faded->SetActive(true);
  EXPECT_EQ(faded->GetComponent<engine::CanvasGroup>()->alpha(), 1.f);

  // A tie between |x| and |z| goes to x. In the next case y is the largest part but is ignored,
  // and 0.3 beats 0.2, so z is frozen.
  EXPECT_EQ(VectorUtils::ConvertDirectionRightRoConstraint({1, 0, -1}), RigidbodyConstraints::FreezePositionX);
  EXPECT_EQ(VectorUtils::ConvertDirectionRightRoConstraint({0.2f, 5, -0.3f}), RigidbodyConstraints::FreezePositionZ);
}

TEST_F(WidgetsTest, AnchorCenterPutsTheRectangleBackOnTheCentreWithItsCachedPlace) {
  GameObject* canvas = GameObject::CreateWith<RectTransform>("Parent");
  static_cast<RectTransform*>(canvas->transform())->set_sizeDelta({400, 200});
  GameObject* go = GameObject::CreateWith<RectTransform>("Panel", canvas->transform());
  auto* rect = static_cast<RectTransform*>(go->transform());
  // Anchors stretched over the 400 by 200 parent: left like this, a size delta of (120, 80) would
  // give 520 by 280 instead of 120 by 80.
  rect->set_anchorMin({0, 0});
  rect->set_anchorMax({1, 1});
  rect->set_sizeDelta({0, 0});
  auto* anchor = go->AddComponent<AnchorCenter>();
  // Filled by hand in place of CacheData, before the Step that runs Start.
  anchor->_cachePosition = {10, 20, 0};
  anchor->_cacheSizeDelta = {120, 80};
  Step();
  EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(rect->anchorMax(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(rect->localPosition(), engine::Vector3(10, 20, 0));
  EXPECT_EQ(rect->rect().size(), engine::Vector2(120, 80));
  // The log holds the world position, which equals the local one here because the parent sits at
  // the origin.
  anchor->CacheData();
  EXPECT_TRUE(log.Contains("[AnchorCenter] (10.00, 20.00, 0.00)"));
}

}  // namespace
}  // namespace game
