/*
 * These tests drive a debug section that shows each configuration document as the remote service
 * sent it, as it was stored locally and as the app is running it, plus a review comparing the
 * running documents with their defaults. The fixture boots the engine over simulated Firebase
 * services, and a test then scripts the services, builds the root, builds the section and runs the
 * apply. That order matters because the helpers fill the pointers that later ones use. The section
 * answers from what its last refresh read, so a test that changes a source afterwards refreshes
 * before checking. The parameterized and plain tests at the end need no engine: they give text
 * straight to the static functions that find and fold top-level members.
 */
#include "framework/debug/config_workspace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "framework/ads/api/ad_core_registry.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "framework/common/json_tool.h"
#include "framework/debug/ad_workspace_test_support.h"
#include "framework/debug/detail_viewer.h"
#include "framework/remoteconfig/remote_config.h"
#include "platform/firebase/sim_firebase_app.h"
#include "platform/firebase/sim_firebase_remote_config.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using json = nlohmann::json;
using Mode = ConfigWorkspaceSection::ConfigViewerMode;

const std::string kAdsDefault = R"({"selectedAdCoreName":"fake_core","forceAdChannel":{"isEnabled":true}})";
const std::string kAdsRemote =
    R"({"selectedAdCoreName":"fake_core","bannerChannel":{"isEnabled":true},"forceAdChannel":{"isEnabled":false}})";
const std::string kMedDefault = R"({"groups":["a","b"]})";
const std::string kCustomDefault = R"({"adsRate":1})";

// Firebase Remote Config that can no longer be read.
class UnreadableRemoteConfig : public platform::IFirebaseRemoteConfig {
 public:
  // Every override throws, so a single call of any kind becomes visible to a test: either as a
  // failure text or, where no call is expected, by the absence of one.
  platform::Future<void> SetDefaultsAsync(std::map<std::string, std::string>) override { throw Broken(); }
  platform::Future<void> FetchAsync(double) override { throw Broken(); }
  platform::Future<bool> ActivateAsync() override { throw Broken(); }
  platform::Future<bool> FetchAndActivateAsync() override { throw Broken(); }
  platform::ConfigValue GetValue(std::string_view) override { throw Broken(); }
  std::vector<std::string> Keys() override { throw Broken(); }
  platform::ConfigInfo Info() override { throw Broken(); }

 private:
  // The exception is returned rather than thrown here so that each override can write the throw
  // itself and needs no return value, whatever its return type.
  static std::runtime_error Broken() { return std::runtime_error("remote config instance disposed"); }
};

// The persistent root with the ads hub and remote configuration over the simulated Firebase, and the
// section beside it.
class ConfigWorkspaceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Engine::Boot();
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
    AdCoreRegistry::RegisterKind<testing::FakeAdCore>();
    assets.Write("Cores/fake core", "FakeAdCore");
    // This is still plain json at this point. CreateRoot writes it out as the settings asset, so a
    // test can change an entry in between, as the first one does with adsConfigsAndroid. Of the
    // two custom keys, custom_config has a default and shop_config has an empty one, which gives
    // the tests both cases.
    settings = {{"debug_Preset", static_cast<int>(DebugPreset::Off)},
                {"setupConfigNETType", 1},
                {"adsConfigsAndroid", kAdsDefault},
                {"listCustomRemoteConfigs", json::array({{{"key", "custom_config"}, {"contentAndroid", kCustomDefault}},
                                                         {{"key", "shop_config"}, {"contentAndroid", ""}}})},
                {"adCores", json::array({{{"core", "Cores/fake core"}, {"defaultConfigsAndroid", kMedDefault}}})}};
  }

  void ScriptRemote(std::map<std::string, std::string> values,
                    platform::FetchOutcome outcome = platform::FetchOutcome::Success) {
    platform::RemoteConfigScript script;
    script.values = std::move(values);
    script.fetchOutcome = outcome;
    platform::Sdks::SimulatedFirebaseRemoteConfig().SetScript(script);
  }

  void CreateRoot() {
    // The settings have to be written before the components exist, since everything created below
    // reads its configuration from this asset.
    assets.Write("Configs SO", "NetConfigsSO", settings);
    NetFlowDebugSystem::ReloadFromConfig();
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    // The root stays inactive until both components are attached, so neither starts work while the
    // other is still absent.
    root->SetActive(false);
    root->AddComponent<AdsLogic>();
    rc = root->AddComponent<RemoteConfig>();
    root->SetActive(true);
  }

  ConfigWorkspaceSection* CreateSection() {
    engine::GameObject* panel = engine::GameObject::Create("ConfigPanel");
    // The texts and the button are assigned while the panel is inactive, so they are in place when
    // activation starts the section.
    panel->SetActive(false);
    section = panel->AddComponent<ConfigWorkspaceSection>();
    section->titleText = testing::MakeText(panel->transform(), "Title");
    section->summaryText = testing::MakeText(panel->transform(), "Summary");
    section->openViewerButton = testing::MakeButton(panel->transform(), "Open");
    panel->SetActive(true);
    Step();
    return section;
  }

  void RunApply() {
    // On a timeout ASSERT_TRUE leaves only this helper, not the calling test, so the checks after
    // RunApply still run and may add failures of their own. The pointer rc is set by CreateRoot,
    // which therefore has to come first.
    ASSERT_TRUE(engine::Engine::RunUntil([this] { return rc->IsDataFetched(); }, 20));
    Step();
  }

  std::string View(std::string_view sectionName, Mode mode) {
    // The chosen section and mode stay set on the section object after this returns. Later direct
    // calls to BuildCurrentViewerBodyText or HandleViewerOptionSelected therefore act on the view
    // picked last.
    section->SetViewerSection(sectionName);
    section->SetViewerMode(mode);
    return section->BuildCurrentViewerBodyText();
  }

  testing::ScopedAssetFolder assets;
  json settings;
  RemoteConfig* rc = nullptr;
  ConfigWorkspaceSection* section = nullptr;
};

TEST_F(ConfigWorkspaceTest, BeforeTheFetchRemoteIsUndeterminedAndAfterItAMissingKeyReadsEmpty) {
  settings["adsConfigsAndroid"] = "";  // neither the remote nor the asset has an ads document
  ScriptRemote({});
  platform::FirebaseAppScript slow;
  slow.latency = 5;  // Firebase is not up for the first seconds
  platform::Sdks::SimulatedFirebaseApp().SetScript(slow);
  CreateRoot();
  CreateSection();
  // Until the apply has run, the texts must say that the answer is unknown. The same views are
  // read again after RunApply, where an empty value has become a finding about the key itself.
  EXPECT_EQ(View("ads", Mode::Remote), "(EMPTY) ADS REMOTE: not determined yet");
  EXPECT_EQ(View("ads", Mode::Real), "(EMPTY) ADS REAL: not determined yet");
  EXPECT_EQ(View("mediation", Mode::Remote), "(EMPTY) MEDIATION REMOTE: not determined yet");
  EXPECT_EQ(section->GetCustomConfigViewText(Mode::Remote, "custom_config"),
            "(EMPTY) CUSTOM REMOTE: waiting OnAllJsonsComplete (not received yet)");
  EXPECT_EQ(section->GetCustomConfigViewText(Mode::Real, "custom_config"),
            "(EMPTY) CUSTOM REAL: waiting OnAllJsonsComplete (not received yet)");
  // The five second latency outlasts the single Step in CreateSection, so at this point not even
  // the Firebase flag is on.
  EXPECT_THAT(section->summaryText->text(), HasSubstr("Remote: firebase=OFF fetched=OFF applied=OFF"));

  RunApply();  // OnAllJsonsComplete refreshes the section
  EXPECT_TRUE(section->hasReceivedAllJsonsComplete());
  EXPECT_EQ(View("ads", Mode::Remote), "(EMPTY) ADS REMOTE: rc.GetValue('ads_config') is EMPTY (missing key or empty content)");
  EXPECT_EQ(View("ads", Mode::Real),
            "(EMPTY) ADS REAL: RemoteConfig.Ins.ads_config empty (should be rare; check RefrectProperties fallback path)");
  // The default of shop_config is empty in the settings, so there is nothing to fall back on,
  // unlike custom_config, which is checked further down with the same empty remote.
  EXPECT_EQ(section->GetCustomConfigViewText(Mode::Remote, "shop_config"),
            "(EMPTY) CUSTOM REMOTE: rc.GetValue('shop_config') is EMPTY (missing key or empty content)");
  // The event comes before the apply reports fetched; the next refresh sees it.
  EXPECT_THAT(section->summaryText->text(), HasSubstr("Remote: firebase=ON fetched=OFF applied=ON"));
  section->Refresh();
  EXPECT_THAT(section->summaryText->text(), HasSubstr("Remote: firebase=ON fetched=ON applied=ON"));
  // Firebase answers a key it did not fetch with the default handed to it.
  EXPECT_EQ(section->GetCustomConfigViewText(Mode::Remote, "custom_config"), JsonTool::FormatJson(kCustomDefault));
  EXPECT_THAT(section->summaryText->text(), StartsWith("Selected AdCore: fake_core\n"
                                                       "Setup mode: RemoteConfigs | AdCores: 1 | Custom RC keys: 2\n"));
}

TEST_F(ConfigWorkspaceTest, TheThreeLayersOfEachDocumentAreShownPrettyPrinted) {
  // The mediation document travels under a key equal to the core's name, here fake_core, while the
  // ads document has the fixed key ads_config. Custom documents use the keys listed in the
  // settings.
  ScriptRemote({{"ads_config", kAdsRemote}, {"fake_core", kMedDefault}, {"custom_config", R"({"adsRate":3})"}});
  CreateRoot();
  CreateSection();
  RunApply();
  section->Refresh();
  EXPECT_EQ(section->GetAdsConfigViewText(Mode::Remote), JsonTool::FormatJson(kAdsRemote));
  EXPECT_EQ(section->GetAdsConfigViewText(Mode::Real), JsonTool::FormatJson(kAdsRemote));
  EXPECT_EQ(section->GetMediationConfigViewText(Mode::Real), JsonTool::FormatJson(kMedDefault));
  EXPECT_EQ(section->GetCustomConfigViewText(Mode::Real, "custom_config"), JsonTool::FormatJson(R"({"adsRate":3})"));
  EXPECT_EQ(section->GetCustomConfigViewText(Mode::Remote, "custom_config"), JsonTool::FormatJson(R"({"adsRate":3})"));
  // A key nothing stored shows its default from the settings asset; one without a default says so.
  engine::PlayerPrefs::DeleteKey("custom_config");
  // Deleting the stored value does not alter texts already read, so the section must refresh
  // before the cache view can show the fallback.
  section->Refresh();
  EXPECT_EQ(section->GetCustomConfigViewText(Mode::Cache, "custom_config"), JsonTool::FormatJson(kCustomDefault));
  EXPECT_EQ(section->GetCustomConfigViewText(Mode::Cache, "shop_config"),
            "(EMPTY) CUSTOM CACHE: LocalPrefs('shop_config') empty at snapshot time");
  EXPECT_EQ(section->GetCustomConfigViewText(Mode::Real, ""), "(EMPTY) CUSTOM: key is NULL/EMPTY");
}

TEST_F(ConfigWorkspaceTest, AMalformedRemoteDocumentIsShownAsItCameAndTheReviewReportsIt) {
  // The text stops after a comma and never closes its brace, so it cannot be parsed as json.
  const std::string broken = R"({"selectedAdCoreName":"fake_core",)";
  ScriptRemote({{"ads_config", broken}});
  CreateRoot();
  CreateSection();
  RunApply();
  // The expected text also passes through FormatJson, which ties the view to that function's
  // treatment of broken input instead of to a layout written out here.
  EXPECT_EQ(section->GetAdsConfigViewText(Mode::Remote), JsonTool::FormatJson(broken));
  EXPECT_EQ(section->GetAdsConfigViewText(Mode::Real), JsonTool::FormatJson(broken));
  const std::string overview = View("overview", Mode::Real);
  // The overview is checked by its start, a middle heading and its end, which leaves the lines in
  // between free to change without breaking this test.
  EXPECT_THAT(overview, StartsWith("[Configs SO Summary]\nDebugPreset: Off\n"));
  EXPECT_THAT(overview, HasSubstr("\n\n[Real Config Review]\nSelected AdCore: "));
  // Without a readable core name the mediation document was never chosen.
  EXPECT_THAT(overview, EndsWith("Real Ready: NO\nWaiting: Real mediation config is empty for core 'fake_core'."));
  EXPECT_EQ(section->GetMediationConfigViewText(Mode::Real),
            "(EMPTY) MEDIATION REAL: RemoteConfig.Ins.mediation_config empty for core='fake_core' (check "
            "RefrectProperties fallback path)");
}

TEST_F(ConfigWorkspaceTest, ARemoteDocumentNestedBeyondTheReadersIsShownAsItCameWithoutReindenting) {
  // Re-indenting 100,000 levels would take gigabytes; the snapshot keeps the text whole instead.
  const std::string deep =
      "{\"selectedAdCoreName\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  // With four spaces a level, the line at depth n begins with 4n spaces. For 100,000 opening
  // brackets that adds up to about 4 x 100,000 x 100,000 / 2, or 20,000,000,000 characters before
  // the closing half. The expectation below therefore compares with the raw text and never calls
  // FormatJson on it.
  ScriptRemote({{"ads_config", deep}});
  CreateRoot();
  CreateSection();
  RunApply();
  EXPECT_EQ(section->GetAdsConfigViewText(Mode::Remote), deep);
}

TEST_F(ConfigWorkspaceTest, AnUnreadableRemoteServiceInTheFinalPassShowsTheFailureInsteadOfStoppingTheSection) {
  ScriptRemote({{"ads_config", kAdsRemote}});
  CreateRoot();
  CreateSection();
  RunApply();
  // The replacement comes after RunApply, so the apply itself worked with the scripted values and
  // only the section's next refresh meets the failing service. Declaring the service before the
  // subscription matters too: locals are destroyed in reverse order, so the subscription ends
  // while the service still exists.
  UnreadableRemoteConfig unreadable;
  engine::Subscription use = platform::Sdks::Use(unreadable);
  section->Refresh();
  // A prefix followed by the exception's what() is the shape DebugSectionBase::SafeDebugText gives
  // to a failed read. Each document reports its own failure, so one bad read does not blank the
  // others.
  EXPECT_EQ(section->GetAdsConfigViewText(Mode::Remote), "[debug read failed] remote config instance disposed");
  EXPECT_EQ(section->GetMediationConfigViewText(Mode::Remote), "[debug read failed] remote config instance disposed");
  EXPECT_EQ(section->GetCustomConfigViewText(Mode::Remote, "custom_config"),
            "[debug read failed] remote config instance disposed");
  // The applied texts come from the app itself and stay readable.
  EXPECT_EQ(section->GetAdsConfigViewText(Mode::Real), JsonTool::FormatJson(kAdsRemote));
}

TEST_F(ConfigWorkspaceTest, WithoutFirebaseTheFinalPassDoesNotAskTheRemoteService) {
  platform::FirebaseAppScript missing;
  missing.status = platform::DependencyStatus::UnavailableOther;
  platform::Sdks::SimulatedFirebaseApp().SetScript(missing);
  CreateRoot();
  CreateSection();
  RunApply();
  // This service throws on any call, so if the refresh asked it for a value, the view would show a
  // read failure. Getting the ordinary empty text instead is the proof that it was not asked.
  UnreadableRemoteConfig unreadable;
  engine::Subscription use = platform::Sdks::Use(unreadable);
  section->Refresh();
  EXPECT_EQ(section->GetAdsConfigViewText(Mode::Remote),
            "(EMPTY) ADS REMOTE: rc.GetValue('ads_config') is EMPTY (missing key or empty content)");
  // With no remote values the running ads document is the default from the settings asset.
  EXPECT_EQ(section->GetAdsConfigViewText(Mode::Real), JsonTool::FormatJson(kAdsDefault));
}

TEST_F(ConfigWorkspaceTest, TheOverviewWaitsForTheCoreAndThenReviewsTheRunningDocumentsAgainstTheDefaults) {
  CreateRoot();
  CreateSection();
  EXPECT_THAT(View("overview", Mode::Real), EndsWith("Real Ready: NO\nWaiting: AdsLogic.AdsConfigIns not ready."));
  // Initializing the hub by hand satisfies the first condition only, which moves the waiting
  // message from the configuration to the core.
  AdsLogic::Ins()->InitAdsConfig(kAdsDefault);
  EXPECT_THAT(View("overview", Mode::Real), EndsWith("Real Ready: NO\nWaiting: AdsLogic.AdsCoreIns not ready."));
  // An empty remote leaves the defaults as the running documents, and that is what makes both
  // "real == default" lines read YES below.
  ScriptRemote({});
  RunApply();
  const std::string review = section->BuildRealConfigReviewText();
  EXPECT_THAT(review, HasSubstr("Real Ready: YES\n\n-- Real Sources --\n"));
  EXPECT_THAT(review, HasSubstr("Ads real == default: YES\nMediation real == default: YES\n"
                                "Real selectedAdCore == current runtime: YES\n\n-- Report --\nStatus: OK\n"
                                "No overview-level mismatch detected.\n\n-- AdCore Validation --\nFakeAdCore"));
}

TEST_F(ConfigWorkspaceTest, ARealDocumentNamingAnotherCoreThanTheRunningOneIsAnErrorOfTheReview) {
  ScriptRemote({{"ads_config", kAdsRemote}});
  CreateRoot();
  CreateSection();
  RunApply();
  // The hub is handed another document after the apply: it now names a core that does not run.
  AdsLogic::Ins()->InitAdsConfig(R"({"selectedAdCoreName":"other_core"})");
  section->Refresh();
  const std::string review = section->BuildRealConfigReviewText();
  // The two sides come from different places. The real name is from the applied remote document,
  // still fake_core, while the runtime name is from the document just handed to the hub.
  EXPECT_THAT(review, HasSubstr("Real selectedAdCore == current runtime: NO\n"));
  EXPECT_THAT(review, HasSubstr("\n-- Report --\n[ERROR]\n - Real selectedAdCoreName='fake_core' but runtime current "
                                "adcore='other_core'.\n[WARNING]\n"));
  // This warning is independent of the core mismatch: the applied document has a bannerChannel and
  // a disabled forceAdChannel, and the default has neither.
  EXPECT_THAT(review, HasSubstr(" - Real ads config differs from Configs SO default.\n"));
}

TEST_F(ConfigWorkspaceTest, MembersStartCollapsedAndEachSectionModeAndCoreKeepsItsOwnChoices) {
  ScriptRemote({{"ads_config", kAdsRemote}});
  CreateRoot();
  CreateSection();
  RunApply();
  const std::string real = JsonTool::FormatJson(kAdsRemote);
  // Only members holding an object or array are folded. The value of selectedAdCoreName is a
  // string, so it is shown in full even in the collapsed state.
  const std::string collapsed = "{\n    \"selectedAdCoreName\": \"fake_core\",\n    \"bannerChannel\": {...},\n"
                                "    \"forceAdChannel\": {...}\n}";
  EXPECT_EQ(View("ads", Mode::Real), collapsed);
  // With nothing open, "__all__" opens every member. Once at least one is open, the same option
  // closes them all, as the later step checks.
  section->HandleViewerOptionSelected("__all__");
  EXPECT_EQ(section->BuildCurrentViewerBodyText(), real);
  EXPECT_EQ(View("ads", Mode::Remote), collapsed) << "the remote view keeps its own state";
  section->HandleViewerOptionSelected("bannerChannel");
  EXPECT_THAT(section->BuildCurrentViewerBodyText(), HasSubstr("\"bannerChannel\": {\n"));
  EXPECT_THAT(section->BuildCurrentViewerBodyText(), HasSubstr("\"forceAdChannel\": {...}"));
  section->HandleViewerOptionSelected("__all__");  // one member open: all close
  EXPECT_EQ(section->BuildCurrentViewerBodyText(), collapsed);
  // Opening and closing members in the remote view must not have touched the state left behind in
  // the real view.
  EXPECT_EQ(View("ads", Mode::Real), real) << "the real view kept its expansion";
}

// ---- Top-level members ----

struct SectionsCase {
  const char* name;
  std::string text;
  std::vector<std::string> members;  // "<key> <start>-<end> <kind><,>"
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages; without it, the struct would be dumped as raw bytes.
void PrintTo(const SectionsCase& c, std::ostream* os) { *os << c.name; }

// The parse of top-level members over a table of texts.
class TopLevelSectionsTest : public ::testing::TestWithParam<SectionsCase> {};

TEST_P(TopLevelSectionsTest, FindsTheMembersWhoseValueIsAContainer) {
  std::vector<ConfigWorkspaceSection::TopLevelJsonSection> sections;
  const bool found = ConfigWorkspaceSection::TryParseTopLevelJsonSections(GetParam().text, sections);
  std::vector<std::string> members;
  // Each member is flattened into one string, so a single vector comparison covers names, line
  // ranges, kinds, commas, count and order, and a mismatch prints readably.
  for (const auto& s : sections) {
    members.push_back(s.Key + " " + std::to_string(s.StartLine) + "-" + std::to_string(s.EndLine) + " " +
                      s.ContainerKind + (s.HasTrailingComma ? "," : ""));
  }
  // The return value must agree with the list: true only if at least one container member was
  // found.
  EXPECT_EQ(found, !GetParam().members.empty());
  EXPECT_EQ(members, GetParam().members);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TopLevelSectionsTest,
    ::testing::Values(
        SectionsCase{"PrettyPrinted",
                     JsonTool::FormatJson(R"({"a":1,"b":{"c":[1,2]},"d":[{"e":"}"}],"f":"x"})"),
                     {"b 2-7 {,", "d 8-12 [,"}},
        SectionsCase{"TwoLinesNeverCollapse", "{\"a\": {\"b\": 1}\n}", {}},
        SectionsCase{"OneLineMember", "{\n    \"a\": {},\n    \"b\": [1]\n}", {"a 1-1 {,", "b 2-2 ["}},
        SectionsCase{"EscapedQuoteInName", "{\n    \"a\\\"b\": {\n    }\n}", {"a\\\"b 1-2 {"}},
        SectionsCase{"CarriageReturnsIgnored", "{\r\n    \"a\": [\r\n    ]\r\n}", {"a 1-2 ["}},
        SectionsCase{"Blank", "   ", {}}),
    [](const ::testing::TestParamInfo<SectionsCase>& info) { return std::string(info.param.name); });

TEST(CollapsedJsonTest, CollapsedMembersTakeOneLineAndKeepTheirComma) {
  const std::string text = JsonTool::FormatJson(R"({"a":{"x":1},"b":[1,2],"c":3})");
  // The comma after "b" belongs to the line that the fold replaces, so it has to be carried over
  // or the shown text would no longer separate "b" from "c".
  EXPECT_EQ(ConfigWorkspaceSection::BuildCollapsedJsonText(text, {"a", "b"}),
            "{\n    \"a\": {...},\n    \"b\": [...],\n    \"c\": 3\n}");
  EXPECT_EQ(ConfigWorkspaceSection::BuildCollapsedJsonText(text, {"b"}),
            "{\n    \"a\": {\n        \"x\": 1\n    },\n    \"b\": [...],\n    \"c\": 3\n}");
  // With no names to fold, the text must come back unchanged, character for character.
  EXPECT_EQ(ConfigWorkspaceSection::BuildCollapsedJsonText(text, {}), text);
}

}  // namespace
}  // namespace tarn
