/*
 * Runs the interstitial instance against the simulated SDK. One test checks what the constructor
 * makes of untidy ids and buffer sizes; the other follows a single ad from load to close and then
 * reads the recorded bridge calls to see which arguments were sent.
 */
#include "framework/ads/mediation/native/interstitials_instance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ads/mediation/native/native_test_fixture.h"

namespace tarn::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InterstitialsInstanceTest : public NativeAdsTest {};

TEST_F(InterstitialsInstanceTest, IdsAreCleanedAndTheBufferSizeIsAtLeastOne) {
  InterstitialsInstance blank("   ", true, 0, false);
  EXPECT_EQ(blank.preloadBufferSize(), 1);
  EXPECT_THAT(Sdk().idsOf(blank.Alias()), IsEmpty()) << "a blank id gives no unit";
  // " it-1 " trims to the same text as the second entry, so one of them goes; the empty text goes
  // too, and two units remain.
  InterstitialsInstance several({" it-1 ", "it-1", "", "it-2"}, false, -2, true);
  EXPECT_EQ(several.preloadBufferSize(), 1);
  EXPECT_THAT(Sdk().idsOf(several.Alias()), ElementsAre("it-1", "it-2"));
}

TEST_F(InterstitialsInstanceTest, ALoadedAdShowsWithTheDefaultModeAndItsCallbacksComeAsTheInstancesEvents) {
  InterstitialsInstance instance("it-3", false, 3, true);
  std::vector<std::string> seen;
  std::vector<double> micros;
  auto loaded = instance.events().OnAdLoadedEvent.Subscribe([&](const AndroidSDK::AdInfo* info) {
    // The headline is absent because the interstitial mapping leaves it unset, hence "none".
    seen.push_back("loaded:" + info->adSource.value_or("") + ":" + (info->headline ? "headline" : "none"));
  });
  auto paid = instance.events().OnPaidAdImpressionEvent.Subscribe(
      [&](const AndroidSDK::AdInfo*, const AndroidSDK::AdValue* value) { micros.push_back(value->revenueMicros); });
  auto closed = instance.events().OnAdHiddenEvent.Subscribe([&](const AndroidSDK::AdInfo*) { seen.push_back("closed"); });
  int compatClosed = 0;
  auto compat = instance.OnAdFullScreenContentClosed().Subscribe([&] { ++compatClosed; });
  instance.LoadAd();
  ASSERT_TRUE(RunUntil([&] { return instance.IsReady(); }));
  instance.ShowAd();
  // The compatibility close event ends the wait, so the checks below look at a finished show.
  ASSERT_TRUE(RunUntil([&] { return compatClosed == 1; }));
  EXPECT_THAT(seen, ElementsAre("loaded:Sim Network:none", "closed")) << "the interstitial has no headline";
  // Micros arrive unscaled: 1500 stays 1500.0, not 0.0015.
  EXPECT_EQ(micros, std::vector<double>{1500.0});
  const auto loads = platform::SdkCalls::Of(platform::SimJavaBridge::kSdk, "AdsPublicApi.loadInterstitial");
  ASSERT_EQ(loads.size(), 1u);
  // LoadAd() was called without a size, so the 3 given to the constructor must arrive.
  EXPECT_EQ(loads[0].args["args"][2], 3);
  const auto shows = platform::SdkCalls::Of(platform::SimJavaBridge::kSdk, "AdsPublicApi.showInterstitial");
  ASSERT_EQ(shows.size(), 1u);
  // The option text is compared as a whole, so a change of key or spacing fails here too.
  EXPECT_EQ(shows[0].args["args"][2], "{\"immersiveMode\":true}");
}

}  // namespace
}  // namespace tarn::testing
