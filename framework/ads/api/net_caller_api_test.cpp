/*
 * Drives the static ad facade against an empty hub, a bound one, a cleared one and one whose ads
 * object is gone, and checks what each call answers, logs and passes on. The fixture puts fake
 * channels under a real AdsLogic, so a call runs from facade to hub delegate to forwarder to
 * channel. Both channels write to one shared journal, which the tests compare in order. Tests that
 * need a bound hub call CreateHub first, and clear the log or journal before the part they
 * compare.
 */
#include "framework/ads/api/net_caller_api.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/ads/testing/fake_channels.h"
#include "framework/common/tarn_setup.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records what reaches Firebase Analytics.
class RecordingAnalytics : public platform::IFirebaseAnalytics {
 public:
  void LogEventWithParameters(std::string_view name, std::vector<platform::Parameter> parameters) override {
    events.emplace_back(name);
    lastParameters = std::move(parameters);
  }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    properties.push_back(std::string(name) + "=" + std::string(value));
  }
  void SetAnalyticsCollectionEnabled(bool) override {}

  std::vector<std::string> events;
  // Overwritten by each event, so only the latest event's parameters can be read, while events
  // keeps the names in call order.
  std::vector<platform::Parameter> lastParameters;
  std::vector<std::string> properties;
};

// The facade with fake channels behind a real hub, the flow log off and analytics recorded.
class NetCallerApiTest : public testsupport::EngineTest {
 protected:
  // Runs before CreateHub, so the bind inside it already finds the settings with sending switched
  // off.
  void SetUp() override { assets.WriteSettings(DebugPreset::Off, /*sendToFirebase=*/false); }

  // The ads hub on an object that wakes once its scene references are set, as a scene builds it.
  AdsLogic* CreateHub() {
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    // Kept inactive so that adding AdsLogic does not wake it yet. The bind happens at
    // SetActive(true) below, and its replay of waiting subscriptions needs FA_ManagerIns to be set
    // by then.
    root->SetActive(false);
    fa = root->AddComponent<testing::FakeForceAdChannel>();
    rw = root->AddComponent<testing::FakeRewardedChannel>();
    fa->journal = &journal;
    rw->journal = &journal;
    AdsLogic* hub = root->AddComponent<AdsLogic>();
    hub->FA_ManagerIns = fa;
    hub->RW_ManagerIns = rw;
    root->SetActive(true);
    return hub;
  }

  std::vector<std::string> Warnings() const { return log.Messages(engine::LogType::Warning); }

  testing::ScopedAssetFolder assets;
  RecordingAnalytics analytics;
  // Declared after analytics on purpose: members are destroyed in reverse order, so the
  // subscription ends while the recorder it was made with still exists.
  engine::Subscription analyticsUse = platform::Sdks::Use(analytics);
  testing::ChannelJournal journal;
  // Null until CreateHub sets them. The components belong to the object it builds, so a test that
  // destroys that object must not touch them afterwards.
  testing::FakeForceAdChannel* fa = nullptr;
  testing::FakeRewardedChannel* rw = nullptr;
};

constexpr std::string_view kNotBound = "[NetCallerAPI] Delegate null (not bound). Ignored: ";

TEST_F(NetCallerApiTest, BeforeTheBindEveryOperationAnswersNeutrallyAndOnlyTheStatusQueriesStaySilent) {
  struct Row {
    std::function<void()> call;
    std::string warnedName;  // "" for the silent ones
  };
  int actions = 0;
  // Each row pairs one facade call with the name its warning must carry. Overloads share a name:
  // BN_Show with and without a placement both warn as BN_Show, and the setter set_RW_IgnoreAd
  // warns as RW_IgnoreAd.
  const std::vector<Row> rows = {
      {[&] { EXPECT_FALSE(NetCallerAPI::FA_Show("fa0_ms", [&] { ++actions; })); }, "FA_Show"},
      {[] { EXPECT_FALSE(NetCallerAPI::FA_AbleToShow("fa0_ms")); }, "FA_AbleToShow"},
      {[] { NetCallerAPI::FA_StartBreakAd(); }, "FA_StartBreakAd"},
      {[&] { EXPECT_FALSE(NetCallerAPI::RW_Show("shop", [&] { ++actions; })); }, "RW_Show"},
      {[] { NetCallerAPI::set_RW_IgnoreAd(true); }, "RW_IgnoreAd"},
      {[] { EXPECT_EQ(NetCallerAPI::RemoteConfig_GetCustom("custom_config"), ""); }, "RemoteConfig_GetCustom"},
      {[] { NetCallerAPI::LogEvent("evt", AnalyticsParameters{}); }, "LogEvent"},
      {[] { NetCallerAPI::BN_Show(); }, "BN_Show"},
      {[] { NetCallerAPI::BN_Show(NetCallerBannerPlacement::TopLeft); }, "BN_Show"},
      {[] { EXPECT_FALSE(NetCallerAPI::BN_ActivateView()); }, "BN_ActivateView"},
      {[] { NetCallerAPI::Mrec_Show(); }, "Mrec_Show"},
      {[] { NetCallerAPI::Mrec_UpdatePos(2); }, "Mrec_UpdatePos"},
      {[] { EXPECT_FALSE(NetCallerAPI::PU_AbleToShow("pu_splash")); }, "PU_AbleToShow"},
      {[] { NetCallerAPI::CL_Hide(); }, "CL_Hide"},
      {[] { EXPECT_FALSE(NetCallerAPI::AdmobMediation_IsInitComplete()); }, ""},
      {[] { EXPECT_FALSE(NetCallerAPI::RemoteConfig_IsFetchComplete()); }, ""},
      {[] { EXPECT_FALSE(NetCallerAPI::RW_AbleToShow()); }, ""},
      {[] { EXPECT_FALSE(NetCallerAPI::RW_IgnoreAd()); }, ""},
      {[] { EXPECT_FALSE(NetCallerAPI::BN_AbleToShowAt(NetCallerBannerPlacement::FullTop)); }, ""},
      {[] { EXPECT_EQ(NetCallerAPI::Mrec_GetSize(), engine::Vector2()); }, ""},
      {[] { EXPECT_FALSE(NetCallerAPI::CL_AbleToShow()); }, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.warnedName);
    // Without this, a warning from an earlier row would still be in the list compared below.
    log.Clear();
    row.call();
    if (row.warnedName.empty()) {
      // Silent means no message of any log type, not just no warning.
      EXPECT_THAT(log.Messages(), IsEmpty());
    } else {
      EXPECT_THAT(Warnings(), ElementsAre(std::string(kNotBound) + row.warnedName));
    }
  }
  EXPECT_EQ(actions, 0);  // the facade never runs a completion or reward action itself
}

TEST_F(NetCallerApiTest, EarlySubscriptionsWaitOncePerHandlerAndAreReplayedByTheBind) {
  int notices = 0;
  // The key is the handler's identity: subscribing twice with the same key leaves the waiting
  // count at 1.
  auto notice = BreakAdNotice(engine::HandlerKey::Unique(), [&](std::string, int) { ++notices; });
  NetCallerAPI::BreakAd_SubNotifyBeforeShow(notice);
  NetCallerAPI::BreakAd_SubNotifyBeforeShow(notice);
  EXPECT_EQ(NetCallerAPI::PendingBreakAdNotifyBeforeShowCount(), 1u);

  auto complete = KeyedAction(engine::HandlerKey::Unique(), [] {});
  NetCallerAPI::AL_SubOnAdComplete(complete);
  // Cancelling before the bind takes the handler out of the waiting list itself, so there is
  // nothing left to replay.
  NetCallerAPI::AL_UnsubOnAdComplete(complete);
  EXPECT_EQ(NetCallerAPI::PendingALOnAdCompleteCount(), 0u);
  NetCallerAPI::RemoteConfig_SubAllJsonsComplete(KeyedAction());  // an empty handler is ignored
  EXPECT_EQ(NetCallerAPI::PendingRemoteConfigAllJsonsCompleteCount(), 0u);

  CreateHub();
  // The bind inside CreateHub replays the waiting list, and the single AddNotice shows that the
  // double subscription reached the channel once.
  EXPECT_THAT(journal, ElementsAre("FA.AddNotice"));
  EXPECT_EQ(NetCallerAPI::PendingBreakAdNotifyBeforeShowCount(), 0u);
  ASSERT_EQ(fa->notices.size(), 1u);
  // Calls what the channel stored, to prove that the subscribed function arrived and not just its
  // key.
  fa->notices[0].fn("fa10_gea", 5);
  EXPECT_EQ(notices, 1);

  // While the hub's delegates are empty, subscriptions wait again for the next bind.
  NetHubLocator::Hub()->ClearAllDelegates();
  // Cleared so that the AddNotice of the first bind is not taken for one of the second.
  journal.clear();
  auto later = BreakAdNotice(engine::HandlerKey::Unique(), [&](std::string, int) { ++notices; });
  NetCallerAPI::BreakAd_SubNotifyBeforeShow(later);
  EXPECT_EQ(NetCallerAPI::PendingBreakAdNotifyBeforeShowCount(), 1u);
  EXPECT_THAT(journal, IsEmpty());
  // Replays only what is waiting. The first handler is already in the channel and is not added
  // again, so the journal gets one entry, for later.
  NetEventsBinder::Bind();
  EXPECT_EQ(NetCallerAPI::PendingBreakAdNotifyBeforeShowCount(), 0u);
  EXPECT_THAT(journal, ElementsAre("FA.AddNotice"));
  // Both removals now pass through the bound delegate, and the channel ends up empty only if each
  // key matches the entry it was added with.
  NetCallerAPI::BreakAd_UnsubNotifyBeforeShow(later);

  NetCallerAPI::BreakAd_UnsubNotifyBeforeShow(notice);
  EXPECT_TRUE(fa->notices.empty());
}

TEST_F(NetCallerApiTest, BoundOperationsReachTheirChannelWithTheirArguments) {
  CreateHub();
  journal.clear();
  int done = 0;
  EXPECT_FALSE(NetCallerAPI::FA_Show("fa4_mb", [&] { ++done; }));
  EXPECT_EQ(done, 1);  // the channel's refusal ran it, once
  fa->showResult = true;
  EXPECT_TRUE(NetCallerAPI::FA_AbleToShow("fa0_ms"));
  NetCallerAPI::FA_InitManually("g1");
  NetCallerAPI::FA_ForceInit("g2");
  NetCallerAPI::FA_StopBreakAd();
  NetCallerAPI::set_RW_IgnoreAd(true);
  // The getter has its own hub delegate and writes nothing to the journal, so the expected list
  // holds a single RW.IgnoreAd entry, from the setter.
  EXPECT_TRUE(NetCallerAPI::RW_IgnoreAd());
  int rewards = 0;
  EXPECT_TRUE(NetCallerAPI::RW_Show("shop", [&] { ++rewards; }));
  EXPECT_EQ(rewards, 1);
  NetCallerAPI::RW_InitManually();
  EXPECT_THAT(journal, ElementsAre("FA.Show fa4_mb", "FA.AbleToShow fa0_ms", "FA.InitManually g1",
                                   "FA.ForceInitManually g2", "FA.StopBreakAd", "RW.IgnoreAd=True", "RW.Show shop",
                                   "RW.InitManually"));
  // A bound operation whose channel (or remote configuration) the scene lacks says so.
  log.Clear();
  // CreateHub sets only the FA and RW channels and starts no remote configuration. These calls
  // therefore get past the facade and are turned down by the forwarders, hence the other prefix.
  EXPECT_EQ(NetCallerAPI::RemoteConfig_GetCustom("custom_config"), "");
  EXPECT_FALSE(NetCallerAPI::BN_ActivateView());
  EXPECT_THAT(Warnings(), ElementsAre("[NetEventsBinder] RemoteConfig missing. Ignored: RemoteConfig_GetCustom",
                                      "[NetEventsBinder] Channel missing. Ignored: BN_ActivateView"));
}

TEST_F(NetCallerApiTest, ForwardersAnswerNeutrallyOnceTheAdsHubIsGone) {
  AdsLogic* hub = CreateHub();
  // Destroying the object leaves the hub's delegates in place, so the calls below still pass the
  // facade and it is the forwarder that finds no AdsLogic.
  engine::Object::DestroyImmediate(hub->gameObject());
  log.Clear();
  int done = 0;
  EXPECT_FALSE(NetCallerAPI::FA_Show("fa0_ms", [&] { ++done; }));
  EXPECT_FALSE(NetCallerAPI::RW_AbleToShow());
  EXPECT_EQ(done, 0);
  // RW_AbleToShow warns here although it is silent before the bind: that silence is the facade's,
  // while the channel forwarders warn whenever their target is missing.
  EXPECT_THAT(Warnings(), ElementsAre("[NetEventsBinder] AdsLogic missing. Ignored: FA_Show",
                                      "[NetEventsBinder] AdsLogic missing. Ignored: RW_AbleToShow"));
}

TEST_F(NetCallerApiTest, TheBindMarksTheHubAndClearingEmptiesIt) {
  CreateHub();
  // A second bind on top of the one CreateHub caused, so the count must read 2.
  NetEventsBinder::Bind();
  NetEventsHub* hub = NetHubLocator::Hub();
  EXPECT_TRUE(hub->IsBound());
  EXPECT_EQ(hub->BoundBy(), "AdsLogic");
  EXPECT_EQ(hub->BindCount(), 2);
  // Checks the shape only: date, T, time, exactly seven fractional digits and a closing Z.
  EXPECT_TRUE(std::regex_match(hub->LastBindTimeUtc(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}Z)")))
      << hub->LastBindTimeUtc();
  EXPECT_TRUE(hub->FA_Show && hub->RW_Show && hub->LogEvent && hub->SetUserProperty);

  const std::string time = hub->LastBindTimeUtc();
  hub->ClearAllDelegates();
  EXPECT_FALSE(hub->IsBound());
  EXPECT_EQ(hub->BoundBy(), "");
  // Clearing drops the delegates and the binder's name but keeps the count and the time of the
  // last bind.
  EXPECT_EQ(hub->BindCount(), 2);
  EXPECT_EQ(hub->LastBindTimeUtc(), time);
  EXPECT_FALSE(hub->FA_Show || hub->RW_Show || hub->LogEvent || hub->SetUserProperty);
}

TEST_F(NetCallerApiTest, AnalyticsFollowTheSettingsFlagWhileUserPropertiesAlwaysGoOut) {
  CreateHub();
  log.Clear();
  NetCallerAPI::LogEvent("garage_open");
  NetTrackingSystem::ShowSystemEntry(Channel::ForceAd, "fa0Ms");
  NetCallerAPI::SetUserProperty("user_network", "organic");
  EXPECT_THAT(analytics.events, IsEmpty());
  EXPECT_THAT(analytics.properties, ElementsAre("user_network=organic"));
  // With sending off, events go to empty functions, so neither the recorder nor the log sees them.
  EXPECT_THAT(log.Messages(), IsEmpty());

  // The set-up object's refresh re-routes without a new bind.
  NetConfigsSO::Ins()->tracking_SendToFirebase = true;
  // Changing the flag alone has no effect, because the routing reads it only when it is
  // configured. This refresh runs the installed hook, which configures it again.
  TARN_SETUP::RefreshRuntimeDebugState();
  NetCallerAPI::LogEvent("garage_open");
  NetCallerAPI::LogEvent("car_bought", AnalyticsParameters{platform::Parameter("car", 3)});
  NetTrackingSystem::ShowSystemEntry(Channel::ForceAd, "fa0Ms");
  // garage_open was logged twice but appears once: events dropped while the flag was off are not
  // kept for later. The last name comes through the tracking system's own emitter, not through the
  // hub.
  EXPECT_THAT(analytics.events, ElementsAre("garage_open", "car_bought", "ad_sy_fa_sh_fa0Ms"));
  EXPECT_EQ(NetHubLocator::Hub()->BindCount(), 1);
}

TEST_F(NetCallerApiTest, BannerSlotsOutsideOneToFiveMeanFullBottom) {
  // 0 and 6 sit just outside the valid range, and -1 catches a check that tests the upper bound
  // alone.
  const std::vector<std::pair<int, BannerPlacement>> cases = {
      {0, BannerPlacement::FullBottom}, {1, BannerPlacement::FullTop},    {2, BannerPlacement::TopLeft},
      {3, BannerPlacement::TopRight},   {4, BannerPlacement::BottomLeft}, {5, BannerPlacement::BottomRight},
      {6, BannerPlacement::FullBottom}, {-1, BannerPlacement::FullBottom}};
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(NetEventsBinder::ToBannerPlacement(static_cast<NetCallerBannerPlacement>(value)), expected) << value;
}

}  // namespace
}  // namespace tarn
