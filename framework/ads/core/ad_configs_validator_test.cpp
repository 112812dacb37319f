/*
 * Feeds AdConfigsValidator::Validate small pairs of JSON documents and compares the findings, unit
 * ids and printed text that come back. System builds the channel side and Doc the mediation side;
 * IssuesIn then cuts the report down to one area, so a case can ignore findings that its minimal
 * documents cause elsewhere. The list matchers compare in order, so the sequence of the checks is
 * pinned along with their wording. Rewording a message or moving a check in the validator
 * therefore means changing the expected lists here.
 */
#include "framework/ads/core/ad_configs_validator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ads/api/ad_system_configs.h"
#include "framework/ads/core/configs.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Report = AdConfigsValidator::ValidationReport;

// Text that does not parse becomes a default Configs instead of failing the test, so a typo in a
// case's JSON shows up as unexpected findings about empty ids, not as a parse error.
Configs Doc(std::string_view json) { return Configs::Parse(json).value_or(Configs{}); }

// Every channel switched on or off, with extra fields merged in by the case.
AdSystemConfigs System(bool enabled, std::string_view extra = "") {
  // Spelled out as a word because the flag is pasted into JSON text.
  const std::string flag = enabled ? "true" : "false";
  std::string json = "{";
  // Each entry ends with a comma, so another member has to follow the loop before the brace is
  // closed.
  for (const char* channel : {"appLaunchChannel", "appResumeChannel", "forceAdChannel", "rewardedChannel",
                              "bannerChannel", "mrecChannel", "popupChannel", "collapChannel"}) {
    json += "\"" + std::string(channel) + "\": {\"isEnabled\": " + flag + "},";
  }
  // Supplies that last member. The extra text must be one or more complete members with no
  // trailing comma. A case that passes "forceAdChannel" here makes the key appear twice, first
  // from the loop and then from the extra text, and relies on the later one taking effect.
  json += extra.empty() ? "\"selectedAdCoreName\": \"\"" : std::string(extra);
  json += "}";
  return AdSystemConfigs::Parse(json);
}

// The issues of one area as the report prints them.
std::vector<std::string> IssuesIn(const Report& report, std::string_view area) {
  // Indexed by the numeric value of Severity (Info 0, Warning 1, Error 2), so the order must
  // follow the enum.
  static constexpr const char* kNames[] = {"INFO", "WARNING", "ERROR"};
  std::vector<std::string> lines;
  for (const auto& issue : report.Issues) {
    // The area must match in full: asking for "ForceAd" leaves out "ForceAd.BreakAd", and the
    // groups' own findings sit under "FA" and "PU", apart from the channel areas "ForceAd" and
    // "Popup".
    if (issue.Area == area)
      lines.push_back(std::string(kNames[static_cast<int>(issue.Severity)]) + " " + issue.Message);
  }
  return lines;
}

class AdConfigsValidatorTest : public testsupport::EngineTest {};

// A missing document ends the validation at once: with both missing there is still one issue, not
// two.
TEST_F(AdConfigsValidatorTest, MissingDocumentsGiveOneError) {
  const AdSystemConfigs system = System(true);
  // An empty document is not a missing one. It passes the null check, and its absent settings are
  // then judged by their defaults.
  const Configs adcore = Doc("{}");
  const Report noSystem = AdConfigsValidator::Validate(nullptr, &adcore);
  EXPECT_THAT(IssuesIn(noSystem, "System"), ElementsAre("ERROR AdSystemConfigs is NULL."));
  EXPECT_EQ(noSystem.Issues.size(), 1u);
  EXPECT_EQ(AdConfigsValidator::Validate(nullptr, nullptr).Issues.size(), 1u);

  // Every channel is on in this system document, yet the report holds only the one error, which
  // shows that no channel check ran. The full text also fixes the headings and the "(none)" line
  // for an empty id list.
  EXPECT_EQ(AdConfigsValidator::Validate(&system, nullptr).ToDebugString(),
            "[AdConfigsValidator] Report\n"
            "Errors: 1 | Warnings: 0 | Infos: 0\n"
            "---- Issues ----\n"
            "[ERROR] [AdCore] AdCore Configs is NULL.\n"
            "---- IDs ----\n"
            "(none)\n");
  // A report that Validate never filled prints both headings, each with its own "(none)".
  EXPECT_EQ(Report().ToDebugString(),
            "[AdConfigsValidator] Report\n"
            "Errors: 0 | Warnings: 0 | Infos: 0\n"
            "---- Issues ----\n"
            "(none)\n"
            "---- IDs ----\n"
            "(none)\n");
}

TEST_F(AdConfigsValidatorTest, AGoodPairReportsOnlyItsIds) {
  // Both placements and the break ad use names listed in the positionNames of fa_main, and the
  // lead time is not negative. The four channels that are off have no unit in the other document,
  // so they do not draw the note about leftover settings.
  const AdSystemConfigs system = AdSystemConfigs::Parse(R"({
    "appLaunchChannel": {"isEnabled": true}, "appResumeChannel": {"isEnabled": true},
    "forceAdChannel": {"isEnabled": true, "positionConfigs": [{"positionName": "fa0_ms"}, {"positionName": "fa1_mac"}],
                       "breakAdConfig": {"isEnabled": true, "positionName": "fa1_mac", "notificationLeadTimeSeconds": 5}},
    "rewardedChannel": {"isEnabled": true}, "bannerChannel": {"isEnabled": false}, "mrecChannel": {"isEnabled": false},
    "popupChannel": {"isEnabled": false}, "collapChannel": {"isEnabled": false}})");
  // launchAdType 1 means app open, which ca-ao satisfies. resumeAdType 0 means an interstitial
  // group, so resumeForceAdGroupName has to match a groupName. The group has useBackup with only
  // an Admob unit of its own; the shared forceAdMaxUnit counts as its backup, which keeps the
  // warning away.
  const Configs adcore = Doc(R"({
    "comebackChannel": {"launchAdType": 1, "resumeAdType": 0, "resumeForceAdGroupName": "fa_main"},
    "forceAdGroups": [{"groupName": "fa_main", "useBackup": true, "positionNames": ["fa0_ms", "fa1_mac"],
                       "admobUnit": {"id": "ca-fa", "adBufferSize": 2}}],
    "forceAdMaxUnit": {"maxUnit": "max-fa"},
    "rewardedUnit": {"useBackup": true, "admobUnit": {"id": "ca-rw"}, "maxUnit": "max-rw"},
    "appOpenUnit": {"admobUnit": {"id": "ca-ao"}}})");
  const Report report = AdConfigsValidator::Validate(&system, &adcore);
  // Compares the whole printed text, so spacing, the capitalised True and False and the order of
  // the lines are all fixed. The shared Max unit is printed under the name of the group that can
  // use it, here as a backup to Admob.
  EXPECT_EQ(report.ToDebugString(),
            "[AdConfigsValidator] Report\n"
            "Errors: 0 | Warnings: 0 | Infos: 0\n"
            "---- Issues ----\n"
            "(none)\n"
            "---- IDs ----\n"
            "[ID] [FA] [Admob] [Name=fa_main] id=ca-fa | preload=False buffer=2 maxShow=0 priority=Admob backup=True\n"
            "[ID] [FA] [Max] [Name=fa_main] id=max-fa | shared ForceAdMaxUnit maxShow=0 priority=Admob backup=True\n"
            "[ID] [RW] [Admob] [Name=Rewarded] id=ca-rw | preload=False buffer=0 priority=Admob backup=True\n"
            "[ID] [RW] [Max] [Name=Rewarded] id=max-rw | priority=Admob backup=True\n"
            "[ID] [AO] [Admob] [Name=AppOpen] id=ca-ao | preload=False buffer=0 priority=Admob backup=False\n");
}

TEST_F(AdConfigsValidatorTest, IdsOfEveryFormatInOrderWithTheirNotes) {
  // The number in mediationPriority depends on the format. For interstitial groups and rewarded, 1
  // is Android and 2 is Max; for app open, the mrec and the topRight banner slot, 1 is Max. Left
  // out, it means Admob.
  const Configs adcore = Doc(R"({
    "forceAdGroups": [{"groupName": "g1", "mediationPriority": 1, "maxShowCount": 4,
                       "admobUnit": {"id": "a1", "preloadAd": true, "adBufferSize": 3},
                       "androidUnit": {"id": "n1", "pauseGameplay": true}},
                      {"groupName": "g2", "mediationPriority": 2, "androidUnit": {"id": "n2"}}],
    "forceAdMaxUnit": {"maxUnit": "mfa"},
    "rewardedUnit": {"mediationPriority": 1, "androidUnit": {"id": "nrw"}},
    "appOpenUnit": {"mediationPriority": 1, "maxUnit": "mao"},
    "bannerUnit": {"fullBottom": {"admobUnit": {"id": "bfb"}, "maxUnit": "mfb", "androidUnit": {"id": "nfb"}},
                   "topRight": {"mediationPriority": 1, "maxUnit": "mtr"}},
    "mrecUnit": {"admobUnit": {"id": "amrec"}},
    "popupGroups": [{"groupName": "pu", "androidUnit": {"id": "npu", "layout": "L", "timeShow": 5, "reloadTime": 9}},
                    {"groupName": "pu_none"}],
    "collapUnit": {"androidUnit": {"id": "ncl", "layout": "C", "timeClose": 2, "reloadByClick": 1,
                                   "reloadByHiddenTime": 30, "enableHiddenReload": true}}})");
  // Every channel is off, and the ids are still expected in full: the id list does not depend on
  // which channels are enabled.
  const AdSystemConfigs system = System(false);
  const Report report = AdConfigsValidator::Validate(&system, &adcore);
  std::vector<std::string> lines;
  for (const auto& e : report.Ids)
    lines.push_back(e.Format + "|" + e.Mediation + "|" + e.Name + "|" + e.Id + "|" + e.Note);
  // Formats come in a fixed order, and within a format the mediation order differs: interstitial
  // groups list Android before Max, the banner slot lists Max before Android. The shared unit mfa
  // appears under g2, whose priority is Max, but not under g1, which has Android priority and no
  // backup. Group pu_none and the banner slots without an id give no entry.
  EXPECT_THAT(
      lines,
      ElementsAre("FA|Admob|g1|a1|preload=True buffer=3 maxShow=4 priority=Android backup=False",
                  "FA|Android|g1|n1|pause=True maxShow=4 priority=Android backup=False",
                  "FA|Android|g2|n2|pause=False maxShow=0 priority=Max backup=False",
                  "FA|Max|g2|mfa|shared ForceAdMaxUnit maxShow=0 priority=Max backup=False",
                  "RW|Android|Rewarded|nrw|pause=False priority=Android backup=False",
                  "AO|Max|AppOpen|mao|priority=Max backup=False", "BN|Admob|FullBottom|bfb|priority=Admob backup=False",
                  "BN|Max|FullBottom|mfb|priority=Admob backup=False",
                  "BN|Android|FullBottom|nfb|layoutNames=(empty) priority=Admob backup=False",
                  "BN|Max|TopRight|mtr|priority=Max backup=False", "MREC|Admob|Mrec|amrec|priority=Admob backup=False",
                  "PU|Android|pu|npu|layout=L show=5 reload=9",
                  "CL|Android|Collap|ncl|layout=C close=2 reloadByClick=1 hiddenReload=True hiddenTime=30"));

  // The entry above printed "(empty)" for a missing layout list; two names are joined as [a,b].
  // Using at(0) makes an empty id list throw, and so fail the test, instead of reading past the
  // end.
  const Configs layouts = Doc(R"({"bannerUnit": {"fullBottom": {"androidUnit": {"id": "n", "layouts": ["a", "b"]}}}})");
  EXPECT_EQ(AdConfigsValidator::Validate(&system, &layouts).Ids.at(0).Note,
            "layoutNames=[a,b] priority=Admob backup=False");
}

TEST_F(AdConfigsValidatorTest, AppLaunchAndResumeChecks) {
  // One document and the exact AppLaunch findings it must give, in order. An empty list means the
  // launch settings are accepted.
  struct Case {
    std::string comeback;
    std::string extra;  // further document fields
    std::vector<std::string> launch;
  };
  // In the first case the Admob id and any backup are both missing, so both findings appear. In
  // the second the priority is Max, and the Admob id "a" counts as the backup, leaving only the
  // error. "nope" against "Nope" shows that group names are compared with case, and that a missing
  // launchAdType is treated as 0, the interstitial group.
  const std::vector<Case> cases = {
      {R"({"launchAdType": 1})",
       R"("appOpenUnit": {"useBackup": true})",
       {"ERROR launchAdType=AO but AppOpen Admob id is empty.",
        "WARNING launchAdType=AO and AppOpen UseBackup=true but no backup AppOpen id is configured."}},
      {R"({"launchAdType": 1})",
       R"("appOpenUnit": {"mediationPriority": 1, "useBackup": true, "admobUnit": {"id": "a"}})",
       {"ERROR launchAdType=AO but AppOpen Max id is empty."}},
      {R"({"launchAdType": 0})", "", {"ERROR launchAdType=FA but launchForceAdGroupName is empty."}},
      {R"({"launchForceAdGroupName": "nope"})",
       R"("forceAdGroups": [{"groupName": "Nope"}])",
       {"ERROR launchForceAdGroupName=\"nope\" not found in ForceAdGroupConfig[].groupName."}},
      {R"({"launchForceAdGroupName": "g"})",
       R"("forceAdGroups": [{"groupName": "g", "mediationPriority": 1, "admobUnit": {"id": "a"}}])",
       {"ERROR launchForceAdGroupName=\"g\" exists but missing id for priority=Android."}},
      {R"({"launchForceAdGroupName": "g"})", R"("forceAdGroups": [{"groupName": "g", "admobUnit": {"id": "a"}}])", {}},
  };
  // Only the launch channel is on, so the resume settings can give nothing but the note for a
  // disabled channel.
  const AdSystemConfigs system = System(false, R"("appLaunchChannel": {"isEnabled": true})");
  for (const Case& c : cases) {
    // The comma is added only when further fields follow, because a trailing one would make the
    // JSON invalid.
    std::string json = "{\"comebackChannel\": " + c.comeback + (c.extra.empty() ? "" : ", " + c.extra) + "}";
    const Configs adcore = Doc(json);
    const Report report = AdConfigsValidator::Validate(&system, &adcore);
    EXPECT_THAT(IssuesIn(report, "AppLaunch"), ElementsAreArray(c.launch)) << json;
    // The same single note is expected for every case: what is wrong with the launch settings does
    // not affect the resume area.
    EXPECT_THAT(IssuesIn(report, "AppResume"),
                ElementsAre("INFO AppResume disabled but ComebackChannelInfo exists (ok)."))
        << json;
  }

  // Now only resume is on. It follows the same rules through its own resume fields: the name "x"
  // has no group to match, and type 1 without an app open unit lacks the Admob id.
  const AdSystemConfigs resume = System(false, R"("appResumeChannel": {"isEnabled": true})");
  const Configs byName = Doc(R"({"comebackChannel": {"resumeForceAdGroupName": "x"}})");
  const Report report = AdConfigsValidator::Validate(&resume, &byName);
  EXPECT_THAT(IssuesIn(report, "AppResume"),
              ElementsAre("ERROR resumeForceAdGroupName=\"x\" not found in ForceAdGroupConfig[].groupName."));
  const Configs ao = Doc(R"({"comebackChannel": {"resumeAdType": 1}})");
  EXPECT_THAT(IssuesIn(AdConfigsValidator::Validate(&resume, &ao), "AppResume"),
              ElementsAre("ERROR resumeAdType=AO but AppOpen Admob id is empty."));
}

TEST_F(AdConfigsValidatorTest, InterstitialPlacementsAndBreakAd) {
  // Group g fails twice: its priority is Max while the document has no forceAdMaxUnit, and it asks
  // for a backup with no id of any kind. Group ok has its Admob id and an Android id as backup, so
  // it must stay silent.
  const Configs adcore = Doc(R"({
    "forceAdGroups": [{"groupName": "g", "mediationPriority": 2, "useBackup": true, "positionNames": ["fa0"]},
                      {"groupName": "ok", "useBackup": true, "positionNames": ["fa1"],
                       "admobUnit": {"id": "a"}, "androidUnit": {"id": "n"}}]})");
  // The four placements take the four paths: no name, a name in no group, a name in the faulty
  // group and a name in the good one.
  const AdSystemConfigs system = System(false, R"("forceAdChannel": {"isEnabled": true,
    "positionConfigs": [{"positionName": ""}, {"positionName": "fa_x"}, {"positionName": "fa0"}, {"positionName": "fa1"}],
    "breakAdConfig": {"isEnabled": true, "positionName": "fa0", "notificationLeadTimeSeconds": -3}})");
  const Report report = AdConfigsValidator::Validate(&system, &adcore);
  // Position 0 is reported by index because it has no name. For fa0 the missing priority id comes
  // first and the missing backup second; fa1 adds nothing.
  EXPECT_THAT(
      IssuesIn(report, "ForceAd"),
      ElementsAre(
          "WARNING positionConfigs[0] has empty positionName.",
          "ERROR positionName \"fa_x\" not found in any ForceAdGroupConfig.positionNames (cannot map to group).",
          "ERROR pos \"fa0\" uses group \"g\" but missing id for priority=Max.",
          "WARNING group \"g\" UseBackup=true but no backup ForceAd ids are configured beyond priority."));
  // The break ad names the same fa0 but reports differently from the placement check: the missing
  // priority id suppresses the backup warning. The lead time is still checked after that error.
  EXPECT_THAT(IssuesIn(report, "ForceAd.BreakAd"),
              ElementsAre("ERROR positionName \"fa0\" uses group \"g\" but missing id for priority=Max.",
                          "WARNING notificationLeadTimeSeconds < 0 (-3)."))
      << "no backup warning while the priority id is missing";

  // An empty name, a name in no group and a name in the good group. The text for an unknown name
  // is shorter here than for a placement, without the "(cannot map to group)" ending.
  const std::vector<std::pair<std::string, std::vector<std::string>>> breakCases = {
      {"", {"ERROR BreakAd is enabled but positionName is empty."}},
      {"zz", {"ERROR positionName \"zz\" not found in any ForceAdGroupConfig.positionNames."}},
      {"fa1", {}},
  };
  for (const auto& [name, expected] : breakCases) {
    const AdSystemConfigs withBreak = System(false, R"("forceAdChannel": {"isEnabled": true,
      "positionConfigs": [{"positionName": "fa1"}], "breakAdConfig": {"isEnabled": true, "positionName": ")" +
                                                        name + R"("}})");
    EXPECT_THAT(IssuesIn(AdConfigsValidator::Validate(&withBreak, &adcore), "ForceAd.BreakAd"),
                ElementsAreArray(expected))
        << name;
  }
  // The counterpart of the suppressed warning: Admob has its id, so the priority is satisfied, and
  // the backup that useBackup asks for is the only thing missing.
  const Configs backupless = Doc(R"({"forceAdGroups": [{"groupName": "g", "useBackup": true,
                                      "positionNames": ["fa0"], "admobUnit": {"id": "a"}}]})");
  const AdSystemConfigs onlyBreak = System(false, R"("forceAdChannel": {"isEnabled": true,
      "positionConfigs": [{"positionName": "fa0"}], "breakAdConfig": {"isEnabled": true, "positionName": "fa0"}})");
  EXPECT_THAT(
      IssuesIn(AdConfigsValidator::Validate(&onlyBreak, &backupless), "ForceAd.BreakAd"),
      ElementsAre("WARNING group \"g\" UseBackup=true but no backup ForceAd ids are configured beyond priority."));

  const AdSystemConfigs noPositions = System(false, R"("forceAdChannel": {"isEnabled": true, "positionConfigs": []})");
  EXPECT_THAT(IssuesIn(AdConfigsValidator::Validate(&noPositions, &adcore), "ForceAd"),
              ElementsAre("WARNING ForceAd is enabled but positionConfigs is null/empty."));
  // With no document behind it there is no JSON to switch the channel on, so the flag is set by
  // hand. The absent position list must give the same warning as the empty one above.
  AdSystemConfigs withoutDocument = AdSystemConfigs::CreateWithoutDocument();
  withoutDocument.forceAdChannel.isEnabled = true;
  const Report absent = AdConfigsValidator::Validate(&withoutDocument, &adcore);
  EXPECT_THAT(IssuesIn(absent, "ForceAd"),
              ElementsAre("WARNING ForceAd is enabled but positionConfigs is null/empty."));
  // Having no break ad settings is not a finding.
  EXPECT_THAT(IssuesIn(absent, "ForceAd.BreakAd"), IsEmpty());

  // Channel off: no placement checks, but the groups' own consistency still runs.
  const AdSystemConfigs off = System(false, R"("forceAdChannel": {"isEnabled": false,
    "positionConfigs": [{"positionName": "fa_x"}], "breakAdConfig": {"isEnabled": true, "positionName": ""}})");
  // Both the unknown placement and the nameless break ad would be errors if the channel were on.
  const Report offReport = AdConfigsValidator::Validate(&off, &adcore);
  EXPECT_THAT(IssuesIn(offReport, "ForceAd"), IsEmpty());
  EXPECT_THAT(IssuesIn(offReport, "ForceAd.BreakAd"), IsEmpty());
  // Only the missing backup is reported for g. Its empty Max priority is not, because that group
  // check speaks up only when the group has an id from another mediation, and g has none. The text
  // starts with a capital "Group", unlike the placement finding.
  EXPECT_THAT(
      IssuesIn(offReport, "FA"),
      ElementsAre("WARNING Group \"g\" UseBackup=true but no backup ForceAd ids are configured beyond priority."));
}

TEST_F(AdConfigsValidatorTest, RewardedMrecAndCollapChecks) {
  const AdSystemConfigs system = System(true);
  // Priority 2 is Max, so the first unit fails while its Admob id serves as backup. In the second,
  // Android is empty and the Max id does not help, but useBackup is off, so there is one finding.
  // The third asks for preloading with a buffer of -1. An empty unit falls back to Admob. Priority
  // 9 matches no mediation and gives no finding at all.
  const std::vector<std::pair<std::string, std::vector<std::string>>> rewarded = {
      {R"({"mediationPriority": 2, "useBackup": true, "admobUnit": {"id": "a"}})",
       {"ERROR Rewarded priority=Max but Max id is empty."}},
      {R"({"mediationPriority": 1, "maxUnit": "m"})", {"ERROR Rewarded priority=Android but Android id is empty."}},
      {R"({"useBackup": true, "admobUnit": {"id": "a", "preloadAd": true, "adBufferSize": -1}})",
       {"WARNING Admob preload=true but buffer=-1 (<=0).",
        "WARNING Rewarded UseBackup=true but no backup rewarded ids are configured beyond priority."}},
      {R"({})", {"ERROR Rewarded priority=Admob but Admob id is empty."}},
      {R"({"mediationPriority": 9, "maxUnit": "m"})", {}},
  };
  for (const auto& [unit, expected] : rewarded) {
    // Every channel is on and the document holds nothing but the rewarded unit, so other areas
    // report too; picking out "Rewarded" hides them.
    const Configs adcore = Doc(R"({"rewardedUnit": )" + unit + "}");
    EXPECT_THAT(IssuesIn(AdConfigsValidator::Validate(&system, &adcore), "Rewarded"), ElementsAreArray(expected))
        << unit;
  }

  // For the mrec, priority 1 is Max. The empty id and the missing backup are reported together,
  // unlike the break ad. Collap likewise goes on to its negative times after the missing id.
  const Configs mrec = Doc(R"({"mrecUnit": {"mediationPriority": 1, "useBackup": true},
    "collapUnit": {"androidUnit": {"timeClose": -1, "reloadByHiddenTime": -2}}})");
  const Report report = AdConfigsValidator::Validate(&system, &mrec);
  EXPECT_THAT(IssuesIn(report, "Mrec"),
              ElementsAre("ERROR Mrec priority=Max but corresponding id is empty.",
                          "WARNING Mrec UseBackup=true but no backup mrec id is configured."));
  EXPECT_THAT(IssuesIn(report, "Collap"),
              ElementsAre("ERROR Collap is enabled but Android id is empty.", "WARNING TimeClose < 0 (-1).",
                          "WARNING ReloadByHiddenTime < 0 (-2)."));
}

TEST_F(AdConfigsValidatorTest, BannerSlotsAndSharedIds) {
  const AdSystemConfigs system = System(false, R"("bannerChannel": {"isEnabled": true})");
  // Slots that the document leaves out are checked as if present, so five of the six fail on the
  // default Admob priority. Their five empty ids are not taken for a shared id.
  const Configs onlyFullBottom = Doc(R"({"bannerUnit": {"fullBottom": {"admobUnit": {"id": "a"}}}})");
  EXPECT_THAT(IssuesIn(AdConfigsValidator::Validate(&system, &onlyFullBottom), "Banner"),
              ElementsAre("ERROR Banner slot FullTop priority=Admob but corresponding id is empty.",
                          "ERROR Banner slot TopLeft priority=Admob but corresponding id is empty.",
                          "ERROR Banner slot TopRight priority=Admob but corresponding id is empty.",
                          "ERROR Banner slot BottomLeft priority=Admob but corresponding id is empty.",
                          "ERROR Banner slot BottomRight priority=Admob but corresponding id is empty."));

  // Admob "x" is in fullBottom and topLeft, "dup" in fullTop and bottomLeft; Max "m2" is in
  // fullTop and bottomRight, "m1" in topLeft and topRight; "solo" occurs once. Shared ids are
  // compared whatever the slot's priority or backup setting: m2 counts although both its slots
  // prefer Admob and have useBackup off. topRight asks for a backup but has only its Max id.
  const Configs shared = Doc(R"({"bannerUnit": {
    "fullBottom": {"mediationPriority": 1, "useBackup": true, "admobUnit": {"id": "x"}, "androidUnit": {"id": "n"}},
    "fullTop": {"admobUnit": {"id": "dup"}, "maxUnit": "m2"},
    "topLeft": {"useBackup": true, "admobUnit": {"id": "x"}, "maxUnit": "m1"},
    "topRight": {"mediationPriority": 1, "useBackup": true, "maxUnit": "m1"},
    "bottomLeft": {"admobUnit": {"id": "dup"}},
    "bottomRight": {"admobUnit": {"id": "solo"}, "maxUnit": "m2"}}})");
  // Slot findings come first, then shared Admob ids, then shared Max ids. Within each, the order
  // follows the first slot using the id, not the alphabet: x comes before dup, and m2 before m1.
  EXPECT_THAT(
      IssuesIn(AdConfigsValidator::Validate(&system, &shared), "Banner"),
      ElementsAre("WARNING Banner slot TopRight UseBackup=true but no backup banner id is configured beyond priority.",
                  "WARNING Admob banner id is duplicated across placements [FullBottom, TopLeft]. Banner slots are "
                  "reusing the same AdMob unit id. Separate units per placement are recommended.",
                  "WARNING Admob banner id is duplicated across placements [FullTop, BottomLeft]. Banner slots are "
                  "reusing the same AdMob unit id. Separate units per placement are recommended.",
                  "WARNING Max banner id is duplicated across placements [FullTop, BottomRight]. Banner slots are "
                  "reusing the same MAX unit id. Multi-banner flow should use a unique MAX unit per placement.",
                  "WARNING Max banner id is duplicated across placements [TopLeft, TopRight]. Banner slots are "
                  "reusing the same MAX unit id. Multi-banner flow should use a unique MAX unit per placement."));
}

TEST_F(AdConfigsValidatorTest, PopupPlacements) {
  // Popup placements have their own switch. "ignored" belongs to no group but is off, so it is
  // passed over, while the index in a message still counts every entry.
  const AdSystemConfigs system = System(false, R"("popupChannel": {"isEnabled": true, "positionConfigs": [
    {"isEnabled": true, "positionName": ""}, {"isEnabled": false, "positionName": "ignored"},
    {"isEnabled": true, "positionName": "pu_x"}, {"isEnabled": true, "positionName": "pu_a"},
    {"isEnabled": true, "positionName": "pu_b"}]})");
  const Configs adcore = Doc(R"({"popupGroups": [{"groupName": "A", "positionNames": ["pu_a"]},
    {"groupName": "B", "positionNames": ["pu_b"], "androidUnit": {"id": "n"}}]})");
  const Report report = AdConfigsValidator::Validate(&system, &adcore);
  EXPECT_THAT(IssuesIn(report, "Popup"),
              ElementsAre("WARNING positionConfigs[0] is enabled but positionName is empty.",
                          "ERROR positionName \"pu_x\" not found in any PopupGroupConfig.positionNames (cannot map to "
                          "group).",
                          "ERROR pos \"pu_a\" uses PU group \"A\" but Android id is empty."));
  // The gap in group A is reported twice, by the placement using it under "Popup" and by the group
  // check under "PU", because the two checks run separately.
  EXPECT_THAT(IssuesIn(report, "PU"), ElementsAre("WARNING Group \"A\" Android id is empty."));

  // Leaving positionConfigs out gives the same kind of warning as an empty list.
  const AdSystemConfigs none = System(false, R"("popupChannel": {"isEnabled": true})");
  EXPECT_THAT(IssuesIn(AdConfigsValidator::Validate(&none, &adcore), "Popup"),
              ElementsAre("WARNING Popup is enabled but positionConfigs is null/empty."));
}

TEST_F(AdConfigsValidatorTest, GroupsOwnConsistencyWhateverTheChannels) {
  const AdSystemConfigs system = System(false);
  // Each group breaks several rules at once. The first has neither name, positions nor ids. The
  // second lists p twice and an empty position. The third repeats the name g and the position p.
  // The fourth takes q, which the third already holds.
  const Configs adcore = Doc(R"({
    "forceAdGroups": [
      {"groupName": ""},
      {"groupName": "g", "positionNames": ["p", "p", ""], "maxShowCount": -1, "androidUnit": {"id": "n"}},
      {"groupName": "g", "positionNames": ["p", "q"], "mediationPriority": 2, "useBackup": true,
       "admobUnit": {"id": "a"}},
      {"groupName": "h", "positionNames": ["q"], "mediationPriority": 1, "admobUnit": {"id": "a"}}],
    "popupGroups": [
      {"groupName": "", "positionNames": ["pu"], "androidUnit": {"id": "n"}},
      {"groupName": "P", "positionNames": ["pu"], "androidUnit": {"id": "n"}},
      {"groupName": "P"}]})");
  const Report report = AdConfigsValidator::Validate(&system, &adcore);
  // Within a group the order is name, positions, show count, priority. Repeating p inside one
  // group also counts, hence "g" and "g"; the empty position is skipped. The first group has no
  // ids, so its priority is not mentioned, and the third has an Admob id as backup for Max, so
  // only its priority is.
  EXPECT_THAT(IssuesIn(report, "FA"),
              ElementsAre("WARNING ForceAdGroupConfig[0] GroupName is empty.",
                          "WARNING Group \"\" has empty positionNames[] (GetFAGroupByPos may fail).",
                          "WARNING Duplicate pos \"p\" found in groups: \"g\" and \"g\" (GetFAGroupByPos uses first).",
                          "WARNING Group \"g\" MaxShowCount < 0 (-1).",
                          "WARNING Group \"g\" priority=Admob but Admob id empty while Android id exists.",
                          "WARNING Duplicate GroupName \"g\" found (priority will keep first in maps/lookups).",
                          "WARNING Duplicate pos \"p\" found in groups: \"g\" and \"g\" (GetFAGroupByPos uses first).",
                          "WARNING Group \"g\" priority=Max but ForceAdMaxUnit empty while other mediation ids exist.",
                          "WARNING Duplicate pos \"q\" found in groups: \"g\" and \"h\" (GetFAGroupByPos uses first).",
                          "WARNING Group \"h\" priority=Android but Android id empty while Admob id exists."));
  // A group with an empty name still owns its positions, so pu is reported as shared between ""
  // and "P". The last group then fails on name, positions and id in turn.
  EXPECT_THAT(IssuesIn(report, "PU"),
              ElementsAre("WARNING PopupGroupConfig[0] GroupName is empty.",
                          "WARNING Duplicate pos \"pu\" found in groups: \"\" and \"P\" (GetPUGroupByPos uses first).",
                          "WARNING Duplicate GroupName \"P\" found (lookups keep first).",
                          "WARNING Group \"P\" has empty positionNames[] (GetPUGroupByPos may fail).",
                          "WARNING Group \"P\" Android id is empty."));
}

TEST_F(AdConfigsValidatorTest, SettingsKeptForDisabledChannelsAreNoted) {
  const AdSystemConfigs system = System(false);
  // One id per unit is enough for the note, even in a single banner slot and even when it is not
  // the id of the default Admob priority. The popup group is complete so that the group checks,
  // which run for disabled channels too, add no warning.
  const Configs full = Doc(R"({"bannerUnit": {"bottomRight": {"maxUnit": "m"}}, "mrecUnit": {"maxUnit": "m"},
    "rewardedUnit": {"androidUnit": {"id": "n"}}, "popupGroups": [{"groupName": "P", "positionNames": ["p"],
    "androidUnit": {"id": "n"}}], "collapUnit": {"androidUnit": {"id": "n"}}})");
  const Report report = AdConfigsValidator::Validate(&system, &full);
  std::vector<std::string> infos;
  for (const auto& issue : report.Issues) {
    if (issue.Severity == AdConfigsValidator::Severity::Info) infos.push_back(issue.Area + ": " + issue.Message);
  }
  // The channel notes come first and the two comeback notes last.
  EXPECT_THAT(infos, ElementsAre("Banner: Banner is disabled in system but AdCore still has banner ids set.",
                                 "Mrec: Mrec is disabled in system but AdCore still has mrec id set.",
                                 "Rewarded: Rewarded is disabled in system but AdCore still has rewarded ids set.",
                                 "Popup: Popup is disabled in system but AdCore still has PU groups configured.",
                                 "Collap: Collap is disabled in system but AdCore still has collap id set.",
                                 "AppLaunch: AppLaunch disabled but ComebackChannelInfo exists (ok).",
                                 "AppResume: AppResume disabled but ComebackChannelInfo exists (ok)."));
  // Five channels with leftover settings plus launch and resume make seven.
  EXPECT_EQ(report.InfoCount(), 7);
  EXPECT_EQ(report.ErrorCount() + report.WarningCount(), 0);

  const Configs empty = Doc("{}");
  // The comeback notes appear even for an empty document, so they do not mean that anyone
  // configured those fields.
  EXPECT_EQ(AdConfigsValidator::Validate(&system, &empty).InfoCount(), 2) << "only the comeback notes";
}

// The settings asset's defaults, both the normal and the country variant, leave no enabled channel
// without a unit.
TEST_F(AdConfigsValidatorTest, TheSettingsAssetDefaultsHaveNoErrors) {
  const NetConfigsSO* settings = NetConfigsSO::Ins();
  // An assertion that ends the test here, since the pointer is dereferenced on the next line.
  ASSERT_NE(settings, nullptr);
  const NetConfigsSO::AdCoreInfos& core = settings->ListAdCoreInfos().at(0);
  const Configs adcore = Doc(core.DefaultConfigs());
  // Both channel documents are checked against the same mediation document, the first entry of the
  // list.
  for (const std::string& ads : {settings->AdsConfigsDefault(), settings->AdsConfigsCountry()}) {
    const AdSystemConfigs system = AdSystemConfigs::Parse(ads);
    const Report report = AdConfigsValidator::Validate(&system, &adcore);
    // Only errors are ruled out for the whole report. The full text is printed on failure, because
    // a count alone would not tell which default is at fault.
    EXPECT_EQ(report.ErrorCount(), 0) << report.ToDebugString();
    // Six slots with one id give a single warning that lists them all in slot order, not one
    // warning per pair.
    EXPECT_THAT(IssuesIn(report, "Banner"),
                ElementsAre("WARNING Admob banner id is duplicated across placements [FullBottom, FullTop, TopLeft, "
                            "TopRight, BottomLeft, BottomRight]. Banner slots are reusing the same AdMob unit id. "
                            "Separate units per placement are recommended."))
        << "every slot has the sample banner unit";
  }
}

}  // namespace
}  // namespace tarn
