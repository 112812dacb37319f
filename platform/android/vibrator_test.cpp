/*
 * Drives the vibrator through Current() and checks the outcome in the SDK call log. The cases
 * cover accepted requests, refused ones, and a fake that takes over for the length of a scope.
 */
#include "platform/android/vibrator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/sdk/sdk_calls.h"
#include "testsupport/engine_fixture.h"

namespace {

class VibratorTest : public testsupport::EngineTest {};

TEST_F(VibratorTest, AVibrationIsRecordedWithItsDurationAndAmplitude) {
  platform::Vibrator::Current().Vibrate(200, 255);
  platform::Vibrator::Current().Vibrate(200, platform::IVibrator::kDefaultAmplitude);
  const auto calls = platform::SdkCalls::Of("Android", "Vibrate");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, (nlohmann::json{{"milliseconds", 200}, {"amplitude", 255}}));
  EXPECT_EQ(calls[1].args["amplitude"], -1);
}

TEST_F(VibratorTest, AnAmplitudeOutsideThePlatformRangeIsRefusedAsThePlatformDoes) {
  // These values sit just outside the accepted set: 0 and 256 border the range 1 to 255, and -2
  // lies next to the default, -1.
  for (int amplitude : {0, 256, 1000, -2}) {
    EXPECT_THROW(platform::Vibrator::Current().Vibrate(200, amplitude), std::invalid_argument) << amplitude;
  }
  EXPECT_THROW(platform::Vibrator::Current().Vibrate(0, 100), std::invalid_argument);
  const auto calls = platform::SdkCalls::Of("Android", "Vibrate");
  // Four bad amplitudes and one zero duration make five entries, since refused requests are logged
  // too.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_TRUE(calls[0].args["refused"].get<bool>());
}

TEST_F(VibratorTest, AFakeTakesTheSimulationsPlaceWhileItsSubscriptionLives) {
  struct Counting : platform::IVibrator {
    int calls = 0;
    void Vibrate(std::int64_t, int) override { ++calls; }
  } fake;
  {
    auto use = platform::Vibrator::Use(fake);
    platform::Vibrator::Current().Vibrate(10, 5);
  }
  platform::Vibrator::Current().Vibrate(10, 5);
  EXPECT_EQ(fake.calls, 1);
  // Only the second request reached the simulation.
  EXPECT_EQ(platform::SdkCalls::Count("Android", "Vibrate"), 1u);
}

}  // namespace
