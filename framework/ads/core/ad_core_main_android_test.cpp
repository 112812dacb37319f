/*
 * Runs the concrete ad core over scripted back-ends and checks which sources it picks, what it
 * keeps and when it reports ready. A test writes a document as JSON, InitStats hands the parsed
 * form to the back-end factories, and these build managers holding fake groups with the document's
 * unit ids. The group getters then filter those groups by priority, backup switch and unit id, and
 * the tests read the result through source labels, pointer identity and counted log lines. Start
 * flags belong to the fixture, so a test decides on which frame, or from which thread, an SDK
 * reports. The start tests need the ads hub before InitializeMediation, because the core's wait
 * runs on it.
 */
#include "framework/ads/core/ad_core_main_android.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "framework/ads/api/ad_core_registry.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::FakeFSGroup;
using testing::FakeGroupIdentity;
using json = nlohmann::json;

// Name and id are both plain strings, so swapping them still compiles; the id is what decides
// whether the core accepts a group as a source.
FakeGroupIdentity Identity(std::string name, std::string id, std::string_view adtype, std::string_view mediation) {
  FakeGroupIdentity identity;
  identity.name = std::move(name);
  identity.id = std::move(id);
  identity.adtype = std::string(adtype);
  identity.mediation = std::string(mediation);
  return identity;
}

// A back-end manager over the document's ids of one back-end; a group exists for every record, with
// the record's id (possibly empty), as the real managers build them.
class FakeManager : public IMediationManager {
 public:
  // The transparent comparator lets FA_GetGroup search with a string_view without building a
  // std::string for each lookup; the pop-up map uses it for the same reason.
  std::map<std::string, std::unique_ptr<FakeFSGroup>, std::less<>> fa;
  std::unique_ptr<FakeFSGroup> rw;
  std::unique_ptr<FakeFSGroup> ao;
  std::map<BannerPlacement, std::unique_ptr<testing::FakeRectGroup>> bn;
  std::unique_ptr<testing::FakeRectGroup> mrec;
  std::map<std::string, std::unique_ptr<testing::FakeRectGroup>, std::less<>> pu;
  std::unique_ptr<testing::FakeRectGroup> cl;
  // Counts the requests that reach the manager, including misses. A pop-up that the core answers
  // from its own cache leaves the number unchanged, which is how the pop-up test tells the two
  // apart.
  int puRequests = 0;

  // Returns a borrowed pointer, as the other getters do: the manager keeps ownership, so a group
  // is valid only as long as its manager. An unknown name gives nullptr, while a known name may
  // give a group whose id is empty, and the core has to tell these cases apart.
  IFSGroup* FA_GetGroup(std::string_view groupName) override {
    const auto it = fa.find(groupName);
    return it == fa.end() ? nullptr : it->second.get();
  }
  IFSGroup* RW_Group() override { return rw.get(); }
  IFSGroup* AO_Group() override { return ao.get(); }
  // A slot the factory did not fill gives nullptr. The native factory fills FullBottom alone, so a
  // request for TopLeft on that manager ends here with nothing.
  IRectGroup* GetBNGroup(BannerPlacement placement) override {
    const auto it = bn.find(placement);
    return it == bn.end() ? nullptr : it->second.get();
  }
  IRectGroup* Mrec_Group() override { return mrec.get(); }
  IRectGroup* PU_GetGroup(std::string_view groupName) override {
    ++puRequests;
    const auto it = pu.find(groupName);
    return it == pu.end() ? nullptr : it->second.get();
  }
  IRectGroup* CL_Group() override { return cl.get(); }
};

std::unique_ptr<testing::FakeRectGroup> View(std::string name, std::string id, std::string_view adtype,
                                             std::string_view mediation) {
  return std::make_unique<testing::FakeRectGroup>(Identity(std::move(name), std::move(id), adtype, mediation));
}

// The banner slots of a document by placement, with the slot's AdMob and MAX ids.
template <class Fn>
void ForEachBannerSlot(const Configs& c, Fn&& fn) {
  // The strings passed on are references into the document, so a callback that keeps an id has to
  // copy it; the factories do so by passing it to View, which takes strings by value.
  const BannerUnitConfig& b = c.bannerUnit;
  fn(BannerPlacement::FullBottom, b.fullBottom.admobUnit.id, b.fullBottom.maxUnit);
  fn(BannerPlacement::FullTop, b.fullTop.admobUnit.id, b.fullTop.maxUnit);
  fn(BannerPlacement::TopLeft, b.topLeft.admobUnit.id, b.topLeft.maxUnit);
  fn(BannerPlacement::TopRight, b.topRight.admobUnit.id, b.topRight.maxUnit);
  fn(BannerPlacement::BottomLeft, b.bottomLeft.admobUnit.id, b.bottomLeft.maxUnit);
  fn(BannerPlacement::BottomRight, b.bottomRight.admobUnit.id, b.bottomRight.maxUnit);
}

// Three back-ends over fake managers, with start flags a test (or another thread) sets.
class AdCoreMainAndroidTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    assets.WriteSettings(DebugPreset::FullDebug);
    // Counting the events, rather than setting a flag, lets the start tests tell one completion
    // from a repeated one.
    initCompleted = NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { ++initCompletedCount; });
    // Lines written during the setup are dropped here, so the exact counts from LinesWith cover
    // the test body alone.
    log.Clear();
  }

  // The factories run inside InitStats, not here, so they see the fixture's state at the time a
  // document is read. They capture the fixture by pointer, therefore a core built from them must
  // not outlive the test.
  AdCoreBackends Backends() {
    AdCoreBackends b;
    b.admob = [this](const Configs& c) {
      auto m = std::make_unique<FakeManager>();
      // A record without an AdMob id gets no group at all, so the lookup gives nullptr; the native
      // factory below creates one with an empty id instead. Between them the two cover both ways a
      // source can be absent. With a repeated group name the first usable record wins.
      for (const ForceAdGroupConfig& g : c.forceAdGroups)
        if (!g.admobUnit.id.empty() && !m->fa.count(g.groupName))
          m->fa.emplace(g.groupName, std::make_unique<FakeFSGroup>(Identity(g.groupName, g.admobUnit.id, "Interstitial", "admob_sdk")));
      // A non-empty admobRewardedId takes the place of the document's id, which gives AdMob a
      // rewarded unit even when the document has no rewarded record.
      m->rw = std::make_unique<FakeFSGroup>(Identity("admob_rewarded", admobRewardedId.empty() ? c.rewardedUnit.admobUnit.id : admobRewardedId, "Rewarded", "admob_sdk"));
      m->ao = std::make_unique<FakeFSGroup>(Identity("admob_appopen", c.appOpenUnit.admobUnit.id, "AppOpen", "admob_sdk"));
      ForEachBannerSlot(c, [&](BannerPlacement p, const std::string& admob, const std::string&) {
        m->bn[p] = View("admob_banner", admob, "Banner", "admob_sdk");
      });
      m->mrec = View("admob_mrec", c.mrecUnit.admobUnit.id, "Mrec", "admob_sdk");
      // The address is taken before the return moves the unique_ptr out; moving it changes the
      // owner but not the object, so the pointer still names the manager the core receives.
      admobManager = m.get();
      return m;
    };
    b.android = [this](const Configs& c) {
      auto m = std::make_unique<FakeManager>();
      for (const ForceAdGroupConfig& g : c.forceAdGroups)
        if (!m->fa.count(g.groupName))
          m->fa.emplace(g.groupName, std::make_unique<FakeFSGroup>(Identity(g.groupName, g.androidUnit.id, "Interstitial", "android_sdk")));
      m->rw = std::make_unique<FakeFSGroup>(Identity("android_rewarded", c.rewardedUnit.androidUnit.id, "Rewarded", "android_sdk"));
      // The native back-end offers a banner for the full-bottom slot only, in line with the source
      // order of the other slots, which knows just Admob and Max.
      m->bn[BannerPlacement::FullBottom] =
          View("android_banner", c.bannerUnit.fullBottom.androidUnit.id, "Banner", "android_sdk");
      // Assigning through the index means a repeated pop-up name keeps the last record, whereas
      // the interstitial loop above keeps the first.
      for (const PopupGroupConfig& g : c.popupGroups)
        m->pu[g.groupName] = View(g.groupName, g.androidUnit.id, "PopUp", "android_sdk");
      m->cl = View("android_collap", c.collapUnit.androidUnit.id, "Collap", "android_sdk");
      androidManager = m.get();
      return m;
    };
    // No interstitial groups are built here: the MAX interstitials come from
    // createForceAdMaxGroup, which receives the group's name together with a unit id. With
    // forceAdMaxUnit set to "m", every interstitial group that tries MAX does so with "m".
    b.max = [this](const Configs& c) {
      auto m = std::make_unique<FakeManager>();
      m->rw = std::make_unique<FakeFSGroup>(Identity("max_rewarded", c.rewardedUnit.maxUnit, "Rewarded", "applovin_max_sdk"));
      m->ao = std::make_unique<FakeFSGroup>(Identity("max_appopen", c.appOpenUnit.maxUnit, "AppOpen", "applovin_max_sdk"));
      ForEachBannerSlot(c, [&](BannerPlacement p, const std::string&, const std::string& max) {
        m->bn[p] = View("max_banner", max, "Banner", "applovin_max_sdk");
      });
      m->mrec = View("max_mrec", c.mrecUnit.maxUnit, "Mrec", "applovin_max_sdk");
      maxManager = m.get();
      return m;
    };
    b.createForceAdMaxGroup = [](const std::string& groupName, const std::string& id) {
      return std::make_unique<FakeFSGroup>(Identity(groupName, id, "Interstitial", "applovin_max_sdk"));
    };
    // The three functions are, in order, whether the start was called, whether the SDK is ready,
    // and the start itself. The start sets only the first flag; readiness stays false until a test
    // sets it, so the core has to wait in between.
    b.admobStart = {[this] { return admobCallInit.load(); }, [this] { return admobReady.load(); },
                    [this] {
                      ++admobInitCalls;
                      admobCallInit = true;
                    }};
    b.maxStart = {[this] { return maxCallInit.load(); }, [this] { return maxReady.load(); },
                  [this] {
                    ++maxInitCalls;
                    maxCallInit = true;
                  }};
    return b;
  }

  // The document goes through text, so the core's own parser reads it and missing fields take the
  // defaults of the configuration types. The managers exist when this returns, but no fallback
  // group does until a getter asks for one.
  std::unique_ptr<AdCore_MainAndroid> MakeCore(const json& document) {
    auto core = std::make_unique<AdCore_MainAndroid>(Backends());
    core->InitStats(document.dump());
    return core;
  }

  // The hub that hosts the core's wait.
  void CreateHub() {
    engine::GameObject* root = engine::GameObject::Create("AdsRoot");
    root->AddComponent<AdsLogic>();
    // The core's wait is hosted by this instance, so the check fails here, close to the cause, and
    // not later as a completion that never comes. A fatal assertion in a helper leaves only the
    // helper; the calling test continues.
    ASSERT_NE(AdsLogic::Ins(), nullptr);
  }

  // Reads the sources in the order the group tries them. A null group and a group that is not a
  // fallback group both give an empty list, since the cast yields nullptr for either; rows that
  // expect no sources rely on this.
  static std::vector<std::string> Labels(IFSGroup* group) {
    std::vector<std::string> labels;
    auto* fallback = dynamic_cast<FsFallbackGroup*>(group);
    if (fallback == nullptr) return labels;
    for (const auto& candidate : fallback->Candidates()) labels.push_back(candidate.Label());
    return labels;
  }

  // The source labels of a view fallback group, in their order.
  static std::vector<std::string> ViewLabels(IRectGroup* group) {
    std::vector<std::string> labels;
    auto* fallback = dynamic_cast<RectFallbackGroupBase*>(group);
    if (fallback == nullptr) return labels;
    for (const auto& candidate : fallback->Candidates()) labels.push_back(candidate.Label());
    return labels;
  }

  // Builds one interstitial record. The priority is a plain integer so that values outside the
  // enumeration can be written too; for interstitials the tests use 0 for Admob, 1 for Android and
  // 2 for Max. The MAX id is not part of the record, it comes from forceAdMaxUnit.
  static json FaGroup(std::string name, int priority, bool useBackup, std::string admobId, std::string androidId = "",
                      std::vector<std::string> positions = {}) {
    return {{"groupName", name},         {"mediationPriority", priority},
            {"useBackup", useBackup},    {"admobUnit", {{"id", admobId}}},
            {"androidUnit", {{"id", androidId}}}, {"positionNames", positions}};
  }

  // Counts messages and not occurrences, so a line holding the fragment twice adds one. The
  // fragments are matched literally, which ties the tests to the wording of the core's log lines.
  int LinesWith(std::string_view fragment) const {
    int n = 0;
    for (const std::string& m : log.Messages()) n += m.find(fragment) != std::string::npos;
    return n;
  }

  testing::ScopedAssetFolder assets;
  // The four flags are atomic because the threaded test writes two of them off the main thread
  // while the core polls them. The call counters below can be plain integers, as the start
  // functions run on the main thread.
  std::atomic<bool> admobCallInit{false};
  std::atomic<bool> admobReady{false};
  std::atomic<bool> maxCallInit{false};
  std::atomic<bool> maxReady{false};
  int admobInitCalls = 0;
  int maxInitCalls = 0;
  std::string admobRewardedId;
  // These borrow the managers of the core that read a document last. They dangle once that core is
  // destroyed or reads another document, and building a second core in the same test redirects
  // them to its managers.
  FakeManager* admobManager = nullptr;
  FakeManager* androidManager = nullptr;
  FakeManager* maxManager = nullptr;
  int initCompletedCount = 0;
  engine::Subscription initCompleted;
};

// The sources of an interstitial group: the configured back-end first, then with backups the fixed
// order Admob, Max, Android, each only with a unit id.
TEST_F(AdCoreMainAndroidTest, InterstitialSourcesFollowPriorityAndBackup) {
  struct Row {
    int priority;
    bool useBackup;
    std::string admobId, androidId, maxId;
    std::vector<std::string> labels;
  };
  // In the row with priority 1 and backups, Android comes first, then the fixed order adds Admob
  // and Max and does not repeat Android. In the first row the native group exists but its id is
  // empty, so it is left out. Priority 7 matches no back-end: with backups the fixed order alone
  // remains, without them nothing does and the getter gives nullptr.
  const std::vector<Row> rows = {
      {0, true, "a", "", "m", {"Admob", "Max"}},
      {0, false, "a", "", "m", {"Admob"}},
      {1, true, "a", "n", "m", {"Android", "Admob", "Max"}},
      {2, true, "a", "n", "m", {"Max", "Admob", "Android"}},
      {2, false, "a", "n", "m", {"Max"}},
      {7, true, "a", "n", "m", {"Admob", "Max", "Android"}},  // a priority outside the enumeration
      {7, false, "a", "n", "m", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "priority=" << row.priority << " backup=" << row.useBackup);
    // Each row gets its own core, because a built group is kept under its name and "fa_main" would
    // otherwise answer with the sources of the row before.
    auto core = MakeCore({{"forceAdGroups", {FaGroup("fa_main", row.priority, row.useBackup, row.admobId, row.androidId)}},
                          {"forceAdMaxUnit", {{"maxUnit", row.maxId}}}});
    EXPECT_EQ(Labels(core->FA_GetGroup("fa_main")), row.labels);
  }
}

// A request that finds no source stores nothing and the next one builds again; a built group is kept.
TEST_F(AdCoreMainAndroidTest, InterstitialGroupsAreBuiltOnceAndMissesAreNotStored) {
  // The second group prefers MAX without a backup and the document has no MAX unit, so its AdMob
  // id "a" is never considered and the source list is empty.
  auto core = MakeCore({{"forceAdGroups", {FaGroup("fa_main", 0, false, "a"), FaGroup("fa_max", 2, false, "a")}}});
  EXPECT_EQ(core->FA_GetGroup("fa_max"), nullptr);
  EXPECT_EQ(core->FA_GetGroup("fa_max"), nullptr);
  // One build line per request shows that the miss was not remembered: two requests, two builds
  // with zero sources.
  EXPECT_EQ(LinesWith("FA BuildCandidates group=fa_max priority=Max useBackup=False count=0"), 2);

  IFSGroup* first = core->FA_GetGroup("fa_main");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(core->FA_GetGroup("fa_main"), first);
  // Of the two requests for fa_main the first builds and stores, the second is a hit, hence one
  // line of each kind. The pointer comparison alone would not show that the second request skipped
  // the build.
  EXPECT_EQ(LinesWith("[adcore][adcore] CacheHit groupName=fa_main"), 1);
  EXPECT_EQ(LinesWith("[adcore][adcore] CacheStore groupName=fa_main"), 1);

  EXPECT_EQ(core->FA_GetGroup(""), nullptr);
  EXPECT_EQ(core->FA_GetGroup("unknown"), nullptr);
  EXPECT_TRUE(log.Contains("[adcore][adcore] Fail GroupName NullOrEmpty"));
  EXPECT_TRUE(log.Contains("[adcore][adcore] Fail Group config not found: unknown"));
}

// The groups run on the real bus: the first source's load failure starts the next source.
TEST_F(AdCoreMainAndroidTest, BuiltInterstitialGroupAdvancesOnLoadFailure) {
  auto core = MakeCore({{"forceAdGroups", {FaGroup("fa_main", 0, true, "a", "n")}}});
  IFSGroup* group = core->FA_GetGroup("fa_main");
  ASSERT_NE(group, nullptr);
  // Initialising the group starts its first source only; the native source stays untouched until
  // the failure event below arrives.
  group->Initialize();
  FakeFSGroup& admob = *admobManager->fa.at("fa_main");
  FakeFSGroup& android = *androidManager->fa.at("fa_main");
  EXPECT_EQ(admob.initializeCalls, 1);
  // The event carries the AdMob group's own ad info, so the fallback group sees it as the failure
  // of its current source. That makes the native source, next in the list, start exactly once.
  NetEventSystem::OnFsLoadFailed().Invoke(admob.MakeAdInfo(""), "no fill");
  EXPECT_EQ(android.initializeCalls, 1);
}

// Launch and resume resolve to an interstitial group by name or to the one shared app-open group.
TEST_F(AdCoreMainAndroidTest, LaunchAndResumeGroups) {
  auto byName = MakeCore({{"comebackChannel", {{"launchAdType", 0}, {"launchForceAdGroupName", "fa_main"},
                                               {"resumeAdType", 0}, {"resumeForceAdGroupName", "  "}}},
                          {"forceAdGroups", {FaGroup("fa_main", 0, false, "a")}}});
  ASSERT_NE(byName->AL_GetGroup(), nullptr);
  // The launch group is the very object the interstitial getter keeps, not a second group over the
  // same units, so load state is shared between the launch and the interstitial channel.
  EXPECT_EQ(byName->AL_GetGroup(), byName->FA_GetGroup("fa_main"));
  // A name of blanks counts as empty, so the resume group stays unresolved even though the launch
  // group in the same document works.
  EXPECT_EQ(byName->AR_GetGroup(), nullptr);
  EXPECT_TRUE(log.Contains("[adcore][adcore] Config ResumeForceAdGroupName empty -> AR group unresolved"));

  auto shared = MakeCore({{"comebackChannel", {{"launchAdType", 1}, {"resumeAdType", 1}}},
                          {"appOpenUnit", {{"mediationPriority", 1}, {"useBackup", true}, {"admobUnit", {{"id", "ao_a"}}},
                                           {"maxUnit", "ao_m"}}}});
  IFSGroup* launch = shared->AL_GetGroup();
  ASSERT_NE(launch, nullptr);
  EXPECT_EQ(shared->AR_GetGroup(), launch);
  // For app-open, priority 1 means Max, unlike rewarded, where 1 means Android. With the backup
  // on, Admob follows.
  EXPECT_THAT(Labels(launch), ElementsAre("Max", "Admob"));
  EXPECT_EQ(launch->Adtype(), "AppOpen");
  auto* fallback = dynamic_cast<FsFallbackGroup*>(launch);
  EXPECT_EQ(fallback->DebugModule(), Module::format_al);
  // Launch and resume use one object, so the channel set last decides the module under which it
  // logs. It reports as launch until a channel is set, then as resume.
  launch->SetTrackingChannel(Channel::AppResume);
  EXPECT_EQ(fallback->DebugModule(), Module::format_ar);

  // A core that never read a document has neither configuration nor managers; the getter has to
  // answer nullptr and log instead of reading through the empty optional.
  AdCore_MainAndroid bare(Backends());
  EXPECT_EQ(bare.AL_GetGroup(), nullptr);
  EXPECT_TRUE(log.Contains("[adcore][adcore] Fail configs null (InitStats not called?)"));
}

// Rewarded takes each manager's rewarded group; an AdMob group with its own id (the test-unit switch)
// is a source even without a rewarded record.
TEST_F(AdCoreMainAndroidTest, RewardedSources) {
  auto core = MakeCore({{"rewardedUnit", {{"mediationPriority", 1}, {"useBackup", true}, {"admobUnit", {{"id", "rw_a"}}},
                                          {"androidUnit", {{"id", "rw_n"}}}, {"maxUnit", "rw_m"}}}});
  IFSGroup* rw = core->RW_GetGroup();
  EXPECT_THAT(Labels(rw), ElementsAre("Android", "Admob", "Max"));
  EXPECT_EQ(core->RW_GetGroup(), rw);
  EXPECT_EQ(rw->Adtype(), "Rewarded");

  // Has to be set before MakeCore, because the AdMob factory reads it while InitStats runs; a
  // later change would not reach groups already built.
  admobRewardedId = "sample_rewarded";
  auto noRecord = MakeCore(json::object());
  IFSGroup* sample = noRecord->RW_GetGroup();
  EXPECT_THAT(Labels(sample), ElementsAre("Admob"));
  // An empty document leaves the rewarded record at its defaults, Admob first without backup, so
  // the sample id is the only source.
  EXPECT_FALSE(dynamic_cast<FsFallbackGroup*>(sample)->UseBackup());
}

// Placement lookups walk the document in order; auto-init lists each group once.
TEST_F(AdCoreMainAndroidTest, PlacementsAndGroupLists) {
  // The placement fa1_mac stands in both groups to show that the first match in document order
  // wins, and the nameless third group shows that the list keeps entries without a name.
  auto core = MakeCore({{"forceAdGroups", {FaGroup("fa_a", 0, false, "a", "", {"fa1_mac", "fa2_moc"}),
                                           FaGroup("fa_b", 0, false, "b", "", {"fa1_mac", "fa3_mov"}),
                                           FaGroup("", 0, false, "c")}},
                        {"popupGroups", {{{"groupName", "pu_x"}, {"positionNames", {"pu_splash"}}},
                                         {{"groupName", "pu_y"}, {"positionNames", {"pu_splash", "pu_intro_1"}}}}}});
  EXPECT_EQ(core->FA_GroupByPos("fa1_mac"), "fa_a");
  EXPECT_EQ(core->FA_GroupByPos("fa3_mov"), "fa_b");
  EXPECT_EQ(core->FA_GroupByPos("nowhere"), "");
  EXPECT_EQ(core->FA_GroupByPos(""), "");
  EXPECT_TRUE(log.Contains("[adcore][adcore] Fail Pos NullOrEmpty"));
  EXPECT_THAT(*core->FA_GetListGroup(), ElementsAre("fa_a", "fa_b", ""));
  EXPECT_EQ(core->PU_GroupByPos("pu_intro_1"), "pu_y");
  EXPECT_EQ(core->PU_GroupByPos("pu_splash"), "pu_x");
  EXPECT_THAT(*core->PU_GetListGroup(), ElementsAre("pu_x", "pu_y"));

  // The entries cover each way out of auto-init. fa1_mac and fa2_moc both lead to fa_a, which is
  // listed once; fa3_mov may not show, so fa_b is left out; nowhere belongs to no group. The
  // result is fa_a alone. Pop-ups are gated by isEnabled where interstitials use canShow, and
  // pu_splash falls out because autoInit is off.
  const auto fa = AdSystemConfigs::Parse(json{{"forceAdChannel",
                                               {{"positionConfigs",
                                                 {{{"positionName", "fa1_mac"}, {"autoInit", true}, {"canShow", true}},
                                                  {{"positionName", "fa2_moc"}, {"autoInit", true}, {"canShow", true}},
                                                  {{"positionName", "fa3_mov"}, {"autoInit", true}, {"canShow", false}},
                                                  {{"positionName", "nowhere"}, {"autoInit", true}, {"canShow", true}}}}}},
                                              {"popupChannel",
                                               {{"positionConfigs",
                                                 {{{"positionName", "pu_intro_1"}, {"autoInit", true}, {"isEnabled", true}},
                                                  {{"positionName", "pu_splash"}, {"autoInit", false}, {"isEnabled", true}}}}}}}
                                              .dump());
  EXPECT_THAT(core->FA_GetAutoInitGroupNames(&fa.forceAdChannel), ElementsAre("fa_a"));
  EXPECT_THAT(core->PU_GetAutoInitGroupNames(&fa.popupChannel), ElementsAre("pu_y"));
  EXPECT_THAT(core->FA_GetAutoInitGroupNames(nullptr), IsEmpty());

  AdCore_MainAndroid bare(Backends());
  // Without a document the optional still holds a list, an empty one, so it can be dereferenced
  // here.
  EXPECT_THAT(*bare.FA_GetListGroup(), IsEmpty());
  EXPECT_EQ(bare.FA_GroupByPos("fa1_mac"), "");
  EXPECT_THAT(bare.FA_GetAutoInitGroupNames(&fa.forceAdChannel), IsEmpty());
}

// The sources of a banner slot: the slot's priority first, then with backups the fixed order (Admob,
// Max, Android for the full-bottom slot; Admob, Max for the others), each only with a unit id.
TEST_F(AdCoreMainAndroidTest, BannerSlotSourcesFollowTheSlotsPriorityAndBackup) {
  // The meaning of the priority depends on the slot: for full bottom 0, 1 and 2 are Admob, Android
  // and Max, while for the other slots 1 already means Max. The same call slot(1, true, ...)
  // therefore puts Android first in one case and Max first in another.
  const auto slot = [](int priority, bool backup, std::string admob, std::string max) {
    return json{{"mediationPriority", priority}, {"useBackup", backup}, {"admobUnit", {{"id", admob}}},
                {"maxUnit", max}};
  };
  struct Case {
    const char* name;
    json bannerUnit;
    BannerPlacement placement;
    std::vector<std::string> labels;
  };
  // The native unit is added to a copy by hand, since only the full-bottom slot has one. Without
  // it the preferred back-end has no id and the list would begin with Admob.
  json androidFirst = slot(1, true, "bn-a", "bn-m");
  androidFirst["androidUnit"] = {{"id", "bn-d"}, {"ids", {"bn-d-1"}}};
  json maxFirstNoBackup = slot(2, false, "bn-a", "bn-m");
  json admobFirst = slot(0, true, "bn-a", "bn-m");
  admobFirst["androidUnit"] = {{"id", "bn-d"}};
  const std::vector<Case> cases = {
      {"full bottom, native first", {{"fullBottom", androidFirst}}, BannerPlacement::FullBottom,
       {"Android", "Admob", "Max"}},
      {"full bottom, AdMob first", {{"fullBottom", admobFirst}}, BannerPlacement::FullBottom,
       {"Admob", "Max", "Android"}},
      {"full bottom, MAX alone", {{"fullBottom", maxFirstNoBackup}}, BannerPlacement::FullBottom, {"Max"}},
      {"full bottom, a backup without an id", {{"fullBottom", slot(0, true, "bn-a", "")}}, BannerPlacement::FullBottom,
       {"Admob"}},
      {"top left, MAX first", {{"topLeft", slot(1, true, "bn-a", "bn-m")}}, BannerPlacement::TopLeft, {"Max", "Admob"}},
      {"full top, AdMob first", {{"fullTop", slot(0, true, "bn-a", "bn-m")}}, BannerPlacement::FullTop,
       {"Admob", "Max"}},
      {"bottom right, MAX alone", {{"bottomRight", slot(1, false, "bn-a", "bn-m")}}, BannerPlacement::BottomRight,
       {"Max"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto core = MakeCore({{"bannerUnit", c.bannerUnit}});
    EXPECT_EQ(ViewLabels(core->BN_GetGroup(c.placement)), c.labels);
  }
}

TEST_F(AdCoreMainAndroidTest, ABannerSlotIsBuiltOnceAndAMissIsAskedForAgain) {
  auto core = MakeCore({{"bannerUnit",
                         {{"fullBottom", {{"mediationPriority", 2}, {"useBackup", false}, {"admobUnit", {{"id", "bn-a"}}}}},
                          {"topRight", {{"mediationPriority", 0}, {"admobUnit", {{"id", "bn-tr"}}}}}}}});
  // Priority 2 selects Max for this slot. The AdMob id bn-a is present but is not tried, because
  // the backup is off.
  EXPECT_EQ(core->BN_GetGroup(BannerPlacement::FullBottom), nullptr) << "MAX first without backup and no MAX id";
  EXPECT_EQ(core->BN_GetGroup(BannerPlacement::FullBottom), nullptr);
  EXPECT_EQ(LinesWith("BN_GetGroup placement=FullBottom"), 2) << "a miss is not stored";
  EXPECT_EQ(LinesWith("BN Mediation FullBottom => Max backup=False"), 2);
  EXPECT_EQ(LinesWith("CacheStore placement=FullBottom"), 0);

  IRectGroup* topRight = core->BN_GetGroup(BannerPlacement::TopRight);
  ASSERT_NE(topRight, nullptr);
  // With a single source the group answers with that source's id.
  EXPECT_EQ(topRight->Id(), "bn-tr");
  EXPECT_EQ(core->BN_GetGroup(BannerPlacement::TopRight), topRight);
  EXPECT_EQ(LinesWith("CacheStore placement=TopRight"), 1);
  EXPECT_EQ(LinesWith("CacheHit placement=TopRight"), 1);
  EXPECT_EQ(LinesWith("BN BuildCandidates placement=TopRight priority=Admob useBackup=False count=1"), 1);
  EXPECT_NE(core->BN_GetGroup(BannerPlacement::BottomLeft), topRight) << "each slot has its own group";
}

TEST_F(AdCoreMainAndroidTest, TheMrecGroupFollowsItsRecordAndIsKept) {
  auto core = MakeCore({{"mrecUnit",
                         {{"mediationPriority", 1}, {"useBackup", true}, {"admobUnit", {{"id", "mr-a"}}}, {"maxUnit", "mr-m"}}}});
  // For this format, priority 1 is Max, so the backup adds Admob second. The comparison after it
  // shows that the second request returns the same group.
  IRectGroup* mrec = core->Mrec_GetGroup();
  EXPECT_EQ(ViewLabels(mrec), (std::vector<std::string>{"Max", "Admob"}));
  EXPECT_EQ(core->Mrec_GetGroup(), mrec);
  EXPECT_EQ(LinesWith("MREC BuildCandidates priority=Max useBackup=True count=2"), 1);

  auto missing = MakeCore(json::object());
  EXPECT_EQ(missing->Mrec_GetGroup(), nullptr) << "no record: AdMob alone, and it has no id";
  EXPECT_EQ(LinesWith("MREC BuildCandidates priority=Admob useBackup=False count=0"), 1);
  auto admobOnly = MakeCore({{"mrecUnit", {{"mediationPriority", 1}, {"admobUnit", {{"id", "mr-a"}}}, {"maxUnit", ""}}}});
  EXPECT_EQ(admobOnly->Mrec_GetGroup(), nullptr) << "MAX first without backup and no MAX id";
}

TEST_F(AdCoreMainAndroidTest, PopupAndCollapsibleGroupsComeFromTheNativeBackEndAlone) {
  auto core = MakeCore({{"popupGroups", {{{"groupName", "pu_x"}, {"androidUnit", {{"id", "pu-1"}}}}}}});
  EXPECT_EQ(core->PU_GetGroup(""), nullptr);
  // The empty name is refused in the core before the manager is asked, so the counter is still
  // zero.
  EXPECT_EQ(androidManager->puRequests, 0) << "an empty name asks nothing";
  EXPECT_EQ(core->PU_GetGroup("pu_unknown"), nullptr);
  IRectGroup* popup = core->PU_GetGroup("pu_x");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup, androidManager->pu["pu_x"].get()) << "no fallback group around a pop-up";
  EXPECT_EQ(core->PU_GetGroup("pu_x"), popup);
  // The unknown name made the first request and the first call for pu_x the second. The repeated
  // call for pu_x adds none.
  EXPECT_EQ(androidManager->puRequests, 2) << "the second request for pu_x is answered from the cache";
  EXPECT_EQ(core->PU_GetGroup("PU_X"), nullptr) << "names are ordinal";

  IRectGroup* collap = core->CL_GetGroup();
  // Collapsible groups skip the filter on the unit id that the fallback lists apply, so a group
  // with an empty id is handed out as it is.
  ASSERT_NE(collap, nullptr) << "the native collapsible group even without a unit id";
  EXPECT_EQ(collap->Id(), "");
  EXPECT_EQ(collap, androidManager->cl.get());
  EXPECT_EQ(core->CL_GetGroup(), collap);
  EXPECT_EQ(LinesWith("CL_InitGroup Android only"), 1);
}

// MAX is started only when some format would try a configured MAX unit.
TEST_F(AdCoreMainAndroidTest, MaxIsRequiredOnlyWhenAFormatWouldTryIt) {
  struct Row {
    const char* what;
    json document;
    bool required;
  };
  // Every format here carries a MAX id and none would reach it: the interstitial and rewarded
  // records put Admob first without backup, full bottom puts Android first with 1, and the
  // top-left slot keeps the default priority. An id alone must not start the SDK.
  const json unusedMaxIds = {
      {"forceAdGroups", {FaGroup("fa_main", 0, false, "a")}},
      {"forceAdMaxUnit", {{"maxUnit", "m"}}},
      {"rewardedUnit", {{"mediationPriority", 0}, {"maxUnit", "m"}}},
      {"bannerUnit", {{"fullBottom", {{"mediationPriority", 1}, {"maxUnit", "m"}}}, {"topLeft", {{"maxUnit", "m"}}}}}};
  // Each positive row changes one thing, a preference or a backup, and supplies the id with it.
  // The interstitial row without a MAX id shows that the wish to use MAX is not enough either;
  // both parts are needed.
  const std::vector<Row> rows = {
      {"max ids nobody tries", unusedMaxIds, false},
      {"rewarded backup", {{"rewardedUnit", {{"useBackup", true}, {"maxUnit", "m"}}}}, true},
      {"interstitial prefers max", {{"forceAdGroups", {FaGroup("g", 2, false, "")}}, {"forceAdMaxUnit", {{"maxUnit", "m"}}}}, true},
      {"interstitial backup without max id", {{"forceAdGroups", {FaGroup("g", 0, true, "a")}}}, false},
      {"app-open prefers max", {{"appOpenUnit", {{"mediationPriority", 1}, {"maxUnit", "m"}}}}, true},
      {"mrec backup", {{"mrecUnit", {{"useBackup", true}, {"maxUnit", "m"}}}}, true},
      {"full-bottom prefers max (2)", {{"bannerUnit", {{"fullBottom", {{"mediationPriority", 2}, {"maxUnit", "m"}}}}}}, true},
      {"corner prefers max (1)", {{"bannerUnit", {{"bottomRight", {{"mediationPriority", 1}, {"maxUnit", "m"}}}}}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(MakeCore(row.document)->HasAnyMaxMediationConfigured(), row.required);
  }
  EXPECT_FALSE(AdCore_MainAndroid(Backends()).HasAnyMaxMediationConfigured());
}

// The start: AdMob once (also after the early start), MAX only when required, and the wait ends in one
// OnAdCoreInitCompleted when every needed flag is set.
TEST_F(AdCoreMainAndroidTest, StartWaitsForAdmobAloneWhenMaxIsNotNeeded) {
  // The hub has to exist before InitializeMediation, as the wait is started on it.
  CreateHub();
  auto core = std::make_unique<AdCore_MainAndroid>(Backends());
  // The early start sets the call flag, so InitializeMediation finds AdMob already started and
  // does not start it again; the count of one below depends on this.
  core->InitPluginAtAwake();
  core->InitStats(json{{"bannerUnit", {{"topLeft", {{"maxUnit", "m"}}}}}}.dump());
  core->InitializeMediation();
  EXPECT_EQ(admobInitCalls, 1);
  EXPECT_EQ(maxInitCalls, 0);
  EXPECT_TRUE(log.Contains("[adcore][adcore] Skip Admob init already called"));
  EXPECT_TRUE(log.Contains("[adcore][adcore] Skip Max mediation not required by current configs"));
  // Three frames with AdMob started but not ready must pass without the event: having called the
  // start is not enough to complete the wait.
  Step(3);
  EXPECT_EQ(initCompletedCount, 0);
  admobReady = true;
  Step(1);
  EXPECT_EQ(initCompletedCount, 1);
  // The flag stays true, so further frames would raise the event again if the wait did not end
  // after the first time.
  Step(5);
  EXPECT_EQ(initCompletedCount, 1);
  EXPECT_TRUE(log.Contains("[adcore][adcore] Emit OnAdCoreInitCompleted"));
}

TEST_F(AdCoreMainAndroidTest, StartWaitsForMaxWhenRequired) {
  CreateHub();
  auto core = MakeCore({{"rewardedUnit", {{"useBackup", true}, {"maxUnit", "m"}}}});
  core->InitializeMediation();
  EXPECT_TRUE(core->RequireMaxMediation());
  EXPECT_EQ(maxInitCalls, 1);
  // AdMob alone is ready for these three frames. The count stays at zero because the rewarded
  // backup made MAX part of the wait.
  admobReady = true;
  Step(3);
  EXPECT_EQ(initCompletedCount, 0);
  maxReady = true;
  Step(1);
  EXPECT_EQ(initCompletedCount, 1);
}

// The flags are written on an SDK thread while the main thread polls them once per frame.
class AdCoreMainAndroidThreadedTest : public AdCoreMainAndroidTest {};

TEST_F(AdCoreMainAndroidThreadedTest, InitCompleteIsRaisedOnceAfterTheSdkThreadReports) {
  CreateHub();
  auto core = MakeCore({{"rewardedUnit", {{"useBackup", true}, {"maxUnit", "m"}}}});
  core->InitializeMediation();
  core->InitializeMediation();  // a second start while waiting adds no second wait
  Step(3);
  EXPECT_EQ(initCompletedCount, 0);
  // The two flags are set one after the other, so a frame may fall between them and see AdMob
  // ready but not MAX; the wait then has to carry on until a later frame.
  std::thread sdk([this] {
    admobReady = true;
    maxReady = true;
  });
  // The limit turns a wait that never finishes into a failed count below instead of a test that
  // hangs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (initCompletedCount == 0 && std::chrono::steady_clock::now() < deadline) Step(1);
  // Must be reached on every path, since destroying a joinable std::thread ends the process. A
  // fatal assertion between the start of the thread and this line would return past it.
  sdk.join();
  Step(5);
  EXPECT_EQ(initCompletedCount, 1);
  EXPECT_FALSE(core->IsWaitingForPlugins());
}

// A malformed document does not leave InitStats: it is logged and the core runs without a document.
TEST_F(AdCoreMainAndroidTest, MalformedDocumentRunsAsNoDocument) {
  CreateHub();
  AdCore_MainAndroid core(Backends());
  // The text breaks off inside the first group, so the parser fails part-way. No half-read
  // document may remain, which the null ConfigsIns below confirms.
  EXPECT_NO_THROW(core.InitStats("{\"forceAdGroups\": [ {\"groupName\": "));
  EXPECT_EQ(core.ConfigsIns(), nullptr);
  EXPECT_EQ(LinesWith("[adcore][adcore] Deserialize Configs unreadable, running without configs: "), 1);
  EXPECT_EQ(core.FA_GetGroup("fa_main"), nullptr);
  EXPECT_EQ(core.RW_GetGroup(), nullptr);
  EXPECT_TRUE(log.Contains("[adcore][adcore] Result Admob mediation null"));
  EXPECT_EQ(core.FA_GroupByPos("fa1_mac"), "");
  EXPECT_FALSE(core.HasAnyMaxMediationConfigured());
  admobReady = true;
  core.InitializeMediation();
  // No frame has been stepped: AdMob was ready beforehand and MAX is not needed without a
  // document, so the wait finds its condition met during the start call itself.
  EXPECT_EQ(initCompletedCount, 1);
}

// The launch channel asks for its group every frame; an unreadable document must not make every ask
// a new attempt with its error line. Attempts back off as the group loads do, and a new document
// resolves at once.
TEST_F(AdCoreMainAndroidTest, AnUnresolvedLaunchGroupIsAskedForAgainOnlyAfterABackOff) {
  AdCore_MainAndroid core(Backends());
  core.InitStats("{\"comebackChannel\": ");
  // Reading the broken document writes its own lines; they are removed so that the counts below
  // cover the polling alone.
  log.Clear();
  // The loop asks 3600 times. The delays double from 2 to 4, 8, 16 and 32 seconds, which sums to
  // attempts at 2, 6, 14 and 30 after the first, and the sixth at 62 lies beyond the loop. The
  // other requests get nullptr without a new attempt or log line.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    EXPECT_EQ(core.AL_GetGroup(), nullptr);
    Step();
  }
  // Attempts at 0, 2, 6, 14 and 30 s of real time; the next is due at 62 s.
  EXPECT_EQ(LinesWith("[adcore][adcore] Fail configs null"), 5);
  EXPECT_EQ(LinesWith("AL_InitGroup"), 5);
  EXPECT_EQ(LinesWith("[adcore][adcore] Retry attempt=5 in=32s"), 1);

  // The next attempt was still pending when this document arrives. The group resolves at once only
  // because reading a document resets the back-off along with the groups.
  core.InitStats(json({{"comebackChannel", {{"launchAdType", 1}}}, {"appOpenUnit", {{"admobUnit", {{"id", "ao_a"}}}}}})
                     .dump());
  EXPECT_NE(core.AL_GetGroup(), nullptr) << "a new document is a new start";
}

// A group whose show raises does not take the core down: the show ends failed with one completion.
TEST_F(AdCoreMainAndroidTest, ThrowingGroupShowIsContainedAtTheCore) {
  auto core = MakeCore({{"forceAdGroups", {FaGroup("fa_main", 0, false, "a")}}});
  // Builds the group before the fault is switched on, so the exception comes from the show and not
  // from creating or finding the group.
  ASSERT_NE(core->FA_GetGroup("fa_main"), nullptr);
  FakeFSGroup& admob = *admobManager->fa.at("fa_main");
  admob.throwOnShow = true;
  int completions = 0;
  int showFailures = 0;
  auto failed = NetEventSystem::OnFsShowFailed().Subscribe([&](const AdInfo&) { ++showFailures; });
  EXPECT_NO_THROW(core->FA_ShowAd("fa_main", "fa1_mac", {}, [&] { ++completions; }));
  // The caller's completion has to arrive despite the exception, and only once; a channel waiting
  // for it would otherwise stay blocked or go on twice. The failure event is counted separately,
  // because listeners learn of the failed show through it.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(showFailures, 1);
}

// Reading the document again drops every group built over the old managers.
TEST_F(AdCoreMainAndroidTest, SecondDocumentRebuildsGroupsOverNewManagers) {
  auto core = MakeCore({{"forceAdGroups", {FaGroup("fa_main", 0, false, "a")}}, {"rewardedUnit", {{"admobUnit", {{"id", "r"}}}}}});
  ASSERT_NE(core->FA_GetGroup("fa_main"), nullptr);
  ASSERT_NE(core->RW_GetGroup(), nullptr);
  // The new document replaces the managers, and the old fallback groups point into the previous
  // ones. They have to go before any getter can hand them out, including the rewarded group, which
  // the new document no longer configures.
  core->InitStats(json{{"forceAdGroups", {FaGroup("fa_main", 0, false, "a2")}}}.dump());
  IFSGroup* rebuilt = core->FA_GetGroup("fa_main");
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->Id(), "a2");
  EXPECT_EQ(core->RW_GetGroup(), nullptr);
  // Covers the whole test: both requests for fa_main were built, so the second was not answered
  // from the first document's cache.
  EXPECT_EQ(LinesWith("CacheHit"), 0);
}

TEST_F(AdCoreMainAndroidTest, DebugRecheckReportsMissingDocuments) {
  AdCore_MainAndroid core(Backends());
  EXPECT_THAT(core.DebugRecheckLogic(), HasSubstr("is NULL."));
}

// The settings asset's core list reaches the core asset once its kind is registered.
TEST_F(AdCoreMainAndroidTest, LoadsAsARegisteredCoreAsset) {
  // Registration has to come before the load, since the registry needs the kind to turn the
  // asset's type name into an object of this class.
  AdCoreRegistry::RegisterKind<AdCore_MainAndroid>();
  assets.Write("adcore_main_android", AdCore_MainAndroid::kAssetType);
  AdCoreBase* core = AdCoreRegistry::Load("adcore_main_android");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->AdCoreName(), "adcore_main_android");
}

}  // namespace
}  // namespace tarn
