/*
 * Drives a whole launch of remote configuration inside a simulated engine and checks which text
 * was applied, where it came from, what was stored and which events fired. A test first changes
 * the settings JSON, the Firebase script, the device or the preference store; Create then writes
 * the asset and activates the root, and RunApply turns frames until IsDataFetched is true. Changes
 * made for a launch therefore have to come before Create. Results are read from the component, the
 * preference store, the event journal and the flow log, whose "src" label tells apart sources that
 * hold equal text. The parameterised suites repeat one such launch over a table of named rows.
 */
#include "framework/remoteconfig/remote_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "framework/ads/api/ad_core_registry.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "platform/device/device.h"
#include "platform/firebase/sim_firebase_app.h"
#include "platform/firebase/sim_firebase_remote_config.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using platform::FetchFailureReason;
using platform::FetchOutcome;
using testing::FakeAdCore;

using json = nlohmann::json;

// A core whose start-up refuses the mediation document it is handed.
class RefusingCore : public FakeAdCore {
 public:
  // The same text that SetUp gives as the type of the "Cores/refusing core" asset; keep the two
  // equal when renaming.
  static constexpr std::string_view kAssetType = "RefusingCore";
  // Throws in the middle of the mediation step, so the failure table can show that the step is
  // reported as "InitMediation" and that the custom table and the remaining events still follow.
  void InitStats(std::string_view) override { throw std::invalid_argument("mediation document unreadable"); }
};

// One name in three roles: the selectedAdCoreName inside the ads texts, the remote key of the
// mediation document, and the preference key under which that document is cached.
constexpr const char* kCore = "fake_core";
// The three ads texts select the same core, so the mediation key stays the same whichever of them
// wins. They differ in their other fields: alwaysTrackRevenue appears only in the remote text,
// which lets a test prove from the parsed document that the remote one reached the hub.
const std::string kAdsAsset = R"({"selectedAdCoreName":"fake_core","trackTarnAdImpression":true})";
const std::string kAdsCountry = R"({"selectedAdCoreName":"fake_core","trackTarnAdImpression":false,"v":"country"})";
const std::string kAdsRemote = R"({"selectedAdCoreName":"fake_core","alwaysTrackRevenue":true,"v":"remote"})";
const std::string kMedAsset = R"({"groups":"asset"})";
const std::string kMedCountry = R"({"groups":"country"})";
const std::string kMedRemote = R"({"groups":"remote"})";
const std::string kCustomAsset = R"({"adsRate":1.0})";
const std::string kCustomCountry = R"({"adsRate":0.5})";
const std::string kCustomRemote = R"({"adsRate":2.0})";
// Contains lower-case letters on purpose of use: the "ListedInOtherCase" row lists the same id in
// capitals and must not match it.
const std::string kAndroidId = "0f0e0d0c0b0a0908";

// The rows of the tables below print as, and name their cases by, their own short name.
template <class Row>
  requires requires(const Row& row) { std::string_view(row.name); }
// GoogleTest finds this overload through the namespace of the row type, so it has to stay in the
// same namespace as the row structs. Without it a failing case would be printed as the raw bytes
// of the struct.
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}
struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    // GoogleTest accepts only letters, digits and underscores in a case name and wants each name
    // unique within its suite, so the name field of a new row must keep to that.
    return info.param.name;
  }
};

// The persistent root as the app builds it: the ads hub, the country checker and remote configuration,
// over the simulated Firebase and a private settings asset, with the events journaled.
class RemoteConfigTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // Synchronous mode is the default for these tests. RemoteConfigThreadedTest switches it off
    // again after this SetUp has run.
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
    // The asset type names written just below refer to these two kinds, so a new fake core needs
    // both a registration here and an asset of its own.
    AdCoreRegistry::RegisterKind<FakeAdCore>();
    AdCoreRegistry::RegisterKind<RefusingCore>();
    assets.Write("Cores/fake core", "FakeAdCore");
    assets.Write("Cores/refusing core", "RefusingCore");
    // The baseline setup. With setupConfigNETType 1 the apply may use remote texts, while 0 keeps
    // it to the asset, as the asset setup cases show. The country texts differ from the normal
    // ones, so a wrongly chosen variant shows up. Tests edit this JSON freely because nothing is
    // written until Create.
    settings = {{"debug_Preset", static_cast<int>(DebugPreset::FullDebug)},
                {"setupConfigNETType", 1},
                {"adsConfigsAndroid", kAdsAsset},
                {"adsConfigsCountry", kAdsCountry},
                {"listCustomRemoteConfigs",
                 json::array({{{"key", "custom_config"}, {"contentAndroid", kCustomAsset}, {"contentCountry", kCustomCountry}}})},
                {"adCores", json::array({{{"core", "Cores/fake core"},
                                          {"defaultConfigsAndroid", kMedAsset},
                                          {"defaultConfigsCountry", kMedCountry}}})}};
    // Starting from a foreign phone keeps the country variants out of each test that does not ask
    // for them through UseTargetDevice.
    UseForeignDevice();
    ScriptFirebase(FetchOutcome::Success);
  }

  void WriteSettings() {
    // The asset is written before the reload so that the log system picks up the debug_Preset of
    // this very test. The tests depend on it, since many of their checks read flow-log lines.
    assets.Write("Configs SO", "NetConfigsSO", settings);
    NetFlowDebugSystem::ReloadFromConfig();
  }

  // A phone that no signal places in the target country.
  void UseForeignDevice() {
    // SIM, network, language, locale and time zone all point away from the target country, so that
    // changing a single signal later is enough to explain a changed verdict.
    platform::DeviceScript device;
    device.androidId = kAndroidId;
    device.simCountry = "us";
    device.networkCountry = "us";
    platform::Device::Current().SetScript(device);
    LocalRegionSignalUtils::SetSettings({"English", "en-US", "en-US", "America/New_York", -5});
  }
  void UseTargetDevice() {
    // Starts from the script already in force and changes only the SIM country. That keeps the
    // Android id, which the debug-device rows need for their match, and leaves the network country
    // at "us".
    platform::DeviceScript device = platform::Device::Current().script();
    device.simCountry = "vn";
    platform::Device::Current().SetScript(device);
  }

  void ScriptFirebase(FetchOutcome outcome, std::map<std::string, std::string> values = {},
                      FetchFailureReason reason = FetchFailureReason::Error) {
    // A fresh script replaces the earlier one completely, so a second call does not add to the
    // values of the first. The reason matters for a Failure outcome only.
    platform::RemoteConfigScript script;
    script.values = std::move(values);
    script.fetchOutcome = outcome;
    script.failureReason = reason;
    // Half a second lies well below the 3 second time-out, so a scripted outcome that does arrive
    // comes before the time-out and decides the apply.
    script.fetchLatency = 0.5;
    platform::Sdks::SimulatedFirebaseRemoteConfig().SetScript(script);
  }
  // One text for each kind of document: the ads document, the mediation document under the name of
  // the core, and one custom key. The country and debug-device tests add "devices" to a copy.
  std::map<std::string, std::string> RemoteValues() const {
    return {{"ads_config", kAdsRemote}, {kCore, kMedRemote}, {"custom_config", kCustomRemote}};
  }

  RemoteConfig* Create(bool withChecker = true) {
    WriteSettings();
    root = engine::GameObject::Create("TARN_SETUP");
    // The root stays inactive while it is put together. Remote configuration thus starts with its
    // checker already assigned and the event journal already subscribed; adding the parts to an
    // active root could lose the first events.
    root->SetActive(false);
    root->AddComponent<AdsLogic>();
    rc = root->AddComponent<RemoteConfig>();
    // Leaving the checker out is a supported setup: the device then counts as Unknown and the
    // launch goes on without country variants.
    if (withChecker) rc->countryRegionChecker = root->AddComponent<CountryRegionChecker>();
    subs += RemoteConfig::OnFirebaseInitialized().Subscribe([this] { events.push_back("OnFirebaseInitialized"); });
    subs += RemoteConfig::OnAdsConfigApplied().Subscribe([this] { events.push_back("OnAdsConfigApplied"); });
    subs += RemoteConfig::OnMediationConfigApplied().Subscribe([this] { events.push_back("OnMediationConfigApplied"); });
    subs += RemoteConfig::OnCustomConfigsApplied().Subscribe([this] { events.push_back("OnCustomConfigsApplied"); });
    subs += RemoteConfig::OnAllJsonsComplete().Subscribe([this] {
      // Records the value of the flag as the handler sees it. The expected entry is the plain
      // "OnAllJsonsComplete", because IsDataFetched turns true only after this event; the entry
      // ending in "fetched" would betray a changed order.
      events.push_back(rc->IsDataFetched() ? "OnAllJsonsComplete fetched" : "OnAllJsonsComplete");
      appliedAtRealtime = engine::Time::realtimeSinceStartupAsDouble();
    });
    // From here on the launch runs. Settings, store contents and scripts must be in place by now.
    root->SetActive(true);
    return rc;
  }

  // Runs until the apply has finished, then a little longer for late arrivals.
  void RunApply(double maxSeconds = 20) {
    // The limit of 20 seconds leaves room for the 3 second time-out and for the slowest scripted
    // fetch, 6 seconds at time scale zero. The extra second afterwards gives a second apply or a
    // late result the chance to show itself.
    ASSERT_TRUE(engine::Engine::RunUntil([this] { return rc->IsDataFetched(); }, maxSeconds));
    RunFor(1);
  }

  // Flow-log lines of the remote-configuration module, by their start.
  std::vector<std::string> Lines(std::string_view start) const {
    // Matches by prefix after the module tag, in log order. Lines("Real Med") would therefore also
    // return a "Real Med Key Unknown" line. A message with several text lines counts as one entry,
    // which is why the "- fromRc=1" details are looked up with HasSubstr in the same message.
    std::vector<std::string> out;
    for (const auto& m : log.Messages()) {
      if (m.starts_with("[sys][rc] " + std::string(start))) out.push_back(m);
    }
    return out;
  }
  bool HasLine(std::string_view start) const { return !Lines(start).empty(); }

  // A clean engine and the fixture's defaults again, for a later launch within one test.
  void Restart() {
    // The subscriptions go first, since their handlers write into this fixture. The log and the
    // journal are emptied last, so later checks see the second launch only. Stored preferences a
    // test wants to carry over must be saved before this call and set again after it.
    subs.Clear();
    TearDown();
    SetUp();
    log.Clear();
    events.clear();
  }

  // Reads the call journal from the loaded asset, which works because loading the path gives the
  // instance that the apply started.
  FakeAdCore* Core() { return engine::Resources::Load<FakeAdCore>("Cores/fake core"); }
  std::shared_ptr<const AdSystemConfigs> AppliedDocument() const { return AdsLogic::AdsConfigIns(); }
  // The marker keeps a key that was never written apart from one that holds an empty text.
  static std::string Stored(std::string_view key) { return engine::PlayerPrefs::GetString(key, "<none>"); }

  testing::ScopedAssetFolder assets;
  json settings;
  engine::GameObject* root = nullptr;
  RemoteConfig* rc = nullptr;
  std::vector<std::string> events;
  // Stays at -1 until OnAllJsonsComplete arrives; the time-out test subtracts the time of the
  // fetch call from it.
  double appliedAtRealtime = -1;
  // Declared last, so it is destroyed first: the handlers are gone before the journal and the
  // pointers they use.
  engine::SubscriptionBag subs;
};

TEST_F(RemoteConfigTest, AppliesOnceInItsFixedOrderAndRaisesTheFetchedFlagLast) {
  ScriptFirebase(FetchOutcome::Success, RemoteValues());
  // Samples the hub from inside the events. The first entry must be "document" without "
  // mediation", which proves that the ads document is already applied when its event fires and
  // that mediation has not been started yet.
  std::vector<std::string> hubState;
  subs += RemoteConfig::OnAdsConfigApplied().Subscribe([&] {
    hubState.push_back(std::string(AdsLogic::AdsConfigIns() ? "document" : "no document") +
                       (AdsLogic::IsCallInitMediation() ? " mediation" : ""));
  });
  subs += RemoteConfig::OnMediationConfigApplied().Subscribe(
      [&] { hubState.push_back(AdsLogic::IsCallInitMediation() ? "mediation" : "no mediation"); });
  std::vector<std::string> prefOps;
  // Each entry is the operation, a space and the key. The save has an empty key, hence the
  // expected "save " with its trailing space. The observer is registered before Create, so the
  // list covers the writes of the whole launch.
  engine::PrefObserverRegistration observer =
      engine::PlayerPrefs::AddObserver([&](const engine::PrefChange& c) { prefOps.push_back(std::string(c.op) + " " + c.key); });
  Create();
  RunApply();
  RunFor(4);  // past the time-out: nothing applies twice

  EXPECT_THAT(events, ElementsAre("OnFirebaseInitialized", "OnAdsConfigApplied", "OnMediationConfigApplied",
                                  "OnCustomConfigsApplied", "OnAllJsonsComplete"));
  EXPECT_THAT(hubState, ElementsAre("document", "mediation"));
  // Each cache is written as its value is applied, then all again and made durable.
  EXPECT_THAT(prefOps, ElementsAre("set_string ads_config", "set_string fake_core", "set_string custom_config",
                                   "set_string ads_config", "set_string fake_core", "set_string custom_config", "save "));
  EXPECT_TRUE(rc->IsDataFetched());
  EXPECT_TRUE(rc->IsRefrectedProperties());
  EXPECT_TRUE(rc->IsFirebaseInitialized());
  EXPECT_FALSE(rc->isFetchTimeOut());
  EXPECT_EQ(Lines("Apply Start").size(), 1u);

  // The remote texts reached the hub, the core and the table, and the cache holds them.
  EXPECT_EQ(rc->ads_config(), kAdsRemote);
  ASSERT_TRUE(AppliedDocument());
  // Only the remote text sets this field, so a true value cannot come from the asset or the
  // country text.
  EXPECT_TRUE(AppliedDocument()->alwaysTrackRevenue);
  EXPECT_EQ(rc->mediation_config(), kMedRemote);
  EXPECT_THAT(Core()->calls, Contains("InitStats:" + kMedRemote));
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), kCustomRemote);
  EXPECT_EQ(Stored("ads_config"), kAdsRemote);
  EXPECT_EQ(Stored(kCore), kMedRemote);
  EXPECT_EQ(Stored("custom_config"), kCustomRemote);

  EXPECT_THAT(Lines("Real Ads"), ElementsAre(StartsWith("[sys][rc] Real Ads src=rc len=" + std::to_string(kAdsRemote.size()))));
  EXPECT_THAT(Lines("Real Med"), ElementsAre(StartsWith("[sys][rc] Real Med adCoreKey=fake_core src=rc len=")));
  EXPECT_THAT(log.Messages(), Contains(AllOf(StartsWith("[sys][rc] Real Custom count=1"), HasSubstr("- fromRc=1"))));
  EXPECT_THAT(Lines("Fetch Status"), ElementsAre(StartsWith("[sys][rc] Fetch Status Success")));
  EXPECT_TRUE(HasLine("Activate Done apply"));
  EXPECT_THAT(Lines("Apply Done"), ElementsAre(StartsWith("[sys][rc] Apply Done adsLen=" + std::to_string(kAdsRemote.size()) +
                                                          " medLen=" + std::to_string(kMedRemote.size()) + " customCount=1")));
  EXPECT_GE(platform::SdkCalls::Count("FirebaseRemoteConfig", "FetchAsync"), 1u);
}

// A setup whose apply uses the settings asset whatever the server holds.
struct AssetSetupCase {
  const char* name;
  int netType;
  bool editor;
};

class RemoteConfigAssetSetupTest : public RemoteConfigTest, public ::testing::WithParamInterface<AssetSetupCase> {};

TEST_P(RemoteConfigAssetSetupTest, DefaultTypeAndTheEditorUseTheAssetAndOverwriteTheStore) {
  const AssetSetupCase& c = GetParam();
  settings["setupConfigNETType"] = c.netType;
  // The platform is set before Create because it takes part in choosing the source: in the editor
  // the asset wins even with setupConfigNETType 1.
  engine::Application::set_platform(c.editor ? engine::RuntimePlatform::WindowsEditor : engine::RuntimePlatform::Android);
  // Old values in the store and full values on the server make both other sources available. The
  // asset must beat them and also replace the stored texts, so that no "stale" is left for a later
  // launch.
  engine::PlayerPrefs::SetString("ads_config", "stale");
  engine::PlayerPrefs::SetString(kCore, "stale");
  engine::PlayerPrefs::SetString("custom_config", "stale");
  ScriptFirebase(FetchOutcome::Success, RemoteValues());
  Create();
  RunApply();

  EXPECT_EQ(rc->ads_config(), kAdsAsset);
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), kCustomAsset);
  EXPECT_EQ(Stored("ads_config"), kAdsAsset);
  EXPECT_EQ(Stored("custom_config"), kCustomAsset);
  EXPECT_EQ(rc->mediation_config(), kMedAsset);
  EXPECT_EQ(Stored(kCore), kMedAsset);
  EXPECT_THAT(Lines("Real Ads"), ElementsAre(StartsWith("[sys][rc] Real Ads src=so")));
  EXPECT_THAT(Lines("Real Med"), ElementsAre(StartsWith("[sys][rc] Real Med adCoreKey=fake_core src=so")));
  EXPECT_THAT(log.Messages(), Contains(HasSubstr("- fromSo=1")));
}

// Each row turns on just one of the two conditions that force the asset: type 0 on a device, or
// type 1 in the editor.
INSTANTIATE_TEST_SUITE_P(Setups, RemoteConfigAssetSetupTest,
                         ::testing::Values(AssetSetupCase{"Default", 0, false},
                                           AssetSetupCase{"RemoteConfigsInTheEditor", 1, true}),
                         RowName());

// A launch where the server gives no usable text, over a store filled by an earlier one.
struct EmptyRemoteCase {
  const char* name;
  platform::DependencyStatus firebase;
  std::map<std::string, std::string> server;
};

class RemoteConfigEmptyRemoteTest : public RemoteConfigTest, public ::testing::WithParamInterface<EmptyRemoteCase> {};

// The two rows reach an empty remote text by different roads. Without Firebase, RemoteText has
// nothing to ask and gives the empty text. With Firebase, the defaults do come from the store, but
// the activated empty server values hide them. In both, the chain moves on to the store and labels
// the source "cache".
TEST_P(RemoteConfigEmptyRemoteTest, AnEmptyRemoteTextFallsBackToTheStoreWithSrcCache) {
  const EmptyRemoteCase& c = GetParam();
  engine::PlayerPrefs::SetString("ads_config", kAdsRemote);
  engine::PlayerPrefs::SetString(kCore, kMedRemote);
  engine::PlayerPrefs::SetString("custom_config", kCustomRemote);
  platform::FirebaseAppScript app;
  app.status = c.firebase;
  platform::Sdks::SimulatedFirebaseApp().SetScript(app);
  ScriptFirebase(FetchOutcome::Success, c.server);
  Create();
  RunApply();

  EXPECT_EQ(rc->ads_config(), kAdsRemote);
  EXPECT_EQ(rc->mediation_config(), kMedRemote);
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), kCustomRemote);
  EXPECT_THAT(Lines("Real Ads"), ElementsAre(StartsWith("[sys][rc] Real Ads src=cache len=")));
  EXPECT_THAT(Lines("Real Med"), ElementsAre(StartsWith("[sys][rc] Real Med adCoreKey=fake_core src=cache")));
  EXPECT_THAT(log.Messages(), Contains(HasSubstr("- fromCache=1")));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RemoteConfigEmptyRemoteTest,
    ::testing::Values(EmptyRemoteCase{"FirebaseUnavailable", platform::DependencyStatus::UnavailableMissing, {}},
                      EmptyRemoteCase{"TheServerHoldsEmptyTexts", platform::DependencyStatus::Available,
                                      {{"ads_config", ""}, {kCore, ""}, {"custom_config", ""}}}),
    RowName());

// The updater status stands for a device where Firebase cannot run. The values on the server must
// have no effect, OnFirebaseInitialized must be missing from the journal, and the apply starts
// without waiting for a fetch.
TEST_F(RemoteConfigTest, FirebaseUnavailableAppliesAtOnceWithoutDefaultsOrFetch) {
  platform::FirebaseAppScript app;
  app.status = platform::DependencyStatus::UnavailableUpdaterequired;
  platform::Sdks::SimulatedFirebaseApp().SetScript(app);
  ScriptFirebase(FetchOutcome::Success, RemoteValues());
  Create();
  RunApply();

  EXPECT_THAT(Lines("Firebase Fail"), ElementsAre(StartsWith("[sys][rc] Firebase Fail status=UnavailableUpdaterequired")));
  EXPECT_THAT(events, ElementsAre("OnAdsConfigApplied", "OnMediationConfigApplied", "OnCustomConfigsApplied",
                                  "OnAllJsonsComplete"));
  EXPECT_EQ(platform::SdkCalls::Count("FirebaseRemoteConfig", "SetDefaultsAsync"), 0u);
  EXPECT_EQ(platform::SdkCalls::Count("FirebaseRemoteConfig", "FetchAsync"), 0u);
  EXPECT_FALSE(rc->IsFirebaseInitialized());
  EXPECT_EQ(rc->dependencyStatus(), platform::DependencyStatus::UnavailableUpdaterequired);
  // No remote text at all: the labels name the cache link of the chain, whose read of the empty store
  // falls back to the asset text. The mediation cache has no such fallback: it reads empty, so "so".
  EXPECT_EQ(rc->ads_config(), kAdsAsset);
  EXPECT_EQ(rc->mediation_config(), kMedAsset);
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), kCustomAsset);
  EXPECT_THAT(Lines("Real Ads"), ElementsAre(StartsWith("[sys][rc] Real Ads src=cache")));
  EXPECT_THAT(Lines("Real Med"), ElementsAre(StartsWith("[sys][rc] Real Med adCoreKey=fake_core src=so")));
  EXPECT_THAT(Lines("Real Custom"), ElementsAre(AllOf(HasSubstr("- fromRc=0"), HasSubstr("- fromCache=1"),
                                                      HasSubstr("- fromSo=0"))));
}

TEST_F(RemoteConfigTest, FirstStartWithoutNetworkFillsTheStoreFromTheAsset) {
  ScriptFirebase(FetchOutcome::Failure, RemoteValues(), FetchFailureReason::Error);
  // Guards the starting point: with a filled store the defaults would be built from it and the
  // test would no longer show a first start.
  ASSERT_FALSE(engine::PlayerPrefs::HasKey("ads_config"));
  Create();
  RunApply();

  EXPECT_TRUE(HasLine("Fetch Fail reason=Error"));
  EXPECT_EQ(rc->ads_config(), kAdsAsset);
  EXPECT_EQ(rc->mediation_config(), kMedAsset);
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), kCustomAsset);
  EXPECT_EQ(Stored("ads_config"), kAdsAsset);
  EXPECT_EQ(Stored(kCore), kMedAsset);
  EXPECT_EQ(Stored("custom_config"), kCustomAsset);
  // The remote text is what Firebase holds: here the asset texts handed over as its defaults.
  EXPECT_THAT(Lines("Real Ads"), ElementsAre(StartsWith("[sys][rc] Real Ads src=rc")));
  EXPECT_THAT(Lines("Real Med"), ElementsAre(StartsWith("[sys][rc] Real Med adCoreKey=fake_core src=rc")));
  EXPECT_THAT(Lines("Real Custom"), ElementsAre(AllOf(HasSubstr("- fromRc=1"), HasSubstr("- fromCache=0"),
                                                      HasSubstr("- fromSo=0"))));
}

TEST_F(RemoteConfigTest, DefaultsAreBuiltFromTheStoreThenTheAssetAndCounted) {
  // The first entry adds "fake_core", the one with an empty core is counted as skipNull, and the
  // third repeats the core and counts as dup, so "second" is dropped. Together with "ads_config"
  // that makes defaultsCount=2.
  settings["adCores"] = json::array({{{"core", "Cores/fake core"}, {"defaultConfigsAndroid", kMedAsset}},
                                     {{"core", ""}},
                                     {{"core", "Cores/fake core"}, {"defaultConfigsAndroid", "second"}}});
  // Of four rows, "custom_config" and "splash_config" are added, the empty key is skipped, and
  // "ads_config" counts as existed because that default is already set, so "shadow" does not
  // replace it. The total is 2 + 2 = 4, as the "Defaults Set Done" line reports.
  settings["listCustomRemoteConfigs"] = json::array({{{"key", "custom_config"}, {"contentAndroid", kCustomAsset}},
                                                     {{"key", ""}, {"contentAndroid", "no key"}},
                                                     {{"key", "ads_config"}, {"contentAndroid", "shadow"}},
                                                     {{"key", "splash_config"}, {"contentAndroid", "splash"}}});
  // A stored mediation document takes precedence over the one in the asset, so the default
  // expected for the core is the remote text, while keys missing from the store fall back to their
  // asset text.
  engine::PlayerPrefs::SetString(kCore, kMedRemote);
  // The fetch never ends, so the test can stop once the defaults are set and no fetched value
  // mixes with them.
  ScriptFirebase(FetchOutcome::Never);
  Create();
  ASSERT_TRUE(engine::Engine::RunUntil([this] { return HasLine("Defaults Set Done"); }, 5));

  EXPECT_EQ(platform::Sdks::SimulatedFirebaseRemoteConfig().defaults(),
            (std::map<std::string, std::string>{{"ads_config", kAdsAsset},
                                                {kCore, kMedRemote},
                                                {"custom_config", kCustomAsset},
                                                {"splash_config", "splash"}}));
  EXPECT_THAT(log.Messages(), Contains(AllOf(StartsWith("[sys][rc] Defaults Core Done add=1 skipNull=1 skipEmpty=0 dup=1"),
                                             HasSubstr("- listCount=3"), HasSubstr("- defaultsCount=2"))));
  EXPECT_TRUE(HasLine("Defaults Core Warn dup=1"));
  EXPECT_TRUE(HasLine("Defaults Custom Done add=2 skipNull=0 skipEmpty=1 dup=0 existed=1"));
  EXPECT_TRUE(HasLine("Defaults Custom Warn dup=0 existed=1"));
  EXPECT_TRUE(HasLine("Defaults Set Done count=4"));
}

TEST_F(RemoteConfigTest, ASlowFetchTimesOutAfterThreeSecondsOfGameTimeAndItsLateResultIsIgnored) {
  platform::RemoteConfigScript script;
  script.values = RemoteValues();
  script.fetchOutcome = FetchOutcome::Slow;
  // 3.2 seconds is just beyond the 3 second limit: the time-out starts the apply first, and the
  // fetch still completes inside the extra second of RunApply, so the path that ignores it really
  // runs.
  script.slowLatency = 3.2;
  platform::Sdks::SimulatedFirebaseRemoteConfig().SetScript(script);
  Create();
  // Waits for the fetch call itself, because the 2.9 seconds below have to be measured from the
  // start of the fetch and not from the creation of the root.
  ASSERT_TRUE(engine::Engine::RunUntil([] { return platform::SdkCalls::Count("FirebaseRemoteConfig", "FetchAsync") > 0; }, 5));
  RunFor(2.9);
  EXPECT_FALSE(rc->IsRefrectedProperties());
  RunApply();
  const auto fetches = platform::SdkCalls::Of("FirebaseRemoteConfig", "FetchAsync");
  // Stops the test here when the count is wrong, because the next check reads the first element.
  ASSERT_EQ(fetches.size(), 1u);
  // The time-out counts the game time of the frame it starts in, then that of every later frame.
  EXPECT_NEAR(appliedAtRealtime - fetches[0].at, 3.0, 1.5 * engine::Engine::frameSeconds());
  RunFor(2);

  EXPECT_TRUE(rc->isFetchTimeOut());
  EXPECT_THAT(Lines("Fetch Timeout"), ElementsAre(StartsWith("[sys][rc] Fetch Timeout 3s -> apply")));
  EXPECT_THAT(Lines("Fetch Ignored"), ElementsAre(StartsWith("[sys][rc] Fetch Ignored timed out already")));
  EXPECT_FALSE(HasLine("Fetch Done"));
  EXPECT_FALSE(HasLine("Activate Done"));
  EXPECT_EQ(Lines("Apply Start").size(), 1u);
  // Applied from the defaults handed over, not from the late values.
  EXPECT_EQ(rc->ads_config(), kAdsAsset);
}

TEST_F(RemoteConfigTest, AtTimeScaleZeroOnlyTheFetchOutcomeStartsTheApply) {
  platform::RemoteConfigScript script;
  script.values = RemoteValues();
  script.fetchOutcome = FetchOutcome::Slow;
  // The scripted latency goes on while game time stands still. After 5 seconds the usual 3 second
  // limit is long past and nothing may have been applied; at 6 seconds the fetch outcome starts
  // the apply with the remote values.
  script.slowLatency = 6;
  platform::Sdks::SimulatedFirebaseRemoteConfig().SetScript(script);
  engine::Time::set_timeScale(0);
  Create();
  RunFor(5);
  EXPECT_FALSE(rc->IsRefrectedProperties()) << "game time stands still, so the time-out does not advance";
  RunApply();

  EXPECT_FALSE(HasLine("Fetch Timeout"));
  EXPECT_FALSE(rc->isFetchTimeOut());
  EXPECT_EQ(rc->ads_config(), kAdsRemote);
}

// A fetch that ends without new values, and the line it leaves.
struct FetchOutcomeCase {
  const char* name;
  FetchOutcome outcome;
  FetchFailureReason reason;
  const char* line;  // nullptr: no line for this outcome
};

class RemoteConfigFetchOutcomeTest : public RemoteConfigTest, public ::testing::WithParamInterface<FetchOutcomeCase> {};

TEST_P(RemoteConfigFetchOutcomeTest, FetchOutcomesFallBackToWhatFirebaseHolds) {
  const FetchOutcomeCase& c = GetParam();
  // The server does hold remote values in each row. Since none of these outcomes activates them,
  // the asset texts given to Firebase as defaults must be applied.
  ScriptFirebase(c.outcome, RemoteValues(), c.reason);
  Create();
  RunApply();
  // A row without a line checks the opposite: a failure with reason Unknown still leads to the
  // apply but leaves no "Fetch Fail" line at all.
  if (c.line) {
    EXPECT_TRUE(HasLine(c.line));
  } else {
    EXPECT_FALSE(HasLine("Fetch Fail"));
  }
  EXPECT_FALSE(HasLine("Activate Done"));
  EXPECT_EQ(rc->ads_config(), kAdsAsset);
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), kCustomAsset);
  EXPECT_EQ(events.back(), "OnAllJsonsComplete");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RemoteConfigFetchOutcomeTest,
    ::testing::Values(
        FetchOutcomeCase{"FailureThrottled", FetchOutcome::Failure, FetchFailureReason::Throttled,
                         "Fetch Fail reason=Throttled"},
        FetchOutcomeCase{"FailureUnknown", FetchOutcome::Failure, FetchFailureReason::Unknown, nullptr},
        FetchOutcomeCase{"Pending", FetchOutcome::Pending, FetchFailureReason::Error, "Fetch Pending fallback apply"},
        FetchOutcomeCase{"Cancelled", FetchOutcome::Cancelled, FetchFailureReason::Error, "Fetch Canceled fallback apply"},
        FetchOutcomeCase{"Faulted", FetchOutcome::Faulted, FetchFailureReason::Error, "Fetch Faulted fallback apply"}),
    RowName());

// A target-country phone and the debug-device list the server sends.
struct DebugDeviceCase {
  const char* name;
  // An empty text here means that the "devices" key is not sent at all, not that it is sent empty.
  std::string devices;
  bool variants;
};

class RemoteConfigDebugDeviceTest : public RemoteConfigTest, public ::testing::WithParamInterface<DebugDeviceCase> {};

// The checker's verdict is TargetCountry in every row; only the list decides whether the variants
// apply. When they do, the country text replaces even a fetched remote text, and it is also what
// ends up in the store.
TEST_P(RemoteConfigDebugDeviceTest, TargetCountryDevicesGetTheVariantsUnlessListedAsDebugDevices) {
  const DebugDeviceCase& c = GetParam();
  UseTargetDevice();
  auto values = RemoteValues();
  if (!c.devices.empty()) values["devices"] = c.devices;
  ScriptFirebase(FetchOutcome::Success, values);
  Create();
  RunApply();

  ASSERT_TRUE(rc->regionCheckResult());
  EXPECT_EQ(rc->regionCheckResult()->verdict, RegionCheckVerdict::TargetCountry);
  EXPECT_EQ(rc->IsCountryCheck(), c.variants);
  EXPECT_EQ(rc->ads_config(), c.variants ? kAdsCountry : kAdsRemote);
  EXPECT_EQ(rc->mediation_config(), c.variants ? kMedCountry : kMedRemote);
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), c.variants ? kCustomCountry : kCustomRemote);
  EXPECT_EQ(Stored("ads_config"), rc->ads_config());
  EXPECT_EQ(Stored(kCore), rc->mediation_config());
  EXPECT_EQ(Stored("custom_config"), c.variants ? kCustomCountry : kCustomRemote);
  if (c.variants) {
    // The ads label keeps its chain's source; the mediation label becomes "so".
    EXPECT_THAT(Lines("Real Ads"), ElementsAre(StartsWith("[sys][rc] Real Ads src=rc")));
    EXPECT_THAT(Lines("Real Med"), ElementsAre(StartsWith("[sys][rc] Real Med adCoreKey=fake_core src=so")));
  }
  for (const auto& m : log.Messages()) EXPECT_THAT(m, Not(HasSubstr(kAndroidId))) << "the Android id is never logged";
}

// The id has to match exactly. The row with the id in capitals therefore counts as not listed and
// still gets the variants.
INSTANTIATE_TEST_SUITE_P(
    Devices, RemoteConfigDebugDeviceTest,
    ::testing::Values(DebugDeviceCase{"NotListed", R"({"debugDevices":["someone else"]})", true},
                      DebugDeviceCase{"NoDevicesKey", "", true},
                      DebugDeviceCase{"Listed", R"({"debugDevices":["someone else",")" + kAndroidId + R"("]})", false},
                      DebugDeviceCase{"ListedInOtherCase", R"({"debugDevices":["0F0E0D0C0B0A0908"]})", true}),
    RowName());

TEST_F(RemoteConfigTest, WithoutACheckerTheDeviceIsUnknownAndTheFetchGoesOn) {
  // The phone would be placed in the target country by its SIM, so the Unknown verdict can come
  // only from the missing checker.
  UseTargetDevice();
  ScriptFirebase(FetchOutcome::Success, RemoteValues());
  Create(/*withChecker=*/false);
  RunApply();

  ASSERT_TRUE(rc->regionCheckResult());
  EXPECT_EQ(rc->regionCheckResult()->verdict, RegionCheckVerdict::Unknown);
  EXPECT_FALSE(rc->IsCountryCheck());
  EXPECT_TRUE(HasLine("Country Check Skip"));
  EXPECT_EQ(rc->ads_config(), kAdsRemote);
}

TEST_F(RemoteConfigTest, DuplicateCustomKeysKeepTheFirstDefaultButBothRows) {
  // Firebase holds one default per key, so the first row provides it and the second counts as
  // dup=1. The runtime table is not reduced in the same way: it keeps both rows, and a read by key
  // answers "first".
  settings["listCustomRemoteConfigs"] = json::array({{{"key", "custom_config"}, {"contentAndroid", "first"}},
                                                     {{"key", "custom_config"}, {"contentAndroid", "second"}}});
  ScriptFirebase(FetchOutcome::Failure);
  Create();
  RunApply();

  EXPECT_TRUE(HasLine("Defaults Custom Warn dup=1 existed=0"));
  EXPECT_EQ(platform::Sdks::SimulatedFirebaseRemoteConfig().defaults().at("custom_config"), "first");
  ASSERT_TRUE(rc->customRemoteConfigsRuntime());
  ASSERT_EQ(rc->customRemoteConfigsRuntime()->size(), 2u);
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), "first");
}

TEST_F(RemoteConfigTest, CustomReadsMissRejectAndHit) {
  settings["listCustomRemoteConfigs"] = json::array({{{"key", "custom_config"}, {"contentAndroid", kCustomAsset}},
                                                     {{"key", "splash_config"}, {"contentAndroid", ""}}});
  // With a fetch that never ends, one frame is surely before the apply, so the first read meets a
  // table that does not exist yet. RunApply then waits for the time-out to bring the apply.
  ScriptFirebase(FetchOutcome::Never);
  Create();
  Step();
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), "");
  EXPECT_TRUE(HasLine("Custom Get Miss runtime empty key=custom_config"));
  RunApply();

  struct Case {
    std::string key;
    std::string result;
    std::string line;
  };
  const Case cases[] = {
      {"", "", "Custom Get Rejected key is NULL/EMPTY"},
      {"nope", "", "Custom Get Miss key=nope"},
      {"Custom_Config", "", "Custom Get Miss key=Custom_Config"},
      {"splash_config", "", "Custom Get Empty key=splash_config"},
      {"custom_config", kCustomAsset, "Custom Get Hit key=custom_config len=" + std::to_string(kCustomAsset.size())},
  };
  for (const Case& c : cases) {
    // Empties the log so that each line can come only from the read under test. The result alone
    // would not do: four of the five cases give the same empty text and differ only in the line
    // they leave. Keys are compared with case, and a key that exists with an empty text is told
    // apart from a missing one.
    log.Clear();
    EXPECT_EQ(rc->GetCustomRemoteConfigs(c.key), c.result) << c.key;
    EXPECT_TRUE(HasLine(c.line)) << c.line;
  }
}

// A step of the apply that fails, and the line that reports it (nullptr: none).
struct ApplyFailureCase {
  const char* name;
  std::map<std::string, std::string> server;
  const char* core;
  bool throwingHandler;
  const char* errorLine;
};

class RemoteConfigApplyFailureTest : public RemoteConfigTest, public ::testing::WithParamInterface<ApplyFailureCase> {};

TEST_P(RemoteConfigApplyFailureTest, AFailureInsideTheApplyIsContainedAndTheFetchedFlagStillRises) {
  const ApplyFailureCase& c = GetParam();
  settings["adCores"] = json::array({{{"core", c.core}, {"defaultConfigsAndroid", kMedAsset}}});
  // Subscribed before Create adds the journal's handler to the same event. The journal must still
  // contain OnAdsConfigApplied, so a throwing handler holds back neither the other handlers nor
  // the rest of the apply.
  subs += RemoteConfig::OnAdsConfigApplied().Subscribe([&c] {
    if (c.throwingHandler) throw std::runtime_error("handler broke");
  });
  ScriptFirebase(FetchOutcome::Success, c.server);
  Create();
  RunApply();

  EXPECT_THAT(events, ElementsAre("OnFirebaseInitialized", "OnAdsConfigApplied", "OnMediationConfigApplied",
                                  "OnCustomConfigsApplied", "OnAllJsonsComplete"));
  EXPECT_TRUE(rc->IsDataFetched());
  // A row without an error line makes no claim about reporting. An ads text the hub cannot parse
  // is such a case: what counts there is that all events, "Apply Done" and the custom table still
  // follow.
  if (c.errorLine) {
    EXPECT_TRUE(HasLine(c.errorLine));
  }
  EXPECT_TRUE(HasLine("Apply Done"));
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), kCustomAsset);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, RemoteConfigApplyFailureTest,
    ::testing::Values(ApplyFailureCase{"DevicesTextThatDoesNotParse", {{"devices", "[not json"}}, "Cores/fake core", false,
                                       "Apply Step Fail step=devices"},
                      ApplyFailureCase{"AdsConfigTheHubCannotParse", {{"ads_config", "{broken"}}, "Cores/fake core", false,
                                       nullptr},
                      ApplyFailureCase{"CoreRefusingItsMediationDocument", {}, "Cores/refusing core", false,
                                       "Apply Step Fail step=InitMediation"},
                      ApplyFailureCase{"AHandlerThatThrows", {}, "Cores/fake core", true,
                                       "Event Handler Fail event=OnAdsConfigApplied"}),
    RowName());

TEST_F(RemoteConfigTest, AMalformedRemoteAdsConfigLeavesTheDefaultsInForce) {
  ScriptFirebase(FetchOutcome::Success, {{"ads_config", "not json at all"}});
  Create();
  RunApply();

  EXPECT_TRUE(rc->IsDataFetched());
  ASSERT_TRUE(AppliedDocument());
  EXPECT_EQ(AppliedDocument()->selectedAdCoreName, "") << "the hub applied the all-defaults document";
  // The all-defaults document selects no core, so there is no mediation key to ask Firebase or the
  // store for. The result is an empty text labelled "so" with length 0.
  EXPECT_THAT(Lines("Real Med"), ElementsAre(StartsWith("[sys][rc] Real Med adCoreKey= src=so len=0")));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("")) << "nothing is cached for an empty core name";
  EXPECT_EQ(rc->GetCustomRemoteConfigs("custom_config"), kCustomAsset);
}

TEST_F(RemoteConfigTest, RemoteDataCannotChooseWhichStoredValueTheMediationCacheOverwrites) {
  // Stands for a value of the game that shares the preference store. The remote ads text names
  // this key as its core, and the server even offers a document under it, but the name belongs to
  // none of the cores in the settings. It must therefore not be used as a cache key.
  engine::PlayerPrefs::SetString("Cash", "5000");
  ScriptFirebase(FetchOutcome::Success,
                 {{"ads_config", R"({"selectedAdCoreName":"Cash"})"}, {"Cash", R"({"groups":"remote"})"}});
  std::vector<std::string> written;
  engine::PrefObserverRegistration observer =
      engine::PlayerPrefs::AddObserver([&](const engine::PrefChange& c) { written.push_back(c.key); });
  Create();
  RunApply();

  EXPECT_EQ(Stored("Cash"), "5000") << "the player's value is neither read as a document nor overwritten";
  EXPECT_EQ(rc->mediation_config(), "");
  EXPECT_THAT(Lines("Real Med Key Unknown"), ElementsAre(StartsWith("[sys][rc] Real Med Key Unknown adCoreKey=Cash")));
  EXPECT_THAT(written, Not(Contains("Cash"))) << "nothing is cached under that name";
  // Shows that only the unknown name is refused; the ads text that carried it parses and is cached
  // as usual.
  EXPECT_THAT(written, Contains("ads_config"));
  EXPECT_TRUE(rc->IsDataFetched());
}

// A remote document that does not parse is applied as the hub and the core handle it, but never
// replaces the cached document a later offline launch falls back on.
struct UnparsedCase {
  const char* name;
  std::string key;
};

class RemoteConfigUnparsedTest : public RemoteConfigTest, public ::testing::WithParamInterface<UnparsedCase> {};

TEST_P(RemoteConfigUnparsedTest, IsNotCachedAndTheNextOfflineLaunchUsesTheLastGoodDocument) {
  const std::string key = GetParam().key;
  const std::map<std::string, std::string> good = {
      {"ads_config", kAdsRemote}, {kCore, kMedRemote}, {"custom_config", kCustomRemote}};
  // The array is opened and never closed, so the text does not parse as JSON under any of the
  // three keys.
  const std::string broken = R"({"selectedAdCoreName": [)";
  engine::PlayerPrefs::SetString(key, good.at(key));
  // Only the key under test is sent, so the other two documents take their ordinary path from the
  // defaults and the single "Cache Rejected" line belongs to this key.
  ScriptFirebase(FetchOutcome::Success, {{key, broken}});
  Create();
  RunApply();

  EXPECT_EQ(Stored(key), good.at(key));
  EXPECT_THAT(Lines("Cache Rejected"),
              ElementsAre(StartsWith("[sys][rc] Cache Rejected key=" + key + " len=" + std::to_string(broken.size()))));

  // The next launch, offline, over the same store.
  const std::string kept = Stored(key);
  // The restart gives an empty store, so the surviving text is carried over by hand. With the
  // fetch failing, the second launch has only that text and the asset to build its defaults from,
  // and the stored one must win.
  Restart();
  engine::PlayerPrefs::SetString(key, kept);
  ScriptFirebase(FetchOutcome::Failure);
  Create();
  RunApply();
  EXPECT_EQ(Stored(key), good.at(key));
  // Firebase holds the cached document as its default, so the chain takes it as the remote text.
  if (key == "ads_config") {
    EXPECT_EQ(rc->ads_config(), kAdsRemote);
    EXPECT_THAT(Lines("Real Ads"), ElementsAre(StartsWith("[sys][rc] Real Ads src=rc")));
  } else if (key == kCore) {
    EXPECT_EQ(rc->mediation_config(), kMedRemote);
    EXPECT_THAT(Lines("Real Med"), ElementsAre(StartsWith("[sys][rc] Real Med adCoreKey=fake_core src=rc")));
  } else {
    EXPECT_EQ(rc->GetCustomRemoteConfigs(key), kCustomRemote);
    EXPECT_THAT(log.Messages(), Contains(HasSubstr("- fromRc=1")));
  }
  // The good document passes the same check on its way back into the store, so the second launch
  // rejects nothing.
  EXPECT_TRUE(Lines("Cache Rejected").empty());
}

INSTANTIATE_TEST_SUITE_P(Documents, RemoteConfigUnparsedTest,
                         ::testing::Values(UnparsedCase{"AdsConfig", "ads_config"}, UnparsedCase{"Mediation", kCore},
                                           UnparsedCase{"Custom", "custom_config"}),
                         [](const ::testing::TestParamInfo<UnparsedCase>& info) { return std::string(info.param.name); });

// Firebase answers on its own threads here; every continuation must come back to the main thread.
class RemoteConfigThreadedTest : public RemoteConfigTest {
 protected:
  void SetUp() override {
    RemoteConfigTest::SetUp();
    // Must come after the base SetUp, which turns synchronous mode on and would undo this.
    platform::Sdks::SetSynchronous(false);
  }
};

TEST_F(RemoteConfigThreadedTest, ContinuationsAndEventsRunOnTheMainThread) {
  ScriptFirebase(FetchOutcome::Success, RemoteValues());
  std::vector<bool> onMain;
  for (RemoteConfigEvent* e : {&RemoteConfig::OnFirebaseInitialized(), &RemoteConfig::OnAdsConfigApplied(),
                               &RemoteConfig::OnAllJsonsComplete()}) {
    // Each handler notes the thread it runs on. The three chosen events cover the dependency
    // check, the first step of the apply and its end, and each fires once, which gives exactly
    // three entries.
    subs += e->Subscribe([&onMain] { onMain.push_back(engine::Engine::IsMainThread()); });
  }
  Create();
  RunApply();
  EXPECT_THAT(onMain, ElementsAre(true, true, true));
  EXPECT_EQ(rc->ads_config(), kAdsRemote);
  EXPECT_TRUE(HasLine("Defaults Set Done"));
}

}  // namespace
}  // namespace tarn
