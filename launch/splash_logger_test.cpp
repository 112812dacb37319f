/*
 * Checks the splash log's line format and levels, and that a lazy message is neither built while
 * the log is off nor able to throw out of the call.
 */
#include "launch/splash_logger.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "testsupport/engine_fixture.h"

namespace AppBootstrap::Splash {
namespace {

class SplashLoggerTest : public testsupport::EngineTest {};

TEST_F(SplashLoggerTest, LinesCarryTheRunTimeAndThePrefixAtTheirLevel) {
  RunFor(1.25);
  SplashLogger::Log("info line");
  SplashLogger::Warn([] { return std::string("warning line"); });
  SplashLogger::Error("error line");
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 3u);
  // The pattern leaves the seconds open but demands exactly three decimals, so it does not depend
  // on when the fixture's clock began.
  EXPECT_TRUE(std::regex_match(records[0].message, std::regex(R"(\[t=\d+\.\d{3}s\] \[Splash\] info line)")))
      << records[0].message;
  EXPECT_EQ(records[0].type, engine::LogType::Log);
  EXPECT_EQ(records[1].type, engine::LogType::Warning);
  EXPECT_EQ(records[2].type, engine::LogType::Error);
  EXPECT_NE(records[1].message.find(" [Splash] warning line"), std::string::npos);
}

TEST_F(SplashLoggerTest, LazyLinesAreNotBuiltWhenTheLogIsOffAndNeverThrow) {
  engine::Logger::Instance().set_logEnabled(false);
  bool built = false;
  SplashLogger::Log([&] {
    built = true;
    return std::string("x");
  });
  // The log must be on again before the throwing builder runs: while it is off the builder is
  // skipped, and the fallback line would never appear.
  engine::Logger::Instance().set_logEnabled(true);
  EXPECT_FALSE(built);
  EXPECT_NO_THROW(SplashLogger::Error([]() -> std::string { throw std::runtime_error("bad"); }));
  EXPECT_TRUE(log.Contains("log line could not be built"));
}

}  // namespace
}  // namespace AppBootstrap::Splash
