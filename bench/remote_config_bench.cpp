// How long reading the build's default remote documents takes (target: 100 us for "ads_config" and the
// mediation document together). The mediation document of the build's core is handed on as text and
// has no reader yet, so only "ads_config" is read here; add the mediation reader to this loop once the
// core that parses it exists.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/statics.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/remoteconfig/net_configs_so.h"

namespace {

void BM_ParseDefaultAdsConfig(benchmark::State& state) {
  {
    const tarn::NetConfigsSO* settings = tarn::NetConfigsSO::Ins();
    if (!settings || settings->AdsConfigsDefault().empty()) {
      state.SkipWithError("the build's settings asset has no default ads_config");
      return;
    }
    const std::string text = settings->AdsConfigsDefault();
    for (auto _ : state) {
      tarn::AdSystemConfigs document = tarn::AdSystemConfigs::Parse(text);
      benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  }
  engine::Statics::ResetAll();
}
BENCHMARK(BM_ParseDefaultAdsConfig);

}  // namespace
