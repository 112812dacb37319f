/*
 * Drives the ad channel panel on a bare object, without the console overlay, and compares its
 * texts, button labels and the calls that reach the fake channels. A test usually makes the hub,
 * scripts the fake core's groups, starts mediation with a config and then builds the section,
 * which settles on a channel, a group and a position. Taps go through the event system to the
 * section's handlers, and the fakes write the resulting calls into a shared journal. Tests clear
 * that journal just before the tap they examine. Two parameterized suites cover the channels'
 * calls and buttons; the single tests cover late start, missing groups, parsing and failing reads.
 */
#include "framework/debug/ad_workspace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/text/strings.h"
#include "engine/ui/event_systems.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/api/pu_layout.h"
#include "framework/debug/ad_workspace_test_support.h"
#include "framework/debug/detail_viewer.h"
#include "framework/debug/option_picker.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Placements fa0_ms and fa_shop go to fa_main, fa_end to fa_second; pu_home to pu_main.
constexpr const char* kAds = R"({"selectedAdCoreName":"fake_core",
  "forceAdChannel":{"isEnabled":true,"positionConfigs":[{"positionName":"fa0_ms"},{"positionName":"fa_end"},
                                                        {"positionName":"fa_shop"},{"positionName":"fa0_ms"}]},
  "popupChannel":{"isEnabled":true,"positionConfigs":[{"positionName":"pu_home"},{"positionName":""}]}})";

// A fake interstitial group whose debug text cannot be read.
class UnreadableGroup : public testing::FakeFSGroup {
 public:
  using FakeFSGroup::FakeFSGroup;
  // The message matters: the section is expected to print it after its "[debug read failed]" mark.
  std::string GetDebugInfo() const override { throw std::runtime_error("group gone"); }
};

// The section over the hub's recording fakes, with the fake core's groups scripted.
class AdWorkspaceTest : public testing::AdsWorkspaceFixture {
 protected:
  // Groups come out in the order added here, so fa_main becomes the default. Tests that leave this
  // call out run with a core that has no interstitial groups.
  void ScriptCore() {
    testing::FakeAdCore* core = Core();
    core->AddFAGroup("fa_main", {"fa0_ms", "fa_shop"});
    core->AddFAGroup("fa_second", {"fa_end"});
    // Holds a blank and a repeated name. By the rule of DistinctNonEmpty the three entries come
    // down to one choice, pu_main.
    core->puListGroup = std::vector<std::string>{"pu_main", "", "pu_main"};
    core->puGroupByPos["pu_home"] = "pu_main";
  }

  // The section on a panel with every scene reference set before it wakes.
  AdSystemWorkspaceSection* CreateSection() {
    panel = engine::GameObject::Create("Panel");
    // Kept inactive while the fields are filled, because the section binds its buttons when it
    // starts up and would miss those set later.
    panel->SetActive(false);
    engine::Transform* p = panel->transform();
    section = panel->AddComponent<AdSystemWorkspaceSection>();
    // The child names given here and below are the keys that Tap, Visible and Label look up. They
    // are not the labels the section later writes on the buttons.
    section->hintText = testing::MakeText(p, "Hint");
    section->summaryText = testing::MakeText(p, "Summary");
    section->refreshWorkspaceButton = testing::MakeButton(p, "RefreshWorkspace");
    section->openAlButton = testing::MakeButton(p, "AL");
    section->openArButton = testing::MakeButton(p, "AR");
    section->openRwButton = testing::MakeButton(p, "RW");
    section->openFaButton = testing::MakeButton(p, "FA");
    section->openBnButton = testing::MakeButton(p, "BN");
    section->openMrecButton = testing::MakeButton(p, "MREC");
    section->openClButton = testing::MakeButton(p, "CL");
    section->openPuButton = testing::MakeButton(p, "PU");
    section->detailTitleText = testing::MakeText(p, "DetailTitle");
    section->detailSelectionText = testing::MakeText(p, "DetailSelection");
    section->selectGroupButton = testing::MakeButton(p, "Group");
    section->selectPositionButton = testing::MakeButton(p, "Position");
    section->refreshDetailButton = testing::MakeButton(p, "RefreshDetail");
    section->initButton = testing::MakeButton(p, "Init");
    section->showButton = testing::MakeButton(p, "Show");
    section->hideButton = testing::MakeButton(p, "Hide");
    section->utilityPrimaryButton = testing::MakeButton(p, "Primary");
    section->utilitySecondaryButton = testing::MakeButton(p, "Secondary");
    section->detailText = testing::MakeText(p, "Detail");
    section->optionPicker = engine::GameObject::Create("Picker", p)->AddComponent<DebugOptionPicker>();
    section->detailViewer = engine::GameObject::Create("Viewer", p)->AddComponent<DebugDetailViewer>();
    engine::GameObject* layoutTarget = engine::GameObject::Create("PuLayout", p);
    // With a layout given, puLayoutTarget can stay unset; it serves only when the section has to
    // make a layout itself.
    section->puLayout = layoutTarget->AddComponent<PULayout>();
    panel->SetActive(true);
    Step();
    return section;
  }

  // Sends a real pointer click instead of calling the handler, so the button's binding is tested
  // too. It does not ask whether the button is shown, and some tests tap hidden ones to prove that
  // nothing happens.
  void Tap(const std::string& name) {
    engine::Transform* child = panel->transform()->Find(name);
    ASSERT_NE(child, nullptr) << name;
    engine::ExecuteEvents::PointerClick(child->gameObject(), {});
  }
  // Reads the button's own active flag. The name must be that of an existing child, as there is no
  // null check.
  bool Visible(const std::string& name) { return panel->transform()->Find(name)->gameObject()->activeSelf(); }
  std::string Label(const std::string& name) {
    return testing::LabelOf(panel->transform()->Find(name)->gameObject()->GetComponent<engine::Button>());
  }
  std::string Detail() const { return section->detailText->text(); }

  // Both pointers are null until CreateSection has run, and the helpers above use them unchecked.
  engine::GameObject* panel = nullptr;
  AdSystemWorkspaceSection* section = nullptr;
};

// One tap on a channel's action button and the facade calls it makes, as the fake channels record them.
struct ActionCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
  // digits and underscores.
  const char* name;
  const char* channel;
  // The child name from CreateSection, not the label: the button "Primary" may read "UpdatePos" on
  // screen.
  const char* button;
  // The complete journal after the tap, in order. An empty list means that the tap must call
  // nothing.
  std::vector<std::string> calls;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failure would print the struct as raw bytes.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added here.
class AdWorkspaceActionTest : public AdWorkspaceTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(AdWorkspaceActionTest, EachButtonMakesExactlyItsFacadeCalls) {
  const ActionCase& c = GetParam();
  CreateHub();
  ScriptCore();
  StartMediation(kAds);
  mrec->size = engine::Vector2(300, 250);
  CreateSection();
  Tap(c.channel);
  // Choosing the channel may leave entries of its own; clearing between the two taps keeps only
  // those of the action.
  journal.clear();
  Tap(c.button);
  EXPECT_THAT(journal, ElementsAreArray(c.calls));
}

// No group or position is picked in these cases, so the arguments are the section's defaults. FA
// takes its first group fa_main for Init and that group's first placement fa0_ms for Show. RW has
// no positions in the config and falls back to debug_rw. BN sends 0 for FullBottom, and MREC sends
// 0 for TopLeft.
INSTANTIATE_TEST_SUITE_P(
    Channels, AdWorkspaceActionTest,
    ::testing::Values(ActionCase{"AppLaunchInit", "AL", "Init", {"AL.InitManually"}},
                      ActionCase{"AppLaunchHasNoShow", "AL", "Show", {}},
                      ActionCase{"AppResumeInit", "AR", "Init", {"AR.InitManually"}},
                      ActionCase{"RewardedInit", "RW", "Init", {"RW.InitManually"}},
                      ActionCase{"RewardedShowAtDebugPosition", "RW", "Show", {"RW.Show debug_rw"}},
                      ActionCase{"BannerInitFullBottom", "BN", "Init", {"BN.InitManually 0"}},
                      ActionCase{"BannerActivateFullBottom", "BN", "Show", {"BN.ActivateView 0"}},
                      ActionCase{"BannerHideFullBottom", "BN", "Hide", {"BN.Hide 0"}},
                      ActionCase{"MrecInit", "MREC", "Init", {"MREC.InitManually"}},
                      ActionCase{"MrecActivate", "MREC", "Show", {"MREC.ActivateView"}},
                      ActionCase{"MrecHide", "MREC", "Hide", {"MREC.Hide"}},
                      ActionCase{"MrecUpdatePosTopLeft", "MREC", "Primary", {"MREC.UpdatePos 0"}},
                      ActionCase{"CollapInit", "CL", "Init", {"CL.InitManually"}},
                      ActionCase{"CollapShow", "CL", "Show", {"CL.Show"}},
                      ActionCase{"CollapHide", "CL", "Hide", {"CL.Hide"}},
                      ActionCase{"ForceAdInitFirstGroup", "FA", "Init", {"FA.InitManually fa_main"}},
                      ActionCase{"ForceAdShowFirstMappedPosition", "FA", "Show", {"FA.Show fa0_ms"}},
                      ActionCase{"ForceAdStartBreak", "FA", "Primary", {"FA.StartBreakAd"}},
                      ActionCase{"ForceAdStopBreak", "FA", "Secondary", {"FA.StopBreakAd"}},
                      ActionCase{"PopupInitGroup", "PU", "Init", {"PU.InitManually pu_main"}},
                      ActionCase{"PopupShow", "PU", "Show", {"PU.Show pu_home"}},
                      ActionCase{"PopupHide", "PU", "Hide", {"PU.Hide pu_home"}},
                      ActionCase{"PopupUpdatePosWithLayout", "PU", "Primary", {"PU.UpdatePos pu_home layout"}}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return std::string(info.param.name); });

// The buttons each channel shows, with their labels.
struct ButtonsCase {
  const char* name;
  const char* channel;
  std::vector<std::string> visible;  // "<button>=<label>"
};

void PrintTo(const ButtonsCase& c, std::ostream* os) { *os << c.name; }

class AdWorkspaceButtonsTest : public AdWorkspaceTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(AdWorkspaceButtonsTest, TheChannelShowsItsButtonsUnderTheirLabels) {
  const ButtonsCase& c = GetParam();
  CreateHub();
  ScriptCore();
  StartMediation(kAds);
  CreateSection();
  Tap(c.channel);
  std::vector<std::string> visible;
  // This order decides the order of the entries in each case. Hidden buttons are left out, so a
  // case also fixes which buttons must not appear.
  for (const char* name : {"Group", "Position", "RefreshDetail", "Init", "Show", "Hide", "Primary", "Secondary"}) {
    if (Visible(name)) visible.push_back(std::string(name) + "=" + Label(name));
  }
  EXPECT_THAT(visible, ElementsAreArray(c.visible));
}

// The two utility buttons change meaning with the channel: MREC uses them for UpdatePos and
// GetSize, FA to start and stop the break ad, and PU uses only the first. A channel without groups
// or positions, such as AL, hides the matching selectors.
INSTANTIATE_TEST_SUITE_P(
    Channels, AdWorkspaceButtonsTest,
    ::testing::Values(
        ButtonsCase{"AppLaunch", "AL", {"RefreshDetail=Refresh Detail", "Init=Init"}},
        ButtonsCase{"Rewarded", "RW", {"Position=Position: debug_rw", "RefreshDetail=Refresh Detail", "Init=Init", "Show=Show"}},
        ButtonsCase{"Banner",
                    "BN",
                    {"Position=Placement: FullBottom", "RefreshDetail=Refresh Detail", "Init=Init", "Show=Activate",
                     "Hide=Hide"}},
        ButtonsCase{"Mrec",
                    "MREC",
                    {"Position=Position: TopLeft", "RefreshDetail=Refresh Detail", "Init=Init", "Show=Activate",
                     "Hide=Hide", "Primary=UpdatePos", "Secondary=GetSize"}},
        ButtonsCase{"Collap", "CL", {"RefreshDetail=Refresh Detail", "Init=Init", "Show=Show", "Hide=Hide"}},
        ButtonsCase{"ForceAd",
                    "FA",
                    {"Group=Group: fa_main", "Position=Position: fa0_ms", "RefreshDetail=BreakAd Debug", "Init=Init",
                     "Show=Show", "Primary=Start BreakAd", "Secondary=Stop BreakAd"}},
        ButtonsCase{"Popup",
                    "PU",
                    {"Group=Group: pu_main", "Position=Position: pu_home", "RefreshDetail=Refresh Detail",
                     "Init=Init", "Show=Show", "Hide=Hide", "Primary=UpdatePos"}}),
    [](const ::testing::TestParamInfo<ButtonsCase>& info) { return std::string(info.param.name); });

TEST_F(AdWorkspaceTest, ForceAdWaitsForTheCoreThenShowsItsFirstGroupAndThatGroupsFirstPosition) {
  CreateHub();
  ScriptCore();
  // The section is built before mediation starts, the reverse of the usual order, so its first
  // text is the waiting message.
  CreateSection();
  EXPECT_EQ(section->selectedAdSystemKey(), "FA");
  EXPECT_EQ(Detail(),
            "Waiting for adcore initialization...\n\n"
            "The selected ad system detail will be available after InitMediation completes.");

  StartMediation(kAds);  // the core-ready event refreshes the section
  // The core lists fa_main first. Of the configured placements fa0_ms comes first and maps to that
  // group, so it becomes the position.
  EXPECT_EQ(section->selectedAdSystemGroup(), "fa_main");
  EXPECT_EQ(section->selectedAdSystemPosition(), "fa0_ms");
  EXPECT_THAT(Detail(), StartsWith("--- System ---\n"));
  EXPECT_THAT(Detail(), HasSubstr("\n\n--- Selected Group ---\nFakeFSGroup fa_main"));
  EXPECT_EQ(section->detailSelectionText->text(),
            "Channel: FA | ForceAd\nGroup: fa_main | Position: fa0_ms\n"
            "The actions below call public NetCallerAPI methods directly.");
  EXPECT_EQ(section->detailTitleText->text(), "Selected channel: FA");
}

TEST_F(AdWorkspaceTest, TheSummaryListsEveryChannelWithItsLogicAndFacadeNames) {
  CreateHub();
  CreateSection();
  // The summary is complete without mediation having started. Its order is not that of the button
  // fields in CreateSection: FA stands seventh here, after MREC.
  const std::vector<std::string> lines = engine::text::Split(section->summaryText->text(), '\n');
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "AL | AppLaunch | panel ON | logic missing | API: AL_InitManually()");
  // Mrec_UpdatePos appears twice because the facade takes either a position or a target.
  EXPECT_EQ(lines[4], "MREC | Mrec | panel ON | logic missing | API: Mrec_InitManually(), Mrec_ActivateView(), "
                      "Mrec_Hide() | Utility: Mrec_UpdatePos(pos), Mrec_UpdatePos(target), Mrec_GetSize");
  EXPECT_EQ(lines[6], "FA | ForceAd | panel ON | logic ON | API: FA_InitManually(group), FA_Show(pos) | Utility: "
                      "FA_StartBreakAd(), FA_StopBreakAd()");
  EXPECT_EQ(lines[7], "PU | Popup | panel ON | logic ON | API: PU_InitManually(group), PU_Show(pos), PU_Hide(pos) | "
                      "Utility: PU_UpdatePos(pos, layout)");

  // A record without facade names falls back to its flags, and with no flag set to a dash. The
  // flags come out in a fixed order separated by commas.
  AdSystemWorkspaceSection::WorkspaceInfo bare;
  EXPECT_EQ(bare.ToActionSummary(), "-");
  bare.CanIgnore = bare.CanShow = bare.CanRefreshGroup = true;
  EXPECT_EQ(bare.ToActionSummary(), "ignore, show/activate, refresh group");
}

TEST_F(AdWorkspaceTest, ChoosingAnotherGroupSelectsItsFirstMappedPositionOrNone) {
  CreateHub();
  ScriptCore();
  StartMediation(kAds);
  CreateSection();
  section->SelectGroup("fa_second");
  // Of the configured fa0_ms, fa_end and fa_shop only fa_end maps to fa_second, so it is both the
  // sole option and the new selection.
  EXPECT_EQ(section->selectedAdSystemPosition(), "fa_end");
  EXPECT_THAT(section->GetSelectedPositions(), ElementsAre("fa_end"));

  // A group without placements leaves the position empty. The selector is then hidden, the header
  // shows a dash, and Show has nothing to pass on.
  Core()->AddFAGroup("fa_lonely");
  section->SelectGroup("fa_lonely");
  EXPECT_EQ(section->selectedAdSystemPosition(), "");
  EXPECT_FALSE(Visible("Position"));
  journal.clear();
  Tap("Show");
  EXPECT_THAT(journal, IsEmpty()) << "no position, no show";
  EXPECT_THAT(section->detailSelectionText->text(), HasSubstr("Group: fa_lonely | Position: -"));
}

TEST_F(AdWorkspaceTest, WithoutGroupsForceAdInitCallsNothingAndThePositionsAreNotFiltered) {
  CreateHub();
  StartMediation(kAds);  // the core has no interstitial groups
  CreateSection();
  EXPECT_THAT(section->GetSelectedGroups(), IsEmpty());
  // The config has four entries, but fa0_ms stands there twice, so three remain in their first
  // order. With no group selected none is filtered out.
  EXPECT_THAT(section->GetSelectedPositions(), ElementsAre("fa0_ms", "fa_end", "fa_shop"));
  EXPECT_THAT(Detail(), HasSubstr("--- Selected Group ---\n(no group selected)"));
  EXPECT_FALSE(Visible("Group"));
  // Init for FA needs a group name, so without one the tap ends before the facade. The test does
  // not clear the journal first, so a call made while building the section would fail it as well.
  Tap("Init");
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(AdWorkspaceTest, MrecUpdatePosParsesNamesAndNumbersAndGetSizeAppendsToTheCurrentDetail) {
  CreateHub();
  StartMediation(kAds);
  mrec->size = engine::Vector2(300, 250);
  CreateSection();
  Tap("MREC");
  section->SelectPosition("Center");
  journal.clear();
  Tap("Primary");
  // Center is preset 3, while the default TopLeft is 0, so the number proves that the selected
  // name was parsed.
  EXPECT_THAT(journal, ElementsAre("MREC.UpdatePos 3"));
  // Starts at a value that no case expects, so the 6 below must have been written by the parser.
  int preset = -1;
  EXPECT_TRUE(AdSystemWorkspaceSection::TryParseMrecPosition("BottomRight", preset));
  EXPECT_EQ(preset, 6);
  // Text that is no known name is read as a whole number and passed on unchanged. Names are
  // case-sensitive, so "center" fails both ways, as does the empty text.
  EXPECT_TRUE(AdSystemWorkspaceSection::TryParseMrecPosition("8", preset));
  EXPECT_EQ(preset, 8);
  EXPECT_FALSE(AdSystemWorkspaceSection::TryParseMrecPosition("center", preset));
  EXPECT_FALSE(AdSystemWorkspaceSection::TryParseMrecPosition("", preset));

  const std::string before = Detail();
  Tap("Secondary");
  // The size is added below the text already shown, with two decimals for each part, so 300 by 250
  // reads (300.00, 250.00).
  EXPECT_EQ(Detail(), before + "\n\n--- Mrec Size ---\n(300.00, 250.00)");
}

TEST_F(AdWorkspaceTest, BannerPlacementsParseByExactNameWithFullBottomForAnythingElse) {
  // The parsers are static and are checked before any hub or section exists. A wrong case, as in
  // "topright", counts as unknown and gives FullBottom.
  EXPECT_EQ(AdSystemWorkspaceSection::ParseNetCallerBannerPlacement("TopRight"), NetCallerBannerPlacement::TopRight);
  EXPECT_EQ(AdSystemWorkspaceSection::ParseNetCallerBannerPlacement("topright"), NetCallerBannerPlacement::FullBottom);
  EXPECT_EQ(AdSystemWorkspaceSection::ParseNetCallerBannerPlacement(""), NetCallerBannerPlacement::FullBottom);
  EXPECT_EQ(AdSystemWorkspaceSection::ParseBannerPlacement("BottomRight"), BannerPlacement::BottomRight);

  CreateHub();
  StartMediation(kAds);
  CreateSection();
  Tap("BN");
  section->SelectPosition("TopRight");
  journal.clear();
  Tap("Show");
  Tap("Hide");
  // Activate and Hide both parse the selected text anew, so TopRight gives 3 in both calls.
  EXPECT_THAT(journal, ElementsAre("BN.ActivateView 3", "BN.Hide 3"));
}

TEST_F(AdWorkspaceTest, AGetterThatThrowsShowsItsMessageInItsOwnSectionOnly) {
  CreateHub();
  testing::FakeGroupIdentity identity;
  identity.name = "fa_broken";
  UnreadableGroup broken(identity);
  // Goes straight into the core's map as a pointer to the local object, which must therefore live
  // as long as the section reads it. It is the only interstitial group, so the section selects it
  // by default.
  Core()->faGroups["fa_broken"] = &broken;
  StartMediation(kAds);
  CreateSection();
  EXPECT_THAT(Detail(), StartsWith("--- System ---\n"));
  EXPECT_THAT(Detail(), HasSubstr("--- Selected Group ---\n[debug read failed] group gone"));
  // Each part of the detail is read under its own guard: the failing group turns only its own part
  // into an error line, and the system's text stays readable.
  EXPECT_THAT(Detail(), Not(HasSubstr("--- System ---\n[debug read failed]")));
}

TEST_F(AdWorkspaceTest, ThePopupLayoutTargetIsShownOnlyWhileThePopupChannelIsOnScreen) {
  CreateHub();
  ScriptCore();
  StartMediation(kAds);
  CreateSection();
  engine::GameObject* target = section->puLayout->gameObject();
  // FA is selected at the start, so the layout is already hidden before the first tap.
  EXPECT_FALSE(target->activeSelf());
  Tap("PU");
  EXPECT_TRUE(target->activeSelf());
  Tap("CL");
  EXPECT_FALSE(target->activeSelf());
  // The popup channel is chosen again so that the layout is visible; the hiding checked next can
  // then only come from disabling the section.
  Tap("PU");
  section->set_enabled(false);
  EXPECT_FALSE(target->activeSelf());
}

// The engine has not booted: the app is not playing.
class AdWorkspaceIdleTest : public AdWorkspaceTest {
 protected:
  // GoogleTest runs the constructor before SetUp, so the flag is in place by the time the fixture
  // sets up the engine.
  AdWorkspaceIdleTest() { bootEngine = false; }
};

TEST_F(AdWorkspaceIdleTest, TheCoreReadyEventWhileTheAppIsNotPlayingDoesNothing) {
  CreateHub();
  ScriptCore();
  CreateSection();
  // Shows that the section did subscribe, so the missing refresh below is due to the app not
  // playing and not to a missing binding.
  EXPECT_TRUE(section->readinessEventsBound());
  StartMediation(kAds);
  EXPECT_EQ(section->selectedAdSystemGroup(), "");
  EXPECT_THAT(Detail(), StartsWith("Waiting for adcore initialization..."));
  // Only the event handler checks that the app is playing. A direct refresh does its work
  // regardless and catches up with the core that became ready meanwhile.
  section->Refresh();
  EXPECT_EQ(section->selectedAdSystemGroup(), "fa_main");
}

}  // namespace
}  // namespace tarn
