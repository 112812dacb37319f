#pragma once
// Test support for end-to-end runs: the real executable on a scenario, with one data folder per test
// kept across the test's launches, and the trace each launch writes.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "testsupport/trace_reader.h"

namespace app::testing {

class ScenarioRunTest : public ::testing::Test {
 protected:
  // prefix names the test's folder under the temporary directory.
  explicit ScenarioRunTest(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          (prefix_ + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // One launch on the scenario of app/scenarios, on the test's data folder; it must exit with 0.
  testsupport::TraceReader Run(const std::string& scenario, const std::string& trace) {
    return RunPath(std::string(TARN_SCENARIO_DIR) + "/" + scenario, trace);
  }
  // The same for a scenario file anywhere, such as one the test wrote.
  testsupport::TraceReader RunPath(const std::string& scenarioPath, const std::string& trace) {
    const std::string cmd = std::string(TARN_APP_BINARY) + " --quiet --data-dir '" + (dir / "data").string() +
                            "' --trace '" + (dir / trace).string() + "' --scenario '" + scenarioPath + "' 2>'" +
                            (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return testsupport::TraceReader((dir / trace).string());
  }
  // A scenario of app/scenarios changed by edit first (written beside the trace).
  testsupport::TraceReader RunEdited(const std::string& scenario, const std::function<void(nlohmann::json&)>& edit,
                                     const std::string& trace) {
    nlohmann::json document = nlohmann::json::parse(std::ifstream(std::string(TARN_SCENARIO_DIR) + "/" + scenario));
    edit(document);
    const std::filesystem::path edited = dir / (trace + ".scenario.json");
    std::ofstream(edited) << document.dump(2);
    return RunPath(edited.string(), trace);
  }

  std::filesystem::path dir;

 private:
  std::string prefix_;
};

}  // namespace app::testing
