/*
 * Runs the MREC channel over a scripted group and compares what the group recorded with the log
 * lines and tracking events. A test starts the channel with a JSON document, sets the group's
 * answers, and then calls the channel directly or through the NetCallerAPI facade. Two tests also
 * look at the channel before mediation has started.
 */
#include "framework/ads/channels/mrec_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/ads/channels/single_slot_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Leaves autoInit out. The facade test uses kManual instead, so that the single initialise call it
// counts comes from Mrec_InitManually.
constexpr const char* kAuto = R"({"mrecChannel": {"isEnabled": true}})";
constexpr const char* kManual = R"({"mrecChannel": {"isEnabled": true, "autoInit": false}})";

// The MREC channel over a scripted MREC group.
class MrecChannelTest : public SingleSlotChannelTest {
 protected:
  MrecChannelTest() : SingleSlotChannelTest(kMrecSlot) {}
};

TEST_F(MrecChannelTest, PositionsPassUnchangedAndNeverShowTheAd) {
  Start(kAuto);
  mrec->UpdatePos(6);
  // 9 lies outside the presets 0..6 and must still arrive as 9, because the channel does not
  // correct positions.
  mrec->UpdatePos(9);
  mrec->UpdatePos(root, nullptr);
  // The scripted group records a placement by target as -1, here and in the facade test.
  EXPECT_THAT(group.mrecPositions, ElementsAre(6, 9, -1));
  EXPECT_TRUE(log.Contains("[sys][format_mrec] UpdatePos(int) adPosition=6"));
  EXPECT_TRUE(log.Contains("[sys][format_mrec] UpdatePos CallCore Mrec_UpdatePos(6)"));
  EXPECT_TRUE(log.Contains("[sys][format_mrec] UpdatePos(target) target=True camera=False"));
  EXPECT_TRUE(log.Contains("[sys][format_mrec] UpdatePos CallCore Mrec_UpdatePos(targetObj,camera)"));
  EXPECT_THAT(group.activatedPositions, IsEmpty());
  EXPECT_THAT(tracked, IsEmpty());
}

TEST_F(MrecChannelTest, ShowIsActivateViewAndAnswersFollowTheGroup) {
  Start(kAuto);
  group.loaded = false;
  EXPECT_FALSE(mrec->AbleToShow());
  group.loaded = true;
  EXPECT_TRUE(mrec->AbleToShow());

  EXPECT_TRUE(mrec->ActivateView());
  // The group now refuses, yet the request still reaches it and is tracked. That is why three
  // activations and three equal events are expected below, although only the first call returned
  // true.
  group.activateResult = false;
  EXPECT_FALSE(mrec->ActivateView());
  mrec->Show();
  EXPECT_EQ(group.activatedPositions.size(), 3u);
  EXPECT_TRUE(log.Contains("[sys][format_mrec] Show(alias) ActivateView"));
  EXPECT_TRUE(log.Contains("[sys][format_mrec] ActivateView CallCore Mrec_ActivateView"));
  EXPECT_THAT(tracked, ElementsAre("ad_sy_mr_act_mrDef", "ad_sy_mr_act_mrDef", "ad_sy_mr_act_mrDef"));

  group.mrecSize = {300, 250};
  EXPECT_EQ(mrec->GetSize(), engine::Vector2(300, 250));
  mrec->Hide();
  EXPECT_EQ(group.hideCalls, 1);
  EXPECT_TRUE(log.Contains("[sys][format_mrec] Hide CallCore Mrec_HideAd"));
}

TEST_F(MrecChannelTest, EveryFacadeOperationReachesTheChannel) {
  Start(kManual);
  NetCallerAPI::Mrec_InitManually();
  // From here on the calls use the static facade, so the group's counters prove that each one is
  // wired to this channel.
  NetCallerAPI::Mrec_UpdatePos(6);
  NetCallerAPI::Mrec_UpdatePos(root, nullptr);
  NetCallerAPI::Mrec_Show();
  EXPECT_TRUE(log.Contains("[sys][format_mrec] ActivateView call"));
  EXPECT_FALSE(log.Contains("Show(alias)")) << "the facade's show is ActivateView itself";
  group.activateResult = false;
  EXPECT_FALSE(NetCallerAPI::Mrec_ActivateView());
  NetCallerAPI::Mrec_Hide();
  group.mrecSize = {300, 250};
  EXPECT_EQ(NetCallerAPI::Mrec_GetSize(), engine::Vector2(300, 250));
  EXPECT_TRUE(NetCallerAPI::Mrec_AbleToShow());
  EXPECT_EQ(group.initializeCalls, 1);
  EXPECT_THAT(group.mrecPositions, ElementsAre(6, -1));
  // One activation comes from Mrec_Show and one from Mrec_ActivateView; the refused one counts
  // too.
  EXPECT_EQ(group.activatedPositions.size(), 2u);
  EXPECT_EQ(group.hideCalls, 1);
}

TEST_F(MrecChannelTest, BeforeSetupTheSizeIsZero) {
  // Creates the channel without setting it up, so it has no core and GetSize falls back to the
  // default vector.
  CreateViewRoot();
  EXPECT_EQ(mrec->GetSize(), engine::Vector2());
}

TEST_F(MrecChannelTest, DebugInfoReadsTheCoreAndSurvivesAFailingGroup) {
  CreateViewRoot();
  // A missing record prints as (null), which tells it apart from a record that is switched off.
  EXPECT_THAT(mrec->GetDebugInfo(), HasSubstr("-- Configs --\nisEnabled: (null)\n"));
  EXPECT_THAT(mrec->GetDebugInfo(), HasSubstr("coreNull: True\nMrec_IsLoaded: False\nAbleToShow: False\n"
                                              "SizeWorld(px): (0.00, 0.00)\n"));

  StartMediation(kAuto);
  group.mrecSize = {320.5f, 50};
  EXPECT_THAT(mrec->GetDebugInfo(),
              HasSubstr("IsDisable: False\ncoreNull: False\nMrec_IsLoaded: True\nAbleToShow: True\n"
                        "SizeWorld(px): (320.50, 50.00)\n"));
  EXPECT_EQ(mrec->GetDebugGroup(), "FakeRectGroup mrec_main");

  // Its queries throw, so this covers both catch blocks: the load state falls back to False and
  // the size to zero, and AbleToShow follows the load state.
  ThrowingRectGroup failing(group.identity());
  core->mrecGroup = &failing;
  EXPECT_THAT(mrec->GetDebugInfo(), HasSubstr("Mrec_IsLoaded: False\nAbleToShow: False\nSizeWorld(px): (0.00, 0.00)"));
}

}  // namespace
}  // namespace tarn::testing
