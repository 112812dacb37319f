/*
 * Tests the core without mediation from two sides: the exact flow-log lines and event count of its
 * start-up, and the empty answers it gives when asked for groups, readiness or a show.
 */
#include "framework/ads/api/ads_core_default.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/ads/api/net_event_system.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The no-op core with the flow log fully on.
class AdsCoreDefaultTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // Settings are written before the log is cleared, so nothing logged up to then can appear in
    // the exact message list compared later.
    assets.WriteSettings(DebugPreset::FullDebug);
    log.Clear();
  }
  testing::ScopedAssetFolder assets;
  AdsCoreDefault core;
};

TEST_F(AdsCoreDefaultTest, StartUpRaisesTheReadyEventInsideItsFlow) {
  int raised = 0;
  // The subscriber logs a line of its own, which reveals the flow that is current while the event
  // is raised.
  engine::Subscription sub = NetEventSystem::OnAdCoreInitCompleted().Subscribe([&] {
    ++raised;
    NetFlowDebugSystem::Log(Layer::sys, Module::format_rw, "Init Auto");
  });
  core.InitStats("{\"é\":1}");
  core.InitializeMediation();
  // The second call is deliberate: the event must be raised again, under a new flow number.
  core.InitializeMediation();
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(core.DebugRecheckLogic(), "DefaultCore: No real mediation.");
  EXPECT_THAT(log.Messages(),
              ElementsAre("[adcore][adcore] InitStats core=adcore_default_editor len=7 #F1",
                          "[adcore][adcore] Result DefaultCore (no-op) #F1",
                          "[adcore][adcore] InitializeMediation core=adcore_default_editor #F2",
                          "[sys][format_rw] Init Auto #F2", "[adcore][adcore] Emit OnAdCoreInitCompleted #F2",
                          "[adcore][adcore] InitializeMediation core=adcore_default_editor #F3",
                          "[sys][format_rw] Init Auto #F3", "[adcore][adcore] Emit OnAdCoreInitCompleted #F3",
                          "[adcore][adcore] DebugRecheckLogic core=adcore_default_editor #F4",
                          "[adcore][adcore] Result DefaultCore: No real mediation. #F4"));
}

TEST_F(AdsCoreDefaultTest, ResolvesNothing) {
  EXPECT_EQ(core.AdCoreName(), "adcore_default_editor");
  EXPECT_EQ(core.FA_GroupByPos("fa0_ms"), "");
  EXPECT_EQ(core.FA_GetListGroup(), std::nullopt);
  // The position asks for showing and auto-init, so an empty answer comes from the core and not
  // from an empty configuration.
  const AdSystemConfigs doc = AdSystemConfigs::Parse(
      R"({"forceAdChannel":{"positionConfigs":[{"positionName":"fa0_ms","canShow":true,"autoInit":true}]}})");
  // The names arrive as a plain vector and are wrapped here; the matcher then wants a present but
  // empty list, whereas FA_GetListGroup has no list at all.
  const std::optional<std::vector<std::string>> autoInit = core.FA_GetAutoInitGroupNames(&doc.forceAdChannel);
  EXPECT_THAT(autoInit, ::testing::Optional(IsEmpty()));
  EXPECT_EQ(core.PU_GetListGroup(), std::nullopt);
  EXPECT_THAT(core.PU_GetAutoInitGroupNames(nullptr), IsEmpty());
  EXPECT_FALSE(core.RW_GetReady());
  EXPECT_FALSE(core.Mrec_IsLoaded());
  EXPECT_FALSE(core.FA_ShowAd("", "fa0_ms"));
}

}  // namespace
}  // namespace tarn
