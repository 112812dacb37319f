/*
 * Checks the ads hub through what it leaves behind: calls recorded by a fake core, lines the fake
 * channels write to a shared journal, and log messages. A typical test builds the hub on an
 * inactive root, wakes it, hands it a document with InitAdsConfig and then calls InitMediation, in
 * that order, because the channels receive their records during mediation. The hub is read back
 * through static accessors, so a test that needs a second hub has to tear the first world down.
 * The last test swaps the fakes for real channels and follows one refused show from the facade to
 * its tracking events.
 */
#include "framework/ads/channels/ads_logic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/ads/api/ad_core_registry.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/channels/rewarded_system.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "framework/ads/testing/fake_channels.h"
#include "framework/tracking/net_tracking_system.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using testing::ChannelJournal;
using testing::FakeAdCore;
using testing::FakeChannel;

// A persistent root with the hub and a fake channel in each of its eight slots; the slots are set
// before the objects wake, as a scene builds them.
class AdsLogicTest : public testsupport::EngineTest {
 protected:
  // Must be repeatable: one test below calls TearDown and SetUp by hand between its cases. The
  // kind is registered before anything loads the asset whose content names it.
  void SetUp() override {
    AdCoreRegistry::RegisterKind<FakeAdCore>();
    assets.Write("Cores/fake core", "FakeAdCore");
    UseSettings(DebugPreset::FullDebug);
  }

  // Leaving out the core list selects the three default entries. An explicit empty array is not
  // null in nlohmann::json, so it is kept and the settings then list no core at all, which the
  // road test at the end needs.
  void UseSettings(DebugPreset preset, nlohmann::json adCores = nullptr) {
    if (adCores.is_null())
      adCores = nlohmann::json::array({{{"core", "Cores/fake core"}, {"initPluginAwake", true}},
                                       {{"core", ""}, {"initPluginAwake", true}},
                                       {{"core", "Cores/fake core"}, {"initPluginAwake", false}}});
    assets.WriteSettings(preset, true, std::move(adCores));
  }

  // The tests rely on repeated loads of this path giving one shared object: they compare it with
  // the hub's core and read from it the calls that the hub made.
  FakeAdCore* Core() { return engine::Resources::Load<FakeAdCore>("Cores/fake core"); }

  // The tag becomes the prefix of the journal lines, so "AL" gives "AL.Setup core=fake_core
  // enabled=False". Journal and tag are filled in after the component is added, which works
  // because CreateHub keeps the root inactive meanwhile.
  template <class TBase>
  FakeChannel<TBase>* AddChannel(engine::GameObject* root, const char* tag) {
    auto* channel = root->AddComponent<FakeChannel<TBase>>();
    channel->journal = &journal;
    channel->tag = tag;
    return channel;
  }

  AdsLogic* CreateHub(bool withChannels = true) {
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    engine::Object::DontDestroyOnLoad(root);
    // Switched off before any component is added and on again only when the slots are filled;
    // otherwise the hub would wake with empty references.
    root->SetActive(false);
    AdsLogic* hub = root->AddComponent<AdsLogic>();
    if (withChannels) {
      hub->AL_ManagerIns = AddChannel<AppLaunchChannelBase>(root, "AL");
      hub->AR_ManagerIns = AddChannel<AppResumeChannelBase>(root, "AR");
      // The interstitial and rewarded slots take dedicated fakes, which need no tag here; their
      // journal lines start with FA and RW all the same.
      auto* fa = root->AddComponent<testing::FakeForceAdChannel>();
      fa->journal = &journal;
      hub->FA_ManagerIns = fa;
      auto* rw = root->AddComponent<testing::FakeRewardedChannel>();
      rw->journal = &journal;
      hub->RW_ManagerIns = rw;
      hub->BN_ManagerIns = AddChannel<BannerChannelBase>(root, "BN");
      hub->Mrec_ManagerIns = AddChannel<MrecChannelBase>(root, "MREC");
      hub->PU_ManagerIns = AddChannel<PopupChannelBase>(root, "PU");
      hub->CL_ManagerIns = AddChannel<CollapChannelBase>(root, "CL");
    }
    root->SetActive(true);
    // Drops what was logged while the objects woke, so the exact lists of warnings in the tests
    // count only what comes later.
    log.Clear();
    return hub;
  }

  std::vector<std::string> Warnings() const { return log.Messages(engine::LogType::Warning); }

  testing::ScopedAssetFolder assets;
  // The fakes keep the address of this member, and the tests clear it in place rather than replace
  // it.
  ChannelJournal journal;
};

// Enables only the force ad channel and turns tracking off only for the banner. Everything it
// leaves out takes its default, so the other seven channels are set up with enabled=False and
// still count as tracked.
constexpr const char* kFakeCoreDoc = R"({"selectedAdCoreName":"fake_core","alwaysTrackRevenue":true,)"
                                     R"("forceAdChannel":{"isEnabled":true},"bannerChannel":{"trackChannel":false}})";

// Binding is checked before the first Step and the cores after it, which separates what waking
// does from what the first frame does.
TEST_F(AdsLogicTest, CreationBindsTheFacadeAndItsFirstFrameStartsTheFlaggedCores) {
  AdsLogic* hub = CreateHub();
  EXPECT_EQ(AdsLogic::Ins(), hub);
  EXPECT_TRUE(NetHubLocator::Hub()->IsBound());
  Step();
  // Two flagged entries: one reaches the fake core, one names no core.
  EXPECT_THAT(Core()->calls, ElementsAre("InitPluginAtAwake"));
  EXPECT_THAT(Warnings(), ElementsAre(StartsWith("[sys][adslogic] InitPluginAwake Skip core not found: ")));
  // The summary counts all three entries, flagged or not. The fake core is listed twice but called
  // once, because its second entry has the flag off.
  EXPECT_THAT(log.Messages().back(), StartsWith("[sys][adslogic] Start initPluginAwakeCount=3"));
}

TEST_F(AdsLogicTest, MediationSetsUpTheChannelsInOrderBeforeTheCoreStarts) {
  AdsLogic* hub = CreateHub();
  // Writing to the same journal as the channels puts the event in one sequence with their Setup
  // calls; that is how the test proves it comes after all eight.
  engine::Subscription ready =
      NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { journal.push_back("OnAdCoreInitCompleted"); });
  hub->InitAdsConfig(kFakeCoreDoc);
  hub->InitMediation("{\"groups\":[]}");
  EXPECT_THAT(journal, ElementsAre("AR.Setup core=fake_core enabled=False", "AL.Setup core=fake_core enabled=False",
                                   "FA.Setup core=fake_core enabled=True", "RW.Setup core=fake_core enabled=False",
                                   "BN.Setup core=fake_core enabled=False", "MREC.Setup core=fake_core enabled=False",
                                   "PU.Setup core=fake_core enabled=False", "CL.Setup core=fake_core enabled=False",
                                   "OnAdCoreInitCompleted"));
  // The text given to InitMediation reaches the core unchanged and before the core starts. No
  // frame has been stepped here, so the list holds no InitPluginAtAwake.
  EXPECT_THAT(Core()->calls, ElementsAre("InitStats:{\"groups\":[]}", "InitializeMediation"));
  EXPECT_EQ(AdsLogic::AdsCoreIns(), Core());
  EXPECT_TRUE(AdsLogic::IsCallInitMediation());
  EXPECT_TRUE(log.Contains("[sys][adslogic] AdCore Choose success -> fake_core"));
  EXPECT_TRUE(log.Contains("[sys][adslogic] InitMediation Done adcore=fake_core"));

  // Only the first call acts.
  journal.clear();
  log.Clear();
  hub->InitMediation("{}");
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_THAT(Warnings(), ElementsAre(StartsWith("[sys][adslogic] InitMediation Skip already called")));
}

// Two roads to the fallback: a name that matches no listed core on a device platform, and a valid
// name under the editor platform.
TEST_F(AdsLogicTest, ANamedCoreTheBuildLacksOrTheEditorRunsTheNoOpCore) {
  struct Case {
    const char* doc;
    bool editor;
    const char* warning;
  };
  const std::vector<Case> cases = {
      {R"({"selectedAdCoreName":"adcore_main_android"})", false, "not found -> adsCoreDefault"},
      {kFakeCoreDoc, true, "editor -> adsCoreDefault"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // The platform has to be set before InitMediation picks the core. The document of the second
    // case selects fake_core in the other tests, so only the editor platform can explain the
    // different outcome.
    engine::Application::set_platform(c.editor ? engine::RuntimePlatform::WindowsEditor
                                               : engine::RuntimePlatform::Android);
    AdsLogic* hub = CreateHub();
    hub->InitAdsConfig(c.doc);
    hub->InitMediation("");
    ASSERT_NE(AdsLogic::AdsCoreIns(), nullptr);
    EXPECT_EQ(AdsLogic::AdsCoreIns()->AdCoreName(), "adcore_default_editor");
    EXPECT_TRUE(log.Contains(std::string("[sys][adslogic] AdCore Choose ") + c.warning));
    // The fallback replaces the core and nothing else. The enabled flag still follows the
    // document: False for the first, which has no force ad entry, and True for the second.
    EXPECT_THAT(journal, Contains("FA.Setup core=adcore_default_editor enabled=" +
                                  std::string(c.editor ? "True" : "False")));
    EXPECT_THAT(Core()->calls, IsEmpty());
    // Mediation acts once per hub, so the next case needs a new world. The closing SetUp also
    // leaves a valid state for the TearDown that the test framework runs after the body.
    TearDown();
    journal.clear();
    log.Clear();
    SetUp();
  }
}

TEST_F(AdsLogicTest, AMalformedDocumentIsReportedAndTheDefaultsApply) {
  AdsLogic* hub = CreateHub();
  hub->InitAdsConfig(kFakeCoreDoc);
  // Makes sure the flag was on beforehand; otherwise finding it off after the bad document would
  // not show that the earlier values were dropped.
  ASSERT_TRUE(AdsLogic::IsAlwaysTrackingRev());
  log.Clear();
  hub->InitAdsConfig(R"({"selectedAdCoreName": "fake_core", )");
  EXPECT_TRUE(log.Contains("[AdsLogic] ads_config is not valid JSON; the defaults apply"));
  EXPECT_THAT(log.Messages(engine::LogType::Error), Contains(StartsWith("[sys][adslogic] InitAdsConfig Fail")));
  EXPECT_TRUE(log.Contains("[sys][adslogic] InitAdsConfig Done adcore= trackRev=False trackTarnImp=False"));
  // A failed parse still leaves a record object, filled with defaults, so callers do not find a
  // null configuration after it.
  ASSERT_NE(AdsLogic::AdsConfigIns(), nullptr);
  EXPECT_EQ(AdsLogic::AdsConfigIns()->ForceAdChannel().PositionConfigs(), nullptr);
  EXPECT_FALSE(AdsLogic::IsAlwaysTrackingRev());
  // The apply goes on: mediation still starts, on the no-op core.
  hub->InitMediation("");
  EXPECT_EQ(AdsLogic::AdsCoreIns()->AdCoreName(), "adcore_default_editor");
  EXPECT_THAT(journal, Contains("FA.Setup core=adcore_default_editor enabled=False"));
}

TEST_F(AdsLogicTest, ChannelsKeepTheRecordTheyWereGivenWhenANewDocumentArrives) {
  AdsLogic* hub = CreateHub();
  hub->InitAdsConfig(kFakeCoreDoc);
  hub->InitMediation("");
  auto* fa = static_cast<testing::FakeForceAdChannel*>(hub->FA_ManagerIns.get());
  hub->InitAdsConfig("");
  // The hub's document has been replaced by now, yet the channel still reads its own record as
  // enabled. Its share of the old record keeps that record alive, and new values do not reach it
  // through InitAdsConfig.
  ASSERT_NE(fa->configs(), nullptr);
  EXPECT_TRUE(fa->configs()->IsEnabled());
  EXPECT_FALSE(AdsLogic::AdsConfigIns()->ForceAdChannel().IsEnabled());
  EXPECT_TRUE(log.Contains("[sys][adslogic] InitAdsConfig len=0"));
}

TEST_F(AdsLogicTest, MissingSceneReferencesAreSkippedWithAWarning) {
  AdsLogic* hub = CreateHub(/*withChannels=*/false);
  hub->InitMediation("");
  // Copied once and searched with Contains, which ignores order and tolerates further warnings.
  // Each empty slot must be named in a warning of its own.
  const auto warnings = Warnings();
  EXPECT_THAT(warnings, Contains(StartsWith("[sys][adslogic] InitMediation NoConfig")));
  EXPECT_THAT(warnings, Contains(StartsWith("[sys][adslogic] AdCore Default adsCoreDefault not set")));
  for (const char* slot : {"AR_ManagerIns", "AL_ManagerIns", "FA_ManagerIns", "RW_ManagerIns", "BN_ManagerIns",
                           "Mrec_ManagerIns", "PU_ManagerIns", "CL_ManagerIns"})
    EXPECT_THAT(warnings, Contains(StartsWith(std::string("[sys][adslogic] Managers Setup Skip ") + slot + "=null")));
  // The completion event is raised even with nothing set up. Listeners such as the launch channel
  // start their clock from it and would otherwise wait on.
  EXPECT_TRUE(log.Contains("[adcore][adcore] Emit OnAdCoreInitCompleted"));
}

TEST_F(AdsLogicTest, ChannelsSeeTheHubsCoreGoWithTheHub) {
  // The channel sits on a separate object so that it outlives the hub and can be asked for its
  // core afterwards.
  engine::GameObject* channels = engine::GameObject::Create("Channels");
  auto* fa = channels->AddComponent<testing::FakeForceAdChannel>();
  AdsLogic* hub = CreateHub(/*withChannels=*/false);
  // Filling the slot after the hub woke is early enough, since the hub hands out cores and records
  // only in InitMediation.
  hub->FA_ManagerIns = fa;
  hub->InitAdsConfig("{}");
  hub->InitMediation("");
  ASSERT_NE(fa->core(), nullptr);
  // Destroys at once instead of at the end of a frame, so the checks can follow without a Step.
  // The channel must then see null, not a stale pointer.
  engine::Object::DestroyImmediate(hub->gameObject());
  EXPECT_EQ(fa->core(), nullptr);
  EXPECT_EQ(AdsLogic::AdsCoreIns(), nullptr);
  EXPECT_EQ(AdsLogic::Ins(), nullptr);
}

TEST_F(AdsLogicTest, TrackingFollowsTheRecordOfEachChannel) {
  EXPECT_TRUE(AdsLogic::ShouldTrackChannel(Channel::Banner));  // before any document
  AdsLogic* hub = CreateHub();
  hub->InitAdsConfig(kFakeCoreDoc);
  // Refers into the hub's current document, so no new document may be applied while the reference
  // and the addresses below are in use.
  const AdSystemConfigs& doc = *AdsLogic::AdsConfigIns();
  const std::vector<std::pair<Channel, const BaseChannelConfig*>> records = {
      {Channel::AppLaunch, &doc.appLaunchChannel}, {Channel::AppResume, &doc.appResumeChannel},
      {Channel::ForceAd, &doc.forceAdChannel},     {Channel::Rewarded, &doc.rewardedChannel},
      {Channel::Banner, &doc.bannerChannel},       {Channel::Mrec, &doc.mrecChannel},
      {Channel::Popup, &doc.popupChannel},         {Channel::Collap, &doc.collapChannel}};
  // Compares addresses, not contents: the lookup has to return the record inside the document
  // itself, and two channels with equal defaults cannot be mixed up unnoticed.
  for (const auto& [channel, record] : records) EXPECT_EQ(AdsLogic::GetChannelConfig(channel), record);
  EXPECT_EQ(AdsLogic::GetChannelConfig(std::nullopt), nullptr);
  EXPECT_EQ(AdsLogic::GetChannelConfig(static_cast<Channel>(9)), nullptr);
  EXPECT_TRUE(AdsLogic::ShouldTrackChannel(std::nullopt));
  // An unknown channel has no record, and without a record tracking stays on. Only an explicit
  // trackChannel of false turns it off.
  EXPECT_TRUE(AdsLogic::ShouldTrackChannel(static_cast<Channel>(9)));
  EXPECT_TRUE(AdsLogic::ShouldTrackChannel(Channel::Mrec));
  EXPECT_FALSE(AdsLogic::ShouldTrackChannel(Channel::Banner));

  // The tracking layer asks the hub: the banner's funnel events are dropped, revenue is not gated.
  std::vector<std::string> events;
  engine::Subscription raw =
      NetTrackingSystem::OnTrackedRawEvent().Subscribe([&](const std::string& e) { events.push_back(e); });
  NetTrackingSystem::ShowSystemEntry(Channel::Banner);
  NetTrackingSystem::ShowSystemEntry(Channel::Mrec);
  EXPECT_THAT(events, ElementsAre(StartsWith("ad_sy_mr_sh")));
}

TEST_F(AdsLogicTest, EveryFullScreenCloseRestartsThePacingClock) {
  // The return value is not needed: the hub reacts to the close event without a further call, even
  // before a document arrives.
  CreateHub();
  EXPECT_EQ(AdsLogic::LastTimeFSAd(), 0.f);
  RunFor(10);
  NetEventSystem::OnFsClosed().Invoke(AdInfo{});
  const float first = AdsLogic::LastTimeFSAd();
  EXPECT_NEAR(first, engine::Time::realtimeSinceStartup(), 1e-4);
  engine::Time::set_timeScale(0);  // real time goes on while the game stands still
  RunFor(30);
  NetEventSystem::OnFsClosed().Invoke(AdInfo{});
  // The second close comes 30 s of real time after the first, so the stored time moves by about 30
  // although the scaled clock did not move. The tolerance leaves room for whole frame steps.
  EXPECT_NEAR(AdsLogic::LastTimeFSAd() - first, 30.f, 0.1f);
}

TEST_F(AdsLogicTest, ScreenNameFoldsTheActiveScenesName) {
  // Underscores, spaces and hyphens drop out, accented letters become plain capitals, and the
  // result stops at 15 characters: the 20 letters from a to t end at O.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Freeroam_Newmap", "FREEROAMNEWMAP"}, {"Ví dụ-2", "VIDU2"}, {"abcdefghijklmnopqrst", "ABCDEFGHIJKLMNO"}};
  for (const auto& [scene, expected] : cases) {
    engine::SceneManager::RegisterScene(scene, [] {});
    engine::SceneManager::LoadScene(scene);
    Step();
    EXPECT_EQ(AdsLogic::ScreenName(), expected) << scene;
  }
}

TEST_F(AdsLogicTest, DebugInfoShowsTheDocumentAndTheClock) {
  AdsLogic* hub = CreateHub();
  engine::SceneManager::RegisterScene("Garage", [] {});
  engine::SceneManager::LoadScene("Garage");
  Step();
  // Compares the whole text, so a change in wording or column alignment breaks the test. Before a
  // document the name prints as (null) and the clock as 0.
  EXPECT_EQ(hub->GetDebugInfo(),
            "=== ADS LOGIC DEBUG ===\n- selectedAdCoreName  : (null)\n- alwaysTrackRevenue  : False\n"
            "- trackTarnAdImpression : False\n- IsCallInitMediation : False\n- LastTimeFSAd        : 0\n---\n"
            "- Scene               : GARAGE\n\n");
  hub->InitAdsConfig(kFakeCoreDoc);
  hub->InitMediation("");
  EXPECT_THAT(hub->GetDebugInfo(), HasSubstr("- selectedAdCoreName  : fake_core\n- alwaysTrackRevenue  : True\n"));
  EXPECT_THAT(hub->GetDebugInfo(), HasSubstr("- IsCallInitMediation : True\n"));
}

// The whole road of one refused interstitial with the no-op core: facade, binder, hub, the real
// interstitial channel, the core's common operation and back.
class AdsRoadTest : public AdsLogicTest {};

TEST_F(AdsRoadTest, TheNoOpCoreRefusesAnInterstitialAndTheActionRunsOnce) {
  // With no core listed, the name in the document below cannot be found and the hub falls back to
  // the no-op core.
  UseSettings(DebugPreset::FullDebug, nlohmann::json::array());
  engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
  root->SetActive(false);
  auto* fa = root->AddComponent<ForceAdSystem>();
  auto* rw = root->AddComponent<RewardedSystem>();
  AdsLogic* hub = root->AddComponent<AdsLogic>();
  hub->FA_ManagerIns = fa;
  hub->RW_ManagerIns = rw;
  root->SetActive(true);
  std::vector<std::string> events;
  engine::Subscription raw =
      NetTrackingSystem::OnTrackedRawEvent().Subscribe([&](const std::string& e) { events.push_back(e); });

  hub->InitAdsConfig(R"({"selectedAdCoreName":"adcore_main_android","forceAdChannel":{"isEnabled":true,)"
                     R"("positionConfigs":[{"positionName":"fa0_ms","canShow":true}]}})");
  hub->InitMediation("");
  // Mediation writes its own log lines and may track events; clearing both leaves only what the
  // show itself produces.
  log.Clear();
  events.clear();
  int done = 0;
  EXPECT_FALSE(NetCallerAPI::FA_Show("fa0_ms", [&] { ++done; }));
  // Checked without stepping a frame, so the action has run before FA_Show returns. A false result
  // therefore does not mean that the caller must run it again.
  EXPECT_EQ(done, 1);
  // First the channel reports the request, then the core reports its refusal. The position fa0_ms
  // is written as fa0Ms inside the event names.
  EXPECT_THAT(events, ElementsAre("ad_sy_fa_sh_fa0Ms", "ad_ac_fa_sh_fa0Ms_n_group"));
  EXPECT_TRUE(log.Contains("[adcore][format_fa] ResolveGroup result=NULL => show=false"));
  EXPECT_THAT(Warnings(), Contains(StartsWith("[sys][format_fa] Show ReturnFalse invoke actionDone immediately")));
  EXPECT_FALSE(NetCallerAPI::RW_AbleToShow());
}

}  // namespace
}  // namespace tarn
