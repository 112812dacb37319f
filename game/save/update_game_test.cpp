/*
 * Runs the migration against seeded preferences, then checks the player keys by reading them back
 * and the amount of work by counting logged operations. The cases cover an empty store, three cars
 * of two players, a repeated run and a car without a number. The last case leaves the migration
 * aside and checks the array and colour helpers it relies on.
 */
#include "game/save/update_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/player_prefs.h"
#include "game/save/prefs_extensions.h"
#include "game/save/save_test_support.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using engine::PlayerPrefs;

class LegacyMigrationTest : public testsupport::EngineTest {};

TEST_F(LegacyMigrationTest, NothingStoredMigratesNothing) {
  testing::PrefsLog prefs;
  UpdateGame::UpdateCareerCurrentCarBug();
  // An empty log also shows that looking up the absent name list writes nothing.
  EXPECT_TRUE(prefs.Take().empty());
}

TEST_F(LegacyMigrationTest, CopiesEveryPerCarValueUnderThePlayersKeyWithItsType) {
  PlayerPrefsX::SetStringArray("PlayerNames", {"Ann", "Bob"});
  PlayerPrefsX::SetStringArray("AnnMyCarsID", {"Civic", "Supra"});
  PlayerPrefsX::SetStringArray("AnnMyCarsNo", {"1", "2"});
  PlayerPrefsX::SetStringArray("BobMyCarsID", {"Civic"});
  // Bob's car gets no values of its own, so it later shows what the migration writes for missing
  // sources.
  PlayerPrefsX::SetStringArray("BobMyCarsNo", {"7"});
  PlayerPrefs::SetString("Civic1CurrentHoodID", "H4");
  PlayerPrefs::SetInt("Civic1CurrentTurboLevel", 3);
  // This and the other fractions used here are exact in binary, which lets the checks below
  // compare floats for equality.
  PlayerPrefs::SetFloat("Civic1CurrentCamber", -2.5f);
  PlayerPrefs::SetFloat("Civic1StockCarViewDistance", 6.5f);
  PlayerPrefsX::SetColor("Civic1CurrentRimColor", {0.25f, 0.5f, 0.75f, 1.f});
  PlayerPrefs::SetString("Supra2CurrentSideWindowStickerType", "Stripes");
  PlayerPrefs::SetString("Civic1CurrentFrontWindowStickerID", "S9");  // ids are reset, not copied

  // Created after the seeding, so that the counts hold the migration's own writes alone.
  testing::PrefsLog prefs;
  // Colours and sticker ids are stored as strings too, so three cars give 3 * 44 = 132 string
  // writes, beside 75 int and 120 float writes.
  UpdateGame::UpdateCareerCurrentCarBug();
  // 20 texts, 25 ints, 40 floats, 21 colours and 3 sticker ids for each of the three cars; no flush.
  EXPECT_EQ(prefs.Count("set_string"), 3 * (20 + 21 + 3));
  EXPECT_EQ(prefs.Count("set_int"), 3 * 25);
  EXPECT_EQ(prefs.Count("set_float"), 3 * 40);
  EXPECT_EQ(prefs.Count("save"), 0);
  EXPECT_EQ(prefs.Count("delete"), 0);

  EXPECT_EQ(PlayerPrefs::GetString("AnnCivic1CurrentHoodID"), "H4");
  EXPECT_EQ(PlayerPrefs::GetInt("AnnCivic1CurrentTurboLevel"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("AnnCivic1CurrentCamber"), -2.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("AnnCivic1StockCarViewDistance"), 6.5f);
  EXPECT_EQ(PlayerPrefsX::GetColor("AnnCivic1CurrentRimColor"), (engine::Color{0.25f, 0.5f, 0.75f, 1.f}));
  EXPECT_EQ(PlayerPrefs::GetString("AnnSupra2CurrentSideWindowStickerType"), "Stripes");
  for (const char* sticker : {"CurrentFrontWindowStickerID", "CurrentRearWindowStickerID", "CurrentSideWindowStickerID"})
    EXPECT_EQ(PlayerPrefs::GetString(std::string("AnnCivic1") + sticker), "000") << sticker;
  // Never-stored values arrive as their type's default, and the old keys stay.
  EXPECT_EQ(PlayerPrefs::GetString("BobCivic7CurrentHoodID", "x"), "");
  // The fallback 5 would come back if the key were absent, so 0 proves that a default was really
  // written.
  EXPECT_EQ(PlayerPrefs::GetInt("BobCivic7CurrentTurboLevel", 5), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("BobCivic7CurrentCamber"));
  EXPECT_EQ(PlayerPrefsX::GetColor("BobCivic7CurrentRimColor"), engine::Color::black());
  EXPECT_EQ(PlayerPrefs::GetString("Civic1CurrentHoodID"), "H4");

  // Running it again writes the same values again.
  UpdateGame::UpdateCareerCurrentCarBug();
  // Count leaves the log as it is, so both runs add up: 2 * 132 = 264.
  EXPECT_EQ(prefs.Count("set_string"), 2 * 3 * (20 + 21 + 3));
  EXPECT_EQ(PlayerPrefs::GetString("AnnCivic1CurrentHoodID"), "H4");
  EXPECT_EQ(PlayerPrefs::GetString("AnnCivic1CurrentFrontWindowStickerID"), "000");
}

TEST_F(LegacyMigrationTest, ACarWithoutANumberIsSkippedWithAWarning) {
  PlayerPrefsX::SetStringArray("PlayerNames", {"Ann"});
  PlayerPrefsX::SetStringArray("AnnMyCarsID", {"Civic", "Supra"});
  PlayerPrefsX::SetStringArray("AnnMyCarsNo", {"1"});
  UpdateGame::UpdateCareerCurrentCarBug();
  // A sticker id is written for each migrated car whatever was stored before, which makes its key
  // a good sign of whether the car was handled.
  EXPECT_EQ(PlayerPrefs::GetString("AnnCivic1CurrentFrontWindowStickerID"), "000");
  EXPECT_FALSE(PlayerPrefs::HasKey("AnnSupraCurrentFrontWindowStickerID"));
  EXPECT_TRUE(log.Contains("[UpdateGame] Car Supra of Ann has no car number; not migrated"));
}

TEST_F(LegacyMigrationTest, ArraysAndColoursReadBackAndUnreadableValuesGiveDefaults) {
  PlayerPrefsX::SetStringArray("names", {"a", "", "c \"q\""});
  EXPECT_EQ(PlayerPrefsX::GetStringArray("names"), (std::vector<std::string>{"a", "", "c \"q\""}));
  // In order: empty text, text that is not JSON, an object in place of an array, and an array cut
  // short.
  for (const char* bad : {"", "nope", "{\"a\":1}", "[1,"}) {
    PlayerPrefs::SetString("bad", bad);
    EXPECT_TRUE(PlayerPrefsX::GetStringArray("bad").empty()) << bad;
    EXPECT_EQ(PlayerPrefsX::GetColor("bad"), engine::Color::black()) << bad;
  }
}

}  // namespace
}  // namespace game
