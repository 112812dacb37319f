/*
 * Feeds "custom_config" texts to a GameManager and checks the record it holds, the currency and
 * car ownership it writes to PlayerPrefs, and what it logs. Some tests take the whole route:
 * StartRemoteConfig writes the settings asset, scripts the simulated server and creates the
 * objects, then RunApply runs the engine until the data is fetched and the manager has applied it.
 * The others create a bare manager and call ApplyCustomConfig themselves, or read the untouched
 * record. Tests that loop over cases clear the log between them, so that a message from one case
 * cannot satisfy the next.
 */
#include "game/state/game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/json/json_utility.h"
#include "engine/prefs/player_prefs.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/save/game_stats.h"
#include "game/state/state_test_support.h"
#include "platform/firebase/sim_firebase_remote_config.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace game {
namespace {

using ::testing::HasSubstr;
using json = nlohmann::json;

// A game manager beside the persistent root of remote configuration, over the simulated Firebase and
// a private settings asset whose "custom_config" default the test picks.
class GameManagerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    platform::Sdks::SetSynchronous(true);
    platform::Sdks::Install();
    // The test catalogue stands in for the game's own, so ownership can be checked on its cars
    // TestCar and LastCar.
    assets.Write(std::string(GameStats::kAssetName), GameStats::kAssetType,
                 json::parse(engine::JsonUtility::ToJson(testing::TestCatalogue())));
  }

  // Remote configuration with assetText as the settings asset's "custom_config" and remoteText (when
  // given) as the server's value; the game manager is created first, as the first scene does.
  void StartRemoteConfig(const std::string& assetText, std::optional<std::string> remoteText = std::nullopt) {
    assets.Write("Configs SO", "NetConfigsSO",
                 {{"setupConfigNETType", 1},
                  {"listCustomRemoteConfigs", json::array({{{"key", "custom_config"}, {"contentAndroid", assetText}}})}});
    // Must follow the write above, so that the reload picks up the asset just written.
    tarn::NetFlowDebugSystem::ReloadFromConfig();
    platform::RemoteConfigScript script;
    // Only nullopt leaves the key out of the script; an empty text is still set as the server's
    // value.
    if (remoteText) script.values["custom_config"] = *remoteText;
    platform::Sdks::SimulatedFirebaseRemoteConfig().SetScript(script);
    manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    // Held inactive while both components are added, so that the two are in place before the
    // object goes live.
    root->SetActive(false);
    root->AddComponent<tarn::AdsLogic>();
    rc = root->AddComponent<tarn::RemoteConfig>();
    root->SetActive(true);
  }

  // An ASSERT in a helper leaves only the helper: on a timeout the failure is recorded and the
  // calling test carries on.
  void RunApply() {
    ASSERT_TRUE(engine::Engine::RunUntil([this] { return rc->IsDataFetched(); }, 20));
  }

  // Ownership is stored under the car id itself: 1 means owned, while 0 or no entry means not
  // owned.
  static bool Owned(const std::string& carId) { return engine::PlayerPrefs::GetInt(carId, 0) == 1; }

  tarn::testing::ScopedAssetFolder assets;
  // Both pointers are borrowed. The components belong to their game objects and are gone once
  // those are destroyed.
  GameManager* manager = nullptr;
  tarn::RemoteConfig* rc = nullptr;
};

TEST_F(GameManagerTest, AppliesTheFetchedCustomConfigWhenRemoteConfigurationCompletes) {
  // The asset says 1 and the server 0.5, so reading 0.5 below shows that the server's text was
  // applied. The extra key "unknown" must not spoil the read.
  StartRemoteConfig(R"({"adsRate": 1})",
                    R"({"adsRate": 0.5, "defaultCash": 500, "defaultDiamond": 5, "rate": true,
                        "carUnlockByRewards": [{"carId": "LastCar", "rewardUnlockCount": 3}],
                        "missionProgressions": [{"missionId": 4}, {"missionId": 2}], "unknown": 1})");
  EXPECT_EQ(GameManager::Ins(), manager);
  // Creating the manager alone writes no currency; that waits for the apply.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Cash"));
  RunApply();

  const CustomConfig& config = manager->remoteCustomConfig();
  EXPECT_FLOAT_EQ(config.adsRate, 0.5f);
  EXPECT_TRUE(config.rate);
  EXPECT_FALSE(config.unlockAllCar);
  ASSERT_EQ(config.missionProgressions.size(), 2u);
  // The list keeps the document's order, 4 before 2, because the position in it carries meaning.
  EXPECT_EQ(config.missionProgressions[0].missionId, 4);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Cash", -1), 500);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Diamond", -1), 5);
  EXPECT_FALSE(Owned("TestCar"));
  EXPECT_TRUE(log.Contains("SET Rate 0.5"));

  std::optional<CarUnlockByReward> entry;
  ASSERT_TRUE(manager->TryGetCarUnlockByReward("LastCar", entry));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->rewardUnlockCount, 3);
  // Reuses the entry filled by the hit above, so that a stale value would be noticed.
  EXPECT_FALSE(manager->TryGetCarUnlockByReward("TestCar", entry));
  EXPECT_FALSE(entry) << "a miss clears the out value";
}

TEST_F(GameManagerTest, StartingAmountsOnlyForCurrenciesWithoutAStoredValueAndUnlockAllAtEveryApply) {
  // A stored amount wins over the configured one: Cash stays 20 despite defaultCash 500, while
  // Diamond has no entry and becomes 5.
  engine::PlayerPrefs::SetInt("Cash", 20);
  // A stored 0 does not shield a car as a stored amount shields a currency: unlockAllCar turns it
  // into 1.
  engine::PlayerPrefs::SetInt("LastCar", 0);
  StartRemoteConfig(R"({"defaultCash": 500, "defaultDiamond": 5, "unlockAllCar": true})");
  RunApply();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Cash", -1), 20);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Diamond", -1), 5);
  EXPECT_TRUE(Owned("TestCar"));
  EXPECT_TRUE(Owned("LastCar"));
}

TEST_F(GameManagerTest, RecordHoldsTheDefaultsBeforeTheApply) {
  manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  const CustomConfig& config = manager->remoteCustomConfig();
  EXPECT_EQ(config.defaultCash, 0);
  EXPECT_FALSE(config.rate);
  EXPECT_TRUE(config.carUnlockByRewards.empty());
  // Starts out filled, so that the miss on an empty list has something to clear.
  std::optional<CarUnlockByReward> entry = CarUnlockByReward{"x", 1};
  EXPECT_FALSE(manager->TryGetCarUnlockByReward("TestCar", entry));
  EXPECT_FALSE(entry);
}

TEST_F(GameManagerTest, AnUnreadableCustomConfigKeepsTheDefaultsAndWritesNothing) {
  struct Case {
    const char* name;
    std::string asset;
    std::string remote;
  };
  // Only the first text is empty and returns before parsing. The second lacks its closing brace,
  // the third is valid JSON but a list, and in the last the server's "null" is used although the
  // asset's text is readable: its 500 must not appear.
  const std::vector<Case> cases = {
      {"empty everywhere", "", ""},
      {"not JSON", R"({"defaultCash": 500)", ""},
      {"an array", "[1, 2]", ""},
      {"a remote text that is not an object", R"({"defaultCash": 500})", "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartRemoteConfig(c.asset, c.remote);
    RunApply();
    EXPECT_EQ(manager->remoteCustomConfig().defaultCash, 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Cash")) << "no starting amount from a record never read";
    EXPECT_TRUE(log.Contains("[GameManager] custom_config"));
    // This line is logged only after a record has been stored, so its absence shows that the apply
    // stopped before that.
    EXPECT_FALSE(log.Contains("SET Rate"));
    // Rebuilds the fixture by hand between cases. With the previous manager still alive, the next
    // one would count as a duplicate and destroy its own object.
    TearDown();
    SetUp();
    log.Clear();
  }
}

TEST_F(GameManagerTest, AFailedReadKeepsTheRecordAppliedBefore) {
  manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  ASSERT_TRUE(manager->ApplyCustomConfig(R"({"defaultCash": 300, "rate": true})"));
  // The text is parsed into a local record that replaces the held one only on success, so a parse
  // error leaves 300 and true untouched.
  EXPECT_FALSE(manager->ApplyCustomConfig("{ broken"));
  EXPECT_EQ(manager->remoteCustomConfig().defaultCash, 300);
  EXPECT_TRUE(manager->remoteCustomConfig().rate);
}

// Values that fit their field and still make no sense go back to the default, each with a warning;
// the rest of the record is kept.
TEST_F(GameManagerTest, RefusesSenselessValuesAndKeepsTheirDefaults) {
  struct Case {
    const char* field;
    const char* value;
    bool refused;
  };
  // The bound itself is refused: 2147483648 is 2^31, and the check accepts only values below it.
  // Floats just under 2^31 are 128 apart, which makes 2147483520 the next one down. The 7.9 shows
  // that a fraction is kept, not cut off.
  const Case cases[] = {
      {"eventPopup_AutoEventTime", "3e9", true},
      {"eventPopup_AutoEventTime", "2147483648", true},
      {"eventPopup_AutoEventTime", "2147483520", false},  // the largest float below 2^31 seconds
      {"eventPopup_TimeDisable", "1e30", true},
      {"eventPopup_TimeDisable", "7.9", false},
      {"defaultCash", "-500", true},
      {"defaultDiamond", "-1", true},
      {"missionMileage_DeltaKM", "1e-37", false},  // judged by the missions, against their distances
  };
  // One manager serves all the cases, since each successful apply replaces the whole record and
  // nothing carries over.
  manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.value);
    log.Clear();
    // For defaultCash this gives {"rate": true, "defaultCash": -500}; rate rides along to show
    // that a refusal touches one field only.
    const std::string text = std::string(R"({"rate": true, ")") + c.field + R"(": )" + c.value + "}";
    ASSERT_TRUE(manager->ApplyCustomConfig(text));
    // Going through JSON lets the test look a field up by its name. The accepted values are all
    // nonzero, so a 0 here means refused.
    const json applied = json::parse(engine::JsonUtility::ToJson(manager->remoteCustomConfig()));
    EXPECT_EQ(applied[c.field] == 0, c.refused) << applied[c.field];
    EXPECT_TRUE(manager->remoteCustomConfig().rate) << "the other fields stay";
    EXPECT_EQ(log.Contains(std::string("[GameManager] custom_config ") + c.field), c.refused);
    // Exactly one warning for a refusal: these values fit their fields, so the type check stays
    // silent and only the check for senseless values speaks.
    EXPECT_EQ(log.Messages(engine::LogType::Warning).size(), c.refused ? 1u : 0u);
  }
}

// A value the reader cannot take (the wrong type, or a number its field cannot hold) leaves the field
// at its default with the same warning a senseless value gets, naming the field; the rest is kept.
TEST_F(GameManagerTest, RefusesValuesOfTheWrongTypeAloudAndKeepsTheirDefaults) {
  struct Case {
    const char* member;  // the member as it stands in the document
    const char* field;   // the field the warning names
    const char* shown;   // the value the warning quotes
    const char* why;
  };
  // The value 1e12 is a number but too large for an int, hence "does not fit". An object in place
  // of a list is refused as a whole, whereas a bad value inside a list item is named by its path,
  // as in carUnlockByRewards[0].rewardUnlockCount.
  const Case cases[] = {
      {R"("defaultCash": "5000")", "defaultCash", R"("5000")", "not a number"},
      {R"("unlockAllCar": "yes")", "unlockAllCar", R"("yes")", "not true or false"},
      {R"("adsRate": "x")", "adsRate", R"("x")", "not a number"},
      {R"("defaultDiamond": 1e12)", "defaultDiamond", "1000000000000.0", "does not fit"},
      {R"("isFakeIntro": null)", "isFakeIntro", "null", "not true or false"},
      {R"("missionProgressions": {"missionId": 4})", "missionProgressions", R"({"missionId":4})", "not a list"},
      {R"("carUnlockByRewards": [{"carId": "LastCar", "rewardUnlockCount": "3"}])",
       "carUnlockByRewards[0].rewardUnlockCount", R"("3")", "not a number"},
  };
  manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  const std::string defaults = engine::JsonUtility::ToJson(CustomConfig{});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    log.Clear();
    ASSERT_TRUE(manager->ApplyCustomConfig(std::string(R"({"rate": true, )") + c.member + "}"));
    CustomConfig expected;
    expected.rate = true;
    // rfind with position 0 tests for a prefix. Here the list and its item are sound, so the entry
    // stays with its carId and only the count falls back to 0.
    if (std::string(c.field).rfind("carUnlockByRewards", 0) == 0) expected.carUnlockByRewards = {{"LastCar", 0}};
    // Comparing whole records as JSON also catches a change in a field that the case does not
    // mention.
    EXPECT_EQ(engine::JsonUtility::ToJson(manager->remoteCustomConfig()), engine::JsonUtility::ToJson(expected))
        << "only rate changes from " << defaults;
    // ElementsAre with one element demands exactly one warning, and this exact text.
    EXPECT_THAT(log.Messages(engine::LogType::Warning),
                ::testing::ElementsAre(std::string("[GameManager] custom_config ") + c.field + " = " + c.shown +
                                       " refused (" + c.why + "); the default stays in force"));
  }
  // A new player starts with the default amounts, not with the text's.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Cash", -1), 0);

  // A long value is quoted cut short.
  log.Clear();
  ASSERT_TRUE(manager->ApplyCustomConfig(R"({"adsRate": ")" + std::string(500, 'y') + R"("})"));
  const auto warnings = log.Messages(engine::LogType::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  // The quoted value is cut after 64 characters, and the opening quote is one of them: that leaves
  // 63 of the 500 letters, then the dots and no closing quote.
  EXPECT_THAT(warnings[0], HasSubstr(std::string(63, 'y') + "... refused (not a number)"));
}

TEST_F(GameManagerTest, ADuplicateDestroysItsObjectAndLeavesNoSubscription) {
  // Counts are compared with this starting value, so other subscribers do not disturb the test.
  const std::size_t before = tarn::RemoteConfig::OnAllJsonsComplete().Count();
  manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  engine::GameObject* second = engine::GameObject::Create("GameManager 2");
  second->AddComponent<GameManager>();
  // Awake subscribes in a duplicate too, after asking for its object's destruction, so for the
  // moment there are two more handlers.
  EXPECT_EQ(tarn::RemoteConfig::OnAllJsonsComplete().Count(), before + 2);
  // The requested destruction takes effect during the step; the duplicate's OnDestroy then drops
  // its handler.
  Step();
  EXPECT_EQ(GameManager::Ins(), manager);
  EXPECT_EQ(engine::GameObject::Find("GameManager 2"), nullptr);
  EXPECT_EQ(tarn::RemoteConfig::OnAllJsonsComplete().Count(), before + 1);

  engine::Object::Destroy(manager->gameObject());
  Step();
  // The instance is held through a weak reference, so it reads as null once the object is gone.
  EXPECT_EQ(GameManager::Ins(), nullptr);
  // A handler left behind would call into a destroyed manager, because it captures the bare this
  // pointer.
  EXPECT_EQ(tarn::RemoteConfig::OnAllJsonsComplete().Count(), before);
}

}  // namespace
}  // namespace game
