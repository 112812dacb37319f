/*
 * Checks which ad unit id a record reports as the test switch of the settings asset changes.
 * WriteSettings puts an asset into a temporary folder, and SampleCases supplies a factory for each
 * record kind with its expected sample, so the same loop can run with the switch on, off, or
 * without an asset. Further tests flip the switch on a live record and check that records keep
 * their arguments unchanged.
 */
#include "framework/ads/mediation/admob/admob_unit_info.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ads/testing/ads_test_assets.h"
#include "framework/remoteconfig/net_configs_so.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

class AdmobUnitInfoTest : public testsupport::EngineTest {
 protected:
  // Writes the asset, then unloads the loaded resources so the next NetConfigsSO::Ins() picks up
  // the new file and not a settings object loaded earlier.
  void WriteSettings(bool testId) {
    assets_.Write("Configs SO", "NetConfigsSO", {{"admob_testId", testId}});
    engine::Resources::UnloadAll();
  }

  // Holds no settings asset until WriteSettings is called, which is how a test gets the case
  // without one.
  testing::ScopedAssetFolder assets_;
};

// Each record kind with the sample it reports under the test switch.
struct SampleCase {
  std::string label;
  // A factory and not a finished record, because the tests build each kind both with a configured
  // id and with an empty one.
  std::function<std::unique_ptr<InfoBase>(std::string id)> make;
  std::string_view sample;
};

std::vector<SampleCase> SampleCases() {
  // Returns a factory bound to one slot; the placement is captured by value, so it outlives this
  // call.
  auto bn = [](AdmobRectPlacement placement) {
    return [placement](std::string id) { return std::make_unique<Admob_BNInfo>(std::move(id), placement); };
  };
  return {
      {"app-open", [](std::string id) { return std::make_unique<Admob_AOInfo>(std::move(id), false, 0); },
       AdmobSampleUnits::AppOpen},
      {"rewarded", [](std::string id) { return std::make_unique<Admob_RWInfo>(std::move(id), true, 3); },
       AdmobSampleUnits::Rewarded},
      {"interstitial",
       [](std::string id) { return std::make_unique<Admob_FAInfo>(std::move(id), false, 0, "fa_main", 3, true); },
       AdmobSampleUnits::Interstitial},
      {"banner full bottom", bn(AdmobRectPlacement::FullBottom), AdmobSampleUnits::AdaptiveBanner},
      {"banner full top", bn(AdmobRectPlacement::FullTop), AdmobSampleUnits::AdaptiveBanner},
      {"banner top left", bn(AdmobRectPlacement::TopLeft), AdmobSampleUnits::FixedSizeBanner},
      {"banner top right", bn(AdmobRectPlacement::TopRight), AdmobSampleUnits::FixedSizeBanner},
      {"banner bottom left", bn(AdmobRectPlacement::BottomLeft), AdmobSampleUnits::FixedSizeBanner},
      {"banner bottom right", bn(AdmobRectPlacement::BottomRight), AdmobSampleUnits::FixedSizeBanner},
      {"mrec", [](std::string id) { return std::make_unique<Admob_MrecInfo>(std::move(id)); },
       AdmobSampleUnits::FixedSizeBanner},
  };
}

TEST_F(AdmobUnitInfoTest, TestSwitchReportsTheSampleUnitOfEachFormatEvenForAnEmptyId) {
  // A sample for an empty id matters to callers: FS_GroupControllerCore::Initialize refuses a
  // group whose Id() is empty, so with the switch on a unit with no configured id can still start.
  WriteSettings(true);
  for (const SampleCase& c : SampleCases()) {
    EXPECT_EQ(c.make("ca-app-pub-1111/2222")->Id(), c.sample) << c.label;
    EXPECT_EQ(c.make("")->Id(), c.sample) << c.label << " with no configured unit";
  }
}

TEST_F(AdmobUnitInfoTest, WithoutTheSwitchOrTheSettingsAssetTheConfiguredIdStands) {
  // Runs before any asset is written: Ins() is then null, and AdmobUseSampleUnits answers false.
  for (const SampleCase& c : SampleCases()) {
    EXPECT_EQ(c.make("ca-app-pub-1111/2222")->Id(), "ca-app-pub-1111/2222") << c.label << " without the asset";
  }
  WriteSettings(false);
  for (const SampleCase& c : SampleCases()) {
    EXPECT_EQ(c.make("ca-app-pub-1111/2222")->Id(), "ca-app-pub-1111/2222") << c.label;
    // With the switch off, an empty id stays empty, so callers can still tell that no unit is
    // configured.
    EXPECT_EQ(c.make("")->Id(), "") << c.label;
  }
}

TEST_F(AdmobUnitInfoTest, SwitchingAtRunTimeShowsAtTheNextRead) {
  WriteSettings(false);
  const Admob_FAInfo info("ca-app-pub-1111/2222", false, 0, "fa_main", 0, false);
  // Reads through the base reference, as code that knows just InfoBase does, so the test also
  // proves that the override is reached.
  const InfoBase& asBase = info;
  EXPECT_EQ(asBase.Id(), "ca-app-pub-1111/2222");
  // Changes the loaded settings object directly, with no unload. The same record must answer
  // differently at once, which fails if a record ever stores the resolved id.
  NetConfigsSO::Ins()->admob_testId = true;
  EXPECT_EQ(asBase.Id(), AdmobSampleUnits::Interstitial);
  NetConfigsSO::Ins()->admob_testId = false;
  EXPECT_EQ(asBase.Id(), "ca-app-pub-1111/2222");
}

TEST_F(AdmobUnitInfoTest, RecordsKeepTheirArgumentsAndAnswerTheirKindsSwitches) {
  const Admob_FAInfo fa("id-fa", true, -1, "fa_main", 7, true);
  EXPECT_TRUE(fa.PreloadAd());
  // The pool size limits are applied by the group controller, so -1 must come back as given.
  EXPECT_EQ(fa.AdBufferSize(), -1) << "records validate nothing";
  EXPECT_EQ(fa.GroupName(), "fa_main");
  EXPECT_EQ(fa.MaxShowCount(), 7);
  EXPECT_TRUE(static_cast<const Admob_FSInfo&>(fa).DisablePostInitReload());

  const Admob_RWInfo rw("id-rw", false, 4);
  const Admob_AOInfo ao("id-ao", false, 0);
  // Rewarded and app-open records keep the base answer, so their groups go on reloading after the
  // first load.
  EXPECT_FALSE(static_cast<const Admob_FSInfo&>(rw).DisablePostInitReload());
  EXPECT_FALSE(static_cast<const Admob_FSInfo&>(ao).DisablePostInitReload());
  EXPECT_EQ(rw.AdBufferSize(), 4);

  const Admob_BNInfo bn("id-bn", AdmobRectPlacement::TopRight);
  const Admob_MrecInfo mrec("id-mrec");
  EXPECT_EQ(static_cast<const Admob_RectInfo&>(bn).Placement(), AdmobRectPlacement::TopRight);
  EXPECT_EQ(static_cast<const Admob_RectInfo&>(mrec).Placement(), AdmobRectPlacement::Mrec);
  // Pins the numbering: Mrec is 0 and the banner slots follow as 1 to 6, so a slot inserted in the
  // middle shows up here.
  EXPECT_EQ(static_cast<int>(AdmobRectPlacement::BottomRight), 6);
}

}  // namespace
}  // namespace tarn
