#include "framework/ads/mediation/max/max_group_controllers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/common/main_thread_dispatcher.h"
#include "platform/max/sim_max_sdk.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

class MaxTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    MainThreadDispatcher::CreateHiddenInstance();
    engine::GameObject::Create("AdsRoot")->AddComponent<AdsLogic>();
    platform::Sdks::Install();
  }
  static Max_MrecGroupController LoadedMrec() { return Max_MrecGroupController(Max_MrecInfo("mrec-1"), "Mrec", "max_mrec", "applovin_max_sdk"); }
};

struct PointCase {
  const char* name;
  float x, y;
  float dpX, dpY;
};

class MaxMrecPositions : public MaxTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(MaxMrecPositions, AScreenPointBecomesDpInsideTheSafeArea) {
  engine::Screen::Configure(1080, 2400, 480);
  engine::Screen::set_safeArea(engine::Rect(0, 0, 1080, 2310));
  platform::MaxSdkScript script;
  script.density = 3.f;
  platform::Sdks::SimulatedMax().SetScript(script);
  Max_MrecGroupController mrec = LoadedMrec();
  mrec.Initialize();
  ASSERT_NE(mrec.MaxLogic(), nullptr);
  const engine::Vector2 dp = mrec.MaxLogic()->GetPos(engine::Vector2(GetParam().x, GetParam().y));
  EXPECT_FLOAT_EQ(dp.x, GetParam().dpX);
  EXPECT_FLOAT_EQ(dp.y, GetParam().dpY);
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, MaxMrecPositions,
                         ::testing::Values(PointCase{"centre", 540, 1200, 30, 245}, PointCase{"topLeft", 0, 2400, 0, 0},
                                           PointCase{"bottomRight", 1080, 0, 60, 520}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaxTest, AFailingDensityCountsAsOneAndTheSizeAsZero) {
  platform::MaxSdkScript script;
  script.densityFails = true;
  platform::Sdks::SimulatedMax().SetScript(script);
  Max_MrecGroupController mrec = LoadedMrec();
  mrec.Initialize();
  EXPECT_FLOAT_EQ(mrec.MaxLogic()->GetDensity(), 1.f);
  EXPECT_FLOAT_EQ(mrec.Mrec_GetSize().x, 0.f) << "the SDK's failure does not leave the group";
  script.densityFails = false;
  script.density = 2.f;
  platform::Sdks::SimulatedMax().SetScript(script);
  EXPECT_FLOAT_EQ(mrec.Mrec_GetSize().x, 600.f);
  EXPECT_FLOAT_EQ(mrec.Mrec_GetSize().y, 500.f);
}

TEST_F(MaxTest, MissingRecordsAreReportedWithTheirSubstitutes) {
  Max_FAGroupController fa(Max_FAInfo("fa-1"), "Interstitial", "fa_menu", "applovin_max_sdk");
  fa.Initialize();
  std::vector<std::string> errors;
  auto sub = NetEventSystem::OnFsLoadFailed().Subscribe([&](const AdInfo&, const std::string& e) { errors.push_back(e); });
  auto* logic = const_cast<Max_FAGroupController::Logic*>(fa.MaxLogic());
  logic->OnLoadFailed("fa-1", std::nullopt);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "LoadFailed (error null)");
  logic->OnLoadFailed("other-unit", std::nullopt);
  EXPECT_EQ(errors.size(), 1u) << "another unit's callback is dropped";
}

// SDK answers on the SDK's thread, handed to the main thread.
class MaxThreadedTest : public MaxTest {};

// Two interstitial groups over the one shared MAX unit.
TEST_F(MaxThreadedTest, ASharedUnitsCallbacksReachTheGroupThatLoadsOrShows) {
  Max_FAGroupController first(Max_FAInfo("shared"), "Interstitial", "fa_menu", "applovin_max_sdk");
  Max_FAGroupController second(Max_FAInfo("shared"), "Interstitial", "fa_gameplay", "applovin_max_sdk");
  first.Initialize();
  second.Initialize();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  ASSERT_TRUE(second.GetReady()) << "the SDK holds one ad for the unit";
  int firstDone = 0, secondDone = 0;
  ASSERT_TRUE(second.Show("fa7_gmb", nullptr, [&] { ++secondDone; }));
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(20));
  EXPECT_EQ(secondDone, 1) << "the second group's show completes exactly once";
  EXPECT_FALSE(second.IsAwaitingTerminalShowCallback());
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  ASSERT_TRUE(first.GetReady());
  ASSERT_TRUE(first.Show("fa0_ms", nullptr, [&] { ++firstDone; }));
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(20));
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(secondDone, 1);
}

TEST_F(MaxThreadedTest, EachBannerHearsOnlyItsOwnUnit) {
  Max_BNGroupController top(Max_BNInfo("bn-top", MaxRectPlacement::TopLeft), "Banner", "max_banner_top_left",
                            "applovin_max_sdk");
  Max_BNGroupController bottom(Max_BNInfo("bn-bottom", MaxRectPlacement::FullBottom), "Banner",
                               "max_banner_full_bottom", "applovin_max_sdk");
  platform::MaxUnitScript failing;
  failing.fill = false;
  platform::Sdks::SimulatedMax().SetUnitScript("bn-bottom", failing);
  top.Initialize();
  bottom.Initialize();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  EXPECT_TRUE(top.IsLoaded());
  EXPECT_FALSE(bottom.IsLoaded());
  EXPECT_EQ(top.Metric().loadFailedCountTotal, 0);
  EXPECT_EQ(bottom.Metric().loadFailedCountTotal, 1);
  EXPECT_EQ(top.LastLoadRequestTrackingTarget(), "tl");
}

}  // namespace
}  // namespace tarn
