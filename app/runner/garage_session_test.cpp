// The garage end to end: the real executable launches into the garage on a fresh data folder; a
// scenario browses the cars, buys one for cash, claims the day's cash, upgrades and customises it and
// drives off; a second launch on the same folder finds all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/runner/scenario_run_test_support.h"
#include "testsupport/trace_reader.h"

namespace {

class GarageSessionTest : public app::testing::ScenarioRunTest {
 protected:
  GarageSessionTest() : ScenarioRunTest("tarn-garage-") {}

  // The game's own analytics events (the ad framework's start with "ad_" or "tarn_", the launch's
  // steps with "f_", "n_" or "a_", the intro's with "ff_").
  static std::vector<std::string> GameEvents(const testsupport::TraceReader& trace) {
    std::vector<std::string> names;
    for (const auto& a : trace.OfType("analytics")) {
      const std::string name = a["name"];
      bool framework = false;
      for (const char* prefix : {"ad_", "tarn_", "f_", "n_", "a_", "ff_"}) framework = framework || name.rfind(prefix, 0) == 0;
      if (!framework) names.push_back(name);
    }
    return names;
  }
  // The interstitial placements requested, in order.
  static std::vector<std::string> Interstitials(const testsupport::TraceReader& trace) {
    std::vector<std::string> shows;
    for (const std::string& text : trace.LogTexts())
      if (text.rfind("[sys][format_fa] Show pos=", 0) == 0) shows.push_back(text.substr(26, text.find(' ', 26) - 26));
    return shows;
  }
  // Every value the trace stored under the key, in order.
  static std::vector<nlohmann::json> Stored(const testsupport::TraceReader& trace, const std::string& key) {
    std::vector<nlohmann::json> values;
    for (const auto& r : trace.OfType("prefs"))
      if (r["key"] == key && r["op"] != "save") values.push_back(r["value"]);
    return values;
  }
  static bool Loaded(const testsupport::TraceReader& trace, const std::string& scene) {
    for (const auto& s : trace.OfType("scene"))
      if (s["name"] == scene) return true;
    return false;
  }
  // The car's stored choice of the customisation option.
  static std::string CustomizeUse(const testsupport::TraceReader& trace, const std::string& carId, int optionType) {
    const auto stores = Stored(trace, "UserCustomize");
    if (stores.empty()) return {};
    const nlohmann::json data = nlohmann::json::parse(stores.back().get<std::string>());
    for (const auto& car : data.value("CarCustomizeDatas", nlohmann::json::array()))
      if (car["carId"] == carId)
        for (const auto& option : car["CustomizeDatas"])
          if (option["optionType"] == optionType) return option["useId"];
    return {};
  }

};

TEST_F(GarageSessionTest, AFirstLaunchBuysUpgradesCustomisesAndDrivesAndTheNextLaunchFindsIt) {
  const testsupport::TraceReader first = Run("garage_session.json", "first.jsonl");
  ASSERT_TRUE(Loaded(first, "Garage"));
  EXPECT_EQ(first.OfType("session").front()["launch"], "first");

  // The fresh install's defaults, the default car owned and current.
  EXPECT_EQ(Stored(first, "GameStatus"), std::vector<nlohmann::json>{1});
  EXPECT_EQ(Stored(first, "DistanceUnit"), std::vector<nlohmann::json>{"KM"});
  EXPECT_EQ(Stored(first, "Car01"), std::vector<nlohmann::json>{1});
  EXPECT_EQ(Stored(first, "MainGarageOpenedNew"), std::vector<nlohmann::json>{1});

  // The reveal, the first claim, the purchase and the drive, each tracked once.
  EXPECT_EQ(GameEvents(first), (std::vector<std::string>{"gamestep_completeload", "gamestep_cardefault",
                                                         "gamestep_car1", "get_car_Car02", "menu_click_play",
                                                         "gamestep_firstplay"}));
  // Leaving the unlock screen, three selections, the screens and the drive ask for their interstitials.
  const std::vector<std::string> shows = Interstitials(first);
  EXPECT_EQ(std::count(shows.begin(), shows.end(), "fa2_moc"), 3);
  EXPECT_EQ(std::count(shows.begin(), shows.end(), "fa6_mbk"), 1);
  EXPECT_EQ(std::count(shows.begin(), shows.end(), "fa5_mp"), 1);
  EXPECT_GE(std::count(shows.begin(), shows.end(), "fa3_mov"), 4);

  // 5,000 starting cash: the car takes it all, the day's 500 comes in, the upgrade takes 200 and the
  // caliper colour 200.
  EXPECT_EQ(Stored(first, "Cash"), (std::vector<nlohmann::json>{5000, 0, 500, 300, 100}));
  EXPECT_EQ(Stored(first, "Car02"), std::vector<nlohmann::json>{1});
  EXPECT_EQ(Stored(first, "Car02CurrentTopSpeedLevel"), std::vector<nlohmann::json>{1});
  EXPECT_EQ(CustomizeUse(first, "Car02", 5), "CaliperColor_2");
  // The drive starts with the bought car.
  const auto current = Stored(first, "CurrentCarID");
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(current.front(), "Car01");
  EXPECT_EQ(current.back(), "Car02");
  EXPECT_TRUE(Loaded(first, "Freeroam_Newmap"));
  EXPECT_FALSE(first.FindLog("[SceneFile]").is_object()) << first.FindLog("[SceneFile]").dump();

  // The next launch: no first-run defaults or events again, the bought car is current, the balance
  // is what the first one left, so the next upgrade is refused and charges nothing.
  const testsupport::TraceReader second = Run("garage_session_again.json", "second.jsonl");
  EXPECT_EQ(second.OfType("session").front()["launch"], "later");
  EXPECT_TRUE(Stored(second, "GameStatus").empty());
  EXPECT_EQ(Stored(second, "MainGarageOpenedNew"), std::vector<nlohmann::json>{2});
  EXPECT_EQ(GameEvents(second), std::vector<std::string>{"menu_click_play"});
  EXPECT_FALSE(second.FindLog("[CarUpgrade] Not enough cash").is_null());
  EXPECT_TRUE(Stored(second, "Cash").empty());
  EXPECT_TRUE(Stored(second, "Car02CurrentTopSpeedLevel").empty());
  EXPECT_EQ(Stored(second, "CurrentCarID"), std::vector<nlohmann::json>{"Car02"});
  EXPECT_EQ(CustomizeUse(second, "Car02", 5), "CaliperColor_2");
  EXPECT_TRUE(Loaded(second, "Freeroam_Newmap"));
}

}  // namespace
