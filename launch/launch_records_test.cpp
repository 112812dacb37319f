/*
 * Checks the launch records from remote text to parsed fields, look-ups, UI components and checked
 * names. The record tests parse literal JSON or feed it through ScriptedProvider, which replaces
 * only the text source, so logging, parsing and error handling are the real ones. The codec tests
 * apply records to live components and export them again. The name tests need a table of cases for
 * pictures and registered scenes for scene names.
 */
#include "launch/launch_records.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/json/json_utility.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "launch/launch_records_names.h"
#include "launch/launch_records_provider.h"
#include "testsupport/engine_fixture.h"

namespace AppBootstrap::Splash {
namespace {

// A provider whose remote texts the test sets.
class ScriptedProvider : public RemoteConfigProvider {
 public:
  // std::less<> lets find take the string_view key directly, without building a std::string for
  // it.
  std::map<std::string, std::string, std::less<>> texts;

 protected:
  std::string ReadRemoteText(std::string_view key) override {
    // A key the test has not set reads as empty text, which the provider treats as no record.
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
  }
};

class LaunchRecordsTest : public testsupport::EngineTest {};

// The first layout and the first entry set their fields to values other than the defaults, so a
// field that is not read shows up. The second ones carry one key each and show what missing keys
// leave behind. The unknown key "extra" must not disturb the rest.
TEST_F(LaunchRecordsTest, AdInfoConfigReadsEveryFieldAndLeavesMissingKeysAtZero) {
  const AdInfoConfig config = AdInfoConfig::FromJson(R"({
    "adLayouts": [{"layoutId": "bottom", "canvasScalerData": {"rr": {"x": 1080, "y": 1920}, "sm": 1, "mw": 0.5, "rp": 100},
                   "layoutData": {"am": {"x": 0, "y": 0}, "ax": {"x": 1, "y": 0}, "ap": {"x": 0, "y": 40},
                                  "sd": {"x": -80, "y": 600}, "pv": {"x": 0.5, "y": 0}}},
                  {"layoutId": "bare"}],
    "adEntrys": [{"loadSeconds": 8, "showDurationSeconds": 2.5, "isAdCompleteAutoHidden": true, "onlyLoadOnFirstOpen": true,
                  "autoShowOnLoaded": true, "type": 8, "groupName": "pu_a", "adsPosition": "pos_a", "isBackup": true,
                  "loadBackupSeconds": 3, "groupNameBackup": "pu_b", "adsPositionBackup": "pos_b",
                  "defaultLayoutId": "bottom", "layouts": [{"adSourceId": "src", "layoutId": "bare"}], "extra": 1},
                 {"groupName": "only_name"}]})");
  ASSERT_EQ(config.adLayouts.size(), 2u);
  const AdLayoutConfig& bottom = *config.adLayouts[0];
  ASSERT_TRUE(bottom.canvasScalerData && bottom.layoutData);
  // Compares the whole record at once: resolution 1080 x 1920, match mode 1 (expand), weight 0.5,
  // 100 pixels per unit.
  EXPECT_EQ(*bottom.canvasScalerData, (CanvasScaleData{{1080, 1920}, 1, 0.5f, 100}));
  EXPECT_EQ(bottom.layoutData->sd, (JsonVector2{-80, 600}));
  EXPECT_FALSE(config.adLayouts[1]->canvasScalerData) << "a missing nested record is absent, not zero";
  EXPECT_FALSE(config.adLayouts[1]->layoutData);

  ASSERT_EQ(config.adEntrys.size(), 2u);
  const AdGroupEntry& full = *config.adEntrys[0];
  EXPECT_EQ(full.loadSeconds, 8.f);
  EXPECT_EQ(full.showDurationSeconds, 2.5f);
  EXPECT_TRUE(full.isAdCompleteAutoHidden && full.onlyLoadOnFirstOpen && full.autoShowOnLoaded && full.isBackup);
  // The JSON holds the number 8, which must arrive as PU; the entry without a type below stays
  // None.
  EXPECT_EQ(full.type, AdGroupType::PU);
  // The four strings differ, so joining them in a fixed order also catches a main name swapped
  // with its backup.
  EXPECT_EQ(full.groupName + full.adsPosition + full.groupNameBackup + full.adsPositionBackup, "pu_apos_apu_bpos_b");
  EXPECT_EQ(full.loadBackupSeconds, 3.f);
  ASSERT_EQ(full.layouts.size(), 1u);
  EXPECT_EQ(full.layouts[0]->adSourceId, "src");
  const AdGroupEntry& sparse = *config.adEntrys[1];
  EXPECT_EQ(sparse.type, AdGroupType::None);
  EXPECT_EQ(sparse.loadSeconds, 0.f);
  EXPECT_FALSE(sparse.isBackup);
  EXPECT_TRUE(sparse.layouts.empty());
}

// Of the four elements, null and 7 become absent, while {} is an object and becomes a record with
// default fields. Dropping the absent ones would move the last screen from index 3 to index 1.
TEST_F(LaunchRecordsTest, IntroConfigReadsEntriesAndKeepsNonObjectElementsAsAbsent) {
  const IntroConfig config = IntroConfig::FromJson(R"({"nextSceneName": "Garage", "IntroEntries": [
      {"type": 1, "actionType": 5, "introTime": 3, "introAdGroupNames": ["a", "b"], "introText": "Hi",
       "introBackgroundName": "bg", "introCoverName": "cover", "showBlackBackground": true, "showCountDownText": true},
      null, 7, {}]})");
  EXPECT_EQ(config.nextSceneName, "Garage");
  ASSERT_EQ(config.IntroEntries.size(), 4u) << "absent elements keep the later screens' indexes";
  const IntroEntry& first = *config.IntroEntries[0];
  EXPECT_EQ(first.type, IntroLayoutType::IntroLayoutAR);
  EXPECT_NE(first.actionType, IntroActionType::AutoNext) << "an unknown action acts as Click";
  EXPECT_EQ(first.introTime, 3);
  EXPECT_EQ(first.introAdGroupNames, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(first.introText + first.introBackgroundName + first.introCoverName, "Hibgcover");
  EXPECT_TRUE(first.showBlackBackground && first.showCountDownText);
  EXPECT_FALSE(config.IntroEntries[1]);
  EXPECT_FALSE(config.IntroEntries[2]);
  ASSERT_TRUE(config.IntroEntries[3]);
  // The empty object gives a usable entry whose time is zero, unlike its two absent neighbours.
  EXPECT_EQ(config.IntroEntries[3]->introTime, 0);

  EXPECT_TRUE(IntroConfig::FromJson("{}").IntroEntries.empty());
  // Empty text gives no config at all, whereas "{}" gives one without entries; callers have to
  // tell the two apart.
  EXPECT_FALSE(IntroConfig::RawDataToSplashConfig(""));
  EXPECT_TRUE(IntroConfig::RawDataToSplashConfig("{}"));
}

// A value of the wrong type is neither converted nor an error: the text "3" does not become 3, and
// the lone string "a" does not become a list of one. The rest of the record is still read.
TEST_F(LaunchRecordsTest, WrongTypesKeepTheirFieldsAtZero) {
  const IntroConfig config = IntroConfig::FromJson(
      R"({"nextSceneName": 12, "IntroEntries": [{"introTime": "3", "introAdGroupNames": "a", "type": 1e40}]})");
  EXPECT_EQ(config.nextSceneName, "");
  ASSERT_EQ(config.IntroEntries.size(), 1u);
  EXPECT_EQ(config.IntroEntries[0]->introTime, 0);
  EXPECT_TRUE(config.IntroEntries[0]->introAdGroupNames.empty());
  EXPECT_EQ(config.IntroEntries[0]->type, IntroLayoutType::IntroLayoutAL) << "a number that does not fit is ignored";
  // An object or a number where a list belongs leaves the list empty instead of throwing.
  EXPECT_TRUE(AdInfoConfig::FromJson(R"({"adEntrys": {"groupName": "x"}, "adLayouts": 3})").adEntrys.empty());
}

// Both group entries match when case is ignored, so the order in the list decides. An absent
// element stands before them in each list, so a look-up that failed to skip it would break here.
TEST_F(LaunchRecordsTest, LookUpsIgnoreCaseTakeTheFirstMatchAndSkipAbsentEntries) {
  const AdInfoConfig config = AdInfoConfig::FromJson(R"({
    "adEntrys": [null, {"groupName": "PU_Intro", "adsPosition": "first"}, {"groupName": "pu_intro", "adsPosition": "second"}],
    "adLayouts": [7, {"layoutId": "Bottom"}, {"layoutId": "bottom", "layoutData": {}}]})");
  for (const char* name : {"pu_intro", "PU_INTRO"}) {
    const AdGroupEntry* entry = config.GetAdGroupEntry(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->adsPosition, "first") << name;
  }
  EXPECT_EQ(config.GetAdGroupEntry("  "), nullptr);
  EXPECT_EQ(config.GetAdGroupEntry("other"), nullptr);
  ASSERT_NE(config.GetAdLayoutConfig("BOTTOM"), nullptr);
  // Only the second matching layout carries layoutData, so its absence proves that the first match
  // was returned.
  EXPECT_FALSE(config.GetAdLayoutConfig("BOTTOM")->layoutData);
  EXPECT_EQ(config.GetAdLayoutConfig(""), nullptr);
  // The static helper has to accept a null config as well as a blank name, and gives null for
  // both.
  EXPECT_EQ(RemoteConfigProvider::ResolveAdEntry("pu_intro", nullptr), nullptr);
  EXPECT_EQ(RemoteConfigProvider::ResolveAdEntry("", &config), nullptr);
  EXPECT_EQ(RemoteConfigProvider::ResolveAdEntry("pu_intro", &config)->adsPosition, "first");
  // A config that was never parsed has no entries and answers a look-up like any unknown name.
  EXPECT_EQ(AdInfoConfig{}.GetAdGroupEntry("pu_intro"), nullptr);
}

// Changing the text between two loads of the same key shows that nothing is kept: "Garage" becomes
// "Other" on the next call.
TEST_F(LaunchRecordsTest, ProviderLogsEachStepAndReadsAgainEveryTime) {
  ScriptedProvider provider;
  provider.texts["intro_config"] = R"({"nextSceneName": "Garage"})";
  ASSERT_TRUE(provider.LoadIntro("intro_config"));
  EXPECT_EQ(provider.LoadIntro("intro_config")->nextSceneName, "Garage");
  EXPECT_TRUE(log.Contains("[Splash] UpdateRemoteSettings start key=intro_config"));
  // The raw text is logged exactly as received, before parsing, so it is in the log even when the
  // parse fails.
  EXPECT_TRUE(log.Contains(R"([Splash] Load intro_config raw data {"nextSceneName": "Garage"})"));
  provider.texts["intro_config"] = R"({"nextSceneName": "Other"})";
  EXPECT_EQ(provider.LoadIntro("intro_config")->nextSceneName, "Other");
  // No text was set for this key, yet the start line checked next is still written, because
  // logging comes before the read.
  EXPECT_FALSE(provider.LoadAdInfo()) << "an empty value gives no record";
  EXPECT_TRUE(log.Contains("UpdateRemoteSettings start key=ads_info_config"));
}

// Remote text that is not a JSON object gives no record and an error line naming the key.
class MalformedRemoteText : public LaunchRecordsTest, public ::testing::WithParamInterface<std::pair<const char*, std::string>> {};

// Both record types get the same bad text. Exactly two error lines are expected, one for each load
// and in call order, so errors[0] belongs to the intro key and errors[1] to the ads key.
TEST_P(MalformedRemoteText, GivesNoRecordAndAnErrorLine) {
  ScriptedProvider provider;
  provider.texts["intro_config"] = GetParam().second;
  provider.texts["ads_info_config"] = GetParam().second;
  EXPECT_FALSE(provider.LoadIntro("intro_config"));
  EXPECT_FALSE(provider.LoadAdInfo());
  const std::vector<std::string> errors = log.Messages(engine::LogType::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("[Splash] Load intro_config failed: malformed JSON"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("[Splash] Load ads_info_config failed: malformed JSON"), std::string::npos) << errors[1];
}

// "[1, 2]" and "null" are valid JSON but not objects, and "{} {" is a complete object followed by
// more text; all three must be refused like broken text. The 100000 open brackets must end in an
// ordinary error rather than use up the stack of a recursive parser.
INSTANTIATE_TEST_SUITE_P(
    Texts, MalformedRemoteText,
    ::testing::Values(std::pair<const char*, std::string>{"Truncated", R"({"nextSceneName": "Gar)"},
                      std::pair<const char*, std::string>{"NotAnObject", "[1, 2]"},
                      std::pair<const char*, std::string>{"PlainText", "Garage"},
                      std::pair<const char*, std::string>{"Null", "null"},
                      std::pair<const char*, std::string>{"DeepNesting", std::string(100000, '[')},
                      std::pair<const char*, std::string>{"TrailingGarbage", "{} {"}),
    [](const auto& info) { return std::string(info.param.first); });

// Layout records and the utilities that apply them to UI components.
class LayoutCodecTest : public testsupport::EngineTest {
 protected:
  engine::RectTransform* NewRect() {
    return engine::GameObject::CreateWith<engine::RectTransform>("Rect")->GetComponent<engine::RectTransform>();
  }
  engine::CanvasScaler* NewScaler() { return engine::GameObject::Create("Canvas")->AddComponent<engine::CanvasScaler>(); }
};

// The input mixes three long keys with the short "ax" and leaves the anchored position out. The
// export writes all five fields under short keys, in a fixed order, with the missing position as
// 0.0 and whole numbers keeping their ".0".
TEST_F(LayoutCodecTest, LongKeysAreReadAndShortKeysWritten) {
  auto* rect = NewRect();
  LayoutRectJsonCodec::ApplyFromJson(rect, R"({"anchorMin": {"x": 0.25, "y": 0.5}, "ax": {"x": 1, "y": 1},
                                              "pivot": {"x": 0, "y": 1}, "sizeDelta": {"x": 10, "y": 20}})");
  EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.25f, 0.5f));
  EXPECT_EQ(rect->anchorMax(), engine::Vector2(1.f, 1.f));
  EXPECT_EQ(LayoutRectJsonCodec::ExportToJson(rect, false),
            R"({"am":{"x":0.25,"y":0.5},"ax":{"x":1.0,"y":1.0},"ap":{"x":0.0,"y":0.0},"sd":{"x":10.0,"y":20.0},"pv":{"x":0.0,"y":1.0}})");
}

// The element starts with another pivot and size than the record's, so the order of the writes in
// ApplyData matters. Fractions such as 12.5 and 0.5 are exact in binary, which allows comparison
// without a tolerance.
TEST_F(LayoutCodecTest, RectangleGetsItsAnchoredPositionExactlyWhateverThePivotWas) {
  auto* rect = NewRect();
  rect->set_pivot({1.f, 1.f});
  rect->set_sizeDelta({300.f, 100.f});
  const LayoutRectData data{{0, 0}, {1, 0}, {12.5f, 40}, {-80, 600}, {0.5f, 0}};
  LayoutRectJsonCodec::ApplyData(rect, &data);
  EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(12.5f, 40.f));
  EXPECT_EQ(rect->pivot(), engine::Vector2(0.5f, 0.f));
  // Exporting must give back the record that was applied, which covers the anchors and the size as
  // well.
  EXPECT_EQ(LayoutRectJsonCodec::ExportData(rect), data);
}

// A new scaler is in constant pixel size mode, where export throws. Applying a record switches the
// mode itself, so the same export succeeds afterwards; match mode 2 arrives as Shrink.
TEST_F(LayoutCodecTest, CanvasRecordSwitchesTheScalerToScaleWithScreenSize) {
  auto* scaler = NewScaler();
  ASSERT_EQ(scaler->uiScaleMode(), engine::CanvasScaler::ScaleMode::ConstantPixelSize);
  EXPECT_THROW(CanvasScaleJsonCodec::ExportData(scaler), std::logic_error) << "export needs the scaling mode";
  const CanvasScaleData data{{1080, 1920}, 2, 0.75f, 50};
  CanvasScaleJsonCodec::ApplyData(scaler, &data);
  EXPECT_EQ(scaler->uiScaleMode(), engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  EXPECT_EQ(scaler->screenMatchMode(), engine::CanvasScaler::ScreenMatchMode::Shrink);
  EXPECT_EQ(CanvasScaleJsonCodec::ExportData(scaler), data);
  EXPECT_EQ(CanvasScaleJsonCodec::ExportToJson(scaler, false), R"({"rr":{"x":1080.0,"y":1920.0},"sm":2,"mw":0.75,"rp":50.0})");
}

// Every call here must throw, and the last two checks then look for traces on the components. A
// caller that wants to tell the two exception types apart must catch std::invalid_argument first,
// since it derives from std::logic_error.
TEST_F(LayoutCodecTest, BadArgumentsFailBeforeAnythingChanges) {
  auto* rect = NewRect();
  auto* scaler = NewScaler();
  const LayoutRectData rectData{};
  EXPECT_THROW(LayoutRectJsonCodec::ApplyData(nullptr, &rectData), std::invalid_argument);
  EXPECT_THROW(LayoutRectJsonCodec::ApplyData(rect, nullptr), std::invalid_argument);
  EXPECT_THROW(LayoutRectJsonCodec::ApplyFromJson(rect, "  "), std::invalid_argument);
  // The text is cut off after the key, so it is not blank but parses to no record:
  // std::logic_error, not the blank text's error.
  EXPECT_THROW(LayoutRectJsonCodec::ApplyFromJson(rect, "{\"am\":"), std::logic_error);
  EXPECT_THROW(LayoutRectJsonCodec::ExportToJson(nullptr, true), std::invalid_argument);
  EXPECT_THROW(CanvasScaleJsonCodec::ApplyFromJson(nullptr, "{}"), std::invalid_argument);
  // Numbers the toolkit cannot take are refused whole.
  EXPECT_THROW(CanvasScaleJsonCodec::ApplyFromJson(scaler, R"({"rr": {"x": 0, "y": 1920}, "sm": 0, "rp": 100})"),
               std::invalid_argument);
  // The resolution and the pixels per unit are above zero here, which leaves match mode 9, outside
  // 0 to 2, as the value to refuse.
  EXPECT_THROW(CanvasScaleJsonCodec::ApplyFromJson(scaler, R"({"rr": {"x": 1, "y": 1}, "sm": 9, "rp": 100})"),
               std::invalid_argument);
  // The mode would have changed had a refused record been applied in part.
  EXPECT_EQ(scaler->uiScaleMode(), engine::CanvasScaler::ScaleMode::ConstantPixelSize);
  // (0.5, 0.5) is the element's starting anchor; a record read from the cut-off text would have
  // brought zeros.
  EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.5f, 0.5f));
}

// Names from remote text become asset paths and scene choices only when they are safe.
struct NameCase {
  // Becomes part of the test's name, where GoogleTest allows only letters, digits and underscores,
  // so names such as ".." cannot serve themselves.
  const char* label;
  const char* name;
  bool plain;
};

// Needs no engine fixture, because the check depends on the text alone.
class PlainAssetNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainAssetNames, OnlyPlainFileNamesAreAccepted) { EXPECT_EQ(IsPlainAssetName(GetParam().name), GetParam().plain); }

// The refused names each press on a rule: "a..b" has no separator but contains two dots in a row,
// "C:picture" fails on the colon, and the line feed in "pic\nture" (0x0a) lies below 0x20. A blank
// inside a name is fine, a name of blanks alone is not.
INSTANTIATE_TEST_SUITE_P(Names, PlainAssetNames,
                         ::testing::Values(NameCase{"Plain", "intro_bg_1", true}, NameCase{"WithBlank", "cover art", true},
                                           NameCase{"Empty", "", false}, NameCase{"Blank", "   ", false},
                                           NameCase{"Parent", "..", false}, NameCase{"ParentPath", "../Configs SO", false},
                                           NameCase{"DotsInside", "a..b", false}, NameCase{"Slash", "sub/picture", false},
                                           NameCase{"Backslash", "sub\\picture", false},
                                           NameCase{"Absolute", "/etc/passwd", false}, NameCase{"Drive", "C:picture", false},
                                           NameCase{"Control", "pic\nture", false}),
                         [](const auto& info) { return std::string(info.param.label); });

// Registers two scenes with empty builders, since only their names matter here.
TEST_F(LaunchRecordsTest, SceneNamesAreTakenOnlyFromTheRegistry) {
  engine::SceneManager::RegisterScene("Garage", [] {});
  engine::SceneManager::RegisterScene("Intro", [] {});
  EXPECT_EQ(KnownSceneOr("Intro", "Garage", "first-open"), "Intro");
  // Has to come before the loop, whose refusals each write a warning.
  EXPECT_TRUE(log.Messages(engine::LogType::Warning).empty());
  // "intro" is refused although "Intro" is registered: scene names are matched with their case,
  // unlike group names and layout ids.
  for (const char* bad : {"", "Nowhere", "../Intro", "intro"}) {
    EXPECT_EQ(KnownSceneOr(bad, "Garage", "first-open"), "Garage") << bad;
  }
  EXPECT_TRUE(log.Contains("[Splash] Unknown first-open scene sceneName=Nowhere, using Garage"));
}

}  // namespace
}  // namespace AppBootstrap::Splash
