/*
 * Checks how the bus calls and drops handlers, and in what order a full-screen show raises its
 * events around its completion action. The first test invokes one event directly; the second lets
 * a fake group raise them and collects events and completions in one list.
 */
#include "framework/ads/api/net_event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/statics.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;

// A clean engine, so the bus starts empty.
class NetEventSystemTest : public testsupport::EngineTest {};

TEST_F(NetEventSystemTest, HandlersRunInOrderEachWithItsOwnCopyUntilTheirSubscriptionEnds) {
  NetEventSystem::OnFsDisplayed().Invoke(AdInfo{});  // nobody listens: nothing happens
  std::vector<std::string> seen;
  engine::Subscription first = NetEventSystem::OnFsDisplayed().Subscribe([&](AdInfo info) {
    seen.push_back("first:" + info.pos);
    // Changes only this handler's copy, so the second one still records fa4_mb.
    info.pos = "changed";
  });
  {
    engine::Subscription second =
        NetEventSystem::OnFsDisplayed().Subscribe([&](AdInfo info) { seen.push_back("second:" + info.pos); });
    AdInfo info;
    info.pos = "fa4_mb";
    NetEventSystem::OnFsDisplayed().Invoke(info);
  }
  AdInfo later;
  later.pos = "fa0_ms";
  // The second subscription ended with the block above, so only the first handler hears this.
  NetEventSystem::OnFsDisplayed().Invoke(later);
  EXPECT_THAT(seen, ElementsAre("first:fa4_mb", "second:fa4_mb", "first:fa0_ms"));

  // The first subscription is still held here, so it is the reset that leaves the event without
  // listeners.
  engine::Statics::ResetAll();
  EXPECT_FALSE(NetEventSystem::OnFsDisplayed().HasListeners());
}

TEST_F(NetEventSystemTest, AShowDeliversItsEventsAndCompletionInTheirOrder) {
  std::vector<std::string> order;
  engine::SubscriptionBag subs;
  subs += NetEventSystem::OnFsBeforeOpen().Subscribe([&](AdInfo) { order.push_back("BeforeOpen"); });
  subs += NetEventSystem::OnFsDisplayed().Subscribe([&](AdInfo) { order.push_back("Displayed"); });
  subs += NetEventSystem::OnFsClosed().Subscribe([&](AdInfo) { order.push_back("Closed"); });
  subs += NetEventSystem::OnFsShowFailed().Subscribe([&](AdInfo) { order.push_back("ShowFailed"); });
  testing::FakeFSGroup group;
  ASSERT_TRUE(group.Show("fa0_ms", {}, [&] { order.push_back("complete"); }));
  group.DisplayAndClose();
  ASSERT_TRUE(group.Show("fa0_ms", {}, [&] { order.push_back("complete"); }));
  group.FailShow();
  // The closed show completes after Closed. The failed one raises neither Displayed nor Closed,
  // and completes before ShowFailed.
  EXPECT_THAT(order, ElementsAre("BeforeOpen", "Displayed", "Closed", "complete", "BeforeOpen", "complete",
                                 "ShowFailed"));
}

}  // namespace
}  // namespace tarn
