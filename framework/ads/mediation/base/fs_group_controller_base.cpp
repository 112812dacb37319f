/*
 * Drives one group of full-screen ads through initialising, loading, showing and reloading, while
 * the back-end supplies the API_ and P_ calls. Show hands the ad to the SDK and sets
 * isAwaitingTerminalShowCallback_; the first close or display failure consumes that flag, runs the
 * stored completion and may load the next ad. If the SDK stays silent, a timed watch ends the show
 * as failed. Initialize must come first, since it creates the retry and stop policies that loading
 * and showing check. The metric record carries the last placement, source and load time from one
 * callback into the next event.
 */
#include "framework/ads/mediation/base/fs_group_controller_base.h"

#include <exception>

#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/api/net_tracking_revenue.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/mediation/base/group_tracking.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/network_monitor.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using NTS = NetTrackingSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::group;
constexpr Module kModule = Module::fs_group;

// Folds ASCII letters only, independent of the locale, so "Retry" equals "retry" on every device.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Runs and forgets a show's completion. It is moved out first: the action may start the next show,
// whose completion must not be the one cleared here.
void RunCompletion(AdAction& slot) {
  AdAction done = std::move(slot);
  // A moved-from std::function has an unspecified content, so the slot is cleared explicitly
  // before the action runs.
  slot = nullptr;
  if (done) done();
}

}  // namespace

FS_GroupControllerCore::FS_GroupControllerCore(std::string adtype, std::string groupName, std::string mediation)
    : adtype_(std::move(adtype)), groupName_(std::move(groupName)), mediation_(std::move(mediation)) {}

// The watch coroutine runs on the AdsLogic component, which can outlive this group, so it is
// stopped here.
FS_GroupControllerCore::~FS_GroupControllerCore() { StopShowWatch(); }

// Builds "Init fa_main" from "Init " and the group name; with debugging off it returns an empty
// string and skips that work.
std::string FS_GroupControllerCore::Title(std::string_view prefix) const {
  if (!FDS::Enabled()) return {};
  std::string title(prefix);
  title += groupName_;
  return title;
}

// Asked from the record on each call and not cached, so a record whose id depends on a setting
// shows the change at the next read.
std::string FS_GroupControllerCore::Id() const { return InfoRecord().Id(); }

GroupAdType FS_GroupControllerCore::GetTrackingAdType() const { return TrackingAdTypeOfFormat(adtype_); }

std::string FS_GroupControllerCore::TrackingIdentitySourceValue() const {
  return TrackingIdentityOf(GetTrackingAdType(), groupName_, Id());
}

void FS_GroupControllerCore::TrackRequestFail(GroupRequestContext context, TrackingReason reason,
                                              int retryAttempt) const {
  NTS::RequestGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), context, reason, trackingChannel_, {},
                        retryAttempt);
}

// Matches exactly. "init" and any unlisted word end up as Init.
GroupRequestContext FS_GroupControllerCore::MapLoadContext(std::string_view loadContext) {
  if (loadContext == "retry") return GroupRequestContext::Retry;
  if (loadContext == "idle") return GroupRequestContext::Idle;
  if (loadContext == "hide") return GroupRequestContext::HideReload;
  if (loadContext == "difa") return GroupRequestContext::DisplayFailReload;
  return GroupRequestContext::Init;
}

// Gives 0 for a load that is not a retry, and also before Initialize has created the retry logic.
int FS_GroupControllerCore::ResolveRetryAttempt(std::string_view loadContext) const {
  return retryLogic_ && EqualsIgnoreCase(loadContext, "retry") ? retryLogic_->Attempt() : 0;
}

// Takes source and load time from metric as it stands now, so handlers update metric before they
// build the record for their event.
AdInfo FS_GroupControllerCore::MakeInfo(std::string_view pos) const {
  AdInfo info;
  info.id = Id();
  info.adtype = adtype_;
  info.mediation = mediation_;
  info.adSource = metric.lastAdSource;
  info.group = groupName_;
  info.pos = std::string(pos);
  info.loadTime = metric.loadTimeMs;
  info.extra = "";
  return info;
}

// ---- Life cycle ----

void FS_GroupControllerCore::Initialize() {
  auto scope = FDS::Flow(kLayer, kModule, Title("Init "),
                         [this] { return Format("adtype={0} id={1} preload={2}", adtype_, Id(), isPreloadAd_); });
  const bool already = isInit_;
  // A second call changes nothing in a running group: it is tracked as AlreadyInitialized and
  // returns. Starting over needs ForceInitialize, which clears isInit_ first.
  if (already || Id().empty()) {
    FDS::Warn(kLayer, kModule, Title("Init.Skipped "),
              [this] { return Format("adtype={0} id={1} isInit={2}", adtype_, Id(), isInit_); });
    TrackRequestFail(GroupRequestContext::Init,
                     already ? TrackingReason::AlreadyInitialized : TrackingReason::MissingAdUnitId);
    return;
  }

  MediationSetup();
  isInit_ = true;
  isLoading_ = false;
  metric = FSMetric{};
  // Both policies must exist before the first load below, because N_Load returns at once without a
  // stop logic.
  retryLogic_ = std::make_unique<tarn::RetryLoadLogic>(*this);
  stopLogic_ = std::make_unique<tarn::StopLogic>(*this);
  FDS::Log(kLayer, kModule, Title("Init.OK "), [this] { return "adtype=" + adtype_ + " id=" + Id(); });

  if (isPreloadAd_) {
    // While ads may not be requested, the preloader is not started here; the refusal is tracked as
    // NotReady.
    if (API_MayRequestAds()) {
      P_StartLoad();
    } else {
      TrackRequestFail(GroupRequestContext::Init, TrackingReason::NotReady);
    }
  } else {
    // "init" is the one context that passes the disablePostInitReload_ check, so such a group
    // still gets its first ad.
    N_Load("init");
  }
}

// Starts the group again from nothing. False means that it was left untouched, either for lack of
// an id or because a show is still open.
bool FS_GroupControllerCore::ForceInitialize() {
  auto scope = FDS::Flow(kLayer, kModule, Title("ForceInit "), [this] {
    return Format("adtype={0} id={1} preload={2} init={3} loading={4} awaiting={5}", adtype_, Id(), isPreloadAd_,
                  isInit_, isLoading_, isAwaitingTerminalShowCallback_);
  });
  if (Id().empty()) {
    FDS::Warn(kLayer, kModule, Title("ForceInit.Skipped "),
              [this] { return "adtype=" + adtype_ + " id=" + Id() + " reason=MissingAdUnitId"; });
    TrackRequestFail(GroupRequestContext::Init, TrackingReason::MissingAdUnitId);
    return false;
  }
  // A show on screen still owes its completion; re-initialising now would swallow it.
  if (isAwaitingTerminalShowCallback_) {
    FDS::Warn(kLayer, kModule, Title("ForceInit.Blocked "),
              [this] { return "adtype=" + adtype_ + " reason=AlreadyShowing"; });
    TrackRequestFail(GroupRequestContext::Init, TrackingReason::AlreadyShowing);
    return false;
  }
  // Cleanup comes before the reset because it still needs the retry logic, to stop a waiting retry
  // before the object is released.
  DoBestEffortCleanup();
  ResetRuntimeForForceInitialize();
  Initialize();
  return true;
}

void FS_GroupControllerCore::ResetRuntimeForForceInitialize() {
  lastLoadRequestApiContext_ = GroupRequestContext::Init;
  lastLoadRequestRetryAttempt_ = 0;
  isAwaitingTerminalShowCallback_ = false;
  retryLogic_.reset();
  stopLogic_.reset();
  metric = FSMetric{};
  // Dropped without running it. ForceInitialize has already refused when a show is open, so no
  // caller is waiting for this action.
  onAdComplete = nullptr;
  // Must be false before Initialize runs again, or that call would end as AlreadyInitialized.
  isInit_ = false;
  isLoading_ = false;
}

void FS_GroupControllerCore::DoBestEffortCleanup() {
  auto scope = FDS::Flow(kLayer, kModule, Title("Cleanup "),
                         [this] { return "adtype=" + adtype_ + " mode=" + std::string(ModeText()); });
  isLoading_ = false;
  if (retryLogic_) retryLogic_->Stop();
  // With the flag down, a close or display failure that still arrives for the destroyed ad is
  // logged as a duplicate and runs nothing.
  isAwaitingTerminalShowCallback_ = false;
  StopShowWatch();
  if (isPreloadAd_) {
    API_P_DestroyAd();
  } else {
    API_N_DestroyAd();
  }
}

void FS_GroupControllerCore::Stop() {
  auto scope = FDS::Flow(kLayer, kModule, Title("Stop "), [this] { return "adtype=" + adtype_; });
  if (stopLogic_) stopLogic_->Stop();
}

// Tells whether a retry makes sense now. Permission to request ads is not part of it; N_Load
// checks that and tracks a refusal.
bool FS_GroupControllerCore::CanRetryGate() const {
  return isInit_ && stopLogic_ && !stopLogic_->IsStopped() && !Id().empty() && !isLoading_;
}

// ---- Loading ----

void FS_GroupControllerCore::N_Load(std::string_view loadContext) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Load "), [this] { return "adtype=" + adtype_ + " mode=normal"; });
  // This check and the empty id return without tracking; the refusals further down are tracked
  // with the reason and the retry attempt.
  if (!stopLogic_ || stopLogic_->ShouldIgnore()) return;
  if (Id().empty()) return;

  const GroupRequestContext context = MapLoadContext(loadContext);
  // Blocks every later load of a group that loads once, be it a retry, a self-heal or a reload
  // after a show.
  if (disablePostInitReload_ && !EqualsIgnoreCase(loadContext, "init")) {
    FDS::Log(kLayer, kModule, Title("Load.Blocked "), [this, loadContext] {
      return "adtype=" + adtype_ + " reason=DisablePostInitReload context=" + std::string(loadContext);
    });
    TrackRequestFail(context, TrackingReason::Disabled, ResolveRetryAttempt(loadContext));
    return;
  }
  if (!API_MayRequestAds()) {
    // The back-end says why once; every refused request is tracked.
    TrackRequestFail(context, TrackingReason::NotReady, ResolveRetryAttempt(loadContext));
    return;
  }
  // An ad already held is kept, so a request never replaces a loaded ad that has not been shown.
  if (API_N_GetAdReady()) {
    FDS::Warn(kLayer, kModule, Title("Load.Skipped "), [this] { return "adtype=" + adtype_ + " reason=APIReady"; });
    TrackRequestFail(context, TrackingReason::AlreadyLoaded, ResolveRetryAttempt(loadContext));
    return;
  }
  if (isLoading_) {
    FDS::Warn(kLayer, kModule, Title("Load.Skipped "), [this] { return "adtype=" + adtype_ + " reason=IsLoading"; });
    TrackRequestFail(context, TrackingReason::LoadingInProgress, ResolveRetryAttempt(loadContext));
    return;
  }

  // Set before the SDK is called. If the answer came within that call, setting it afterwards would
  // leave the group marked as loading, and later loads would be refused as LoadingInProgress.
  isLoading_ = true;
  metric.Request();
  // A request that starts while a retry waits makes that retry pointless; the count starts over.
  if (retryLogic_ && retryLogic_->IsWaiting()) retryLogic_->Stop();
  FDS::Log(kLayer, kModule, Title("Load.CallAPI "), [this] { return "adtype=" + adtype_ + " id=" + Id(); });
  // Kept until the answer arrives, so a load result is tracked with the context and attempt of the
  // request that caused it. A second request is refused meanwhile, so the pair is not overwritten.
  lastLoadRequestApiContext_ = context;
  lastLoadRequestRetryAttempt_ = ResolveRetryAttempt(loadContext);
  NTS::RequestGroupReachedApi(GetTrackingAdType(), TrackingIdentitySourceValue(), context, trackingChannel_, {},
                              lastLoadRequestRetryAttempt_);
  API_N_RequestAd();
  NetEventSystem::OnFsRequest().Invoke(MakeInfo(""));
}

// Leaves a waiting retry alone. N_Load would stop it and restart the count, so repeated failed
// shows would keep cutting the retry delay short.
void FS_GroupControllerCore::TrySelfHeal_LoadIfIdle() {
  if (retryLogic_ && retryLogic_->IsWaiting()) {
    TrackRequestFail(GroupRequestContext::Idle, TrackingReason::RetryWaiting);
    return;
  }
  FDS::Log(kLayer, kModule, Title("SelfHeal "), [this] { return "adtype=" + adtype_ + " action=LoadIfIdle"; });
  N_Load("idle");
}

void FS_GroupControllerCore::OnAdLoadedEvent(std::string loadedInfo, std::string adSource) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Event.Loaded "),
                         [&] { return "adtype=" + adtype_ + " adSource=" + adSource; });
  isLoading_ = false;
  // Runs before the tracking and the event, as both read the load time from metric.
  metric.Loaded(loadedInfo, adSource);
  NTS::LoadGroupSuccess(GetTrackingAdType(), TrackingIdentitySourceValue(), lastLoadRequestApiContext_,
                        metric.loadTimeMs, trackingChannel_, {}, lastLoadRequestRetryAttempt_);
  NetEventSystem::OnFsLoaded().Invoke(MakeInfo(""));
  if (stopLogic_ && stopLogic_->ShouldIgnore()) {
    stopLogic_->Stop();  // a load that lands after the group stopped only logs there
  } else if (retryLogic_) {
    // The ad is here, so a pending retry is no longer needed.
    retryLogic_->Stop();
  }
}

void FS_GroupControllerCore::OnAdLoadFailedEvent(std::int32_t errorCode, std::optional<std::string> errorMessage) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Event.LoadFail "),
                         [&] { return "adtype=" + adtype_ + " err=" + errorMessage.value_or(""); });
  // Must be cleared before a retry is scheduled: CanRetryGate answers false while a load is marked
  // as running.
  isLoading_ = false;
  metric.LoadFailed(errorMessage.value_or(""));
  NTS::LoadGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), lastLoadRequestApiContext_, errorCode,
                     NetworkMonitor::Current().CheckNetwork(), metric.loadTimeMs, trackingChannel_, {},
                     lastLoadRequestRetryAttempt_);
  NetEventSystem::OnFsLoadFailed().Invoke(MakeInfo(""),
                                          errorMessage ? *errorMessage : std::string("AdLoadFailed_ErrorMessageNull"));
  if (disablePostInitReload_) {
    FDS::Log(kLayer, kModule, Title("Reload.Blocked "),
             [this] { return "adtype=" + adtype_ + " reason=DisablePostInitReload source=load_fail"; });
    return;
  }
  // Reached only when reloads are allowed; a group that loads once stays empty after a failed
  // first load.
  if (retryLogic_) retryLogic_->Schedule();
}

// ---- Showing ----

bool FS_GroupControllerCore::GetReady() const {
  // Asks the back-end last, after the group's own state, the id and the permission to request ads
  // have all passed.
  if (!isInit_ || !stopLogic_ || stopLogic_->IsStopped() || Id().empty() || !API_MayRequestAds()) return false;
  return isPreloadAd_ ? API_P_GetAdReady() : API_N_GetAdReady();
}

// The result says who runs onAdShowComplete. True means the group keeps it until the ad closes or
// fails; false means the caller runs it. If the back-end throws, the error passes on and the
// caller finishes the show as well.
bool FS_GroupControllerCore::Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Show "),
                         [this, pos] { return "adtype=" + adtype_ + " pos=" + std::string(pos); });
  // A second show while one is on screen would take over the first one's completion and placement;
  // it is refused before it touches either, and its caller runs its own completion.
  if (isAwaitingTerminalShowCallback_) {
    FDS::Warn(kLayer, kModule, Title("Show.Blocked "),
              [this, pos] { return "adtype=" + adtype_ + " pos=" + std::string(pos) + " reason=AlreadyShowing"; });
    NTS::ShowGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), pos, TrackingReason::AlreadyShowing,
                       trackingChannel_);
    return false;
  }
  // An empty placement leaves the previous one in metric, which the later callbacks then report.
  if (!pos.empty()) metric.lastPos = std::string(pos);

  if (!GetReady()) {
    FDS::Warn(kLayer, kModule, Title("Show.Blocked "),
              [this, pos] { return "adtype=" + adtype_ + " pos=" + std::string(pos) + " reason=IsReadyFail"; });
    NTS::ShowGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), pos, TrackingReason::NotReady,
                       trackingChannel_);
    // Listeners hear of the failure although the SDK was never asked, but no completion runs here,
    // because the false result leaves that to the caller.
    RaiseFsShowFailedPreApi(pos);
    // Makes the next attempt likelier to succeed. A preloading group is left out since its
    // back-end fills the pool itself, and a group that loads once may not load again.
    if (!isPreloadAd_ && !disablePostInitReload_) TrySelfHeal_LoadIfIdle();
    return false;
  }

  FDS::Log(kLayer, kModule, Title("Show.Resolve "), [this, pos] {
    return "adtype=" + adtype_ + " mode=" + std::string(ModeText()) + " pos=" + std::string(pos);
  });
  // Raised before the back-end is called; a callback arriving within that call would otherwise
  // find the gate closed and be dropped as a duplicate.
  isAwaitingTerminalShowCallback_ = true;
  // Armed before the SDK is asked, so an answer that comes at once finds the watch to end.
  StartShowWatch();
  try {
    if (isPreloadAd_) {
      // The back-end had nothing to show. Flag, watch and stored completion are undone together,
      // so the group is ready for another show and the completion cannot run twice.
      if (!P_Show(pos, std::move(onBeforeAdShow), std::move(onAdShowComplete))) {
        isAwaitingTerminalShowCallback_ = false;
        StopShowWatch();
        onAdComplete = nullptr;  // the caller runs it
        return false;
      }
      return true;
    }
    N_Show(pos, std::move(onBeforeAdShow), std::move(onAdShowComplete));
    return true;
  } catch (...) {
    // The caller sees the error and finishes the show itself; a late callback must not run the
    // completion a second time.
    isAwaitingTerminalShowCallback_ = false;
    StopShowWatch();
    onAdComplete = nullptr;
    throw;
  }
}

void FS_GroupControllerCore::N_Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete) {
  if (onBeforeAdShow) onBeforeAdShow();
  // Stored before API_N_Show, so an SDK that fails at once finds the completion to run. The
  // caller's own preparation has already run by then, ahead of the before-open event.
  onAdComplete = std::move(onAdShowComplete);
  FDS::Log(kLayer, kModule, Title("Show.CallAPI "),
           [this, pos] { return "adtype=" + adtype_ + " mode=normal pos=" + std::string(pos); });
  NTS::ShowGroupApi(GetTrackingAdType(), TrackingIdentitySourceValue(), pos, trackingChannel_);
  RaiseFsBeforeOpen(pos);
  API_N_Show();
}

void FS_GroupControllerCore::StartShowWatch() {
  StopShowWatch();
  // Fixed when the show starts: after a timeout a normal group loads a replacement, while a
  // preloading group does not.
  showWatchReloads_ = !isPreloadAd_;
  AdsLogic* host = AdsLogic::Ins();
  if (host) {
    showWatchCo_ = host->StartCoroutine(CO_ShowWatch(kShowOpenTimeoutSeconds, lifetime_));
    // The host is remembered with the coroutine, so stopping goes to the component that started it
    // even if AdsLogic::Ins() has changed by then.
    if (showWatchCo_) showWatchHost_ = host;
  }
  // The show goes on without a time limit; it then ends only through the SDK's own callbacks.
  if (!showWatchCo_) {
    FDS::Warn(kLayer, kModule, Title("Show.Watch "),
              [this] { return "adtype=" + adtype_ + " cannot start (AdsLogic.Ins null)"; });
  }
}

// Can be called at any time, also twice or with no watch running. The handles are cleared even
// when the host is already gone.
void FS_GroupControllerCore::StopShowWatch() {
  if (AdsLogic* host = showWatchHost_.get(); host && showWatchCo_) host->StopCoroutine(showWatchCo_);
  showWatchCo_ = engine::Coroutine();
  showWatchHost_.reset();
}

// Waits in real time, so a paused or slowed game clock does not stretch the limit. The weak token
// tells after the wait whether the group still exists; until that check, no member may be touched.
engine::Routine FS_GroupControllerCore::CO_ShowWatch(float seconds, std::weak_ptr<const void> alive) {
  co_await engine::WaitForSecondsRealtime{seconds};
  if (alive.expired()) co_return;
  // The handle is dropped first because the failure below goes through StopShowWatch, which would
  // otherwise stop the very coroutine that is running.
  showWatchCo_ = engine::Coroutine();
  showWatchHost_.reset();
  if (!isAwaitingTerminalShowCallback_) co_return;
  FDS::Warn(kLayer, kModule, Title("Show.Timeout "), [this, seconds] {
    return Format("adtype={0} pos={1} waited={2:0.#}s -> show failed", adtype_, metric.lastPos, seconds);
  });
  // The SDK dropped the show: it ends as a failed one, and the ad it still holds is replaced.
  OnAdDisplayFailedEvent(metric.lastLoadedInfo, "Show timed out: the ad did not open", showWatchReloads_,
                         kShowTimeoutErrorCode);
}

void FS_GroupControllerCore::RaiseFsBeforeOpen(std::string_view pos) {
  NetEventSystem::OnFsBeforeOpen().Invoke(MakeInfo(pos));
}

void FS_GroupControllerCore::RaiseFsShowFailedPreApi(std::string_view pos) {
  NetEventSystem::OnFsShowFailed().Invoke(MakeInfo(pos));
}

// Lets one ending through per show. For example, after a timeout has ended a show as failed, a
// late close from the SDK finds the flag down and is just logged, so the completion, the budget
// and the reload are not handled twice.
bool FS_GroupControllerCore::TryConsumeTerminalShowCallbackGate(std::string_view callbackName,
                                                                std::string_view callbackSource, bool loadAd) {
  if (isAwaitingTerminalShowCallback_) {
    isAwaitingTerminalShowCallback_ = false;
    StopShowWatch();
    return true;
  }
  const std::string title = FDS::Enabled()
                                ? "Event." + std::string(callbackName) + ".DuplicateIgnored " + groupName_
                                : std::string();
  FDS::Warn(kLayer, kModule, title, [&] {
    return Format("adtype={0} pos={1} loadAd={2} source={3}", adtype_, metric.lastPos, loadAd, callbackSource);
  });
  return false;
}

// Takes the reason twice: loadContext is the word N_Load understands, and context is what tracking
// records when reloading is disabled.
void FS_GroupControllerCore::ReloadAfterShow(std::string_view loadContext, GroupRequestContext context,
                                             std::string_view source) {
  if (disablePostInitReload_) {
    FDS::Log(kLayer, kModule, Title("Reload.Blocked "), [this, source] {
      return "adtype=" + adtype_ + " reason=DisablePostInitReload source=" + std::string(source);
    });
    TrackRequestFail(context, TrackingReason::Disabled);
    return;
  }
  N_Load(loadContext);
}

void FS_GroupControllerCore::OnAdHiddenEvent(std::string adSource, bool loadAd) {
  if (!TryConsumeTerminalShowCallbackGate("Closed", adSource, loadAd)) return;
  auto scope = FDS::Flow(kLayer, kModule, Title("Event.Closed "),
                         [&] { return Format("adtype={0} pos={1} loadAd={2}", adtype_, metric.lastPos, loadAd); });
  NTS::TrackGroupClosed(GetTrackingAdType(), TrackingIdentitySourceValue(), metric.lastPos, trackingChannel_);
  // Raised before the completion, so listeners see the close before anything the completion
  // starts, such as another show.
  NetEventSystem::OnFsClosed().Invoke(MakeInfo(metric.lastPos));
  // The budget is settled before the completion runs: a completion that shows again must find the
  // group already stopped when this was its last show, not have its show cleaned away (and its own
  // completion lost) by the stop that would follow.
  const bool showsLeft = !stopLogic_ || stopLogic_->ConsumeOneShowBudget();
  RunCompletion(onAdComplete);

  // Explains in tracking why no new ad follows the last show. N_Load then returns at its stop
  // check without tracking a reason of its own.
  if (!showsLeft && loadAd) TrackRequestFail(GroupRequestContext::HideReload, TrackingReason::BudgetExhausted);
  if (loadAd) ReloadAfterShow("hide", GroupRequestContext::HideReload, "hide");
}

// Ends a show that never opened, whether reported by the SDK or by the watch. No show budget is
// consumed on this path.
void FS_GroupControllerCore::OnAdDisplayFailedEvent(std::string adInfo, std::string errorMessage, bool loadAd,
                                                    std::int32_t errorCode) {
  if (!TryConsumeTerminalShowCallbackGate("ShowFail", adInfo, loadAd)) return;
  auto scope = FDS::Flow(kLayer, kModule, Title("Event.ShowFail "),
                         [&] { return Format("adtype={0} pos={1} loadAd={2}", adtype_, metric.lastPos, loadAd); });
  // Copied now because the completion may start another show, which overwrites metric.lastPos. The
  // event record is built early for the same reason: a failure at "menu" must still say "menu" if
  // the completion shows at "shop".
  const std::string pos = metric.lastPos;
  metric.DisplayFailed(adInfo, errorMessage);
  NTS::TrackGroupShowFailed(GetTrackingAdType(), TrackingIdentitySourceValue(), pos, errorCode, trackingChannel_);
  const AdInfo info = MakeInfo(pos);
  // Runs before the event here, the reverse of the order on a close.
  RunCompletion(onAdComplete);
  NetEventSystem::OnFsShowFailed().Invoke(info);
  if (loadAd) ReloadAfterShow("difa", GroupRequestContext::DisplayFailReload, "display_fail");
}

// Ends the watch but keeps isAwaitingTerminalShowCallback_ set, because the close is still to come
// and a second show must stay refused until then.
void FS_GroupControllerCore::OnAdDisplayedEvent(std::string adSource) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Event.Displayed "),
                         [&] { return "adtype=" + adtype_ + " adSource=" + adSource; });
  StopShowWatch();  // an ad on screen stays as long as the user keeps it
  metric.Displayed(adSource);
  NTS::TrackGroupDisplayed(GetTrackingAdType(), TrackingIdentitySourceValue(), metric.lastPos, trackingChannel_);
  NetEventSystem::OnFsDisplayed().Invoke(MakeInfo(metric.lastPos));
}

void FS_GroupControllerCore::OnAdClickedEvent(std::string /*adSource*/) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Event.Clicked "),
                         [this] { return "adtype=" + adtype_ + " pos=" + metric.lastPos; });
  NTS::TrackGroupClick(GetTrackingAdType(), TrackingIdentitySourceValue(), metric.lastPos, trackingChannel_);
  NetEventSystem::OnFsClicked().Invoke(MakeInfo(metric.lastPos));
}

void FS_GroupControllerCore::OnAdRevenuePaidEvent(double rev, std::string currencyCode, std::string adSource) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Event.Paid "), [&] {
    return Format("adtype={0} rev={1} {2} pos={3}", adtype_, rev, currencyCode, metric.lastPos);
  });
  // Updated first, as the records built below read the ad source from metric.
  metric.RevenuePaid(rev, adSource);
  NTS::TrackGroupImpression(GetTrackingAdType(), TrackingIdentitySourceValue(), metric.lastPos, trackingChannel_);
  AdValueInfo value;
  value.adRevenue = rev;
  value.currencyCode = std::move(currencyCode);
  // The same values go out twice: to tracking as an ad impression and to the listeners of the paid
  // event.
  NetTrackingSystem::TrackAdImpression(MakeInfo(metric.lastPos), value);
  NetEventSystem::OnFsPaid().Invoke(MakeInfo(metric.lastPos), value);
}

// Reports the reward and leaves the show open; the completion still waits for the close, in
// whichever order the SDK sends the two.
void FS_GroupControllerCore::OnAdReceivedRewardEvent(std::string /*adInfo*/) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Event.Reward "),
                         [this] { return "adtype=" + adtype_ + " pos=" + metric.lastPos; });
  NTS::TrackGroupRewarded(GetTrackingAdType(), TrackingIdentitySourceValue(), metric.lastPos, trackingChannel_);
  NetEventSystem::OnFsRewarded().Invoke(MakeInfo(metric.lastPos));
}

// ---- The back-end's preload half, as far as the base goes ----

void FS_GroupControllerCore::P_StartLoad() {
  // Just logs. A back-end with a preloader overrides this to start filling its pool.
  FDS::Log(kLayer, kModule, Title("Preload.Start "), [this] { return "adtype=" + adtype_; });
}

bool FS_GroupControllerCore::P_Show(std::string_view pos, AdAction /*onBeforeAdShow*/, AdAction /*onAdShowComplete*/) {
  FDS::Log(kLayer, kModule, Title("Preload.Show "),
           [this, pos] { return "adtype=" + adtype_ + " pos=" + std::string(pos); });
  // False makes Show undo its state and leaves the completion to the caller, so a back-end without
  // a preloader never gets stuck in an open show.
  return false;
}

void FS_GroupControllerCore::API_P_DestroyAd() {
  FDS::Log(kLayer, kModule, Title("Preload.Destroy "), [this] { return "adtype=" + adtype_; });
}

// ---- Debug text ----

std::string FS_GroupControllerCore::GetDebugInfo() const {
  // A query that throws reads as false and never breaks the text.
  const auto safely = [](auto&& query) {
    // Catches everything because these queries reach into the back-end, and a debug text should
    // still appear when that fails.
    try {
      return static_cast<bool>(query());
    } catch (...) {
      return false;
    }
  };
  std::string id;
  try {
    id = Id();
  } catch (...) {
    // Stands in when reading the id throws, so the remaining sections are still written.
    id = "(null)";
  }

  std::string s;
  s.reserve(1200);
  const auto line = [&s](std::string_view text) {
    s += text;
    s += '\n';
  };
  line("=== FS Group Debug ===");
  line("-- Identity --");
  line("GroupName: " + groupName_);
  line("Format: " + adtype_);
  line("Mediation: " + mediation_);
  line("AdUnitId: " + id);

  line("");
  line("-- State --");
  line(Format("IsInit: {0} | IsLoading: {1} | IsPreloadAd: {2} | Budget: {3} | DisablePostInitReload: {4} | "
              "AwaitingTerminalCallback: {5}",
              isInit_, isLoading_, isPreloadAd_, budget_, disablePostInitReload_, isAwaitingTerminalShowCallback_));

  line("");
  line("-- Policies --");
  // Before Initialize, and during a reset, neither policy exists; the text says so instead of
  // reading through a null pointer.
  if (stopLogic_) {
    line(stopLogic_->GetDebugInfo());
    line(Format("Stop.IsStopped: {0} | Stop.RemainingShows: {1}", stopLogic_->IsStopped(),
                stopLogic_->RemainingShows()));
    line(std::string("Stop.ShouldIgnore(): ") + engine::text::ToString(safely([this] {
           return stopLogic_->ShouldIgnore();
         })));
  } else {
    line("StopLogic: (null)");
  }
  if (retryLogic_) {
    line(retryLogic_->GetDebugInfo());
    line(Format("Retry.Attempt: {0} | Retry.IsWaiting: {1}", retryLogic_->Attempt(), retryLogic_->IsWaiting()));
  } else {
    line("RetryLogic: (null)");
  }

  line("");
  line("-- Ready --");
  line(std::string("GetReady(): ") + engine::text::ToString(safely([this] { return GetReady(); })));

  line("");
  line("-- Metric --");
  line(Format("requestCount: {0} | loadSuccessCount: {1} | loadFailCount: {2}", metric.requestCount,
              metric.loadSuccessCount, metric.loadFailCount));
  line("startLoadTime: " + engine::text::ToString(metric.startLoadTime, "0.000"));
  line(Format("loadTimeMs: {0}", metric.loadTimeMs));
  line(Format("totalImpression: {0} | totalRevenue: {1:0.########}", metric.totalImpression, metric.totalRevenue));

  line("");
  line("-- Last Snapshot --");
  line("lastPos: " + metric.lastPos);
  line("lastAdSource: " + metric.lastAdSource);
  line("lastLoadedInfo: " + metric.lastLoadedInfo);
  line("lastLoadedError: " + metric.lastLoadedError);
  // The last entry is added without the helper, so the text does not end in a line break.
  s += "lastShownError: " + metric.lastShownError;
  return s;
}

}  // namespace tarn
