/*
 * Builds the manager from hand-made records, once with every kind of native unit and once with
 * none, and checks the groups' properties, the lookups and the log. The log texts are part of what
 * is tested: they tell an empty list, an empty name and a name that is not found apart, where the
 * lookup returns nullptr for all three.
 */
#include "framework/ads/mediation/native/android_mediation_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ads/mediation/native/android_configs.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

// A mediation document's native units, as the manager reads them.
class FakeAndroidConfigs final : public IAndroid_Configs {
 public:
  // Each getter returns a copy, so the manager can move the records into its groups and leave the
  // fake unchanged.
  std::vector<Android_FAInfo> GetAndroidFAInfo() const override { return fa; }
  Android_RWInfo GetAndroidRWInfo() const override { return rw; }
  Android_BNInfo GetAndroidBNInfo() const override { return bn; }
  std::vector<Android_PUInfo> GetAndroidPUInfo() const override { return pu; }
  Android_CLInfo GetAndroidCLInfo() const override { return cl; }

  // Set these before building the manager, which reads them in its constructor only. The defaults
  // have empty unit ids, like a document without native units.
  std::vector<Android_FAInfo> fa;
  Android_RWInfo rw{"", LayoutGroupConfig{}, false, true};
  Android_BNInfo bn{"", {}, {}, 0};
  std::vector<Android_PUInfo> pu;
  Android_CLInfo cl{"", "", {}, 0, 0, 0, false};
};

// Has no layout config, which is enough here because these tests never show an ad.
Android_FAInfo Fa(std::string id, std::string group, std::int32_t budget = 0, bool disablePostInitReload = false) {
  return Android_FAInfo(std::move(id), std::nullopt, false, std::move(group), budget, disablePostInitReload, true);
}

Android_PUInfo Pu(std::string id, std::string group) {
  return Android_PUInfo(std::move(id), "native_popup", {}, {}, 0, 0, std::move(group), false);
}

class AndroidMediationManagerTest : public testsupport::EngineTest {
 protected:
  // Counts messages, not occurrences: one that holds the fragment twice counts once.
  int CountLog(std::string_view fragment) const {
    const auto messages = log.Messages();
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
      return m.find(fragment) != std::string::npos;
    }));
  }
};

TEST_F(AndroidMediationManagerTest, BuildsEveryGroupAndFindsNamedOnesByExactName) {
  FakeAndroidConfigs configs;
  configs.rw = Android_RWInfo("rw-native", LayoutGroupConfig{}, false, true);
  // Two equal names and one that differs only in case cover both rules of the search: the first
  // match wins, and "Main" is not "main". The 3 and the true must come out as the first group's
  // budget and reload flag.
  configs.fa = {Fa("fa-1", "main", 3, true), Fa("fa-2", "Main"), Fa("fa-3", "main")};
  configs.pu = {Pu("pu-1", "pu_home"), Pu("pu-2", "pu_shop")};
  Android_MediationManager manager(configs);

  ASSERT_EQ(manager.FA_Groups().size(), 3u);
  EXPECT_EQ(manager.FA_Groups()[0]->Budget(), 3);
  EXPECT_TRUE(manager.FA_Groups()[0]->DisablePostInitReload());
  EXPECT_EQ(manager.FA_Groups()[1]->Budget(), 0);
  EXPECT_EQ(manager.FA_Groups()[0]->Adtype(), "Interstitial");
  EXPECT_EQ(manager.FA_Groups()[0]->Mediation(), "android_sdk");
  EXPECT_EQ(manager.RW_Group()->GroupName(), "android_rewarded");
  EXPECT_EQ(manager.RW_Group()->Adtype(), "Rewarded");
  EXPECT_EQ(manager.RW_Group()->Budget(), 0);
  EXPECT_EQ(manager.BN_Group()->GroupName(), "android_banner");
  EXPECT_EQ(manager.BN_Group()->Adtype(), "Banner");
  EXPECT_EQ(manager.CL_Group()->GroupName(), "android_collap");
  EXPECT_EQ(manager.CL_Group()->Adtype(), "Collap");
  ASSERT_EQ(manager.PU_Group().size(), 2u);
  EXPECT_EQ(manager.PU_Group()[1]->Adtype(), "PopUp");

  EXPECT_EQ(manager.FA_GetGroup("main"), manager.FA_Groups()[0].get()) << "the first of two equal names";
  EXPECT_EQ(manager.FA_GetGroup("Main"), manager.FA_Groups()[1].get());
  EXPECT_EQ(manager.FA_GetGroup("MAIN"), nullptr);
  EXPECT_EQ(CountLog("miss groupName=MAIN -> return null"), 1);
  EXPECT_EQ(manager.PU_GetGroup("pu_shop"), manager.PU_Group()[1].get());
  EXPECT_EQ(manager.PU_GetGroup(""), nullptr);
  EXPECT_EQ(CountLog("groupName null/empty -> return null"), 1);
  EXPECT_FALSE(manager.RW_Group()->IsInit()) << "nothing starts before the core initialises a group";
}

TEST_F(AndroidMediationManagerTest, ADocumentWithoutNativeUnitsGivesEmptyListsAndGroupsThatNeverStart) {
  // The temporary configuration is gone after this line, which works because the manager keeps no
  // reference to it.
  Android_MediationManager manager{FakeAndroidConfigs{}};
  EXPECT_TRUE(manager.FA_Groups().empty());
  EXPECT_TRUE(manager.PU_Group().empty());
  EXPECT_EQ(CountLog("infos empty -> FA_Groups=Empty"), 1);
  EXPECT_EQ(CountLog("infos empty -> PU_Group=Empty"), 1);
  EXPECT_EQ(manager.FA_GetGroup(""), nullptr);
  EXPECT_EQ(CountLog("FA_Groups empty -> return null"), 1) << "the empty list is told before the empty name";
  EXPECT_EQ(manager.PU_GetGroup("pu_home"), nullptr);
  EXPECT_EQ(CountLog("PU_Group empty -> return null"), 1);

  // With an empty unit id Initialize() creates no SDK half, so the group exists but AndroidLogic()
  // stays null, and callers must allow for that.
  manager.RW_Group()->Initialize();
  EXPECT_FALSE(manager.RW_Group()->IsInit()) << "a group without a unit id skips its set-up";
  EXPECT_EQ(manager.RW_Group()->AndroidLogic(), nullptr);
}

}  // namespace
}  // namespace tarn
