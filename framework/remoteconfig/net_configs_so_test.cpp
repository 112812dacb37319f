/*
 * Tests the settings asset in two ways. The first fixture writes small JSON assets into a folder
 * of its own and checks loading, preset normalisation, the setters, the report and the ad core
 * lookup. The second reads the authored asset and checks that the names its documents use to refer
 * to each other really exist, from ads placements through ad entries to the intro screens. Loaded
 * assets stay cached, so a test that rewrites the file has to unload before it reads again.
 */
#include "framework/remoteconfig/net_configs_so.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "framework/common/tarn_setup.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::HasSubstr;
using nlohmann::json;

// Settings assets written into a private asset folder.
class NetConfigsSOTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    static int counter = 0;
    // The process id separates test processes running side by side, and the counter separates
    // tests within one process.
    root_ = std::filesystem::temp_directory_path() /
            ("tarn_netconfigs_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(root_);
    engine::Resources::SetAssetRoot(root_);
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::error_code ec;
    // The error_code overload does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(root_, ec);
  }
  // Writes only the given fields plus the type tag; fields left out keep the defaults of the
  // class. The file is named after kAssetName, which is how Ins finds it.
  void WriteSettings(const json& fields) {
    json doc = fields;
    doc["$type"] = "NetConfigsSO";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test loads it.
    std::ofstream(root_ / "Configs SO.json") << doc.dump();
  }

  std::filesystem::path root_;
};

// Covers named values, the two aliases and numbers outside the range on both sides: 9 and -2 both
// read as Off.
TEST_F(NetConfigsSOTest, StoredPresetsReadNormalised) {
  const std::vector<std::pair<int, DebugPreset>> cases = {
      {0, DebugPreset::QuickDebug}, {3, DebugPreset::Off}, {4, DebugPreset::NormalDebug},
      {5, DebugPreset::FullDebug},  {9, DebugPreset::Off}, {-2, DebugPreset::Off}};
  for (const auto& [stored, expected] : cases) {
    WriteSettings({{"debug_Preset", stored}});
    // Without this, Ins would return the copy loaded for the previous case and the new file would
    // go unread.
    engine::Resources::UnloadAll();
    ASSERT_NE(NetConfigsSO::Ins(), nullptr);
    EXPECT_EQ(NetConfigsSO::Ins()->Debug_Preset(), expected) << stored;
  }
}

TEST_F(NetConfigsSOTest, ANewAssetStartsWithFullDebugAndNothingElse) {
  // Created directly instead of through the resources, so the values seen are the member
  // initialisers.
  auto asset = engine::ScriptableObject::CreateInstance<NetConfigsSO>();
  EXPECT_EQ(asset->Debug_Preset(), DebugPreset::FullDebug);
  EXPECT_FALSE(asset->Build_Hack() || asset->Admob_TestDevice() || asset->Admob_TestId() ||
               asset->Tracking_SendToFirebase() || asset->DebugUI_KeepLandscape());
  EXPECT_EQ(asset->SetupConfigNETType(), InitNetType::Default);
  EXPECT_TRUE(asset->AdjustEventIAP().empty() && asset->AdsConfigsDefault().empty() &&
              asset->AdsConfigsCountry().empty());
  EXPECT_TRUE(asset->ListCustomRemoteConfigs().empty() && asset->ListAdCoreInfos().empty());
}

TEST_F(NetConfigsSOTest, InsIsNullWithoutTheAssetAndTriesAgainLater) {
  // Asked before the file exists, to show that a failed load is not remembered: the same call
  // succeeds once the file is written.
  EXPECT_EQ(NetConfigsSO::Ins(), nullptr);
  WriteSettings({{"build_Hack", true}});
  ASSERT_NE(NetConfigsSO::Ins(), nullptr);
  EXPECT_TRUE(NetConfigsSO::Ins()->Build_Hack());
  // Two calls give the same object, which is what lets a setter's change be seen by later callers.
  EXPECT_EQ(NetConfigsSO::Ins(), NetConfigsSO::Ins());
}

TEST_F(NetConfigsSOTest, SettersChangeTheLoadedCopyAndRefreshOnlyWhileRunning) {
  // Stored as 3, which is Off, so each preset set below differs from the authored one and the
  // reload at the end can be told apart.
  WriteSettings({{"debug_Preset", 3}});
  int refreshes = 0;
  // The hook serves as a counter: it runs once for each refresh of the runtime debug state.
  TARN_SETUP::SetTrackingRoutingHook([&] { ++refreshes; });
  NetConfigsSO* settings = NetConfigsSO::Ins();

  // The cast makes a value that must be normalised on the way in. The field is then read directly,
  // because Debug_Preset() would normalise it again and hide a raw 5.
  settings->SetDebugPreset(static_cast<DebugPreset>(5));
  EXPECT_EQ(settings->debug_Preset, DebugPreset::FullDebug);
  EXPECT_EQ(refreshes, 0);  // not running yet

  // From here on the application counts as playing, so each setter call adds one refresh.
  engine::Engine::Boot();
  settings->SetDebugPreset(static_cast<DebugPreset>(4));
  EXPECT_EQ(settings->debug_Preset, DebugPreset::NormalDebug);
  EXPECT_EQ(refreshes, 1);
  // Shows that the refresh carries the new preset on to the debug system, not just that it ran.
  EXPECT_EQ(NetFlowDebugSystem::CurrentPreset(), DebugPreset::NormalDebug);
  settings->SetTrackingSendToFirebase(true);
  EXPECT_TRUE(NetConfigsSO::Ins()->Tracking_SendToFirebase());
  EXPECT_EQ(refreshes, 2);

  // Nothing is saved: the next load reads the authored values.
  engine::Resources::UnloadAll();
  // Fetched again through Ins, since the pointer in settings belongs to the copy that was just
  // unloaded.
  EXPECT_EQ(NetConfigsSO::Ins()->debug_Preset, DebugPreset::Off);
  EXPECT_FALSE(NetConfigsSO::Ins()->Tracking_SendToFirebase());
}

TEST_F(NetConfigsSOTest, DebugInfoListsEverySection) {
  // The values are chosen to differ from the defaults where possible. The second remote text has a
  // non-ASCII letter, so its 7 UTF-16 units differ from its 8 UTF-8 bytes, and the core entry has
  // no path, so it prints NULL.
  WriteSettings({{"debug_Preset", 4},
                 {"build_Hack", true},
                 {"admob_testId", true},
                 {"debugUi_KeepLandscape", true},
                 {"adjustEventIAPAndroid", "abc123"},
                 {"setupConfigNETType", 1},
                 {"listCustomRemoteConfigs", json::array({{{"key", "custom_config"}, {"contentAndroid", ""}},
                                                          {{"key", "splash_config"}, {"contentAndroid", "{\"é\":1}"}}})},
                 {"adCores", json::array({{{"initPluginAwake", true}}})}});
  // Compares the complete text, which pins the section order, the indentation and the missing
  // final newline. A new line in GetDebugInfo has to be added here too.
  EXPECT_EQ(NetConfigsSO::Ins()->GetDebugInfo(),
            "===== NetConfigsSO Debug Info =====\n"
            "[General]\n"
            "Build_Hack: True\n"
            "[Ads Test]\n"
            "Admob_TestDevice: False\n"
            "Admob_TestId: True\n"
            "[Debug Configs]\n"
            "Debug_Preset: NormalDebug\n"
            "Normal Debug: bat day du log he thong, adcore va tracking, co param chi tiet nhung bo tang group de de "
            "doc hon.\n"
            "Layers: sys | adcore | tracking\n"
            "Tracking: event + revenue + param detail\n"
            "Tracking_SendToFirebase: False\n"
            "DebugUI_KeepLandscape: True\n"
            "[Adjust]\n"
            "AdjustEventIAP: abc123\n"
            "[Mediation]\n"
            "SetupConfigNETType: RemoteConfigs\n"
            "[Custom Remote Configs]\n"
            "  #0\n"
            "    Key: custom_config\n"
            "    ContentLength: 0\n"
            "  #1\n"
            "    Key: splash_config\n"
            "    ContentLength: 7\n"
            "[Ad Cores]\n"
            "  #0\n"
            "    CoreSO: NULL\n"
            "    selectedAdCoreName: NULL\n"
            "    InitPluginAwake: True\n"
            "===== End NetConfigsSO Debug =====");
}

TEST_F(NetConfigsSOTest, DebugInfoOfAnEmptyAssetSaysNone) {
  // An object without fields is still a valid asset, so Ins finds it and both lists come out
  // empty.
  WriteSettings(json::object());
  const std::string info = NetConfigsSO::Ins()->GetDebugInfo();
  EXPECT_THAT(info, HasSubstr("[Custom Remote Configs]\nNone\n[Ad Cores]\nNone\n"));
  EXPECT_THAT(info, HasSubstr("Debug_Preset: FullDebug\n"));
}

TEST_F(NetConfigsSOTest, AdCoresResolveThroughTheInstalledLookup) {
  // One path the lookup below knows and one it does not, to tell a resolved entry from a path that
  // leads nowhere.
  WriteSettings({{"adCores", json::array({{{"core", "cores/adcore_main_android"}}, {{"core", "cores/missing"}}})}});
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  EXPECT_EQ(settings->adCores[0].Core(), nullptr);  // no lookup installed yet

  int token = 0;  // stands in for a core asset; the lookup and the name function never look inside
  // The pointer is only passed along and compared. It must not be dereferenced, because no core
  // object lies behind it.
  AdCoreBase* fakeCore = reinterpret_cast<AdCoreBase*>(&token);
  std::vector<std::string> asked;
  // The functions go into process-wide state but refer to locals of this test, so they may be
  // called only while it runs.
  NetConfigsSO::SetAdCoreLookup({[&](std::string_view path) -> AdCoreBase* {
                                   asked.emplace_back(path);
                                   return path == "cores/adcore_main_android" ? fakeCore : nullptr;
                                 },
                                 [](const AdCoreBase&) { return std::string("adcore_main_android"); }});
  EXPECT_EQ(settings->adCores[0].Core(), fakeCore);
  EXPECT_EQ(settings->adCores[1].Core(), nullptr);
  // The first entry prints the last segment of its path. The second does have a path, yet prints
  // NULL because its load answered nullptr.
  EXPECT_THAT(settings->GetDebugInfo(), HasSubstr("  #0\n    CoreSO: adcore_main_android\n"
                                                  "    selectedAdCoreName: adcore_main_android\n"
                                                  "    InitPluginAwake: False\n"
                                                  "  #1\n    CoreSO: NULL\n    selectedAdCoreName: NULL\n"));
  // The full path reaches the lookup unchanged, even for an entry that resolves to nothing.
  EXPECT_THAT(asked, ::testing::Contains("cores/missing"));
}

// ---- The authored asset the app runs on ----

class AuthoredSettingsTest : public testsupport::EngineTest {
 protected:
  // The last argument turns parse exceptions off: broken text gives a discarded value, which is
  // not an object and fails here with its first 80 characters. The check does not stop the test,
  // so further documents are still examined.
  static json Parse(const std::string& text) {
    json doc = json::parse(text, nullptr, false);
    EXPECT_TRUE(doc.is_object()) << text.substr(0, 80);
    return doc;
  }
  const NetConfigsSO& Settings() {
    const NetConfigsSO* settings = NetConfigsSO::Ins();
    // The ASSERT macros return from the function without a value, so they cannot be used in one
    // that returns a reference.
    EXPECT_NE(settings, nullptr);
    return *settings;
  }
  std::map<std::string, json> CustomDocs() {
    std::map<std::string, json> docs;
    for (const auto& entry : Settings().ListCustomRemoteConfigs()) {
      // emplace leaves an existing key alone and answers false in second, so a repeated key is
      // reported and the first document is kept.
      EXPECT_TRUE(docs.emplace(entry.key, Parse(entry.contentAndroid)).second) << "duplicate key " << entry.key;
      EXPECT_FALSE(entry.contentCountry.empty()) << entry.key << ": a target-country device would read no value";
      // Called only for its check that the country text is a JSON object; the result is dropped.
      Parse(entry.contentCountry);
    }
    return docs;
  }
  // The document is const, so indexing does not add a missing key: the channel and its
  // positionConfigs have to exist. Repeated names collapse into one.
  static std::set<std::string> Placements(const json& ads, const char* channel) {
    std::set<std::string> names;
    for (const json& p : ads[channel]["positionConfigs"]) names.insert(p["positionName"].get<std::string>());
    return names;
  }
};

// Pins the switches of the authored asset, so changing one of them there means changing it here as
// well.
TEST_F(AuthoredSettingsTest, LoadsByNameWithTheBuildSwitches) {
  const NetConfigsSO& s = Settings();
  EXPECT_EQ(s.name(), "Configs SO");
  EXPECT_TRUE(NetFlowDebugSystem::IsEnabledForPreset(s.Debug_Preset()));
  EXPECT_TRUE(s.Tracking_SendToFirebase());
  EXPECT_EQ(s.SetupConfigNETType(), InitNetType::RemoteConfigs);
  EXPECT_FALSE(s.Admob_TestId());
}

TEST_F(AuthoredSettingsTest, AdsConfigEnablesEveryChannelAndNamesAListedCore) {
  const NetConfigsSO& s = Settings();
  // Both the default and the country document must pass every check below, so an edit to one
  // usually belongs in the other.
  for (const std::string& text : {s.AdsConfigsDefault(), s.AdsConfigsCountry()}) {
    const json ads = Parse(text);
    for (const char* channel : {"appLaunchChannel", "forceAdChannel", "rewardedChannel", "bannerChannel",
                                "mrecChannel", "popupChannel", "collapChannel"}) {
      // A channel without the flag counts as disabled and fails.
      EXPECT_TRUE(ads[channel].value("isEnabled", false)) << channel;
    }
    bool coreListed = false;
    for (const auto& core : s.ListAdCoreInfos()) {
      // Compares the entry's whole stored path with the selected name, not its last segment, so
      // the two texts must match exactly. The |= keeps an earlier match while the loop goes on to
      // parse the remaining entries' documents.
      coreListed |= core.core == ads["selectedAdCoreName"];
      Parse(core.DefaultConfigs());
      Parse(core.DefaultConfigsCountry());
    }
    EXPECT_TRUE(coreListed) << ads["selectedAdCoreName"];
    // Every interstitial placement of the game may show.
    const std::set<std::string> fa = Placements(ads, "forceAdChannel");
    // These names have to be present; the channel may hold others besides.
    for (const char* name : {"fa0_ms", "fa1_mac", "fa2_moc", "fa3_mov", "fa4_mb", "fa5_mp", "fa6_mbk", "fa7_gmb",
                             "fa8_gs", "fa9_grc", "fa10_gea", "fa11_gcp", "fa12_gf", "fa13_geb", "fa14_gttc",
                             "fa15_give_up", "fa16_accept"}) {
      EXPECT_TRUE(fa.count(name)) << name;
    }
    // Goes through every placement of the channel, including any not named in the list above.
    for (const json& p : ads["forceAdChannel"]["positionConfigs"]) EXPECT_TRUE(p["canShow"]) << p;
    // The break ad refers to a placement by name, and that name must belong to this same channel.
    EXPECT_TRUE(fa.count(ads["forceAdChannel"]["breakAdConfig"]["positionName"].get<std::string>()));
  }
}

TEST_F(AuthoredSettingsTest, CustomKeysHoldWhatTheGameAndTheLaunchSequenceRead) {
  std::map<std::string, json> docs = CustomDocs();
  for (const char* key : {"custom_config", "splash_config", "intro_config", "ads_info_config", "devices"}) {
    // Stops the test on a missing key, because indexing the map below would quietly insert an
    // empty document for it.
    ASSERT_TRUE(docs.count(key)) << key;
  }
  // The first launch runs the onboarding intro; later launches and the intro itself go to the garage.
  EXPECT_EQ(docs["splash_config"]["firstOpenNextScene"], "Intro");
  EXPECT_EQ(docs["splash_config"]["nextScene"], "Garage");
  EXPECT_EQ(docs["intro_config"]["nextSceneName"], "Garage");
  EXPECT_EQ(docs["custom_config"]["missionProgressions"].size(), 3u);  // positions 0..2 are played
  EXPECT_TRUE(docs["devices"]["debugDevices"].is_array());

  // The launch ads are shown through placements the ads document knows.
  const json ads = Parse(Settings().AdsConfigsDefault());
  // The two sets are kept apart because a placement must exist in the channel it is shown through:
  // the splash group under popupChannel, the group after the interstitial under forceAdChannel.
  const std::set<std::string> pu = Placements(ads, "popupChannel");
  const std::set<std::string> fa = Placements(ads, "forceAdChannel");
  EXPECT_TRUE(pu.count(docs["splash_config"]["nativeSplashGroup"].get<std::string>()));
  EXPECT_TRUE(fa.count(docs["splash_config"]["nativeAfterInterGroup"].get<std::string>()));
  // Layout ids are gathered first, so that each ad entry can be checked against them in the next
  // loop.
  std::set<std::string> layouts;
  for (const json& layout : docs["ads_info_config"]["adLayouts"]) layouts.insert(layout["layoutId"]);
  std::set<std::string> entries;
  for (const json& entry : docs["ads_info_config"]["adEntrys"]) {
    // Entries are collected by groupName, the name the intro screens use, while adsPosition and
    // defaultLayoutId lead on to a popup placement and a layout.
    entries.insert(entry["groupName"].get<std::string>());
    EXPECT_TRUE(pu.count(entry["adsPosition"].get<std::string>())) << entry;
    EXPECT_TRUE(layouts.count(entry["defaultLayoutId"].get<std::string>())) << entry;
  }
  // Last link of the chain: a group renamed in ads_info_config but not in intro_config fails here.
  for (const json& screen : docs["intro_config"]["IntroEntries"]) {
    for (const json& name : screen["introAdGroupNames"]) EXPECT_TRUE(entries.count(name.get<std::string>())) << name;
  }
}

}  // namespace
}  // namespace tarn
