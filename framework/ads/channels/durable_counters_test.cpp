// The impression counters reach the preference database as they change, so a run killed before its
// next pause or quit keeps them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "framework/ads/channels/channels_test_fixture.h"

namespace tarn::testing {
namespace {

namespace fs = std::filesystem;

class DurableCountersTest : public AdsChannelTest {
 protected:
  void SetUp() override {
    AdsChannelTest::SetUp();
    folder_ = fs::temp_directory_path() /
              ("tarn-durable-counters-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    engine::PlayerPrefs::SetStore(std::make_unique<engine::SqlitePrefStore>(db()));
  }
  void TearDown() override {
    engine::PlayerPrefs::SetStore(nullptr);
    AdsChannelTest::TearDown();
    fs::remove_all(folder_);
  }
  fs::path db() const { return folder_ / "prefs.db"; }

  static void Displayed(const char* adtype, const char* pos) {
    AdInfo info;
    info.adtype = adtype;
    info.pos = pos;
    NetEventSystem::OnFsDisplayed().Invoke(info);
  }

  fs::path folder_;
};

TEST_F(DurableCountersTest, ImpressionCountsAreOnDiskWithoutAPauseOrQuitSave) {
  CreateRoot();
  StartMediation(R"({"forceAdChannel": {"isEnabled": true}, "rewardedChannel": {"isEnabled": true}})");
  Displayed("Interstitial", "fa4_mb");
  Displayed("Interstitial", "fa4_mb");
  Displayed("Rewarded", "rw_bonus");

  // What a process killed now leaves behind: the database as another connection reads it.
  engine::SqlitePrefStore afterKill(db());
  auto intOf = [&](const char* key) {
    const auto value = afterKill.Get(key);
    return value && std::holds_alternative<std::int32_t>(*value) ? std::get<std::int32_t>(*value) : -1;
  };
  EXPECT_EQ(intOf("fa_count_fa4_mb"), 2);
  EXPECT_EQ(intOf("fa_total_impression"), 2);
  EXPECT_EQ(intOf("rw_count"), 1);
}

}  // namespace
}  // namespace tarn::testing
