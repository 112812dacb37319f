/*
 * Drives the pop-up and full-screen splash ad handlers against an ad hub whose operations are
 * replaced by lambdas, so that a test can see which operation ran, for which position and in what
 * order. A case fills in an ad entry, calls AdShow and reads the outcome from the recorded calls,
 * the status store and the captured log. Cases about completion also start
 * WaitToCompleteHandlerAsync after the show and move engine time forward by hand. The layout
 * choice is checked apart from this, as a table of sources without engine or hub.
 */
#include "launch/splash_ad_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/ads/api/net_event_system.h"
#include "launch/ad_storage.h"
#include "launch/intro_bootstrap.h"
#include "testsupport/engine_fixture.h"

namespace AppBootstrap::Splash {
namespace {

// The pop-up and full-screen handlers over a hub whose ad operations the test records.
class SplashAdHandlerTest : public testsupport::EngineTest {
 protected:
  // A fatal assertion here makes the framework skip the test body, so the tests can use the hub
  // and the template without checking them again.
  void SetUp() override {
    RegisterIntroScene();
    hub = tarn::NetHubLocator::Hub();
    ASSERT_NE(hub, nullptr);
    // The position arrives as a view, so it is copied into a string before it is kept. The layout
    // pointer is kept only to compare identity later.
    hub->PU_UpdatePos = [this](std::string_view pos, tarn::PULayout* layout) {
      calls.push_back("PU_UpdatePos " + std::string(pos));
      placedOn = layout;
    };
    hub->PU_Show = [this](std::string_view pos) { calls.push_back("PU_Show " + std::string(pos)); };
    hub->PU_Hide = [this](std::string_view pos) { calls.push_back("PU_Hide " + std::string(pos)); };
    // The completion is stored instead of run, which leaves the show open until the test calls
    // faDone. Returning true reports the show as accepted.
    hub->FA_Show = [this](std::string_view pos, tarn::AdAction done) {
      calls.push_back("FA_Show " + std::string(pos));
      faDone = std::move(done);
      return true;
    };
    const engine::Prefab* prefab = engine::Prefab::Find("IntroTemplates/PU layout");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* templ = engine::Instantiate(prefab);
    // The template is inactive, so an active copy cannot owe that state to the template.
    templ->SetActive(false);
    context.PuLayoutTemplate = templ->GetComponent<tarn::PULayout>();
    ASSERT_NE(context.PuLayoutTemplate.get(), nullptr);
    // The three records cover different cases: "bottom" has a canvas scale and a rectangle, "Top"
    // has a rectangle only and a capital letter for the case-insensitive match, and "norect" has
    // neither. The tests read am, ap and sd back as anchorMin, anchoredPosition and sizeDelta.
    config = AdInfoConfig::FromJson(R"({"adLayouts": [
        {"layoutId": "bottom", "canvasScalerData": {"rr": {"x": 1080, "y": 1920}, "sm": 0, "mw": 0.5, "rp": 100},
         "layoutData": {"am": {"x": 0, "y": 0}, "ax": {"x": 1, "y": 0}, "ap": {"x": 0, "y": 40}, "sd": {"x": -80, "y": 600}, "pv": {"x": 0.5, "y": 0}}},
        {"layoutId": "Top", "layoutData": {"am": {"x": 0, "y": 1}, "ax": {"x": 1, "y": 1}, "ap": {"x": 0, "y": -10}, "sd": {"x": 0, "y": 300}, "pv": {"x": 0.5, "y": 1}}},
        {"layoutId": "norect"}]})");
    entry.type = AdGroupType::PU;
    entry.groupName = "pu_intro_1";
    entry.adsPosition = "pu_intro_1";
    entry.defaultLayoutId = "bottom";
    store.Initialize();
  }

  // The flags are primary, then backup. The names are read from entry at the call, so a test that
  // changes them must do so first.
  SplashAdExecutionResult Primary() const { return {true, false, entry.groupName, entry.adsPosition}; }
  // AdShow is given no serving source, so a test announces it through this event, and does so
  // before the show, when the layout is chosen.
  void Loaded(const std::string& group, const std::string& source) {
    tarn::AdInfo info;
    info.group = group;
    info.adSource = source;
    tarn::NetEventSystem::OnRectLoaded().Invoke(info);
  }

  tarn::NetEventsHub* hub = nullptr;
  std::vector<std::string> calls;
  // Not owned; null until PU_UpdatePos has run.
  tarn::PULayout* placedOn = nullptr;
  tarn::AdAction faDone;
  SplashAdShowContext context;
  AdInfoConfig config;
  AdGroupEntry entry;
  AdStorageService store;
  SplashPUAdHandler pu;
  SplashFAAdHandler fa;
};

// The label becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
struct LayoutChoice {
  const char* label;
  const char* adSource;
  const char* expected;
};

class PopUpLayoutChoice : public ::testing::TestWithParam<LayoutChoice> {};

TEST_P(PopUpLayoutChoice, TheLastRowOfTheServingSourceWinsElseTheDefault) {
  AdGroupEntry e;
  e.defaultLayoutId = "bottom";
  // For com.a both "first" and "second" match and the later row wins. The empty row in between
  // must be passed over without ending the search.
  e.layouts = {LayoutAdSource{"com.a", "first"}, std::nullopt, LayoutAdSource{"com.b", "b"},
               LayoutAdSource{"com.a", "second"}};
  EXPECT_EQ(SplashPUAdHandler::ChooseLayoutId(e, GetParam().adSource), GetParam().expected);
}

// Source names are compared with exact case, so COM.A falls back to "bottom", whereas layout ids
// are matched ignoring case.
INSTANTIATE_TEST_SUITE_P(Sources, PopUpLayoutChoice,
                         ::testing::Values(LayoutChoice{"TwoMatchingRows", "com.a", "second"},
                                           LayoutChoice{"OneMatchingRow", "com.b", "b"},
                                           LayoutChoice{"NoMatch", "com.c", "bottom"},
                                           LayoutChoice{"CaseMatters", "COM.A", "bottom"},
                                           LayoutChoice{"NoSource", "", "bottom"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SplashAdHandlerTest, PopUpIsLaidOutOnACopyByItsSourceThenPlacedAndShown) {
  entry.layouts = {LayoutAdSource{"com.top", "top"}};
  Loaded("pu_intro_1", "com.top");
  pu.AdShow(entry, &config, store, Primary(), context, {});
  // Group and position are both pu_intro_1 here; the last two parts of the key are empty.
  const std::string key = "pu_intro_1|pu_intro_1||";
  tarn::PULayout* copy = pu.LayoutFor(key);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, context.PuLayoutTemplate.get());
  EXPECT_EQ(copy->gameObject()->name(), "Splash PU layout [" + key + "]");
  EXPECT_TRUE(copy->gameObject()->activeSelf());
  // The default "bottom" would give an anchorMin of (0, 0), so (0, 1) shows that the source's row
  // was used.
  EXPECT_EQ(copy->Target()->anchorMin(), engine::Vector2(0.f, 1.f)) << "the source's layout, matched ignoring case";
  EXPECT_EQ(copy->Target()->anchoredPosition(), engine::Vector2(0.f, -10.f));
  EXPECT_EQ(context.PuLayoutTemplate->Target()->anchorMin(), engine::Vector2(0.5f, 0.5f)) << "the template stays";
  // The order matters: the pop-up is placed before it is shown.
  EXPECT_EQ(calls, (std::vector<std::string>{"PU_UpdatePos pu_intro_1", "PU_Show pu_intro_1"}));
  EXPECT_EQ(placedOn, copy);
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_intro_1"), AdGroupStatus::AdsShowing);
  EXPECT_TRUE(log.Contains("[Splash] Spawn PULayout from template for entry=" + key));

  // The same entry shown again reuses its copy.
  pu.AdShow(entry, &config, store, Primary(), context, {});
  EXPECT_EQ(pu.LayoutFor(key), copy);
  EXPECT_EQ(placedOn, copy);
}

TEST_F(SplashAdHandlerTest, DefaultLayoutAppliesTheCanvasScaleRecord) {
  // The entry has no layout rows, so any source leads to the default "bottom".
  Loaded("pu_intro_1", "com.unknown");
  pu.AdShow(entry, &config, store, Primary(), context, {});
  tarn::PULayout* copy = pu.LayoutFor(SplashPUAdHandler::BuildEntryKey(entry));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->CanvasScaler()->uiScaleMode(), engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(copy->CanvasScaler()->matchWidthOrHeight(), 0.5f);
  // The anchors span the full width, so -80 makes the rectangle 80 units narrower than its parent,
  // while 600 is its plain height.
  EXPECT_EQ(copy->Target()->sizeDelta(), engine::Vector2(-80.f, 600.f));
}

TEST_F(SplashAdHandlerTest, PopUpWithoutItsLayoutRecordOrTemplateShowsNothing) {
  entry.defaultLayoutId = "missing";
  pu.AdShow(entry, &config, store, Primary(), context, {});
  EXPECT_TRUE(calls.empty());
  // A show that fails before reaching the hub must leave the status untouched.
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_intro_1"), AdGroupStatus::NotCalledLoadAds);
  EXPECT_FALSE(log.Messages(engine::LogType::Error).empty());

  entry.defaultLayoutId = "bottom";
  pu.AdShow(entry, nullptr, store, Primary(), context, {});
  EXPECT_TRUE(calls.empty()) << "no configuration, no layout record";

  // A new handler holds nothing from the two calls above, and the empty context offers it no
  // template.
  SplashPUAdHandler other;
  other.AdShow(entry, &config, store, Primary(), SplashAdShowContext{}, {});
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(log.Contains("[Splash] PULayout template is missing for entry=pu_intro_1|pu_intro_1||"));
}

// A record that exists but lacks a rectangle is milder than a missing record: the pop-up is still
// placed and shown, with a single warning.
TEST_F(SplashAdHandlerTest, LayoutRecordWithoutRectangleWarnsAndStillShows) {
  entry.defaultLayoutId = "norect";
  pu.AdShow(entry, &config, store, Primary(), context, {});
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), 1u);
}

TEST_F(SplashAdHandlerTest, PopUpDisplayTimeMarksThePrimaryComplete) {
  entry.showDurationSeconds = 2;
  pu.AdShow(entry, &config, store, Primary(), context, {});
  engine::Task<> wait = pu.WaitToCompleteHandlerAsync(entry, store, {});
  // The two runs straddle the limit of 2 seconds: still waiting at 1.9, complete by 2.1.
  RunFor(1.9);
  EXPECT_FALSE(wait.IsCompleted());
  RunFor(0.2);
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_intro_1"), AdGroupStatus::AdsComplete);
  EXPECT_TRUE(log.Contains("[Splash] Waiting PU show duration type=PU position=pu_intro_1 seconds=2"));
}

// With no duration set, the wait has no end of its own. Cancelling ends it as cancelled and leaves
// the status at AdsShowing, not AdsComplete.
TEST_F(SplashAdHandlerTest, PopUpWithoutDisplayTimeStaysShowingUntilCancelled) {
  pu.AdShow(entry, &config, store, Primary(), context, {});
  engine::CancellationTokenSource cts;
  engine::Task<> wait = pu.WaitToCompleteHandlerAsync(entry, store, cts.Token());
  RunFor(30);
  EXPECT_FALSE(wait.IsCompleted());
  cts.Cancel();
  Step(2);
  EXPECT_TRUE(wait.IsCanceled());
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_intro_1"), AdGroupStatus::AdsShowing);
}

TEST_F(SplashAdHandlerTest, BackupShowIsWatchedUnderThePrimaryName) {
  entry.isBackup = true;
  entry.groupNameBackup = "pu_backup";
  entry.adsPositionBackup = "pu_backup_pos";
  entry.showDurationSeconds = 1;
  pu.AdShow(entry, &config, store, {false, true, "pu_backup", "pu_backup_pos"}, context, {});
  EXPECT_EQ(calls, (std::vector<std::string>{"PU_UpdatePos pu_backup_pos", "PU_Show pu_backup_pos"}));
  // A pop-up show is recorded under the group that was selected, here the backup.
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_backup"), AdGroupStatus::AdsShowing);
  engine::Task<> wait = pu.WaitToCompleteHandlerAsync(entry, store, {});
  EXPECT_TRUE(wait.IsCompleted()) << "the primary is not showing";
  // The display time of 1 second runs on although the wait has already returned, and its end is
  // written under the primary name.
  RunFor(1.1);
  EXPECT_EQ(store.GetStatus(AdGroupType::PU, "pu_intro_1"), AdGroupStatus::AdsComplete);
  pu.AdHide({false, true, "pu_backup", "pu_backup_pos"});
  EXPECT_EQ(calls.back(), "PU_Hide pu_backup_pos");
}

// Unlike the pop-up, a full-screen show served by the backup records its status under the entry's
// own group; only the position passed to the hub is the backup's.
TEST_F(SplashAdHandlerTest, FullScreenShowCompletesThroughTheChannelsAction) {
  AdGroupEntry e;
  e.type = AdGroupType::FA;
  e.groupName = "fa_intro";
  e.adsPosition = "fa_intro_pos";
  fa.AdShow(e, &config, store, {false, true, "fa_backup", "fa_backup_pos"}, context, {});
  EXPECT_EQ(calls, std::vector<std::string>{"FA_Show fa_backup_pos"});
  EXPECT_EQ(store.GetStatus(AdGroupType::FA, "fa_intro"), AdGroupStatus::AdsShowing) << "under the primary name";
  engine::Task<> wait = fa.WaitToCompleteHandlerAsync(e, store, {});
  Step(3);
  EXPECT_FALSE(wait.IsCompleted());
  // Checked before the call because running an empty action would fail.
  ASSERT_TRUE(faDone);
  faDone();
  Step();
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_EQ(store.GetStatus(AdGroupType::FA, "fa_intro"), AdGroupStatus::AdsComplete);
  EXPECT_TRUE(log.Contains("[Splash] FA handler show start entryGroup=fa_intro selectedGroup=fa_backup "
                           "selectedPos=fa_backup_pos primary=False backup=True"));
  EXPECT_TRUE(log.Contains("[Splash] FA handler show invoked api pos=fa_backup_pos, waiting-complete=true"));

  fa.AdShow(e, &config, store, {true, false, "fa_intro", ""}, context, {});
  // The one call is the show made earlier in this test.
  EXPECT_EQ(calls.size(), 1u) << "no placement, no show";
  EXPECT_TRUE(log.Contains("[Splash] FA handler show skipped group=fa_intro reason=empty-position"));
}

TEST_F(SplashAdHandlerTest, FullScreenShowThatNeverReachesTheChannelStillEnds) {
  // With no operation to call, no completion can ever arrive, so the handler has to mark the show
  // complete itself or the wait would hang.
  hub->FA_Show = nullptr;
  AdGroupEntry e;
  e.type = AdGroupType::FA;
  e.groupName = "fa_intro";
  fa.AdShow(e, &config, store, {true, false, "fa_intro", "fa_intro_pos"}, context, {});
  engine::Task<> wait = fa.WaitToCompleteHandlerAsync(e, store, {});
  Step();
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_EQ(store.GetStatus(AdGroupType::FA, "fa_intro"), AdGroupStatus::AdsComplete);
  EXPECT_TRUE(log.Contains("[Splash] FA handler show not started pos=fa_intro_pos, marked complete"));

  // A refusal runs the completion itself: nothing more is written.
  hub->FA_Show = [](std::string_view, tarn::AdAction done) {
    if (done) done();
    return false;
  };
  fa.AdShow(e, &config, store, {true, false, "fa_intro", "fa_intro_pos"}, context, {});
  EXPECT_EQ(store.GetStatus(AdGroupType::FA, "fa_intro"), AdGroupStatus::AdsComplete);
  // The first show already logged this warning once, so the lines are counted: a total of 1 means
  // the refused show, whose completion had run, added none.
  int notStarted = 0;
  for (const std::string& line : log.Messages(engine::LogType::Warning))
    notStarted += line.find("FA handler show not started") != std::string::npos;
  EXPECT_EQ(notStarted, 1);
}

}  // namespace
}  // namespace AppBootstrap::Splash
