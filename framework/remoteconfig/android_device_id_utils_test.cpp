#include "framework/remoteconfig/android_device_id_utils.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/android/android_runtime.h"
#include "platform/device/device.h"
#include "platform/sdk/sdk_calls.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

// A bridge whose readings are set by the test, or that fails at every one.
class FakeAndroidRuntime : public platform::IAndroidRuntime {
 public:
  float CurrentActivityDisplayDensity() override { return 1.f; }
  std::string SecureAndroidId() override { return Read(id); }
  std::string SimCountryIso() override { return Read(sim); }
  std::string NetworkCountryIso() override { return Read(network); }

  std::string id, sim, network;
  bool fail = false;

 private:
  std::string Read(const std::string& value) const {
    if (fail) throw platform::AndroidJavaException("java.lang.SecurityException");
    return value;
  }
};

class AndroidDeviceIdUtilsTest : public testsupport::EngineTest {};

TEST_F(AndroidDeviceIdUtilsTest, ReadsTheSimulatedDeviceThroughTheBridge) {
  platform::Device::Current().Configure({{"androidId", "0f0e0d0c0b0a0908"}, {"simCountry", "VN"}, {"networkCountry", "us"}});
  EXPECT_EQ(AndroidDeviceIdUtils::GetAndroidId(), "0f0e0d0c0b0a0908");
  EXPECT_EQ(AndroidTelephonyUtils::GetSimCountryIso(), "vn");
  EXPECT_EQ(AndroidTelephonyUtils::GetNetworkCountryIso(), "us");
  const auto idCalls = platform::SdkCalls::Of("Android", "GetSecureAndroidId");
  ASSERT_EQ(idCalls.size(), 1u);
  EXPECT_EQ(idCalls[0].args.dump(), R"({"present":true})") << "the id itself stays out of the record";
}

TEST_F(AndroidDeviceIdUtilsTest, AFailingOrEmptyBridgeGivesTheEmptyText) {
  FakeAndroidRuntime fake;
  const engine::Subscription use = platform::AndroidRuntime::Use(fake);
  fake.sim = "GB";
  EXPECT_EQ(AndroidTelephonyUtils::GetSimCountryIso(), "gb");
  EXPECT_EQ(AndroidTelephonyUtils::GetNetworkCountryIso(), "") << "no network";
  fake.fail = true;
  EXPECT_EQ(AndroidDeviceIdUtils::GetAndroidId(), "");
  EXPECT_EQ(AndroidTelephonyUtils::GetSimCountryIso(), "");
  EXPECT_EQ(AndroidTelephonyUtils::GetNetworkCountryIso(), "");
}

}  // namespace
}  // namespace tarn
