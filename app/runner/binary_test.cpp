// Runs the real executable the way a user does and reads its trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testsupport/trace_reader.h"

namespace {

namespace fs = std::filesystem;

class AppBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tarn-binary-" + std::string(::testing::UnitTest::GetInstance()
                                                                          ->current_test_info()
                                                                          ->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(const std::string& args) {
    std::string cmd = std::string(TARN_APP_BINARY) + " --data-dir '" + (dir / "data").string() + "' --trace '" +
                      (dir / "trace.jsonl").string() + "' " + args + " >'" + (dir / "out.txt").string() +
                      "' 2>'" + (dir / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

TEST_F(AppBinaryTest, DefaultSessionBootsTheFirstSceneAndStoresPrefs) {
  ASSERT_EQ(Run("--seconds 3"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  auto scenes = trace.OfType("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes[0]["name"], "Splash");
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.db"));
  EXPECT_NE(Read("out.txt").find("scene Splash loaded"), std::string::npos);
}

TEST_F(AppBinaryTest, ScenarioStepsShowInTheTrace) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/steps.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  std::vector<std::string> done;
  for (const auto& s : trace.OfType("step")) done.push_back(s["do"]);
  EXPECT_EQ(done, (std::vector<std::string>{"mark", "pause", "resume", "tap", "key", "timeScale", "wait", "mark"}));
  auto marks = trace.OfType("mark");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR(marks[0]["real"].get<double>(), 1.0, 1e-6);
  // Paused from 2 s to 5 s: three seconds of real time, none of game time.
  EXPECT_NEAR(marks[1]["real"].get<double>(), 6.0, 1e-6);
  EXPECT_NEAR(marks[1]["time"].get<double>(), 2.0 + 0.5, 1e-6);
  EXPECT_FALSE(trace.FindLog("[Runner] tap: no active object at 'Canvas/Play'").is_null());
  EXPECT_NEAR(trace.OfType("session").back()["real"].get<double>(), 8.0, 1e-6);
}

TEST_F(AppBinaryTest, AnInterstitialOnTheNoOpCoreIsRefusedAndItsActionRunsOnce) {
  ASSERT_EQ(Run("--scenario '" + std::string(TARN_SCENARIO_DIR) + "/interstitial_noop.json'"), 0) << Read("err.txt");
  testsupport::TraceReader trace((dir / "trace.jsonl").string());
  std::vector<std::string> events;
  for (const auto& a : trace.OfType("analytics")) events.push_back(a["name"]);
  auto has = [&](const std::string& name) { return std::find(events.begin(), events.end(), name) != events.end(); };
  EXPECT_TRUE(has("ad_sy_fa_sh_fa0Ms")) << "the system entry event";
  EXPECT_TRUE(has("ad_ac_fa_sh_fa0Ms_n_group")) << "the ad core found no group";
  EXPECT_FALSE(trace.FindLog("[adcore][format_fa] Core.Show core=adcore_default_editor group= pos=fa0_ms").is_null());
  EXPECT_FALSE(trace.FindLog("ResolveGroup result=NULL => show=false").is_null());
  int done = 0;
  for (const auto& text : trace.LogTexts())
    if (text == "[Scenario] FA_Show done: fa0_ms") ++done;
  EXPECT_EQ(done, 1) << "the completion action runs exactly once";
  auto refused = trace.FindLog("[sys][format_fa] Show ReturnFalse invoke actionDone immediately");
  ASSERT_FALSE(refused.is_null());
  EXPECT_EQ(refused["level"], "Warning");
  auto calls = trace.OfType("call");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["result"], false);
}

TEST_F(AppBinaryTest, BadArgumentsAndScenariosExitWithAReason) {
  EXPECT_EQ(Run("--seconds nope"), 2);
  EXPECT_NE(Read("err.txt").find("--seconds needs a positive number"), std::string::npos);
  std::ofstream(dir / "bad.json") << R"({"steps": [{"do": "explode"}]})";
  EXPECT_EQ(Run("--scenario '" + (dir / "bad.json").string() + "'"), 2);
  EXPECT_NE(Read("err.txt").find("unknown action 'explode'"), std::string::npos);
  EXPECT_EQ(Run("--scenario '" + (dir / "missing.json").string() + "'"), 2);
  EXPECT_NE(Read("err.txt").find("cannot read the scenario file"), std::string::npos);
}

TEST_F(AppBinaryTest, ACorruptedPreferenceFileIsSetAsideNotFatal) {
  fs::create_directories(dir / "data");
  std::ofstream(dir / "data" / "prefs.db") << "this is not a database";
  ASSERT_EQ(Run("--seconds 1"), 0) << Read("err.txt");
  bool setAside = false;
  for (const auto& e : fs::directory_iterator(dir / "data"))
    if (e.path().filename().string().find("corrupt") != std::string::npos) setAside = true;
  EXPECT_TRUE(setAside);
}

}  // namespace
