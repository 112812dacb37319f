/*
 * Forwards the static ad, remote-configuration and analytics calls to the delegates of the hub
 * that NetHubLocator returns. Plain operations pass through Forward, which falls back to a neutral
 * result when the hub or the delegate is missing. Subscriptions pass through Subscribe and
 * Unsubscribe, which also maintain the pending sets; FlushDeferredEventSubscriptions later empties
 * these into the hub. The sets are the only state kept here, and they are cleared by the engine's
 * statics reset.
 */
#include "framework/ads/api/net_caller_api.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace tarn {

namespace {

// Subscriptions made before the hub was bound, one per handler identity.
template <class... A>
class PendingSet {
 public:
  using Handler = KeyedHandler<A...>;

  // Adding a handler twice leaves one entry, so the replay subscribes it once. New entries go to
  // the back, which keeps the replay in the order of subscription.
  void Add(const Handler& handler) {
    if (!Contains(handler)) handlers_.push_back(handler);
  }
  void Remove(const Handler& handler) {
    std::erase_if(handlers_, [&](const Handler& h) { return h.SameAs(handler); });
  }
  bool Contains(const Handler& handler) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.SameAs(handler); });
  }
  bool empty() const { return handlers_.empty(); }
  std::size_t size() const { return handlers_.size(); }
  // Returns the live vector; copy it before running code that may add or remove handlers.
  const std::vector<Handler>& handlers() const { return handlers_; }
  void Clear() { handlers_.clear(); }

 private:
  std::vector<Handler> handlers_;
};

// The four pending sets of the facade.
struct Pending {
  PendingSet<> remoteConfigAllJsonsComplete;
  PendingSet<> alOnBeforeAdShow;
  PendingSet<> alOnAdComplete;
  PendingSet<std::string, int> breakAdNotifyBeforeShow;
};

// The set object is created on first use and never deleted, so it has no destruction order to
// respect at exit. The reset callback assigns a fresh value into the same object, so references to
// it stay valid. That callback calls P() again, so it must not run until this initialiser has
// returned.
Pending& P() {
  static Pending* pending = [] {
    auto* p = new Pending();
    engine::Statics::OnReset("tarn.net_caller_api", [] { P() = Pending(); });
    return p;
  }();
  return *pending;
}

void WarnHubMissing(std::string_view operation) {
  engine::Debug::LogWarning([operation] { return "[NetCallerAPI] Hub missing. Ignored: " + std::string(operation); });
}
void WarnNotBound(std::string_view operation) {
  engine::Debug::LogWarning(
      [operation] { return "[NetCallerAPI] Delegate null (not bound). Ignored: " + std::string(operation); });
}

// The result type of a hub delegate.
template <class F>
struct ResultOf;
// Only std::function matches, so a hub member of another type fails to compile in Forward. For
// std::function<bool(int)> the type is bool.
template <class R, class... P>
struct ResultOf<std::function<R(P...)>> {
  using type = R;
};

// Silent drops only the warning; the fallback result is the same in both modes.
enum class Mode { Warn, Silent };

// A plain operation: the delegate's result, or the neutral one (with a warning unless silent).
template <class F, class... A>
typename ResultOf<F>::type Forward(F NetEventsHub::*field, std::string_view operation, Mode mode, A&&... args) {
  using R = typename ResultOf<F>::type;
  // The hub is looked up on each call and not cached, so a hub bound later takes effect with the
  // next call.
  NetEventsHub* hub = NetHubLocator::Hub();
  if (!hub) {
    if (mode == Mode::Warn) WarnHubMissing(operation);
    // R() gives false for bool and an empty string for std::string. It is also valid for void,
    // which lets one template serve operations with and without a result.
    return R();
  }
  // This is a reference to the hub's own member, not a copy, so that member must not be reassigned
  // while the delegate runs.
  const F& delegate = hub->*field;
  if (!delegate) {
    if (mode == Mode::Warn) WarnNotBound(operation);
    return R();
  }
  return delegate(std::forward<A>(args)...);
}

// Subscribe and unsubscribe delegates of an event share this type, so the compiler cannot notice
// if a caller passes one in place of the other.
template <class... A>
using SubDelegate = std::function<void(const KeyedHandler<A...>&)> NetEventsHub::*;

template <class... A>
void Subscribe(PendingSet<A...>& pending, SubDelegate<A...> field, const KeyedHandler<A...>& handler,
               std::string_view operation) {
  // An empty handler is dropped without a warning and never enters the pending set.
  if (!handler) return;
  NetEventsHub* hub = NetHubLocator::Hub();
  if (!hub) {
    // The handler is queued before the warning, so the subscription waits for the replay even
    // though a warning is logged.
    pending.Add(handler);
    WarnHubMissing(operation);
    return;
  }
  const auto& delegate = hub->*field;
  if (!delegate) {
    pending.Add(handler);
    WarnNotBound(operation);
    return;
  }
  // The handler may still be queued from before the bind. Leaving it there would subscribe it a
  // second time at the next replay.
  pending.Remove(handler);
  delegate(handler);
}

template <class... A>
void Unsubscribe(PendingSet<A...>& pending, SubDelegate<A...> field, const KeyedHandler<A...>& handler,
                 std::string_view operation) {
  if (!handler) return;
  // The pending entry goes first, before the hub is checked, so unsubscribing also works before
  // the bind. Otherwise the replay would later subscribe a handler that had been withdrawn. The
  // warning is logged even when a pending entry was removed.
  pending.Remove(handler);
  NetEventsHub* hub = NetHubLocator::Hub();
  if (!hub) {
    WarnHubMissing(operation);
    return;
  }
  const auto& delegate = hub->*field;
  if (!delegate) {
    WarnNotBound(operation);
    return;
  }
  // The hub is told even if the handler was only pending, since nothing here records which
  // handlers it already has.
  delegate(handler);
}

// Replays one set through its bound delegate; a set whose delegate is unbound waits for the next bind.
template <class... A>
void Replay(NetEventsHub& hub, PendingSet<A...>& pending, SubDelegate<A...> field) {
  const auto& delegate = hub.*field;
  if (!delegate || pending.empty()) return;
  // A copy is walked because a delegate may call back into Subscribe or Unsubscribe, which changes
  // the set and would invalidate the iteration.
  const std::vector<KeyedHandler<A...>> handlers = pending.handlers();
  for (const auto& handler : handlers)
    if (handler) delegate(handler);
  pending.Clear();
}

}  // namespace

// ---- Mediation flags ----

bool NetCallerAPI::AdmobMediation_IsInitComplete() {
  return Forward(&NetEventsHub::AdmobMediation_IsInitComplete, "AdmobMediation_IsInitComplete", Mode::Silent);
}
bool NetCallerAPI::MaxMediation_IsInitComplete() {
  return Forward(&NetEventsHub::MaxMediation_IsInitComplete, "MaxMediation_IsInitComplete", Mode::Silent);
}

// ---- Remote configuration ----

std::string NetCallerAPI::RemoteConfig_GetCustom(std::string_view key) {
  // An empty string is also the fallback, so the result alone does not tell an unbound hub from an
  // empty value.
  return Forward(&NetEventsHub::RemoteConfig_GetCustom, "RemoteConfig_GetCustom", Mode::Warn, key);
}
bool NetCallerAPI::RemoteConfig_IsFetchComplete() {
  return Forward(&NetEventsHub::RemoteConfig_IsFetchComplete, "RemoteConfig_IsFetchComplete", Mode::Silent);
}
void NetCallerAPI::RemoteConfig_SubAllJsonsComplete(const KeyedAction& handler) {
  // The matching Unsubscribe must name the same pending set, or a subscription queued before the
  // bind could not be withdrawn.
  Subscribe(P().remoteConfigAllJsonsComplete, &NetEventsHub::RemoteConfig_SubAllJsonsComplete, handler,
            "RemoteConfig_SubAllJsonsComplete");
}
void NetCallerAPI::RemoteConfig_UnsubAllJsonsComplete(const KeyedAction& handler) {
  Unsubscribe(P().remoteConfigAllJsonsComplete, &NetEventsHub::RemoteConfig_UnsubAllJsonsComplete, handler,
              "RemoteConfig_UnsubAllJsonsComplete");
}

// ---- Analytics ----

void NetCallerAPI::LogEvent(std::string_view eventName) {
  Forward(&NetEventsHub::LogEvent, "LogEvent", Mode::Warn, eventName);
}
void NetCallerAPI::LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
  // Both overloads report as "LogEvent", so a warning does not tell which one was called, although
  // they use different delegates.
  Forward(&NetEventsHub::LogEvent_Params, "LogEvent", Mode::Warn, eventName, parameters);
}
void NetCallerAPI::SetUserProperty(std::string_view propertiesName, std::string_view value) {
  Forward(&NetEventsHub::SetUserProperty, "SetUserProperty", Mode::Warn, propertiesName, value);
}

// ---- App-open at launch and on resume ----

void NetCallerAPI::AL_InitManually() { Forward(&NetEventsHub::AL_InitManually, "AL_InitManually", Mode::Warn); }
void NetCallerAPI::AL_SubOnBeforeAdShow(const KeyedAction& handler) {
  Subscribe(P().alOnBeforeAdShow, &NetEventsHub::AL_SubOnBeforeAdShow, handler, "AL_SubOnBeforeAdShow");
}
void NetCallerAPI::AL_UnsubOnBeforeAdShow(const KeyedAction& handler) {
  Unsubscribe(P().alOnBeforeAdShow, &NetEventsHub::AL_UnsubOnBeforeAdShow, handler, "AL_UnsubOnBeforeAdShow");
}
void NetCallerAPI::AL_SubOnAdComplete(const KeyedAction& handler) {
  Subscribe(P().alOnAdComplete, &NetEventsHub::AL_SubOnAdComplete, handler, "AL_SubOnAdComplete");
}
void NetCallerAPI::AL_UnsubOnAdComplete(const KeyedAction& handler) {
  Unsubscribe(P().alOnAdComplete, &NetEventsHub::AL_UnsubOnAdComplete, handler, "AL_UnsubOnAdComplete");
}
bool NetCallerAPI::AL_AbleToShow() { return Forward(&NetEventsHub::AL_AbleToShow, "AL_AbleToShow", Mode::Silent); }

void NetCallerAPI::AR_InitManually() { Forward(&NetEventsHub::AR_InitManually, "AR_InitManually", Mode::Warn); }

// ---- Interstitial ----

void NetCallerAPI::FA_InitManually(std::string_view groupName) {
  Forward(&NetEventsHub::FA_InitManually, "FA_InitManually", Mode::Warn, groupName);
}
void NetCallerAPI::FA_ForceInit(std::string_view groupName) {
  Forward(&NetEventsHub::FA_ForceInit, "FA_ForceInit", Mode::Warn, groupName);
}
bool NetCallerAPI::FA_Show(std::string_view pos, AdAction actionDone) {
  // std::move only offers the action to the delegate. If Forward returns early, the action stays
  // in this parameter and is destroyed uncalled, and the caller gets false.
  return Forward(&NetEventsHub::FA_Show, "FA_Show", Mode::Warn, pos, std::move(actionDone));
}
bool NetCallerAPI::FA_AbleToShow(std::string_view pos) {
  return Forward(&NetEventsHub::FA_AbleToShow, "FA_AbleToShow", Mode::Warn, pos);
}
void NetCallerAPI::FA_StartBreakAd() { Forward(&NetEventsHub::FA_StartBreakAd, "FA_StartBreakAd", Mode::Warn); }
void NetCallerAPI::FA_StopBreakAd() { Forward(&NetEventsHub::FA_StopBreakAd, "FA_StopBreakAd", Mode::Warn); }
void NetCallerAPI::BreakAd_SubNotifyBeforeShow(const BreakAdNotice& handler) {
  Subscribe(P().breakAdNotifyBeforeShow, &NetEventsHub::BreakAd_SubNotifyBeforeShow, handler,
            "BreakAd_SubNotifyBeforeShow");
}
void NetCallerAPI::BreakAd_UnsubNotifyBeforeShow(const BreakAdNotice& handler) {
  Unsubscribe(P().breakAdNotifyBeforeShow, &NetEventsHub::BreakAd_UnsubNotifyBeforeShow, handler,
              "BreakAd_UnsubNotifyBeforeShow");
}

// ---- Rewarded ----

void NetCallerAPI::RW_InitManually() { Forward(&NetEventsHub::RW_InitManually, "RW_InitManually", Mode::Warn); }
bool NetCallerAPI::RW_Show(std::string_view pos, AdAction onRewardSuccess) {
  return Forward(&NetEventsHub::RW_Show, "RW_Show", Mode::Warn, pos, std::move(onRewardSuccess));
}
bool NetCallerAPI::RW_AbleToShow() { return Forward(&NetEventsHub::RW_AbleToShow, "RW_AbleToShow", Mode::Silent); }
bool NetCallerAPI::RW_IgnoreAd() { return Forward(&NetEventsHub::RW_GetIgnoreAd, "RW_IgnoreAd", Mode::Silent); }
void NetCallerAPI::set_RW_IgnoreAd(bool value) {
  // Before the bind the value is dropped, not queued, so it has to be set again afterwards. The
  // getter meanwhile answers false without a warning.
  Forward(&NetEventsHub::RW_SetIgnoreAd, "RW_IgnoreAd", Mode::Warn, value);
}

// ---- Banner ----

void NetCallerAPI::BN_InitManually() { Forward(&NetEventsHub::BN_InitManually, "BN_InitManually", Mode::Warn); }
void NetCallerAPI::BN_InitManually(NetCallerBannerPlacement placement) {
  Forward(&NetEventsHub::BN_InitManually_Placement, "BN_InitManually", Mode::Warn, placement);
}
// Uses the same delegate as BN_ActivateView and discards its answer; only the name in the warning
// differs. Without a hub the warning ends in "Ignored: BN_Show".
void NetCallerAPI::BN_Show() { Forward(&NetEventsHub::BN_ActivateView, "BN_Show", Mode::Warn); }
void NetCallerAPI::BN_Show(NetCallerBannerPlacement placement) {
  Forward(&NetEventsHub::BN_ActivateView_Placement, "BN_Show", Mode::Warn, placement);
}
bool NetCallerAPI::BN_ActivateView() {
  return Forward(&NetEventsHub::BN_ActivateView, "BN_ActivateView", Mode::Warn);
}
bool NetCallerAPI::BN_ActivateView(NetCallerBannerPlacement placement) {
  return Forward(&NetEventsHub::BN_ActivateView_Placement, "BN_ActivateView", Mode::Warn, placement);
}
void NetCallerAPI::BN_Hide() { Forward(&NetEventsHub::BN_Hide, "BN_Hide", Mode::Warn); }
void NetCallerAPI::BN_Hide(NetCallerBannerPlacement placement) {
  Forward(&NetEventsHub::BN_Hide_Placement, "BN_Hide", Mode::Warn, placement);
}
bool NetCallerAPI::BN_AbleToShow() { return Forward(&NetEventsHub::BN_AbleToShow, "BN_AbleToShow", Mode::Silent); }
bool NetCallerAPI::BN_AbleToShowAt(NetCallerBannerPlacement placement) {
  return Forward(&NetEventsHub::BN_AbleToShow_Placement, "BN_AbleToShowAt", Mode::Silent, placement);
}
bool NetCallerAPI::BN_Expand(bool enableClick) {
  return Forward(&NetEventsHub::BN_Expand, "BN_Expand", Mode::Warn, enableClick);
}

// ---- MREC ----

void NetCallerAPI::Mrec_InitManually() {
  Forward(&NetEventsHub::Mrec_InitManually, "Mrec_InitManually", Mode::Warn);
}
// Shares its delegate with Mrec_ActivateView, so a change to that delegate affects both entry
// points.
void NetCallerAPI::Mrec_Show() { Forward(&NetEventsHub::Mrec_ActivateView, "Mrec_Show", Mode::Warn); }
bool NetCallerAPI::Mrec_ActivateView() {
  return Forward(&NetEventsHub::Mrec_ActivateView, "Mrec_ActivateView", Mode::Warn);
}
void NetCallerAPI::Mrec_Hide() { Forward(&NetEventsHub::Mrec_Hide, "Mrec_Hide", Mode::Warn); }
void NetCallerAPI::Mrec_UpdatePos(std::int32_t adPosition) {
  Forward(&NetEventsHub::Mrec_UpdatePos_AdPosition, "Mrec_UpdatePos", Mode::Warn, adPosition);
}
void NetCallerAPI::Mrec_UpdatePos(engine::GameObject* targetObj, engine::Camera* camera) {
  // Both pointers are passed on as given; neither is checked for null here.
  Forward(&NetEventsHub::Mrec_UpdatePos_TargetObj, "Mrec_UpdatePos", Mode::Warn, targetObj, camera);
}
bool NetCallerAPI::Mrec_AbleToShow() {
  return Forward(&NetEventsHub::Mrec_AbleToShow, "Mrec_AbleToShow", Mode::Silent);
}
engine::Vector2 NetCallerAPI::Mrec_GetSize() {
  // Without a bound hub this quietly returns a default-constructed vector, so a caller sees no
  // sign that the size is not a real one.
  return Forward(&NetEventsHub::Mrec_GetSize, "Mrec_GetSize", Mode::Silent);
}

// ---- Native pop-up ----

void NetCallerAPI::PU_InitManually(std::string_view groupName) {
  Forward(&NetEventsHub::PU_InitManually, "PU_InitManually", Mode::Warn, groupName);
}
void NetCallerAPI::PU_ForceInit(std::string_view groupName) {
  Forward(&NetEventsHub::PU_ForceInit, "PU_ForceInit", Mode::Warn, groupName);
}
void NetCallerAPI::PU_Show(std::string_view pos) { Forward(&NetEventsHub::PU_Show, "PU_Show", Mode::Warn, pos); }
void NetCallerAPI::PU_Hide(std::string_view pos) { Forward(&NetEventsHub::PU_Hide, "PU_Hide", Mode::Warn, pos); }
void NetCallerAPI::PU_UpdatePos(std::string_view pos, PULayout* layout) {
  Forward(&NetEventsHub::PU_UpdatePos, "PU_UpdatePos", Mode::Warn, pos, layout);
}
bool NetCallerAPI::PU_AbleToShow(std::string_view pos) {
  // Unlike the argument-free queries of the other channels, this one warns when unbound, so
  // polling it before the bind fills the log.
  return Forward(&NetEventsHub::PU_AbleToShow, "PU_AbleToShow", Mode::Warn, pos);
}

// ---- Collapsible banner ----

void NetCallerAPI::CL_InitManually() { Forward(&NetEventsHub::CL_InitManually, "CL_InitManually", Mode::Warn); }
// Has a delegate of its own, unlike BN_Show and Mrec_Show, which go through the ActivateView
// delegates.
void NetCallerAPI::CL_Show() { Forward(&NetEventsHub::CL_Show, "CL_Show", Mode::Warn); }
void NetCallerAPI::CL_Hide() { Forward(&NetEventsHub::CL_Hide, "CL_Hide", Mode::Warn); }
bool NetCallerAPI::CL_AbleToShow() { return Forward(&NetEventsHub::CL_AbleToShow, "CL_AbleToShow", Mode::Silent); }

// ---- Replay at bind ----

void NetCallerAPI::FlushDeferredEventSubscriptions() {
  NetEventsHub* hub = NetHubLocator::Hub();
  // Without a hub the sets are left as they are, with no warning, and wait for a later call.
  if (!hub) return;
  Pending& pending = P();
  // Sets are replayed in this fixed order, so order holds within an event but not across events:
  // an AL_SubOnAdComplete made before a RemoteConfig_SubAllJsonsComplete is still replayed after
  // it. Each set is independent, so one unbound delegate does not hold back the others.
  Replay(*hub, pending.remoteConfigAllJsonsComplete, &NetEventsHub::RemoteConfig_SubAllJsonsComplete);
  Replay(*hub, pending.alOnBeforeAdShow, &NetEventsHub::AL_SubOnBeforeAdShow);
  Replay(*hub, pending.alOnAdComplete, &NetEventsHub::AL_SubOnAdComplete);
  Replay(*hub, pending.breakAdNotifyBeforeShow, &NetEventsHub::BreakAd_SubNotifyBeforeShow);
}

// Counts distinct handlers, not calls: subscribing the same handler twice before the bind gives 1.
// A count that stays above zero after a flush means the hub or that event's delegate was not
// bound.
std::size_t NetCallerAPI::PendingRemoteConfigAllJsonsCompleteCount() { return P().remoteConfigAllJsonsComplete.size(); }
std::size_t NetCallerAPI::PendingALOnBeforeAdShowCount() { return P().alOnBeforeAdShow.size(); }
std::size_t NetCallerAPI::PendingALOnAdCompleteCount() { return P().alOnAdComplete.size(); }
std::size_t NetCallerAPI::PendingBreakAdNotifyBeforeShowCount() { return P().breakAdNotifyBeforeShow.size(); }

}  // namespace tarn
