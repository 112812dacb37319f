/*
 * Checks the arithmetic of both metric types by stepping engine frames between calls and comparing
 * counters, durations and last texts. The fixture fixes the frame length at an eighth of a second,
 * which a float holds exactly, so durations can be compared with plain equality. The metrics are
 * plain local values, so no state passes from one test to the next through them.
 */
#include "framework/ads/mediation/base/metrics.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "testsupport/engine_fixture.h"

namespace tarn {
namespace {

// Frames of an exact binary length, so real time and the millisecond durations are exact.
class MetricsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::Engine::SetFrameSeconds(0.125);
    Step();  // real time 0.125: a request now is not mistaken for "no request yet"
  }
  // The cast drops a partial frame, so seconds should be a multiple of 0.125; 0.25 steps two
  // frames.
  void Pass(double seconds) { Step(static_cast<int>(seconds / 0.125)); }
};

TEST_F(MetricsTest, FSMetricLoadCycleTimesTheNewestRequestAndTracksLastTexts) {
  FSMetric m;
  m.Request();
  Pass(0.25);
  m.Request();  // a second request without a result: the time restarts here
  EXPECT_EQ(m.loadTimeMs, 0);
  Pass(0.5);
  m.Loaded("resp-1", "AdMob Network");
  EXPECT_EQ(m.requestCount, 2);
  EXPECT_EQ(m.loadSuccessCount, 1);
  // Four frames since the second request; timing from the first one would give 750.
  EXPECT_EQ(m.loadTimeMs, 500);
  EXPECT_EQ(m.lastLoadedInfo, "resp-1");
  EXPECT_EQ(m.lastAdSource, "AdMob Network");

  m.Request();
  EXPECT_EQ(m.loadTimeMs, 0);
  EXPECT_EQ(m.lastAdSource, "");
  EXPECT_EQ(m.lastLoadedInfo, "");
  Pass(1.0);
  m.LoadFailed("No fill");
  EXPECT_EQ(m.loadFailCount, 1);
  EXPECT_EQ(m.loadTimeMs, 1000);
  EXPECT_EQ(m.lastLoadedError, "No fill");

  m.Request();
  // No frame passes between this request and its result, so only the texts are of interest here.
  m.Loaded("resp-2", "");
  EXPECT_EQ(m.lastLoadedError, "") << "a success clears the last load error";
  EXPECT_EQ(m.lastAdSource, "") << "an empty ad source overwrites the previous one";
}

TEST_F(MetricsTest, FSMetricShowAndRevenueCallbacks) {
  FSMetric m;
  // Results are fed without a request, which the metric accepts; requestCount is checked to be
  // still 0 at the end.
  m.Loaded("info", "src-load");
  m.LoadFailed("err");
  EXPECT_EQ(m.lastAdSource, "") << "a failed load clears the ad source";

  m.Displayed("src-display");
  EXPECT_EQ(m.lastAdSource, "src-display");
  m.DisplayFailed("src-fail", "Ad not ready");
  EXPECT_EQ(m.lastShownError, "Ad not ready");
  EXPECT_EQ(m.lastAdSource, "src-fail");

  m.RevenuePaid(0.0, "src-paid");
  m.RevenuePaid(0.0125, "src-paid-2");
  EXPECT_EQ(m.totalImpression, 2) << "a zero revenue still counts an impression";
  EXPECT_DOUBLE_EQ(m.totalRevenue, 0.0125);
  EXPECT_EQ(m.lastAdSource, "src-paid-2");
  EXPECT_EQ(m.requestCount, 0);
}

// Real times in this test: first request 0.125, failure 0.625, first success 0.875, refresh 1.875,
// failed refresh 2.0. The expected durations are differences between these.
TEST_F(MetricsTest, RectMetricFirstFailureThenFirstSuccessThenRefreshes) {
  RectMetric m;
  m.OnRequest();
  Pass(0.5);
  m.OnLoadFailed("No fill");
  EXPECT_EQ(m.initialFailCount, 1);
  EXPECT_TRUE(m.hasFirstResult);
  EXPECT_FALSE(m.hasFirstSuccess);
  EXPECT_EQ(m.firstResultLoadTimeMs, 500);
  EXPECT_EQ(m.lastResultDeltaMs, 500);
  EXPECT_FALSE(m.lastResultIsSuccess);
  EXPECT_EQ(m.lastLoadedError, "No fill");

  m.OnRequest();  // a later request does not move the first request time
  Pass(0.25);
  m.OnLoaded("resp", "src-a");
  EXPECT_TRUE(m.hasFirstSuccess);
  // 0.875 minus 0.125; the second request at 0.625 plays no part.
  EXPECT_EQ(m.firstSuccessLoadTimeMs, 750) << "measured from the first request";
  EXPECT_EQ(m.lastResultDeltaMs, 250) << "measured from the previous result";
  EXPECT_EQ(m.currentResultLoadTimeMs, 250);
  EXPECT_EQ(m.firstResultLoadTimeMs, 500);
  EXPECT_EQ(m.loadedCountTotal, 1);
  EXPECT_EQ(m.refreshLoadedCount, 0) << "the first success is no refresh";
  EXPECT_EQ(m.initialFailCount, 1);
  EXPECT_EQ(m.lastLoadedError, "");
  EXPECT_TRUE(m.lastResultIsSuccess);

  Pass(1.0);
  m.OnLoaded("resp-2", "");
  Pass(0.125);
  m.OnLoadFailed("timeout");
  EXPECT_EQ(m.refreshLoadedCount, 1);
  EXPECT_EQ(m.refreshFailCount, 1);
  EXPECT_EQ(m.initialFailCount, 1);
  EXPECT_EQ(m.loadedCountTotal, 2);
  EXPECT_EQ(m.loadFailedCountTotal, 2);
  EXPECT_EQ(m.lastResultDeltaMs, 125);
  EXPECT_EQ(m.firstSuccessLoadTimeMs, 750);
  EXPECT_EQ(m.lastAdSource, "src-a") << "an empty ad source never clears the last one";
  // The failed refresh wiped the info left by resp-2, while the ad source survives it.
  EXPECT_EQ(m.lastLoadedInfo, "");
  EXPECT_EQ(m.requestCount, 2);
}

// firstRequestTime is still 0 here, which stands for no request. Without that check the result at
// 2.125 s would report 2125 ms.
TEST_F(MetricsTest, RectMetricResultBeforeAnyRequestHasZeroDurations) {
  RectMetric m;
  Pass(2.0);
  m.OnLoaded("resp", "src");
  EXPECT_EQ(m.firstResultLoadTimeMs, 0);
  EXPECT_EQ(m.firstSuccessLoadTimeMs, 0);
  EXPECT_EQ(m.lastResultDeltaMs, 0);
  EXPECT_TRUE(m.hasFirstSuccess);
}

TEST_F(MetricsTest, RectMetricClicksAndRevenue) {
  RectMetric m;
  m.OnClicked("src-click");
  // An empty source still counts as a click.
  m.OnClicked("");
  m.OnPaid(0.5, "USD", "");
  m.OnPaid(0.25, "EUR", "src-paid");
  EXPECT_EQ(m.clickCount, 2);
  EXPECT_EQ(m.impressionCount, 2);
  // The total adds the raw amounts whatever their currency, 0.5 plus 0.25, while lastRevenue and
  // lastCurrencyCode describe the newest payment only.
  EXPECT_DOUBLE_EQ(m.totalRevenue, 0.75);
  EXPECT_DOUBLE_EQ(m.lastRevenue, 0.25);
  EXPECT_EQ(m.lastCurrencyCode, "EUR");
  EXPECT_EQ(m.lastAdSource, "src-paid");
}

}  // namespace
}  // namespace tarn
