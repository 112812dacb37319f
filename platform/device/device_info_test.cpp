/*
 * Checks that a query combines the script with the phone's own data, and that a bad section is
 * refused as a whole. The first test configures the device and the simulation, then reads the
 * result through the installed service. The parameterised suite feeds one faulty section at a time
 * to the simulation and then looks for traces of it in the next query.
 */
#include "platform/device/device_info.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "platform/device/device.h"
#include "platform/sdk/script_reader.h"
#include "platform/sdk/sdk_calls.h"
#include "testsupport/engine_fixture.h"

namespace platform {
namespace {

class DeviceInfoTest : public testsupport::EngineTest {};

TEST_F(DeviceInfoTest, AQueryAnswersTheScriptWithThePhonesModelAndSystemAndIsRecorded) {
  Device::Current().Configure(nlohmann::json{{"model", "Galaxy A15"}, {"os", "Android OS 13 / API-33"}});
  DeviceInfo::Simulated().Configure(nlohmann::json{{"deviceName", "Tester's phone"},
                                                   {"processorCount", 4},
                                                   {"batteryLevel", -1},
                                                   {"batteryStatus", "Charging"},
                                                   {"systemLanguage", "Vietnamese"}});
  const SystemInfo info = DeviceInfo::Current().Query();
  EXPECT_EQ(info.deviceModel, "Galaxy A15");
  EXPECT_EQ(info.operatingSystem, "Android OS 13 / API-33");
  EXPECT_EQ(info.deviceName, "Tester's phone");
  EXPECT_EQ(info.processorCount, 4);
  EXPECT_EQ(info.batteryLevel, -1.f);
  EXPECT_EQ(info.batteryStatus, "Charging");
  EXPECT_EQ(info.systemLanguage, "Vietnamese");
  EXPECT_EQ(info.graphicsDeviceName, SystemInfo{}.graphicsDeviceName) << "absent keys keep their value";
  // Configuring leaves no record under this name, so the single Query above accounts for the count
  // of 1.
  EXPECT_EQ(SdkCalls::Count(SimDeviceInfo::kSdk, "SystemInfo"), 1u);
}

struct BadSection {
  std::string name;
  nlohmann::json section;
  // GoogleTest finds this by argument-dependent lookup and shows the JSON text for a failing case.
  friend void PrintTo(const BadSection& b, std::ostream* os) { *os << b.section.dump(); }
};

class DeviceInfoSectionTest : public testsupport::EngineTest, public ::testing::WithParamInterface<BadSection> {};

TEST_P(DeviceInfoSectionTest, IsRefusedAndChangesNothing) {
  EXPECT_THROW(DeviceInfo::Simulated().Configure(GetParam().section), ScriptError);
  // MemoryAsText gives this check its force: its processorCount of 2 is valid and read before the
  // faulty memory size, so storing values one by one would leave 2 here instead of the default 8.
  EXPECT_EQ(DeviceInfo::Simulated().Query().processorCount, SystemInfo{}.processorCount);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, DeviceInfoSectionTest,
    ::testing::Values(BadSection{"UnknownKey", {{"cpu", "x"}}}, BadSection{"NoProcessors", {{"processorCount", 0}}},
                      BadSection{"BatteryOverFull", {{"batteryLevel", 1.5}}},
                      BadSection{"UnknownBatteryStatus", {{"batteryStatus", "Exploding"}}},
                      BadSection{"UnknownDeviceType", {{"deviceType", "Fridge"}}},
                      BadSection{"MemoryAsText", {{"systemMemoryMB", "lots"}, {"processorCount", 2}}},
                      BadSection{"NotAnObject", nlohmann::json::array()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform
