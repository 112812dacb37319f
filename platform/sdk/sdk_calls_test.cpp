/*
 * Checks that the SDK call log keeps the right records under a limit, that its counts agree with
 * the kept records, and that observers hear calls the log does not keep. Numbered args make the
 * surviving records recognisable. The last test records from several threads at once and compares
 * the counts with whatever happened to survive.
 */
#include "platform/sdk/sdk_calls.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/statics.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

// Builds strings such as "Http.Probe3" from SDK, call and the "n" argument; records without "n"
// end at the call name.
std::vector<std::string> Names(const std::vector<SdkCall>& calls) {
  std::vector<std::string> out;
  for (const auto& c : calls) out.push_back(c.sdk + "." + c.call + (c.args.contains("n") ? c.args["n"].dump() : ""));
  return out;
}

class SdkCallsTest : public testsupport::EngineTest {};

TEST_F(SdkCallsTest, ABoundedRecordKeepsTheLatestCallsAndCountsOnlyThose) {
  SdkCalls::KeepAtMost(3);
  std::vector<std::string> observed;
  engine::Subscription watch = SdkCalls::Observe([&](const SdkCall& c) { observed.push_back(c.call); });
  SdkCalls::Record("Http", "Probe", {{"n", 1}});
  SdkCalls::Record("Ads", "Load", {{"n", 2}});
  SdkCalls::Record("Http", "Probe", {{"n", 3}});
  SdkCalls::RecordCallback("Http", "Probe", {{"n", 4}});
  // The fourth record pushed out n=1 and this one pushes out n=2, the only Ads record, so the Ads
  // counts fall to zero.
  SdkCalls::Record("Http", "Probe", {{"n", 5}});

  EXPECT_EQ(observed.size(), 5u) << "observers hear every call, kept or not";
  EXPECT_EQ(Names(SdkCalls::All()),
            (std::vector<std::string>{"Http.Probe3", "Http.callback:Probe4", "Http.Probe5"}));
  EXPECT_EQ(SdkCalls::Count("Http", "Probe"), 2u);
  EXPECT_EQ(SdkCalls::Count("Http", "callback:Probe"), 1u);
  EXPECT_EQ(SdkCalls::Count("Ads", "Load"), 0u);
  EXPECT_TRUE(SdkCalls::Of("Ads").empty());
  EXPECT_EQ(Names(SdkCalls::Of("Http", "Probe")), (std::vector<std::string>{"Http.Probe3", "Http.Probe5"}));
  // An SDK without a call name also takes in its callback, hence 3 rather than 2.
  EXPECT_EQ(SdkCalls::Of("Http").size(), 3u);

  SdkCalls::KeepAtMost(1);
  EXPECT_EQ(Names(SdkCalls::All()), (std::vector<std::string>{"Http.Probe5"}));
  EXPECT_EQ(SdkCalls::Count("Http", "callback:Probe"), 0u);
  SdkCalls::KeepAtMost(0);
  SdkCalls::Record("Http", "Probe");
  EXPECT_TRUE(SdkCalls::All().empty());
  EXPECT_EQ(SdkCalls::Count("Http", "Probe"), 0u);
  // The record made under limit 0 was not kept but still reached the observer, making six.
  EXPECT_EQ(observed.size(), 6u);
}

TEST_F(SdkCallsTest, UnboundedByDefaultAndAgainAfterAReset) {
  SdkCalls::KeepAtMost(2);
  // Without the reset lifting the limit, only 2 of the 5000 records below would remain.
  engine::Statics::ResetAll();
  for (int i = 0; i < 5000; ++i) SdkCalls::Record("Http", "Probe", {{"n", i}});
  EXPECT_EQ(SdkCalls::All().size(), 5000u) << "tests keep everything they read";
  EXPECT_EQ(SdkCalls::Count("Http", "Probe"), 5000u);
  SdkCalls::Clear();
  EXPECT_EQ(SdkCalls::Count("Http", "Probe"), 0u);
  EXPECT_TRUE(SdkCalls::Of("Http").empty());
}

class SdkCallsThreadedTest : public testsupport::EngineTest {};

TEST_F(SdkCallsThreadedTest, CountsStayInStepWithTheKeptRecordsUnderConcurrentRecording) {
  SdkCalls::KeepAtMost(100);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      // Threads 0 and 2 record Call0, threads 1 and 3 record Call1, 2000 records in all.
      const std::string call = "Call" + std::to_string(t % 2);
      for (int i = 0; i < 500; ++i) SdkCalls::Record("Sdk", call);
    });
  }
  for (auto& thread : threads) thread.join();
  const auto all = SdkCalls::All();
  ASSERT_EQ(all.size(), 100u);
  // Which 100 survive depends on thread timing, so the expected split is counted from the records
  // themselves.
  std::size_t call0 = 0;
  for (const auto& c : all) call0 += c.call == "Call0";
  EXPECT_EQ(SdkCalls::Count("Sdk", "Call0"), call0);
  EXPECT_EQ(SdkCalls::Count("Sdk", "Call1"), 100u - call0);
  EXPECT_EQ(SdkCalls::Of("Sdk").size(), 100u);
}

}  // namespace
}  // namespace platform
