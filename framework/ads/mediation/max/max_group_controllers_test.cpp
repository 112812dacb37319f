/*
 * Drives the MAX group controllers against a simulated SDK and checks them through log lines,
 * recorded SDK calls and the events raised on NetEventSystem. Most tests script the SDK, build
 * groups from unit records, call Initialize, which attaches handlers and requests an ad, and then
 * run the SDK until idle so the answer arrives. Some then raise SDK events by hand to choose the
 * unit id and the records, null ones included. SDK events are kept per format, not per unit, so
 * several tests also use a foreign id or a second group over the same id.
 */
#include "framework/ads/mediation/max/max_group_controllers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/mediation/max/max_test_fixture.h"

namespace tarn {
namespace {

// Inside namespace tarn, testing::MaxTest is the fixture from max_test_fixture.h, while
// GoogleTest's own names are written with a leading ::. The sdk and log members and the helpers
// CountLog, SdkCount and RunUntil are inherited from that fixture.
class MaxTest : public testing::MaxTest {
 protected:
  // The group comes back uninitialised: its logic is null until the test calls Initialize, and
  // IsLoaded holds only after the SDK has run until idle. The returned temporary is built directly
  // in the caller's variable, so the group is neither copied nor moved.
  static Max_MrecGroupController LoadedMrec() { return Max_MrecGroupController(Max_MrecInfo("mrec-1"), "Mrec", "max_mrec", "applovin_max_sdk"); }
};

// One conversion case: x and y are screen pixels counted from the bottom left, so y = 2400 is the
// top edge. dpX and dpY are the expected top-left corner of the MREC in dp, counted from the top
// left of the safe area.
struct PointCase {
  const char* name;
  float x, y;
  float dpX, dpY;
};

class MaxMrecPositions : public MaxTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(MaxMrecPositions, AScreenPointBecomesDpInsideTheSafeArea) {
  engine::Screen::Configure(1080, 2400, 480);
  // The rectangle starts at the bottom edge and is 2310 high on a 2400 pixel screen, so 90 pixels
  // are cut off at the top. At density 3 that is an inset of 30 dp.
  engine::Screen::set_safeArea(engine::Rect(0, 0, 1080, 2310));
  platform::MaxSdkScript script;
  script.density = 3.f;
  platform::Sdks::SimulatedMax().SetScript(script);
  Max_MrecGroupController mrec = LoadedMrec();
  mrec.Initialize();
  // A fatal assert, because the next line dereferences the pointer.
  ASSERT_NE(mrec.MaxLogic(), nullptr);
  const engine::Vector2 dp = mrec.MaxLogic()->GetPos(engine::Vector2(GetParam().x, GetParam().y));
  EXPECT_FLOAT_EQ(dp.x, GetParam().dpX);
  EXPECT_FLOAT_EQ(dp.y, GetParam().dpY);
}

// At density 3 the screen is 360 x 800 dp, the safe area 360 x 770 and the MREC 300 x 250. Centre:
// x = 540/3 - 150 = 30, y = (2400 - 1200)/3 - 125 - 30 = 245. Top left gives -150 and -155, both
// clamped to 0. Bottom right gives 210 and 645, clamped to 360 - 300 = 60 and 770 - 250 = 520, so
// the whole view stays inside the safe area.
INSTANTIATE_TEST_SUITE_P(WorkedExample, MaxMrecPositions,
                         ::testing::Values(PointCase{"centre", 540, 1200, 30, 245}, PointCase{"topLeft", 0, 2400, 0, 0},
                                           PointCase{"bottomRight", 1080, 0, 60, 520}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaxTest, AFailingDensityCountsAsOneAndTheSizeAsZero) {
  platform::MaxSdkScript script;
  script.densityFails = true;
  platform::Sdks::SimulatedMax().SetScript(script);
  Max_MrecGroupController mrec = LoadedMrec();
  mrec.Initialize();
  // The two read-outs differ on the same failure: GetDensity falls back to 1, which keeps
  // divisions by it valid, while the size falls back to 0 rather than to 300 x 250.
  EXPECT_FLOAT_EQ(mrec.MaxLogic()->GetDensity(), 1.f);
  EXPECT_FLOAT_EQ(mrec.Mrec_GetSize().x, 0.f) << "the SDK's failure does not leave the group";
  script.densityFails = false;
  script.density = 2.f;
  // The group is already initialised here, so the new size proves that the density is read from
  // the SDK at each call and not kept from Initialize. At density 2 the 300 x 250 dp view measures
  // 600 x 500 pixels.
  platform::Sdks::SimulatedMax().SetScript(script);
  EXPECT_FLOAT_EQ(mrec.Mrec_GetSize().x, 600.f);
  EXPECT_FLOAT_EQ(mrec.Mrec_GetSize().y, 500.f);
}

TEST_F(MaxTest, MissingRecordsAreReportedWithTheirSubstitutes) {
  Max_FAGroupController fa(Max_FAInfo("fa-1"), "Interstitial", "fa_menu", "applovin_max_sdk");
  fa.Initialize();
  std::vector<std::string> errors;
  // Subscribed after Initialize, and the SDK is not run in this test, so the errors collected are
  // those of the direct calls below.
  auto sub = NetEventSystem::OnFsLoadFailed().Subscribe([&](const AdInfo&, const std::string& e) { errors.push_back(e); });
  // MaxLogic hands out a const pointer. The cast lets the test call the handler itself, without
  // going through an SDK event.
  auto* logic = const_cast<Max_FAGroupController::Logic*>(fa.MaxLogic());
  // The missing error record must still give a readable message, and the event must have been
  // raised by the time the call returns.
  logic->OnLoadFailed("fa-1", std::nullopt);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "LoadFailed (error null)");
  logic->OnLoadFailed("other-unit", std::nullopt);
  EXPECT_EQ(errors.size(), 1u) << "another unit's callback is dropped";
}

// Three groups share one unit id: two interstitial and one rewarded. Attachment is remembered per
// hub type and id, so the expected result is two attachments, one for each type, and not three.
// Without that rule a single SDK event would be handled twice by the interstitial type.
TEST_F(MaxTest, FullScreenSetupAttachesOncePerUnitAndHubType) {
  Max_FAGroupController first(Max_FAInfo("shared"), "Interstitial", "fa_menu", "applovin_max_sdk");
  Max_FAGroupController second(Max_FAInfo("shared"), "Interstitial", "fa_gameplay", "applovin_max_sdk");
  Max_RWGroupController rewarded(Max_RWInfo("shared"), "Rewarded", "max_rewarded", "applovin_max_sdk");
  const std::string before = first.GetDebugInfo();
  EXPECT_NE(before.find("\nlogicCreated: False"), std::string::npos);
  EXPECT_EQ(before.find("IsAttached"), std::string::npos) << "no hub, no attach line";
  EXPECT_NE(before.find("\nAdUnitId: shared"), std::string::npos);

  // The order matters: the first interstitial group attaches, so the second is the one that must
  // log the skip.
  first.Initialize();
  second.Initialize();
  rewarded.Initialize();
  EXPECT_EQ(CountLog("[group][fs_group] Setup fa_menu adtype=Interstitial id=shared mediation=applovin_max_sdk"), 1);
  EXPECT_EQ(CountLog("[group][fs_group] Attach.Once fa_menu adtype=Interstitial id=shared"), 1);
  EXPECT_EQ(CountLog("[group][fs_group] Attach.OK fa_menu id=shared"), 1);
  EXPECT_EQ(CountLog("[group][fs_group] Setup.OK fa_menu logicCreated=True attached=True"), 1);
  EXPECT_EQ(CountLog("[group][fs_group] Attach.Skip fa_gameplay reason=already_attached id=shared"), 1);
  // The skipping group still reports attached=True, since the flag tells whether the unit is
  // attached for its type, not whether this group did it.
  EXPECT_EQ(CountLog("[group][fs_group] Setup.OK fa_gameplay logicCreated=True attached=True"), 1)
      << "attached by the earlier hub of its type";
  EXPECT_EQ(CountLog("[group][fs_group] Attach.OK max_rewarded id=shared"), 1) << "another hub type attaches its own";
  // Initialize does not stop at attaching: it also asks for the first ad, which is why both
  // request lines are already there before the SDK has run.
  EXPECT_EQ(CountLog("[group][fs_group] Call.AccessAPI fa_menu RequestAd(id)"), 1);
  EXPECT_EQ(CountLog("[group][fs_group] API.Request fa_menu adtype=Interstitial id=shared mode=normal"), 1);

  auto& interstitial = sdk.FullScreenEvents(platform::MaxFullScreenFormat::Interstitial);
  auto& rewardedEvents = sdk.FullScreenEvents(platform::MaxFullScreenFormat::Rewarded);
  EXPECT_EQ(interstitial.OnAdLoadedEvent.size(), 1u) << "the second interstitial hub subscribed nothing";
  // Interstitials have no reward, so the hub leaves that event alone; the rewarded hub below
  // subscribes to it once.
  EXPECT_EQ(interstitial.OnAdReceivedRewardEvent.size(), 0u);
  EXPECT_EQ(rewardedEvents.OnAdLoadedEvent.size(), 1u);
  EXPECT_EQ(rewardedEvents.OnAdReceivedRewardEvent.size(), 1u);
  // Lets the requested load finish; the ready line in the read-out below depends on it.
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  const std::string after = first.GetDebugInfo();
  // Matched as one string, so the order of the lines and the absence of anything between them are
  // checked too.
  EXPECT_NE(after.find("\n=== Max FS Extra ===\nlogicCreated: True\nAPI_GetAdReady(): True\nAdUnitId: shared\n"
                       "IsAttached: True"),
            std::string::npos)
      << after;
}

// Every full-screen SDK event reaches the base on the main thread, with the records as the SDK gave them.
TEST_F(MaxTest, FullScreenCallbacksReachTheirBaseHandlerInsideTheirOwnFlow) {
  Max_RWGroupController rw(Max_RWInfo("rw-1"), "Rewarded", "max_rewarded", "applovin_max_sdk");
  rw.Initialize();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  ASSERT_TRUE(rw.GetReady());
  std::vector<std::string> heard;
  std::vector<AdValueInfo> paid;
  std::vector<std::string> sources;
  // The subscriptions are declared after the vectors they write to and are therefore destroyed
  // before them. Only the displayed and paid handlers record a source, so sources has three
  // entries for the six events heard.
  auto s1 = NetEventSystem::OnFsDisplayed().Subscribe([&](const AdInfo& i) {
    heard.push_back("displayed");
    sources.push_back(i.adSource);
  });
  auto s2 = NetEventSystem::OnFsPaid().Subscribe([&](const AdInfo& i, const AdValueInfo& v) {
    heard.push_back("paid");
    sources.push_back(i.adSource);
    paid.push_back(v);
  });
  auto s3 = NetEventSystem::OnFsClicked().Subscribe([&](const AdInfo&) { heard.push_back("clicked"); });
  auto s4 = NetEventSystem::OnFsRewarded().Subscribe([&](const AdInfo&) { heard.push_back("rewarded"); });
  auto s5 = NetEventSystem::OnFsClosed().Subscribe([&](const AdInfo&) { heard.push_back("closed"); });
  int done = 0;
  platform::MaxUnitScript held;
  // Without this delay the simulated SDK would play out the show on its own and its callbacks
  // would mix with the ones raised below. It has to be set before Show.
  held.openLatency = 1000;  // the test raises the show's callbacks itself
  sdk.SetUnitScript("rw-1", held);
  ASSERT_TRUE(rw.Show("rw0_x", nullptr, [&] { ++done; }));
  // Drops the lines of setup, load and show, so that each count below covers only the callbacks
  // raised by hand.
  log.Clear();

  auto& events = sdk.FullScreenEvents(platform::MaxFullScreenFormat::Rewarded);
  platform::MaxAdInfo ad;
  ad.AdUnitIdentifier = "rw-1";
  ad.NetworkName = "Net";
  ad.Revenue = 0.0123;
  const platform::MaxReward reward{"gems", 99};
  // The id is compared before anything is logged or forwarded. The event is shared by all rewarded
  // units, so a foreign id is normal traffic and leaves no line.
  events.OnAdDisplayedEvent.Raise("other-unit", &ad);
  EXPECT_TRUE(heard.empty()) << "another unit's callback is dropped";
  EXPECT_EQ(CountLog("CB."), 0) << "without a line";
  // A null record must not stop the callback: the show still counts as displayed, with an empty
  // source. The revenue event that follows is treated the same way and carries 0.
  events.OnAdDisplayedEvent.Raise("rw-1", nullptr);
  events.OnAdRevenuePaidEvent.Raise("rw-1", nullptr);
  events.OnAdRevenuePaidEvent.Raise("rw-1", &ad);
  events.OnAdClickedEvent.Raise("rw-1", &ad);
  events.OnAdReceivedRewardEvent.Raise("rw-1", &reward, &ad);
  events.OnAdHiddenEvent.Raise("rw-1", &ad);
  EXPECT_EQ(heard, (std::vector<std::string>{"displayed", "paid", "paid", "clicked", "rewarded", "closed"}));
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[0], (AdValueInfo{0.0, "USD"})) << "no record: revenue 0";
  EXPECT_EQ(paid[1], (AdValueInfo{0.0123, "USD"})) << "dollars as the SDK reports them";
  EXPECT_EQ(sources[0], "") << "displayed without a record";
  EXPECT_EQ(sources[1], "") << "paid without a record";
  EXPECT_EQ(sources[2], "Net");
  // The completion passed to Show runs once for the whole sequence, although the reward and the
  // close both arrive.
  EXPECT_EQ(done, 1);
  // The # right after the network name closes the match, so the line with an empty name is not
  // confused with the one for Net; the two paid events are thus counted apart.
  for (const char* line :
       {"[group][fs_group] CB.Displayed max_rewarded adtype=Rewarded id=rw-1 net= #",
        "[group][fs_group] CB.Paid max_rewarded adtype=Rewarded id=rw-1 net= #",
        "[group][fs_group] CB.Paid max_rewarded adtype=Rewarded id=rw-1 net=Net #",
        "[group][fs_group] CB.Clicked max_rewarded adtype=Rewarded id=rw-1 net=Net #",
        "[group][fs_group] CB.Reward max_rewarded adtype=Rewarded id=rw-1 net=Net #",
        "[group][fs_group] CB.Hidden max_rewarded adtype=Rewarded id=rw-1 net=Net #"})
    EXPECT_EQ(CountLog(line), 1) << line;
}

TEST_F(MaxTest, AFullScreenShowFailureWithoutAnErrorRecordIsStillAFailureThatReloads) {
  Max_FAGroupController fa(Max_FAInfo("fa-1"), "Interstitial", "fa_menu", "applovin_max_sdk");
  fa.Initialize();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  platform::MaxUnitScript held;
  held.openLatency = 1000;
  sdk.SetUnitScript("fa-1", held);
  int done = 0, failed = 0;
  auto sub = NetEventSystem::OnFsShowFailed().Subscribe([&](const AdInfo&) { ++failed; });
  ASSERT_TRUE(fa.Show("fa0_ms", nullptr, [&] { ++done; }));
  // Taken after the first load and the show, so that one more call can only be the reload caused
  // by the failure.
  const std::size_t loadsBefore = SdkCount("Interstitial.LoadAd");
  // Both the error and the ad record are null. The failure must still raise the event, run the
  // show's completion so that the caller is not left waiting, and keep a substitute text as the
  // last error.
  sdk.FullScreenEvents(platform::MaxFullScreenFormat::Interstitial).OnAdDisplayFailedEvent.Raise("fa-1", nullptr, nullptr);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(CountLog("[group][fs_group] CB.DisplayFailed fa_menu adtype=Interstitial id=fa-1 errNull=True"), 1);
  EXPECT_EQ(fa.Metric().lastShownError, "ShowFailed (error null)");
  // The reload is waited for rather than checked at once, since it need not be requested inside
  // the failure callback.
  EXPECT_TRUE(RunUntil([&] { return SdkCount("Interstitial.LoadAd") == loadsBefore + 1; })) << "a reload is asked for";
}

TEST_F(MaxTest, ViewSetupRequestAndPositionLines) {
  Max_BNGroupController banner(Max_BNInfo("bn-tl", MaxRectPlacement::TopLeft), "Banner", "max_banner_top_left",
                               "applovin_max_sdk");
  // Has the same id and placement as the first banner and only another group name, so it must find
  // the unit already attached.
  Max_BNGroupController twin(Max_BNInfo("bn-tl", MaxRectPlacement::TopLeft), "Banner", "max_banner_top_left_2",
                             "applovin_max_sdk");
  Max_MrecGroupController mrec = LoadedMrec();
  // Before Initialize there is no logic to forward to, so both overloads stop at a guard that
  // names which one was called.
  mrec.Mrec_UpdatePos(8);
  EXPECT_EQ(CountLog("[group][rect_group] Guard max_mrec UpdatePos(preset) logic_null=true"), 1);
  mrec.Mrec_UpdatePos(nullptr, nullptr);
  EXPECT_EQ(CountLog("[group][rect_group] Guard max_mrec UpdatePos(anchor) logic_null=true"), 1);

  banner.Initialize();
  twin.Initialize();
  mrec.Initialize();
  EXPECT_EQ(CountLog("[group][rect_group] Setup max_banner_top_left adtype=Banner id=bn-tl"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Message max_banner_top_left Attach callbacks done id=bn-tl"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Result max_banner_top_left attach_success=true"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Result max_banner_top_left logicCreated=True"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Message max_banner_top_left_2 Skip attach. Already attached id=bn-tl"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Guard max_banner_top_left_2 already_attached=true"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Call max_banner_top_left MAX.RequestBanner id=bn-tl placement=TopLeft"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Call max_mrec MAX.RequestAd id=mrec-1"), 1);
  // The tracking target is derived from the banner's placement, TopLeft giving tl; an MREC has no
  // such slot and reports an empty string.
  EXPECT_EQ(banner.LastLoadRequestTrackingTarget(), "tl");
  EXPECT_EQ(mrec.LastLoadRequestTrackingTarget(), "");
  EXPECT_EQ(sdk.ViewEvents(platform::MaxViewFormat::Banner).OnAdLoadedEvent.size(), 1u);

  // Initialised but not loaded yet: the move is refused and dropped. A caller has to repeat it
  // once the ad is loaded, as is done below.
  mrec.Mrec_UpdatePos(8);
  EXPECT_EQ(CountLog("[group][rect_group] Message max_mrec UpdatePos fail. Not init or not ready"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Guard max_mrec init=True loaded=False"), 1);
  EXPECT_EQ(SdkCount("MRec.UpdatePosition"), 0u) << "not remembered either";
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  ASSERT_TRUE(mrec.IsLoaded());
  mrec.Mrec_UpdatePos(8);
  // The count is 2 because this line is written before the loaded check: once for the refused call
  // and once for the accepted one. The call made before Initialize stopped earlier and did not
  // write it.
  EXPECT_EQ(CountLog("[group][rect_group] Call max_mrec UpdatePos(preset) pos=BottomRight"), 2);
  EXPECT_EQ(CountLog("[group][rect_group] Call max_mrec MAX.UpdatePosition id=mrec-1 preset=BottomRight"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] UpdatePos(preset) max_mrec adtype=Mrec init=True loaded=True pos=BottomRight"),
            1);
  ASSERT_EQ(SdkCount("MRec.UpdatePosition"), 1u);
  EXPECT_EQ(platform::SdkCalls::Of(platform::SimMaxSdk::kSdk, "MRec.UpdatePosition")[0].args["position"], "BottomRight");

  // The pointer itself is still non-null, so the call line says target=True. The engine's check
  // for destroyed objects comes after it and ends the call as a null target, before the SDK is
  // reached.
  engine::GameObject* anchor = engine::GameObject::Create("Anchor");
  engine::Object::Destroy(anchor);  // gone at the end of the frame, already destroyed for the game
  mrec.Mrec_UpdatePos(anchor, nullptr);
  EXPECT_EQ(CountLog("[group][rect_group] Call max_mrec UpdatePos(anchor) target=True cam=False"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Message max_mrec UpdatePos fail. Target null"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Guard max_mrec target_null=true"), 1);
  EXPECT_EQ(SdkCount("MRec.UpdatePosition"), 1u);
}

TEST_F(MaxTest, ViewCallbacksWithoutRecordsReachTheBaseWithEmptySources) {
  Max_MrecGroupController mrec = LoadedMrec();
  mrec.Initialize();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  std::vector<AdValueInfo> paid;
  std::vector<std::string> sources;
  auto sub = NetEventSystem::OnRectPaid().Subscribe([&](const AdInfo& i, const AdValueInfo& v) {
    paid.push_back(v);
    sources.push_back(i.adSource);
  });
  int failed = 0;
  auto fail = NetEventSystem::OnRectLoadFailed().Subscribe([&](const AdInfo&, int, const std::string&) { ++failed; });
  auto& events = sdk.ViewEvents(platform::MaxViewFormat::MRec);
  platform::MaxAdInfo ad;
  ad.NetworkName = "Net";
  ad.Revenue = 0.0042;
  // Only the two events for mrec-1 may arrive, so the foreign one is proved dropped by the size of
  // paid.
  events.OnAdRevenuePaidEvent.Raise("mrec-other", &ad);
  events.OnAdRevenuePaidEvent.Raise("mrec-1", nullptr);
  events.OnAdRevenuePaidEvent.Raise("mrec-1", &ad);
  events.OnAdLoadFailedEvent.Raise("mrec-1", nullptr);
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[0], (AdValueInfo{0.0, "USD"}));
  // This differs from the full-screen groups, where a missing record gives an empty source: a
  // loaded view knows its network and falls back to it.
  EXPECT_EQ(sources[0], "AppLovin") << "no network name: the view keeps the one it loaded with";
  EXPECT_EQ(paid[1], (AdValueInfo{0.0042, "USD"}));
  EXPECT_EQ(sources[1], "Net");
  EXPECT_EQ(failed, 1) << "a failure without an error record is still a failure";
  // The hub's own flows (the base opens one of the same title with more in its message).
  EXPECT_EQ(CountLog("[group][rect_group] Evt.Paid max_mrec adtype=Mrec id=mrec-1 #"), 2);
  EXPECT_EQ(CountLog("[group][rect_group] Evt.LoadFailed max_mrec adtype=Mrec id=mrec-1 #"), 1);
}

TEST_F(MaxTest, TheViewHubsReadOutsForDiagnosis) {
  engine::Screen::Configure(1080, 2400, 480);
  // The fractions show the rounding of the short form: 12.34 becomes 12.3 and 2310.06 becomes
  // 2310.1, while whole values are printed without decimals.
  engine::Screen::set_safeArea(engine::Rect(0, 12.34f, 1080, 2310.06f));
  platform::MaxSdkScript script;
  script.density = 2.f;
  sdk.SetScript(script);
  Max_MrecGroupController mrec = LoadedMrec();
  mrec.Initialize();
  ASSERT_NE(mrec.MaxLogic(), nullptr);
  EXPECT_EQ(mrec.MaxLogic()->GetSafeAreaShort(), "x=0 y=12.3 w=1080 h=2310.1");
  EXPECT_EQ(mrec.MaxLogic()->GetAttachStateShort(), "attached");
  // World sizes are divided by the density: 600/2 = 300 and 500/2 = 250.
  const engine::Vector2 dp = mrec.MaxLogic()->GetSizeDpFromWorld(engine::Vector2(600, 500));
  EXPECT_FLOAT_EQ(dp.x, 300);
  EXPECT_FLOAT_EQ(dp.y, 250);

  // Hubs built by hand: one over a unit never attached, one over an empty id.
  Max_MrecAccessAPI api;
  Max_MrecGroupController other(Max_MrecInfo("mrec-2"), "Mrec", "max_mrec_2", "applovin_max_sdk");
  // The logic is built directly and the group is never initialised, so nothing attaches mrec-2.
  // That mrec-1 is attached to the same format makes no difference, since the state is looked up
  // by unit id.
  Max_MrecGroupController::Logic unattached(other, api);
  EXPECT_EQ(unattached.GetAttachStateShort(), "notAttached");
  Max_MrecGroupController blank(Max_MrecInfo(""), "Mrec", "max_mrec_blank", "applovin_max_sdk");
  Max_MrecGroupController::Logic empty(blank, api);
  EXPECT_EQ(empty.GetAttachStateShort(), "idEmpty");
  // A baseline is needed because the group for mrec-1 has already subscribed to this event.
  const std::size_t handlers = sdk.ViewEvents(platform::MaxViewFormat::MRec).OnAdLoadedEvent.size();
  // An empty id ends the attempt before any subscription and is not recorded as attached, so the
  // state afterwards is still idEmpty.
  empty.Attach_Once();
  EXPECT_EQ(CountLog("[group][rect_group] Message max_mrec_blank Attach failed. idKey empty"), 1);
  EXPECT_EQ(CountLog("[group][rect_group] Guard max_mrec_blank id_empty=true"), 1);
  EXPECT_EQ(sdk.ViewEvents(platform::MaxViewFormat::MRec).OnAdLoadedEvent.size(), handlers) << "nothing subscribed";
  EXPECT_EQ(empty.GetAttachStateShort(), "idEmpty");

  script.densityFails = true;
  sdk.SetScript(script);
  EXPECT_FLOAT_EQ(mrec.MaxLogic()->GetSizeDpFromWorld(engine::Vector2(600, 500)).x, 600) << "density 1";
}

// SDK answers on the SDK's thread, handed to the main thread.
class MaxThreadedTest : public MaxTest {};

// Two interstitial groups over the one shared MAX unit.
TEST_F(MaxThreadedTest, ASharedUnitsCallbacksReachTheGroupThatLoadsOrShows) {
  // The groups share one unit and one set of SDK handlers, attached by the first. A callback
  // therefore has to be routed to the group that is loading or showing, not simply to the one that
  // subscribed.
  Max_FAGroupController first(Max_FAInfo("shared"), "Interstitial", "fa_menu", "applovin_max_sdk");
  Max_FAGroupController second(Max_FAInfo("shared"), "Interstitial", "fa_gameplay", "applovin_max_sdk");
  first.Initialize();
  second.Initialize();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  ASSERT_TRUE(second.GetReady()) << "the SDK holds one ad for the unit";
  int firstDone = 0, secondDone = 0;
  // The second group shows first on purpose: it did not attach the handlers, so its completion
  // arrives only if routing works.
  ASSERT_TRUE(second.Show("fa7_gmb", nullptr, [&] { ++secondDone; }));
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(20));
  EXPECT_EQ(secondDone, 1) << "the second group's show completes exactly once";
  EXPECT_FALSE(second.IsAwaitingTerminalShowCallback());
  // Gives the unit time to load again after the show, so that the first group has an ad of its own
  // to show.
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  ASSERT_TRUE(first.GetReady());
  ASSERT_TRUE(first.Show("fa0_ms", nullptr, [&] { ++firstDone; }));
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(20));
  EXPECT_EQ(firstDone, 1);
  // The first group's show must not run the second group's old completion again.
  EXPECT_EQ(secondDone, 1);
}

TEST_F(MaxThreadedTest, EachBannerHearsOnlyItsOwnUnit) {
  Max_BNGroupController top(Max_BNInfo("bn-top", MaxRectPlacement::TopLeft), "Banner", "max_banner_top_left",
                            "applovin_max_sdk");
  Max_BNGroupController bottom(Max_BNInfo("bn-bottom", MaxRectPlacement::FullBottom), "Banner",
                               "max_banner_full_bottom", "applovin_max_sdk");
  platform::MaxUnitScript failing;
  failing.fill = false;
  // Set before Initialize, which already requests the ad. Only the bottom unit is left without
  // fill.
  platform::Sdks::SimulatedMax().SetUnitScript("bn-bottom", failing);
  top.Initialize();
  bottom.Initialize();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  EXPECT_TRUE(top.IsLoaded());
  EXPECT_FALSE(bottom.IsLoaded());
  // Both banners listen to the same format-wide event, so a count of 0 here shows that the other
  // unit's failure was filtered out by id.
  EXPECT_EQ(top.Metric().loadFailedCountTotal, 0);
  EXPECT_EQ(bottom.Metric().loadFailedCountTotal, 1);
  EXPECT_EQ(top.LastLoadRequestTrackingTarget(), "tl");
}

}  // namespace
}  // namespace tarn
