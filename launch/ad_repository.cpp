/*
 * Loads and shows the launch ads and lets the caller await each step. The base class keeps a
 * shared State: ad callbacks write statuses into it, and the coroutines poll it until an outcome
 * arrives or a time limit passes. The three derived classes differ in the calls that start a load
 * or show and in the events they listen to. Interstitial events pass through the main-thread
 * dispatcher, while the two group classes report directly. A load must set Loading, and a show
 * must call BeginShow, before the ad call is made.
 */
#include "launch/ad_repository.h"

#include <algorithm>
#include <atomic>

#include "engine/core/time.h"
#include "engine/text/format.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/bridge/interstitial_wrappers.h"
#include "framework/common/main_thread_dispatcher.h"
#include "launch/splash_logger.h"
#include "launch/splash_tracking.h"

namespace launch {

using AppBootstrap::Splash::SplashLogger;

std::string AdStatusName(AdStatus status) {
  switch (status) {
    case AdStatus::None:
      return "None";
    case AdStatus::Loading:
      return "Loading";
    case AdStatus::LoadFailed:
      return "LoadFailed";
    case AdStatus::Loaded:
      return "Loaded";
    case AdStatus::AdDisplayed:
      return "AdDisplayed";
    case AdStatus::AdPaidImpression:
      return "AdPaidImpression";
    case AdStatus::AdClosed:
      return "AdClosed";
    case AdStatus::LoadTimeOut:
      return "LoadTimeOut";
  }
  // Reached only by a value outside the named statuses, which is then shown as its number.
  return std::to_string(static_cast<std::int32_t>(status));
}

// Written on the main thread by the callbacks (a report from the Java side's thread is posted there
// first) and by the waits; single words. Callbacks hold this state, never the repository, so one still
// running when the repository goes finds nothing to touch.
struct LaunchAdRepository::State {
  std::atomic<AdStatus> status{AdStatus::None};
  // These flags are kept apart from status because status holds only the latest report: once paid
  // is followed by closed it reads AdClosed, yet the paid impression is still known.
  std::atomic<bool> paidSeen{false};
  std::atomic<bool> closedSeen{false};
  // True from BeginShow until a show wait ends; it tells a failure during a show from a failure
  // during a load.
  std::atomic<bool> showing{false};
  // Set when a show ends without a close report, so that WaitShowClosed need not run to its bound.
  std::atomic<bool> showOver{false};
  // Set once and not cleared; from then on the listener is not called.
  std::atomic<bool> released{false};
  std::string position;
  // Main thread only.
  std::function<void(AdStatus)> listener;

  void Store(AdStatus next) {
    status.store(next);
    if (next == AdStatus::AdPaidImpression) paidSeen.store(true);
    if (next == AdStatus::AdClosed) closedSeen.store(true);
    // A LoadFailed that arrives during a show means no close will follow, so it ends the show
    // wait.
    if (next == AdStatus::LoadFailed && showing.load()) showOver.store(true);
  }
  void Notify(AdStatus next) const {
    if (listener) listener(next);
  }
  // Position "inter" with suffix "_l_s_loaded" gives the event name "5_inter_l_s_loaded".
  void Track(std::string_view suffix) const { SplashTracking::Tracking("5_" + position + std::string(suffix)); }
};

LaunchAdRepository::LaunchAdRepository(std::string position, float timeOut)
    : state_(std::make_shared<State>()), _position(std::move(position)), _timeOut(timeOut) {
  // Copied from the member because the parameter has been moved from. The state needs its own copy
  // to build event names after the repository is gone.
  state_->position = _position;
}

LaunchAdRepository::~LaunchAdRepository() { ReleaseSubscriptions(); }

AdStatus LaunchAdRepository::Status() const { return state_->status.load(); }
bool LaunchAdRepository::PaidSeen() const { return state_->paidSeen.load(); }
bool LaunchAdRepository::ClosedSeen() const { return state_->closedSeen.load(); }

// There is one listener: a new one replaces the old, and an empty function turns notification off.
void LaunchAdRepository::SetOnAdStatusChanged(std::function<void(AdStatus)> listener) {
  state_->listener = std::move(listener);
}

// The flag is raised before the subscriptions are dropped, so a callback already running on
// another thread sees the release. Calling this again is harmless, which matters because an
// interstitial's destructor and the base destructor both do so.
void LaunchAdRepository::ReleaseSubscriptions() {
  state_->released.store(true);
  subscriptions_.Clear();
}

// The direct path for events that arrive on the main thread. The order is fixed: the tracking
// event goes out before the status changes, and the listener runs last, when Status() already
// returns the new value. After a release the report is dropped whole, event included.
void LaunchAdRepository::Report(std::string_view suffix, AdStatus status) {
  if (state_->released.load()) return;
  state_->Track(suffix);
  state_->Store(status);
  state_->Notify(status);
}

// Builds a reporter that may be called from any thread and may outlive the repository, since it
// owns a share of the state. The release is tested twice: here when the report is made, and again
// when it lands on the main thread.
std::function<void(std::string_view, AdStatus)> LaunchAdRepository::AnyThreadReporter() const {
  return [state = state_](std::string_view suffix, AdStatus status) {
    if (state->released.load()) return;
    // The status is set only on the main thread, after its event: a wait that sees it can never let
    // the splash release the repository, or go, ahead of the event. The post holds the state, so a
    // report made before the release still sends its event when it lands after it.
    tarn::MainThreadDispatcher::EnqueueCallback([state, suffix = std::string(suffix), status] {
      state->Track(suffix);
      state->Store(status);
      if (!state->released.load()) state->Notify(status);
    });
  };
}

// Changes the status silently: no tracking event and no listener call.
void LaunchAdRepository::SetStatus(AdStatus status) { state_->Store(status); }

// Must come before the call that starts the show. A refused show can complete inside that call,
// and clearing showOver afterwards would erase the completion.
void LaunchAdRepository::BeginShow() {
  state_->showOver.store(false);
  state_->showing.store(true);
}

// Holds the state weakly: a completion kept by the ad code does not prolong the state's life and
// does nothing once the state is gone.
std::function<void()> LaunchAdRepository::ShowOverAction() const {
  return [weak = std::weak_ptr<State>(state_)] {
    if (auto state = weak.lock()) state->showOver.store(true);
  };
}

// Expects the status to be Loading already; with any other value the wait counts as settled. It
// measures game time, and the 1e-9 keeps rounding in the subtraction from costing an extra frame.
engine::Task<AdStatus> LaunchAdRepository::WaitLoadOutcome(engine::CancellationToken token) {
  std::shared_ptr<State> state = state_;
  const double start = engine::Time::timeAsDouble();
  // A negative time-out acts as zero.
  const double limit = std::max(0.f, _timeOut);
  auto settled = [&state, start, limit] {
    return state->status.load() != AdStatus::Loading || engine::Time::timeAsDouble() - start + 1e-9 >= limit;
  };
  co_await engine::WaitUntilAsync(settled, token);
  AdStatus expected = AdStatus::Loading;
  // A report that lands at this very moment wins over the time-out.
  if (state->status.compare_exchange_strong(expected, AdStatus::LoadTimeOut) && !state->released.load()) {
    state->Track("_l_s_timeout");
    state->Notify(AdStatus::LoadTimeOut);
  }
  co_return state->status.load();
}

// Ends at the close report, at showOver, or at the time bound, whichever comes first. The bound
// uses real time, so it still runs out if game time is stopped behind a full-screen ad.
engine::Task<> LaunchAdRepository::WaitShowClosed(std::string what, engine::CancellationToken token) {
  // Only locals after the wait: the repository may be gone by then.
  std::shared_ptr<State> state = state_;
  const std::string position = _position;
  const double start = engine::Time::realtimeSinceStartupAsDouble();
  auto over = [&state, start] {
    return state->closedSeen.load() || state->showOver.load() ||
           engine::Time::realtimeSinceStartupAsDouble() - start + 1e-9 >= kCloseWaitBoundSeconds;
  };
  co_await engine::WaitUntilAsync(over, token);
  state->showing.store(false);
  // With neither flag set, only the bound can have ended the wait, and that case is logged.
  if (!state->closedSeen.load() && !state->showOver.load()) {
    SplashLogger::Warn([&] {
      return engine::text::Format("{0} {1} not closed after {2} s, going on", what, position, kCloseWaitBoundSeconds);
    });
  }
}

// Waits for the show time and for a paid impression, but for the latter only within the grace
// period. With a show time of 5 s, payment at 3 s ends the wait at 5 s, later payment within the
// grace ends it on arrival, and no payment ends it at 5 s plus the grace. Closing plays no part.
engine::Task<> LaunchAdRepository::WaitShowPaid(float showTime, engine::CancellationToken token) {
  std::shared_ptr<State> state = state_;
  const std::string position = _position;
  const double start = engine::Time::timeAsDouble();
  const double shown = std::max(0.f, showTime);
  auto over = [&state, start, shown] {
    const double elapsed = engine::Time::timeAsDouble() - start + 1e-9;
    return (elapsed >= shown && state->paidSeen.load()) || elapsed >= shown + kPaidWaitGraceSeconds;
  };
  co_await engine::WaitUntilAsync(over, token);
  state->showing.store(false);
  if (!state->paidSeen.load()) {
    SplashLogger::Warn([&] {
      return engine::text::Format("Pop-up {0} had no paid impression {1} s after its show time, going on", position,
                                  kPaidWaitGraceSeconds);
    });
  }
}

// ---- Interstitial ----

InterstitialAdRepository::InterstitialAdRepository(std::string position, std::string adUnitId, float timeOut)
    : LaunchAdRepository(std::move(position), timeOut) {
  const tarn::InterstitialBridgeConfig config(std::vector<std::string>{std::move(adUnitId)}, false, 1);
  _interstitial = std::make_unique<tarn::InterstitialAndroidInstance>(config);
  // These run on the Java side's thread: they hold only the reporter, never this object.
  const auto report = AnyThreadReporter();
  auto& bag = subscriptions();
  bag += _interstitial->OnInterstitialFailedToLoad().Subscribe(
      [report](const std::optional<std::string>&, std::int32_t, const std::optional<std::string>&) {
        report("_l_s_failed", AdStatus::LoadFailed);
      });
  bag += _interstitial->OnInterstitialDisplayed().Subscribe(
      [report](const tarn::InterstitialInfo&) { report("_s_s_displayed", AdStatus::AdDisplayed); });
  bag += _interstitial->OnInterstitialLoaded().Subscribe([report](const tarn::InterstitialInfo&) {
    report("_l_s_loaded", AdStatus::Loaded);
    // Posted as well, because this handler runs on the Java side's thread.
    tarn::MainThreadDispatcher::EnqueueCallback([] { SplashLogger::Log("Interstitial splash loaded"); });
  });
  bag += _interstitial->OnInterstitialPaidImpression().Subscribe(
      [report](const tarn::InterstitialInfo&, const tarn::InterstitialPaidInfo&) {
        report("_s_s_paid", AdStatus::AdPaidImpression);
      });
  bag += _interstitial->OnInterstitialClosed().Subscribe(
      [report](const tarn::InterstitialInfo&) { report("_s_s_closed", AdStatus::AdClosed); });
}

// Releases here and not just in the base: the interstitial is a member of this class and would be
// destroyed before the base destructor runs, with the subscriptions to it still held.
InterstitialAdRepository::~InterstitialAdRepository() { ReleaseSubscriptions(); }

engine::Task<AdStatus> InterstitialAdRepository::LoadAsync(engine::CancellationToken token) {
  // Without this the first wait would find None, take it for an outcome and return at once.
  SetStatus(AdStatus::Loading);
  _interstitial->LoadInterstitial();
  const AdStatus outcome = co_await WaitLoadOutcome(token);
  co_return outcome;
}

engine::Task<> InterstitialAdRepository::ShowAsync(engine::CancellationToken token) {
  BeginShow();
  _interstitial->ShowInterstitial(false);
  co_await WaitShowClosed("Interstitial", token);
}

// ---- Full-screen group ----

NativeForceAdRepository::NativeForceAdRepository(std::string position, std::string groupName, float timeOut)
    : LaunchAdRepository(std::move(position), timeOut), _groupName(std::move(groupName)) {
  using tarn::NetEventSystem;
  // These events are shared by all full-screen groups, so each handler first checks the group
  // name. The handlers capture this object itself, so the subscriptions must not outlive it.
  auto& bag = subscriptions();
  bag += NetEventSystem::OnFsLoaded().Subscribe([this](const tarn::AdInfo& info) {
    if (Mine(info)) Report("_l_s_loaded", AdStatus::Loaded);
  });
  bag += NetEventSystem::OnFsLoadFailed().Subscribe([this](const tarn::AdInfo& info, const std::string&) {
    if (Mine(info)) Report("_l_s_failed", AdStatus::LoadFailed);
  });
  bag += NetEventSystem::OnFsPaid().Subscribe([this](const tarn::AdInfo& info, const tarn::AdValueInfo&) {
    if (Mine(info)) Report("_s_s_paid", AdStatus::AdPaidImpression);
  });
  bag += NetEventSystem::OnFsDisplayed().Subscribe([this](const tarn::AdInfo& info) {
    if (Mine(info)) Report("_s_s_displayed", AdStatus::AdDisplayed);
  });
  bag += NetEventSystem::OnFsClosed().Subscribe([this](const tarn::AdInfo& info) {
    const bool mine = Mine(info);
    // Logged before the group check, so closes of other groups appear too. The status printed is
    // the one before this close is recorded.
    SplashLogger::Log([&] {
      return engine::text::Format("Ad Closed {0} | {1} | {2} | {3}", info.group, _groupName, AdStatusName(Status()),
                                  mine);
    });
    if (!mine) return;
    SplashLogger::Log([&] { return "Ad Tracking " + info.group + " | " + _groupName; });
    Report("_s_s_closed", AdStatus::AdClosed);
  });
}

bool NativeForceAdRepository::Mine(const tarn::AdInfo& info) const { return info.group == _groupName; }

engine::Task<AdStatus> NativeForceAdRepository::LoadAsync(engine::CancellationToken token) {
  // Set before the call, since a report made directly during it would otherwise be overwritten by
  // Loading and lost.
  SetStatus(AdStatus::Loading);
  tarn::NetCallerAPI::FA_InitManually(_groupName);
  const AdStatus outcome = co_await WaitLoadOutcome(token);
  co_return outcome;
}

engine::Task<> NativeForceAdRepository::ShowAsync(engine::CancellationToken token) {
  BeginShow();
  // The completion runs once: at once for a refused show, else at the close or a failed show.
  if (!tarn::NetCallerAPI::FA_Show(_groupName, ShowOverAction())) {
    SplashLogger::Warn([&] { return "Native after inter show not started group=" + _groupName; });
    // A refused show has nothing to close, so the caller goes on without a wait.
    co_return;
  }
  co_await WaitShowClosed("Native after inter", token);
}

// ---- Pop-up group ----

PopupAdRepository::PopupAdRepository(std::string groupName, std::string position, float timeOut, float timeShowing)
    : LaunchAdRepository(std::move(position), timeOut), _groupName(std::move(groupName)), _timeShowing(timeShowing) {
  using tarn::NetEventSystem;
  // No close event is subscribed for the pop-up, which is why its show waits for time and payment
  // instead.
  auto& bag = subscriptions();
  bag += NetEventSystem::OnRectLoaded().Subscribe([this](const tarn::AdInfo& info) {
    if (!Mine(info)) return;
    Report("_l_s_loaded", AdStatus::Loaded);
    _adSourceAdapterClassName = info.adSource;
  });
  bag +=
      NetEventSystem::OnRectLoadFailed().Subscribe([this](const tarn::AdInfo& info, std::int32_t, const std::string&) {
        if (Mine(info)) Report("_l_s_failed", AdStatus::LoadFailed);
      });
  bag += NetEventSystem::OnRectPaid().Subscribe([this](const tarn::AdInfo& info, const tarn::AdValueInfo&) {
    if (Mine(info)) Report("_s_s_paid", AdStatus::AdPaidImpression);
  });
  bag += NetEventSystem::OnRectDisplayed().Subscribe([this](const tarn::AdInfo& info) {
    if (Mine(info)) Report("_s_s_displayed", AdStatus::AdDisplayed);
  });
}

bool PopupAdRepository::Mine(const tarn::AdInfo& info) const { return info.group == _groupName; }

engine::Task<AdStatus> PopupAdRepository::LoadAsync(engine::CancellationToken token) {
  SetStatus(AdStatus::Loading);
  if (_firstTimeCallLoad) {
    // Cleared before the call, so the next load takes the forced path even if this one fails or
    // times out.
    _firstTimeCallLoad = false;
    tarn::NetCallerAPI::PU_InitManually(_groupName);
  } else {
    tarn::NetCallerAPI::PU_ForceInit(_groupName);
  }
  const AdStatus outcome = co_await WaitLoadOutcome(token);
  co_return outcome;
}

engine::Task<> PopupAdRepository::ShowAsync(tarn::PULayout* layout, engine::CancellationToken token) {
  BeginShow();
  // The layout is handed over before the show, so the pop-up has its position when it appears.
  tarn::NetCallerAPI::PU_UpdatePos(_groupName, layout);
  tarn::NetCallerAPI::PU_Show(_groupName);
  co_await WaitShowPaid(_timeShowing, token);
}

}  // namespace launch
