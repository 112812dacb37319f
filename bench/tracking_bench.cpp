// How long building one tracking event name takes (target: 1 us), from the caller's raw texts to the
// final name: identity hash, text tokens, the grammar and SanitizeAndClamp.

#include <benchmark/benchmark.h>

#include <string>

#include "framework/tracking/net_tracking_system.h"

namespace {

using tarn::NetTrackingSystem;

// A group request refusal: identity hash, context, the group-name target from the identity source.
void BM_TrackingRequestGroupFailName(benchmark::State& state) {
  const std::string identity = "interstitial_main|ca-app-pub-3940256099942544/1033173712";
  for (auto _ : state) {
    std::string name = NetTrackingSystem::CommandName(
        "gr", tarn::Channel::ForceAd, "rq",
        NetTrackingSystem::BuildGroupIdentityToken(tarn::GroupAdType::ForceAd, identity),
        NetTrackingSystem::ContextToken(tarn::GroupRequestContext::Retry, 2),
        NetTrackingSystem::BuildGroupRequestTargetToken(tarn::GroupAdType::ForceAd, identity),
        tarn::TrackingReason::NotReady, false);
    benchmark::DoNotOptimize(name);
  }
}
BENCHMARK(BM_TrackingRequestGroupFailName);

// A load failure: the longest name, with a position hint compacted to its token.
void BM_TrackingLoadGroupFailName(benchmark::State& state) {
  const std::string identity = "popup_home|ca-app-pub-3940256099942544/2247696110";
  for (auto _ : state) {
    std::string name = NetTrackingSystem::LoadCallbackName(
        "lf_ec9999_net1_x", NetTrackingSystem::BuildGroupIdentityToken(tarn::GroupAdType::Popup, identity),
        NetTrackingSystem::ContextToken(tarn::GroupRequestContext::Retry, 12),
        NetTrackingSystem::PosToken("Garage_Exit_Confirm"));
    benchmark::DoNotOptimize(name);
  }
}
BENCHMARK(BM_TrackingLoadGroupFailName);

// A show callback: identity hash and position token.
void BM_TrackingCallbackName(benchmark::State& state) {
  for (auto _ : state) {
    std::string name =
        NetTrackingSystem::CallbackName("imp",
                                        NetTrackingSystem::BuildGroupIdentityToken(
                                            tarn::GroupAdType::Rewarded, "ca-app-pub-3940256099942544/5224354917"),
                                        NetTrackingSystem::PosToken("interstitial_main"), {});
    benchmark::DoNotOptimize(name);
  }
}
BENCHMARK(BM_TrackingCallbackName);

}  // namespace
