/*
 * Exercises the MAX manager and the access adapters against the simulated SDK, judging them by
 * three records: the SDK's call journal, the subscriber counts on its events, and the engine log.
 * The manager tests feed units through a fake config source and check the groups, the slot lookups
 * and the start-up; the adapter tests call the adapters directly, with no manager or group
 * between. The fixture installs the simulated SDK before each test body runs. Start-up completes
 * while RunUntilIdle pumps the work, so checks on a finished start come after that call. Log lines
 * are compared as text, so a reworded or reordered line in the tested code fails here.
 */
#include "framework/ads/mediation/max/max_mediation_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "framework/ads/mediation/max/max_access_api.h"
#include "framework/ads/mediation/max/max_test_fixture.h"

namespace tarn::testing {
namespace {

// A mediation document's MAX units, as the manager reads them.
class FakeMaxConfigs final : public IMax_Configs {
 public:
  // The getters wrap the field's current text in a new record, so a test fills the fields before
  // it builds the manager. A field left alone gives an empty id.
  Max_FAInfo GetMaxFAInfo() const override { return Max_FAInfo(fa); }
  Max_RWInfo GetMaxRWInfo() const override { return Max_RWInfo(rw); }
  Max_AOInfo GetMaxAOInfo() const override { return Max_AOInfo(ao); }
  // Hands the list out exactly as the test filled it, duplicates and gaps included. The interface
  // speaks of six records, so this is how a test reaches the manager's matching of records to
  // slots.
  std::vector<Max_BNInfo> GetMaxBNInfos() const override { return banners; }
  Max_MrecInfo GetMaxMrecId() const override { return Max_MrecInfo(mrec); }

  std::string fa, rw, ao, mrec;
  std::vector<Max_BNInfo> banners;
};

using MaxMediationManagerTest = MaxTest;

TEST_F(MaxMediationManagerTest, BuildsTenGroupsInOrderAndStartsNothing) {
  // Every unit gets a different id, so a group that was handed another format's or another slot's
  // unit shows up as a wrong id.
  FakeMaxConfigs configs;
  configs.fa = "fa-unit";
  configs.rw = "rw-unit";
  configs.ao = "ao-unit";
  configs.mrec = "mrec-unit";
  // Two records for the full-bottom slot: the first wins. No record for TopRight.
  configs.banners = {Max_BNInfo("bn-bottom-1", MaxRectPlacement::FullBottom),
                     Max_BNInfo("bn-bottom-2", MaxRectPlacement::FullBottom),
                     Max_BNInfo("bn-top", MaxRectPlacement::FullTop), Max_BNInfo("bn-tl", MaxRectPlacement::TopLeft),
                     Max_BNInfo("bn-bl", MaxRectPlacement::BottomLeft),
                     Max_BNInfo("bn-br", MaxRectPlacement::BottomRight)};
  Max_MediationManager manager(configs);

  // In the loop below, name only labels the trace of a failing row; the group names are proved by
  // the two direct checks and by the log lines.
  struct Group {
    const IGroup* group;
    const char* name;
    const char* adtype;
    const char* id;
  };
  // The TopRight row expects an empty id with a non-null group: a slot without a record still gets
  // its group. FullBottom expects bn-bottom-1, the first of its two records.
  const std::vector<Group> groups = {
      {manager.AO_Group(), "max_appopen", "AppOpen", "ao-unit"},
      {manager.FA_Group(), "max_interstitial", "Interstitial", "fa-unit"},
      {manager.RW_Group(), "max_rewarded", "Rewarded", "rw-unit"},
      {manager.GetBNGroup(MaxRectPlacement::FullBottom), "max_banner_full_bottom", "Banner", "bn-bottom-1"},
      {manager.GetBNGroup(MaxRectPlacement::FullTop), "max_banner_full_top", "Banner", "bn-top"},
      {manager.GetBNGroup(MaxRectPlacement::TopLeft), "max_banner_top_left", "Banner", "bn-tl"},
      {manager.GetBNGroup(MaxRectPlacement::TopRight), "max_banner_top_right", "Banner", ""},
      {manager.GetBNGroup(MaxRectPlacement::BottomLeft), "max_banner_bottom_left", "Banner", "bn-bl"},
      {manager.GetBNGroup(MaxRectPlacement::BottomRight), "max_banner_bottom_right", "Banner", "bn-br"},
      {manager.Mrec_Group(), "max_mrec", "Mrec", "mrec-unit"},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    // A fatal check, because the two lines after it dereference the pointer.
    ASSERT_NE(g.group, nullptr);
    EXPECT_EQ(g.group->Id(), g.id);
    EXPECT_EQ(g.group->Adtype(), g.adtype);
  }
  EXPECT_EQ(manager.AO_Group()->GroupName(), "max_appopen");
  EXPECT_EQ(manager.RW_Group()->Mediation(), "applovin_max_sdk");
  EXPECT_EQ(manager.GetBNGroup(MaxRectPlacement::TopRight)->GroupName(), "max_banner_top_right");
  // The placement must come from the slot the group was built for, since no configured record
  // carries TopRight.
  EXPECT_EQ(manager.GetBNGroup(MaxRectPlacement::TopRight)->Info().Placement(), MaxRectPlacement::TopRight);
  EXPECT_EQ(manager.Mrec_Group()->Mediation(), "applovin_max_sdk");
  EXPECT_EQ(manager.Mrec_Group()->Info().Placement(), MaxRectPlacement::Mrec);
  // The journal holds every call that reached the simulated SDK, so an empty one shows that
  // constructing the manager and its ten groups made none.
  EXPECT_EQ(platform::SdkCalls::Of(platform::SimMaxSdk::kSdk).size(), 0u) << "building starts nothing";
  // The flag is static and belongs to no single manager, so this holds only if nothing has started
  // the SDK by this point.
  EXPECT_FALSE(Max_MediationManager::IsCallInit());

  // One line before each group, in the order the groups are built.
  const std::vector<std::string> lines = {
      "[adcore][med_max] Constructor create groups",
      "[adcore][med_max] Max_AOGroup create groupName=max_appopen mediation=applovin_max_sdk format=AppOpen",
      "[adcore][med_max] Max_FAGroup create groupName=max_interstitial mediation=applovin_max_sdk format=Interstitial",
      "[adcore][med_max] Max_RWGroup create groupName=max_rewarded mediation=applovin_max_sdk format=Rewarded",
      "[adcore][med_max] Max_BNGroup create groupName=max_banner_full_bottom placement=FullBottom "
      "mediation=applovin_max_sdk format=Banner",
      "[adcore][med_max] Max_BNGroup create groupName=max_banner_full_top placement=FullTop "
      "mediation=applovin_max_sdk format=Banner",
      "[adcore][med_max] Max_BNGroup create groupName=max_banner_top_left placement=TopLeft "
      "mediation=applovin_max_sdk format=Banner",
      "[adcore][med_max] Max_BNGroup create groupName=max_banner_top_right placement=TopRight "
      "mediation=applovin_max_sdk format=Banner",
      "[adcore][med_max] Max_BNGroup create groupName=max_banner_bottom_left placement=BottomLeft "
      "mediation=applovin_max_sdk format=Banner",
      "[adcore][med_max] Max_BNGroup create groupName=max_banner_bottom_right placement=BottomRight "
      "mediation=applovin_max_sdk format=Banner",
      "[adcore][med_max] Max_MrecGroup create groupName=max_mrec mediation=applovin_max_sdk format=Mrec",
  };
  // Keeps the first line of each manager message. When a message has no line break, find returns
  // npos and substr keeps it whole.
  std::vector<std::string> written;
  for (const std::string& m : log.Messages())
    if (m.starts_with("[adcore][med_max]")) written.push_back(m.substr(0, m.find('\n')));
  // Comparing whole vectors checks the order and also rejects an extra or repeated line, which a
  // search for single lines would let through.
  EXPECT_EQ(written, lines);
}

TEST_F(MaxMediationManagerTest, BannerLookupsFallBackAsTheCoreExpects) {
  // The config object is a temporary that dies at the end of this statement, so the manager must
  // take what it needs while it is being constructed. All ids are empty, yet the lookups below
  // still have groups to find.
  Max_MediationManager manager{FakeMaxConfigs{}};
  const Max_BNGroupController* fullBottom = manager.GetBNGroup(MaxRectPlacement::FullBottom);
  // The placement is a plain int so that the table can also hold numbers outside the six banner
  // slots.
  struct Case {
    int placement;
    MaxRectPlacement group;
  };
  // A valid banner placement maps to its value plus one: 0 gives FullBottom (1) and 5 gives
  // BottomRight (6). The last two rows lie outside that range and fall back to FullBottom. The
  // shift alone would turn -1 into 0, which is Mrec, so the range has to be checked as well.
  for (const Case c : {Case{0, MaxRectPlacement::FullBottom}, Case{1, MaxRectPlacement::FullTop},
                       Case{2, MaxRectPlacement::TopLeft}, Case{3, MaxRectPlacement::TopRight},
                       Case{4, MaxRectPlacement::BottomLeft}, Case{5, MaxRectPlacement::BottomRight},
                       Case{6, MaxRectPlacement::FullBottom}, Case{-1, MaxRectPlacement::FullBottom}}) {
    SCOPED_TRACE(c.placement);
    const auto placement = static_cast<BannerPlacement>(c.placement);
    // Compares pointers: both overloads must lead to the very same group object, or state set
    // through one would not be seen through the other.
    EXPECT_EQ(manager.GetBNGroup(placement), manager.GetBNGroup(c.group));
    EXPECT_EQ(Max_MediationManager::ToMaxRectPlacement(placement), c.group);
  }
  // Lookup by MAX slot is strict where lookup by banner placement is lenient. Mrec is no banner
  // slot and 7 is one past BottomRight, so both give null and a caller has to check.
  EXPECT_EQ(manager.GetBNGroup(MaxRectPlacement::Mrec), nullptr);
  EXPECT_EQ(manager.GetBNGroup(static_cast<MaxRectPlacement>(7)), nullptr);
  // The name lookup does fall back, unlike the group lookup above: 9 and even Mrec give the
  // full-bottom name, although the MREC group itself is called max_mrec.
  EXPECT_EQ(Max_MediationManager::GetBannerGroupName(static_cast<MaxRectPlacement>(9)), "max_banner_full_bottom");
  EXPECT_EQ(Max_MediationManager::GetBannerGroupName(MaxRectPlacement::Mrec), "max_banner_full_bottom");
  EXPECT_EQ(fullBottom->Id(), "");
}

TEST_F(MaxMediationManagerTest, AGroupWithAnEmptyIdIsBuiltButRefusesToStart) {
  Max_MediationManager manager{FakeMaxConfigs{}};
  // One group of each kind is started: full-screen, banner and MREC. All three have empty ids.
  manager.RW_Group()->Initialize();
  manager.GetBNGroup(MaxRectPlacement::FullTop)->Initialize();
  manager.Mrec_Group()->Initialize();
  // Pumps pending work before the checks, so that a start that was merely deferred would have
  // happened by now and could not pass as a refusal.
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  EXPECT_FALSE(manager.RW_Group()->IsInit());
  EXPECT_FALSE(manager.GetBNGroup(MaxRectPlacement::FullTop)->IsInit());
  EXPECT_FALSE(manager.Mrec_Group()->IsInit());
  EXPECT_EQ(manager.RW_Group()->MaxLogic(), nullptr) << "no hub, no subscription";
  EXPECT_EQ(manager.Mrec_Group()->MaxLogic(), nullptr);
  // Zero subscribers shows that the refusal comes before any handler is attached, so later SDK
  // events of this format cannot reach the group.
  EXPECT_EQ(sdk.FullScreenEvents(platform::MaxFullScreenFormat::Rewarded).OnAdLoadedEvent.size(), 0u);
  EXPECT_EQ(sdk.ViewEvents(platform::MaxViewFormat::Banner).OnAdLoadedEvent.size(), 0u);
  EXPECT_EQ(platform::SdkCalls::Of(platform::SimMaxSdk::kSdk).size(), 0u);
}

TEST_F(MaxMediationManagerTest, TheSdkStartsOnceAndOnlyTheFirstCompletionRuns) {
  platform::Sdks::SetSynchronous(true);
  // The completions capture these counters by reference, which works because the test pumps the
  // work to its end before it returns.
  int first = 0, second = 0, third = 0;
  Max_MediationManager::InitMediation([&] { ++first; });
  EXPECT_TRUE(Max_MediationManager::IsCallInit());
  // Even in synchronous mode the start is not finished when InitMediation returns. This gap lets
  // the next call arrive with the start under way.
  EXPECT_FALSE(Max_MediationManager::IsInitComplete());
  // The second call comes during the start and the third after it, so each meets a different
  // state; the two skip lines differ only in IsInitComplete.
  Max_MediationManager::InitMediation([&] { ++second; });
  EXPECT_EQ(CountLog("InitSDK skip (IsInitComplete=False IsCallInit=True)"), 1);
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  EXPECT_TRUE(Max_MediationManager::IsInitComplete());
  Max_MediationManager::InitMediation([&] { ++third; });
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  EXPECT_EQ(CountLog("InitSDK skip (IsInitComplete=True IsCallInit=True)"), 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second + third, 0) << "a skipped start never runs its completion";
  EXPECT_EQ(SdkCount("InitializeSdk"), 1u);
  // The start passes an empty list of unit ids. The index is valid only because the count above is
  // one.
  EXPECT_EQ(platform::SdkCalls::Of(platform::SimMaxSdk::kSdk, "InitializeSdk")[0].args["adUnitIds"],
            nlohmann::json::array());
  // InitMediation was called three times, yet these three lines appear once each: a skipped call
  // returns before it logs any of them.
  EXPECT_EQ(CountLog("InitSDK InitMediation"), 1);
  EXPECT_EQ(CountLog("InitSDK MAX.InitializeSdk()"), 1);
  EXPECT_EQ(CountLog("InitSDK complete (SDK initialized)"), 1);
}

// ---- Access adapters ----

using MaxAccessApiTest = MaxTest;

// The log lines of the group layer, without flow numbers.
std::vector<std::string> GroupLines(const std::vector<std::string>& messages, std::string_view module) {
  std::vector<std::string> out;
  // The prefix must stand at the start of the message and is cut off: "[group][max_api_ao]
  // SDK.Load id=unit-1" becomes "SDK.Load id=unit-1".
  const std::string head = "[group][" + std::string(module) + "] ";
  for (const std::string& m : messages)
    if (m.starts_with(head)) out.push_back(m.substr(head.size()));
  return out;
}

// One row per full-screen format: name is the suffix of the test's name, module the log tag of the
// adapter, and word the part that callback names and SDK calls share, as in "Rewarded.ShowAd".
struct FsAdapterCase {
  const char* name;
  platform::MaxFullScreenFormat format;
  const char* module;
  const char* word;
};

class MaxFsAdapters : public MaxTest, public ::testing::WithParamInterface<FsAdapterCase> {
 protected:
  std::unique_ptr<IMax_FSAccessAPI> Make() const {
    // There is no default case, so a compiler that checks switches over enums can warn when a
    // format is added without an adapter here.
    switch (GetParam().format) {
      case platform::MaxFullScreenFormat::AppOpen: return std::make_unique<Max_AOAccessAPI>();
      case platform::MaxFullScreenFormat::Interstitial: return std::make_unique<Max_FAAccessAPI>();
      case platform::MaxFullScreenFormat::Rewarded: return std::make_unique<Max_RWAccessAPI>();
    }
    return nullptr;
  }
};

TEST_P(MaxFsAdapters, SubscribeToTheirFormatAndLogEveryCallButTheReadinessPoll) {
  const FsAdapterCase& c = GetParam();
  const bool rewarded = c.format == platform::MaxFullScreenFormat::Rewarded;
  std::unique_ptr<IMax_FSAccessAPI> api = Make();
  // The handlers do nothing, since the test only checks that they were attached. The order of
  // these calls fixes the order of the expected log lines.
  api->SubLoaded([](std::string, const platform::MaxAdInfo*) {});
  api->SubLoadFailed([](std::string, const platform::MaxErrorInfo*) {});
  api->SubDisplayed([](std::string, const platform::MaxAdInfo*) {});
  api->SubClicked([](std::string, const platform::MaxAdInfo*) {});
  api->SubRevenuePaid([](std::string, const platform::MaxAdInfo*) {});
  api->SubHidden([](std::string, const platform::MaxAdInfo*) {});
  api->SubDisplayFailed([](std::string, const platform::MaxErrorInfo*, const platform::MaxAdInfo*) {});
  // Called for all three formats on purpose. App-open and interstitial adapters must accept it
  // without logging a line or subscribing anything.
  api->SubReceivedReward([](std::string, const platform::MaxReward*, const platform::MaxAdInfo*) {});
  api->RequestAd("unit-1");
  EXPECT_FALSE(api->GetAdReady("unit-1"));
  // Nothing has loaded, yet the show goes through to the SDK: the adapter does not check readiness
  // itself, so that is left to its caller.
  api->Show("unit-1");

  const std::string w = c.word;
  std::vector<std::string> expected = {
      "Sub.Loaded MAX.Callbacks." + w + ".OnAdLoadedEvent +=",
      "Sub.LoadFailed MAX.Callbacks." + w + ".OnAdLoadFailedEvent +=",
      "Sub.Displayed MAX.Callbacks." + w + ".OnAdDisplayedEvent +=",
      "Sub.Clicked MAX.Callbacks." + w + ".OnAdClickedEvent +=",
      "Sub.Paid MAX.Callbacks." + w + ".OnAdRevenuePaidEvent +=",
      "Sub.Hidden MAX.Callbacks." + w + ".OnAdHiddenEvent +=",
      "Sub.DisplayFailed MAX.Callbacks." + w + ".OnAdDisplayFailedEvent +=",
  };
  // Has to be added between the subscriptions and the load line, because the reward subscription
  // is the last one made before RequestAd.
  if (rewarded) expected.push_back("Sub.Reward MAX.Callbacks." + w + ".OnAdReceivedRewardEvent +=");
  expected.push_back("SDK.Load id=unit-1");
  expected.push_back("SDK.Show id=unit-1");
  // Whole-vector equality also proves that GetAdReady wrote no line, since nothing stands between
  // the load and the show.
  EXPECT_EQ(GroupLines(log.Messages(), c.module), expected);

  const platform::MaxFullScreenEvents& events = sdk.FullScreenEvents(c.format);
  EXPECT_EQ(events.OnAdLoadedEvent.size(), 1u);
  EXPECT_EQ(events.OnAdDisplayFailedEvent.size(), 1u);
  EXPECT_EQ(events.OnAdReceivedRewardEvent.size(), rewarded ? 1u : 0u) << "only the rewarded format hears rewards";
  const auto shows = platform::SdkCalls::Of(platform::SimMaxSdk::kSdk, w + ".ShowAd");
  ASSERT_EQ(shows.size(), 1u);
  // Showing by id alone still sends all three arguments, with placement and customData as empty
  // strings.
  EXPECT_EQ(shows[0].args, (nlohmann::json{{"adUnitId", "unit-1"}, {"placement", ""}, {"customData", ""}}));
  EXPECT_EQ(SdkCount(w + ".LoadAd"), 1u);
}

// The last argument names each instance after its row, as in "Rewarded" in place of an index. The
// names must be unique within the suite and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, MaxFsAdapters,
                         ::testing::Values(FsAdapterCase{"AppOpen", platform::MaxFullScreenFormat::AppOpen,
                                                         "max_api_ao", "AppOpen"},
                                           FsAdapterCase{"Interstitial", platform::MaxFullScreenFormat::Interstitial,
                                                         "max_api_fa", "Interstitial"},
                                           FsAdapterCase{"Rewarded", platform::MaxFullScreenFormat::Rewarded,
                                                         "max_api_rw", "Rewarded"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The calls the simulated SDK recorded, as "<call> <args>".
std::vector<std::string> SdkJournal() {
  // Leaves out callback entries, so the journal reads as what the adapters asked of the SDK. The
  // JSON library sorts object keys when it dumps, which is why adUnitId comes before position
  // whatever the order of insertion.
  std::vector<std::string> out;
  for (const platform::SdkCall& c : platform::SdkCalls::Of(platform::SimMaxSdk::kSdk))
    if (!c.IsCallback()) out.push_back(c.call + " " + c.args.dump());
  return out;
}

TEST_F(MaxAccessApiTest, ABannerIsCreatedHiddenAtItsSlotsPresetOnAWhiteBackground) {
  Max_BNAccessAPI banner;
  banner.RequestAd("bn-1", MaxRectPlacement::FullTop);
  // Without a placement the banner goes to FullBottom, seen below as BottomCenter.
  banner.RequestAd("bn-2");
  banner.ShowAd("bn-1");
  // As a double, 12.345f is 12.345000267028809, which the journal prints in full, while the log
  // line rounds it to 12.35 and prints 7.0 as 7.
  banner.UpdatePosition("bn-1", 12.345f, 7.f);
  // The form with one number takes a preset rather than coordinates: 8 is BottomRight.
  banner.UpdatePosition("bn-1", 8);
  banner.HideAd("bn-1");
  banner.DestroyAd("bn-1");
  // The hide directly follows the create, so a new banner stays out of sight until ShowAd. The
  // colour is set while it is hidden.
  EXPECT_EQ(SdkJournal(), (std::vector<std::string>{
                              R"(Banner.Create {"adUnitId":"bn-1","position":"TopCenter"})",
                              R"(Banner.Hide {"adUnitId":"bn-1"})",
                              R"(Banner.SetBackgroundColor {"adUnitId":"bn-1","rgba":[1.0,1.0,1.0,1.0]})",
                              R"(Banner.Create {"adUnitId":"bn-2","position":"BottomCenter"})",
                              R"(Banner.Hide {"adUnitId":"bn-2"})",
                              R"(Banner.SetBackgroundColor {"adUnitId":"bn-2","rgba":[1.0,1.0,1.0,1.0]})",
                              R"(Banner.Show {"adUnitId":"bn-1"})",
                              R"(Banner.UpdatePosition {"adUnitId":"bn-1","x":12.345000267028809,"y":7.0})",
                              R"(Banner.UpdatePosition {"adUnitId":"bn-1","position":"BottomRight"})",
                              R"(Banner.Hide {"adUnitId":"bn-1"})",
                              R"(Banner.Destroy {"adUnitId":"bn-1"})",
                          }));
  EXPECT_EQ(GroupLines(log.Messages(), "max_api_bn"),
            (std::vector<std::string>{
                "Call MAX.CreateBanner id=bn-1 placement=FullTop pos=TopCenter",
                "Call MAX.HideBanner id=bn-1 (hide immediately after create)",
                "Call MAX.SetBannerBackgroundColor id=bn-1",
                "Call MAX.CreateBanner id=bn-2 placement=FullBottom pos=BottomCenter",
                "Call MAX.HideBanner id=bn-2 (hide immediately after create)",
                "Call MAX.SetBannerBackgroundColor id=bn-2",
                "Call MAX.ShowBanner id=bn-1",
                "Call MAX.UpdateBannerPosition id=bn-1 x=12.35 y=7",
                "Call MAX.UpdateBannerPosition id=bn-1 preset=BottomRight",
                "Call MAX.HideBanner id=bn-1",
                "Call MAX.DestroyBanner id=bn-1",
            }));
  struct Case {
    MaxRectPlacement placement;
    int preset;
  };
  // The presets number the top row 0 to 2 and the bottom row 6 to 8. Mrec and 12 are no banner
  // slots and give 7, the same as FullBottom.
  for (const Case c : {Case{MaxRectPlacement::FullBottom, 7}, Case{MaxRectPlacement::FullTop, 1},
                       Case{MaxRectPlacement::TopLeft, 0}, Case{MaxRectPlacement::TopRight, 2},
                       Case{MaxRectPlacement::BottomLeft, 6}, Case{MaxRectPlacement::BottomRight, 8},
                       Case{MaxRectPlacement::Mrec, 7}, Case{static_cast<MaxRectPlacement>(12), 7}})
    EXPECT_EQ(Max_BNAccessAPI::PresetOf(c.placement), c.preset) << ToString(c.placement);
}

TEST_F(MaxAccessApiTest, TheMrecIsCreatedHiddenAtBottomCentreAndSizedByTheDensity) {
  Max_MrecAccessAPI mrec;
  mrec.RequestAd("mrec-1");
  mrec.ShowAd("mrec-1");
  mrec.HideAd("mrec-1");
  mrec.DestroyAd("mrec-1");
  // The same hide-after-create order as for banners, but with no placement argument.
  EXPECT_EQ(SdkJournal(), (std::vector<std::string>{
                              R"(MRec.Create {"adUnitId":"mrec-1","position":"BottomCenter"})",
                              R"(MRec.Hide {"adUnitId":"mrec-1"})",
                              R"(MRec.Show {"adUnitId":"mrec-1"})",
                              R"(MRec.Hide {"adUnitId":"mrec-1"})",
                              R"(MRec.Destroy {"adUnitId":"mrec-1"})",
                          }))
      << "no background colour";
  EXPECT_EQ(GroupLines(log.Messages(), "max_api_mrec"),
            (std::vector<std::string>{"Call MAX.CreateMRec id=mrec-1",
                                      "Call MAX.HideMRec id=mrec-1 (hide immediately after create)",
                                      "Call MAX.ShowMRec id=mrec-1", "Call MAX.HideMRec id=mrec-1",
                                      "Call MAX.DestroyMRec id=mrec-1"}));

  platform::MaxSdkScript script;
  script.density = 2.5f;
  sdk.SetScript(script);
  // The size is 300 by 250 multiplied by the density: 300 * 2.5 = 750 and 250 * 2.5 = 625. The id
  // plays no part, as an arbitrary and an empty one both work.
  EXPECT_FLOAT_EQ(mrec.GetSize("any").x, 750.f);
  EXPECT_FLOAT_EQ(mrec.GetSize("").y, 625.f);
  engine::Screen::Configure(1080, 2400, 480);
  Max_BNAccessAPI banner;
  // The banner is as wide as the configured screen, 1080. Its height follows the density: 50 * 2.5
  // = 125. No banner was requested first, so the size can be read before one exists.
  EXPECT_FLOAT_EQ(banner.GetSize("bn-1").x, 1080.f) << "the layout's width";
  EXPECT_FLOAT_EQ(banner.GetSize("bn-1").y, 125.f) << "the layout's height";
  // The five lines are those of the MREC calls at the top of the test; the four size queries since
  // then added none.
  EXPECT_EQ(CountLog("[group][max_api_"), 5) << "sizes write no line";
}

}  // namespace
}  // namespace tarn::testing
