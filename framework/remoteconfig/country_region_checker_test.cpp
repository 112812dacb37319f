#include "framework/remoteconfig/country_region_checker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/remoteconfig/android_device_id_utils.h"
#include "platform/device/device.h"
#include "platform/sdk/script_reader.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// A phone described by its five signals.
struct Phone {
  std::string language = "English";
  std::string culture = "en-US";
  std::string uiCulture = "en-US";
  std::string zone = "America/New_York";
  double offset = -5;
  std::string sim = "us";
  std::string network = "us";
};

class CountryRegionCheckerTest : public testsupport::EngineTest {
 protected:
  void Use(const Phone& phone) {
    LocalRegionSignalUtils::SetSettings({phone.language, phone.culture, phone.uiCulture, phone.zone, phone.offset});
    platform::DeviceScript device = platform::Device::Current().script();
    device.simCountry = phone.sim;
    device.networkCountry = phone.network;
    platform::Device::Current().SetScript(device);
  }

  CountryRegionChecker* MakeChecker() {
    return engine::GameObject::Create("CountryRegionChecker")->AddComponent<CountryRegionChecker>();
  }

  // Runs a check and answers the result handed to the callback before Check returned.
  RegionCheckFinalResult Run(CountryRegionChecker* checker) {
    int calls = 0;
    RegionCheckFinalResult result;
    checker->Check([&](const RegionCheckFinalResult& r) {
      result = r;
      ++calls;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(checker->isChecking());
    return result;
  }
};

TEST_F(CountryRegionCheckerTest, AnySingleSignalDecidesAndTheFirstInTypeOrderGivesTheReason) {
  struct Case {
    const char* name;
    Phone phone;
    RegionCheckVerdict verdict;
    std::string reason;
  };
  Phone utc7;
  utc7.zone = "Asia/Bangkok";
  utc7.offset = 7;
  Phone uiCultureOnly;
  uiCultureOnly.culture = "en-GB";
  uiCultureOnly.uiCulture = "vi-VN";
  Phone saigon;
  saigon.zone = "Asia/Saigon";
  saigon.offset = 0;
  Phone capitalSim;
  capitalSim.sim = "VN";
  Phone network;
  network.network = "vn";
  Phone vietnamese;
  vietnamese.language = "Vietnamese";
  vietnamese.sim = "vn";
  const Case cases[] = {
      {"UTC+7 zone without a keyword", utc7, RegionCheckVerdict::TargetCountry, "Timezone matches target country config."},
      {"UI culture vi-VN, culture en-GB", uiCultureOnly, RegionCheckVerdict::TargetCountry,
       "Culture or UI culture matches target country."},
      {"zone id with a capital Saigon", saigon, RegionCheckVerdict::TargetCountry, "Timezone matches target country config."},
      {"SIM country in capitals", capitalSim, RegionCheckVerdict::TargetCountry, "Android SIM country matches target country."},
      {"network country only", network, RegionCheckVerdict::TargetCountry, "Android network country matches target country."},
      {"language before SIM", vietnamese, RegionCheckVerdict::TargetCountry, "System language matches target country."},
      {"no signal", Phone{}, RegionCheckVerdict::Unknown, "No target country signal found."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Use(c.phone);
    const RegionCheckFinalResult result = Run(MakeChecker());
    EXPECT_EQ(result.verdict, c.verdict);
    EXPECT_EQ(result.isTargetCountry, c.verdict == RegionCheckVerdict::TargetCountry);
    EXPECT_EQ(result.finalReason, c.reason);
    ASSERT_EQ(result.signals.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<int>(result.signals[i].type), i);
    for (const RegionSignal& s : result.signals) EXPECT_FALSE(s.isSuspicious);
  }
}

TEST_F(CountryRegionCheckerTest, SignalsCarryWhatWasObservedAndWhyTheyMissed) {
  Use(Phone{});
  const RegionCheckFinalResult result = Run(MakeChecker());
  ASSERT_EQ(result.signals.size(), 5u);
  EXPECT_EQ(result.signals[0].value, "English");
  EXPECT_EQ(result.signals[0].reason, "System language does not match target country.");
  EXPECT_EQ(result.signals[1].value, "Culture=en-US, UICulture=en-US");
  EXPECT_EQ(result.signals[1].reason, "Culture and UI culture do not match target country.");
  EXPECT_EQ(result.signals[2].value, "America/New_York, UTC offset=-5");
  EXPECT_EQ(result.signals[2].reason, "Timezone does not match target country config.");
  EXPECT_EQ(result.signals[3].value, "us");
  EXPECT_EQ(result.signals[3].reason, "Android SIM country does not match target country. Value=us");
  EXPECT_EQ(result.signals[4].reason, "Android network country does not match target country. Value=us");
}

TEST_F(CountryRegionCheckerTest, SwitchesTurnSignalsOff) {
  Phone phone;
  phone.language = "Vietnamese";
  phone.zone = "Asia/Ho_Chi_Minh";
  phone.offset = 7;
  Use(phone);
  CountryRegionChecker* checker = MakeChecker();
  checker->matchSystemLanguageVietnameseWhenTargetVn = false;
  checker->matchTimezoneByKeyword = false;
  checker->matchTimezoneByUtcOffset = false;
  EXPECT_EQ(Run(checker).verdict, RegionCheckVerdict::Unknown);
  checker->matchTimezoneByUtcOffset = true;
  EXPECT_EQ(Run(checker).finalReason, "Timezone matches target country config.");
}

TEST_F(CountryRegionCheckerTest, TheTargetIsTrimmedAndLowerCased) {
  CountryRegionChecker* checker = MakeChecker();
  struct Case {
    std::string target;
    std::string built;
  };
  for (const Case& c : {Case{" VN ", "vn"}, Case{"", "vn"}, Case{"Us", "us"}}) {
    checker->targetCountryIso2 = c.target;
    const CountryRegionConfig config = checker->BuildConfig();
    EXPECT_EQ(config.targetCountryIso2, c.built) << "'" << c.target << "'";
    EXPECT_THAT(config.targetCulturePrefixes, ElementsAre("vi"));
  }
  // Another target matches its own SIM code; the language switch applies only to "vn".
  Phone phone;
  phone.language = "Vietnamese";
  Use(phone);
  EXPECT_EQ(Run(checker).finalReason, "Android SIM country matches target country.");
}

TEST_F(CountryRegionCheckerTest, VerboseLogWritesTheEngineLogAndSilenceWritesNothing) {
  Phone phone;
  phone.sim = "vn";
  Use(phone);
  CountryRegionChecker* checker = MakeChecker();
  Run(checker);
  const auto messages = log.Messages();
  ASSERT_EQ(messages.size(), 7u);
  EXPECT_EQ(messages[0], "[CountryRegionCheck] Check started. Target country ISO2=vn");
  EXPECT_EQ(messages[1],
            "[CountryRegionCheck][Local] SystemLanguage: isTarget=False, suspicious=False, value=English, reason=System "
            "language does not match target country.");
  EXPECT_EQ(messages[4],
            "[CountryRegionCheck][Local] AndroidSimCountry: isTarget=True, suspicious=False, value=vn, reason=Android "
            "SIM country matches target country.");
  EXPECT_EQ(messages[6], "[CountryRegionCheck] Check result: TargetCountry | Android SIM country matches target country. | 0ms");

  log.Clear();
  checker->verboseLog = false;
  Run(checker);
  EXPECT_THAT(log.Messages(), IsEmpty());
}

TEST_F(CountryRegionCheckerTest, ARegionSectionSetsThePhoneSettingsStrictly) {
  LocalRegionSignalUtils::Configure(
      {{"systemLanguage", "Vietnamese"}, {"culture", "vi-VN"}, {"timeZone", "Asia/Saigon"}, {"utcOffset", 7}});
  LocalRegionSettings s = LocalRegionSignalUtils::Settings();
  EXPECT_EQ(s.systemLanguage, "Vietnamese");
  EXPECT_EQ(s.cultureName, "vi-VN");
  EXPECT_EQ(s.uiCultureName, "en-US") << "absent keys keep their value";
  EXPECT_EQ(s.timeZoneId, "Asia/Saigon");
  EXPECT_EQ(s.baseUtcOffsetHours, 7);
  EXPECT_THROW(LocalRegionSignalUtils::Configure({{"timezone", "x"}}), platform::ScriptError);
  EXPECT_THROW(LocalRegionSignalUtils::Configure({{"utcOffset", "seven"}}), platform::ScriptError);
  EXPECT_EQ(LocalRegionSignalUtils::Settings().baseUtcOffsetHours, 7) << "a failed read changes nothing";
}

TEST_F(CountryRegionCheckerTest, AndroidUtilitiesReadTheDevice) {
  platform::DeviceScript device = platform::Device::Current().script();
  device.androidId = "AbC123";
  device.simCountry = "";
  device.networkCountry = "VN";
  platform::Device::Current().SetScript(device);
  EXPECT_EQ(AndroidDeviceIdUtils::GetAndroidId(), "AbC123") << "returned unchanged";
  EXPECT_EQ(AndroidTelephonyUtils::GetSimCountryIso(), "");
  EXPECT_EQ(AndroidTelephonyUtils::GetNetworkCountryIso(), "vn");
}

}  // namespace
}  // namespace tarn
