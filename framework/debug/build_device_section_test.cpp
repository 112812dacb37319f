/*
 * Drives the build, device and network section of the debug console against a simulated lookup
 * service and device, and checks the text it shows. Every test scripts an HTTP answer before it
 * opens the panel, because the first frame already sends a forced lookup. It then advances time
 * with Step() or RunFor() and reads the summary, the full report or the recorded requests. The
 * parameterised suite ties one reply to one public line; the other tests cover failures, the
 * cooldown, hiding during a lookup and the report.
 */
#include "framework/debug/build_device_section.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "framework/debug/console_frame_test_support.h"
#include "platform/device/device_info.h"
#include "platform/http/sim_http_client.h"
#include "platform/sdk/sdk_calls.h"

namespace tarn::testing {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;
using platform::HttpFailure;
using platform::HttpRoute;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The lookup service's answer: a body, a status or a failure, after a latency.
HttpRoute Lookup(std::string_view body, std::optional<long> status = std::nullopt,
                 HttpFailure failure = HttpFailure::None, double latency = 0.1) {
  // Host and path are those of IpLookupUrl, so the script answers the request the section sends.
  return {"ipwho.is", "/", status, failure, latency, Bytes(body)};
}

// The public line is the last of the summary. Without a line feed rfind gives npos, npos + 1 wraps
// to 0, and the whole text comes back.
std::string PublicLine(const std::string& summary) { return summary.substr(summary.rfind('\n') + 1); }

class BuildDeviceSectionTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    MakeOverlay();
    section = overlay->GetComponentInChildren<BuildDeviceNetworkSection>(true);
    // A fatal failure in SetUp keeps the test body from running, so the tests use section without
    // a null check.
    ASSERT_NE(section, nullptr);
  }
  // Installs a script with this single route; a second call changes what later lookups get, as
  // AFailureDropsThePreviousAnswer needs.
  void Answer(HttpRoute route) { platform::Sdks::SimulatedHttp().SetScript({0.05, {std::move(route)}}); }
  std::string Summary() const { return section->summaryText->text(); }
  // The GET requests to the lookup service.
  static std::vector<platform::SdkCall> LookupCalls() {
    std::vector<platform::SdkCall> out;
    for (const auto& call : platform::SdkCalls::Of(platform::SimHttpClient::kSdk, "Send"))
      if (call.args["url"] == BuildDeviceNetworkSection::IpLookupUrl) out.push_back(call);
    return out;
  }
  BuildDeviceNetworkSection* section = nullptr;
};

// One answer of the lookup service and the public line it gives.
struct PublicCase {
  std::string name;
  HttpRoute route;
  std::string line;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
  // raw bytes.
  friend void PrintTo(const PublicCase& c, std::ostream* os) { *os << c.name; }
};

class PublicLineTest : public BuildDeviceSectionTest, public ::testing::WithParamInterface<PublicCase> {};

TEST_P(PublicLineTest, TheLookupsOutcomeIsThePublicLine) {
  Answer(GetParam().route);
  controller()->OpenPanel();
  Step();
  EXPECT_EQ(PublicLine(Summary()), "Public: probing...");
  // Seven seconds outlast both the 0.1-second latency and the 6-second request timeout, so each
  // case has settled, the timed-out one included.
  RunFor(7);
  EXPECT_EQ(PublicLine(Summary()), GetParam().line);
  EXPECT_FALSE(section->isProbeRunning());
  const auto calls = LookupCalls();
  ASSERT_EQ(calls.size(), 1u) << "the first frame's forced lookup, also without internet";
  EXPECT_EQ(calls[0].args["method"], "GET");
  EXPECT_EQ(calls[0].args["timeout"], 6);
  // The address is shown to the tester and never written to the log.
  for (const std::string& line : log.Messages()) EXPECT_THAT(line, Not(HasSubstr("203.0.113.7")));
}

constexpr std::string_view kFull =
    R"({"success": true, "ip": "203.0.113.7", "type": "IPv4", "city": "Hanoi", "region": "Ha Noi", "country": "Vietnam",
        "country_code": "VN", "latitude": 21.0285, "longitude": 105.8542, "timezone": "Asia/Bangkok",
        "connection": {"isp": "VNPT", "org": "VNPT Corp"}})";

// The first three replies walk the fallbacks for location and provider, the next two a readable
// refusal with and without a message, the rest an empty body, transport failures and a 503. The
// closing lambda names the tests after PublicCase::name, so those names must be unique and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Answers, PublicLineTest,
    ::testing::Values(
        PublicCase{"Found", Lookup(kFull), "Public: 203.0.113.7 | Hanoi, Vietnam | VNPT"},
        PublicCase{"NoCityGivesTheRegion",
                   Lookup(R"({"success": true, "ip": "203.0.113.7", "region": "Ha Noi", "country": "Vietnam",
                              "connection": {"org": "VNPT Corp"}})"),
                   "Public: 203.0.113.7 | Ha Noi, Vietnam | VNPT Corp"},
        PublicCase{"CountryAloneAndNoProvider", Lookup(R"({"success": true, "ip": "203.0.113.7", "country": "Vietnam"})"),
                   "Public: 203.0.113.7 | Vietnam | -"},
        PublicCase{"RefusedWithoutAMessage", Lookup(R"({"success": false})"), "Public: unavailable (Lookup failed.)"},
        PublicCase{"RefusedWithAMessage", Lookup(R"({"success": false, "message": "Reserved range"})"),
                   "Public: unavailable (Reserved range)"},
        PublicCase{"EmptyAnswer", Lookup(""), "Public: unavailable (Empty response.)"},
        PublicCase{"TimedOut", Lookup("", std::nullopt, HttpFailure::Timeout), "Public: unavailable (Request timeout)"},
        PublicCase{"NoDns", Lookup("", std::nullopt, HttpFailure::Dns),
                   "Public: unavailable (Cannot resolve destination host)"},
        PublicCase{"ServerError", Lookup("oops", 503),
                   "Public: unavailable (" + platform::HttpStatusLine(503) + ")"}),
    [](const auto& info) { return info.param.name; });

// The request itself succeeds here and the JSON reader fails. The wording belongs to that reader,
// so only the prefix and a non-empty error are checked.
TEST_F(BuildDeviceSectionTest, AnAnswerThatIsNoRecordGivesTheReadersMessage) {
  Answer(Lookup("<html>busy</html>"));
  controller()->OpenPanel();
  RunFor(1);
  EXPECT_THAT(PublicLine(Summary()), HasSubstr("Public: unavailable ("));
  EXPECT_FALSE(section->probeError()->empty());
  EXPECT_FALSE(section->publicInfo().has_value());
}

TEST_F(BuildDeviceSectionTest, AFailureDropsThePreviousAnswer) {
  Answer(Lookup(kFull));
  controller()->OpenPanel();
  RunFor(1);
  ASSERT_TRUE(section->publicInfo().has_value());
  Answer(Lookup("", std::nullopt, HttpFailure::Connect));
  // About one second has passed since the first lookup, far inside the 60-second cooldown, so the
  // second request needs force.
  section->TriggerProbeIfNeeded(true);
  RunFor(1);
  EXPECT_FALSE(section->publicInfo().has_value());
  EXPECT_EQ(PublicLine(Summary()), "Public: unavailable (Cannot connect to destination host)");
}

// The first lookup leaves at about 0 s. The click lands at about 32 s, inside the 60-second
// cooldown, and the last run ends at about 72 s, which leaves time for a monitor check after the
// minute.
TEST_F(BuildDeviceSectionTest, LookupsComeAtMostOncePerMinuteUnlessForcedAndNeverTwiceAtOnce) {
  // A monitor that finds the internet every 10 s of game time.
  engine::GameObject::Create("NetworkMonitor")->AddComponent<NetworkMonitor>();
  // Half a second of latency keeps the first lookup in flight when the forced call comes one frame
  // later.
  Answer(Lookup(kFull, std::nullopt, HttpFailure::None, 0.5));
  controller()->OpenPanel();
  Step();
  section->TriggerProbeIfNeeded(true);  // one is running: ignored
  RunFor(2);
  ASSERT_EQ(LookupCalls().size(), 1u);
  RunFor(30);  // monitor checks with internet inside the minute
  Click(section->openViewerButton.get());
  EXPECT_EQ(LookupCalls().size(), 1u);
  EXPECT_TRUE(viewer()->IsOpen());
  EXPECT_EQ(viewer()->titleText->text(), "Build | Device | Network");
  RunFor(40);  // the next check after the minute asks again
  EXPECT_EQ(LookupCalls().size(), 2u);
}

TEST_F(BuildDeviceSectionTest, HidingTheSectionDuringALookupLeavesItIdleNotProbing) {
  // With a reply due after 5 s, closing the panel at 1 s is sure to interrupt the lookup.
  Answer(Lookup(kFull, std::nullopt, HttpFailure::None, 5));
  controller()->OpenPanel();
  RunFor(1);
  ASSERT_TRUE(section->isProbeRunning());
  controller()->OnClickCloseBtn();
  // Waits past the moment the reply would have come, so a late answer would show up in the checks
  // below.
  RunFor(10);
  EXPECT_FALSE(section->isProbeRunning());
  controller()->OpenPanel();
  Step();
  // The interrupted lookup has left neither an answer nor an error, and opening the panel again
  // forces no new request.
  EXPECT_EQ(PublicLine(Summary()), "Public: waiting for first probe...");
  Click(section->openViewerButton.get());  // not online: a viewer open asks for nothing
  EXPECT_EQ(LookupCalls().size(), 1u);
  section->TriggerProbeIfNeeded(true);
  RunFor(6);
  EXPECT_EQ(PublicLine(Summary()), "Public: 203.0.113.7 | Hanoi, Vietnam | VNPT");
}

TEST_F(BuildDeviceSectionTest, TheSummaryAndTheReportDescribeBuildDeviceAndNetwork) {
  platform::SystemInfo info;
  // With a level of -1 the report prints "-" for the charge; the default device script in the next
  // test gives 80%.
  info.batteryLevel = -1;
  platform::DeviceInfo::Simulated().SetScript(info);
  Answer(Lookup(kFull));
  controller()->OpenPanel();
  RunFor(1);
  EXPECT_EQ(Summary(),
            "Version: 1.0.0 | Platform: Android\n"
            "Device: Pixel 7 | OS: Android OS 14 / API-34\n"
            "Network: ReachableViaLocalAreaNetwork | link=off internet=off latency=0ms\n"
            "Public: 203.0.113.7 | Hanoi, Vietnam | VNPT");
  EXPECT_EQ(TextAt(std::string(kPage) + "/Build device network/Body/Title"), "Build / device / network");
  const std::string report = section->BuildFullReport();
  EXPECT_THAT(report, HasSubstr("[Build]\nApp version: 1.0.0\nTarn engine version: 1.0 (headless)\nPlatform: Android\n"
                                "Identifier: com.tarn.cargame\nLanguage: English\n\n[Device]\nDevice name: Pixel 7\n"));
  EXPECT_THAT(report, HasSubstr("CPU: ARM64 FP ASIMD AES | count=8\nSystem memory: 7680 MB\nGPU: Mali-G710\n"
                                "GPU memory: 2048 MB\nScreen: 1080x2400 @ 420 dpi\nBattery: Discharging | -\n\n[Network]\n"));
  EXPECT_THAT(report, HasSubstr("Has link: False\nHas internet: False\nCheckNetwork: False\nLatency: 0 ms\nMonitor error: -\n"));
  EXPECT_THAT(report, HasSubstr("[Public Network]\nPublic IP: 203.0.113.7\nCountry: Vietnam (VN)\nRegion: Ha Noi\n"
                                "City: Hanoi\nProvider: VNPT\nService: IPv4\nLat/Lon: 21.0285, 105.8542\n"
                                "Timezone: Asia/Bangkok\nLast update: "));
  // The time is matched by its shape because the test does not fix its value. The closing $ also
  // requires the probe error to end the report, with no line feed after it.
  EXPECT_THAT(report, ContainsRegex("\nLast update: [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+Z\nProbe error: -$"));
  EXPECT_THAT(report, ContainsRegex("\nMonitor UTC time: 0001-01-01T00:00:00.0000000\n"));
}

TEST_F(BuildDeviceSectionTest, ALocationOfZeroAndZeroIsUnknown) {
  // The reply leaves out latitude and longitude, so both keep their default of 0. The record
  // cannot tell that from a reply that really says 0 and 0, so such a position would also read
  // "-".
  Answer(Lookup(R"({"success": true, "ip": "203.0.113.7", "country": "Vietnam"})"));
  platform::DeviceInfo::Simulated().SetScript({});
  controller()->OpenPanel();
  RunFor(1);
  EXPECT_THAT(section->BuildFullReport(), HasSubstr("\nLat/Lon: -\nTimezone: -\n"));
  EXPECT_THAT(section->BuildFullReport(), HasSubstr("Battery: Discharging | 80%"));
}

TEST_F(BuildDeviceSectionTest, WithoutAnAnswerTheReportSaysWhy) {
  Answer(Lookup(R"({"success": false, "message": "Reserved range"})"));
  controller()->OpenPanel();
  RunFor(1);
  // A refused lookup stamps the update time too. The report then ends there, with none of the
  // address or location lines.
  EXPECT_THAT(section->BuildFullReport(),
              ContainsRegex("\\[Public Network\\]\nState: Unavailable\nProbe error: Reserved range\n"
                            "Last update: [0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+Z$"));
}

}  // namespace
}  // namespace tarn::testing
