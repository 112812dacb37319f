/*
 * Tests the loading bar on the object its template builds, with engine time advanced by the
 * fixture's Step and RunFor. The tests read the texts and the fill that the viewer itself refers
 * to, so they see what it shows. They cover the rotation of the lines, a stopped game clock, a
 * change of target in mid-animation and the cutting of the percentage.
 */
#include "launch/loading_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "launch/splash_view_types.h"
#include "testsupport/engine_fixture.h"

namespace launch {
namespace {

// The loading bar as its template builds it, on a booted app.
class LoadingViewerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The engine is booted and the views are registered before the canvas template is looked up by
    // name.
    engine::Engine::Boot();
    RegisterSplashViews();
    engine::GameObject* canvas = engine::Instantiate(engine::Prefab::Find("Splash/Canvas"));
    ASSERT_NE(canvas, nullptr);
    engine::GameObject* bar = canvas->transform()->Find("LoadingBar")->gameObject();
    viewer = bar->GetComponent<LoadingViewer>();
    ASSERT_NE(viewer, nullptr);
    line = viewer->_loadingText.get();
    percent = viewer->_processText.get();
    fill = viewer->_fill.get();
    ASSERT_TRUE(line && percent && fill);
  }

  LoadingViewer* viewer = nullptr;
  engine::Text* line = nullptr;
  engine::Text* percent = nullptr;
  engine::Image* fill = nullptr;
};

TEST_F(LoadingViewerTest, EachLineStaysItsIntervalAndTheFiftyLinesComeRound) {
  EXPECT_EQ(viewer->_timeNextTexting, 2.f) << "the template's interval";
  EXPECT_EQ(line->text(), "Starting the engine...");
  RunFor(1.9);
  EXPECT_EQ(line->text(), "Starting the engine...");
  // 1.9 and 0.2 seconds make 2.1, just past the two-second interval.
  RunFor(0.2);
  EXPECT_EQ(line->text(), "Warming up the engine...");

  // The other 49 changes, each about two seconds after the last: 2..49, then the first line again.
  std::vector<std::string> shown{line->text()};
  int framesSinceChange = 0;
  std::vector<int> gaps;
  while (shown.size() < 51) {
    const std::string before = line->text();
    Step();
    ++framesSinceChange;
    if (line->text() != before) {
      shown.push_back(line->text());
      gaps.push_back(framesSinceChange);
      framesSinceChange = 0;
    }
    // An interval takes about 120 frames; the limit of 200 ends the loop if the text stops
    // changing.
    ASSERT_LT(framesSinceChange, 200) << "the rotation stopped";
  }
  for (std::size_t i = 0; i < 49; ++i) EXPECT_EQ(shown[i], LoadingViewer::LoadingTexts[i + 1]) << i;
  EXPECT_EQ(shown[49], "Starting the engine...");
  EXPECT_EQ(shown[50], "Warming up the engine...");
  // The tolerance of one frame allows for rounding in the summed frame times.
  for (std::size_t i = 1; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], 120, 1) << i;  // the first is counted from 2.1 s
}

TEST_F(LoadingViewerTest, LinesAndBarStandStillWhileGameTimeDoes) {
  viewer->SetProgress(1.f, 1.f);
  Step(6);
  const float stood = fill->fillAmount();
  engine::Time::set_timeScale(0.f);
  // Five seconds would bring two line changes if the viewer did not count game time.
  RunFor(5.0);
  EXPECT_EQ(line->text(), "Starting the engine...");
  EXPECT_EQ(fill->fillAmount(), stood);
  engine::Time::set_timeScale(1.f);
  // More than the rest of the one-second animation, so the bar must have finished.
  RunFor(1.5);
  EXPECT_EQ(fill->fillAmount(), 1.f);
  EXPECT_EQ(percent->text(), "100%");
}

TEST_F(LoadingViewerTest, ANewTargetContinuesFromWhereTheBarStands) {
  viewer->SetProgress(1.f, 1.f);
  RunFor(0.5);
  const float mid = fill->fillAmount();
  ASSERT_GT(mid, 0.3f);
  ASSERT_LT(mid, 1.f);
  viewer->SetProgress(0.2f, 1.f);
  Step();
  EXPECT_LE(fill->fillAmount(), mid) << "heads for the new target";
  // A restart from zero would fail here, as mid is above 0.3 and one step covers only a little of
  // the way.
  EXPECT_GT(fill->fillAmount(), mid - 0.05f) << "never jumps back to the earlier start";
  RunFor(1.1);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.2f);
  EXPECT_EQ(percent->text(), "20%");
}

// The percentage is the fill times 100 cut to a whole number.
struct PercentCase {
  std::string name;
  float target;
  std::string shown;
};

class LoadingViewerPercentTest : public LoadingViewerTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(LoadingViewerPercentTest, ShowsTheFillCutToAWholePercent) {
  // The run outlasts the 0.1 second animation, so the text shows the final fill: 0.805 gives 80.5
  // and is cut to 80.
  viewer->SetProgress(GetParam().target, 0.1f);
  RunFor(0.3);
  EXPECT_EQ(percent->text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Fills, LoadingViewerPercentTest,
                         ::testing::Values(PercentCase{"Eighty", 0.8f, "80%"},
                                           PercentCase{"EightyAndAHalf", 0.805f, "80%"},
                                           PercentCase{"AlmostFull", 0.999f, "99%"}, PercentCase{"Full", 1.f, "100%"},
                                           PercentCase{"Empty", 0.f, "0%"}),
                         [](const ::testing::TestParamInfo<PercentCase>& info) { return info.param.name; });

}  // namespace
}  // namespace launch
