/*
 * Checks how the instance cleans its ids and layouts, picks a pop-up's layout and turns a show or
 * close into bridge calls. The instance tests script the unit's ad source, load it through the
 * fixture and then read back the calls the bridge received.
 */
#include "framework/ads/mediation/native/rect_ad_instance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ads/mediation/native/native_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Rect = RectAdInstance;

TEST(RectAdInstanceNormalize, IdsAndLayoutsLoseBlanksAndRepeatsAndKeepTheirOrder) {
  EXPECT_THAT(Rect::NormalizeIds({"  A ", "A", "", "\t", "B"}), ElementsAre("A", "B"));
  EXPECT_THAT(Rect::NormalizeIds({}), IsEmpty());
  // The fallback leads, so once trimmed it makes the later "L1" a repeat and only "L2" follows it.
  EXPECT_THAT(Rect::NormalizeLayouts(" L1 ", {"L2", "L1", "  "}), ElementsAre("L1", "L2"));
  EXPECT_THAT(Rect::NormalizeLayouts("", {}), IsEmpty());
  EXPECT_THAT(Rect::NormalizeLayouts("L1", {}), ElementsAre("L1"));
}

class RectAdInstanceTest : public NativeAdsTest {
 protected:
  static Rect Popup(std::vector<AdSourceLayout> sourceLayouts = {}) {
    // In order: timeShow 10, reloadTime 30, isPU and autoReload true, isActiveCtrController false,
    // forceClickRate 0, timeCountdown 5.
    return Rect({"pu-1"}, "native_popup", {}, std::move(sourceLayouts), 10, 30, true, true, false, 0, 5);
  }
  void Load(Rect& instance, const std::string& sourceId) {
    Script("pu-1", [&](platform::AndroidAdsUnitScript& s) { s.adSourceId = sourceId; });
    instance.LoadAd();
    // The source is recorded on the callback thread, so the helper has to wait for it. Loading the
    // same source id twice in a row could pass here before the second load ends.
    ASSERT_TRUE(RunUntil([&] { return instance.LoadedSource().adSourceId == sourceId; }));
  }
};

TEST_F(RectAdInstanceTest, APopupPicksItsLayoutByTheLoadedAdsSource) {
  Rect instance = Popup({AdSourceLayout{{"S1", "S2"}, "P1"}, AdSourceLayout{{"S2"}, "P2"}});
  EXPECT_EQ(instance.GetPuLayout(), "native_popup") << "before any load";
  Load(instance, "S2");
  // Both entries list S2, and the first in order wins.
  EXPECT_EQ(instance.GetPuLayout(), "P1");
  Load(instance, "S3");
  EXPECT_EQ(instance.GetPuLayout(), "native_popup");
}

TEST_F(RectAdInstanceTest, APopupShownBeforeItsPositionSendsZerosAndClosesRatherThanHides) {
  Rect instance = Popup();
  Load(instance, "S1");
  instance.ShowAd();
  ASSERT_EQ(Shows().size(), 1u);
  EXPECT_EQ(Shows()[0]["xDp"], 0);
  EXPECT_EQ(Shows()[0]["adWidthDp"], 0);
  EXPECT_EQ(Shows()[0]["autoClose"], false);
  EXPECT_FALSE(instance.ExpandAd(true));
  EXPECT_EQ(BridgeCalls("expandBanner"), 0u);
  instance.CloseAd();
  EXPECT_EQ(BridgeCalls("closePopup"), 1u);
  EXPECT_EQ(BridgeCalls("hide"), 0u);
}

TEST_F(RectAdInstanceTest, ABannerCountsDownFromZeroAtLeastAndHidesOnClose) {
  Rect banner({" bn-1 ", "bn-2", "bn-1"}, "", {"b_layout"}, {}, 0, 20, false, false, false, 0, -3);
  EXPECT_EQ(banner.timeCountdown(), 0);
  EXPECT_THAT(banner.ids(), ElementsAre("bn-1", "bn-2"));
  EXPECT_THAT(Sdk().idsOf(Sdk().aliases().back()), ElementsAre("bn-1", "bn-2"));
  banner.CloseAd();
  EXPECT_EQ(BridgeCalls("hide"), 1u);
}

}  // namespace
}  // namespace tarn::testing
