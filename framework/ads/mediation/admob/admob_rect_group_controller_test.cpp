#include "framework/ads/mediation/admob/admob_rect_group_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "framework/ads/mediation/admob/admob_test_fixture.h"
#include "platform/android/sim_android_runtime.h"
#include "platform/device/device.h"

namespace tarn::testing {
namespace {

constexpr const char* kMrecUnit = "ca-app-pub-1111111111111111/0000000010";
constexpr const char* kBannerUnit = "ca-app-pub-1111111111111111/0000000011";

// The group's one view, created and loaded, so that it may be positioned.
class AdmobRectGroupTest : public AdmobTest {
 protected:
  void SetUp() override {
    AdmobTest::SetUp();
    platform::AdmobUnitScript quick;
    quick.latency = 0.1;
    sdk.SetUnitScript(kMrecUnit, quick);
    sdk.SetUnitScript(kBannerUnit, quick);
  }
  void TearDown() override {
    platform::AndroidRuntime::Simulated().Reset();
    AdmobTest::TearDown();
  }

  static std::unique_ptr<IRectGroup> Make(AdmobRectPlacement slot) {
    if (slot == AdmobRectPlacement::Mrec)
      return std::make_unique<Admob_MrecGroupController>(Admob_MrecInfo(kMrecUnit), "Mrec", "admob_mrec", "admob_sdk");
    return std::make_unique<Admob_BNGroupController>(Admob_BNInfo(kBannerUnit, slot), "Banner", "admob_bn",
                                                     "admob_sdk");
  }
  std::unique_ptr<IRectGroup> MakeLoaded(AdmobRectPlacement slot) {
    auto group = Make(slot);
    group->Initialize();
    EXPECT_TRUE(RunUntil([&] { return group->IsLoaded(); }));
    return group;
  }
  // The simulated device's screen; the engine's Screen follows it.
  static void SetScreen(int width, int height, float dpi, std::optional<engine::Rect> safeArea = std::nullopt) {
    platform::DeviceScript script = platform::Device::Current().script();
    script.screen = platform::DeviceScreen{width, height, dpi, safeArea};
    platform::Device::Current().SetScript(script);
  }
  // The density the back-end reads from the Android bridge is 0 (a failed read).
  static void FailDensity() {
    platform::AndroidRuntime::Simulated().Configure({{"displayMetrics", {{"failAt", "getMetrics"}}}});
  }
  // The arguments of the SDK's last SetPosition.
  static nlohmann::json LastSetPosition() {
    const auto calls = platform::SdkCalls::Of(platform::SimGoogleMobileAds::kSdk, "BannerView.SetPosition");
    return calls.empty() ? nlohmann::json() : calls.back().args;
  }
};

// ---- Placing the view over a screen point ----

struct PointCase {
  const char* name;
  AdmobRectPlacement slot;
  int screenWidth, screenHeight;
  float dpi;  // density = dpi / 160
  bool densityFails;
  float pointX, pointY;  // screen pixels, origin bottom-left
  int xDp, yDp;          // the view's top-left corner handed to the SDK
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

class AdmobRectPointTest : public AdmobRectGroupTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(AdmobRectPointTest, TheViewsTopLeftCornerGoesToTheSdkInDpFromTheTopLeft) {
  const PointCase& c = GetParam();
  SetScreen(c.screenWidth, c.screenHeight, c.dpi);
  if (c.densityFails) FailDensity();
  auto group = MakeLoaded(c.slot);
  engine::GameObject* target = engine::GameObject::Create("Anchor");
  target->transform()->set_position(engine::Vector3(c.pointX, c.pointY, 0));
  group->Mrec_UpdatePos(target, nullptr);
  const nlohmann::json args = LastSetPosition();
  ASSERT_TRUE(args.contains("x")) << args.dump();
  EXPECT_EQ(args["x"], c.xDp);
  EXPECT_EQ(args["y"], c.yDp);
  EXPECT_EQ(CountLog(engine::text::Format("AdView.SetPosition(xDp={0}, yDp={1})", c.xDp, c.yDp)), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Points, AdmobRectPointTest,
    ::testing::Values(
        // The MREC is centred on the point: 540 / 3 - 150, (1920 - 960) / 3 - 125.
        PointCase{"MrecDensity3", AdmobRectPlacement::Mrec, 1080, 1920, 480, false, 540, 960, 30, 195},
        // A banner puts its corner on the point.
        PointCase{"FullBottomDensity3", AdmobRectPlacement::FullBottom, 1080, 1920, 480, false, 540, 960, 180, 320},
        PointCase{"TopLeftDensity3", AdmobRectPlacement::TopLeft, 1080, 1920, 480, false, 540, 960, 180, 320},
        // A failed density read counts as 1.
        PointCase{"MrecDensityFails", AdmobRectPlacement::Mrec, 1080, 1920, 480, true, 540, 960, 390, 835},
        PointCase{"BottomRightDensityFails", AdmobRectPlacement::BottomRight, 1080, 1920, 480, true, 540, 960, 540,
                  960},
        // Cut towards zero and never clamped: 100 / 2.625 - 150 = -111.9, 100 / 2.625 - 125 = -86.9.
        PointCase{"MrecOffScreenCutTowardsZero", AdmobRectPlacement::Mrec, 1080, 2400, 420, false, 100, 2300, -111,
                  -86},
        PointCase{"FullTopFractionalDensity", AdmobRectPlacement::FullTop, 1080, 2400, 420, false, 1000, 100, 380,
                  876}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST_F(AdmobRectGroupTest, PositionUpdatesWaitForTheFirstLoadAndAMissingTarget) {
  SetScreen(1080, 1920, 480);
  platform::AdmobUnitScript never;
  never.latency = 1000;
  sdk.SetUnitScript(kMrecUnit, never);
  auto group = Make(AdmobRectPlacement::Mrec);
  EXPECT_EQ(group->Mrec_GetSize(), engine::Vector2()) << "no logic before the set-up";
  group->Mrec_UpdatePos(static_cast<std::int32_t>(platform::AdPosition::Center));
  EXPECT_EQ(CountLog("UpdatePos(preset) logic_null=true"), 1);

  group->Initialize();
  engine::GameObject* target = engine::GameObject::Create("Anchor");
  group->Mrec_UpdatePos(target, nullptr);
  group->Mrec_UpdatePos(static_cast<std::int32_t>(platform::AdPosition::Center));
  EXPECT_EQ(CountLog("UpdatePos fail. View null or Ad not ready"), 2) << "the view exists but has no ad yet";
  EXPECT_EQ(SdkCount("BannerView.SetPosition"), 0u);
  EXPECT_EQ(group->Mrec_GetSize(), engine::Vector2(900, 750)) << "300 x 250 dp at density 3";

  sdk.SetUnitScript(kMrecUnit, platform::AdmobUnitScript{});
  ASSERT_TRUE(group->Rebuild());
  ASSERT_TRUE(RunUntil([&] { return group->IsLoaded(); }));
  group->Mrec_UpdatePos(nullptr, nullptr);
  EXPECT_EQ(CountLog("UpdatePos fail. Target object null"), 1);
  EXPECT_EQ(SdkCount("BannerView.SetPosition"), 0u);
  group->Mrec_UpdatePos(static_cast<std::int32_t>(platform::AdPosition::Center));
  EXPECT_EQ(LastSetPosition().value("position", ""), "Center");
}

// ---- Keeping a point inside the safe area ----

struct ClampCase {
  const char* name;
  AdmobRectPlacement slot;
  bool densityFails;
  engine::Vector2 point, adSize, expected;  // dp
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class AdmobRectSafeAreaTest : public AdmobRectGroupTest, public ::testing::WithParamInterface<ClampCase> {};

// A 1080 x 1920 screen at density 3 (360 x 640 dp) whose safe area leaves out 90 px at the bottom
// and 120 px at the top: x in [0, 360 - width], y in [40, 610 - height].
TEST_P(AdmobRectSafeAreaTest, APointIsKeptInsideTheSafeAreaAndTheLowerBoundWinsARangeThatIsEmpty) {
  const ClampCase& c = GetParam();
  SetScreen(1080, 1920, 480, engine::Rect(0, 90, 1080, 1710));
  if (c.densityFails) FailDensity();
  auto group = Make(c.slot);
  group->Initialize();
  const auto* mrec = dynamic_cast<Admob_MrecGroupController*>(group.get());
  const auto* banner = dynamic_cast<Admob_BNGroupController*>(group.get());
  ASSERT_TRUE(mrec ? mrec->AdmobLogic() != nullptr : banner->AdmobLogic() != nullptr);
  const engine::Vector2 clamped = mrec ? mrec->AdmobLogic()->ClampDpInSafeArea(c.point, c.adSize)
                                       : banner->AdmobLogic()->ClampDpInSafeArea(c.point, c.adSize);
  EXPECT_FLOAT_EQ(clamped.x, c.expected.x);
  EXPECT_FLOAT_EQ(clamped.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    SafeArea, AdmobRectSafeAreaTest,
    ::testing::Values(
        ClampCase{"Inside", AdmobRectPlacement::Mrec, false, {30, 195}, {300, 250}, {30, 195}},
        ClampCase{"AboveAndLeft", AdmobRectPlacement::Mrec, false, {-20, 10}, {300, 250}, {0, 40}},
        ClampCase{"BelowAndRight", AdmobRectPlacement::Mrec, false, {100, 500}, {300, 250}, {60, 360}},
        ClampCase{"BannerBottomEdge", AdmobRectPlacement::TopLeft, false, {180, 600}, {320, 50}, {40, 560}},
        // 400 dp do not fit into 360: the range [0, -40] is empty and its lower bound holds.
        ClampCase{"TooWide", AdmobRectPlacement::Mrec, false, {100, 100}, {400, 250}, {0, 100}},
        ClampCase{"TooTall", AdmobRectPlacement::TopLeft, false, {10, 500}, {320, 700}, {10, 40}},
        // Density 1: x in [0, 780], y in [120, 1580].
        ClampCase{"DensityFails", AdmobRectPlacement::Mrec, true, {900, 10}, {300, 250}, {780, 120}}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

// ---- The new view ----

struct SlotCase {
  const char* name;
  AdmobRectPlacement slot;
  int width, height;  // dp; unused for the adaptive full-width slots
  bool adaptive;
  const char* position;
  const char* trackingTarget;
};

void PrintTo(const SlotCase& c, std::ostream* os) { *os << c.name; }

class AdmobRectSlotTest : public AdmobRectGroupTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(AdmobRectSlotTest, ANewViewTakesTheSlotsSizeAndPresetAndStaysHiddenUntilShown) {
  const SlotCase& c = GetParam();
  auto group = Make(c.slot);
  group->Initialize();
  const auto calls = platform::SdkCalls::Of(platform::SimGoogleMobileAds::kSdk);
  std::vector<std::string> names;
  for (const auto& call : calls) names.push_back(call.call);
  EXPECT_EQ(names, (std::vector<std::string>{"BannerView.Create", "BannerView.Hide", "BannerView.LoadAd"}));
  ASSERT_FALSE(calls.empty());
  const nlohmann::json& args = calls.front().args;
  if (!c.adaptive) {
    EXPECT_EQ(args["width"], c.width);
    EXPECT_EQ(args["height"], c.height);
  }
  EXPECT_EQ(args["adaptive"], c.adaptive);
  EXPECT_EQ(args["position"], c.position);
  group->Initialize();
  EXPECT_EQ(SdkCount("BannerView.Create"), 1u) << "one view per initialisation";
  const auto* core = dynamic_cast<Rect_GroupControllerCore*>(group.get());
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->LastLoadRequestTrackingTarget(), c.trackingTarget);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, AdmobRectSlotTest,
    ::testing::Values(SlotCase{"Mrec", AdmobRectPlacement::Mrec, 300, 250, false, "BottomRight", ""},
                      SlotCase{"FullBottom", AdmobRectPlacement::FullBottom, 0, 0, true, "Bottom", "fb"},
                      SlotCase{"FullTop", AdmobRectPlacement::FullTop, 0, 0, true, "Top", "ft"},
                      SlotCase{"TopLeft", AdmobRectPlacement::TopLeft, 320, 50, false, "TopLeft", "tl"},
                      SlotCase{"TopRight", AdmobRectPlacement::TopRight, 320, 50, false, "TopRight", "tr"},
                      SlotCase{"BottomLeft", AdmobRectPlacement::BottomLeft, 320, 50, false, "BottomLeft", "bl"},
                      SlotCase{"BottomRight", AdmobRectPlacement::BottomRight, 320, 50, false, "BottomRight", "br"}),
    [](const ::testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

// ---- Debug text ----

TEST_F(AdmobRectGroupTest, TheDebugTextAppendsTheViewsLinesToTheBasesText) {
  SetScreen(1080, 1920, 480);
  auto group = std::make_unique<Admob_MrecGroupController>(Admob_MrecInfo(kMrecUnit), "Mrec", "admob_mrec",
                                                           "admob_sdk");
  EXPECT_EQ(group->GetDebugInfo(),
            group->Rect_GroupControllerCore::GetDebugInfo() + "\n=== Admob Rect Extra ===\nlogicCreated: False");

  group->Initialize();
  ASSERT_TRUE(RunUntil([&] { return group->IsLoaded(); }));
  const auto loads = platform::SdkCalls::Of(platform::SimGoogleMobileAds::kSdk, "callback:BannerView.LoadAd");
  ASSERT_EQ(loads.size(), 1u);
  const std::string responseId = loads[0].args["responseId"];
  EXPECT_EQ(group->GetDebugInfo(), group->Rect_GroupControllerCore::GetDebugInfo() +
                                       "\n=== Admob Rect Extra ===\nlogicCreated: True\nviewCreated: True"
                                       "\nplacement: Mrec\nsizeWorld(px): (900.00, 750.00)\nsizeDp: (300.00, 250.00)"
                                       "\nresp: adapter=com.google.ads.mediation.admob.AdMobAdap respId=" +
                                       responseId.substr(0, 24));
}

}  // namespace
}  // namespace tarn::testing
