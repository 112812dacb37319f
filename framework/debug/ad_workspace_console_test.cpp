// The two workspaces inside the console overlay built from its template: their buttons, the option
// picker and the text viewer work together as the tester uses them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/prefs/player_prefs.h"
#include "framework/ads/api/ad_core_registry.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "framework/ads/testing/fake_channels.h"
#include "framework/debug/ad_workspace.h"
#include "framework/debug/config_workspace.h"
#include "framework/debug/console_frame_test_support.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Object path from the scene root down to the section's body. Tests append a child name to it,
// such as "/Actions/Show", so every part must match the names in the overlay template exactly. The
// panel name occurs twice because the page bears the same name as the panel holding it.
const std::string kAdWorkspace =
    "Debug Overlay Canvas/Canvas/Safe area/Flow + Tracking panel/Pages/Flow + Tracking panel/Ad system workspace/Body";
const std::string kConfigWorkspace =
    "Debug Overlay Canvas/Canvas/Safe area/Flow + Tracking panel/Pages/Flow + Tracking panel/Configs workspace/Body";

// The console overlay with the fake core in its asset folder and two custom keys in its settings.
class WorkspaceConsoleTest : public testing::ConsoleTest {
 protected:
  // The base set-up comes first. The files and settings must all be in place before a test calls
  // Open or Core(), since those read them.
  void SetUp() override {
    ConsoleTest::SetUp();
    AdCoreRegistry::RegisterKind<testing::FakeAdCore>();
    // An output stream does not create missing folders. Without this line the core file would fail
    // to open and the write would be lost without an error.
    std::filesystem::create_directories(assets.path() / "Cores");
    std::ofstream(assets.path() / "Cores" / "fake core.json") << R"({"$type":"FakeAdCore"})";
    std::ofstream(assets.path() / "NetEventsHub.json") << R"({"$type":"NetEventsHub"})";  // the facade's hub
    // The core is named by its path in the asset folder without the extension, the same text that
    // Core() loads. The two custom keys are listed in the order in which the viewer test expects
    // their buttons.
    WriteSettings({{"adCores", nlohmann::json::array({{{"core", "Cores/fake core"}}})},
                   {"listCustomRemoteConfigs", nlohmann::json::array({{{"key", "custom_config"}}, {{"key", "shop_config"}}})}});
  }

  // StartAds adds its two groups through separate calls of this method, so it relies on repeated
  // loads giving the same object.
  testing::FakeAdCore* Core() { return engine::Resources::Load<testing::FakeAdCore>("Cores/fake core"); }

  // The hub over recording fakes, with a readable interstitial system over the core; mediation started.
  void StartAds() {
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    // The root stays inactive until both fakes are assigned, so the hub wakes with its channel
    // fields already filled.
    root->SetActive(false);
    auto* hub = root->AddComponent<AdsLogic>();
    auto* fa = root->AddComponent<testing::FakeForceAdChannel>();
    fa->journal = &journal;
    hub->FA_ManagerIns = fa;
    auto* bn = root->AddComponent<testing::FakeBannerChannel>();
    bn->journal = &journal;
    hub->BN_ManagerIns = bn;
    root->SetActive(true);
    hub->InitAdsConfig(R"({"selectedAdCoreName":"fake_core","forceAdChannel":{"isEnabled":true,
        "positionConfigs":[{"positionName":"fa0_ms"},{"positionName":"fa_end"}]}})");
    // Each group serves one of the two configured placements, so a change of group must also
    // change the placement that Show uses.
    Core()->AddFAGroup("fa_main", {"fa0_ms"});
    Core()->AddFAGroup("fa_second", {"fa_end"});
    // The fake channel on the hub only records calls. This separate system over the same core
    // gives the section something to read. Its config is copied from the hub's parsed one, so
    // InitAdsConfig has to run before this.
    auto* readable = engine::GameObject::Create("ReadSystems")->AddComponent<ForceAdSystem>();
    readable->Setup(Core(), std::make_shared<const ForceAdChannelConfig>(AdsLogic::AdsConfigIns()->forceAdChannel));
    hub->InitMediation("{}");
    // Drops whatever the start-up recorded, so a test can compare the whole journal with its own
    // clicks.
    journal.clear();
  }

  // A failed assertion in here ends only this helper; the calling test runs on.
  void Open() {
    MakeOverlay();
    PressKey(engine::KeyCode::F10);
    ASSERT_TRUE(controller()->IsPanelOpen());
  }

  static engine::Button* ButtonAt(const std::string& path) { return Get<engine::Button>(path); }
  // The labels of the shown buttons of a row.
  static std::vector<std::string> ShownLabels(engine::Transform* row) {
    std::vector<std::string> labels;
    // A missing row gives an empty list, just like a row without shown buttons.
    if (row == nullptr) return labels;
    for (engine::Transform* child : row->children()) {
      auto* button = child->gameObject()->GetComponent<engine::Button>();
      // Only the button's own active flag counts, so buttons in a row that is itself hidden would
      // still be listed.
      if (button && child->gameObject()->activeSelf()) labels.push_back(DebugSectionBase::ButtonLabel(button));
    }
    return labels;
  }
  // Returns the first match among the direct children. When there is none it records a failure and
  // returns null instead of ending the test. Unlike ShownLabels it needs a row that exists.
  engine::Button* ShownButtonLabelled(engine::Transform* row, const std::string& label) {
    for (engine::Transform* child : row->children()) {
      auto* button = child->gameObject()->GetComponent<engine::Button>();
      if (button && child->gameObject()->activeSelf() && DebugSectionBase::ButtonLabel(button) == label) return button;
    }
    ADD_FAILURE() << "no shown button " << label;
    return nullptr;
  }

  // Both fakes write here through a pointer, so the entries of the two channels stand in call
  // order.
  testing::ChannelJournal journal;
};

TEST_F(WorkspaceConsoleTest, APickedGroupMovesTheShowToItsPlacementAndTheBreakAdTextOpensInTheViewer) {
  StartAds();
  Open();
  auto* section = Get<AdSystemWorkspaceSection>(kAdWorkspace);
  ASSERT_NE(section, nullptr);
  // Nothing was clicked yet: FA is the section's initial selection.
  EXPECT_EQ(TextAt(kAdWorkspace + "/Detail title"), "Selected channel: FA");

  Click(ButtonAt(kAdWorkspace + "/Actions/Group"));
  ASSERT_TRUE(picker()->IsOpen());
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Picker/Modal/Card/Title"), "Select Group - FA");
  EXPECT_THAT(ShownLabels(picker()->optionsRoot.get()), ElementsAre("fa_main", "fa_second"));
  // The pick closes the picker, stores the group and clears the old position. The section then
  // takes the first placement of fa_second, which is fa_end.
  Click(ShownButtonLabelled(picker()->optionsRoot.get(), "fa_second"));
  EXPECT_FALSE(picker()->IsOpen());
  EXPECT_EQ(section->selectedAdSystemGroup(), "fa_second");
  EXPECT_EQ(DebugSectionBase::ButtonLabel(ButtonAt(kAdWorkspace + "/Actions/Position")), "Position: fa_end");

  Click(ButtonAt(kAdWorkspace + "/Actions/Show"));
  // The matcher covers the whole journal, so this also proves that opening the picker and choosing
  // a group made no channel call.
  EXPECT_THAT(journal, ElementsAre("FA.Show fa_end"));

  // For FA this button opens the viewer with the break-ad text.
  Click(ButtonAt(kAdWorkspace + "/Actions/RefreshDetail"));
  EXPECT_TRUE(viewer()->IsOpen());
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Viewer/Modal/Title"), "ForceAd | BreakAd Debug");
}

TEST_F(WorkspaceConsoleTest, TheBannerPlacementPickerOffersTheSixSlotsAndTheChosenOneIsActivated) {
  StartAds();
  Open();
  Click(ButtonAt(kAdWorkspace + "/Channels/BN"));
  Click(ButtonAt(kAdWorkspace + "/Actions/Position"));
  ASSERT_TRUE(picker()->IsOpen());
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Picker/Modal/Card/Title"), "Select Placement - BN");
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Picker/Modal/Card/Subtitle"), "Choose a banner placement to continue.");
  EXPECT_THAT(ShownLabels(picker()->optionsRoot.get()),
              ElementsAre("FullBottom", "FullTop", "TopLeft", "TopRight", "BottomLeft", "BottomRight"));
  Click(ShownButtonLabelled(picker()->optionsRoot.get(), "TopLeft"));
  EXPECT_EQ(DebugSectionBase::ButtonLabel(ButtonAt(kAdWorkspace + "/Actions/Position")), "Placement: TopLeft");
  Click(ButtonAt(kAdWorkspace + "/Actions/Show"));
  Click(ButtonAt(kAdWorkspace + "/Actions/Hide"));
  // Both calls carry the number of the chosen slot. Counting the picker's options from zero,
  // TopLeft is 2, after FullBottom 0 and FullTop 1.
  EXPECT_THAT(journal, ElementsAre("BN.ActivateView 2", "BN.Hide 2"));
}

TEST_F(WorkspaceConsoleTest, TheConfigsViewerSwitchesSectionsModesKeysAndCollapsedMembers) {
  // The stored config has two object members and one plain string. The cached Ads view below shows
  // it.
  engine::PlayerPrefs::SetString("ads_config", R"({"selectedAdCoreName":"fake_core","bannerChannel":{"isEnabled":true},)"
                                               R"("mrecChannel":{"isEnabled":false}})");
  Open();
  Click(ButtonAt(kConfigWorkspace + "/Open"));
  ASSERT_TRUE(viewer()->IsOpen());
  const std::string title = std::string(kPanel) + "/Viewer/Modal/Title";
  EXPECT_EQ(TextAt(title), "Configs Viewer | Overview | RC");
  EXPECT_THAT(ShownLabels(viewer()->customKeysRoot.get()), IsEmpty());

  Click(viewer()->customButton.get());
  EXPECT_EQ(TextAt(title), "Configs Viewer | Custom (custom_config) | RC") << "the first key is chosen";
  EXPECT_THAT(ShownLabels(viewer()->customKeysRoot.get()), ElementsAre("custom_config", "shop_config"));
  Click(ShownButtonLabelled(viewer()->customKeysRoot.get(), "shop_config"));
  EXPECT_EQ(TextAt(title), "Configs Viewer | Custom (shop_config) | RC");

  Click(viewer()->cacheModeButton.get());
  // The chosen mode outlives a change of section: the title reads Cache although the mode was
  // picked while Custom was open.
  Click(viewer()->adsButton.get());
  EXPECT_EQ(TextAt(title), "Configs Viewer | Ads | Cache");
  // The row that held the custom keys now holds the fold buttons. Only the two object members get
  // one; the string selectedAdCoreName does not.
  EXPECT_THAT(ShownLabels(viewer()->customKeysRoot.get()), ElementsAre("Expand All", "+ bannerChannel", "+ mrecChannel"));
  EXPECT_THAT(viewer()->bodyText->text(), HasSubstr("\"bannerChannel\": {...},"));
  Click(ShownButtonLabelled(viewer()->customKeysRoot.get(), "+ mrecChannel"));
  // One open member is enough to turn the first button into "Collapse All", even while
  // bannerChannel is still folded.
  EXPECT_THAT(ShownLabels(viewer()->customKeysRoot.get()), ElementsAre("Collapse All", "+ bannerChannel", "- mrecChannel"));
  Click(ShownButtonLabelled(viewer()->customKeysRoot.get(), "Collapse All"));
  EXPECT_THAT(ShownLabels(viewer()->customKeysRoot.get()), ElementsAre("Expand All", "+ bannerChannel", "+ mrecChannel"));

  // The preview reuses the viewer that is already open and replaces its title and body.
  Click(ButtonAt(kConfigWorkspace + "/Tracking preview"));
  EXPECT_EQ(TextAt(title), "Tracking Preview | Real");
  EXPECT_THAT(viewer()->bodyText->text(), HasSubstr("=== TRACKING PREVIEW | REAL CONFIG ==="));
}

TEST_F(WorkspaceConsoleTest, WithoutCustomKeysTheCustomSectionSaysSoAndOffersNoKeys) {
  // Empties the key list written in SetUp. This has to happen before Open builds the overlay.
  WriteSettings({{"listCustomRemoteConfigs", nlohmann::json::array()}});
  Open();
  Click(ButtonAt(kConfigWorkspace + "/Open"));
  Click(viewer()->customButton.get());
  // The dash stands for the missing key, and the body explains it instead of showing a config.
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Viewer/Modal/Title"), "Configs Viewer | Custom (-) | RC");
  EXPECT_EQ(viewer()->bodyText->text(), "(EMPTY) CUSTOM: key is NULL/EMPTY");
  EXPECT_FALSE(viewer()->customKeysRoot->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace tarn
