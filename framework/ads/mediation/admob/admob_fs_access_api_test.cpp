/*
 * Checks the adapters against the simulated SDK by counting the SDK calls they cause. Ads are
 * loaded through Load, which does not bind them, so each test decides what gets bound or shown.
 * The cases cover ads of the wrong kind, missing ads, empty preload keys and the replacement of
 * reward handlers.
 */
#include "framework/ads/mediation/admob/admob_fs_access_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/admob/sim_google_mobile_ads.h"
#include "platform/sdk/sdk_calls.h"
#include "platform/sdks.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

constexpr const char* kUnit = "ca-app-pub-3940256099942544/5224354917";

// The adapters over the simulated SDK, its work run on the main thread.
class AdmobFSAccessAPITest : public testsupport::EngineTest {
 protected:
  void SetUp() override { platform::Sdks::SetSynchronous(true); }

  // The callback writes to a local by reference, so the SDK's work has to finish before this
  // returns; RunUntilIdle sees to that.
  template <class Api>
  IAdmob_FSAccessAPI::Ad Load(Api& api) {
    IAdmob_FSAccessAPI::Ad loaded;
    api.N_RequestAd(kUnit, [&](IAdmob_FSAccessAPI::Ad ad, const platform::LoadAdError*) { loaded = std::move(ad); });
    EXPECT_TRUE(platform::Sdks::RunUntilIdle(5));
    return loaded;
  }

  // Calls are counted by class and method name, such as "RewardedAd.Show".
  static std::size_t Count(std::string_view call) {
    return platform::SdkCalls::Count(platform::SimGoogleMobileAds::kSdk, call);
  }
};

TEST_F(AdmobFSAccessAPITest, BindsOnlyAdsOfItsKindAndAnswersNothingWithoutOne) {
  Admob_FAAccessAPI interstitials;
  Admob_RWAccessAPI rewarded;
  IAdmob_FSAccessAPI::Ad rewardedAd = Load(rewarded);
  ASSERT_TRUE(rewardedAd);
  // A rewarded ad does not cast to the interstitial kind, so the adapter ends up with no ad.
  interstitials.N_Bind(rewardedAd);
  EXPECT_FALSE(interstitials.N_GetAdReady());
  EXPECT_EQ(interstitials.GetAdSource(), "");
  EXPECT_EQ(interstitials.GetResponseInfoString(), "");
  interstitials.SubClosed([] {});
  EXPECT_EQ(rewardedAd->OnAdFullScreenContentClosed.size(), 0u) << "no bound ad: the subscription goes nowhere";
  interstitials.N_Show();
  interstitials.N_DestroyAd();
  // The sum is zero only if neither call reached the SDK.
  EXPECT_EQ(Count("RewardedAd.Show") + Count("RewardedAd.Destroy"), 0u);

  rewarded.N_Bind(rewardedAd);
  EXPECT_TRUE(rewarded.N_GetAdReady());
  EXPECT_EQ(rewarded.GetAdSource(), "com.google.ads.mediation.admob.AdMobAdapter");
  rewarded.N_DestroyAd();
  EXPECT_FALSE(rewarded.N_GetAdReady()) << "the destroyed ad stays bound and is not ready";
  EXPECT_EQ(rewarded.BoundAd(), rewardedAd);
}

TEST_F(AdmobFSAccessAPITest, APreloadedShowOfAnotherKindIsIgnored) {
  Admob_FAAccessAPI interstitials;
  Admob_RWAccessAPI rewarded;
  IAdmob_FSAccessAPI::Ad interstitialAd = Load(interstitials);
  ASSERT_TRUE(interstitialAd);
  rewarded.P_Show(interstitialAd);
  rewarded.P_Show(nullptr);
  EXPECT_EQ(Count("InterstitialAd.Show") + Count("RewardedAd.Show"), 0u);
  interstitials.P_Show(interstitialAd);
  EXPECT_EQ(Count("InterstitialAd.Show"), 1u);

  rewarded.P_DestroyAd("");
  EXPECT_EQ(Count("RewardedAdPreloader.Destroy"), 0u) << "an empty key reaches no preloader";
  // Nothing was preloaded under this key: the adapter filters empty keys only and forwards the
  // rest.
  rewarded.P_DestroyAd("Rewarded_x");
  EXPECT_EQ(Count("RewardedAdPreloader.Destroy"), 1u);
}

TEST_F(AdmobFSAccessAPITest, ARewardReachesOnlyTheHandlerOfTheAdBoundLast) {
  Admob_RWAccessAPI rewarded;
  std::vector<int> rewards;
  for (int i = 0; i < 3; ++i) {
    IAdmob_FSAccessAPI::Ad ad = Load(rewarded);
    ASSERT_TRUE(ad);
    rewarded.N_Bind(ad);
    // Captures i by value, so each handler keeps its own number: 0, 1, then 2.
    rewarded.SubReceivedReward([&rewards, i] { rewards.push_back(i); });
  }
  rewarded.N_Show();
  ASSERT_TRUE(platform::Sdks::RunUntilIdle(10));
  // One show gives one entry, from the third handler; the first two were replaced.
  EXPECT_EQ(rewards, std::vector<int>{2});
}

}  // namespace
}  // namespace tarn
