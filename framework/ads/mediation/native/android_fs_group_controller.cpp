/*
 * Connects native full-screen ads, rewarded and interstitial, to the shared full-screen group
 * base. The base's hooks enter the controller, which logs them and forwards them to its logic
 * object; the logic owns the SDK instance and the subscriptions to its events. Results travel back
 * the other way: a handler copies the event's data, posts a step to the main-thread dispatcher,
 * and the step calls the controller's event methods. A generation number ties each step to the
 * instance that raised it. MediationSetup has to come first, because it creates the logic that the
 * other hooks forward to.
 */
#include "framework/ads/mediation/native/android_fs_group_controller.h"

#include <utility>

#include "engine/core/object.h"
#include "engine/text/format.h"
#include "framework/ads/mediation/base/safe_query.h"
#include "framework/common/main_thread_dispatcher.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::group;
constexpr Module kModule = Module::fs_group;
// Tags the lines about the SDK instance itself: its creation, the calls made on it and its
// callbacks. Steps of the group use kModule.
constexpr Module kApiModule = Module::android_api_fs;

std::size_t LayoutCount(const std::optional<LayoutGroupConfig>& group) { return group ? group->Layouts().size() : 0; }

// Returns a copy, so that a posted step holds its own text and not the SDK's pointer. A null info
// and an info without an adapter both give an empty string.
std::string AdapterOf(const AndroidSDK::AdInfo* info) {
  return info && info->mediationAdapter ? *info->mediationAdapter : std::string();
}

// What a posted step keeps of a paid impression: currency units, and "USD" when no value came.
struct PaidCopy {
  double revenue = 0;
  std::string currencyCode = "USD";
};

// Micros are millionths of a unit: 1250000 becomes 1.25, and the floating-point divisor keeps the
// fraction. A null value gives 0 and "USD", but a value without a currency code gives an empty
// code.
PaidCopy CopyOf(const AndroidSDK::AdValue* value) {
  if (!value) return {};
  return PaidCopy{value->revenueMicros / 1000000.0, value->currencyCode.value_or(std::string())};
}

}  // namespace

// ---- Controller ----

template <class T>
  requires std::derived_from<T, Android_FSInfo>
Android_FSGroupController<T>::Android_FSGroupController(T info, std::string adtype, std::string groupName,
                                                        std::string mediation, std::int32_t budget)
    : FS_GroupControllerBase<T>(std::move(info), std::move(adtype), std::move(groupName), std::move(mediation)),
      layoutGroup_(this->Info().LayoutGroup()),
      adTimes_(this->Info().AdTimes().value_or(std::vector<std::int32_t>())),
      pauseGameplay_(this->Info().PauseGameplay()),
      enableAdComeback_(this->Info().EnableAdComeback()) {
  // By this point the info parameter has been moved into the base, which is why the initialisers
  // above and the line below read this->Info() instead.
  this->set_Budget(budget);
  this->set_DisablePostInitReload(this->Info().DisablePostInitReload());
}

template <class T>
  requires std::derived_from<T, Android_FSInfo>
Android_FSGroupController<T>::~Android_FSGroupController() = default;

template <class T>
  requires std::derived_from<T, Android_FSInfo>
std::string Android_FSGroupController<T>::Title(std::string_view prefix) const {
  // Titles are built at the call site even when nothing will be logged, so this skips the string
  // work while diagnostics are off.
  if (!FDS::Enabled()) return {};
  return std::string(prefix) + this->GroupName();
}

template <class T>
  requires std::derived_from<T, Android_FSInfo>
std::string Android_FSGroupController<T>::FormatLayouts(const std::vector<std::string>& names) {
  // Two names a and b give "[a,b]".
  if (names.empty()) return "(empty)";
  std::string s = "[";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) s += ',';
    s += names[i];
  }
  return s + "]";
}

template <class T>
  requires std::derived_from<T, Android_FSInfo>
void Android_FSGroupController<T>::MediationSetup() {
  auto scope = FDS::Flow(kLayer, kModule, Title("Setup "), [this] {
    return Format("adtype={0} id={1} layoutCount={2} pause={3} comeback={4}", this->Adtype(), this->Id(),
                  LayoutCount(layoutGroup_), pauseGameplay_, enableAdComeback_);
  });
  // A repeated set-up keeps the existing logic and its subscriptions. The logic is stored before
  // it attaches, because a posted step looks it up through androidLogic_ and drops its event when
  // that is null.
  if (!androidLogic_) {
    androidLogic_ = std::make_unique<Logic>(*this);
    androidLogic_->AttachForAdInstance();
  }
  FDS::Log(kLayer, kModule, Title("Setup.OK "), [this] {
    return Format("logicCreated={0} hasInstance={1}", androidLogic_ != nullptr,
                  androidLogic_ && androidLogic_->HasAdInstance());
  });
}

template <class T>
  requires std::derived_from<T, Android_FSInfo>
void Android_FSGroupController<T>::API_N_RequestAd() {
  auto scope = FDS::Flow(kLayer, kModule, Title("API.Request "),
                         [this] { return "adtype=" + this->Adtype() + " id=" + this->Id() + " mode=normal"; });
  FDS::Log(kLayer, kModule, Title("Call.Logic "), [] { return std::string("Android_FSLogic.RequestAd()"); });
  if (androidLogic_) androidLogic_->RequestAd();
}

template <class T>
  requires std::derived_from<T, Android_FSInfo>
bool Android_FSGroupController<T>::API_N_GetAdReady() const {
  // False before the set-up, and again after a destroy until a new request has built and loaded
  // another instance.
  return androidLogic_ && androidLogic_->GetAdReady();
}

template <class T>
  requires std::derived_from<T, Android_FSInfo>
void Android_FSGroupController<T>::API_N_Show() {
  auto scope = FDS::Flow(kLayer, kModule, Title("API.Show "), [this] {
    return "adtype=" + this->Adtype() + " id=" + this->Id() + " pos=" + this->Metric().lastPos + " mode=normal";
  });
  FDS::Log(kLayer, kModule, Title("Call.Logic "), [] { return std::string("Android_FSLogic.Show()"); });
  if (androidLogic_) {
    androidLogic_->Show();
  } else {
    // The base never shows before its set-up; should it, the gate it armed still closes.
    this->OnAdDisplayFailedEvent(std::string(), "Show failed: no native logic", true, kShowNotSentErrorCode);
  }
}

template <class T>
  requires std::derived_from<T, Android_FSInfo>
void Android_FSGroupController<T>::API_N_DestroyAd() {
  auto scope = FDS::Flow(kLayer, kModule, Title("API.Destroy "),
                         [this] { return "adtype=" + this->Adtype() + " id=" + this->Id() + " mode=normal"; });
  FDS::Log(kLayer, kModule, Title("Call.Logic "), [] { return std::string("Android_FSLogic.DestroyAd()"); });
  // Only the SDK instance goes; the logic object stays, so a later request can build a new
  // instance.
  if (androidLogic_) androidLogic_->DestroyAd();
}

template <class T>
  requires std::derived_from<T, Android_FSInfo>
std::string Android_FSGroupController<T>::GetDebugInfo() const {
  std::string s = FS_GroupControllerBase<T>::GetDebugInfo();
  s += "\n=== Android FS Extra ===";
  s += Format("\nlogicCreated: {0}", androidLogic_ != nullptr);
  s += Format("\nLayouts: {0}", LayoutCount(layoutGroup_));
  s += Format("\nPauseGameplay: {0}", pauseGameplay_);
  s += Format("\nEnableAdComeback: {0}", enableAdComeback_);
  // An absent list was turned into an empty one in the constructor, so both print as "(empty)".
  if (adTimes_.empty()) {
    s += "\nAdTimes: (empty)";
  } else {
    s += "\nAdTimes: [";
    for (std::size_t i = 0; i < adTimes_.size(); ++i) s += (i > 0 ? "," : "") + std::to_string(adTimes_[i]);
    s += "]";
  }
  if (androidLogic_) {
    s += Format("\nLogic.GetAdReady(): {0}", SafeQuery([this] { return androidLogic_->GetAdReady(); }));
    s += Format("\nHasAdInstance: {0}", androidLogic_->HasAdInstance());
  }
  return s;
}

// ---- Logic ----

template <class T>
Android_FSLogic<T>::Android_FSLogic(Controller& core) : core(core), idKey(core.Id()) {
  // Only creates the instance. Handlers are attached by the owner, once it has stored this object.
  CreateInstance();
}

template <class T>
std::vector<std::string> Android_FSLogic<T>::LayoutNames() const {
  std::vector<std::string> names;
  if (core.LayoutGroup())
    for (const LayoutConfig& layout : core.LayoutGroup()->Layouts()) names.push_back(layout.Layout());
  return names;
}

template <class T>
void Android_FSLogic<T>::CreateInstance() {
  ad = std::make_unique<FSInstance>(std::vector<std::string>{idKey}, core.LayoutGroup(), core.PauseGameplay(),
                                    core.EnableAdComeback(), std::string());
  ++generation_;
  // The new instance has no handlers yet; leaving this true would make AttachForAdInstance return
  // early and its events would go unheard.
  attached_ = false;
  FDS::Log(kLayer, kApiModule, core.Title("Create.Instance "), [this] {
    return Format("adtype={0} id={1} layoutNames={2} pause={3} comeback={4}", core.Adtype(), idKey,
                  Controller::FormatLayouts(LayoutNames()), core.PauseGameplay(), core.EnableAdComeback());
  });
}

template <class T>
void Android_FSLogic<T>::AttachForAdInstance() {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("Attach "),
                         [this] { return "adtype=" + core.Adtype() + " id=" + idKey; });
  if (idKey.empty()) {
    FDS::Warn(kLayer, kModule, core.Title("Attach.Fail "), [] { return std::string("reason=idKey_empty"); });
    return;
  }
  if (!ad) {
    FDS::Warn(kLayer, kModule, core.Title("Attach.Fail "), [] { return std::string("reason=ad_null"); });
    return;
  }
  // Attaching twice to one instance would deliver every event twice, and a rewarded close could
  // then be handled twice.
  if (attached_) return;
  attached_ = true;
  subscriptions_.Clear();

  // Each handler runs on the Java side's thread: it copies, then posts. The step finds the group
  // through a weak reference and drops a callback of an instance destroyed since.
  engine::WeakRef<Controller> group(&core);
  const std::uint64_t generation = generation_;
  const auto post = [group, generation](auto step) {
    MainThreadDispatcher::EnqueueCallback([group, generation, step = std::move(step)]() mutable {
      // Checked when the step runs, not when it is posted, because the group or the instance can
      // go away while the step waits in the queue.
      Controller* c = group.get();
      if (!c || !c->androidLogic_ || c->androidLogic_->generation_ != generation) return;
      step(*c);
    });
  };
  // Returns the flow's scope. Each step keeps it in a local, so the flow stays open while the
  // group handles the event.
  const auto flow = [](Controller& c, std::string_view title, const std::string& message) {
    return FDS::FlowNew(kLayer, kApiModule, c.Title(title), [&] { return message; });
  };
  // Holds a copy of the id instead of reaching for the member, since a queued step can outlive the
  // logic.
  const auto message = [key = idKey](Controller& c, const std::string& adapter) {
    return "adtype=" + c.Adtype() + " id=" + key + " adapter=" + adapter;
  };
  FSInstance::Events& events = ad->events();

  subscriptions_ += events.OnAdLoadedEvent.Subscribe([=](const AndroidSDK::AdInfo* info) {
    std::string summary = info ? info->GetInfo() : std::string();
    post([=, adapter = AdapterOf(info)](Controller& c) {
      auto s = flow(c, "CB.Loaded ", message(c, adapter));
      c.OnAdLoadedEvent(summary, adapter);
    });
  });
  // The id is captured under its own name because using idKey inside would capture this. The inner
  // capture copies the code and the optional error, although the handler receives the error by
  // reference.
  subscriptions_ += events.OnAdLoadFailedEvent.Subscribe(
      [=, key = idKey](const std::optional<std::string>&, std::int32_t code, const std::optional<std::string>& error) {
        post([=](Controller& c) {
          auto s = flow(c, "CB.LoadFailed ",
                        Format("adtype={0} id={1} errNull={2}", c.Adtype(), key, !error.has_value()));
          c.OnAdLoadFailedEvent(code, error ? *error : std::string("LoadFailed (null)"));
        });
      });
  subscriptions_ += events.OnAdDisplayedEvent.Subscribe([=](const AndroidSDK::AdInfo* info) {
    post([=, adapter = AdapterOf(info)](Controller& c) {
      auto s = flow(c, "CB.Displayed ", message(c, adapter));
      c.OnAdDisplayedEvent(adapter);
    });
  });
  subscriptions_ += events.OnAdClicked.Subscribe([=](const AndroidSDK::AdInfo* info) {
    post([=, adapter = AdapterOf(info)](Controller& c) {
      auto s = flow(c, "CB.Clicked ", message(c, adapter));
      c.OnAdClickedEvent(adapter);
    });
  });
  subscriptions_ += events.OnPaidAdImpressionEvent.Subscribe(
      [=](const AndroidSDK::AdInfo* info, const AndroidSDK::AdValue* value) {
        post([=, adapter = AdapterOf(info), paid = CopyOf(value)](Controller& c) {
          auto s = flow(c, "CB.Paid ", message(c, adapter));
          c.OnAdRevenuePaidEvent(paid.revenue, paid.currencyCode, adapter);
        });
      });
  subscriptions_ += events.OnAdHiddenEvent.Subscribe([=](const AndroidSDK::AdInfo* info) {
    std::string summary = info ? info->GetInfo() : std::string();
    post([=, adapter = AdapterOf(info)](Controller& c) {
      auto s = flow(c, "CB.Hidden ", message(c, adapter));
      // The native SDK reports no reward: the close of a show that was still armed grants it.
      const bool armed = c.IsAwaitingTerminalShowCallback();
      // The armed state is read before this call, because the close it reports ends the show that
      // the state describes.
      c.OnAdHiddenEvent(adapter, true);
      // The reward follows the hidden event. Interstitial units get none, nor does a close that
      // arrives with no show armed.
      if (armed && c.Info().IsRewarded()) c.OnAdReceivedRewardEvent(summary);
    });
  });
  FDS::Log(kLayer, kModule, core.Title("Attach.OK "), [this] { return "id=" + idKey; });
}

template <class T>
void Android_FSLogic<T>::RequestAd() {
  auto scope = FDS::Flow(kLayer, kApiModule, core.Title("SDK.Load "), [this] {
    return "adtype=" + core.Adtype() + " id=" + idKey + " call=FSInstance.LoadAd()";
  });
  // A clean-up (the budget used up, a forced re-initialisation) dropped the instance; a load without
  // one would leave the group loading for ever.
  if (!ad) {
    // The order matters: attaching needs an instance, and the handlers must be in place before
    // LoadAd or its result could be missed.
    CreateInstance();
    AttachForAdInstance();
  }
  ad->LoadAd();
}

// Ends a show that never reached the SDK. No display-failure event is subscribed above, so the
// logic reports display failures only from here.
template <class T>
void Android_FSLogic<T>::FailShow(std::string reason) {
  // Logs first, because the next line moves reason away.
  FDS::Warn(kLayer, kApiModule, core.Title("SDK.Show.Fail "), [&] { return "adtype=" + core.Adtype() + " " + reason; });
  core.OnAdDisplayFailedEvent(core.Metric().lastLoadedInfo, std::move(reason), true, Controller::kShowNotSentErrorCode);
}

template <class T>
void Android_FSLogic<T>::Show() {
  auto scope = FDS::Flow(kLayer, kApiModule, core.Title("SDK.Show "), [this] {
    return "adtype=" + core.Adtype() + " id=" + idKey + " call=FSInstance.ShowAd()";
  });
  // Nothing would ever close a show that did not reach the SDK: it ends here as failed.
  if (!ad) return FailShow("reason=ad_null");
  // A false return means that no hidden event will follow. On true, the group waits for the SDK's
  // events.
  if (!ad->ShowAd()) FailShow("reason=no_layout");
}

template <class T>
void Android_FSLogic<T>::DestroyAd() {
  auto scope = FDS::Flow(kLayer, kApiModule, core.Title("SDK.Destroy "), [this] {
    return "adtype=" + core.Adtype() + " id=" + idKey + " call=FSInstance.DestroyAd()";
  });
  if (ad) ad->DestroyAd();
  ad.reset();
  subscriptions_.Clear();
  attached_ = false;
  // Clearing the subscriptions stops new events only. Steps already in the queue are dropped
  // because their generation no longer matches.
  ++generation_;
}

template <class T>
bool Android_FSLogic<T>::GetAdReady() const {
  return ad && ad->IsReady();
}

// The template bodies live in this source file, so each info type needs its controller and its
// logic instantiated here; another type would compile elsewhere but fail to link.
template class Android_FSGroupController<Android_RWInfo>;
template class Android_FSGroupController<Android_FAInfo>;
template class Android_FSLogic<Android_RWInfo>;
template class Android_FSLogic<Android_FAInfo>;

}  // namespace tarn
