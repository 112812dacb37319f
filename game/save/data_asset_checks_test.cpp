// The game's data assets are read as scene files are: each shipped asset reads cleanly, and an asset
// edited into a fault (another type, an enumeration value past its last, an amount that is negative or
// too large for the sums the game makes of it, a clip that is not there, no JSON at all) keeps the
// field's default or a safe amount, with an error line naming the file and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/authored_file.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/video_player.h"
#include "framework/audio/audio_channel_so.h"
#include "framework/ads/api/net_events_hub.h"
#include "framework/audio/audio_setting.h"
#include "framework/common/load_scene_manager.h"
#include "framework/common/tween_helper.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "game/garage/customize_stats.h"
#include "game/garage/daily_login_stats.h"
#include "game/garage/graphic_update.h"
#include "game/garage/mission_progression.h"
#include "game/garage/shop_manager.h"
#include "game/save/game_stats.h"
#include "game/save/mission_mileage_data.h"
#include "testsupport/engine_fixture.h"
#include "testsupport/temp_folder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Shared fixture that records each authored-file error raised while a test runs. The subscription
// is a member, so it is in place before the test body starts and lasts as long as the fixture
// does. Tests can therefore load assets first and look at the collected errors afterwards.
class DataAssetTest : public testsupport::EngineTest {
 protected:
  // Turns the errors into their log texts, so that a failed comparison prints the files and fields
  // concerned rather than a bare count.
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const engine::AuthoredFileError& e : errors) out.push_back(e.Describe());
    return out;
  }
  // Must stay declared ahead of watch. Members are built in order and destroyed in reverse, so the
  // vector exists before the callback can run and outlives the subscription object.
  std::vector<engine::AuthoredFileError> errors;
  engine::Subscription watch =
      engine::AuthoredFiles::Errors().Subscribe([this](const engine::AuthoredFileError& e) { errors.push_back(e); });
};

// Loads every asset of the kind in the folder (and its subfolders); answers how many.
template <class T>
int LoadTree(const fs::path& root, const fs::path& folder) {
  // The count is a sum over folders: one LoadAll for each subfolder at any depth, plus one for the
  // folder itself. The total is right only while LoadAll covers a single folder, since otherwise
  // nested assets would be counted twice.
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
    if (!entry.is_directory()) continue;
    // Resources are named relative to the asset root, so an entry such as root/missions/mileage is
    // asked for as "missions/mileage". The root passed in must be the folder that Resources reads
    // from.
    count += static_cast<int>(engine::Resources::LoadAll<T>(fs::relative(entry.path(), root).string()).size());
  }
  // The directory iterator yields what lies below the folder but not the folder itself, so its own
  // assets are added here. With an empty folder name this is the asset root.
  return count + static_cast<int>(engine::Resources::LoadAll<T>(folder.string()).size());
}

// Two independent counts are compared for each kind: what the resources loader returns, and how
// many files on disk carry that "$type". A file that the loader drops, or one lying outside the
// folders named for its kind, makes the two differ.
TEST_F(DataAssetTest, EveryShippedDataAssetReadsWithoutAnError) {
  const fs::path root = TARN_ASSET_DIR;
  // Each kind of the game and its framework, by the folders that hold it.
  const std::map<std::string, std::function<int()>> kinds = {
      {"DailyLoginStats", [&] { return LoadTree<DailyLoginStats>(root, "DailyLoginDatas"); }},
      {"MissionMileageData", [&] { return LoadTree<MissionMileageData>(root, "missions"); }},
      {"MissionProgressionData", [&] { return LoadTree<MissionProgressionData>(root, "missions"); }},
      {"CustomizeStats", [&] { return LoadTree<CustomizeStats>(root, "CustomizeData"); }},
      {"GraphicData", [&] { return LoadTree<GraphicData>(root, "qualitysettings"); }},
      {"PlayAudioChannelSO", [&] { return LoadTree<tarn::PlayAudioChannelSO>(root, "Audio"); }},
      {"PlayRandomChannelSO", [&] { return LoadTree<tarn::PlayRandomChannelSO>(root, "Audio"); }},
      {"PlayListAudioChannelSO", [&] { return LoadTree<tarn::PlayListAudioChannelSO>(root, "Audio"); }},
      {"AudioClip", [&] { return LoadTree<engine::AudioClip>(root, "Audio"); }},
      {"AudioMixer", [&] { return LoadTree<engine::AudioMixer>(root, "Audio"); }},
      {"Material", [&] { return LoadTree<engine::Material>(root, ""); }},
      {"PhysicMaterial", [&] { return LoadTree<engine::PhysicMaterial>(root, ""); }},
      {"VideoClip", [&] { return LoadTree<engine::VideoClip>(root, ""); }},
      {"GameStats", [] { return engine::Resources::Load<GameStats>("Stats SO") ? 1 : 0; }},
      {"ShopGiftTable", [] { return ShopGiftTable::Ins() ? 1 : 0; }},
      {"AudioSetting", [] { return engine::Resources::Load<tarn::AudioSetting>("Audio setting") ? 1 : 0; }},
      {"NetConfigsSO", [] { return engine::Resources::Load<tarn::NetConfigsSO>("Configs SO") ? 1 : 0; }},
      {"TweenHelper", [] { return engine::Resources::Load<tarn::TweenHelper>("Tween helper") ? 1 : 0; }},
      {"LoadSceneSettings",
       [] { return engine::Resources::Load<tarn::LoadSceneSettings>("Load scene settings") ? 1 : 0; }},
      {"NetEventsHub", [] { return engine::Resources::Load<tarn::NetEventsHub>("NetEventsHub") ? 1 : 0; }},
  };
  // The files of those kinds in the asset folder.
  std::map<std::string, int> shipped;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // With exceptions turned off, text that does not parse gives a discarded value. That is not an
    // object, so the next test passes over it instead of ending the scan.
    const ordered_json doc = ordered_json::parse(in, nullptr, false);
    if (doc.is_object() && doc.contains("$type") && kinds.contains(doc["$type"].get<std::string>()))
      ++shipped[doc["$type"].get<std::string>()];
  }
  for (const auto& [kind, load] : kinds) {
    SCOPED_TRACE(kind);
    // Guards the comparison below: a kind with no file at all would compare 0 with 0 and pass
    // without having read anything.
    EXPECT_GT(shipped[kind], 0);
    // The kinds loaded by one fixed name answer 1 at most, so a second file of such a kind also
    // fails here.
    EXPECT_EQ(load(), shipped[kind]) << "every file of the kind is read";
  }
  // Stands after the loop because the errors are raised by the loads. Comparing the texts with an
  // empty list prints every offending field in one failure.
  EXPECT_EQ(Reports(), std::vector<std::string>{});
}

// A shipped asset edited into a fault, how the game reads the field, and the report that names it.
struct BrokenAsset {
  // Becomes the last part of the test's name through the generator lambdas below, so it must be
  // unique within its suite and hold only letters, digits and underscores.
  const char* name;
  // Serves three ends: the shipped file to copy, the place of the edited copy, and the exact file
  // name expected in the error.
  const char* file;  // under the asset folder
  // A std::function made from nullptr is empty and tests false, which is how the test body tells
  // the two cases apart.
  std::function<void(ordered_json&)> edit;  // null: the file is no JSON at all
  // Runs after the asset root has been switched. It is this call that loads the broken asset and
  // so raises the error.
  std::function<std::string()> read;        // what the game reads where the fault was
  // Compared as text, so that one table can hold numbers as well as answers such as "no table" or
  // "no clip".
  const char* kept;
  // Only a prefix, so a case can stop before wording it does not want to pin down, such as the
  // parser's own message after "is not valid JSON: ".
  const char* says;  // the start of the report
};

// GoogleTest finds this by argument-dependent lookup, so it has to live in the struct's namespace.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const BrokenAsset& c, std::ostream* os) { *os << c.name; }

// Adds a temporary asset folder for each case to the error recording of the base fixture, so the
// shipped files are only ever read.
class BrokenAssetTest : public DataAssetTest, public ::testing::WithParamInterface<BrokenAsset> {
 protected:
  testsupport::TempFolder assets{"broken_assets"};
};

// Each case writes one broken file into an otherwise empty asset folder, points Resources at it,
// reads the field as the game would, and then expects exactly one error naming that file and
// field.
TEST_P(BrokenAssetTest, KeepsADefaultAndIsReportedWithItsFileAndField) {
  const BrokenAsset& c = GetParam();
  const fs::path file = assets.path() / c.file;
  // An output stream does not create missing folders, and nearly all the cases lie in a subfolder.
  fs::create_directories(file.parent_path());
  if (c.edit) {
    std::ifstream in(fs::path(TARN_ASSET_DIR) / c.file);
    // Parsing here may throw, which fails the case: the shipped file has to be valid before an
    // edit to it means anything.
    ordered_json doc = ordered_json::parse(in);
    c.edit(doc);
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before the asset is loaded.
    std::ofstream(file) << doc.dump(1);
  } else {
    // The text breaks off inside the array, so it cannot parse. It is the same whatever file the
    // case names, so a case without an edit should name a gift table.
    std::ofstream(file) << "{\"$type\": \"ShopGiftTable\", \"Rows\": [";
  }
  engine::Resources::SetAssetRoot(assets.path());
  // Has to come before the checks on errors, since nothing has been loaded until this read.
  EXPECT_EQ(c.read(), c.kept);
  // Stops the test when it fails, because the lines below index the first error. Exactly one also
  // shows that a fault in one field does not set off reports about others.
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(Reports());
  EXPECT_EQ(errors[0].file, c.file);
  EXPECT_TRUE(Reports()[0].starts_with(c.says)) << Reports()[0];
  EXPECT_TRUE(log.Contains("[Resources] " + Reports()[0])) << "an error line says it";
}

// Takes the day as text and appends it to the asset name, so "1" loads "DailyLoginDatas/Daily
// Login Day 1". A missing asset gives a text that no expected amount can equal.
std::string Gold(const char* day) {
  const auto* stats = engine::Resources::Load<DailyLoginStats>(std::string("DailyLoginDatas/Daily Login Day ") + day);
  return stats ? std::to_string(stats->gold) : "no asset";
}
// Looks only at the first row. The prize is indexed without a bounds check, so roll must be a
// position that the shipped table fills.
std::string Prize(std::size_t roll) {
  const ShopGiftTable* table = ShopGiftTable::Ins();
  return table ? std::to_string(table->Rows[0].Prizes[roll].Amount) : "no table";
}
// Dereferences the result directly, so it suits only cases where the catalogue still loads with
// one bad field in it.
const GameStats& Stats() { return *engine::Resources::Load<GameStats>("Stats SO"); }

// Amounts of the right type but outside 0 to 10000000, all of which end up as 0. The upper limit
// matters as much as the sign: 2147483647 doubled is 4294967294, which no 32-bit int holds, while
// the limit doubled is 20000000 and fits. The upgrade cost also reads 0, not the 200 that a new
// catalogue starts with.
INSTANTIATE_TEST_SUITE_P(
    HostileMoney, BrokenAssetTest,
    ::testing::Values(
        BrokenAsset{"NegativeDailyCash", "DailyLoginDatas/Daily Login Day 1.json",
                    [](ordered_json& d) { d["gold"] = -1000000; }, [] { return Gold("1"); }, "0",
                    "DailyLoginDatas/Daily Login Day 1.json: field \"gold\": must be a whole number from 0 to 10000000"},
        BrokenAsset{"DailyCashThatADoublingWraps", "DailyLoginDatas/Daily Login Day 1.json",
                    [](ordered_json& d) { d["gold"] = 2147483647; }, [] { return Gold("1"); }, "0",
                    "DailyLoginDatas/Daily Login Day 1.json: field \"gold\": must be a whole number from 0 to 10000000"},
        BrokenAsset{"NegativeGiftPrize", "Shop/Gift prizes.json",
                    [](ordered_json& d) { d["Rows"][0]["Prizes"][1]["Amount"] = -1000; }, [] { return Prize(1); }, "0",
                    "Shop/Gift prizes.json: field \"Rows[0].Prizes[1].Amount\": must be a whole number from 0 to "
                    "10000000"},
        BrokenAsset{"GiftPrizeAtTheIntsEnd", "Shop/Gift prizes.json",
                    [](ordered_json& d) { d["Rows"][0]["Prizes"][0]["Amount"] = 2147483647; }, [] { return Prize(0); },
                    "0", "Shop/Gift prizes.json: field \"Rows[0].Prizes[0].Amount\": must be a whole number from 0"},
        BrokenAsset{"NegativeCarPrice", "Stats SO.json",
                    [](ordered_json& d) { d["ListCarProperties"][1]["price"] = -5000; },
                    [] { return std::to_string(Stats().ListCarProperties[1].price); }, "0",
                    "Stats SO.json: field \"ListCarProperties[1].price\": must be a whole number from 0 to 10000000"},
        BrokenAsset{"OversizedUpgradeCost", "Stats SO.json", [](ordered_json& d) { d["UpgradeCosts"][0]["CashCost"] = 1e12; },
                    [] { return std::to_string(static_cast<int>(Stats().UpgradeCosts[0].CashCost)); }, "0",
                    "Stats SO.json: field \"UpgradeCosts[0].CashCost\": must be a number from 0 to 10000000"},
        BrokenAsset{"NegativePaintPrice", "Stats SO.json", [](ordered_json& d) { d["mainColorPrice"] = -1; },
                    [] { return std::to_string(Stats().mainColorPrice); }, "0",
                    "Stats SO.json: field \"mainColorPrice\": must be a whole number from 0 to 10000000"},
        BrokenAsset{"NegativeItemCost", "CustomizeData/MainColors/MainColor_1.json",
                    [](ordered_json& d) { d["BuyCostOptionOne"] = -20; },
                    [] {
                      // Resource names leave out the ".json" that the file member of the case
                      // carries.
                      return std::to_string(
                          engine::Resources::Load<CustomizeStats>("CustomizeData/MainColors/MainColor_1")->BuyCostOptionOne);
                    },
                    "0", "CustomizeData/MainColors/MainColor_1.json: field \"BuyCostOptionOne\": must be a whole number"},
        BrokenAsset{"NegativeMileageReward", "missions/mileage/Mission mileage data 0.json",
                    [](ordered_json& d) { d["CashReward"]["Value"] = -2000.0; },
                    [] {
                      // The reward is a float, and std::to_string would print it as "0.000000".
                      // The cast to int makes it match the expected "0".
                      return std::to_string(static_cast<int>(
                          engine::Resources::Load<MissionMileageData>(MissionMileageData::PathOf(0))->CashReward.Value));
                    },
                    "0",
                    "missions/mileage/Mission mileage data 0.json: field \"CashReward.Value\": must be a number from 0 "
                    "to 10000000"},
        BrokenAsset{"OversizedWaypointReward", "missions/progression/Mission progression data 1.json",
                    [](ordered_json& d) { d["CashReward"] = 3e9; },
                    [] {
                      // Cast for the same reason as the mileage reward, so that a float amount
                      // compares as "0".
                      return std::to_string(static_cast<int>(
                          engine::Resources::Load<MissionProgressionData>("missions/progression/Mission progression data 1")
                              ->CashReward));
                    },
                    "0", "missions/progression/Mission progression data 1.json: field \"CashReward\": must be a number"}),
    [](const ::testing::TestParamInfo<BrokenAsset>& info) { return std::string(info.param.name); });

// Faults that are not about the size of an amount. Text in a number field is reported as outside
// "the field's range", not with the 0 to 10000000 limits. The 0 left in the field then lies within
// those limits, so the amount check adds no second error.
INSTANTIATE_TEST_SUITE_P(
    WrongValues, BrokenAssetTest,
    ::testing::Values(
        BrokenAsset{"DailyCashAsText", "DailyLoginDatas/Daily Login Day 1.json", [](ordered_json& d) { d["gold"] = "x"; },
                    [] { return Gold("1"); }, "0",
                    "DailyLoginDatas/Daily Login Day 1.json: field \"gold\": must be a whole number in the field's "
                    "range"},
        BrokenAsset{"RewardTypePastItsLast", "DailyLoginDatas/Daily Login Day 7.json",
                    [](ordered_json& d) { d["RewardType"] = 9; },
                    [] {
                      // The asset is used without a null check: a bad enumeration value costs only
                      // its own field, and the rest of the day still loads.
                      const auto* day = engine::Resources::Load<DailyLoginStats>("DailyLoginDatas/Daily Login Day 7");
                      return std::to_string(static_cast<int>(day->RewardType));
                    },
                    "0",
                    "DailyLoginDatas/Daily Login Day 7.json: field \"RewardType\": must be a whole number from 0 to 2"},
        BrokenAsset{"GiftAmountAsText", "Shop/Gift prizes.json",
                    [](ordered_json& d) { d["Rows"][0]["Prizes"][0]["Amount"] = "50000"; }, [] { return Prize(0); },
                    "0",
                    "Shop/Gift prizes.json: field \"Rows[0].Prizes[0].Amount\": must be a whole number in the field's "
                    "range"},
        BrokenAsset{"GiftCurrencyPastItsLast", "Shop/Gift prizes.json",
                    [](ordered_json& d) { d["Rows"][0]["Prizes"][0]["Currency"] = 7; },
                    [] { return std::to_string(static_cast<int>(ShopGiftTable::Ins()->Rows[0].Prizes[0].Currency)); },
                    "0", "Shop/Gift prizes.json: field \"Rows[0].Prizes[0].Currency\": must be a whole number from 0 to 1"},
        BrokenAsset{"GiftTableThatIsNoJson", "Shop/Gift prizes.json", nullptr, [] { return Prize(0); }, "no table",
                    "Shop/Gift prizes.json: is not valid JSON: "},
        BrokenAsset{"SoundWhoseClipIsMissing", "Audio/Sounds/EarnCoin.json",
                    [](ordered_json& d) { d["Clip"] = "Audio/Clips/Missing"; },
                    [] {
                      // "no clip" needs the sound to have loaded and its clip to be null. A sound
                      // that failed to load gives "?", so the two outcomes cannot be confused.
                      const auto* sound = engine::Resources::Load<tarn::PlayAudioChannelSO>("Audio/Sounds/EarnCoin");
                      return sound && !sound->GetClip() ? std::string("no clip") : std::string("?");
                    },
                    "no clip",
                    "Audio/Sounds/EarnCoin.json: field \"Clip\": names no AudioClip asset \"Audio/Clips/Missing\""}),
    [](const ::testing::TestParamInfo<BrokenAsset>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
