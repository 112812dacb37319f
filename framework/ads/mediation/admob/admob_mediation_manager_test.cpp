/*
 * Runs the AdMob manager against a simulated consent platform and SDK, and judges it by the
 * recorded SDK calls, the log lines, the start-up flags and the groups' answers. A test puts its
 * script or switch in place first, then starts the back-end, then lets the simulated work run out
 * before it checks anything. The start-up flags belong to the process and not to a manager object,
 * so expectations such as "not complete yet" hold only when a test begins from a fresh state. The
 * threaded suite at the end polls from the main thread while the answers arrive from other
 * threads.
 */
#include "framework/ads/mediation/admob/admob_mediation_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ostream>
#include <string>
#include <vector>

#include "framework/ads/mediation/admob/admob_test_fixture.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/net_configs_so.h"

namespace tarn::testing {
namespace {

// A mediation document's AdMob units, as the manager reads them.
class FakeAdmobConfigs final : public IAdmob_Configs {
 public:
  // The getters hand out copies of the public fields below, so a test has to edit those fields
  // before it builds the manager.
  std::vector<Admob_FAInfo> GetAdmobFAInfo() const override { return fa; }
  Admob_RWInfo GetAdmobRWInfo() const override { return rw; }
  Admob_AOInfo GetAdmobAOInfo() const override { return ao; }
  // Banner and MREC units stay empty here; the tests look only at the interstitial, rewarded and
  // app-open groups.
  Admob_BNInfo GetAdmobBNId() const override { return Admob_BNInfo("", AdmobRectPlacement::FullBottom); }
  std::vector<Admob_BNInfo> GetAdmobBNInfos() const override { return {}; }
  Admob_MrecInfo GetAdmobMrecId() const override { return Admob_MrecInfo(""); }

  std::vector<Admob_FAInfo> fa;
  Admob_RWInfo rw{"ca-rw", false, 0};
  Admob_AOInfo ao{"", false, 0};
};

// Shortens the interstitial units to what the tests vary: id, group name and budget. The remaining
// constructor values are the same for every unit.
Admob_FAInfo Fa(std::string id, std::string group, std::int32_t budget = 0) {
  return Admob_FAInfo(std::move(id), false, 0, std::move(group), budget, false);
}

class AdmobMediationManagerTest : public AdmobTest {
 protected:
  // Starts the back-end and runs until the SDK work is done.
  void Start() {
    // A failed ASSERT in this helper ends the helper and not the calling test, so callers still
    // check the start-up flags themselves.
    Admob_MediationManager::InitMediation();
    ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  }
  // Every recorded SDK call, in order.
  static std::vector<std::string> CallsOf() {
    // Keeps the call names and drops their arguments, so a test can compare positions. An SDK
    // answer is recorded under the call's name with "callback:" in front.
    std::vector<std::string> out;
    for (const platform::SdkCall& c : platform::SdkCalls::All()) out.push_back(c.call);
    return out;
  }
};

TEST_F(AdmobMediationManagerTest, BuildsItsGroupsAndFindsInterstitialsByExactName) {
  FakeAdmobConfigs configs;
  // Two units share the name "fa_main" on purpose: both become groups, in this order, and the
  // look-up has to choose between them.
  configs.fa = {Fa("ca-1", "fa_main", 3), Fa("ca-2", "fa_other"), Fa("ca-3", "fa_main")};
  Admob_MediationManager manager(configs);
  ASSERT_EQ(manager.FA_Groups().size(), 3u);
  EXPECT_EQ(manager.FA_Groups()[0]->Budget(), 3);
  EXPECT_EQ(manager.FA_Groups()[0]->Mediation(), "admob_sdk");
  EXPECT_EQ(manager.FA_Groups()[0]->Adtype(), "Interstitial");
  EXPECT_EQ(manager.AO_Group()->GroupName(), "admob_appopen");
  EXPECT_EQ(manager.AO_Group()->Adtype(), "AppOpen");
  EXPECT_EQ(manager.RW_Group()->GroupName(), "admob_rewarded");
  EXPECT_EQ(manager.RW_Group()->Id(), "ca-rw");
  EXPECT_EQ(manager.RW_Group()->Budget(), 0);

  // Compares addresses, because the name alone could not tell the group of ca-1 from that of ca-3.
  EXPECT_EQ(manager.FA_GetGroup("fa_main"), manager.FA_Groups()[0].get()) << "the earlier of two equal names";
  EXPECT_EQ(manager.FA_GetGroup("fa_other")->Id(), "ca-2");
  // The match is case-sensitive, and an empty name counts as no name at all; each of the two
  // refusals writes its own log line, checked below.
  EXPECT_EQ(manager.FA_GetGroup("FA_MAIN"), nullptr);
  EXPECT_EQ(manager.FA_GetGroup(""), nullptr);
  EXPECT_EQ(CountLog("groupName null/empty -> return null"), 1);
  EXPECT_EQ(CountLog("miss groupName=FA_MAIN -> return null"), 1);

  // The configs object is a temporary that is gone after this statement, so the manager has to
  // take what it needs from it while it is being constructed.
  Admob_MediationManager empty{FakeAdmobConfigs{}};
  EXPECT_TRUE(empty.FA_Groups().empty());
  EXPECT_EQ(empty.FA_GetGroup("fa_main"), nullptr);
  // With no groups at all, the look-up reports the empty list and not a missed name, so the log
  // tells a document without interstitials from a misspelt group.
  EXPECT_EQ(CountLog("FA_Groups empty -> return null"), 1);
  EXPECT_EQ(CountLog("infos empty -> FA_Groups=Empty"), 1);
  EXPECT_EQ(platform::SdkCalls::All().size(), 0u) << "building starts nothing";
}

// A consent answer and what the start-up makes of it.
struct ConsentCase {
  const char* name;
  platform::UmpScript consent;
  bool sdkStarted;
  // The completion line expected on the log; it tells a start that reached the SDK from one that
  // consent ended early.
  std::string line;
};
// GoogleTest finds this by argument-dependent look-up and prints the case's name on a failure
// where it would otherwise dump the struct's bytes.
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

// Builds the later scripts as copies of earlier ones, so each differs from its parent by one
// answer: dismissed is granted with the status still Required after the form, and offlineButStored
// is offline with an earlier consent that still allows ads.
std::vector<ConsentCase> ConsentCases() {
  platform::UmpScript notRequired;
  platform::UmpScript granted;
  granted.consentStatus = platform::ConsentStatus::Required;
  platform::UmpScript dismissed = granted;
  dismissed.statusAfterForm = platform::ConsentStatus::Required;
  platform::UmpScript offline;
  offline.updateError = platform::UmpErrorScript{2, "No internet."};
  platform::UmpScript offlineButStored = offline;
  offlineButStored.canRequestAds = true;
  return {ConsentCase{"NotRequired", notRequired, true, "complete (SDK initialized)"},
          ConsentCase{"GrantedOnTheForm", granted, true, "complete (SDK initialized)"},
          ConsentCase{"FormDismissed", dismissed, false, "complete (CannotRequestAds)"},
          ConsentCase{"UpdateFailed", offline, false, "complete (CannotRequestAds)"},
          ConsentCase{"UpdateFailedConsentStored", offlineButStored, true, "complete (SDK initialized)"}};
}

class AdmobMediationManagerConsentTest : public AdmobMediationManagerTest,
                                         public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(AdmobMediationManagerConsentTest, ConsentOutcomesDecideWhetherTheSdkStarts) {
  const ConsentCase& c = GetParam();
  // The script has to be set before Start, which runs consent to its end.
  ump.SetScript(c.consent);
  EXPECT_FALSE(Admob_MediationManager::IsInitComplete());
  Start();
  // Both flags are expected for refused consent too: the start-up then counts as complete so that
  // nobody waits on it, and only the Initialize count shows whether the SDK was started.
  EXPECT_TRUE(Admob_MediationManager::IsInitComplete());
  EXPECT_TRUE(Admob_MediationManager::IsCallInit());
  EXPECT_EQ(SdkCount("MobileAds.Initialize"), c.sdkStarted ? 1u : 0u);
  EXPECT_EQ(CountLog(c.line), 1);
  // A failed consent update is logged in both offline cases, including the one where stored
  // consent still lets the SDK start.
  if (c.consent.updateError) {
    EXPECT_EQ(CountLog("GatherConsent error"), 1);
    EXPECT_EQ(CountLog("[Admob UMP] Error with message: No internet."), 1);
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// ConsentCase::name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Answers, AdmobMediationManagerConsentTest, ::testing::ValuesIn(ConsentCases()),
                         [](const ::testing::TestParamInfo<ConsentCase>& info) { return std::string(info.param.name); });

// Consent that forbids ad requests completes the start-up, but no AdMob group loads or shows after it;
// the refusal is written once however often it is met.
TEST_F(AdmobMediationManagerTest, WhenConsentForbidsAdRequestsNoGroupLoadsOrShows) {
  platform::UmpScript denied;
  denied.consentStatus = platform::ConsentStatus::Required;
  denied.statusAfterForm = platform::ConsentStatus::Required;
  ump.SetScript(denied);
  EXPECT_TRUE(Admob_MediationManager::MayRequestAds()) << "nothing refused before consent answers";
  Start();
  ASSERT_TRUE(Admob_MediationManager::IsInitComplete());
  EXPECT_FALSE(Admob_MediationManager::MayRequestAds());

  FakeAdmobConfigs configs;
  configs.fa = {Fa("ca-1", "fa_main")};
  Admob_MediationManager manager(configs);
  // Both groups have a unit id, so consent is what keeps them from loading, not an empty id.
  manager.FA_Groups()[0]->Initialize();
  manager.RW_Group()->Initialize();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  RunFor(70);  // past any retry
  bool ran = false;
  // Both callbacks set the same flag: a refused Show reports through its return value alone and
  // runs neither of them.
  EXPECT_FALSE(manager.RW_Group()->Show("rw_home", [&] { ran = true; }, [&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(SdkCount("InterstitialAd.Load") + SdkCount("RewardedAd.Load"), 0u);
  // By now the refusal has been met by the direct question above, by the groups' loads and by the
  // Show, yet one line is expected.
  EXPECT_EQ(CountLog("CannotRequestAds -> every load and show refused (NotReady)"), 1);
}

// The start-up with the test-device switch off and on.
class AdmobMediationManagerTestDeviceTest : public AdmobMediationManagerTest,
                                            public ::testing::WithParamInterface<bool> {};

TEST_P(AdmobMediationManagerTestDeviceTest, TheSdkStartsOnlyAfterConsentAndWithTheTestDeviceWhenAsked) {
  const bool testDevice = GetParam();
  // Has to be set before Start, because the start-up reads the switch while it runs.
  NetConfigsSO::Ins()->admob_testDevice = testDevice;
  Start();
  const std::vector<std::string> calls = CallsOf();
  // Gives the position of the first call of that name. A name that was not recorded gives the size
  // of the list, which compares as later than every real call.
  const auto at = [&calls](std::string_view name) {
    return std::find(calls.begin(), calls.end(), name) - calls.begin();
  };
  const auto end = static_cast<std::ptrdiff_t>(calls.size());
  // Proves that the SDK answered its start, so the order checks below compare calls that took
  // place.
  ASSERT_LT(at("callback:MobileAds.Initialize"), end);
  EXPECT_LT(at("MobileAds.SetiOSAppPauseOnBackground"), at("ConsentInformation.Update"));
  EXPECT_LT(at("callback:ConsentInformation.Update"), at("MobileAds.Initialize"));
  auto update = platform::SdkCalls::Of(platform::SimUserMessagingPlatform::kSdk, "ConsentInformation.Update");
  ASSERT_EQ(update.size(), 1u);
  // With the switch on, the consent platform is asked to behave as if the device were in the EEA,
  // so the form can be tried from anywhere.
  EXPECT_EQ(update[0].args["debugGeography"], testDevice ? "EEA" : "Disabled");
  EXPECT_EQ(update[0].args["tagForUnderAgeOfConsent"], false);
  auto config = platform::SdkCalls::Of(platform::SimGoogleMobileAds::kSdk, "MobileAds.SetRequestConfiguration");
  if (!testDevice) {
    // Without the switch no request configuration is sent at all, and the skip is logged; the rest
    // of the test applies to the other case only.
    EXPECT_TRUE(config.empty());
    EXPECT_EQ(CountLog("SetupTestDevice skip (Admob_TestDevice=false)"), 1);
    return;
  }
  ASSERT_EQ(config.size(), 1u);
  // The test device has to be registered before consent begins, and so before the SDK starts.
  EXPECT_LT(at("MobileAds.SetRequestConfiguration"), at("ConsentInformation.Update"));
  const nlohmann::json& ids = config[0].args["testDeviceIds"];
  EXPECT_NE(std::find(ids.begin(), ids.end(), "SIMULATOR"), ids.end()) << ids.dump();
  for (const auto& hashed : update[0].args["testDeviceHashedIds"]) {
    EXPECT_NE(std::find(config[0].args["testDeviceIds"].begin(), config[0].args["testDeviceIds"].end(), hashed),
              config[0].args["testDeviceIds"].end())
        << "the consent platform's hashed ids are among the SDK's test devices: " << hashed;
  }
  // The loop above would also pass on an empty list; this makes sure it compared at least one id.
  EXPECT_FALSE(update[0].args["testDeviceHashedIds"].empty());
  EXPECT_EQ(config[0].args["maxAdContentRating"], "T");
  EXPECT_EQ(config[0].args["tagForUnderAgeOfConsent"], "False");
  EXPECT_EQ(config[0].args["tagForChildDirectedTreatment"], "Unspecified");
}

INSTANTIATE_TEST_SUITE_P(Switch, AdmobMediationManagerTestDeviceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "TestDevice" : "NoTestDevice");
                         });

TEST_F(AdmobMediationManagerTest, ASecondStartOnlyLogsAndNeverRunsItsCompletion) {
  int first = 0, second = 0, third = 0;
  Admob_MediationManager::InitMediation([&] { ++first; });
  Admob_MediationManager::InitMediation([&] { ++second; });
  // Checked before the simulated work runs, while the first start is still under way: requested
  // but not complete.
  EXPECT_EQ(CountLog("skip (IsInitComplete=False IsCallInit=True)"), 1);
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  ASSERT_TRUE(Admob_MediationManager::IsInitComplete());
  Admob_MediationManager::InitMediation([&] { ++third; });
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  EXPECT_EQ(CountLog("skip (IsInitComplete=True IsCallInit=True)"), 1);
  EXPECT_EQ(first, 1);
  // The completions of skipped calls are dropped, not queued behind the first, so a caller that
  // comes late has to ask IsInitComplete.
  EXPECT_EQ(second, 0);
  EXPECT_EQ(third, 0);
  EXPECT_EQ(SdkCount("MobileAds.Initialize"), 1u);
  EXPECT_EQ(platform::SdkCalls::Count(platform::SimUserMessagingPlatform::kSdk, "ConsentInformation.Update"), 1u);
}

TEST_F(AdmobMediationManagerTest, AFailedSdkStartLetsALaterStartBeginAgain) {
  platform::GoogleMobileAdsScript script;
  // The SDK calls back but brings no status, which the manager treats as a failed start.
  script.initialize.outcome = platform::AdmobInitOutcome::Null;
  sdk.SetScript(script);
  Start();
  EXPECT_FALSE(Admob_MediationManager::IsInitComplete());
  // The failure has to clear this flag; were it still set, the second InitMediation below would
  // only log a skip.
  EXPECT_FALSE(Admob_MediationManager::IsCallInit());
  EXPECT_EQ(CountLog("MobileAds init failed (initstatus null)"), 1);

  sdk.SetScript(platform::GoogleMobileAdsScript{});
  int completed = 0;
  Admob_MediationManager::InitMediation([&] { ++completed; });
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(30));
  EXPECT_TRUE(Admob_MediationManager::IsInitComplete());
  EXPECT_EQ(completed, 1);
  // One call from the failed start and one from the repeated start.
  EXPECT_EQ(SdkCount("MobileAds.Initialize"), 2u);
}

TEST_F(AdmobMediationManagerTest, AnAdapterLineIsWrittenPerAdapterWhileVerbose) {
  platform::GoogleMobileAdsScript script;
  // The summary counts both adapters, whether ready or not.
  script.initialize.adapters = {{"a.Adapter", {platform::AdapterState::Ready, "", 0}},
                                {"b.Adapter", {platform::AdapterState::NotReady, "", 0}}};
  sdk.SetScript(script);
  Start();
  EXPECT_EQ(CountLog("MobileAds initialization complete (adapters=2)"), 1);
  // The line per adapter depends on the verbose setting, so it is checked only when that is on.
  if (NetFlowDebugSystem::Verbose()) {
    EXPECT_EQ(CountLog("name=b.Adapter"), 1);
  }
}

// The start with the consent platform and the SDK answering from their own threads while the main
// thread polls the flag, as the ad core does.
class AdmobMediationManagerThreaded : public AdmobTest {};

TEST_F(AdmobMediationManagerThreaded, TheMainThreadSeesTheFlagsTheSdkThreadsWrite) {
  platform::UmpScript consent;
  // Required consent brings the form into the start-up, so the answers of several steps have to
  // cross threads.
  consent.consentStatus = platform::ConsentStatus::Required;
  ump.SetScript(consent);
  // Atomic because the completion runs on an SDK thread while the main thread reads the count.
  std::atomic<int> completions{0};
  Admob_MediationManager::InitMediation([&] { ++completions; });
  int polls = 0;
  ASSERT_TRUE(RunUntil([&] {
    ++polls;
    return Admob_MediationManager::IsInitComplete();
  }));
  // More than one poll shows that the main thread really saw the flag change from false to true,
  // and did not find the work already done.
  EXPECT_GT(polls, 1);
  EXPECT_EQ(completions.load(), 1);
  EXPECT_EQ(SdkCount("callback:MobileAds.Initialize"), 1u);

  FakeAdmobConfigs configs;
  configs.fa = {Fa("ca-app-pub-3940256099942544/1033173712", "fa_main")};
  Admob_MediationManager manager(configs);
  IFSGroup* group = manager.FA_GetGroup("fa_main");
  ASSERT_NE(group, nullptr);
  group->Initialize();
  ASSERT_TRUE(RunUntil([&] { return group->GetReady(); }));
  // Shows without any callback, so the end of the ad is read from the journal.
  ASSERT_TRUE(group->Show("fa0_ms", nullptr, Completion()));
  ASSERT_TRUE(RunUntil([&] { return CountJournal("complete") == 1; }));
  EXPECT_EQ(offMainThread, 0);
}

}  // namespace
}  // namespace tarn::testing
