/*
 * Checks how device identifiers become candidate lists: trimming, hashing in two letter cases, raw
 * forms, order and removal of repeats. Most cases pass made-up identifiers through Fixed, so the
 * expected hashes can be written out as constants. The last case uses the default sources instead,
 * which read the script set on the simulated phone. Expectations use ElementsAre, so a change in
 * order fails a test just as a missing entry does.
 */
#include "framework/ads/mediation/admob/admob_test_devices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/device.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Derives the expected upper-case form from the lower-case constant, so one hash covers both:
// "0cc175b9" becomes "0CC175B9", and digits stay as they are. The cast to unsigned char is needed
// because toupper is undefined for negative char values.
std::string Upper(std::string hex) {
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hex;
}

// Builds sources that return fixed texts. The lambdas capture copies, so the sources stay usable
// after the parameters are gone.
AdmobTestDevices::Sources Fixed(std::string androidId, std::string deviceId) {
  AdmobTestDevices::Sources sources;
  sources.androidId = [androidId] { return androidId; };
  sources.deviceUniqueIdentifier = [deviceId] { return deviceId; };
  return sources;
}

class AdmobTestDevicesTest : public testsupport::EngineTest {
 protected:
  // The device script belongs to a process-wide object, so it is reset here; otherwise the Android
  // id set by one test would be read by the next one.
  void TearDown() override {
    platform::Device::Current().Reset();
    EngineTest::TearDown();
  }
};

TEST_F(AdmobTestDevicesTest, Md5MatchesTheRfc1321Suite) {
  // The lengths around 55 matter because MD5 adds one marker byte and an eight-byte length: 55 + 1
  // + 8 = 64 fills one block exactly, while 56 bytes already spill into a second one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Padding boundaries: 55, 56 and 64 bytes.
      {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      // Characters outside ASCII are hashed as '?'.
      {"caf\xc3\xa9", "333027b148fc48b3494f9b895f9c857a"},
  };
  for (const auto& [input, hex] : cases) {
    EXPECT_EQ(AdmobTestDevices::ComputeMd5Hex(input, false), hex) << input;
    EXPECT_EQ(AdmobTestDevices::ComputeMd5Hex(input, true), Upper(hex)) << input;
  }
}

TEST_F(AdmobTestDevicesTest, CandidatesComeInOrderWithoutRepeats) {
  const std::string androidHash = "f2e49af795161e14acf9d9245473a368";  // MD5 of "a1b2"
  const std::string deviceHash = "24d88987b5bac445b132c99bd1b5d0b2";   // MD5 of "Dev-Id"
  // Padding does not change the hash, since values are trimmed first. "Dev-Id" has three distinct
  // raw forms, so the list has four hashes, three raw forms and two simulator entries; the
  // upper-case form of "SIMULATOR" equals the raw one and is dropped.
  EXPECT_THAT(AdmobTestDevices::GetAutoTestDeviceIds(true, Fixed("  a1b2 ", "Dev-Id\t")),
              ElementsAre(androidHash, Upper(androidHash), deviceHash, Upper(deviceHash), "Dev-Id", "dev-id", "DEV-ID",
                          "SIMULATOR", "simulator"))
      << "the simulator entry is a raw candidate too";
  EXPECT_THAT(AdmobTestDevices::GetAutoTestDeviceIds(false, Fixed("a1b2", "abc")),
              ElementsAre(androidHash, Upper(androidHash), "900150983cd24fb0d6963f7d28e17f72",
                          "90DAD17FCFF9DC007EECF3757E79146E", "abc", "ABC"))
      << "a lower-case form equal to the raw one is not repeated";
  // The consent list has the same hashes in the same order, but no raw forms and no simulator
  // entry.
  EXPECT_THAT(AdmobTestDevices::GetAutoConsentTestDeviceHashedIds(Fixed("a1b2", "Dev-Id")),
              ElementsAre(androidHash, Upper(androidHash), deviceHash, Upper(deviceHash)));
}

TEST_F(AdmobTestDevicesTest, UnknownAndBlankIdentifiers) {
  const std::string unknownHash = "ad921d60486366258809553a3db49a4a";  // MD5 of "unknown"
  // The blank Android id contributes nothing. "unknown" is still hashed like any other identifier,
  // and the filter then removes its raw text, which leaves two entries.
  EXPECT_THAT(AdmobTestDevices::GetAutoTestDeviceIds(false, Fixed(" ", "unknown")),
              ElementsAre(unknownHash, Upper(unknownHash)))
      << "\"unknown\" gives its hashes but not itself";
  EXPECT_THAT(AdmobTestDevices::GetAutoTestDeviceIds(true, Fixed("", "")), ElementsAre("SIMULATOR", "simulator"));
  EXPECT_THAT(AdmobTestDevices::GetAutoConsentTestDeviceHashedIds(Fixed("", " \t")), IsEmpty());
  // The fallback text appears when there are no candidates at all; with a device identifier
  // present, the first candidate is its lower-case hash.
  EXPECT_EQ(AdmobTestDevices::GetDeviceId(Fixed("", "")), "unknown");
  EXPECT_EQ(AdmobTestDevices::GetDeviceId(Fixed("", "Dev-Id")), "24d88987b5bac445b132c99bd1b5d0b2");
}

TEST_F(AdmobTestDevicesTest, AFailedAndroidIdReadIsLoggedAndSkipped) {
  AdmobTestDevices::Sources sources = Fixed("", "abc");
  // Raises in place of the Android read. The device identifier must still be processed afterwards,
  // so one failing source does not empty the list.
  sources.androidId = []() -> std::string { throw std::runtime_error("no activity"); };
  EXPECT_THAT(AdmobTestDevices::GetAutoTestDeviceIds(true, sources),
              ElementsAre("900150983cd24fb0d6963f7d28e17f72", "90DAD17FCFF9DC007EECF3757E79146E", "abc", "ABC",
                          "SIMULATOR", "simulator"));
  EXPECT_THAT(AdmobTestDevices::GetAutoConsentTestDeviceHashedIds(sources),
              ElementsAre("900150983cd24fb0d6963f7d28e17f72", "90DAD17FCFF9DC007EECF3757E79146E"));
  // Two calls give two warnings, in call order, and the wording tells which of the two lists was
  // being built.
  EXPECT_THAT(log.Messages(engine::LogType::Warning),
              ElementsAre("[AdMob] Failed to auto-detect Android test device IDs: no activity",
                          "[AdMob] Failed to auto-detect UMP test device hashes: no activity"));
}

TEST_F(AdmobTestDevicesTest, TheDeviceSourcesReadTheSimulatedPhone) {
  platform::DeviceScript script;
  script.androidId = "a1b2c3d4e5f60718";
  platform::Device::Current().SetScript(script);
  const std::string androidHash = "6d7e9146fdc6416658b5e148489e7172";
  // The engine's identifier on Android is the id's MD5; this is its MD5 in turn.
  const std::string identifierHash = "0bb47a6a37d0bb3fc4dc32a07b84804b";
  // The identifier is the lower-case MD5 of the Android id, so its raw and lower-case forms equal
  // androidHash and its upper-case form equals Upper(androidHash). All three are already in the
  // list, which leaves four hashes and the two simulator forms.
  EXPECT_THAT(
      AdmobTestDevices::GetAutoTestDeviceIds(true),
      ElementsAre(androidHash, Upper(androidHash), identifierHash, Upper(identifierHash), "SIMULATOR", "simulator"))
      << "the identifier's raw forms repeat the id's hashes and are not added again";
  EXPECT_EQ(AdmobTestDevices::GetDeviceId(), androidHash);

  // With a blank Android id the engine's identifier becomes "unknown", so the consent list holds
  // just the two hashes of that word.
  script.androidId = "";
  platform::Device::Current().SetScript(script);
  EXPECT_THAT(AdmobTestDevices::GetAutoConsentTestDeviceHashedIds(),
              ElementsAre("ad921d60486366258809553a3db49a4a", "AD324AAAC73530CC93F992B0C759FDED"));
}

}  // namespace
}  // namespace tarn
