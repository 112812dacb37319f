/*
 * Turns a failed load into a later N_Load("retry") on the group. Schedule asks the group's gate,
 * counts the attempt, and starts CO_Retry on the ads hub; when the wait ends, the routine clears
 * the timer state and calls back into the group. isWaiting_, retryCo_ and host_ describe one timer
 * and are cleared together, while attempt_ outlives a firing and returns to 0 only in Stop.
 */
#include "framework/ads/mediation/base/retry_load_logic.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "engine/text/format.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/mediation/base/fs_group_controller_base.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
constexpr Layer kLayer = Layer::group;
constexpr Module kModule = Module::fs_group;
constexpr std::string_view kTitle = "FS_RetryLoadLogic";

}  // namespace

RetryLoadLogic::RetryLoadLogic(FS_GroupControllerCore& core) : core_(core) {}

RetryLoadLogic::~RetryLoadLogic() {
  isWaiting_ = false;
  if (AdsLogic* host = host_.get(); host && retryCo_) host->StopCoroutine(retryCo_);
}

float RetryLoadLogic::DelayForAttempt(int attempt) {
  // The clamp comes before the power, so a huge attempt cannot overflow: attempt 3 gives 8 s,
  // attempt 9 is cut to 6 and gives 64 s. A negative attempt counts as 0 and gives 1 s.
  const int exponent = std::clamp(attempt, 0, RETRY_CAP);
  return std::min(std::ldexp(1.0f, exponent), RETRY_DELAY_CAP);
}

void RetryLoadLogic::Schedule() {
  const auto trackRetryFail = [this](TrackingReason reason, int attempt) {
    NetTrackingSystem::RequestGroupFail(core_.GetTrackingAdType(), core_.TrackingIdentitySourceValue(),
                                        GroupRequestContext::Retry, reason, core_.CurrentTrackingChannel(), {},
                                        attempt);
  };
  if (!core_.CanRetryGate()) {
    // The count has not been raised on this path, so the report adds 1 to name the retry that was
    // refused.
    trackRetryFail(TrackingReason::GateBlocked, attempt_ + 1);
    return;
  }

  ++attempt_;
  const float delay = DelayForAttempt(attempt_);
  FDS::Log(kLayer, kModule, kTitle, [this, delay] {
    return engine::text::Format("Schedule | attempt={0} delay={1:0}s cap={2:0}s", attempt_, delay, RETRY_DELAY_CAP);
  });
  // Must run before the new start: a timer still waiting would otherwise fire as well, with its
  // handle overwritten. It also empties retryCo_, so the check below speaks of this start alone.
  Cancel();
  isWaiting_ = true;

  AdsLogic* host = AdsLogic::Ins();
  if (host) {
    retryCo_ = host->StartCoroutine(CO_Retry(delay, alive_));
    if (retryCo_) host_ = host;
  }
  // No hub, or one that cannot run routines now: a waiting flag without a timer would block every
  // later self-heal, so the retry is dropped and reported instead.
  if (!retryCo_) {
    FDS::Log(kLayer, kModule, kTitle,
             [] { return std::string("FS_RetryLoadLogic: cannot start (AdsLogic.Ins null)"); });
    trackRetryFail(TrackingReason::HostBlocked, attempt_);
    isWaiting_ = false;
  }
}

engine::Routine RetryLoadLogic::CO_Retry(float delay, std::weak_ptr<const void> alive) {
  co_await engine::WaitForSecondsRealtime{delay};
  // Nothing of this object may be touched before this check; the local weak pointer lives in the
  // routine itself.
  if (alive.expired()) co_return;
  // The handle is dropped before the load, so a Cancel during N_Load finds no routine to stop.
  retryCo_ = engine::Coroutine();
  host_.reset();
  isWaiting_ = false;
  // Last: the load may replace this logic (a synchronous answer that re-initialises the group).
  core_.N_Load("retry");
}

void RetryLoadLogic::Stop() {
  FDS::Log(kLayer, kModule, kTitle, [] { return std::string("Reset"); });
  attempt_ = 0;
  Cancel();
}

void RetryLoadLogic::Cancel() {
  isWaiting_ = false;
  if (AdsLogic* host = host_.get(); host && retryCo_) host->StopCoroutine(retryCo_);
  retryCo_ = engine::Coroutine();
  host_.reset();
}

std::string RetryLoadLogic::GetDebugInfo() const {
  return engine::text::Format("RetryLoadLogic | Attempt={0} | IsWaiting={1}", attempt_, isWaiting_);
}

}  // namespace tarn
