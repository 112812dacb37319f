/*
 * Checks that logging neither throws into the caller nor loses its order, using sinks that throw,
 * log in turn or remove sinks while writing. A line goes from Debug through the one process-wide
 * Logger to each sink under a lock, and lines written by sinks wait in a queue until the current
 * one has reached them all. The logger keeps plain pointers to sinks, so each test declares its
 * registration after the sink: it is destroyed first and unregisters the sink in time.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/engine_fixture.h"

namespace engine {
namespace {

// A sink that fails on every line.
class ThrowingSink final : public LogSink {
 public:
  // Deliver catches this separately for each sink, so the remaining sinks still get the line.
  void Write(const LogRecord&) override { throw std::runtime_error("disk full"); }
};

// Reports through the log that it could not keep a line, as a file sink on a full disk would.
class ReportingSink final : public LogSink {
 public:
  void Write(const LogRecord& record) override {
    // Its own report begins with "could not keep", so hearing that report does not set off
    // another.
    if (record.message.starts_with("line")) Debug::LogError("could not keep " + record.message);
  }
};

// Logs again for every line it hears, its own included.
class EchoingSink final : public LogSink {
 public:
  void Write(const LogRecord&) override { Debug::Log("echo"); }
};

class LogTest : public testsupport::EngineTest {};

TEST_F(LogTest, OffWritesNothingAndBuildsNothing) {
  Logger::Instance().set_logEnabled(false);
  int built = 0;
  // Returning a string selects the lazy overload, which checks the switch before it calls the
  // builder.
  Debug::Log([&] {
    ++built;
    return std::string("expensive");
  });
  Debug::LogError("plain");
  // The logger is shared by the whole process, so it is switched back on before the checks.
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
  // The explicit return type is needed: a body that only throws would deduce void and not match
  // the lazy overload.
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
    // The move leaves the first registration empty, so only the new one removes the sink at the
    // end of the block.
    LogSinkRegistration moved = std::move(registration);
    Debug::Log("two");
  }
  Debug::Log("three");
  EXPECT_TRUE(second.Contains("one"));
  EXPECT_TRUE(second.Contains("two")) << "a moved registration keeps the sink";
  EXPECT_FALSE(second.Contains("three"));
}

TEST_F(LogTest, ASinkThatLogsIsHeardAfterTheLineItWasWriting) {
  ReportingSink reporting;
  MemoryLogSink later;
  auto reportingRegistration = Logger::Instance().AddSink(&reporting);
  auto laterRegistration = Logger::Instance().AddSink(&later);
  Debug::Log("line 1");
  Debug::Log("line 2");
  const std::vector<std::string> expected = {"line 1", "could not keep line 1", "line 2", "could not keep line 2"};
  EXPECT_EQ(log.Messages(), expected);
  EXPECT_EQ(later.Messages(), expected) << "every sink hears the lines in the same order";
}

TEST_F(LogTest, ASinkThatLogsOnEveryLineCannotKeepTheLoggerBusy) {
  EchoingSink echoing;
  auto registration = Logger::Instance().AddSink(&echoing);
  Debug::Log("once");
  const auto messages = log.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "once");
  // The line itself and 16 queued echoes are delivered; the 17th echo is dropped and the queue
  // runs empty. That makes 17 messages, well under the limit.
  EXPECT_LE(messages.size(), 40u);
  Debug::Log("next");
  EXPECT_TRUE(log.Contains("next")) << "the logger still works after cutting the echo short";
}

// Drops another sink, and itself, while it writes.
class DroppingSink final : public LogSink {
 public:
  void Write(const LogRecord&) override {
    // Unregisters the other sink before the next statement frees it. Deliver checks its copied
    // list against the current one, so it skips the freed pointer.
    otherRegistration = {};
    other.reset();
    selfRegistration = {};
    ++writes;
  }
  std::unique_ptr<MemoryLogSink> other = std::make_unique<MemoryLogSink>();
  LogSinkRegistration otherRegistration;
  LogSinkRegistration selfRegistration;
  int writes = 0;
};

TEST_F(LogTest, ASinkMayRemoveSinksWhileWriting) {
  DroppingSink dropping;
  // Registered ahead of the other sink, so that one is still waiting for the line when it is
  // removed.
  dropping.selfRegistration = Logger::Instance().AddSink(&dropping);
  dropping.otherRegistration = Logger::Instance().AddSink(dropping.other.get());
  Debug::Log("first");
  Debug::Log("second");
  EXPECT_EQ(dropping.writes, 1);
  EXPECT_EQ(log.Messages(), (std::vector<std::string>{"first", "second"}));
}

class LogThreadedTest : public testsupport::EngineTest {};

TEST_F(LogThreadedTest, SinksThatLogDoNotBlockOtherThreads) {
  ReportingSink reporting;
  auto registration = Logger::Instance().AddSink(&reporting);
  constexpr int kThreads = 4;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) Debug::Log("line " + std::to_string(t) + "." + std::to_string(i));
    });
  }
  for (auto& thread : threads) thread.join();
  const auto messages = log.Messages();
  // Four threads of 200 lines, each with one report, give 1600 messages. The lock is held until
  // the queue is drained, so no other thread's line can split a pair.
  ASSERT_EQ(messages.size(), 2u * kThreads * kLines);
  // Each line is followed at once by its sink's report, whatever the other threads wrote.
  for (std::size_t i = 0; i + 1 < messages.size(); i += 2) {
    ASSERT_EQ(messages[i + 1], "could not keep " + messages[i]);
  }
}

}  // namespace
}  // namespace engine
