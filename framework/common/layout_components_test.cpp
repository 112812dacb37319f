// SafeArea, KeepRatio and TimeScaleImagePulse on real layout rectangles.
#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "framework/common/keep_ratio.h"
#include "framework/common/safe_area.h"
#include "framework/common/time_scale_image_pulse.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Screen;
using engine::Vector2;

// Builds a canvas of a chosen screen size for tests to hang panels on. MakeCanvas has to run
// before SleepingPanel, which parents its panel to the canvas.
class LayoutComponentsTest : public testsupport::EngineTest {
 protected:
  void MakeCanvas(int w, int h) {
    Screen::Configure(w, h, 420);
    canvas = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Canvas")->transform());
    canvas->gameObject()->AddComponent<engine::Canvas>();
  }
  // A full-screen panel whose components wake only when it is switched on.
  RectTransform* SleepingPanel(const std::string& name) {
    // The object is switched off before a component is added, so a test can still set fields such
    // as applyTop before the component wakes.
    auto* go = GameObject::CreateWith<RectTransform>(name, canvas);
    go->SetActive(false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    rt->set_sizeDelta({0, 0});
    return rt;
  }
  // Corners 0 and 2 are opposite ones, the minimum and the maximum, which is enough to rebuild an
  // unrotated rectangle.
  static Rect World(const RectTransform* rt) {
    auto c = rt->GetWorldCorners();
    return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
  }
  RectTransform* canvas = nullptr;
};

TEST_F(LayoutComponentsTest, SafeAreaMovesTheAnchorsOfTheEdgesItFollows) {
  MakeCanvas(1080, 2400);
  // The top 120 of 2400 pixels are cut off, so the upper anchor is expected at 2280 / 2400 = 0.95
  // while the other three edges stay on the screen's border.
  Screen::set_safeArea({0, 0, 1080, 2280});
  RectTransform* all = SleepingPanel("All");
  all->gameObject()->AddComponent<tarn::SafeArea>();
  all->gameObject()->SetActive(true);
  EXPECT_EQ(all->anchorMin(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(all->anchorMax().x, 1.f);
  EXPECT_FLOAT_EQ(all->anchorMax().y, 0.95f);
  EXPECT_EQ(World(all), Rect(0, 0, 1080, 2280));

  RectTransform* noTop = SleepingPanel("NoTop");
  noTop->set_anchorMax({1, 0.9f});  // scene data
  auto* safe = noTop->gameObject()->AddComponent<tarn::SafeArea>();
  safe->applyTop = false;
  // All four edges are inset here. The top edge would land at (100 + 2200) / 2400 = 0.958, so an
  // anchor still at 0.9 shows that applyTop = false left it alone.
  Screen::set_safeArea({40, 100, 1000, 2200});
  noTop->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(noTop->anchorMax().y, 0.9f);
  EXPECT_FLOAT_EQ(noTop->anchorMin().x, 40.f / 1080.f);
  EXPECT_FLOAT_EQ(noTop->anchorMin().y, 100.f / 2400.f);
  EXPECT_FLOAT_EQ(noTop->anchorMax().x, 1040.f / 1080.f);
  EXPECT_EQ(safe->LastSafeArea, Rect(40, 100, 1000, 2200));

  // An unchanged safe area is not applied again; a changed one is.
  noTop->set_anchorMin({0, 0});
  // The anchor was just moved by hand; were the same area applied again, it would jump back to 40
  // / 1080 and 100 / 2400.
  safe->Refresh();
  EXPECT_EQ(noTop->anchorMin(), Vector2(0, 0));
  Screen::set_safeArea({0, 0, 1080, 2400});
  safe->Refresh();
  EXPECT_EQ(noTop->anchorMin(), Vector2(0, 0));
  // This is the check that proves the new area was applied: the right anchor goes from 1040 / 1080
  // to 1, whereas the lower anchor was at zero already.
  EXPECT_FLOAT_EQ(noTop->anchorMax().x, 1.f);
}

TEST_F(LayoutComponentsTest, SafeAreaWithoutALayoutRectangleRemovesItsObject) {
  MakeCanvas(1080, 2400);
  auto* go = GameObject::Create("Plain");
  go->AddComponent<tarn::SafeArea>();
  EXPECT_TRUE(log.Contains("Cannot apply safe area - no RectTransform found on Plain"));
  // The message is there as soon as the component is added, but the object is looked for only
  // after a frame has passed.
  Step();
  EXPECT_EQ(GameObject::Find("Plain"), nullptr);
}

TEST_F(LayoutComponentsTest, KeepRatioCoversFitsOrMatchesTheSample) {
  MakeCanvas(1080, 1920);
  auto* sample = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Sample", canvas)->transform());
  // A square sample makes the expected sizes easy to follow: 16:9 fitted inside gives 1000 x
  // 562.5, and covering gives 1777.8 x 1000.
  sample->set_sizeDelta({1000, 1000});
  struct Case {
    tarn::KeepRatio::Mode mode;
    Vector2 ratio;
    Vector2 size;
  };
  const Case cases[] = {
      {tarn::KeepRatio::Mode::FullObject, {16, 9}, {1000, 562.5f}},
      {tarn::KeepRatio::Mode::FullSample, {16, 9}, {1777.778f, 1000}},
      {tarn::KeepRatio::Mode::FullObject, {9, 16}, {562.5f, 1000}},
      {tarn::KeepRatio::Mode::FullSample, {9, 16}, {1000, 1777.778f}},
      {tarn::KeepRatio::Mode::FullWidth, {4, 3}, {1000, 750}},
      {tarn::KeepRatio::Mode::FullHeight, {4, 3}, {1333.333f, 1000}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(n);
    auto* go = GameObject::CreateWith<RectTransform>("Fit" + std::to_string(n++), sample);
    go->SetActive(false);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // Starting from stretched anchors lets the 0.5 checks below show that Resize moved them.
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    auto* keep = go->AddComponent<tarn::KeepRatio>();
    keep->set_SampleRect(sample);
    keep->set_Mode1(c.mode);
    keep->set_SampleRatio(c.ratio);
    go->SetActive(true);
    Step();  // resized at start
    EXPECT_EQ(rt->anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(rt->anchorMax(), Vector2(0.5f, 0.5f));
    EXPECT_NEAR(rt->rect().width, c.size.x, 1e-2f);
    EXPECT_NEAR(rt->rect().height, c.size.y, 1e-2f);
    EXPECT_NEAR(rt->rect().center().x, 0, 1e-3f);  // centred on the sample
  }
}

TEST_F(LayoutComponentsTest, KeepRatioWaitsWhenToldAndNeedsItsSample) {
  MakeCanvas(1080, 1920);
  auto* go = GameObject::CreateWith<RectTransform>("Fit", canvas);
  go->SetActive(false);
  auto* keep = go->AddComponent<tarn::KeepRatio>();
  keep->set_PlayAwake(false);
  keep->set_SampleRect(canvas);
  keep->set_SampleRatio({1, 1});
  go->SetActive(true);
  Step();
  EXPECT_EQ(keep->RectTrans()->sizeDelta(), Vector2(100, 100));  // untouched
  keep->Resize();  // a square covering the 1080 x 1920 screen
  // The mode is still the default FullSample. The ratio 1 is not above 1920 / 1080 = 1.78, so the
  // height is matched and the width becomes 1920 / 1 * 1.
  EXPECT_EQ(keep->RectTrans()->sizeDelta(), Vector2(1920, 1920));

  keep->set_SampleRect(nullptr);
  keep->Resize();
  EXPECT_TRUE(log.Contains("[KeepRatio] Fit: needs a sample rectangle and a ratio"));
  // Without a sample the sizing stops before sizeDelta is written, so the previous size survives.
  EXPECT_EQ(keep->RectTrans()->sizeDelta(), Vector2(1920, 1920));
}

TEST_F(LayoutComponentsTest, ImagePulsePingPongsOnScaledTime) {
  auto* go = GameObject::Create("Pulse");
  go->SetActive(false);
  auto* image = go->AddComponent<engine::Image>();
  auto* pulse = go->AddComponent<tarn::TimeScaleImagePulse>();
  pulse->colorA = {0, 0, 0, 0};
  pulse->colorB = {1, 1, 1, 1};
  go->SetActive(true);  // takes the image on its own object
  auto expectLevel = [&](float f) {
    EXPECT_NEAR(image->color().r, f, 0.02f);
    EXPECT_NEAR(image->color().a, f, 0.02f);
  };
  // Steps whole frames up to time t; the small margin keeps a rounding error in the summed frame
  // times from costing one frame more.
  auto stepTo = [&](float t) {
    while (engine::Time::time() < t - 1e-4f) Step();
  };
  // The level climbs from colorA to colorB in the first second and falls back in the next, so 0.5
  // s and 1.5 s both read one half.
  stepTo(0.5f);
  expectLevel(0.5f);
  stepTo(1.0f);
  expectLevel(1.f);
  stepTo(1.5f);
  expectLevel(0.5f);

  engine::Time::set_timeScale(0);
  const float held = image->color().r;
  RunFor(1.0);
  EXPECT_FLOAT_EQ(image->color().r, held);  // stands still while paused
  engine::Time::set_timeScale(1);

  pulse->speed = 0;  // at least 0.01: crawls instead of stopping or dividing by zero
  Step();
  // The level follows from the clock itself, not from the last level: at about 1.5 s it drops from
  // one half to about 0.015. A pulse stopped at zero would miss that by more than the tolerance.
  EXPECT_NEAR(image->color().r, engine::Time::time() * 0.01f, 0.01f);

  // Nothing is checked after this. The frame only has to run through with no target set and the
  // image gone from the object.
  pulse->targetImage = nullptr;
  engine::Object::DestroyImmediate(image);
  Step();
}

}  // namespace
