// The garage's settings panel end to end: the real executable reaches the garage, opens the panel,
// steps the control type and the graphics preset, and a later launch on the same data folder starts
// with both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runner/scenario_run_test_support.h"
#include "testsupport/trace_reader.h"

namespace {

// Both launches play the same scenario on one data folder, so a later launch's records differ from
// the first's only through what was kept there.
class GarageSettingsEndToEndTest : public app::testing::ScenarioRunTest {
 protected:
  GarageSettingsEndToEndTest() : ScenarioRunTest("tarn-settings-") {}

  // Hides the base class's Run; the name only picks the trace file, so two calls need different
  // names to keep both traces.
  testsupport::TraceReader Run(const std::string& name) {
    return ScenarioRunTest::Run("garage_settings.json", name + ".jsonl");
  }

  // The settings records stored, in order.
  static std::vector<nlohmann::json> Settings(const testsupport::TraceReader& trace) {
    std::vector<nlohmann::json> values;
    for (const auto& r : trace.OfType("prefs")) {
      // Checked on each prefs record of either launch; a failure here is not fatal, so the
      // collecting goes on.
      EXPECT_NE(r.value("key", ""), "CurrentControllerType") << "the control type has one home";
      // The record is a JSON document kept as a string, hence the second parse; text that doesn't
      // parse throws and fails the test.
      if (r.value("key", "") == "UserSetting" && r["op"] == "set_string")
        values.push_back(nlohmann::json::parse(r["value"].get<std::string>()));
    }
    return values;
  }

  static bool Logged(const testsupport::TraceReader& trace, const std::string& text) {
    for (const std::string& line : trace.LogTexts())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(GarageSettingsEndToEndTest, TheControlTypeAndTheGraphicsPresetAreStoredAtOnceAndTheNextLaunchStartsWithThem) {
  const testsupport::TraceReader first = Run("first");
  EXPECT_TRUE(Logged(first, "[GraphicUpdate] Medium: quality level 2, far clipping 400"));
  EXPECT_TRUE(Logged(first, "[UIAnyWhere] Open SETTING"));
  EXPECT_TRUE(Logged(first, "[sys][format_fa] Show pos=fa0_ms")) << "closing the panel asks for an interstitial";
  const std::vector<nlohmann::json> stored = Settings(first);
  // Fatal, because the indexing below needs two records.
  ASSERT_GE(stored.size(), 2u);
  EXPECT_EQ(stored[0]["ControlType"], 1) << "Buttons stepped on to Steering";
  // The first record comes from the control step, so the graphics preset is still 1 here; the next
  // record has it at 2.
  EXPECT_EQ(stored[0]["GrapgicType"], 1);
  EXPECT_EQ(stored[1]["GrapgicType"], 2) << "Medium stepped on to High";
  EXPECT_TRUE(Logged(first, "[GraphicUpdate] High: quality level 3, far clipping 700")) << "applied at once";

  const testsupport::TraceReader second = Run("second");
  EXPECT_TRUE(Logged(second, "[GraphicUpdate] High: quality level 3, far clipping 700"));
  EXPECT_FALSE(Logged(second, "[GraphicUpdate] Medium")) << "every scene starts with the stored level";
  const std::vector<nlohmann::json> later = Settings(second);
  ASSERT_GE(later.size(), 2u);
  // The same steps go on from the stored 1 and 2 to 2 and 3; a launch that lost them would store 1
  // and 2 again.
  EXPECT_EQ(later[0]["ControlType"], 2) << "Steering stepped on to Gyro";
  EXPECT_EQ(later[1]["GrapgicType"], 3);
}

}  // namespace
