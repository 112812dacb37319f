// How long a refused interstitial request takes through the whole road (target: 5 us): the facade, the
// bound delegate, the ads hub's channel, its gates (refused by the launch pacing) with the completion
// action run at once, and the two tracking events of the refusal, with the flow log Off.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/channels/rewarded_system.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/common/tarn_setup.h"

namespace {

constexpr const char* kAdsConfig =
    R"({"forceAdChannel":{"isEnabled":true,"launchCappingTime":60,"positionConfigs":[)"
    R"({"positionName":"fa0_ms","canShow":true,"autoInit":true,"cappingTime":30}]}})";

// The persistent root of the app with the flow log Off; sendToFirebase routes the tracking events to
// the simulated analytics SDK instead of to nothing.
void RunRefusedShow(benchmark::State& state, bool sendToFirebase) {
  {
    tarn::testing::ScopedAssetFolder assets;
    assets.WriteSettings(tarn::DebugPreset::Off, sendToFirebase);
    tarn::TARN_SETUP::RefreshRuntimeDebugState();
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    root->SetActive(false);
    auto* fa = root->AddComponent<tarn::ForceAdSystem>();
    auto* rw = root->AddComponent<tarn::RewardedSystem>();
    auto* hub = root->AddComponent<tarn::AdsLogic>();
    hub->FA_ManagerIns = fa;
    hub->RW_ManagerIns = rw;
    root->SetActive(true);
    hub->InitAdsConfig(kAdsConfig);
    hub->InitMediation("");

    int done = 0;
    for (auto _ : state) {
      const bool shown = tarn::NetCallerAPI::FA_Show("fa0_ms", [&done] { ++done; });
      benchmark::DoNotOptimize(shown);
    }
    if (done != state.iterations()) state.SkipWithError("the completion action did not run once per refusal");
  }
  engine::Statics::ResetAll();
}

void BM_FaShowRefusedTrackingToNothing(benchmark::State& state) { RunRefusedShow(state, false); }
BENCHMARK(BM_FaShowRefusedTrackingToNothing);

void BM_FaShowRefusedTrackingToSimulatedAnalytics(benchmark::State& state) { RunRefusedShow(state, true); }
BENCHMARK(BM_FaShowRefusedTrackingToSimulatedAnalytics);

}  // namespace
