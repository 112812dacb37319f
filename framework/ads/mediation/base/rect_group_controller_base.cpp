/*
 * Runs the life of a view ad group over hooks that a back-end supplies, from set-up and request to
 * show, hide and the SDK's answers. Initialize sets the back-end up and issues the first Load; the
 * SDK callbacks then update metric, and a success sets isLoaded_, which opens Show. ActivateView
 * needs only isInit_, so it can put a view up before an ad has arrived. Refused loads, shows and
 * hides are tracked with a reason. The stored position and request target tie later callbacks to
 * the call that led to them.
 */
#include "framework/ads/mediation/base/rect_group_controller_base.h"

#include <exception>

#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/mediation/base/group_tracking.h"
#include "framework/remoteconfig/network_monitor.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using NTS = NetTrackingSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::group;
constexpr Module kModule = Module::rect_group;

// Rethrows the stored exception to reach its text, since an exception_ptr cannot be read directly.
// The pointer must not be null, as rethrowing a null one is undefined; Rebuild calls this inside a
// catch block, where an exception is held.
std::string ErrorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// The enumerator's own name, as the refusal lines print it.
std::string_view ReasonName(TrackingReason reason) {
  // There is no default label, so a compiler with switch warnings can point out an enumerator that
  // lacks a case. "Unknown" answers a value outside the listed ones.
  switch (reason) {
    case TrackingReason::Disabled: return "Disabled";
    case TrackingReason::ConfigDisabled: return "ConfigDisabled";
    case TrackingReason::PositionBlocked: return "PositionBlocked";
    case TrackingReason::CappingBlocked: return "CappingBlocked";
    case TrackingReason::Ignored: return "Ignored";
    case TrackingReason::GateBlocked: return "GateBlocked";
    case TrackingReason::Blocked: return "Blocked";
    case TrackingReason::GroupMissing: return "GroupMissing";
    case TrackingReason::NotReady: return "NotReady";
    case TrackingReason::Timeout: return "Timeout";
    case TrackingReason::BlockedByFullscreen: return "BlockedByFullscreen";
    case TrackingReason::RemoteConfigPending: return "RemoteConfigPending";
    case TrackingReason::AlreadyInitialized: return "AlreadyInitialized";
    case TrackingReason::MissingAdUnitId: return "MissingAdUnitId";
    case TrackingReason::AlreadyLoaded: return "AlreadyLoaded";
    case TrackingReason::LoadingInProgress: return "LoadingInProgress";
    case TrackingReason::RetryWaiting: return "RetryWaiting";
    case TrackingReason::BudgetExhausted: return "BudgetExhausted";
    case TrackingReason::HostBlocked: return "HostBlocked";
    case TrackingReason::AlreadyShowing: return "AlreadyShowing";
    case TrackingReason::NotShowing: return "NotShowing";
    case TrackingReason::NullData: return "NullData";
    case TrackingReason::UpdatePositionRequired: return "UpdatePositionRequired";
    case TrackingReason::InvalidLayoutSize: return "InvalidLayoutSize";
  }
  return "Unknown";
}

}  // namespace

Rect_GroupControllerCore::Rect_GroupControllerCore(std::string adtype, std::string groupName, std::string mediation)
    : adtype_(std::move(adtype)), groupName_(std::move(groupName)), mediation_(std::move(mediation)) {}

Rect_GroupControllerCore::~Rect_GroupControllerCore() = default;

// With the flow log disabled the title is empty, which saves building a string on each call.
std::string Rect_GroupControllerCore::Title(std::string_view prefix) const {
  if (!FDS::Enabled()) return {};
  std::string title(prefix);
  title += groupName_;
  return title;
}

// A missing info record gives an empty id, which Initialize refuses as MissingAdUnitId.
std::string Rect_GroupControllerCore::Id() const {
  const InfoBase* info = InfoRecord();
  return info ? info->Id() : std::string();
}

GroupAdType Rect_GroupControllerCore::GetTrackingAdType() const { return TrackingAdTypeOfFormat(adtype_); }

// Reads Id() afresh at each call, so if a back-end starts to report another id, later tracking
// follows it.
std::string Rect_GroupControllerCore::TrackingIdentitySourceValue() const {
  return TrackingIdentityOf(GetTrackingAdType(), groupName_, Id());
}

// A given position passes through unchanged; an empty one becomes the tracker's default for this
// ad kind.
std::string Rect_GroupControllerCore::ResolveTrackingPos(std::string_view pos) const {
  if (!pos.empty()) return std::string(pos);
  return std::string(NTS::DefaultRectPos(GetTrackingAdType()));
}

// Takes its values from metric at the moment of the call, so the callbacks update metric first.
// The pos field stays empty: the placement goes to the tracking calls, not to the event
// subscribers. Right after a request loadTime still holds the previous result's duration, because
// OnRequest does not clear it.
AdInfo Rect_GroupControllerCore::MakeInfo() const {
  AdInfo info;
  info.id = Id();
  info.adtype = adtype_;
  info.mediation = mediation_;
  info.adSource = metric.lastAdSource;
  info.group = groupName_;
  info.pos = "";
  info.loadTime = metric.currentResultLoadTimeMs;
  info.extra = "";
  return info;
}

// A level other than Error or Warning ends up as a plain log line.
void Rect_GroupControllerCore::Message(MessageFactory msg, LogLevel level) const {
  const std::string title = Title("Message ");
  switch (level) {
    case LogLevel::Error: FDS::Error(kLayer, kModule, title, msg); break;
    case LogLevel::Warning: FDS::Warn(kLayer, kModule, title, msg); break;
    default: FDS::Log(kLayer, kModule, title, msg); break;
  }
}

void Rect_GroupControllerCore::Guard(MessageFactory message) const { FDS::Warn(kLayer, kModule, Title("Guard "), message); }

// ---- Life cycle ----

void Rect_GroupControllerCore::Initialize() {
  auto scope = FDS::Flow(kLayer, kModule, Title("Core.Init "), [this] { return "adtype=" + adtype_ + " id=" + Id(); });
  const std::string target = ResolveRequestTrackingTarget();
  // Read once to pick the tracked reason: when the group is initialised and its id is empty as
  // well, AlreadyInitialized wins.
  const bool already = isInit_;
  if (already || Id().empty()) {
    Guard([this] { return Format("skip=true isInit={0} idEmpty={1}", isInit_, Id().empty()); });
    NTS::RequestGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), GroupRequestContext::Init,
                          already ? TrackingReason::AlreadyInitialized : TrackingReason::MissingAdUnitId,
                          trackingChannel_, target, 0);
    return;
  }
  // Runs before isInit_ is set, so if it throws, the group still counts as uninitialised and
  // Initialize can be called again.
  MediationSetup();
  // The reset has to come before Load, which refuses while isLoaded_ is set and records its
  // request in metric; a later reset would wipe that request.
  isLoaded_ = false;
  isInit_ = true;
  isShowing_ = false;
  metric = RectMetric{};
  FDS::Log(kLayer, kModule, Title("Call "), [] { return std::string("Load()"); });
  // If the back-end does not allow requests yet, Load is refused but the group stays initialised.
  // The next try must then call Load, since Initialize would answer AlreadyInitialized.
  Load();
}

void Rect_GroupControllerCore::Load() {
  auto scope = FDS::Flow(kLayer, kModule, Title("Core.Load "),
                         [this] { return Format("adtype={0} id={1} loaded={2}", adtype_, Id(), isLoaded_); });
  // After a success further loads are refused until Rebuild clears isLoaded_, because the SDK
  // refreshes a loaded view by itself.
  if (isLoaded_) {
    Guard([] { return std::string("loaded=true"); });
    NTS::RequestGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), GroupRequestContext::Init,
                          TrackingReason::AlreadyLoaded, trackingChannel_, ResolveRequestTrackingTarget(), 0);
    return;
  }
  if (!API_MayRequestAds()) {
    // The back-end says why once; every refused request is tracked.
    NTS::RequestGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), GroupRequestContext::Init,
                          TrackingReason::NotReady, trackingChannel_, ResolveRequestTrackingTarget(), 0);
    return;
  }
  // Placed after both checks so that refused loads are not counted, and before API_RequestAd so
  // that an answer given inside that call finds the request time set.
  metric.OnRequest();
  FDS::Log(kLayer, kModule, Title("Call "), [] { return std::string("API_RequestAd()"); });
  // Stored so that the answer is tracked under the target of its own request, even if
  // ResolveRequestTrackingTarget gives another one by then. Like the metric, it must be in place
  // before the back-end is called.
  lastLoadRequestTrackingTarget_ = ResolveRequestTrackingTarget();
  NTS::RequestGroupReachedApi(GetTrackingAdType(), TrackingIdentitySourceValue(), GroupRequestContext::Init,
                              trackingChannel_, lastLoadRequestTrackingTarget_, 0);
  API_RequestAd();
  NetEventSystem::OnRectRequest().Invoke(MakeInfo());
}

// Destroys the current ad and starts over with Initialize. A showing view blocks it, so callers
// hide first. True means that the reset and Initialize ran, not that an ad was requested: Load can
// still be refused.
bool Rect_GroupControllerCore::Rebuild() {
  auto scope = FDS::Flow(kLayer, kModule, Title("Core.Rebuild "), [this] {
    return Format("adtype={0} id={1} init={2} loaded={3} showing={4}", adtype_, Id(), isInit_, isLoaded_, isShowing_);
  });
  if (isShowing_) {
    Message([] { return std::string("Rebuild skipped. Ad is currently showing"); }, LogLevel::Warning);
    Guard([] { return std::string("rebuild_blocked=showing"); });
    return false;
  }
  // A group that was never initialised skips the destroy and goes straight to the reset.
  if (isInit_) {
    FDS::Log(kLayer, kModule, Title("Call "), [] { return std::string("API_DestroyAd()"); });
    try {
      API_DestroyAd();
    } catch (...) {
      // A failed destroy leaves the flags and metric as they were, so the group does not forget an
      // ad that may still exist.
      const std::string error = ErrorText(std::current_exception());
      Message([&error] { return "Rebuild destroy failed. " + error; }, LogLevel::Warning);
      Guard([&error] { return "rebuild_destroy_fail=" + error; });
      return false;
    }
  }
  // Clears isInit_, without which Initialize would refuse the call.
  ResetRuntimeForRebuild();
  Initialize();
  return true;
}

// Brings the run-time state back to that of a new group. The names, the tracking channel and
// disablePostInitReload_ are settings and are not touched. With lastTrackingPos_ empty, Hide uses
// the default position until the next show names one.
void Rect_GroupControllerCore::ResetRuntimeForRebuild() {
  isInit_ = false;
  isShowing_ = false;
  isLoaded_ = false;
  metric = RectMetric{};
  lastTrackingPos_.clear();
  lastLoadRequestTrackingTarget_.clear();
}

// ---- Showing ----

void Rect_GroupControllerCore::Show(std::string_view pos) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Core.Show "), [this, pos] {
    return Format("adtype={0} id={1} pos={2} loaded={3} showing={4}", adtype_, Id(), pos, isLoaded_, isShowing_);
  });
  const std::string position = ResolveTrackingPos(pos);
  // Stored before the checks, so a refused show also changes the position that later clicks,
  // payments and hides are tracked with.
  lastTrackingPos_ = position;
  // Show demands a finished load, whereas ActivateView would accept the same group as soon as it
  // is initialised.
  if (isLoaded_) {
    ActivateViewCore(position, false);
    return;
  }
  Message([] { return std::string("Show fail. Never loaded success"); }, LogLevel::Warning);
  Guard([] { return std::string("loaded=false"); });
  NTS::ShowGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), position, TrackingReason::NotReady,
                     trackingChannel_);
}

// Puts the view up whether or not an ad has loaded, and returns false when the group is
// uninitialised, already showing or turned down by the back-end's validation.
bool Rect_GroupControllerCore::ActivateView(std::string_view pos) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Core.ActivateView "),
                         [this, pos] { return "adtype=" + adtype_ + " id=" + Id() + " pos=" + std::string(pos); });
  const std::string position = ResolveTrackingPos(pos);
  lastTrackingPos_ = position;
  if (isInit_) return ActivateViewCore(position, true);
  Message([] { return std::string("Activate skipped. Group is not initialized yet"); }, LogLevel::Warning);
  Guard([] { return std::string("isInit=false"); });
  NTS::ActivateGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), position, TrackingReason::NotReady,
                         trackingChannel_);
  return false;
}

// The shared path of Show and ActivateView. The caller has already resolved pos and checked
// isLoaded_ or isInit_; isActivateFlow then selects the log texts, the tracking calls and the
// extra activation event.
bool Rect_GroupControllerCore::ActivateViewCore(std::string_view pos, bool isActivateFlow) {
  // Sends the refusal to the tracker of the flow that asked, so activations and shows are counted
  // apart.
  const auto fail = [&](TrackingReason reason) {
    if (isActivateFlow) {
      NTS::ActivateGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), pos, reason, trackingChannel_);
    } else {
      NTS::ShowGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), pos, reason, trackingChannel_);
    }
  };
  if (isShowing_) {
    Message([isActivateFlow] {
      return std::string(isActivateFlow ? "Activate skipped. Already showing" : "Show skipped. Already showing");
    }, LogLevel::Warning);
    Guard([] { return std::string("already_showing=true"); });
    fail(TrackingReason::AlreadyShowing);
    return false;
  }
  TrackingReason reason{};
  std::string detail;
  // Last check before any state changes. On refusal it supplies the reason to track and,
  // optionally, a detail for the log.
  if (!TryValidateShowBeforeApi(pos, isActivateFlow, reason, detail)) {
    Message([&] {
      std::string text = isActivateFlow ? "Activate skipped." : "Show skipped.";
      if (!detail.empty()) text += " " + detail;
      return text;
    }, LogLevel::Warning);
    Guard([&] { return Format("show_validation_fail=true reason={0} detail={1}", ReasonName(reason), detail); });
    fail(reason);
    return false;
  }
  // Taken before API_Show, so the events below tell whether an ad was there when the call began,
  // even if a load callback arrives during it.
  const bool hasAd = isLoaded_;
  Message([isActivateFlow] { return std::string(isActivateFlow ? "Activate View" : "Show Loaded View"); },
          LogLevel::Info);
  // Set before the back-end is called, so a show made from inside API_Show is refused as already
  // showing.
  isShowing_ = true;
  if (isActivateFlow) {
    NTS::ActivateGroupApi(GetTrackingAdType(), TrackingIdentitySourceValue(), pos, trackingChannel_);
  } else {
    NTS::ShowGroupApi(GetTrackingAdType(), TrackingIdentitySourceValue(), pos, trackingChannel_);
  }
  FDS::Log(kLayer, kModule, Title("Call "), [isActivateFlow, hasAd] {
    return isActivateFlow ? Format("API_Show() activate hasAd={0}", hasAd) : std::string("API_Show()");
  });
  API_Show();
  if (isActivateFlow) NetEventSystem::OnRectViewActivated().Invoke(MakeInfo(), hasAd);
  // An activation without an ad raises only the activated event. With isLoaded_ set, an activation
  // raises both events and a show raises just this one.
  if (hasAd) NetEventSystem::OnRectDisplayed().Invoke(MakeInfo());
  return true;
}

// Takes the view off screen but does not clear isLoaded_ or the stored position, so a later Show
// needs no new load and late clicks or payments keep their placement.
void Rect_GroupControllerCore::Hide() {
  auto scope = FDS::Flow(kLayer, kModule, Title("Core.Hide "),
                         [this] { return Format("adtype={0} id={1} showing={2}", adtype_, Id(), isShowing_); });
  // The stored position is empty when nothing has been shown or activated since construction or
  // the last rebuild.
  const std::string position = lastTrackingPos_.empty() ? ResolveTrackingPos("") : lastTrackingPos_;
  if (!isShowing_) {
    Message([] { return std::string("Hide skipped. Ad is not showing"); }, LogLevel::Warning);
    Guard([] { return std::string("showing=false"); });
    NTS::HideGroupFail(GetTrackingAdType(), TrackingIdentitySourceValue(), position, TrackingReason::NotShowing,
                       trackingChannel_);
    return;
  }
  isShowing_ = false;
  NTS::HideGroupApi(GetTrackingAdType(), TrackingIdentitySourceValue(), position, trackingChannel_);
  NetEventSystem::OnRectHidden().Invoke(MakeInfo());
  FDS::Log(kLayer, kModule, Title("Call "), [] { return std::string("API_Hide()"); });
  API_Hide();
}

// The back-end decides the outcome; only an uninitialised group is refused here, and that refusal
// is logged but not tracked.
bool Rect_GroupControllerCore::Expand(bool enableClick) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Core.Expand "),
                         [this, enableClick] { return Format("adtype={0} id={1} enableClick={2}", adtype_, Id(), enableClick); });
  if (isInit_) return API_Expand(enableClick);
  Message([] { return std::string("Expand skipped. Group is not initialized yet"); }, LogLevel::Warning);
  Guard([] { return std::string("isInit=false"); });
  return false;
}

// ---- SDK callbacks ----

void Rect_GroupControllerCore::OnAdLoadedEvent(std::string loadedInfo, std::string adSource) {
  auto scope = FDS::FlowNew(kLayer, kModule, Title("Evt.Loaded "), [this] { return "adtype=" + adtype_ + " id=" + Id(); });
  // Must be read before metric.OnLoaded, which sets hasFirstSuccess; read afterwards, the first
  // load would be tracked as a refresh.
  const bool hadSuccess = metric.hasFirstSuccess;
  metric.OnLoaded(loadedInfo, adSource);
  if (hadSuccess) {
    NTS::LoadGroupRefreshSuccess(GetTrackingAdType(), TrackingIdentitySourceValue(), GroupRequestContext::Init,
                                 trackingChannel_, lastLoadRequestTrackingTarget_, 0);
  } else {
    // Only the first success carries a load time, measured from the first request. With a request
    // at 10 s, a failure at 12 s and this success at 13 s, it reports 3000 ms.
    NTS::LoadGroupSuccess(GetTrackingAdType(), TrackingIdentitySourceValue(), GroupRequestContext::Init,
                          metric.firstSuccessLoadTimeMs, trackingChannel_, lastLoadRequestTrackingTarget_, 0);
  }
  // Set before the event, so that a subscriber can call Show straight from its handler.
  isLoaded_ = true;
  NetEventSystem::OnRectLoaded().Invoke(MakeInfo());
}

// Records a failed first load or a failed refresh. It does not clear isLoaded_, so after a failed
// refresh the earlier ad can still be shown. No retry is started here.
void Rect_GroupControllerCore::OnAdLoadFailedEvent(std::int32_t errorCode, std::optional<std::string> errorMessage) {
  auto scope = FDS::FlowNew(kLayer, kModule, Title("Evt.LoadFailed "), [&] {
    return "adtype=" + adtype_ + " id=" + Id() +
           " err=" + (errorMessage && !errorMessage->empty() ? "has" : "(null/empty)");
  });
  // A missing message is stored as empty text, while the event below receives a fixed placeholder.
  // A message that is present but empty reaches subscribers as empty.
  metric.OnLoadFailed(errorMessage.value_or(""));
  NTS::LoadGroupFailNoSpeed(GetTrackingAdType(), TrackingIdentitySourceValue(), GroupRequestContext::Init, errorCode,
                            NetworkMonitor::Current().CheckNetwork(), trackingChannel_, lastLoadRequestTrackingTarget_,
                            0);
  NetEventSystem::OnRectLoadFailed().Invoke(MakeInfo(), errorCode,
                                            errorMessage ? *errorMessage : std::string("AdLoadFailed_ErrorMessageNull"));
}

void Rect_GroupControllerCore::OnAdClickedEvent(std::string adSource) {
  auto scope = FDS::FlowNew(kLayer, kModule, Title("Evt.Clicked "), [this] { return "adtype=" + adtype_ + " id=" + Id(); });
  metric.OnClicked(adSource);
  // Uses the stored position as it is, without the default, so it is empty if nothing has been
  // shown or activated.
  NTS::TrackGroupClick(GetTrackingAdType(), TrackingIdentitySourceValue(), lastTrackingPos_, trackingChannel_);
  NetEventSystem::OnRectClicked().Invoke(MakeInfo());
}

void Rect_GroupControllerCore::OnAdRevenuePaidEvent(double rev, std::string currencyCode, std::string adSource) {
  auto scope = FDS::FlowNew(kLayer, kModule, Title("Evt.Paid "), [&] {
    return Format("adtype={0} id={1} rev={2:0.########} cur={3}", adtype_, Id(), rev, currencyCode);
  });
  // Comes before MakeInfo, so the records below carry the ad source of this payment, or the
  // previous source if none was given.
  metric.OnPaid(rev, currencyCode, adSource);
  // Each paid callback counts as one impression, even with a revenue of 0; the amount itself goes
  // out through the value record below.
  NTS::TrackGroupImpression(GetTrackingAdType(), TrackingIdentitySourceValue(), lastTrackingPos_, trackingChannel_);
  AdValueInfo value;
  value.adRevenue = rev;
  value.currencyCode = currencyCode;
  NTS::TrackAdImpression(MakeInfo(), value);
  NetEventSystem::OnRectPaid().Invoke(MakeInfo(), value);
}

// ---- Debug text ----

std::string Rect_GroupControllerCore::GetDebugInfo() const {
  using engine::text::ToString;
  // The text is appended piece by piece, and reserving room first avoids repeated reallocation.
  std::string s;
  s.reserve(1200);
  const std::string id = Id();
  s += "=== Rect Group Debug ===\n-- Identity --";
  s += "\nGroupName: " + groupName_;
  s += "\nFormat: " + adtype_;
  s += "\nMediation: " + mediation_;
  s += "\nAdUnitId: " + (id.empty() ? std::string("(empty)") : id);
  s += "\n\n-- State --\n";
  s += Format("IsInit: {0} | IsLoaded: {1} | IsShowing: {2} | DisablePostInitReload: {3}", isInit_, isLoaded_,
              isShowing_, disablePostInitReload_);
  s += "\n\n-- Metric --\n";
  s += Format("requestCount: {0} | loadedCountTotal: {1} | loadFailedCountTotal: {2}", metric.requestCount,
              metric.loadedCountTotal, metric.loadFailedCountTotal);
  s += Format("\ninitialFailCount: {0} | refreshLoadedCount: {1} | refreshFailCount: {2}", metric.initialFailCount,
              metric.refreshLoadedCount, metric.refreshFailCount);
  s += Format("\nclickCount: {0}", metric.clickCount);
  s += "\n\n-- Timing --";
  s += "\nfirstRequestTime: " +
       (metric.firstRequestTime > 0 ? ToString(metric.firstRequestTime, "0.000") : std::string("(none)"));
  // Prints -1 until there is a result, because 0 is a valid duration, for instance when the answer
  // comes in the same frame as the request. The next line does the same for the first success.
  s += Format("\nfirstResultLoadTimeMs: {0}", metric.hasFirstResult ? metric.firstResultLoadTimeMs : -1);
  s += Format("\nfirstSuccessLoadTimeMs: {0}", metric.hasFirstSuccess ? metric.firstSuccessLoadTimeMs : -1);
  s += Format("\nlastResultDeltaMs: {0}", metric.lastResultDeltaMs);
  s += Format("\ncurrentResultLoadTimeMs: {0}", metric.currentResultLoadTimeMs);
  s += "\n\n-- Revenue --\n";
  s += Format("impressionCount: {0} | totalRevenue: {1:0.########}", metric.impressionCount, metric.totalRevenue);
  s += Format("\nlastRevenue: {0:0.########} | lastCurrencyCode: {1}", metric.lastRevenue, metric.lastCurrencyCode);
  s += "\n\n-- Last Snapshot --";
  s += Format("\nlastResultIsSuccess: {0}", metric.lastResultIsSuccess);
  s += "\nlastAdSource: " + metric.lastAdSource;
  s += "\nlastLoadedInfo: " + metric.lastLoadedInfo;
  s += "\nlastLoadedError: " + metric.lastLoadedError;
  return s;
}

}  // namespace tarn
