/*
 * Checks the parts of CustomizeStats that need no scene or assets: the index read from an id, and
 * the folder and lower-case name derived from an option type. The index cases run as one
 * parameterised test, where the name of each case becomes part of the test's name.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/garage/customize_stats.h"

namespace game {
namespace {

struct IndexCase {
  const char* name;
  const char* id;
  int index;
};

class CustomizeStatsIndexTest : public ::testing::TestWithParam<IndexCase> {};

// A tab orders its rows by the number after the last "_", so "_10" comes after "_9".
TEST_P(CustomizeStatsIndexTest, IsTheNumberAfterTheLastUnderscore) {
  CustomizeStats item;
  item.set_name(GetParam().id);
  EXPECT_EQ(item.GetIndex(), GetParam().index);
}

// "Overflow" has digits but does not fit a 32-bit int, so it falls back to 0 like an id without a
// number. "LeadingZero" is read in base 10, so "04" is 4.
INSTANTIATE_TEST_SUITE_P(Ids, CustomizeStatsIndexTest,
                         ::testing::Values(IndexCase{"Single", "MainColor_7", 7}, IndexCase{"TwoDigits", "Car01_Skin_12", 12},
                                           IndexCase{"LeadingZero", "Rim_04", 4}, IndexCase{"NoUnderscore", "Plain", 0},
                                           IndexCase{"NoNumber", "Rim_x", 0}, IndexCase{"Overflow", "Rim_99999999999", 0}),
                         [](const ::testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

TEST(CustomizeStatsTest, FoldersAndPlacementNamesFollowTheOptionType) {
  EXPECT_EQ(CustomizeStats::Folder(EOptionType::Skin, "Car07"), "Skins/Car07");
  EXPECT_EQ(CustomizeStats::Folder(EOptionType::WindowColor, "Car07"), "WindowColors");
  // 6 here and -1 below lie just past the two ends of the enum, where no case matches.
  EXPECT_EQ(CustomizeStats::Folder(static_cast<EOptionType>(6), "Car07"), std::nullopt);
  EXPECT_EQ(CustomizeStats::LowerName(EOptionType::CaliperColor), "calipercolor");
  EXPECT_EQ(CustomizeStats::LowerName(static_cast<EOptionType>(-1)), "");
}

}  // namespace
}  // namespace game
