/*
 * Drives the collapsible channel against a scripted group and checks the calls the group receives,
 * the tracked events and the debug text. Each test starts the channel with a small JSON record,
 * acts through the channel or the facade, then reads the group's counters. Tests flip the group's
 * loaded flag to separate showing from being able to show.
 */
#include "framework/ads/channels/collap_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ads/channels/single_slot_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::HasSubstr;

constexpr const char* kAuto = R"({"collapChannel": {"isEnabled": true}})";
// With autoInit off, the channel does not initialise the group by itself, so a test can count its
// own call.
constexpr const char* kManual = R"({"collapChannel": {"isEnabled": true, "autoInit": false}})";

// The collapsible banner channel over a scripted collapsible group.
class CollapChannelTest : public SingleSlotChannelTest {
 protected:
  CollapChannelTest() : SingleSlotChannelTest(kCollapSlot) {}
};

TEST_F(CollapChannelTest, ShowGoesToTheCoreWithoutALoadCheck) {
  Start(kAuto);
  group.loaded = false;
  EXPECT_FALSE(cl->AbleToShow());
  cl->Show();
  EXPECT_EQ(group.shownPositions.size(), 1u);
  EXPECT_TRUE(log.Contains("[sys][format_cl] Show CallCore CL_ShowAd"));
  group.loaded = true;
  EXPECT_TRUE(cl->AbleToShow());
  cl->Hide();
  EXPECT_EQ(group.hideCalls, 1);
  // One event for the show and one for the hide; the AbleToShow queries track nothing.
  EXPECT_EQ(tracked.size(), 2u);
  EXPECT_EQ(tracked[0], "ad_sy_cl_sh_clDef");
  EXPECT_EQ(tracked[1], "ad_sy_cl_hid_clDef");
}

TEST_F(CollapChannelTest, EveryFacadeOperationReachesTheChannel) {
  Start(kManual);
  NetCallerAPI::CL_InitManually();
  NetCallerAPI::CL_Show();
  NetCallerAPI::CL_Hide();
  EXPECT_TRUE(NetCallerAPI::CL_AbleToShow());
  group.loaded = false;
  EXPECT_FALSE(NetCallerAPI::CL_AbleToShow());
  // The single call comes from CL_InitManually, as kManual turns the automatic start off.
  EXPECT_EQ(group.initializeCalls, 1);
  EXPECT_EQ(group.shownPositions.size(), 1u);
  EXPECT_EQ(group.hideCalls, 1);
}

TEST_F(CollapChannelTest, DebugInfoShowsTheRecordAndTheCoreAndSurvivesAFailingGroup) {
  // No Start yet, so both record and core are null and each null branch prints.
  CreateViewRoot();
  EXPECT_THAT(cl->GetDebugInfo(), HasSubstr("-- Core (AdsCore) --\ncore: (null)\n"));
  EXPECT_THAT(cl->GetDebugInfo(),
              HasSubstr("-- Configs --\nisEnabled: (null)\n\n-- Runtime --\nIsDisable: True\ncoreNull: True\n"
                        "AutoInit: (configs null)\n"));
  Start(kManual);
  EXPECT_THAT(cl->GetDebugInfo(), HasSubstr("AutoInit: False\n\n-- Core (AdsCore) --\nCL_IsLoaded: True\nAbleToShow: True\n"
                                            "\n-- Public API --\nInitManually()\nShow()\nHide()\nAbleToShow (bool)\n"));
  EXPECT_EQ(cl->GetDebugGroup(), "FakeRectGroup collap");

  // Replaces the group with one whose queries throw; the report must still finish.
  ThrowingRectGroup failing(group.identity());
  core->clGroup = &failing;
  EXPECT_THAT(cl->GetDebugInfo(), HasSubstr("CL_IsLoaded: False\nAbleToShow: False\n"));
}

}  // namespace
}  // namespace tarn::testing
