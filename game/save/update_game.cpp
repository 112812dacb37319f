/*
 * Copies per-car preference values from keys that begin with the car to keys that begin with the
 * player name. The entry method reads the player names and two parallel arrays per player, joins
 * an id and a number into a car key, and passes it to a helper that walks five suffix tables. The
 * tables decide both what is written and with which type, so a suffix that is in none of them is
 * not carried over. No state is kept between calls.
 */
#include "game/save/update_game.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "game/save/prefs_extensions.h"

namespace game {
namespace {

// The sizes of these tables are written out by hand. Too many entries fail to compile, but too few
// leave empty suffixes at the end, and the helper would then read and write the bare car key, so
// change the size together with the list.
constexpr std::array<std::string_view, 20> kTextSuffixes = {
    "CurrentBackBumperID",  "CurrentFrontBumperID", "CurrentHoodID",
    "CurrentSidePanelID",   "CurrentWideBodyID",    "CurrentSpoilerID",
    "CurrentRoofScoopID",   "CurrentLedID",         "CurrentBarID",
    "CurrentTireSizeID",    "CurrentTireType",      "CurrentRimID",
    "CurrentRimType",       "CurrentTireSideID",    "CurrentVinylType",
    "CurrentVinylName",     "CurrentBuildType",     "CurrentFrontWindowStickerType",
    "CurrentBackWindowStickerType", "CurrentSideWindowStickerType"};

// UserCar reads and writes five of these suffixes too: the engine, transmission, turbo, tire and
// suspension levels with the Current prefix.
constexpr std::array<std::string_view, 25> kIntSuffixes = {
    "ElectricLevel",          "CurrentEngineLevel",   "CurrentTransmissionLevel", "CurrentGearLevel",
    "CurrentNOSLevel",        "CurrentTurboLevel",    "CurrentSuperchargerLevel", "CurrentSteeringLevel",
    "CurrentTireLevel",       "CurrentSuspensionLevel", "CurrentBrakeLevel",      "CurrentECULevel",
    "CurrentFuelTankLevel",   "StockEngineLevel",     "StockTransmissionLevel",   "StockGearLevel",
    "StockNOSLevel",          "StockTurboLevel",      "StockSuperchargerLevel",   "StockSteeringLevel",
    "StockTireLevel",         "StockSuspensionLevel", "StockBrakeLevel",          "StockECULevel",
    "StockFuelTankLevel"};

constexpr std::array<std::string_view, 40> kFloatSuffixes = {
    "StockTorque",               "StockTopSpeed",             "StockHandling",
    "StockGearDelay",            "CurrentVinylSoftness",      "CurrentVinylMetallic",
    "CurrentSpoilerSoftness",    "CurrentHoodSoftness",       "CurrentRoofSoftness",
    "CurrentRoofScoopSoftness",  "CurrentTrunkLidSoftness",   "CurrentWideBodySoftness",
    "CurrentRearBumperSoftness", "CurrentFrontBumperSoftness", "CurrentDoorsSoftness",
    "CurrentSideSkirtsSoftness", "CurrentHoodInletSoftness",  "CurrentCaliperSoftness",
    "CurrentBarSoftness",        "CurrentSpoilerMetallic",    "CurrentHoodMetallic",
    "CurrentRoofMetallic",       "CurrentRoofScoopMetallic",  "CurrentTrunkLidMetallic",
    "CurrentWideBodyMetallic",   "CurrentRearBumperMetallic", "CurrentFrontBumperMetallic",
    "CurrentDoorsMetallic",      "CurrentSideSkirtsMetallic", "CurrentHoodInletMetallic",
    "CurrentCaliperMetallic",    "CurrentBarMetallic",        "CurrentRimSoftness",
    "CurrentRimMetallic",        "CurrentWeight",             "CurrentSuspensionHeight",
    "CurrentCamber",             "CurrentCarAttraction",      "CurrentCarPointMultiplier",
    "StockCarViewDistance"};

constexpr std::array<std::string_view, 21> kColorSuffixes = {
    "CurrentRearBumperColor", "CurrentFrontBumperColor", "CurrentSideSkirtsColor", "CurrentWideBodyColor",
    "CurrentDoorsColor",      "CurrentHoodColor",        "CurrentRoofColor",       "CurrentTrunkLidColor",
    "CurrentSpoilerColor",    "CurrentHoodInletColor",   "CurrentRoofScoopColor",  "CurrentCaliperColor",
    "CurrentLedColor",        "CurrentBarColor",         "CurrentRimColor",        "CurrentVinylColor",
    "CurrentFrontWindowColor", "CurrentRearWindowColor", "CurrentSideWindowColor", "CurrentFrontLightColor",
    "CurrentRearLightColor"};

// Kept apart from the text suffixes because the old values of these keys are never read; the
// target gets a fixed id instead.
constexpr std::array<std::string_view, 3> kStickerIdSuffixes = {
    "CurrentFrontWindowStickerID", "CurrentRearWindowStickerID", "CurrentSideWindowStickerID"};

std::string Join(std::string_view a, std::string_view b) {
  std::string key(a);
  key += b;
  return key;
}

// For player "Ann" and car "Civic1", the value at "Civic1CurrentHoodID" goes to
// "AnnCivic1CurrentHoodID". Each write is unconditional: a missing source arrives as the getter's
// default, and a value already at the target is replaced, so a later run also overwrites what was
// saved there since.
void MigrateCar(const std::string& player, const std::string& car) {
  const std::string target = player + car;
  for (std::string_view s : kTextSuffixes)
    engine::PlayerPrefs::SetString(Join(target, s), engine::PlayerPrefs::GetString(Join(car, s)));
  for (std::string_view s : kIntSuffixes)
    engine::PlayerPrefs::SetInt(Join(target, s), engine::PlayerPrefs::GetInt(Join(car, s)));
  for (std::string_view s : kFloatSuffixes)
    engine::PlayerPrefs::SetFloat(Join(target, s), engine::PlayerPrefs::GetFloat(Join(car, s)));
  for (std::string_view s : kColorSuffixes) PlayerPrefsX::SetColor(Join(target, s), PlayerPrefsX::GetColor(Join(car, s)));
  for (std::string_view s : kStickerIdSuffixes) engine::PlayerPrefs::SetString(Join(target, s), "000");
}

}  // namespace

void UpdateGame::UpdateCareerCurrentCarBug() {
  for (const std::string& player : PlayerPrefsX::GetStringArray("PlayerNames")) {
    // Ids and numbers belong together by index, and the ids drive the loop, so surplus numbers are
    // ignored.
    const std::vector<std::string> ids = PlayerPrefsX::GetStringArray(player + "MyCarsID");
    const std::vector<std::string> numbers = PlayerPrefsX::GetStringArray(player + "MyCarsNo");
    for (std::size_t j = 0; j < ids.size(); ++j) {
      // The two arrays are kept index by index; a car without a number has no key to copy from.
      if (j >= numbers.size()) {
        engine::Debug::LogWarning([&] {
          return "[UpdateGame] Car " + ids[j] + " of " + player + " has no car number; not migrated";
        });
        // Skips just this car; the other players are still processed.
        continue;
      }
      // The parts are joined without a separator, so id "Civic" and number "1" give "Civic1".
      MigrateCar(player, ids[j] + numbers[j]);
    }
  }
}

}  // namespace game
