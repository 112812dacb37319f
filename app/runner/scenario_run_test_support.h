#pragma once
// Test support for end-to-end runs: a fresh folder per test and the real executable run on a scenario
// file of app/scenarios with one data folder, so that runs in a row are launches on the same phone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testsupport/trace_reader.h"

namespace app::testing {

class ScenarioRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("tarn-run-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the scenario quietly on the test's data folder; expects a clean exit and reads the trace.
  testsupport::TraceReader Run(const std::string& scenario, const std::string& trace) {
    const std::string cmd = std::string(TARN_APP_BINARY) + " --quiet --data-dir '" + (dir / "data").string() +
                            "' --trace '" + (dir / trace).string() + "' --scenario '" + TARN_SCENARIO_DIR + "/" +
                            scenario + "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    return testsupport::TraceReader((dir / trace).string());
  }

  std::filesystem::path dir;
};

}  // namespace app::testing
