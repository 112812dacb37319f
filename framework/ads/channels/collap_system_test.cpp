#include "framework/ads/channels/collap_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ads/channels/view_channels_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kAuto = R"({"collapChannel": {"isEnabled": true}})";
constexpr const char* kManual = R"({"collapChannel": {"isEnabled": true, "autoInit": false}})";
constexpr const char* kOff = R"({"collapChannel": {"isEnabled": false}})";

// The collapsible banner channel over a scripted collapsible group.
class CollapChannelTest : public ViewChannelsTest {
 protected:
  CollapChannelTest() { Script(); }

  void Script() {
    group = FakeRectGroup();
    group.identity().name = "collap";
    group.identity().id = "collap_unit";
    group.identity().adtype = "Collap";
    group.identity().trackingAdType = GroupAdType::Collap;
    core->clGroup = &group;
  }

  FakeRectGroup group;
};

TEST_F(CollapChannelTest, TheReadinessEventStartsTheGroupAndManualInitIsThenRejected) {
  StartKeepingTrace(kAuto);
  EXPECT_TRUE(log.Contains("[sys][format_cl] Setup core=True enable=True"));
  EXPECT_TRUE(log.Contains("[sys][format_cl] Init Auto CallCore CL_Initialize"));
  EXPECT_EQ(group.initializeCalls, 1);
  EXPECT_THAT(TrackedOf("cl"), ElementsAre("ad_sy_cl_rq"));

  tracked.clear();
  cl->InitManually();
  EXPECT_TRUE(log.Contains("[sys][format_cl] InitManually Rejected AutoInit=true"));
  EXPECT_THAT(tracked, IsEmpty());
  EXPECT_EQ(group.initializeCalls, 1);
}

TEST_F(CollapChannelTest, WithoutAutoInitTheEventSkipsAndManualInitStartsTheGroup) {
  StartKeepingTrace(kManual);
  EXPECT_TRUE(log.Contains("[sys][format_cl] Init Auto Skip AutoInit=false"));
  EXPECT_THAT(TrackedOf("cl"), IsEmpty());
  EXPECT_EQ(group.initializeCalls, 0);

  tracked.clear();
  cl->InitManually();
  EXPECT_TRUE(log.Contains("[sys][format_cl] InitManually CallCore CL_Initialize"));
  EXPECT_THAT(tracked, ElementsAre("ad_sy_cl_rq"));
  EXPECT_EQ(group.initializeCalls, 1);
}

TEST_F(CollapChannelTest, ADisabledChannelBlocksInitAndShowButStillHides) {
  struct Case {
    const char* doc;
    const char* initLine;
  };
  const Case cases[] = {
      {kOff, "[sys][format_cl] Init Auto Blocked IsDisable=true"},
      {R"({"collapChannel": {"isEnabled": false, "autoInit": false}})", "[sys][format_cl] Init Auto Skip AutoInit=false"},
      {"", "[sys][format_cl] Init Auto Blocked IsDisable=true"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    Restart();
    Script();
    StartKeepingTrace(c.doc);
    EXPECT_TRUE(log.Contains(c.initLine));
    tracked.clear();
    cl->Show();
    EXPECT_TRUE(log.Contains("[sys][format_cl] Show Blocked IsDisable=true"));
    EXPECT_THAT(tracked, ElementsAre("ad_sy_cl_sh_clDef", "ad_sy_cl_sh_clDef_n_cfg"));
    EXPECT_FALSE(cl->AbleToShow()) << "loaded, but the channel is off";
    cl->Hide();
    EXPECT_EQ(group.initializeCalls, 0);
    EXPECT_THAT(group.shownPositions, IsEmpty());
    EXPECT_EQ(group.hideCalls, 1);
    EXPECT_TRUE(log.Contains("[sys][format_cl] Hide CallCore CL_HideAd"));
  }
}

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
  EXPECT_EQ(group.initializeCalls, 1);
  EXPECT_EQ(group.shownPositions.size(), 1u);
  EXPECT_EQ(group.hideCalls, 1);
}

TEST_F(CollapChannelTest, BeforeSetupAndAfterTheCoreIsGoneEveryOperationIsGuarded) {
  CreateViewRoot();
  cl->Show();
  cl->Hide();
  EXPECT_TRUE(log.Contains("[sys][format_cl] Show Blocked IsDisable=true"));
  EXPECT_FALSE(cl->AbleToShow());
  EXPECT_EQ(cl->GetDebugGroup(), "Collap core = null (mediation not initialized yet)");
  EXPECT_THAT(cl->GetDebugInfo(), HasSubstr("-- Core (AdsCore) --\ncore: (null)\n"));

  Start(kManual);
  core.reset();
  log.Clear();
  const std::string coreMissing = "core=null (channel not set up, or the ad core is gone)";
  cl->InitManually();
  cl->Show();
  cl->Hide();
  EXPECT_FALSE(cl->AbleToShow());
  for (const char* title : {"InitManually Blocked ", "Show Blocked ", "Hide Blocked ", "AbleToShow Blocked "})
    EXPECT_TRUE(log.Contains(std::string("[sys][format_cl] ") + title + coreMissing)) << title;
  EXPECT_EQ(group.initializeCalls + group.hideCalls, 0);
  EXPECT_THAT(group.shownPositions, IsEmpty());
}

TEST_F(CollapChannelTest, DebugInfoShowsTheRecordAndTheCoreAndSurvivesAFailingGroup) {
  CreateViewRoot();
  EXPECT_THAT(cl->GetDebugInfo(),
              HasSubstr("-- Configs --\nisEnabled: (null)\n\n-- Runtime --\nIsDisable: True\ncoreNull: True\n"
                        "AutoInit: (configs null)\n"));
  Start(kManual);
  EXPECT_THAT(cl->GetDebugInfo(), HasSubstr("AutoInit: False\n\n-- Core (AdsCore) --\nCL_IsLoaded: True\nAbleToShow: True\n"
                                            "\n-- Public API --\nInitManually()\nShow()\nHide()\nAbleToShow (bool)\n"));
  EXPECT_EQ(cl->GetDebugGroup(), "FakeRectGroup collap");

  ThrowingRectGroup failing(group.identity());
  core->clGroup = &failing;
  EXPECT_THAT(cl->GetDebugInfo(), HasSubstr("CL_IsLoaded: False\nAbleToShow: False\n"));
}

}  // namespace
}  // namespace tarn::testing
