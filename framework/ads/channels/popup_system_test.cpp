/*
 * Exercises the pop-up channel with three fake groups behind a scripted core. The fixture wires
 * placements to groups; a test then starts the channel with a JSON document, calls it directly or
 * through the facade, and checks the groups' counters, the log and the tracking events. Two tables
 * cover the readiness event and the show gates. Layout tests build a real canvas and target and
 * replace the display density, while the later tests take the core away or let a group throw.
 */
#include "framework/ads/channels/popup_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/ads/api/pu_layout.h"
#include "framework/ads/channels/view_channels_test_fixture.h"
#include "platform/android/android_runtime.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Two placements served by "pu_home" and one switched off, served by "pu_off".
constexpr const char* kDoc = R"({"popupChannel": {"isEnabled": true, "positionConfigs": [
    {"positionName": "pu_home", "isEnabled": true, "autoInit": true},
    {"positionName": "pu_intro", "isEnabled": true},
    {"positionName": "pu_off", "isEnabled": false},
    {"positionName": "pu_twice", "isEnabled": false},
    {"positionName": "pu_twice", "isEnabled": true}]}})";
// Only the channel is switched off here; its placement stays enabled, so a refusal under this
// document is the channel's doing.
constexpr const char* kOff = R"({"popupChannel": {"isEnabled": false, "positionConfigs": [
    {"positionName": "pu_home", "isEnabled": true}]}})";

// The display density as the Android bridge reports it.
struct FixedDensity : platform::IAndroidRuntime {
  // Tests overwrite this value between calls to change the density the channel reads.
  float value = 2.f;
  float CurrentActivityDisplayDensity() override { return value; }
  std::string SecureAndroidId() override { return {}; }
  std::string SimCountryIso() override { return {}; }
  std::string NetworkCountryIso() override { return {}; }
};

// The pop-up channel over scripted pop-up groups, with a 600 x 500 px target on a full-screen canvas.
class PopupChannelTest : public ViewChannelsTest {
 protected:
  // Wires everything before the channel starts. The core's tables, not the document, decide which
  // group serves a placement, so a test can ask for a placement that one side knows and the other
  // does not.
  PopupChannelTest() {
    for (auto* g : {&home, &intro, &off}) {
      g->identity().adtype = "PopUp";
      g->identity().trackingAdType = GroupAdType::Popup;
    }
    // These names are also the keys of the core's group table below, and the two have to match.
    home.identity().name = "pu_home_grp";
    intro.identity().name = "pu_intro_grp";
    off.identity().name = "pu_off_grp";
    core->puGroups = {{"pu_home_grp", &home}, {"pu_intro_grp", &intro}, {"pu_off_grp", &off}};
    // "pu_twice" shares the intro group, and "pu_unknown" from the show table is left out on
    // purpose.
    core->puGroupByPos = {{"pu_home", "pu_home_grp"},
                          {"pu_intro", "pu_intro_grp"},
                          {"pu_off", "pu_off_grp"},
                          {"pu_twice", "pu_intro_grp"}};
  }

  PULayout* MakeLayout() {
    // The density can be read only on Android, so the platform is switched before any layout is
    // used; on another platform UpdatePos would refuse with a density of 0.
    engine::Application::set_platform(engine::RuntimePlatform::Android);
    densityUse = platform::AndroidRuntime::Use(density);
    engine::Screen::Configure(1080, 1920, 320);
    engine::GameObject* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    engine::GameObject* targetObject =
        engine::GameObject::CreateWith<engine::RectTransform>("Target", canvasObject->transform());
    auto* target = static_cast<engine::RectTransform*>(targetObject->transform());
    // With the 1080 x 1920 screen these numbers give round results: the centre is 0.5 + 270 / 1080
    // = 0.75 across and 0.5 - 480 / 1920 = 0.25 up, and 600 x 500 px is 300 x 250 dp at the
    // default density of 2.
    target->set_sizeDelta({600, 500});
    target->set_anchoredPosition({270, -480});
    auto* layout = targetObject->AddComponent<PULayout>();
    layout->set_Canvas(canvas);
    layout->set_Target(target);
    return layout;
  }

  // Searches the core's recorded calls for the exact lookup of this placement. It shows that the
  // core was asked even when no group was touched afterwards.
  bool Asked(std::string_view pos) const {
    const std::string call = "PU_GroupByPos:" + std::string(pos);
    return std::find(CoreCalls().begin(), CoreCalls().end(), call) != CoreCalls().end();
  }

  FakeRectGroup home, intro, off;
  FixedDensity density;
  // Keeps the replaced density in force for the whole test. It is declared after density and so
  // destroyed before it, which ends the replacement while the object still exists.
  engine::Subscription densityUse;
};

TEST_F(PopupChannelTest, TheReadinessEventStartsTheCoresAutoInitGroupsSkippingEmptyNames) {
  // The empty name stands between two real ones, so the test also proves that the loop continues
  // after skipping it.
  core->puAutoInitGroups = {"pu_home_grp", "", "pu_intro_grp"};
  // Keeps the log and the events of the start itself, which are what this test checks; after a
  // plain Start the tracking list holds no start-up events.
  StartKeepingTrace(kDoc);
  EXPECT_TRUE(log.Contains("[sys][format_pu] Setup core=True enable=True posCount=5"));
  EXPECT_EQ(home.initializeCalls, 1);
  EXPECT_EQ(intro.initializeCalls, 1);
  EXPECT_TRUE(log.Contains("[sys][format_pu] Init Auto CallCore PU_Initialize(pu_intro_grp)"));
  EXPECT_THAT(TrackedOf("pu"), ElementsAre("ad_sy_pu_rq_pHomGr", "ad_sy_pu_rq_pIntrGr"));
}

// A document and auto-init groups with which the readiness event starts nothing, and its line.
struct ReadinessRow {
  const char* name;
  const char* doc;
  std::vector<std::string> names;
  const char* line;
};
// GoogleTest finds this function through the namespace of the row type and prints the row's name
// in messages instead of the raw bytes of the struct.
void PrintTo(const ReadinessRow& row, std::ostream* os) { *os << row.name; }

// The readiness table.
class PopupReadinessTest : public PopupChannelTest, public ::testing::WithParamInterface<ReadinessRow> {};

TEST_P(PopupReadinessTest, TheReadinessEventIsBlockedWhenOffAndSkippedWithoutGroups) {
  const ReadinessRow& row = GetParam();
  core->puAutoInitGroups = row.names;
  StartKeepingTrace(row.doc);
  EXPECT_TRUE(log.Contains(row.line));
  // A count of 0 means something in the first two rows because their group list is not empty: only
  // the disabled channel keeps the group from starting.
  EXPECT_EQ(home.initializeCalls, 0);
  EXPECT_THAT(TrackedOf("pu"), IsEmpty());
}

// The lambda turns the row name into part of the test name, so names must be unique and made of
// letters, digits or underscores. An empty document leaves the channel without a record, which
// blocks with the same line as a channel that is switched off.
INSTANTIATE_TEST_SUITE_P(
    Documents, PopupReadinessTest,
    ::testing::Values(
        ReadinessRow{"SwitchedOff", kOff, {"pu_home_grp"}, "[sys][format_pu] Init Auto Blocked IsDisable=true"},
        ReadinessRow{"NoDocument", "", {"pu_home_grp"}, "[sys][format_pu] Init Auto Blocked IsDisable=true"},
        ReadinessRow{"NoAutoInitGroups", kDoc, {}, "[sys][format_pu] Init Auto Skip no auto-init groups"}),
    [](const ::testing::TestParamInfo<ReadinessRow>& info) { return std::string(info.param.name); });

TEST_F(PopupChannelTest, ManualInitRejectsAutoGroupsWhileForceInitRebuildsAnyGroup) {
  core->puAutoInitGroups = {"pu_home_grp"};
  Start(kDoc);
  pu->InitManually("pu_home_grp");
  EXPECT_TRUE(log.Contains("[sys][format_pu] InitManually Rejected group=pu_home_grp AutoInit=true"));
  // A rejected start is not tracked at all, unlike a blocked one, which sends an entry and a
  // failure.
  EXPECT_THAT(tracked, IsEmpty());
  EXPECT_EQ(home.initializeCalls, 1) << "only the automatic start";

  // The same group that was just rejected is accepted when forced, and the fake counts this as a
  // rebuild, so its initialise count stays at 1.
  pu->ForceInitManually("pu_home_grp");
  EXPECT_EQ(home.rebuildCalls, 1);
  EXPECT_TRUE(log.Contains("[sys][format_pu] ForceInitManually CallCore PU_ForceInitialize(pu_home_grp)"));
  pu->InitManually("pu_intro_grp");
  EXPECT_EQ(intro.initializeCalls, 1);
  EXPECT_TRUE(log.Contains("[sys][format_pu] InitManually CallCore PU_Initialize(pu_intro_grp)"));
  // Two events for three requests: the forced start and the accepted manual one, in that order.
  EXPECT_THAT(tracked, ElementsAre("ad_sy_pu_rq_pHomGr", "ad_sy_pu_rq_pIntrGr"));
}

TEST_F(PopupChannelTest, ManualInitsOfADisabledChannelAreBlocked) {
  Start(kOff);
  pu->InitManually("pu_home_grp");
  pu->ForceInitManually("pu_home_grp");
  EXPECT_TRUE(log.Contains("[sys][format_pu] InitManually Blocked IsDisable=true"));
  EXPECT_TRUE(log.Contains("[sys][format_pu] ForceInitManually Blocked IsDisable=true"));
  EXPECT_EQ(home.initializeCalls + home.rebuildCalls, 0);
  // Forced or not, each blocked request sends its entry first and then the failure, which makes
  // four events for two calls. Force gets past the auto-init rule but not past a disabled channel.
  EXPECT_THAT(tracked, ElementsAre("ad_sy_pu_rq_pHomGr", "ad_sy_pu_rq_pHomGr_n_cfg", "ad_sy_pu_rq_pHomGr",
                                   "ad_sy_pu_rq_pHomGr_n_cfg"));
}

// A show at one placement under one document: shown, or the line and tracking token of its refusal.
struct ShowRow {
  const char* name;
  const char* doc;
  const char* pos;
  const char* blocked;  // nullptr: shown
  // Null in the row that is shown, where it is not read.
  const char* reasonToken;
};
void PrintTo(const ShowRow& row, std::ostream* os) { *os << row.name; }

// The show-gate table.
class PopupShowTest : public PopupChannelTest, public ::testing::WithParamInterface<ShowRow> {};

TEST_P(PopupShowTest, ShowPassesTheChannelAndPlacementGates) {
  const ShowRow& c = GetParam();
  Start(c.doc);
  pu->Show(c.pos);
  // Holds for the refused rows as well, including a placement the core does not know.
  EXPECT_TRUE(Asked(c.pos)) << "the group is resolved before the gate";
  // Adds up all three groups, so a refused show that reached the wrong group would be noticed too.
  const auto shows = home.shownPositions.size() + off.shownPositions.size() + intro.shownPositions.size();
  if (c.blocked == nullptr) {
    // The only open row uses "pu_home", so this branch can name the home group directly.
    EXPECT_THAT(home.shownPositions, ElementsAre(c.pos));
    EXPECT_TRUE(log.Contains("[sys][format_pu] Resolved Group group=pu_home_grp"));
    EXPECT_TRUE(log.Contains("[sys][format_pu] Show CallCore PU_ShowAd(group,pos)"));
    EXPECT_THAT(tracked, ElementsAre(HasSubstr("ad_sy_pu_sh_")));
  } else {
    EXPECT_EQ(shows, 0u);
    EXPECT_TRUE(log.Contains(std::string("[sys][format_pu] Show Blocked ") + c.blocked));
    // ASSERT ends the test here when the count is wrong; with EXPECT the next line could index
    // past the end of the list.
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_THAT(tracked[1], HasSubstr(c.reasonToken));
  }
}

// The rows vary the document and the placement. A closed placement must end in the position token
// and a closed channel in the configuration token, and a document without a record counts as a
// closed channel.
INSTANTIATE_TEST_SUITE_P(
    Gates, PopupShowTest,
    ::testing::Values(ShowRow{"Open", kDoc, "pu_home", nullptr, nullptr},
                      ShowRow{"PlacementOff", kDoc, "pu_off", "reason=Pos is disable", "_n_pos"},
                      // the first entry decides
                      ShowRow{"FirstEntryOff", kDoc, "pu_twice", "reason=Pos is disable", "_n_pos"},
                      ShowRow{"UnknownPlacement", kDoc, "pu_unknown", "reason=Pos is disable", "_n_pos"},
                      ShowRow{"ChannelOff", kOff, "pu_home", "reason=Popup channel disabled. isEnabled: False",
                              "_n_cfg"},
                      ShowRow{"NoDocument", "", "pu_home", "reason=Popup channel disabled. isEnabled: False",
                              "_n_cfg"}),
    [](const ::testing::TestParamInfo<ShowRow>& info) { return std::string(info.param.name); });

TEST_F(PopupChannelTest, TheLayoutReachesTheGroupAsCentreAndDpSize) {
  Start(kDoc);
  PULayout* layout = MakeLayout();
  pu->UpdatePos("pu_home", layout);
  ASSERT_EQ(home.popupLayouts.size(), 1u);
  EXPECT_FLOAT_EQ(home.popupLayouts[0][0], 0.75f);
  EXPECT_FLOAT_EQ(home.popupLayouts[0][1], 0.25f);
  // Width and height follow the centre in the recorded array, already in dp: 600 / 2 = 300 and 500
  // / 2 = 250.
  EXPECT_FLOAT_EQ(home.popupLayouts[0][2], 300.f);
  EXPECT_FLOAT_EQ(home.popupLayouts[0][3], 250.f);
  EXPECT_TRUE(log.Contains("[sys][format_pu] UpdatePos pos=pu_home layout=True"));
  EXPECT_TRUE(log.Contains(
      "[sys][format_pu] Layout center=(0.75,0.25) sizePx=(600,500) density=2 sizeDp=(300,250)"));
  EXPECT_TRUE(log.Contains("[sys][format_pu] UpdatePos CallCore PU_UpdatePos(group,x,y,wDp,hDp)"));
  EXPECT_THAT(home.shownPositions, IsEmpty()) << "placing does not show";

  // A density that does not divide evenly shows that the dp size is not rounded on its way to the
  // group; only the log text is cut to three decimals.
  density.value = 2.625f;
  // UpdatePos reads the layout's cached values and does not refresh them, so the test drops the
  // cache itself.
  layout->InvalidateCache();
  pu->UpdatePos("pu_home", layout);
  ASSERT_EQ(home.popupLayouts.size(), 2u);
  EXPECT_FLOAT_EQ(home.popupLayouts[1][2], 600.f / 2.625f);
  EXPECT_TRUE(log.Contains("density=2.625 sizeDp=(228.571,190.476)"));
  EXPECT_THAT(tracked, IsEmpty()) << "placing sends nothing to tracking";
}

TEST_F(PopupChannelTest, TheLayoutIsRefusedWithoutADensityALayoutOrAnOpenPlacement) {
  Start(kDoc);
  PULayout* layout = MakeLayout();
  struct Case {
    float density;
    const char* pos;
    bool withLayout;
    const char* line;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each row breaks one condition and keeps the others valid, so the logged reason shows which
  // check refused. The NaN row matters because a test for "density <= 0" would let it through.
  const Case cases[] = {
      {0.f, "pu_home", true, "UpdatePos Blocked reason=invalid_density value=0"},
      {-1.5f, "pu_home", true, "UpdatePos Blocked reason=invalid_density value=-1.5"},
      {nan, "pu_home", true, "UpdatePos Blocked reason=invalid_density value=NaN"},
      {2.f, "pu_home", false, "UpdatePos Blocked reason=layout_null"},
      {2.f, "pu_off", true, "UpdatePos Blocked reason=Pos is disable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Without this, a line logged by an earlier row could satisfy the check of a later one.
    log.Clear();
    density.value = c.density;
    pu->UpdatePos(c.pos, c.withLayout ? layout : nullptr);
    EXPECT_TRUE(log.Contains(std::string("[sys][format_pu] ") + c.line));
  }
  // Checked once after the loop: no row may have handed a layout to a group.
  EXPECT_THAT(home.popupLayouts, IsEmpty());
  EXPECT_THAT(off.popupLayouts, IsEmpty());
  EXPECT_THAT(tracked, IsEmpty());

  // Off Android the density cannot be read at all.
  engine::Application::set_platform(engine::RuntimePlatform::LinuxPlayer);
  // The replaced density is valid again, so the 0 in the expected line comes from the platform and
  // not from the value. The loop cleared the log before its last row, which was refused for its
  // placement, so the line cannot be left over from the first row.
  density.value = 2.f;
  pu->UpdatePos("pu_home", layout);
  EXPECT_TRUE(log.Contains("[sys][format_pu] UpdatePos Blocked reason=invalid_density value=0"));
  EXPECT_THAT(home.popupLayouts, IsEmpty());
}

TEST_F(PopupChannelTest, HideIsNotGated) {
  // The channel is off, yet the hide reaches the group and is tracked, while AbleToShow under the
  // same document is false.
  Start(kOff);
  pu->Hide("pu_home");
  EXPECT_EQ(home.hideCalls, 1);
  EXPECT_TRUE(log.Contains("[sys][format_pu] Hide CallCore PU_HideAd(group)"));
  EXPECT_THAT(tracked, ElementsAre("ad_sy_pu_hid_puHome"));
  EXPECT_FALSE(pu->AbleToShow("pu_home"));
}

TEST_F(PopupChannelTest, ReadinessFollowsTheGroup) {
  Start(kDoc);
  home.loaded = false;
  EXPECT_FALSE(pu->AbleToShow("pu_home"));
  EXPECT_FALSE(pu->IsGroupReady("pu_home_grp"));
  home.loaded = true;
  EXPECT_TRUE(pu->AbleToShow("pu_home"));
  EXPECT_TRUE(pu->IsGroupReady("pu_home_grp"));
  // IsGroupReady would not notice this, as it looks only at the group; the placement check is what
  // makes the two queries differ.
  EXPECT_FALSE(pu->AbleToShow("pu_off")) << "loaded, but the placement is off";
  EXPECT_FALSE(pu->IsGroupReady(""));
  EXPECT_THAT(tracked, IsEmpty());
}

TEST_F(PopupChannelTest, EveryFacadeOperationReachesTheChannel) {
  Start(kDoc);
  PULayout* layout = MakeLayout();
  // The core's auto-init list is empty in this test, so the manual start is accepted. The forced
  // one after it is counted separately, as a rebuild.
  NetCallerAPI::PU_InitManually("pu_intro_grp");
  NetCallerAPI::PU_ForceInit("pu_intro_grp");
  NetCallerAPI::PU_UpdatePos("pu_intro", layout);
  EXPECT_TRUE(NetCallerAPI::PU_AbleToShow("pu_intro"));
  NetCallerAPI::PU_Show("pu_intro");
  NetCallerAPI::PU_Hide("pu_intro");
  EXPECT_EQ(intro.initializeCalls, 1);
  EXPECT_EQ(intro.rebuildCalls, 1);
  EXPECT_EQ(intro.popupLayouts.size(), 1u);
  EXPECT_THAT(intro.shownPositions, ElementsAre("pu_intro"));
  EXPECT_EQ(intro.hideCalls, 1);
}

TEST_F(PopupChannelTest, BeforeSetupAndAfterTheCoreIsGoneEveryOperationIsGuarded) {
  // The first half runs on a channel that was created but never set up, so it has neither a record
  // nor a core.
  CreateViewRoot();
  pu->Show("pu_home");
  pu->Hide("pu_home");
  // The channel check comes before the core check, so a show without a record is reported as
  // disabled and not as a missing core.
  EXPECT_TRUE(log.Contains("[sys][format_pu] Show Blocked reason=Popup channel disabled. isEnabled: False"));
  EXPECT_FALSE(pu->IsGroupReady("pu_home_grp"));
  EXPECT_THAT(pu->GetTotalGroup(), IsEmpty());
  EXPECT_EQ(pu->GetDebugInfoGroup("pu_home_grp"), "Popup core = null (mediation not initialized yet)");
  EXPECT_EQ(home.hideCalls, 0);

  Start(kDoc);
  PULayout* layout = MakeLayout();
  // Destroys the core while the channel keeps its record. The gates for channel and placement
  // still pass, so each call gets as far as its own check for the core.
  core.reset();
  // Drops the refusals of the first half, so the lines checked below can only come from the calls
  // after the core was destroyed.
  log.Clear();
  const std::string coreMissing = "core=null (channel not set up, or the ad core is gone)";
  pu->InitManually("pu_intro_grp");
  pu->ForceInitManually("pu_intro_grp");
  pu->Show("pu_home");
  pu->Hide("pu_home");
  pu->UpdatePos("pu_home", layout);
  EXPECT_FALSE(pu->AbleToShow("pu_home"));
  EXPECT_FALSE(pu->IsGroupReady("pu_home_grp"));
  // Show and UpdatePos put "reason=" before the shared text, and the other operations log it bare,
  // so the prefixes differ.
  for (const char* line : {"InitManually Blocked ", "ForceInitManually Blocked ", "Show Blocked reason=",
                           "Hide Blocked ", "UpdatePos Blocked reason=", "AbleToShow Blocked "})
    EXPECT_TRUE(log.Contains(std::string("[sys][format_pu] ") + line + coreMissing)) << line;
  EXPECT_EQ(home.hideCalls + home.initializeCalls + home.rebuildCalls, 0);
  EXPECT_THAT(home.shownPositions, IsEmpty());
  EXPECT_THAT(home.popupLayouts, IsEmpty());
}

TEST_F(PopupChannelTest, DebugInfoListsPlacementsAndGroupsAndSurvivesAFailingGroup) {
  CreateViewRoot();
  EXPECT_THAT(pu->GetDebugInfo(), HasSubstr("-- Configs --\n(null)\n\n-- Runtime --\nIsDisable: True\ncoreNull: True\n"));
  EXPECT_THAT(pu->GetDebugInfo(), HasSubstr("-- Groups (from AdsCore) --\ncore: (null)\n"));

  // Takes over the identity of the "off" group and replaces it in the core's table, so only the
  // readiness query of that one name throws.
  ThrowingRectGroup failing(off.identity());
  core->puGroups["pu_off_grp"] = &failing;
  // The empty name tells the two readers of this list apart: the debug text counts it in the 3 but
  // prints no line for it, while GetTotalGroup returns it unchanged.
  core->puListGroup = std::vector<std::string>{"pu_home_grp", "", "pu_off_grp"};
  // The second entry has no positionName. Unlike an empty group name it is still listed, with
  // nothing between the dash and the bar.
  Start(R"({"popupChannel": {"isEnabled": true, "positionConfigs": [
      {"positionName": "pu_home", "isEnabled": true}, {"isEnabled": false}]}})");
  const std::string info = pu->GetDebugInfo();
  EXPECT_THAT(info, HasSubstr("isEnabled: True\nPosCount: 2\npositionConfigs:\n - pu_home | isEnabled=True\n"
                              " -  | isEnabled=False\n"));
  EXPECT_THAT(info, HasSubstr("PU_GetListGroup(): 3\n - pu_home_grp | Ready=True\n - pu_off_grp | Ready=False\n"));
  EXPECT_EQ(pu->GetTotalGroup(), (std::vector<std::string>{"pu_home_grp", "", "pu_off_grp"}));
  EXPECT_EQ(pu->GetDebugInfoGroup("pu_home_grp"), "FakeRectGroup pu_home_grp");

  // Now the core returns no list at all, which has to read like an empty one.
  core->puListGroup.reset();
  EXPECT_THAT(pu->GetDebugInfo(), HasSubstr("PU_GetListGroup(): (empty)\n"));
}

}  // namespace
}  // namespace tarn::testing
