/*
 * Checks the simulated Android runtime through the same Current() entry point callers use: tests
 * set the screen or a failure script, read the display density, then inspect the recorded calls,
 * the live bridge objects or the exception raised. The last test also covers rejected scripts, the
 * reset of engine statics and a temporary replacement runtime.
 */
#include "platform/android/sim_android_runtime.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/screen.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "testsupport/engine_fixture.h"

namespace {

using platform::AndroidJavaException;
using platform::AndroidRuntime;
using platform::SdkCalls;

class SimAndroidRuntimeTest : public testsupport::EngineTest {};

TEST_F(SimAndroidRuntimeTest, DensityIsTheScreenDpiOverTheBaselineAndIsRecorded) {
  engine::Screen::Configure(1080, 2400, 420);
  // 420 dpi over a baseline of 160 gives 2.625, and 320 over 160 gives 2 below.
  EXPECT_FLOAT_EQ(AndroidRuntime::Current().CurrentActivityDisplayDensity(), 2.625f);
  engine::Screen::Configure(720, 1280, 320);
  EXPECT_FLOAT_EQ(AndroidRuntime::Current().CurrentActivityDisplayDensity(), 2.f);
  auto calls = SdkCalls::Of("Android", "GetDisplayMetrics");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_FLOAT_EQ(calls[1].args["density"].get<float>(), 2.f);
}

TEST_F(SimAndroidRuntimeTest, AFailureAtAnyStepRaisesAndReleasesEveryBridgeObject) {
  for (const char* step : {"currentActivity", "getWindowManager", "getDefaultDisplay", "getMetrics"}) {
    SCOPED_TRACE(step);
    AndroidRuntime::Simulated().Configure({{"displayMetrics", {{"failAt", step}}}});
    // The exception has to leave the call before the count is read, so zero shows that unwinding
    // released whatever the earlier steps had opened.
    EXPECT_THROW(AndroidRuntime::Current().CurrentActivityDisplayDensity(), AndroidJavaException);
    EXPECT_EQ(AndroidRuntime::Simulated().liveBridgeObjects(), 0);
  }
  AndroidRuntime::Simulated().Configure({{"displayMetrics", {{"failAt", ""}}}});
  EXPECT_GT(AndroidRuntime::Current().CurrentActivityDisplayDensity(), 0.f);
}

TEST_F(SimAndroidRuntimeTest, ScriptErrorsAndResetAndFakes) {
  auto& sim = AndroidRuntime::Simulated();
  // Three ways to be refused: an unknown step name, an unknown top-level key, and a number where
  // text is expected.
  EXPECT_THROW(sim.Configure({{"displayMetrics", {{"failAt", "onCreate"}}}}), platform::ScriptError);
  EXPECT_THROW(sim.Configure({{"density", 2}}), platform::ScriptError);
  EXPECT_THROW(sim.Configure({{"displayMetrics", {{"failAt", 3}}}}), platform::ScriptError);

  sim.Configure({{"displayMetrics", {{"failAt", "getMetrics"}}}});
  engine::Statics::ResetAll();
  EXPECT_TRUE(AndroidRuntime::Simulated().script().displayMetricsFailAt.empty());

  struct Fake : platform::IAndroidRuntime {
    float CurrentActivityDisplayDensity() override { return 3.5f; }
    std::string SecureAndroidId() override { return {}; }
    std::string SimCountryIso() override { return {}; }
    std::string NetworkCountryIso() override { return {}; }
  } fake;
  {
    // The override lasts as long as this guard, so the inner scope must end before the identity
    // check below.
    auto use = AndroidRuntime::Use(fake);
    EXPECT_FLOAT_EQ(AndroidRuntime::Current().CurrentActivityDisplayDensity(), 3.5f);
  }
  EXPECT_EQ(&AndroidRuntime::Current(), &AndroidRuntime::Simulated());
}

}  // namespace
