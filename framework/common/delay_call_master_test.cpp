#include "framework/common/delay_call_master.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/time.h"
#include "testsupport/engine_fixture.h"

namespace {

using engine::Time;
using tarn::DelayCallMaster;

struct Host : engine::MonoBehaviour {
  std::vector<std::string>* journal = nullptr;
  void LateUpdate() override {
    if (journal) journal->push_back("late");
  }
};

// Frames run at 60 per second of virtual time, scaled and real alike.
class DelayCallMasterTest : public testsupport::EngineTest {
 protected:
  void SetUp() override { host = engine::GameObject::Create("Host")->AddComponent<Host>(); }
  Host* host = nullptr;
};

TEST_F(DelayCallMasterTest, ZeroDelayStillWaitsForALaterStep) {
  bool done = false;
  auto co = host->StartCoroutine(DelayCallMaster::WaitAndDoIE(0, [&] { done = true; }));
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done);
  EXPECT_FALSE(co.running());
}

TEST_F(DelayCallMasterTest, ScaledWaitsStandStillAtTimeScaleZeroAndRealOnesGoOn) {
  float scaledAt = -1, realAt = -1;
  host->StartCoroutine(DelayCallMaster::WaitAndDoIE(1.0f, [&] { scaledAt = Time::realtimeSinceStartup(); }, false));
  host->StartCoroutine(DelayCallMaster::WaitAndDoIE(1.0f, [&] { realAt = Time::realtimeSinceStartup(); }, true));
  Time::set_timeScale(0);
  RunFor(3.0);
  EXPECT_LT(scaledAt, 0);
  EXPECT_NEAR(realAt, 1.0f, 0.02f);

  Time::set_timeScale(1);
  RunFor(1.1);
  EXPECT_NEAR(scaledAt, 4.0f, 0.05f);

  // Half speed: a scaled wait of one second takes two real ones.
  float slowAt = -1;
  const float start = Time::realtimeSinceStartup();
  Time::set_timeScale(0.5f);
  host->StartCoroutine(DelayCallMaster::WaitAndDoIE(1.0f, [&] { slowAt = Time::realtimeSinceStartup() - start; }));
  RunFor(2.2);
  EXPECT_NEAR(slowAt, 2.0f, 0.05f);
}

TEST_F(DelayCallMasterTest, CountedRepeatCallsEachIndexThenEndsOnePeriodAfterTheLast) {
  std::vector<std::pair<int, float>> calls;
  auto co = host->StartCoroutine(
      DelayCallMaster::RepeatCall(0.5f, 3, [&](int i) { calls.emplace_back(i, Time::time()); }));
  ASSERT_EQ(calls.size(), 1u);  // the first call at once
  EXPECT_EQ(calls[0].first, 0);
  RunFor(1.2);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[2].first, 2);
  EXPECT_NEAR(calls[1].second, 0.5f, 0.02f);
  EXPECT_NEAR(calls[2].second, 1.0f, 0.04f);
  EXPECT_TRUE(co.running());  // waiting out the period after the third call
  RunFor(0.4);
  EXPECT_FALSE(co.running());
  EXPECT_EQ(calls.size(), 3u);

  int none = 0;
  auto zero = host->StartCoroutine(DelayCallMaster::RepeatCall(0.5f, 0, [&](int) { ++none; }));
  auto negative = host->StartCoroutine(DelayCallMaster::RepeatCall(0.5f, -2, [&](int) { ++none; }));
  EXPECT_FALSE(zero.running());
  EXPECT_FALSE(negative.running());
  EXPECT_EQ(none, 0);
}

TEST_F(DelayCallMasterTest, EndlessRepeatsCountUpUntilTheOwnerStopsThem) {
  std::vector<int> indices;
  int plain = 0;
  auto counted = host->StartCoroutine(DelayCallMaster::RepeatCall(0.25f, [&](int i) { indices.push_back(i); }));
  auto unscaled = host->StartCoroutine(DelayCallMaster::RepeatCall(0.25f, [&] { ++plain; }, true));
  Time::set_timeScale(0);
  RunFor(1.1);
  EXPECT_EQ(indices, std::vector<int>{0});  // scaled: held by the pause
  EXPECT_EQ(plain, 5);                      // real time: at once, then every quarter second
  Time::set_timeScale(1);
  RunFor(0.55);
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
  host->StopCoroutine(counted);
  host->StopCoroutine(unscaled);
  RunFor(1.0);
  EXPECT_EQ(indices.size(), 3u);
}

TEST_F(DelayCallMasterTest, FrameWaitsCountSteps) {
  std::vector<int> at;
  host->StartCoroutine(DelayCallMaster::WaitForFrame([&] { at.push_back(0); }, 0));
  host->StartCoroutine(DelayCallMaster::WaitForFrame([&] { at.push_back(-1); }, -1));
  EXPECT_EQ(at, (std::vector<int>{0, -1}));  // on their first step

  bool two = false;
  auto co = host->StartCoroutine(DelayCallMaster::WaitForFrame([&] { two = true; }, 2));  // step 1
  Step();                                                                                 // step 2
  EXPECT_FALSE(two);
  Step();  // step 3
  EXPECT_TRUE(two);
  EXPECT_FALSE(co.running());
}

TEST_F(DelayCallMasterTest, EndOfFrameRunsAfterTheFramesLateUpdates) {
  std::vector<std::string> journal;
  host->journal = &journal;
  host->StartCoroutine(DelayCallMaster::WaitForEndOfFrame([&] { journal.push_back("end of frame"); }));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"late", "end of frame"}));
}

TEST_F(DelayCallMasterTest, AMissingCallbackOnlyWaits) {
  auto wait = host->StartCoroutine(DelayCallMaster::WaitAndDoIE(0.5f, nullptr));
  auto repeat = host->StartCoroutine(DelayCallMaster::RepeatCall(0.1f, 2, nullptr));
  auto frame = host->StartCoroutine(DelayCallMaster::WaitForFrame(nullptr, 1));
  RunFor(0.1);
  EXPECT_TRUE(wait.running());
  EXPECT_FALSE(frame.running());
  RunFor(0.5);
  EXPECT_FALSE(wait.running());
  EXPECT_FALSE(repeat.running());
  EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty());
}

}  // namespace
