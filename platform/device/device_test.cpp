/*
 * Tests the process-wide device through its effect on the engine's screen, reachability and wall
 * clock. Some tests set a script first and then install the SDK frame, after which passing frames
 * move the connectivity timeline along. Others pass JSON to Configure and check the engine
 * directly afterwards. Each group of bad sections is followed by a check that earlier settings
 * survived.
 */
#include "platform/device/device.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

using engine::NetworkReachability;

// The process-wide device against the engine it configures.
class DeviceTest : public testsupport::EngineTest {
 protected:
  // GoogleTest builds a new fixture for each test, and the EngineTest base is constructed before
  // this reference is bound.
  Device& device = Device::Current();
};

TEST_F(DeviceTest, TheDefaultPhoneIsAppliedWhenTheSdkFrameIsInstalled) {
  Sdks::Install();
  EXPECT_EQ(device.androidId(), "a1b2c3d4e5f60718");
  EXPECT_EQ(device.simCountry(), "vn");
  EXPECT_EQ(device.networkCountry(), "vn");
  EXPECT_TRUE(device.isOnline());
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::Screen::height(), 2400);
  EXPECT_FLOAT_EQ(engine::Screen::dpi(), 420.f);
  // With no safe area of its own, the default phone reports the whole 1080 by 2400 screen.
  EXPECT_EQ(engine::Screen::safeArea(), engine::Rect(0, 0, 1080, 2400));
  EXPECT_EQ(engine::Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(DeviceTest, ReachabilityFollowsTheTimelineAsFramesPass) {
  DeviceScript s;
  // In time order this means offline at 0.5, online at 1.0, and online again at 2.0, which changes
  // nothing. Applied in the listed order, the last entry would not be the latest one.
  s.connectivity = {{2.0, true}, {0.5, false}, {1.0, true}};  // out of order on purpose
  device.SetScript(s);
  Sdks::Install();
  struct Check {
    double at;
    NetworkReachability expected;
  };
  // Before the first change the device is online.
  for (Check c : {Check{0.25, NetworkReachability::ReachableViaLocalAreaNetwork},
                  Check{0.5, NetworkReachability::NotReachable}, Check{0.75, NetworkReachability::NotReachable},
                  Check{1.0, NetworkReachability::ReachableViaLocalAreaNetwork},
                  Check{3.0, NetworkReachability::ReachableViaLocalAreaNetwork}}) {
    SCOPED_TRACE(c.at);
    // Engine time only moves forward, so the checks must stay in ascending order. The margin of
    // 1e-9 accepts a clock that rounding has left just short of the wanted moment.
    engine::Engine::RunUntil([&] { return engine::Time::realtimeSinceStartupAsDouble() >= c.at - 1e-9; }, 10);
    EXPECT_EQ(engine::Application::internetReachability(), c.expected);
    EXPECT_EQ(device.isOnline(), c.expected != NetworkReachability::NotReachable);
  }
}

TEST_F(DeviceTest, AReachabilitySetByHandHoldsUntilTheNextChange) {
  DeviceScript s;
  s.connectivity = {{0, true}, {1.0, false}};
  device.SetScript(s);
  Sdks::Install();
  // A frame passes first, so the entry at 0 is already behind the clock when the value is set by
  // hand.
  Step();
  engine::Application::set_internetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
  RunFor(0.5);
  EXPECT_EQ(engine::Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
  // The first half second ends before the change at 1.0, so the carrier value is still there. This
  // one carries the run past 1.0, where the script takes over again. Writing the scripted state on
  // every frame would already fail the earlier check.
  RunFor(0.5);
  EXPECT_EQ(engine::Application::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(DeviceTest, ConfiguresFromJsonOverTheCurrentScript) {
  device.Configure(nlohmann::json::parse(R"({
    "androidId": "", "simCountry": "US", "networkCountry": "Th",
    "screen": {"width": 720, "height": 1600, "dpi": 320, "safeArea": {"y": 48, "height": 1500}},
    "connectivity": [{"at": 0, "online": false}, {"at": 12.5, "online": true}]
  })"));
  EXPECT_EQ(device.androidId(), "");
  EXPECT_EQ(device.simCountry(), "us") << "Android gives country codes in lower case";
  EXPECT_EQ(device.networkCountry(), "th");
  EXPECT_EQ(device.model(), DeviceScript{}.model) << "absent keys keep their value";
  // No frame is stepped after Configure, so the screen and reachability must have been updated
  // within that call.
  EXPECT_EQ(engine::Screen::width(), 720);
  EXPECT_EQ(engine::Screen::height(), 1600);
  EXPECT_FLOAT_EQ(engine::Screen::dpi(), 320.f);
  // The section gives only y and height. The missing x becomes 0 and the missing width follows the
  // new screen width of 720, not the former 1080.
  EXPECT_EQ(engine::Screen::safeArea(), engine::Rect(0, 48, 720, 1500));
  EXPECT_EQ(engine::Application::internetReachability(), NetworkReachability::NotReachable);
  EXPECT_EQ(device.script().connectivity, (std::vector<ConnectivityChange>{{0, false}, {12.5, true}}));
  // A change counts from its own moment on, so the device is already online at exactly 12.5.
  EXPECT_TRUE(device.IsOnlineAt(12.5));

  // The sections cover wrong types, a missing "online", and unknown keys both at the top and
  // inside "screen". The dpi cases show that being positive is not enough: 0.5 and 10001 are both
  // refused, as is 1e300, which does not fit in a float.
  for (const char* bad : {R"({"androidId": 5})", R"({"screen": {"width": 0}})", R"({"screen": {"dpi": -1}})",
                          R"({"connectivity": {"at": 0}})", R"({"connectivity": [{"at": 1}]})",
                          R"({"connectivity": [{"at": 1, "online": "yes"}]})", R"({"screen": {"widht": 720}})",
                          R"({"imei": "123"})", R"({"screen": {"dpi": 1e-38}})", R"({"screen": {"dpi": 0.5}})",
                          R"({"screen": {"dpi": 10001}})", R"({"screen": {"dpi": 1e300}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(device.Configure(nlohmann::json::parse(bad)), ScriptError);
  }
  EXPECT_EQ(device.simCountry(), "us") << "a rejected section changes nothing";
}

TEST_F(DeviceTest, TheClockSetsTheWallTimeAtStartAndItsZone) {
  Step(30);  // a scenario's sections are read once the run has started
  device.Configure(nlohmann::json::parse(R"({"clock": "2027-03-01T12:30:00+07:00"})"));
  // The offset is in minutes: +07:00 is 7 * 60 = 420.
  EXPECT_EQ(engine::WallClock::UtcOffsetMinutes(), 420);
  const std::int64_t startMs = 1803879000000;  // 2027-03-01T05:30:00Z
  const auto elapsedMs = static_cast<std::int64_t>(engine::Time::realtimeSinceStartupAsDouble() * 1000.0);
  // The configured time belongs to the start of the run, so the time already elapsed is added to
  // it. The tolerance of 1 ms covers the fraction dropped by the integer cast.
  EXPECT_NEAR(static_cast<double>(engine::WallClock::NowUnixMilliseconds()), static_cast<double>(startMs + elapsedMs), 1.0)
      << "the clock counts from the start of the run";
  device.Configure(nlohmann::json::parse(R"({"clock": "2027-03-01T05:30:00Z"})"));
  EXPECT_EQ(engine::WallClock::UtcOffsetMinutes(), 0);

  // The last moments the clock can show, at the edges of year 1 and year 9999 in UTC.
  for (const char* edge : {R"({"clock": "9999-12-31T23:59:59.999Z"})", R"({"clock": "0001-01-01T00:00:00Z"})"}) {
    SCOPED_TRACE(edge);
    EXPECT_NO_THROW(device.Configure(nlohmann::json::parse(edge)));
  }
  // The last two look valid as local times but leave the range once converted to UTC:
  // 23:59:59-14:00 falls on the first day of year 10000, and 00:00:00+14:00 on the day before year
  // 1 begins.
  for (const char* bad : {R"({"clock": "2027-03-01T12:30:00"})", R"({"clock": "tomorrow"})", R"({"clock": 5})",
                          R"({"clock": "9999-12-31T23:59:59-14:00"})", R"({"clock": "0001-01-01T00:00:00+14:00"})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(device.Configure(nlohmann::json::parse(bad)), ScriptError);
  }
  // Accepting either of the last two would have left an offset of -840 or 840.
  EXPECT_EQ(engine::WallClock::UtcOffsetMinutes(), 0) << "a rejected clock changes nothing";
}

}  // namespace
}  // namespace platform
