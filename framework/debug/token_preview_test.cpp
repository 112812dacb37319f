/*
 * Checks the text of the tracking preview against expected strings, first over a fake ad core and
 * then over the Android core with simulated SDKs. A test feeds JSON to the hub, first the ads
 * configuration and then the mediation document, and asks the panel's section for the preview.
 * Without the second step the text ends at the not-ready line, so the order and presence of both
 * calls decide what can be checked. Expected tokens and short ids come from NetTrackingSystem
 * itself, so the tests pin down layout, order and choice of identity, not how a token is
 * shortened.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "framework/ads/api/ad_core_registry.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/channels/popup_system.h"
#include "framework/ads/core/ad_core_main_android.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "framework/debug/config_workspace.h"
#include "framework/debug/detail_viewer.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing::FakeAdCore;
using testing::FakeGroupIdentity;
using testing::FakeRectGroup;

// Compared verbatim, line break included, so a change to the wording of the preview has to be made
// here too.
const std::string kHeader =
    "=== TRACKING PREVIEW | REAL CONFIG ===\n"
    "Preview này đọc từ runtime config đang được apply thật trong game.\n";
// Begins with two line breaks because the duplicate report before it ends without one; the blank
// line between them belongs to this text.
const std::string kNotReady =
    "\n\nTracking preview chưa sẵn sàng. Hãy chờ RemoteConfig + AdsLogic apply xong rồi mở lại.";

// The hub with the real interstitial and pop-up channel systems over the fake core "fake_core".
class TokenPreviewTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // Both kinds are registered for every test because the asset written below names its kind
    // through coreKind, which a derived fixture may change.
    AdCoreRegistry::RegisterKind<FakeAdCore>();
    AdCoreRegistry::RegisterKind<AdCore_MainAndroid>();
    assets.Write("Cores/the core", coreKind);
    assets.WriteSettings(DebugPreset::Off, false, nlohmann::json::array({{{"core", "Cores/the core"}}}));
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    // The root stays inactive until both channel pointers are set, so that nothing started by the
    // activation sees a half-wired hub.
    root->SetActive(false);
    hub = root->AddComponent<AdsLogic>();
    hub->FA_ManagerIns = root->AddComponent<ForceAdSystem>();
    hub->PU_ManagerIns = root->AddComponent<PopUpSystem>();
    root->SetActive(true);
    engine::GameObject* panel = engine::GameObject::Create("ConfigPanel");
    section = panel->AddComponent<ConfigWorkspaceSection>();
  }

  // Loads the core through the same asset path as the settings, so groups placed on it are the
  // ones the preview reads. It fits only tests that leave coreKind at the fake kind.
  FakeAdCore* Core() { return engine::Resources::Load<FakeAdCore>("Cores/the core"); }

  // Brings the hub to the ready state: the ads configuration goes first, then an empty mediation
  // document, since the fake core gets its groups from the test. Groups therefore have to be in
  // place before the preview is built.
  void Start(const std::string& ads) {
    hub->InitAdsConfig(ads);
    hub->InitMediation("{}");
  }

  // The core receives a bare pointer while popups keeps ownership. Holding the groups through
  // unique_ptr keeps that pointer valid when the vector grows.
  FakeRectGroup& AddPopupGroup(const std::string& name, const std::string& id) {
    FakeGroupIdentity identity;
    identity.name = name;
    identity.id = id;
    identity.trackingAdType = GroupAdType::Popup;
    popups.push_back(std::make_unique<FakeRectGroup>(identity));
    Core()->puGroups[name] = popups.back().get();
    return *popups.back();
  }

  // SetUp reads this when it writes the core asset, so a derived fixture has to change it in its
  // constructor; changing it in a test body comes too late.
  std::string coreKind = "FakeAdCore";
  testing::ScopedAssetFolder assets;
  AdsLogic* hub = nullptr;
  ConfigWorkspaceSection* section = nullptr;
  std::vector<std::unique_ptr<FakeRectGroup>> popups;
};

TEST_F(TokenPreviewTest, BeforeTheConfigurationIsAppliedTheTextStopsAtTheNotReadyLine) {
  // With no configuration the selected name is empty and both flags read No, yet the duplicate
  // check still reports its result.
  EXPECT_EQ(section->BuildTrackingPreviewText(),
            kHeader + "Selected AdCore: \nAds config ready: No\nAdCore ready: No\nStatus: OK\n"
                      "No duplicate pos detected in current Real config." + kNotReady);
}

TEST_F(TokenPreviewTest, APlacementOfBothChannelsAndTwoPlacementsOfOneTokenAreReported) {
  // The two names differ in their separators alone, so they are distinct raw names that collapse
  // into one token. That gives a token duplicate without a raw duplicate.
  const std::string longA = "fa_home_screen_a";
  const std::string longB = "fa-home-screen-a";
  const std::string token = NetTrackingSystem::ConvertTrackingTextToken(longA);
  ASSERT_EQ(token, NetTrackingSystem::ConvertTrackingTextToken(longB)) << "the two names must shorten alike";
  // The name "home" stands once in each channel, and the expected count of 2 shows that raw
  // duplicates are counted across channels. The colliding names are configured with longB first,
  // which is also the order the expected line lists them in.
  hub->InitAdsConfig(R"({"forceAdChannel":{"positionConfigs":[{"positionName":"home"},{"positionName":")" + longB +
                     R"("},{"positionName":")" + longA + R"("}]},"popupChannel":{"positionConfigs":[{"positionName":"home"}]}})");
  const std::string text = section->BuildTrackingPreviewText();
  EXPECT_THAT(text, HasSubstr("Ads config ready: Yes\nAdCore ready: No\n"
                              "[ERROR] Duplicate pos raw:\n - home (x2)\n"
                              "[ERROR] Duplicate pos token after tracking format:\n - " +
                              token + " <= " + longB + ", " + longA + "\n\n"));
  // InitMediation was not called, so the duplicate report appears and the text still stops at the
  // not-ready line.
  EXPECT_THAT(text, EndsWith(kNotReady));
}

TEST_F(TokenPreviewTest, ChannelsShowTheirIdentityOrWhyTheyHaveNone) {
  FakeGroupIdentity rw;
  rw.id = "ca-app-pub-rw-1234";
  rw.trackingAdType = GroupAdType::Rewarded;
  // The core keeps just the address of this local group, so it has to live until the preview has
  // been built.
  testing::FakeFSGroup rewarded(rw);
  Core()->rwGroup = &rewarded;
  // Covers three outcomes: Rewarded is enabled and has a group, Mrec is enabled without one and
  // reads as missing, and Banner is switched off. AppLaunch is left out of the document and is
  // expected to read as disabled as well.
  Start(R"({"selectedAdCoreName":"fake_core","rewardedChannel":{"isEnabled":true},"mrecChannel":{"isEnabled":true},
            "bannerChannel":{"isEnabled":false}})");
  const std::string text = section->BuildTrackingPreviewText();
  EXPECT_THAT(text, HasSubstr("\n\n[AppLaunch]\ntracking: (disabled)\n"));
  EXPECT_THAT(text, HasSubstr("\n\n[Rewarded]\nresolved tracking:\ngroup id: " +
                              NetTrackingSystem::DebugPreviewShortId(GroupAdType::Rewarded, rw.id) + "\n\n[Banner]\n"
                              "tracking: (disabled)\n\n[Mrec]\ntracking: (missing)\n"));
  EXPECT_THAT(text, Not(HasSubstr("ids:"))) << "only the Android core lists unit ids";
}

TEST_F(TokenPreviewTest, GroupsListTheirTokensIdentityAndMappedPlacements) {
  FakeAdCore* core = Core();
  core->AddFAGroup("fa_main", {"fa0_ms", "fa_end"});
  core->AddFAGroup("fa_spare");
  // The list is deliberately out of order and holds an unknown name and an empty one. The expected
  // text has fa_gone first with a missing identity, then fa_main, then fa_spare, and no row for
  // the empty name.
  core->faListGroup = std::optional<std::vector<std::string>>(std::vector<std::string>{"fa_spare", "fa_main", "fa_gone", ""});
  core->puListGroup = std::vector<std::string>{"pu_main"};
  core->puGroupByPos["pu_home"] = "pu_main";
  AddPopupGroup("pu_main", "native-pu-777");
  Start(R"({"selectedAdCoreName":"fake_core",
            "forceAdChannel":{"positionConfigs":[{"positionName":"fa_end"},{"positionName":"fa0_ms"}]},
            "popupChannel":{"positionConfigs":[{"positionName":"pu_home"}]}})");
  const std::string text = section->BuildTrackingPreviewText();
  // The identity expected of the fake group is its name, a bar and its unit id; both the short id
  // and the request token are derived from this joined string.
  const std::string faIdentity = "fa_main|fa_main_unit";
  EXPECT_THAT(text, HasSubstr("\n\n[ForceAd]\n- fa_gone => tracking identity missing\n\ngroup raw: fa_main\n"
                              "group token: " + NetTrackingSystem::ConvertTrackingTextToken("fa_main") +
                              "\nresolved tracking:\ngroup id: " +
                              NetTrackingSystem::DebugPreviewShortId(GroupAdType::ForceAd, faIdentity) +
                              "\nrequest flow token: " +
                              NetTrackingSystem::DebugPreviewRequestIdentity(GroupAdType::ForceAd, faIdentity) +
                              "\npositions:\n - fa0_ms => " + NetTrackingSystem::ConvertTrackingTextToken("fa0_ms") +
                              "\n - fa_end => " + NetTrackingSystem::ConvertTrackingTextToken("fa_end") +
                              "\n\ngroup raw: fa_spare\n"));
  EXPECT_THAT(text, HasSubstr("group raw: fa_spare\ngroup token: "));
  EXPECT_THAT(text, HasSubstr("\npositions: (none)\n\n[Popup]\n\ngroup raw: pu_main\n"));
  // Popup is the last section, so matching the end of the text also proves that no line break
  // trails the final placement.
  EXPECT_THAT(text, EndsWith("\npositions:\n - pu_home => " + NetTrackingSystem::ConvertTrackingTextToken("pu_home")));
}

TEST_F(TokenPreviewTest, TheButtonOpensThePreviewInTheViewerFoundUnderTheRoot) {
  engine::GameObject* viewerObject = engine::GameObject::Create("Viewer", section->transform());
  // An inactive viewer makes the test fail if the search from the root skips inactive objects.
  viewerObject->SetActive(false);
  auto* viewer = viewerObject->AddComponent<DebugDetailViewer>();
  section->OpenTrackingPreview();
  EXPECT_EQ(section->detailViewer.get(), viewer);
}

// The Android core over its real back-ends (the SDKs simulated), reading a mediation document.
class AndroidTokenPreviewTest : public TokenPreviewTest {
 protected:
  // Set in the constructor because that runs before SetUp, where the core asset is written.
  AndroidTokenPreviewTest() { coreKind = "AdCore_MainAndroid"; }
  void SetUp() override {
    // The simulated SDKs are made synchronous and installed before the base fixture activates the
    // hub, so the test needs no waiting between initialisation and reading the text.
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
    TokenPreviewTest::SetUp();
  }
};

TEST_F(AndroidTokenPreviewTest, TheLaunchChannelListsTheUnitIdsOfItsGroupWithThePrioritySourceMarked) {
  // The launch channel borrows the force-ad group fa_launch, while resume is expected to show the
  // app-open unit. The group has two units, which lets the test see which of them gets the
  // priority mark.
  const nlohmann::json mediation = {
      {"comebackChannel", {{"launchAdType", 0}, {"launchForceAdGroupName", "fa_launch"}, {"resumeAdType", 1}}},
      {"forceAdGroups", nlohmann::json::array({{{"mediationPriority", 1},
                                                {"groupName", "fa_launch"},
                                                {"positionNames", {"fa_launch_pos"}},
                                                {"admobUnit", {{"id", "ca-app-pub-1111/2222"}}},
                                                {"androidUnit", {{"id", "native-fa-333"}}}}})},
      {"appOpenUnit", {{"admobUnit", {{"id", "ca-app-pub-1111/4444"}}}}}};
  hub->InitAdsConfig(R"({"selectedAdCoreName":"adcore_main_android","appLaunchChannel":{"isEnabled":true},
      "appResumeChannel":{"isEnabled":true},"forceAdChannel":{"positionConfigs":[{"positionName":"fa_launch_pos"}]}})");
  hub->InitMediation(mediation.dump());
  const std::string text = section->BuildTrackingPreviewText();
  auto id = [](std::string_view unit, GroupAdType kind) { return NetTrackingSystem::ConvertTrackingIdToken(unit, kind, true); };
  // The Android unit is expected twice, once as the marked source and once as the resolved group
  // id, so the mark and the resolved identity have to agree.
  const std::string android = id("native-fa-333", GroupAdType::ForceAd);
  // Built once and used for both AppLaunch and ForceAd, because the two sections describe the same
  // group and should list it identically.
  const std::string ids = "ids:\n - Admob => " + id("ca-app-pub-1111/2222", GroupAdType::ForceAd) +
                          "\n - [P] Android => " + android + "\nresolved tracking:\ngroup id: " + android + "\n";
  EXPECT_THAT(text, HasSubstr("\n\n[AppLaunch]\n" + ids + "\n[AppResume]\nids:\n - [P] Admob => " +
                              id("ca-app-pub-1111/4444", GroupAdType::AppOpen) + "\n"));
  EXPECT_THAT(text, HasSubstr("\n\n[ForceAd]\n\ngroup raw: fa_launch\ngroup token: " +
                              NetTrackingSystem::ConvertTrackingTextToken("fa_launch") + "\n" + ids +
                              "request flow token: " + android + " | "));
}

}  // namespace
}  // namespace tarn
