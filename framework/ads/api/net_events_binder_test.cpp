/*
 * Drives the facade's static calls through the hub's delegates and the binder's forwarders down to
 * fake channels, and compares what comes out at the far end. There are three places to look: a
 * journal shared by the fakes, the engine's log, and a recorder in place of Firebase Analytics.
 * Creating the ads hub triggers the bind, so what a test does before CreateHub meets unfilled
 * channel delegates and what it does afterwards meets filled ones. The later tests take pieces
 * away, such as channels, the ads hub or the hub asset, and check the warnings and neutral answers
 * that remain.
 */
#include "framework/ads/api/net_events_binder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/pu_layout.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/ads/testing/fake_channels.h"
#include "framework/common/tarn_setup.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/tracking/firebase_analytics_bridge.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using API = NetCallerAPI;
using P = NetCallerBannerPlacement;

// Records what reaches Firebase Analytics.
class RecordingAnalytics : public platform::IFirebaseAnalytics {
 public:
  // Keeps the name and drops the parameters, so the tests can check which events went out and in
  // what order, not what they carried.
  void LogEventWithParameters(std::string_view name, std::vector<platform::Parameter>) override {
    events.emplace_back(name);
  }
  // Joined into one string for easy matching: "user_network" and "organic" are stored as
  // "user_network=organic".
  void SetUserProperty(std::string_view name, std::string_view value) override {
    properties.push_back(std::string(name) + "=" + std::string(value));
  }
  void SetAnalyticsCollectionEnabled(bool) override {}

  std::vector<std::string> events;
  std::vector<std::string> properties;
};

// The ads hub with a recording fake for each of the eight channels, as the persistent root holds them.
class NetEventsBinderTest : public testsupport::EngineTest {
 protected:
  // Each test starts with sending to Firebase switched on. The routing tests change the flag later
  // on the loaded settings object, not in this file on disk.
  void SetUp() override { assets.WriteSettings(DebugPreset::Off, /*sendToFirebase=*/true); }

  // Gives the fake the fixture's journal, so calls to different channels end up in one list and
  // their relative order can be checked.
  template <class TFake>
  TFake* Add(engine::GameObject* root) {
    TFake* channel = root->AddComponent<TFake>();
    channel->journal = &journal;
    return channel;
  }

  // withChannels false: the ads hub alone, every channel slot unset.
  AdsLogic* CreateHub(bool withChannels = true) {
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    // Kept inactive while the components are added and the slots are filled, so the bind that
    // comes with the hub's creation finds the channels in place. Pending subscriptions are
    // replayed at that bind and need a channel to go to.
    root->SetActive(false);
    AdsLogic* hub = root->AddComponent<AdsLogic>();
    if (withChannels) {
      // Each fake is stored twice: in the hub's slot, where the forwarders look for it, and in the
      // fixture's typed pointer, through which a test sets its answers.
      hub->AL_ManagerIns = al = Add<testing::FakeAppLaunchChannel>(root);
      hub->AR_ManagerIns = ar = Add<testing::FakeAppResumeChannel>(root);
      hub->FA_ManagerIns = fa = Add<testing::FakeForceAdChannel>(root);
      hub->RW_ManagerIns = rw = Add<testing::FakeRewardedChannel>(root);
      hub->BN_ManagerIns = bn = Add<testing::FakeBannerChannel>(root);
      hub->Mrec_ManagerIns = mrec = Add<testing::FakeMrecChannel>(root);
      hub->PU_ManagerIns = pu = Add<testing::FakePopupChannel>(root);
      hub->CL_ManagerIns = cl = Add<testing::FakeCollapChannel>(root);
    }
    root->SetActive(true);
    // Drops what the activation and the bind have written, so a test sees just the effects of its
    // own calls. What a replay added to the channels themselves is untouched.
    journal.clear();
    log.Clear();
    return hub;
  }

  // Leaves out other log types; a test that expects complete silence asks for log.Messages()
  // without a type.
  std::vector<std::string> Warnings() const { return log.Messages(engine::LogType::Warning); }

  testing::ScopedAssetFolder assets;
  RecordingAnalytics analytics;
  // Declared after the recorder, so it is destroyed first and the registration does not outlast
  // the object it refers to.
  engine::Subscription analyticsUse = platform::Sdks::Use(analytics);
  // One line per recorded call: channel prefix, operation, then arguments, as in "BN.Expand 0
  // True".
  testing::ChannelJournal journal;
  // These pointers own nothing. They stay null until CreateHub runs with channels, and a second
  // such call points them at the newer fakes.
  testing::FakeAppLaunchChannel* al = nullptr;
  testing::FakeAppResumeChannel* ar = nullptr;
  testing::FakeForceAdChannel* fa = nullptr;
  testing::FakeRewardedChannel* rw = nullptr;
  testing::FakeBannerChannel* bn = nullptr;
  testing::FakeMrecChannel* mrec = nullptr;
  testing::FakePopupChannel* pu = nullptr;
  testing::FakeCollapChannel* cl = nullptr;
};

// Every delegate of the hub, in its order: the binder fills them all.
const auto kBoundDelegates = std::make_tuple(
    &NetEventsHub::AdmobMediation_IsInitComplete, &NetEventsHub::MaxMediation_IsInitComplete,
    &NetEventsHub::RemoteConfig_GetCustom,
    &NetEventsHub::RemoteConfig_IsFetchComplete,
    &NetEventsHub::RemoteConfig_SubAllJsonsComplete, &NetEventsHub::RemoteConfig_UnsubAllJsonsComplete,
    &NetEventsHub::LogEvent, &NetEventsHub::LogEvent_Params, &NetEventsHub::SetUserProperty,
    &NetEventsHub::AL_InitManually, &NetEventsHub::AL_SubOnBeforeAdShow, &NetEventsHub::AL_UnsubOnBeforeAdShow,
    &NetEventsHub::AL_SubOnAdComplete, &NetEventsHub::AL_UnsubOnAdComplete, &NetEventsHub::AL_AbleToShow,
    &NetEventsHub::AR_InitManually, &NetEventsHub::FA_InitManually, &NetEventsHub::FA_ForceInit,
    &NetEventsHub::FA_Show, &NetEventsHub::FA_AbleToShow, &NetEventsHub::FA_StartBreakAd,
    &NetEventsHub::FA_StopBreakAd, &NetEventsHub::BreakAd_SubNotifyBeforeShow,
    &NetEventsHub::BreakAd_UnsubNotifyBeforeShow, &NetEventsHub::RW_InitManually, &NetEventsHub::RW_Show,
    &NetEventsHub::RW_AbleToShow, &NetEventsHub::RW_GetIgnoreAd, &NetEventsHub::RW_SetIgnoreAd,
    &NetEventsHub::BN_InitManually, &NetEventsHub::BN_InitManually_Placement, &NetEventsHub::BN_Show,
    &NetEventsHub::BN_Show_Placement, &NetEventsHub::BN_ActivateView, &NetEventsHub::BN_ActivateView_Placement,
    &NetEventsHub::BN_Hide, &NetEventsHub::BN_Hide_Placement, &NetEventsHub::BN_AbleToShow,
    &NetEventsHub::BN_AbleToShow_Placement, &NetEventsHub::BN_Expand, &NetEventsHub::Mrec_InitManually,
    &NetEventsHub::Mrec_Show, &NetEventsHub::Mrec_ActivateView, &NetEventsHub::Mrec_Hide,
    &NetEventsHub::Mrec_UpdatePos_AdPosition, &NetEventsHub::Mrec_UpdatePos_TargetObj,
    &NetEventsHub::Mrec_AbleToShow, &NetEventsHub::Mrec_GetSize, &NetEventsHub::PU_InitManually,
    &NetEventsHub::PU_ForceInit, &NetEventsHub::PU_Show, &NetEventsHub::PU_Hide, &NetEventsHub::PU_UpdatePos,
    &NetEventsHub::PU_AbleToShow, &NetEventsHub::CL_InitManually, &NetEventsHub::CL_Show, &NetEventsHub::CL_Hide,
    &NetEventsHub::CL_AbleToShow);

// How many of the delegates are filled.
template <class Tuple>
int CountBound(const NetEventsHub& hub, const Tuple& fields) {
  // The delegates have different signatures, so the member pointers differ in type and need a
  // tuple and a fold instead of an array and a loop. The leading 0 keeps the sum valid for an
  // empty tuple.
  return std::apply([&](auto... field) { return (0 + ... + (static_cast<bool>(hub.*field) ? 1 : 0)); }, fields);
}
// Follows the length of the list above, so a delegate added to the hub comes under the check once
// it is listed there.
constexpr int kBoundDelegateCount = static_cast<int>(std::tuple_size_v<decltype(kBoundDelegates)>);

TEST_F(NetEventsBinderTest, EveryFacadeOperationReachesItsChannelWithItsArgumentsAndAnswer) {
  CreateHub();
  // The answers are set to true, and the size below to 300 by 250, because a forwarder without a
  // channel answers false or a zero size. A matching result therefore has to come from the fake.
  al->ableToShow = bn->ableToShow = mrec->ableToShow = pu->ableToShow = cl->ableToShow = true;
  bn->activateResult = bn->expandResult = mrec->activateResult = true;
  mrec->size = engine::Vector2(300, 250);
  PULayout* layout = engine::GameObject::Create("Popup area")->AddComponent<PULayout>();
  engine::GameObject* anchor = engine::GameObject::Create("Mrec anchor");

  // One facade call and the exact journal it must leave. Answers are checked inside the call
  // itself; an empty list belongs to a query that the fake answers without writing a line.
  struct Row {
    std::function<void()> call;
    std::vector<std::string> reached;
  };
  // Banner operations appear with and without a placement: BN_InitManually() must arrive as slot 0
  // and BN_InitManually(P::TopRight) as slot 3. BN_Show is expected as ActivateView, the same line
  // that BN_ActivateView leaves.
  const std::vector<Row> rows = {
      {[] { API::AL_InitManually(); }, {"AL.InitManually"}},
      {[] { EXPECT_TRUE(API::AL_AbleToShow()); }, {}},
      {[] { API::AR_InitManually(); }, {"AR.InitManually"}},
      {[] { API::FA_InitManually("fa_main"); }, {"FA.InitManually fa_main"}},
      {[] { API::RW_InitManually(); }, {"RW.InitManually"}},
      {[] { API::BN_InitManually(); }, {"BN.InitManually 0"}},
      {[] { API::BN_InitManually(P::TopRight); }, {"BN.InitManually 3"}},
      {[] { API::BN_Show(); }, {"BN.ActivateView 0"}},
      {[] { API::BN_Show(P::FullTop); }, {"BN.ActivateView 1"}},
      {[] { EXPECT_TRUE(API::BN_ActivateView()); }, {"BN.ActivateView 0"}},
      {[] { EXPECT_TRUE(API::BN_ActivateView(P::BottomLeft)); }, {"BN.ActivateView 4"}},
      {[] { API::BN_Hide(); }, {"BN.Hide 0"}},
      {[] { API::BN_Hide(P::BottomRight); }, {"BN.Hide 5"}},
      {[] { EXPECT_TRUE(API::BN_AbleToShow()); }, {"BN.AbleToShowAt 0"}},
      {[] { EXPECT_TRUE(API::BN_AbleToShowAt(P::TopLeft)); }, {"BN.AbleToShowAt 2"}},
      {[] { EXPECT_TRUE(API::BN_Expand(true)); }, {"BN.Expand 0 True"}},
      {[] { API::Mrec_InitManually(); }, {"MREC.InitManually"}},
      {[] { API::Mrec_Show(); }, {"MREC.ActivateView"}},
      {[] { EXPECT_TRUE(API::Mrec_ActivateView()); }, {"MREC.ActivateView"}},
      {[] { API::Mrec_Hide(); }, {"MREC.Hide"}},
      {[] { API::Mrec_UpdatePos(6); }, {"MREC.UpdatePos 6"}},
      {[&] { API::Mrec_UpdatePos(anchor, nullptr); }, {"MREC.UpdatePos target"}},
      {[] { EXPECT_TRUE(API::Mrec_AbleToShow()); }, {}},
      {[] { EXPECT_EQ(API::Mrec_GetSize(), engine::Vector2(300, 250)); }, {}},
      {[] { API::PU_InitManually("pu_group"); }, {"PU.InitManually pu_group"}},
      {[] { API::PU_ForceInit("pu_group"); }, {"PU.ForceInitManually pu_group"}},
      {[&] { API::PU_UpdatePos("pu_home", layout); }, {"PU.UpdatePos pu_home layout"}},
      {[] { API::PU_Show("pu_home"); }, {"PU.Show pu_home"}},
      {[] { API::PU_Hide("pu_home"); }, {"PU.Hide pu_home"}},
      {[] { EXPECT_TRUE(API::PU_AbleToShow("pu_home")); }, {"PU.AbleToShow pu_home"}},
      {[] { API::CL_InitManually(); }, {"CL.InitManually"}},
      {[] { API::CL_Show(); }, {"CL.Show"}},
      {[] { API::CL_Hide(); }, {"CL.Hide"}},
      {[] { EXPECT_TRUE(API::CL_AbleToShow()); }, {}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The index counts from zero, so "row 7" in a failure message is the BN_Show() call without a
    // placement.
    SCOPED_TRACE("row " + std::to_string(i));
    journal.clear();
    rows[i].call();
    // Compares the whole journal, so an extra or repeated channel call fails the row just as a
    // missing one does.
    EXPECT_EQ(journal, rows[i].reached);
  }

  // The facade shows through the ActivateView delegates; the show delegates are bound all the same.
  NetEventsHub* hub = NetHubLocator::Hub();
  journal.clear();
  hub->BN_Show();
  hub->BN_Show_Placement(P::TopRight);
  hub->Mrec_Show();
  EXPECT_THAT(journal, ElementsAre("BN.ActivateView 0", "BN.ActivateView 3", "MREC.ActivateView"));
  // Covers the table as well as the direct calls, since the log was last cleared in CreateHub: no
  // forwarder took its missing-channel path.
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(NetEventsBinderTest, BannerSlotsOneToFiveReachTheChannelUnchangedAndAnyOtherAsFullBottom) {
  CreateHub();
  for (const int value : {0, 1, 2, 3, 4, 5, 6, -1}) {
    SCOPED_TRACE(value);
    // The enum has a fixed underlying type, so casting 6 or -1 is well defined even though no
    // enumerator has that value.
    const auto placement = static_cast<P>(value);
    // The expected slot: 5 stays "5", while 6 and -1 both become "0", the number of FullBottom.
    const std::string slot = std::to_string(value >= 1 && value <= 5 ? value : 0);
    journal.clear();
    API::BN_InitManually(placement);
    API::BN_Show(placement);
    API::BN_ActivateView(placement);
    API::BN_Hide(placement);
    API::BN_AbleToShowAt(placement);
    // ActivateView appears twice because BN_Show and BN_ActivateView each produce one.
    EXPECT_THAT(journal, ElementsAre("BN.InitManually " + slot, "BN.ActivateView " + slot,
                                     "BN.ActivateView " + slot, "BN.Hide " + slot, "BN.AbleToShowAt " + slot));
  }
}

TEST_F(NetEventsBinderTest, SubscriptionsBeforeTheBindAreKeptOnceAndReplayedAtTheBind) {
  int beforeShow = 0, complete = 0, dropped = 0;
  std::vector<std::string> notices;
  // A std::function cannot be compared with another, so the key is the handler's identity. Passing
  // the same object twice repeats the key, which is how a duplicate or an unsubscription is
  // matched.
  const KeyedAction onBeforeShow(engine::HandlerKey::Unique(), [&] { ++beforeShow; });
  const KeyedAction onComplete(engine::HandlerKey::Unique(), [&] { ++complete; });
  const KeyedAction unsubscribed(engine::HandlerKey::Unique(), [&] { ++dropped; });
  const BreakAdNotice notice(engine::HandlerKey::Unique(),
                             [&](std::string pos, int seconds) { notices.push_back(pos + " " + std::to_string(seconds)); });
  API::AL_SubOnBeforeAdShow(onBeforeShow);
  API::AL_SubOnBeforeAdShow(onBeforeShow);
  API::AL_SubOnAdComplete(onComplete);
  API::AL_SubOnAdComplete(unsubscribed);
  // Withdrawn while still pending, so the replay must not hand it to the channel; dropped stays 0
  // below.
  API::AL_UnsubOnAdComplete(unsubscribed);
  API::BreakAd_SubNotifyBeforeShow(notice);

  CreateHub();
  // CreateHub cleared the journal after the bind; the channels hold what the replay added.
  al->onBeforeShow.Invoke();
  al->onComplete.Invoke();
  // Asserted and not just expected, because the next line indexes the first element. A size of 1
  // also shows that the notice was replayed once.
  ASSERT_EQ(fa->notices.size(), 1u);
  fa->notices[0].fn("fa10_gea", 5);
  // Subscribed twice but run once: the second subscription carried a key that was already pending.
  EXPECT_EQ(beforeShow, 1);
  EXPECT_EQ(complete, 1);
  EXPECT_EQ(dropped, 0);
  EXPECT_THAT(notices, ElementsAre("fa10_gea 5"));
  // The counts are unsigned, so a sum of zero means that each of the three pending lists is empty.
  EXPECT_EQ(API::PendingALOnBeforeAdShowCount() + API::PendingALOnAdCompleteCount() +
                API::PendingBreakAdNotifyBeforeShowCount(),
            0u);

  // Once bound, the facade reaches the channel directly, and a later bind replays nothing again.
  API::AL_UnsubOnBeforeAdShow(onBeforeShow);
  NetEventsBinder::Bind();
  // The single line comes from the unsubscription. Had the second bind replayed the old
  // subscription, its line would follow here.
  EXPECT_THAT(journal, ElementsAre("AL.RemoveBeforeShow"));
  al->onBeforeShow.Invoke();
  // Still 1 after another Invoke: the handler was removed from the channel and the second bind did
  // not bring it back.
  EXPECT_EQ(beforeShow, 1);
}

TEST_F(NetEventsBinderTest, RemoteConfigurationHoldsEachCompletionHandlerOnceAndGuardsItsReads) {
  int completions = 0;
  const KeyedAction onComplete(engine::HandlerKey::Unique(), [&] { ++completions; });
  // Nothing is bound yet, so both calls go to the facade's pending list, where the shared key
  // leaves one entry.
  API::RemoteConfig_SubAllJsonsComplete(onComplete);
  API::RemoteConfig_SubAllJsonsComplete(onComplete);
  CreateHub();
  EXPECT_EQ(API::PendingRemoteConfigAllJsonsCompleteCount(), 0u);
  // Now bound, this goes straight to the remote configuration's event, which already holds the key
  // from the replay. The count therefore stays at 1.
  API::RemoteConfig_SubAllJsonsComplete(onComplete);
  EXPECT_EQ(RemoteConfig::OnAllJsonsComplete().Count(), 1u);
  RemoteConfig::OnAllJsonsComplete().Invoke();
  EXPECT_EQ(completions, 1);
  API::RemoteConfig_UnsubAllJsonsComplete(onComplete);
  EXPECT_EQ(RemoteConfig::OnAllJsonsComplete().Count(), 0u);

  // No remote configuration in the scene: the read warns, the polled status query stays silent.
  log.Clear();
  EXPECT_EQ(API::RemoteConfig_GetCustom("custom_config"), "");
  EXPECT_FALSE(API::RemoteConfig_IsFetchComplete());
  // Matches the full list of warnings, so a warning from the status query would fail here too.
  EXPECT_THAT(Warnings(), ElementsAre("[NetEventsBinder] RemoteConfig missing. Ignored: RemoteConfig_GetCustom"));
}

TEST_F(NetEventsBinderTest, OperationsWhoseChannelOrAdsHubIsGoneWarnAndAnswerNeutrally) {
  AdsLogic* hub = CreateHub(/*withChannels=*/false);
  PULayout* layout = engine::GameObject::Create("Popup area")->AddComponent<PULayout>();
  struct Row {
    std::function<void()> call;
    // The operation as the warning prints it, which is not always a delegate's name: the hub has
    // no member called Mrec_UpdatePos or BN_AbleToShowAt.
    std::string delegate;
  };
  const std::vector<Row> rows = {
      {[] { API::AL_InitManually(); }, "AL_InitManually"},
      {[] { EXPECT_FALSE(API::AL_AbleToShow()); }, "AL_AbleToShow"},
      {[] { API::AL_SubOnAdComplete(KeyedAction(engine::HandlerKey::Unique(), [] {})); }, "AL_SubOnAdComplete"},
      {[] { API::AR_InitManually(); }, "AR_InitManually"},
      {[] { EXPECT_FALSE(API::BN_ActivateView(P::FullTop)); }, "BN_ActivateView"},
      {[] { EXPECT_FALSE(API::BN_AbleToShowAt(P::TopLeft)); }, "BN_AbleToShowAt"},
      {[] { EXPECT_FALSE(API::BN_Expand(false)); }, "BN_Expand"},
      {[] { API::BN_Hide(); }, "BN_Hide"},
      {[] { API::Mrec_UpdatePos(3); }, "Mrec_UpdatePos"},
      {[] { EXPECT_EQ(API::Mrec_GetSize(), engine::Vector2()); }, "Mrec_GetSize"},
      {[] { EXPECT_FALSE(API::Mrec_ActivateView()); }, "Mrec_ActivateView"},
      {[&] { API::PU_UpdatePos("pu_home", layout); }, "PU_UpdatePos"},
      {[] { EXPECT_FALSE(API::PU_AbleToShow("pu_home")); }, "PU_AbleToShow"},
      {[] { API::CL_Show(); }, "CL_Show"},
      {[] { EXPECT_FALSE(API::CL_AbleToShow()); }, "CL_AbleToShow"},
  };
  // The order matters: the first round needs a living ads hub with empty slots, and the second
  // destroys that hub for the rest of the test.
  for (const char* gone : {"Channel missing", "AdsLogic missing"}) {
    // Takes effect at once and leaves the delegates filled, so the same calls now run into
    // forwarders that find no ads hub.
    if (std::string(gone) == "AdsLogic missing") engine::Object::DestroyImmediate(hub);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(gone) + " " + row.delegate);
      log.Clear();
      row.call();
      EXPECT_THAT(Warnings(), ElementsAre("[NetEventsBinder] " + std::string(gone) + ". Ignored: " + row.delegate));
    }
  }
}

TEST_F(NetEventsBinderTest, TrackingAndGameEventsFollowTheFlagWhileUserPropertiesAlwaysGoOut) {
  // The set-up object's refresh routes the hub before any ads hub exists.
  NetEventsBinder::InstallTrackingRoutingHook();
  NetConfigsSO::Ins()->tracking_SendToFirebase = false;
  // Applies the changed flag through the installed hook.
  TARN_SETUP::RefreshRuntimeDebugState();
  log.Clear();
  API::LogEvent("garage_open");
  API::LogEvent("car_bought", AnalyticsParameters{platform::Parameter("car", 3)});
  API::SetUserProperty("user_network", "organic");
  EXPECT_THAT(analytics.events, IsEmpty());
  EXPECT_THAT(analytics.properties, ElementsAre("user_network=organic"));
  // Dropping events by the flag is normal operation, so it must leave no message of any type,
  // unlike a missing channel.
  EXPECT_THAT(log.Messages(), IsEmpty());

  NetConfigsSO::Ins()->tracking_SendToFirebase = true;
  TARN_SETUP::RefreshRuntimeDebugState();
  API::LogEvent("garage_open");
  NetTrackingSystem::ShowSystemEntry(Channel::Banner, "bnFb");
  // One "garage_open" although it was logged twice: the one sent while the flag was off was
  // discarded, not queued for later.
  EXPECT_THAT(analytics.events, ElementsAre("garage_open", "ad_sy_bn_sh_bnFb"));
  // Routing fills the analytics delegates without marking the hub bound; the mark belongs to the
  // full bind.
  EXPECT_FALSE(NetHubLocator::Hub()->IsBound());

  // The bind keeps the routing and the flag's say over it.
  NetConfigsSO::Ins()->tracking_SendToFirebase = false;
  // No explicit refresh this time, because the bind that CreateHub triggers routes tracking as
  // well.
  CreateHub();
  API::LogEvent("after_bind");
  NetTrackingSystem::ShowSystemEntry(Channel::Banner, "bnFb");
  EXPECT_THAT(analytics.events, ElementsAre("garage_open", "ad_sy_bn_sh_bnFb"));
}

TEST_F(NetEventsBinderTest, ThroughTheBridgeEventsWaitForFirebaseAndPropertiesDoNot) {
  NetEventsBinder::UseAnalyticsBridge();
  std::atomic<bool> ready{false};
  engine::Event<> onReady;
  // The source is a pair: a query for the current state and a way to subscribe to the change. Both
  // lambdas refer to locals of this test.
  FirebaseAnalyticsBridge::SetReadinessSource(
      {[&] { return ready.load(); }, [&](std::function<void()> h) { return onReady.Subscribe(std::move(h)); }});
  CreateHub();
  API::LogEvent("garage_open");
  NetTrackingSystem::ShowSystemEntry(Channel::ForceAd, "fa0Ms");
  API::SetUserProperty("user_campaign", "spring");
  EXPECT_THAT(analytics.events, IsEmpty());
  // The property is out while both events are still held, so properties bypass the queue.
  EXPECT_THAT(analytics.properties, ElementsAre("user_campaign=spring"));

  // Raised before the event fires, so the query already answers true when the bridge reacts.
  ready = true;
  onReady.Invoke();
  // The game event and the tracking event are released in the order they were logged.
  EXPECT_THAT(analytics.events, ElementsAre("garage_open", "ad_sy_fa_sh_fa0Ms"));
}

TEST_F(NetEventsBinderTest, ASecondBindKeepsCountingAndFillsEveryChannelDelegate) {
  CreateHub();
  CreateHub();  // a later ads hub binds again and the delegates reach it
  const NetEventsHub* hub = NetHubLocator::Hub();
  EXPECT_EQ(hub->BindCount(), 2);
  EXPECT_EQ(hub->BoundBy(), "AdsLogic");
  EXPECT_EQ(CountBound(*hub, kBoundDelegates), kBoundDelegateCount);
  // The delegate is filled and counted above, yet answers false: being bound says nothing about
  // whether the mediation is available.
  EXPECT_FALSE(API::MaxMediation_IsInitComplete()) << "no MAX back-end in this build";
  API::CL_Show();
  // Both sets of fakes write to the same journal, so a single line shows that one channel was
  // called and not two.
  EXPECT_THAT(journal, ElementsAre("CL.Show"));

  NetHubLocator::Hub()->ClearAllDelegates();
  // The earlier pointer is still good, because clearing resets the hub in place instead of
  // replacing the object.
  EXPECT_EQ(CountBound(*hub, kBoundDelegates), 0);
  EXPECT_FALSE(hub->IsBound());
  EXPECT_EQ(hub->BoundBy(), "");
  EXPECT_EQ(hub->BindCount(), 2);
  EXPECT_EQ(hub->name(), "NetEventsHub");
}

TEST_F(NetEventsBinderTest, TheHubIsTheLoadedAssetAndIsLoadedAgainOnceTheResourcesDropIt) {
  NetEventsHub* hub = NetHubLocator::GetHub();
  ASSERT_NE(hub, nullptr);
  // The locator hands out the resources' own object, not a copy, so delegates filled through one
  // are seen through the other.
  EXPECT_EQ(hub, engine::Resources::Load<NetEventsHub>("NetEventsHub"));
  CreateHub();
  EXPECT_TRUE(NetHubLocator::Hub()->IsBound());

  // The resources owned the asset, so the first pointer must not be used from here on.
  engine::Resources::UnloadAll();
  NetEventsHub* reloaded = NetHubLocator::Hub();
  ASSERT_NE(reloaded, nullptr);
  // The reloaded asset is a new object with empty delegates; it stays that way until another bind
  // runs.
  EXPECT_FALSE(reloaded->IsBound());
  EXPECT_FALSE(reloaded->CL_Show);
}

TEST_F(NetEventsBinderTest, WithoutTheHubAssetTheBindDoesNothingAndEveryAccessWarns) {
  // Has to happen before the first lookup, because a hub that is already cached would be returned
  // without another load.
  std::filesystem::remove(assets.root() / "NetEventsHub.json");
  constexpr std::string_view kNotFound = "[NetHubLocator] NetEventsHub not found at Resources.";
  CreateHub();  // binds, and finds nothing to bind
  log.Clear();
  int done = 0;
  EXPECT_FALSE(API::FA_Show("fa0_ms", [&] { ++done; }));
  EXPECT_FALSE(API::CL_AbleToShow());
  // The completion callback is not run when the hub is missing; the caller has just the false
  // result to go by.
  EXPECT_EQ(done, 0);
  // The failed lookup is repeated and reported for each access. FA_Show adds the facade's own
  // warning, while the AL and CL status queries do not have to: here CL_AbleToShow leaves the
  // locator's line alone.
  EXPECT_THAT(Warnings(), ElementsAre(kNotFound, "[NetCallerAPI] Hub missing. Ignored: FA_Show", kNotFound));

  // No cache reset is needed, since a failed lookup leaves nothing cached.
  assets.Write("NetEventsHub", "NetEventsHub");
  ASSERT_NE(NetHubLocator::Hub(), nullptr);
  // The bind ran while the asset was absent and is not made up for when the asset appears.
  EXPECT_FALSE(NetHubLocator::Hub()->IsBound());
}

}  // namespace
}  // namespace tarn
