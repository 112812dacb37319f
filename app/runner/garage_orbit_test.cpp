// The garage camera's orbit end to end: a drag step on the garage's drag surface turns the camera's
// pivot by the drag's length and opens the car view, and the surface is listed among the controls
// that take presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/runner/operations.h"
#include "app/runner/scenario.h"
#include "app/runner/scenario_run_test_support.h"
#include "app/runner/session.h"
#include "engine/core/game_object.h"
#include "game/garage/camera_orbit.h"
#include "testsupport/trace_reader.h"

namespace {

class GarageOrbitTest : public app::testing::ScenarioRunTest {
 protected:
  GarageOrbitTest() : ScenarioRunTest("tarn-orbit-") {}
};

// The shipped scenario with a reading of the pivot's yaw before the drag and after it settled.
TEST_F(GarageOrbitTest, ADragOfFiveHundredPixelsTurnsTheCameraFiftyDegreesAndOpensTheCarView) {
  std::string error;
  auto scenario = app::LoadScenario(std::string(TARN_SCENARIO_DIR) + "/garage_orbit.json", error);
  ASSERT_TRUE(scenario) << error;
  app::Options options;
  options.dataDir = (dir / "data").string();
  options.tracePath = (dir / "trace.jsonl").string();
  options.quiet = true;
  auto drag = std::find_if(scenario->steps.begin(), scenario->steps.end(),
                           [](const app::Step& s) { return s.action == "drag"; });
  ASSERT_NE(drag, scenario->steps.end());
  const app::Step yaw{std::nullopt, "call", {{"op", "PivotYaw"}}};
  drag = scenario->steps.insert(drag, yaw);
  auto last = std::find_if(drag + 2, scenario->steps.end(), [](const app::Step& s) { return s.at.has_value(); });
  scenario->steps.insert(last + 1, yaw);

  ASSERT_EQ(app::RunSession(options, *scenario,
                            [] {
                              app::ComposeApp();
                              app::Operations::Register("PivotYaw", [](const nlohmann::json&) -> nlohmann::json {
                                auto* pivot = engine::FindObjectOfType<game::CameraRotateAround>();
                                return pivot ? nlohmann::json(pivot->transform()->eulerAngles().y) : nullptr;
                              });
                            }),
            0);
  testsupport::TraceReader trace(options.tracePath);
  auto calls = trace.OfType("call");
  ASSERT_EQ(calls.size(), 2u);
  ASSERT_TRUE(calls[0]["result"].is_number()) << calls[0].dump();
  ASSERT_TRUE(calls[1]["result"].is_number()) << calls[1].dump();
  const double turned = std::fmod(calls[1]["result"].get<double>() - calls[0]["result"].get<double>() + 360.0, 360.0);
  EXPECT_NEAR(turned, 50.0, 1.0);
  EXPECT_FALSE(trace.FindLog("[UIAnyWhere] Open VIEW_CAR").is_null()) << "the first drag opens the car view";

  auto lists = trace.OfType("tappables");
  ASSERT_FALSE(lists.empty());
  const auto& pressables = lists[0]["pressables"];
  EXPECT_NE(std::find(pressables.begin(), pressables.end(), "Screens/DragScreen"), pressables.end()) << pressables.dump();
}

}  // namespace
