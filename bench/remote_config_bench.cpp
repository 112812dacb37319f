// How long reading the build's default remote documents takes: "ads_config" and the ad core's
// mediation document together (target: 100 us).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/statics.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/ads/core/configs.h"
#include "framework/remoteconfig/net_configs_so.h"

namespace {

void BM_ParseDefaultAdsConfigAndMediationDocument(benchmark::State& state) {
  {
    // The settings are loaded and checked ahead of the loop, so the timing covers parsing alone.
    const tarn::NetConfigsSO* settings = tarn::NetConfigsSO::Ins();
    if (!settings || settings->AdsConfigsDefault().empty() || settings->ListAdCoreInfos().empty()) {
      state.SkipWithError("the build's settings asset has no default documents");
      return;
    }
    // Both documents are copied into locals, so the loop doesn't go through the settings asset
    // again; front() is valid because an empty list has already returned above.
    const std::string ads = settings->AdsConfigsDefault();
    const std::string mediation = settings->ListAdCoreInfos().front().DefaultConfigs();
    for (auto _ : state) {
      tarn::AdSystemConfigs document = tarn::AdSystemConfigs::Parse(ads);
      auto configs = tarn::Configs::TryParse(mediation);
      benchmark::DoNotOptimize(document);
      benchmark::DoNotOptimize(configs);
    }
    // Each iteration parses both documents, so the throughput is based on the sum of their sizes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(ads.size() + mediation.size()));
  }
  // Runs after the inner block has closed, once the copied texts are gone.
  engine::Statics::ResetAll();
}
BENCHMARK(BM_ParseDefaultAdsConfigAndMediationDocument);

}  // namespace
