/*
 * Runs the launch ad phase as a small state machine that Update polls each frame. A start,
 * automatic or manual, sets the launch clock going; once the minimum wait is over, LaunchStep
 * either gives up or asks the core for a show, and the phase ends in TryCallCompleteOnce. Several
 * paths can reach that method, among them the close callback, an exception, a refusal and the
 * close fallback, and its flag lets only the first one through. The window runs on scaled time and
 * the wait for the close on unscaled time, so their values must not be mixed.
 */
#include "framework/ads/channels/app_launch_system.h"
#include "framework/ads/channels/channel_texts.h"

#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;

constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::format_al;

using channel_texts::kNoCoreText;

using channel_texts::TrueFalse;
using channel_texts::Fixed3;

using channel_texts::Text;

// Ends the launch phase when an exception leaves the core's show, so the launch flow that waits for
// the completion goes on; the exception itself passes to the caller.
class CompleteOnUnwind {
 public:
  explicit CompleteOnUnwind(std::function<void()> complete) : complete_(std::move(complete)) {}
  // Not copyable, because each copy would run the completion from its own destructor.
  CompleteOnUnwind(const CompleteOnUnwind&) = delete;
  CompleteOnUnwind& operator=(const CompleteOnUnwind&) = delete;
  // Runs on every way out of the scope, not only on an exception, so the normal path has to call
  // Dismiss first.
  ~CompleteOnUnwind() {
    if (!complete_) return;
    // An exception that leaves a destructor during unwinding ends the program through
    // std::terminate, so a failure in the completion is logged here and goes no further.
    try {
      complete_();
    } catch (...) {
      engine::Debug::LogException(std::current_exception());
    }
  }
  void Dismiss() { complete_ = nullptr; }

 private:
  std::function<void()> complete_;
};

}  // namespace

// ---- Life cycle ----

void AppLaunchSystem::Awake() {
  // The handler holds a plain pointer to this channel; clearing the bag in OnDestroy keeps the
  // event from calling into a destroyed object.
  subscriptions_ += NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { OnAdCoreInitCompleted(); });
  FDS::Log(kLayer, kModule, "Awake", [this] {
    return Format("clockStarted={0} timeScale={1:0.###}", isLaunchClockStarted_, engine::Time::timeScale());
  });
}

void AppLaunchSystem::OnDestroy() {
  subscriptions_.Clear();
  waitingAdCloseCallback_ = false;
}

void AppLaunchSystem::Update() {
  // Checked on every frame, even after the routine has ended: a started show ends the routine, but
  // its close is still awaited.
  CheckCloseFallback();
  if (!routineEnded_ && LaunchStep()) routineEnded_ = true;
}

void AppLaunchSystem::Setup(AdCoreBase* core, std::shared_ptr<const AppLaunchChannelConfig> configs) {
  // The base class must store both values first, since the log below reads them back through the
  // accessors. The configs parameter is moved from and is not used again.
  AppLaunchChannelBase::Setup(core, std::move(configs));
  FDS::Log(kLayer, kModule, "Setup", [this] {
    const AppLaunchChannelConfig* cfg = this->configs();
    return Format("core={0} enable={1}", this->core() != nullptr, cfg != nullptr && cfg->isEnabled);
  });
}

// ---- Events ----

void AppLaunchSystem::AddOnAdLaunchBeforeShow(const LaunchHandler& handler) {
  // Handlers are filed under their key and an empty one is ignored. Removal looks at the key
  // alone, so the caller has to keep the key but not the same function object.
  if (handler) OnAdLaunchBeforeShow.Add(handler.key, handler.fn);
}
void AppLaunchSystem::RemoveOnAdLaunchBeforeShow(const LaunchHandler& handler) {
  if (handler) OnAdLaunchBeforeShow.Remove(handler.key);
}
void AppLaunchSystem::AddOnAdLaunchComplete(const LaunchHandler& handler) {
  if (handler) OnAdLaunchComplete.Add(handler.key, handler.fn);
}
void AppLaunchSystem::RemoveOnAdLaunchComplete(const LaunchHandler& handler) {
  if (handler) OnAdLaunchComplete.Remove(handler.key);
}

// ---- Switches and clocks ----

float AppLaunchSystem::GetLaunchClockTime() { return engine::Time::time(); }

// Unscaled so that the wait for the close goes on while the game is paused with a time scale of 0;
// a scaled clock would stand still and the fallback would not fire.
float AppLaunchSystem::GetCloseFallbackClockTime() { return engine::Time::unscaledTime(); }

float AppLaunchSystem::GetTimeMinSeconds() const {
  const AppLaunchChannelConfig* cfg = configs();
  if (cfg != nullptr && cfg->minWaitSeconds > 0) return static_cast<float>(cfg->minWaitSeconds);
  return 5.f;
}

// With minWaitSeconds 8, a timeoutSeconds of 20 is used as it is, while 6 is below the minimum and
// gives 8 + 5 = 13. A value equal to the minimum is accepted; LaunchStep tests the time-out first,
// so the phase then ends as timed out without a request.
float AppLaunchSystem::GetEffectiveTimeoutSeconds() const {
  const AppLaunchChannelConfig* cfg = configs();
  if (cfg == nullptr) return 10.f;
  const float min = GetTimeMinSeconds();
  const auto timeout = static_cast<float>(cfg->timeoutSeconds);
  if (cfg->timeoutSeconds > 0 && timeout >= min) return timeout;
  return min + 5.f;
}

float AppLaunchSystem::GetLaunchElapsed() const {
  if (!isLaunchClockStarted_) return 0.f;
  return GetLaunchClockTime() - launchTime_;
}

// False until the clock starts, however long the game has run. Both launch events depend on this
// test, so neither can be raised before a start.
bool AppLaunchSystem::IsTimeMinReached() const {
  return isLaunchClockStarted_ && GetLaunchElapsed() >= GetTimeMinSeconds();
}

// For the same record the time-out is not below the minimum, so a window that has timed out has
// also passed its minimum wait. LaunchStep relies on that to finish in the step that notices the
// time-out.
bool AppLaunchSystem::IsTimeoutReached() const {
  return isLaunchClockStarted_ && GetLaunchElapsed() >= GetEffectiveTimeoutSeconds();
}

void AppLaunchSystem::StartLaunchClockIfNeeded(std::string_view reason) {
  // The first start wins. A later call, whatever its reason, must not move launchTime_, or the
  // window would open again from the beginning.
  if (isLaunchClockStarted_) return;
  isLaunchClockStarted_ = true;
  launchTime_ = GetLaunchClockTime();
  FDS::Log(kLayer, kModule, "ALClock Start", [&] {
    return Format("reason={0} start={1:0.###} timeScale={2:0.###}", reason, launchTime_, engine::Time::timeScale());
  });
}

bool AppLaunchSystem::CoreReady() {
  AdCoreBase* core = this->core();
  if (core == nullptr) {
    // The routine asks again on each frame after the minimum wait, so the missing core is reported
    // once instead of flooding the log.
    if (!noCoreLogged_) {
      noCoreLogged_ = true;
      FDS::Warn(kLayer, kModule, "AutoShow Skip", [] { return std::string(kNoCoreText); });
    }
    return false;
  }
  return core->AL_GetReady();
}

bool AppLaunchSystem::AbleToShow() {
  // The window includes its start and excludes its end: with 5 and 10 seconds the answer can be
  // true at 5.0 and 9.9 but not at 10.0. The latched flag keeps it false once the routine has
  // given up. The core is asked last, after the channel's own conditions.
  if (IsDisable() || IgnoreAd || isTimedOut_ || IsTimeoutReached() || !IsTimeMinReached()) return false;
  AdCoreBase* core = this->core();
  if (core == nullptr) {
    FDS::Warn(kLayer, kModule, "AbleToShow Blocked", [] { return std::string(kNoCoreText); });
    return false;
  }
  return core->AL_GetReady();
}

// ---- Initialisation ----

void AppLaunchSystem::OnAdCoreInitCompleted() {
  auto scope = FDS::Flow(kLayer, kModule, "Init Auto", [] { return "OnAdCoreInitCompleted"; });
  // This test and its opposite in InitManually split the start between them: for a given setting
  // only one of the two paths goes on, and the other leaves isInitCalled_ untouched.
  if (!ShouldAutoInit()) {
    FDS::Warn(kLayer, kModule, "Init Auto Skip", [] { return "AutoInit=false"; });
    return;
  }
  // Set before the checks below, so it records that a start was asked for, not that the core was
  // initialised.
  isInitCalled_ = true;
  // The request is tracked ahead of the checks, so a failure event that follows has its entry
  // event before it.
  NetTrackingSystem::RequestSystemEntry(Channel::AppLaunch, {});
  if (IsDisable()) {
    FDS::Warn(kLayer, kModule, "Init Auto Blocked", [] { return "IsDisable=true"; });
    NetTrackingSystem::RequestSystemFail(Channel::AppLaunch, DisableTrackingReason(), {});
    return;
  }
  // The clock starts even without a core, so the window times out and the launch flow goes on.
  StartLaunchClockIfNeeded("adcore_init_completed");
  AdCoreBase* core = this->core();
  if (core == nullptr) {
    FDS::Warn(kLayer, kModule, "Init Auto Blocked", [] { return std::string(kNoCoreText); });
    NetTrackingSystem::RequestSystemFail(Channel::AppLaunch, DisableTrackingReason(), {});
    return;
  }
  FDS::Log(kLayer, kModule, "Init Auto Done", [] { return "AL_Initialize"; });
  core->AL_Initialize();
}

void AppLaunchSystem::InitManually() {
  auto scope = FDS::Flow(kLayer, kModule, "InitManually", [] { return "call"; });
  if (ShouldAutoInit()) {
    FDS::Warn(kLayer, kModule, "InitManually Rejected", [] { return "AutoInit=true"; });
    return;
  }
  isInitCalled_ = true;
  // A repeated call keeps the first start time, so it cannot lengthen the window.
  StartLaunchClockIfNeeded("manual_init");
  NetTrackingSystem::RequestSystemEntry(Channel::AppLaunch, {});
  if (IsDisable()) {
    FDS::Warn(kLayer, kModule, "Init Auto Blocked", [this] { return Format("IsDisable={0}", IsDisable()); });
    NetTrackingSystem::RequestSystemFail(Channel::AppLaunch, DisableTrackingReason(), {});
    return;
  }
  AdCoreBase* core = this->core();
  if (core == nullptr) {
    FDS::Warn(kLayer, kModule, "InitManually Blocked", [] { return std::string(kNoCoreText); });
    NetTrackingSystem::RequestSystemFail(Channel::AppLaunch, DisableTrackingReason(), {});
    return;
  }
  FDS::Log(kLayer, kModule, "InitManually CallCore", [] { return "AL_Initialize"; });
  core->AL_Initialize();
}

// ---- The launch routine ----

bool AppLaunchSystem::LaunchStep() {
  if (isCompleteCalled_) return true;  // a show that threw has already ended the phase
  // Sent on the first step, before the clock has to be running; its own flag makes the later calls
  // do nothing.
  TrackAutoShowEntry();
  TryLogTimeMinReached();
  // Latches the time-out, so the warning appears once and the result stays fixed even if a new
  // record would lengthen the window.
  if (!isTimedOut_ && IsTimeoutReached()) {
    isTimedOut_ = true;
    FDS::Warn(kLayer, kModule, "ALClock Timeout", [this] {
      return Format("elapsed={0:0.###} timeout={1:0.###} timeScale={2:0.###}", GetLaunchElapsed(),
                    GetEffectiveTimeoutSeconds(), engine::Time::timeScale());
    });
  }
  if (!IsTimeMinReached()) return false;
  // Stands before the disabled and ignored checks, so a phase that ran out of time is tracked as
  // Timeout even if one of those also applies.
  if (isTimedOut_) {
    TrackAutoShowFail(TrackingReason::Timeout);
    TryCallCompleteOnce("timeout_fallback");
    return true;
  }
  // Looked at only after the minimum wait, so a switch changed during the wait still counts.
  if (IsDisable() || IgnoreAd) {
    // Read once, so that the tracked reason and the log text agree. When both conditions hold, the
    // disabled reason wins.
    const bool disabled = IsDisable();
    TrackAutoShowFail(disabled ? TrackingReason::ConfigDisabled : TrackingReason::Ignored);
    FDS::Warn(kLayer, kModule, "AutoShow Blocked",
              [&] { return Format("IsDisable={0} IgnoreAd={1}", disabled, IgnoreAd); });
    TryCallCompleteOnce("deterministic_no_show_disable_or_ignore");
    return true;
  }
  if (CoreReady()) {
    FDS::Log(kLayer, kModule, "AutoShow Ready", [] { return "call core.AL_ShowAd()"; });
    const AutoShowAttemptResult result = TryStartAutoShow();
    // ContinueWaiting leaves the routine running, and the next frame tries again until the
    // time-out. If the show throws, this line is not reached; the next step finds the phase
    // complete and ends the routine.
    return result == AutoShowAttemptResult::Started || result == AutoShowAttemptResult::Completed;
  }
  return false;
}

void AppLaunchSystem::TryLogTimeMinReached() {
  if (timeMinReachedLogged_ || !IsTimeMinReached()) return;
  timeMinReachedLogged_ = true;
  FDS::Log(kLayer, kModule, "ALClock MinReached", [this] {
    return Format("elapsed={0:0.###} min={1:0.###} timeScale={2:0.###}", GetLaunchElapsed(), GetTimeMinSeconds(),
                  engine::Time::timeScale());
  });
}

AppLaunchSystem::AutoShowAttemptResult AppLaunchSystem::TryStartAutoShow() {
  auto scope = FDS::Flow(kLayer, kModule, "AutoShow Commit", [] { return Text("place=", kPlacement); });
  // Repeats the gates of LaunchStep right before the request, because the core has been queried in
  // between and the answers may have changed. Each blocked path completes the phase here, so the
  // caller only has to stop.
  if (!isTimedOut_ && IsTimeoutReached()) {
    isTimedOut_ = true;
    FDS::Warn(kLayer, kModule, "AutoShow Blocked", [] { return "timeout reached before call core"; });
    TrackAutoShowFail(TrackingReason::Timeout);
    TryCallCompleteOnce("timeout_before_call_core");
    return AutoShowAttemptResult::Completed;
  }
  if (IsDisable() || IgnoreAd) {
    const bool disabled = IsDisable();
    FDS::Warn(kLayer, kModule, "AutoShow Blocked",
              [&] { return Format("IsDisable={0} IgnoreAd={1}", disabled, IgnoreAd); });
    TrackAutoShowFail(disabled ? TrackingReason::ConfigDisabled : TrackingReason::Ignored);
    TryCallCompleteOnce("show_blocked_disable_or_ignore");
    return AutoShowAttemptResult::Completed;
  }
  AdCoreBase* core = this->core();
  // CoreReady also answers false for a missing core, so past this check the pointer is not null.
  if (!CoreReady()) {
    FDS::Warn(kLayer, kModule, "AutoShow Recheck", [] { return "not ready -> continue waiting"; });
    return AutoShowAttemptResult::ContinueWaiting;
  }
  FDS::Log(kLayer, kModule, "AutoShow CallCore", [] { return "AL_ShowAd"; });
  // Raised before the core is called, so listeners can prepare before an ad covers the screen.
  // They hear it even if the core then refuses, and the completion follows in that case too.
  TryCallBeforeShowOnce("before_show_core");
  // The group may report the close after the channel is gone; the action checks first.
  AdAction onComplete = [self = engine::WeakRef<AppLaunchSystem>(this)] {
    if (AppLaunchSystem* channel = self.get()) channel->TryCallCompleteOnce("ad_closed_callback");
  };
  bool accepted = false;
  {
    // Covers the call to the core alone. If the core reported the close before it threw, the phase
    // is already complete and this second completion does nothing.
    CompleteOnUnwind guard([this] {
      FDS::Error(kLayer, kModule, "AutoShow Fail", [] { return "AL_ShowAd threw -> complete"; });
      TryCallCompleteOnce("al_showad_exception");
    });
    accepted = core->AL_ShowAd(kPlacement, {}, std::move(onComplete));
    // Without this the guard would also fire after a normal return and end the phase while the ad
    // is still showing.
    guard.Dismiss();
  }
  if (accepted) {
    // The core may report the close while AL_ShowAd is still running. The phase is then over, and
    // starting the fallback would leave a wait that nothing clears.
    if (!isCompleteCalled_) StartAdCloseCallbackFallback();
    FDS::Log(kLayer, kModule, "AutoShow Return", [&] { return Format("result={0}", accepted); });
    return AutoShowAttemptResult::Started;
  }
  FDS::Warn(kLayer, kModule, "AutoShow ReturnFalse", [] { return "AL_ShowAd returned false"; });
  // Harmless if the core has already run the close action for the refused request: the first
  // completion wins.
  TryCallCompleteOnce("al_showad_return_false");
  return AutoShowAttemptResult::Completed;
}

void AppLaunchSystem::StartAdCloseCallbackFallback() {
  waitingAdCloseCallback_ = true;
  adCloseFallbackStartTime_ = GetCloseFallbackClockTime();
}

void AppLaunchSystem::CheckCloseFallback() {
  // Once armed, this ends by itself when the phase completes. For a show accepted at unscaled time
  // 20, the first frame at 35 or later gives up waiting; a close reported after that is ignored.
  if (!waitingAdCloseCallback_ || isCompleteCalled_) return;
  if (GetCloseFallbackClockTime() - adCloseFallbackStartTime_ < AdCloseCallbackFallbackSeconds) return;
  FDS::Warn(kLayer, kModule, "Close Callback Timeout",
            [] { return Format("fallback after {0:0.###}s", AdCloseCallbackFallbackSeconds); });
  TryCallCompleteOnce("ad_close_callback_timeout_fallback");
}

// ---- The two events ----

void AppLaunchSystem::TryCallBeforeShowOnce(std::string_view reason) {
  // A call before the minimum wait is dropped without setting the flag, so a later call can still
  // raise the event.
  if (isBeforeShowCalled_ || !IsTimeMinReached()) return;
  // Set before the handlers run, so a handler that leads back here, or one that throws, cannot
  // cause a second round.
  isBeforeShowCalled_ = true;
  FDS::Log(kLayer, kModule, "OnAdLaunchBeforeShow", [&] { return Text("invoke once, reason=", reason); });
  OnAdLaunchBeforeShow.Invoke();
}

void AppLaunchSystem::TryCallCompleteOnce(std::string_view reason) {
  // Too early a call is dropped and not remembered; whoever makes it must be followed by another
  // attempt after the minimum wait.
  if (isCompleteCalled_ || !IsTimeMinReached()) return;
  // Keeps the order of the two events on the paths that never reached a request. If the first
  // event has already been raised, this does nothing. The joined text lives until the call
  // returns, and the reason is not stored.
  TryCallBeforeShowOnce(Text("complete_guard:", reason));
  waitingAdCloseCallback_ = false;
  // Set ahead of the handlers: a second completion that arrives while they run is turned away at
  // the top.
  isCompleteCalled_ = true;
  FDS::Log(kLayer, kModule, "OnAdLaunchComplete", [&] { return Text("invoke once, reason=", reason); });
  OnAdLaunchComplete.Invoke();
}

// ---- Tracking ----

void AppLaunchSystem::TrackAutoShowEntry() {
  if (enterTracked_) return;
  enterTracked_ = true;
  NetTrackingSystem::AutoShowSystemEntry(Channel::AppLaunch, NetTrackingSystem::PosTargetHint(kPlacement), std::nullopt,
                                         {});
}

void AppLaunchSystem::TrackAutoShowFail(TrackingReason reason) {
  // Only the first failure is tracked, so a later reason does not replace it.
  if (enterFailTracked_) return;
  enterFailTracked_ = true;
  // Makes sure the entry event comes before the failure, even if a caller gets here before the
  // first step has tracked it.
  TrackAutoShowEntry();
  NetTrackingSystem::AutoShowSystemFail(Channel::AppLaunch, reason, NetTrackingSystem::PosTargetHint(kPlacement));
}

// ---- Diagnostics ----

std::string AppLaunchSystem::GetDebugGroup() {
  AdCoreBase* core = this->core();
  if (core == nullptr) return "AdCore = null (debug disabled)";
  return core->AL_GetDebugInfo();
}

std::string AppLaunchSystem::GetDebugInfo() {
  std::string out;
  auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
  const AppLaunchChannelConfig* cfg = configs();
  AdCoreBase* core = this->core();
  bool ready = false;
  // The core is asked once, up front, and the answer is reused below, so a failing query costs one
  // value and not the whole report.
  if (core) {
    try {
      ready = core->AL_GetReady();
    } catch (...) {
      ready = false;  // a failing query reads as not ready here
    }
  }
  line("=== AppLaunchLogic (AL) Overview ===");
  line("");
  line("-- Configs --");
  if (cfg) {
    line(Text("isEnabled: ", TrueFalse(cfg->isEnabled)));
    line(Text("timeoutSeconds: ", std::to_string(cfg->timeoutSeconds)));
    line(Text("minWaitSeconds: ", std::to_string(cfg->minWaitSeconds)));
  } else {
    line("(null)");
  }
  line("");
  line("-- Runtime --");
  line(Text("IgnoreAd: ", TrueFalse(IgnoreAd)));
  line(Text("clockStarted: ", TrueFalse(isLaunchClockStarted_)));
  line(Text("launchTime: ", Fixed3(launchTime_)));
  line(Text("elapsed: ", Fixed3(GetLaunchElapsed())));
  line(Text("timeScale: ", Fixed3(engine::Time::timeScale())));
  line(Text("isInitCalled: ", TrueFalse(isInitCalled_)));
  line(Text("isTimedOut: ", TrueFalse(isTimedOut_)));
  line("");
  line("-- Gates --");
  // Mirrors the conditions of AbleToShow but uses the answer fetched above; calling that method
  // here would query the core outside the try block and could log a warning. A condition added
  // there has to be added here as well.
  const bool able = !IsDisable() && !IgnoreAd && !isTimedOut_ && !IsTimeoutReached() && IsTimeMinReached() && ready;
  line(Text("IsDisable: ", TrueFalse(IsDisable())));
  line(Text("IsTimeoutReached(): ", TrueFalse(IsTimeoutReached())));
  line(Text("IsTimeMinReached(): ", TrueFalse(IsTimeMinReached())));
  line(Text("AL_GetReady(): ", TrueFalse(ready)));
  line(Text("AbleToShow: ", TrueFalse(able)));
  line("");
  line("-- Notes --");
  line("\xE2\x80\xA2 Group debug: call GetDebugGroup()");
  return out;
}

}  // namespace tarn
