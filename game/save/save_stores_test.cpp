/*
 * Drives the save records through their static accessors and checks the JSON text they write, the
 * values they read back and the moment they flush. A record is loaded at its first use and then
 * held, so stored text has to be set before that use, or the statics reset in between. PrefsLog
 * collects the preference writes as lines, and Take hands them over for comparison. UserDataSave
 * turns a pause or a quit into one save of the eight stores. Tests that depend on time set the
 * virtual wall clock before they call a store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "game/save/save_test_support.h"
#include "game/save/time_wrapper.h"
#include "game/save/user_customize.h"
#include "game/save/user_daily.h"
#include "game/save/user_data_save.h"
#include "game/save/user_event.h"
#include "game/save/user_gold.h"
#include "game/save/user_mission.h"
#include "game/save/user_play.h"
#include "game/save/user_setting.h"
#include "game/save/user_tracking.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using Lines = std::vector<std::string>;

// 2026-03-14 23:59:00 UTC.
constexpr std::int64_t kUnixMs = 1'773'532'740'000;
// 719,162 days of 86,400,000 ms each.
constexpr std::int64_t kUnixEpochMs = 62'135'596'800'000;  // 0001-01-01 to 1970-01-01

class SaveStoreTest : public testsupport::EngineTest {
 protected:
  UserDataSave* MakeSaver() { return engine::GameObject::Create("Saver")->AddComponent<UserDataSave>(); }
};

// The defaults of the eight stores in the order they are written, then one flush. Tests below pick
// lines by position, such as 2 for UserMission and 6 for UserCustomize, so a change of the order
// has to be carried over to them.
const Lines kFreshSave = {
    R"(set_string UserEvent "{"EventCompletes":[],"EventNoDatas":[]}")",
    R"(set_string UserGold "{"GoldClaimDatas":[]}")",
    R"(set_string UserMission "{"Mileage":{"Kilometer":0.0,"MissionId":0},"Progression":{"MissionId":0}}")",
    R"(set_string UserPlayData "{"NitroDatas":[]}")",
    R"(set_string UserSetting "{"GrapgicType":1,"ControlType":0,"SoundVolume":0.75,"MusicVolume":0.75}")",
    R"(set_string UserTracking "{"TrackFirstUnlockCar":false,"TrackFirstCarUnlockAnimation":false,"TrackFirstOpenGarage":false,"TrackFirstOpenGamePlay":false,"TrackClaimFirstCar":false,"TrackRate":false}")",
    R"(set_string UserCustomize "{"CarCustomizeDatas":[],"clicks":[]}")",
    R"(set_string UserDaily "{"claimDays":[],"lastLogin":"","day":0}")",
    "save",
};

TEST_F(SaveStoreTest, PauseOnAFreshInstallWritesTheEightStoresInOrderAndFlushesOnce) {
  MakeSaver();
  // The log starts after the saver exists, so that the lines compared are those of the pause.
  testing::PrefsLog prefs;
  engine::Engine::SetPaused(true);
  EXPECT_EQ(prefs.Take(), kFreshSave);
  engine::Engine::SetPaused(false);  // resuming saves nothing
  EXPECT_TRUE(prefs.Take().empty());
}

TEST_F(SaveStoreTest, QuitSavesAsPauseDoes) {
  MakeSaver();
  // Changes the held record through its reference and saves nothing itself; the quit alone has to
  // bring the value to the store.
  UserMission::GetMissionData().Mileage.Kilometer = 2.5f;
  testing::PrefsLog prefs;
  engine::Engine::QuitNow();
  const Lines lines = prefs.Take();
  // Fatal on a mismatch, because fixed positions are read next.
  ASSERT_EQ(lines.size(), kFreshSave.size());
  EXPECT_EQ(lines[2], R"(set_string UserMission "{"Mileage":{"Kilometer":2.5,"MissionId":0},"Progression":{"MissionId":0}}")");
  EXPECT_EQ(lines.back(), "save");
}

// A lookup of an unknown id adds an entry with default values, even when the caller only asks a
// question. The test makes such lookups and then checks that the added entries appear in the saved
// text.
TEST_F(SaveStoreTest, ReadsGrowTheRecordsAndEveryEntryIsSaved) {
  EXPECT_EQ(UserPlay::GetNitroAmount("Car03"), 2);
  EXPECT_EQ(UserPlay::GetCurrentNitroRegenTime("Car03"), 0.f);
  // The answer is false, yet the question leaves a Rim entry with an empty useId in the saved text
  // below.
  EXPECT_FALSE(UserCustomize::HasUse("Car03", EOptionType::Rim));
  // With no ads required, a count of 0 is already enough, so the item is unlocked without a
  // purchase.
  EXPECT_TRUE(UserCustomize::IsUnlock("Car03", EOptionType::Skin, "Flames", 0));
  EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 0);
  EXPECT_EQ(UserGold::GetGoldClaimData(12).dateTimeClaimCash, 0);
  // Asking again finds the same entries rather than adding more.
  EXPECT_EQ(UserPlay::GetNitroAmount("Car03"), 2);
  EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 0);
  // Two getters asked twice for the same car still share one entry.
  EXPECT_EQ(UserPlay::GetPlayData().NitroDatas.size(), 1u);

  testing::PrefsLog prefs;
  UserDataSave::SaveAllUserData();
  const Lines lines = prefs.Take();
  // Eight records and the closing flush.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], R"(set_string UserEvent "{"EventCompletes":[],"EventNoDatas":[{"EventType":"TimeTrial","EventNo":0}]}")");
  EXPECT_EQ(lines[1], R"(set_string UserGold "{"GoldClaimDatas":[{"GoldId":12,"dateTimeClaimCash":0}]}")");
  EXPECT_EQ(lines[3], R"(set_string UserPlayData "{"NitroDatas":[{"CarId":"Car03","Nitro":2,"CurrentRegenTime":0.0}]}")");
  // Option types are stored as numbers, here 1 for Rim and 4 for Skin, so renumbering the enum
  // would change the meaning of existing saves.
  EXPECT_EQ(lines[6],
            R"(set_string UserCustomize "{"CarCustomizeDatas":[{"carId":"Car03","CustomizeDatas":[)"
            R"({"optionType":1,"useId":"","unlocks":[]},)"
            R"({"optionType":4,"useId":"","unlocks":[{"customizeId":"Flames","unlockCountForAds":0,"unlockForCash":false}]}]}],"clicks":[]}")");
}

// Callers keep references to entries while other lookups append to the same lists. The test takes
// five references, grows the lists, writes through the old references and reads the values back by
// lookup, which works only if no entry has moved.
TEST_F(SaveStoreTest, EntriesHandedOutStayValidWhileTheRecordsGrow) {
  NitroData& first = UserPlay::GetNitroData("Car01");
  CustomizeData& paint = UserCustomize::GetCustomizeData("Car01", EOptionType::MainColor);
  CustomizeUnlock& unlock = UserCustomize::GetCustomizeUnlock("Car01", EOptionType::MainColor, "Red");
  EventNoData& trial = UserEvent::GetEventNoData("TimeTrial");
  GoldClaimData& gold = UserGold::GetGoldClaimData(1);
  for (int i = 0; i < 100; ++i) {
    const std::string id = "Car" + std::to_string(100 + i);
    UserPlay::GetNitroData(id);
    // i % 6 runs through the option values 0 to 5, so the option list of Car01 itself grows while
    // paint still refers into it.
    UserCustomize::GetCustomizeData("Car01", static_cast<EOptionType>(i % 6));
    UserCustomize::GetCustomizeUnlock("Car01", EOptionType::MainColor, id);
    UserCustomize::GetCustomizeData(id, EOptionType::Rim);
    UserEvent::GetEventNoData(id);
    UserGold::GetGoldClaimData(100 + i);
  }
  first.Nitro = 5;
  paint.useId = "Blue";
  unlock.unlockForCash = true;
  trial.EventNo = 3;
  gold.dateTimeClaimCash = 9;
  EXPECT_EQ(UserPlay::GetNitroAmount("Car01"), 5);
  EXPECT_EQ(UserCustomize::GetUseId("Car01", EOptionType::MainColor), "Blue");
  // Requires 99 ads with none watched, so the cash flag set through the old reference must be what
  // unlocks the item.
  EXPECT_TRUE(UserCustomize::IsUnlock("Car01", EOptionType::MainColor, "Red", 99));
  EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 3);
  EXPECT_EQ(UserGold::GetGoldClaimData(1).dateTimeClaimCash, 9);
}

TEST_F(SaveStoreTest, StoredRecordsLoadOnceAndKeepDefaultsForMissingFields) {
  // Car02 has no Nitro field and keeps the default of 2, while the 0 stored for Car05 is a real
  // value and must stay 0.
  engine::PlayerPrefs::SetString("UserPlayData", R"({"NitroDatas":[{"CarId":"Car02","CurrentRegenTime":4.5},{"CarId":"Car05","Nitro":0}]})");
  // 9 matches no named graphic level. It is kept as it is, reads as the text "9" and is written
  // back unchanged by the save below.
  engine::PlayerPrefs::SetString("UserSetting", R"({"GrapgicType":9,"MusicVolume":0.25})");
  // This count is far above 2^53, so a detour through a double would lose its last digits.
  engine::PlayerPrefs::SetString("UserGold", R"({"GoldClaimDatas":[{"GoldId":3,"dateTimeClaimCash":638765432109876543}]})");
  EXPECT_EQ(UserPlay::GetNitroAmount("Car02"), 2);
  EXPECT_EQ(UserPlay::GetCurrentNitroRegenTime("Car02"), 4.5f);
  EXPECT_EQ(UserPlay::GetNitroAmount("Car05"), 0);
  EXPECT_EQ(UserSetting::GetGraphicID(), "9");
  EXPECT_EQ(UserSetting::GetControlType(), EControlType::Buttons);
  EXPECT_EQ(UserSetting::GetSoundVolume(), 0.75f);
  EXPECT_EQ(UserSetting::GetMusicVolume(), 0.25f);
  EXPECT_EQ(UserGold::GetGoldClaimData(3).dateTimeClaimCash, 638765432109876543);

  // Held for the run: a later change of the stored text is not read again.
  engine::PlayerPrefs::SetString("UserSetting", R"({"MusicVolume":1.0})");
  EXPECT_EQ(UserSetting::GetMusicVolume(), 0.25f);

  testing::PrefsLog prefs;
  UserSetting::Save();
  UserGold::Save();
  // The fields that were missing in the stored text are now written with their defaults, and the
  // second text stored for UserSetting is overwritten by the held record.
  EXPECT_EQ(prefs.Take(), (Lines{R"(set_string UserSetting "{"GrapgicType":9,"ControlType":0,"SoundVolume":0.75,"MusicVolume":0.25}")",
                                 R"(set_string UserGold "{"GoldClaimDatas":[{"GoldId":3,"dateTimeClaimCash":638765432109876543}]}")"}));
}

TEST_F(SaveStoreTest, UnreadableStoredTextGivesDefaultsAndAnErrorWithoutTouchingOtherProgress) {
  // The first and last texts are not valid JSON; the middle two are, but they hold an array and a
  // null where a record must be an object.
  const char* broken[] = {R"({"NitroDatas":[{"CarId":"Car02")", "[1,2]", "null", "not json"};
  for (const char* text : broken) {
    // The reset drops the held record so that each text is really loaded, and clearing the log
    // keeps an earlier round's error from satisfying the check below.
    engine::Statics::ResetAll();
    log.Clear();
    engine::PlayerPrefs::SetString("UserPlayData", text);
    engine::PlayerPrefs::SetString("UserMission", R"({"Mileage":{"Kilometer":12.5,"MissionId":2}})");
    engine::PlayerPrefs::SetInt("Cash", 4321);
    EXPECT_EQ(UserPlay::GetNitroAmount("Car02"), 2) << text;
    // The one entry is the default that the lookup above added to the new record.
    EXPECT_EQ(UserPlay::GetPlayData().NitroDatas.size(), 1u);
    EXPECT_TRUE(log.Contains("[UserPlay] Stored \"UserPlayData\" is not a valid record")) << text;
    EXPECT_EQ(UserMission::GetKilometer(), 12.5f);
    EXPECT_EQ(UserMission::GetMissionMileageId(), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Cash"), 4321);
  }
}

TEST_F(SaveStoreTest, CustomizeChoicesUnlocksAndClicks) {
  const auto car = "Car04";
  UserCustomize::SetUse(car, EOptionType::MainColor, "Red");
  EXPECT_TRUE(UserCustomize::HasUse(car, EOptionType::MainColor));
  EXPECT_TRUE(UserCustomize::IsUse(car, EOptionType::MainColor, "Red"));
  EXPECT_FALSE(UserCustomize::IsUse(car, EOptionType::MainColor, "Blue"));
  EXPECT_FALSE(UserCustomize::IsUse(car, EOptionType::RimColor, ""));  // nothing chosen is never "in use"

  // The last argument is the number of ads required. With 2 required the item stays locked at
  // counts 0 and 1 and opens at 2.
  EXPECT_FALSE(UserCustomize::IsUnlock(car, EOptionType::Rim, "R2", 2));
  UserCustomize::UnlockForAds(car, EOptionType::Rim, "R2");
  EXPECT_EQ(UserCustomize::UnlockAdsCount(car, EOptionType::Rim, "R2"), 1);
  EXPECT_FALSE(UserCustomize::IsUnlock(car, EOptionType::Rim, "R2", 2));
  UserCustomize::UnlockForAds(car, EOptionType::Rim, "R2");
  EXPECT_TRUE(UserCustomize::IsUnlock(car, EOptionType::Rim, "R2", 2));
  UserCustomize::UnlockForCash(car, EOptionType::Skin, "Flames");
  // A cash purchase unlocks whatever the ad count is: 1000 are required here and none was watched.
  EXPECT_TRUE(UserCustomize::IsUnlock(car, EOptionType::Skin, "Flames", 1000));

  std::vector<EOptionType> clicked;
  auto subscription = UserCustomize::ClickChanged().Subscribe([&](EOptionType type) { clicked.push_back(type); });
  EXPECT_FALSE(UserCustomize::IsClick("R2"));
  UserCustomize::Click(EOptionType::Rim, "R2");
  EXPECT_TRUE(UserCustomize::IsClick("R2"));
  UserCustomize::Click(EOptionType::Skin, "R2");
  // The list keeps ids without their option type and does not drop repeats, so the same id clicked
  // under two types is stored twice.
  EXPECT_EQ(UserCustomize::GetData().clicks, (std::vector<std::string>{"R2", "R2"}));
  EXPECT_EQ(clicked, (std::vector<EOptionType>{EOptionType::Rim, EOptionType::Skin}));
}

TEST_F(SaveStoreTest, AnUnlockIsWrittenAndFlushedAtOnce) {
  // The garage charges the price with a flush; the item must not wait for the next pause.
  testing::PrefsLog prefs;
  // The log is created before this call and taken right after it, so the two lines are the
  // unlock's own: the record first, then the flush that puts it on disk.
  UserCustomize::UnlockForCash("Car02", EOptionType::Skin, "Flames");
  Lines lines = prefs.Take();
  ASSERT_EQ(lines.size(), 2u);
  // Searches for the entry alone, which leaves the test independent of the rest of the customize
  // record.
  EXPECT_NE(lines[0].find(R"("customizeId":"Flames","unlockCountForAds":0,"unlockForCash":true)"), std::string::npos);
  EXPECT_EQ(lines[1], "save");
  UserCustomize::UnlockForAds("Car02", EOptionType::Rim, "R1");
  lines = prefs.Take();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(R"("customizeId":"R1","unlockCountForAds":1)"), std::string::npos);
  EXPECT_EQ(lines[1], "save");
}

TEST_F(SaveStoreTest, EventsMissionsAndTrackingFlags) {
  UserEvent::CompleteEvent("E1");
  UserEvent::CompleteEvent("E1");
  EXPECT_TRUE(UserEvent::HasCompleteEvent("E1"));
  EXPECT_FALSE(UserEvent::HasCompleteEvent("E2"));
  // Counts completions and not distinct events: E1 was completed twice.
  EXPECT_EQ(UserEvent::CompleteEventCount(), 2);
  UserEvent::CompleteEventNo("Jump");
  UserEvent::CompleteEventNo("Jump");
  EXPECT_EQ(UserEvent::GetEventNo("Jump"), 2);
  EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), 0);

  UserMission::CompleteMissionMileage();
  UserMission::CompleteMissionProgression();
  UserMission::CompleteMissionProgression();
  UserMission::GetMissionData().Mileage.Kilometer += 3.25f;
  EXPECT_EQ(UserMission::GetMissionMileageId(), 1);
  EXPECT_EQ(UserMission::GetMissionProgressionId(), 2);
  EXPECT_EQ(UserMission::GetKilometer(), 3.25f);

  UserPlay::SetNitroData("Car01", 1, 7.5f);
  EXPECT_EQ(UserPlay::GetNitroAmount("Car01"), 1);
  EXPECT_EQ(UserPlay::GetCurrentNitroRegenTime("Car01"), 7.5f);

  EXPECT_FALSE(UserTracking::GetTrackRate());
  UserTracking::CompleteTrackRate();
  UserTracking::CompleteTrackFirstOpenGarage();
  EXPECT_TRUE(UserTracking::GetTrackRate());
  EXPECT_TRUE(UserTracking::GetTrackFirstOpenGarage());
  EXPECT_FALSE(UserTracking::GetTrackFirstOpenGamePlay());

  EXPECT_FALSE(UserTracking::GetTrackFirstTimePlay());
  testing::PrefsLog prefs;
  UserTracking::CompleteTrackFirstTimePlay();
  // This flag is not part of the UserTracking record. It has an integer key of its own, which is
  // written and flushed at once.
  EXPECT_EQ(prefs.Take(), (Lines{"set_int First time play 1", "save"}));
  EXPECT_TRUE(UserTracking::GetTrackFirstTimePlay());
}

TEST_F(SaveStoreTest, SettingsDefaultsAndChangeEvents) {
  EXPECT_EQ(UserSetting::GetGraphicID(), "Medium");
  EXPECT_EQ(UserSetting::GetControlType(), EControlType::Buttons);
  EXPECT_EQ(UserSetting::GetSoundVolume(), 0.75f);
  EXPECT_EQ(UserSetting::GetMusicVolume(), 0.75f);

  int graphic = 0, control = 0;
  auto g = UserSetting::OnGraphicChange().Subscribe([&] { ++graphic; });
  auto c = UserSetting::OnControlChange().Subscribe([&] { ++control; });
  UserSetting::SetGraphic(EGrapgicType::Ultra);
  UserSetting::SetGraphic(EGrapgicType::Ultra);
  UserSetting::SetControlType(EControlType::Gyro);
  UserSetting::SetMusicVolume(0.1f);
  UserSetting::SetSoundVolume(0.2f);
  // Setting the same level a second time raises the event again, and the two volume setters raise
  // neither event.
  EXPECT_EQ(graphic, 2);
  EXPECT_EQ(control, 1);
  const std::pair<EGrapgicType, const char*> names[] = {
      {EGrapgicType::Low, "Low"}, {EGrapgicType::Medium, "Medium"}, {EGrapgicType::High, "High"}, {EGrapgicType::Ultra, "Ultra"}};
  for (const auto& [type, name] : names) {
    // Writes the field directly to go through the names without raising the change event.
    UserSetting::GetData().GrapgicType = type;
    EXPECT_EQ(UserSetting::GetGraphicID(), name);
  }
  EXPECT_EQ(UserSetting::GetControlType(), EControlType::Gyro);
  EXPECT_EQ(UserSetting::GetMusicVolume(), 0.1f);
  EXPECT_EQ(UserSetting::GetSoundVolume(), 0.2f);
}

TEST_F(SaveStoreTest, LocalClockGivesMillisecondsSinceYearOneAndTheLocalDate) {
  engine::WallClock::SetVirtual(kUnixMs, 0);
  // The sum is 1,773,532,740,000 + 62,135,596,800,000 = 63,909,129,540,000.
  EXPECT_EQ(TimeWrapper::GetCurrentMilliseconds(), kUnixMs + kUnixEpochMs);
  EXPECT_EQ(TimeWrapper::GetCurrentDate(), "03/14/2026");
  // Two minutes east of UTC midnight is already the next day locally.
  engine::WallClock::SetVirtual(kUnixMs, 120);
  // The offset is given in minutes, so 120 adds 7,200,000 ms and turns 23:59 into 01:59 on the
  // 15th. The count follows local time, so a change of zone moves it.
  EXPECT_EQ(TimeWrapper::GetCurrentMilliseconds(), kUnixMs + kUnixEpochMs + 120 * 60'000);
  EXPECT_EQ(TimeWrapper::GetCurrentDate(), "03/15/2026");
}

// A day is counted when the local date differs from the stored lastLogin text. The distance
// between the dates plays no part.
TEST_F(SaveStoreTest, DailyLoginCountsDistinctLocalDates) {
  engine::WallClock::SetVirtual(kUnixMs, 0);
  UserDaily::CheckLastLogin();
  UserDaily::CheckLastLogin();
  EXPECT_EQ(UserDaily::GetCurrentDay(), 1);
  EXPECT_EQ(UserDaily::GetData().lastLogin, "03/14/2026");
  // Two minutes after 23:59 is 00:01 on the 15th, a new date although hardly any time has passed.
  engine::WallClock::SetVirtual(kUnixMs + 2 * 60'000, 0);  // past midnight
  UserDaily::CheckLastLogin();
  EXPECT_EQ(UserDaily::GetCurrentDay(), 2);
  // The LL suffix is needed: 30 x 24 x 3,600,000 is 2,592,000,000, more than int can hold.
  engine::WallClock::SetVirtual(kUnixMs + 30LL * 24 * 3'600'000, 0);  // a month away counts once
  UserDaily::CheckLastLogin();
  EXPECT_EQ(UserDaily::GetCurrentDay(), 3);

  EXPECT_FALSE(UserDaily::IsClaim(1));
  UserDaily::Claim(1);
  UserDaily::Claim(1);
  EXPECT_TRUE(UserDaily::IsClaim(1));
  // Claiming a day again appends it again; IsClaim gives the same answer either way.
  EXPECT_EQ(UserDaily::GetData().claimDays, (std::vector<int>{1, 1}));
}

TEST_F(SaveStoreTest, StoredCountsAtTheLimitsStopThereAndADayBelowZeroIsNone) {
  constexpr int kMax = std::numeric_limits<int>::max();
  UserDaily::GetData().day = kMax;
  // An old date makes the next check see a new day; with today's date it would leave the counter
  // alone and prove nothing.
  UserDaily::GetData().lastLogin = "01/01/2020";
  UserEvent::GetEventNoData("TimeTrial").EventNo = kMax;
  UserMission::GetMissionData().Mileage.MissionId = kMax;
  UserMission::GetMissionData().Progression.MissionId = kMax;
  UserDaily::CheckLastLogin();
  UserEvent::CompleteEventNo("TimeTrial");
  UserMission::CompleteMissionMileage();
  UserMission::CompleteMissionProgression();
  // One more step from the int maximum would overflow, so each of the four counters has to stay
  // where it is.
  EXPECT_EQ(UserDaily::GetCurrentDay(), kMax);
  EXPECT_EQ(UserEvent::GetEventNo("TimeTrial"), kMax);
  EXPECT_EQ(UserMission::GetMissionMileageId(), kMax);
  EXPECT_EQ(UserMission::GetMissionProgressionId(), kMax);

  UserDaily::GetData().day = std::numeric_limits<int>::min();
  UserDaily::GetData().lastLogin = "01/01/2020";
  EXPECT_EQ(UserDaily::GetCurrentDay(), 0);
  UserDaily::CheckLastLogin();
  // The step starts from the 0 that a negative day reads as, not from the stored minimum, so the
  // result is 1.
  EXPECT_EQ(UserDaily::GetCurrentDay(), 1) << "counting goes on from none";
}

TEST_F(SaveStoreTest, GoldCooldownsRunOnTheLocalClock) {
  engine::WallClock::SetVirtual(kUnixMs, 420);
  UserGold::ClaimGold(7, 600000);
  UserGold::ClaimGold(8, 60000);
  // The entry stores the moment the gold is due, not the moment of the claim: local now plus the
  // cooldown. The offset of 420 minutes adds 25,200,000 ms.
  EXPECT_EQ(UserGold::GetGoldClaimData(7).dateTimeClaimCash, kUnixMs + kUnixEpochMs + 420 * 60'000 + 600000);
  // GetClaimCount counts the entries still cooling down, so it falls as time passes without
  // anything being removed by the test.
  EXPECT_EQ(UserGold::GetClaimCount(), 2);
  engine::WallClock::SetVirtual(kUnixMs + 60000, 420);  // exactly due is available again
  EXPECT_EQ(UserGold::GetClaimCount(), 1);
  engine::WallClock::SetVirtual(kUnixMs + 599999, 420);
  // One millisecond before gold 7 is due it still counts; at exactly 600000 it no longer does.
  EXPECT_EQ(UserGold::GetClaimCount(), 1);
  engine::WallClock::SetVirtual(kUnixMs + 600000, 420);
  EXPECT_EQ(UserGold::GetClaimCount(), 0);
  // An absurd cooldown saturates rather than wrapping into the past.
  UserGold::ClaimGold(9, INT64_MAX);
  // Now plus INT64_MAX does not fit in 64 bits. A wrapped sum would be negative and look long due,
  // giving a count of 0.
  EXPECT_EQ(UserGold::GetClaimCount(), 1);
}

TEST_F(SaveStoreTest, AutoSpawnMakesOnePersistentSaver) {
  // Both scenes contain a spawner, so loading the second one gives it the chance to make another
  // saver.
  engine::SceneManager::RegisterScene("Garage", [] { engine::GameObject::Create("Spawner")->AddComponent<AutoSpawnUserDataSave>(); });
  engine::SceneManager::RegisterScene("Freeroam_Newmap", [] { engine::GameObject::Create("Spawner")->AddComponent<AutoSpawnUserDataSave>(); });
  engine::Engine::Boot("Garage");
  Step();
  UserDataSave* saver = UserDataSave::Singleton.get();
  ASSERT_NE(saver, nullptr);
  EXPECT_EQ(saver->gameObject()->name(), "UserDataSave(Clone)");
  // Objects in this scene survive a scene change, which is what keeps the saver alive when Garage
  // is left.
  EXPECT_EQ(saver->gameObject()->scene().name(), "DontDestroyOnLoad");

  engine::SceneManager::LoadScene("Freeroam_Newmap");
  Step(2);
  // The same pointer after the change shows that the first saver is still the registered one; the
  // loop below looks for a second one beside it.
  EXPECT_EQ(UserDataSave::Singleton.get(), saver);
  int savers = 0;
  for (engine::GameObject* root : saver->gameObject()->scene().GetRootGameObjects())
    if (root->GetComponent<UserDataSave>()) ++savers;
  EXPECT_EQ(savers, 1);

  testing::PrefsLog prefs;
  engine::Engine::SetPaused(true);
  // A second active saver would write the whole set again, so one exact set also confirms that a
  // single saver responds.
  EXPECT_EQ(prefs.Take(), kFreshSave);
}

}  // namespace
}  // namespace game
