#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

// A sink that fails on every line.
class ThrowingSink final : public LogSink {
 public:
  void Write(const LogRecord&) override { throw std::runtime_error("disk full"); }
};

class LogTest : public testsupport::EngineTest {};

TEST_F(LogTest, OffWritesNothingAndBuildsNothing) {
  Logger::Instance().set_logEnabled(false);
  int built = 0;
  Debug::Log([&] {
    ++built;
    return std::string("expensive");
  });
  Debug::LogError("plain");
  Logger::Instance().set_logEnabled(true);
  EXPECT_EQ(built, 0);
  EXPECT_FALSE(log.Contains("expensive"));
  EXPECT_FALSE(log.Contains("plain"));
  Debug::Log([&] {
    ++built;
    return std::string("expensive");
  });
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(log.Contains("expensive"));
}

TEST_F(LogTest, AFailingBuilderOrSinkNeverReachesTheCaller) {
  ThrowingSink bad;
  LogSinkRegistration badRegistration = Logger::Instance().AddSink(&bad);
  EXPECT_NO_THROW(Debug::LogWarning([]() -> std::string { throw std::logic_error("no text"); }));
  EXPECT_TRUE(log.Contains("Log message could not be built")) << "the other sinks still hear it";
  EXPECT_NO_THROW(Debug::Log("after"));
  EXPECT_TRUE(log.Contains("after"));
}

TEST_F(LogTest, ARegistrationRemovesItsSinkWhenItEnds) {
  MemoryLogSink second;
  {
    LogSinkRegistration registration = Logger::Instance().AddSink(&second);
    Debug::Log("one");
    LogSinkRegistration moved = std::move(registration);
    Debug::Log("two");
  }
  Debug::Log("three");
  EXPECT_TRUE(second.Contains("one"));
  EXPECT_TRUE(second.Contains("two")) << "a moved registration keeps the sink";
  EXPECT_FALSE(second.Contains("three"));
}

}  // namespace
}  // namespace engine
