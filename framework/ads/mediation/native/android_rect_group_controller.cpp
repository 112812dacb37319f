/*
 * Passes a group's load, show, hide, expand and destroy calls on to one native view instance and
 * brings that instance's events back to the group. The controller is a thin layer: once its logic
 * object exists, the API_ methods forward to it and otherwise only warn. The logic owns the
 * instance, its subscriptions, the last pop-up rectangle and a generation number. CreateAndLoad
 * builds, binds and then loads, in that order. Event handlers post steps that carry the
 * generation, and the On methods ignore a step whose number is no longer current. DestroyAd resets
 * this state, so the next CreateAndLoad starts afresh.
 */
#include "framework/ads/mediation/native/android_rect_group_controller.h"

#include <type_traits>
#include <utility>

#include "engine/core/object.h"
#include "engine/text/format.h"
#include "framework/common/main_thread_dispatcher.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::group;
constexpr Module kModule = Module::rect_group;
constexpr Module kApiModule = Module::android_api_rect;

// A null info and an absent adapter both give an empty string. The result is a copy, so it can
// travel in a posted step after info is gone.
std::string AdapterOf(const AndroidSDK::AdInfo* info) {
  return info && info->mediationAdapter ? *info->mediationAdapter : std::string();
}

// GetInfo may throw, and this runs inside the SDK's callback, before the step is posted. Letting
// the exception out would lose the loaded event as well; with the catch, the load is still
// reported with an empty summary.
std::string SummaryOf(const AndroidSDK::AdInfo* info) {
  if (!info) return {};
  try {
    return info->GetInfo();
  } catch (...) {
    return {};
  }
}

}  // namespace

// ---- Controller ----

template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
Android_RectGroupController<T>::Android_RectGroupController(T info, std::string adtype, std::string groupName,
                                                            std::string mediation)
    : Rect_GroupControllerBase<T>(std::move(info), std::move(adtype), std::move(groupName), std::move(mediation)) {
  // Read through Info() because the info parameter has already been moved into the base.
  this->set_DisablePostInitReload(this->Info().DisablePostInitReload());
}

// Defined outside the class, where Android_RectLogic is a complete type; the unique_ptr member
// needs that to delete it.
template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
Android_RectGroupController<T>::~Android_RectGroupController() = default;

// The warning names the refused operation, for example "API_Show logic_null=true". Callers must
// not touch androidLogic_ when this returns false.
template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
bool Android_RectGroupController<T>::HasLogic(std::string_view operation) const {
  if (androidLogic_) return true;
  FDS::Warn(kLayer, kModule, this->Title("Guard "),
            [operation] { return std::string(operation) + " logic_null=true"; });
  return false;
}

template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
void Android_RectGroupController<T>::MediationSetup() {
  auto scope = FDS::Flow(kLayer, kModule, this->Title("Group.MediationSetup "), [this] {
    return Format("adtype={0} id={1} logicCreated={2}", this->Adtype(), this->Id(), androidLogic_ != nullptr);
  });
  // Kept when it exists: Rect_PuUpdatePos may have built the logic earlier, and a new one would
  // forget the rectangle stored there.
  if (!androidLogic_) androidLogic_ = std::make_unique<Logic>(*this);
  FDS::Log(kLayer, kModule, this->Title("Group.MediationSetup "), [this] {
    return Format("logicCreated={0} attach={1}", androidLogic_ != nullptr, androidLogic_->GetAttachStateShort());
  });
}

template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
void Android_RectGroupController<T>::API_RequestAd() {
  auto scope = FDS::Flow(kLayer, kModule, this->Title("Group.API_RequestAd "),
                         [this] { return "adtype=" + this->Adtype() + " id=" + this->Id(); });
  if (HasLogic("API_RequestAd")) androidLogic_->CreateAndLoad();
}

template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
void Android_RectGroupController<T>::API_Show() {
  auto scope = FDS::Flow(kLayer, kModule, this->Title("Group.API_Show "),
                         [this] { return "adtype=" + this->Adtype() + " id=" + this->Id(); });
  if (HasLogic("API_Show")) androidLogic_->ShowAd();
}

template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
void Android_RectGroupController<T>::API_Hide() {
  auto scope = FDS::Flow(kLayer, kModule, this->Title("Group.API_Hide "),
                         [this] { return "adtype=" + this->Adtype() + " id=" + this->Id(); });
  if (HasLogic("API_Hide")) androidLogic_->HideAd();
}

template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
bool Android_RectGroupController<T>::API_Expand(bool enableClick) {
  auto scope = FDS::Flow(kLayer, kModule, this->Title("Group.API_Expand "), [this, enableClick] {
    return Format("adtype={0} id={1} enableClick={2}", this->Adtype(), this->Id(), enableClick);
  });
  // False covers three cases: no logic, no instance, and an instance that refuses to expand.
  return HasLogic("API_Expand") && androidLogic_->ExpandAd(enableClick);
}

template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
void Android_RectGroupController<T>::API_DestroyAd() {
  auto scope = FDS::Flow(kLayer, kModule, this->Title("Group.API_DestroyAd "),
                         [this] { return "adtype=" + this->Adtype() + " id=" + this->Id(); });
  if (HasLogic("API_DestroyAd")) androidLogic_->DestroyAd();
}

template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
void Android_RectGroupController<T>::Rect_PuUpdatePos(float xDp, float yDp, float width, float height) {
  const auto message = [&] {
    return Format("adtype={0} x={1:0.##} y={2:0.##} w={3:0.##} h={4:0.##}", this->Adtype(), xDp, yDp, width, height);
  };
  auto scope = FDS::Flow(kLayer, kModule, this->Title("Group.PU_UpdatePos "), message);
  // The game may place its pop-up before the group starts; the logic keeps the rectangle until then.
  if (!androidLogic_) androidLogic_ = std::make_unique<Logic>(*this);
  androidLogic_->UpdatePUPosition(xDp, yDp, width, height);
}

// The layout check comes first, so its reason and detail are the ones reported when the base would
// refuse too. With no logic yet, the base decides alone.
template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
bool Android_RectGroupController<T>::TryValidateShowBeforeApi(std::string_view pos, bool isActivateFlow,
                                                              TrackingReason& reason, std::string& detail) {
  if (androidLogic_ && !androidLogic_->TryValidatePopupLayoutBeforeShow(reason, detail)) return false;
  return Rect_GroupControllerBase<T>::TryValidateShowBeforeApi(pos, isActivateFlow, reason, detail);
}

// Adds to the base's text. The attach, idKey and instance lines appear only once the logic exists,
// and the tests match these labels and their order.
template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
std::string Android_RectGroupController<T>::GetDebugInfo() const {
  std::string s = Rect_GroupControllerBase<T>::GetDebugInfo();
  s += "\n=== Android Rect Extra ===";
  s += Format("\nlogicCreated: {0}", androidLogic_ != nullptr);
  if (androidLogic_) {
    s += "\nattach: " + androidLogic_->GetAttachStateShort();
    s += "\nidKey: " + androidLogic_->GetIdKeySafe();
    s += Format("\nhasAdInstance: {0}", androidLogic_->HasAdInstance());
    s += "\nadInstance: " + androidLogic_->GetAdInstanceStateShort();
  }
  return s;
}

// ---- Logic ----

template <class T>
Android_RectLogic<T>::Android_RectLogic(Controller& core) : core(core), idKey(core.Id()) {}

// Reports one refusal twice: message goes through the group's own log at the given level, guard
// goes to the flow log. There, only Error stays an error; every other level becomes a warning. The
// void methods return this call directly to leave early.
template <class T>
void Android_RectLogic<T>::Guard(std::string_view message, LogLevel level, std::string_view guard) const {
  core.Message([message] { return std::string(message); }, level);
  const auto text = [guard] { return std::string(guard); };
  if (level == LogLevel::Error) {
    FDS::Error(kLayer, kModule, core.Title("Guard "), text);
  } else {
    FDS::Warn(kLayer, kModule, core.Title("Guard "), text);
  }
}

template <class T>
std::string Android_RectLogic<T>::EventMessage() const {
  return "adtype=" + core.Adtype() + " id=" + idKey;
}

template <class T>
void Android_RectLogic<T>::CreateAndLoad() {
  auto scope = FDS::Flow(kLayer, kApiModule, core.Title("SDK.CreateAndLoad "),
                         [this] { return Format("adtype={0} id={1} hasAd={2}", core.Adtype(), idKey, ad != nullptr); });
  // Stops before anything is built, so a group with an empty id gets no instance from here.
  if (idKey.empty()) return Guard("CreateAndLoad fail. idKey empty", LogLevel::Warning, "id_empty=true");
  core.Message([] { return std::string("CreateAndLoad"); }, LogLevel::Info);
  // The instance must exist before its events can be bound, and binding comes before LoadAd so
  // that no answer is missed. On a reload both steps leave the live instance as it is.
  CreateAdInstanceIfNeeded();
  ListenToAdEvents();
  // Stops a pop-up whose record disables reloads once its instance has answered a load, whether
  // with success or failure. A fresh instance passes because hasFirstLoadResolved is still false,
  // and so does a second call made while the first load is unanswered.
  if (ShouldBlockPostInitPopupReload()) {
    FDS::Log(kLayer, kApiModule, core.Title("SDK.RequestBlocked "),
             [this] { return EventMessage() + " reason=DisablePostInitReload"; });
    return;
  }
  // Null when the record gave no instance; the error has been logged by then.
  if (ad) ad->LoadAd();
}

template <class T>
void Android_RectLogic<T>::CreateAdInstanceIfNeeded() {
  // A live instance is reused, so generation_ and the flags below change only when a new one is
  // built.
  if (ad) return;
  auto scope = FDS::Flow(kLayer, kApiModule, core.Title("CreateAdInstance "), [this] { return EventMessage(); });
  ad = core.Info().CreateAdInstance();
  // Gives each instance its own number. The first gets 1, DestroyAd moves the count to 2 and the
  // next instance gets 3, so a step posted with 1 can't be taken for one of the new instance.
  ++generation_;
  // With isAttached left true, ListenToAdEvents would skip the new instance and its events would
  // never arrive.
  isAttached = false;
  hasFirstLoadResolved = false;
  if (!ad) {
    FDS::Error(kLayer, kModule, core.Title("Result "), [] { return std::string("RectAdInstance null"); });
    return;
  }
  // A new instance starts at the rectangle the game last gave, not at zero.
  if (popupLayoutUpdated) ad->PU_UpdatePos(popupLayoutXDp, popupLayoutYDp, popupLayoutWidthDp, popupLayoutHeightDp);
  FDS::Log(kLayer, kModule, core.Title("Result "),
           [] { return std::string("instance=") + RectAdInstance::ClassName(); });
}

template <class T>
void Android_RectLogic<T>::ListenToAdEvents() {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("Attach "), [this] { return EventMessage(); });
  // The bindings last as long as the instance, so an ordinary reload also ends here, with a
  // warning. Binding again would gain nothing.
  if (isAttached) {
    core.Message([] { return std::string("ListenToAdEvents skip. Already attached"); }, LogLevel::Warning);
    FDS::Warn(kLayer, kModule, core.Title("Guard "), [] { return std::string("already_attached=true"); });
    return;
  }
  // CreateAndLoad has already refused an empty id; this check serves direct calls, as the method
  // is public.
  if (idKey.empty()) return Guard("ListenToAdEvents fail. idKey empty", LogLevel::Warning, "id_empty=true");
  if (!ad) return Guard("ListenToAdEvents fail. RectAdInstance null", LogLevel::Error, "ad_null=true");
  isAttached = true;
  subscriptions_.Clear();

  // Each handler runs on the Java side's thread: it copies, then posts. The step finds the group
  // through a weak reference; the logic drops a callback of an instance destroyed since.
  engine::WeakRef<Controller> group(&core);
  // Copied to a local so that the handlers capture the value. Naming generation_ inside them would
  // capture this instead, read the member on another thread and yield the number current at that
  // moment, not that of the instance being bound.
  const std::uint64_t generation = generation_;
  // The step looks the logic up through the controller when it runs instead of capturing it,
  // because the weak reference guards only the controller.
  const auto post = [group](auto step) {
    MainThreadDispatcher::EnqueueCallback([group, step = std::move(step)]() mutable {
      Controller* c = group.get();
      if (c && c->androidLogic_) step(*c->androidLogic_);
    });
  };
  RectAdInstance::Events& events = ad->events();
  // The captures with initializers are evaluated here, on the calling thread, while info is still
  // valid. The posted step owns plain strings and never sees the pointer.
  subscriptions_ += events.OnAdLoadedEvent.Subscribe([=](const AndroidSDK::AdInfo* info) {
    post([generation, summary = SummaryOf(info), adapter = AdapterOf(info)](Android_RectLogic& logic) {
      logic.OnLoaded(generation, summary, adapter);
    });
  });
  // The first argument is ignored; the code and the optional message are copied into the step.
  subscriptions_ += events.OnAdLoadFailedEvent.Subscribe(
      [=](const std::optional<std::string>&, std::int32_t code, const std::optional<std::string>& message) {
        post([generation, code, message](Android_RectLogic& logic) { logic.OnLoadFailed(generation, code, message); });
      });
  subscriptions_ += events.OnAdClickCloseButtonEvent.Subscribe([=](const AndroidSDK::AdInfo*) {
    post([generation](Android_RectLogic& logic) { logic.OnClickClose(generation); });
  });
  subscriptions_ += events.OnAdClicked.Subscribe([=](const AndroidSDK::AdInfo* info) {
    post([generation, adapter = AdapterOf(info)](Android_RectLogic& logic) { logic.OnClicked(generation, adapter); });
  });
  subscriptions_ += events.OnPaidAdImpressionEvent.Subscribe(
      [=](const AndroidSDK::AdInfo* info, const AndroidSDK::AdValue* value) {
        // The amount comes in millionths: 2500000 becomes 2.5. A null value counts as zero
        // revenue, and the event is still passed on.
        const double revenue = value ? value->revenueMicros / 1000000.0 : 0.0;
        // A null value, an absent code and an empty code all fall back to USD. Only the label is
        // filled in; the amount is not converted.
        std::string currency = value && value->currencyCode && !value->currencyCode->empty()
                                   ? *value->currencyCode
                                   : std::string("USD");
        post([generation, revenue, currency = std::move(currency), adapter = AdapterOf(info)](Android_RectLogic& logic) {
          logic.OnPaid(generation, revenue, currency, adapter);
        });
      });
  core.Message([this] { return "ListenToAdEvents success. id=" + idKey; }, LogLevel::Info);
  FDS::Log(kLayer, kModule, core.Title("Result "), [] { return std::string("attach_success=true"); });
}

template <class T>
void Android_RectLogic<T>::OnLoaded(std::uint64_t generation, std::string summary, std::string adapter) {
  // False when there is no instance or when the step belongs to an earlier one. Each On method
  // starts with this test, before it changes any state.
  if (!Current(generation)) return;
  auto scope = FDS::FlowNew(kLayer, kApiModule, core.Title("Evt.Loaded "), [this] { return EventMessage(); });
  // Set before the group is told, so if the group answers by asking for another load, the reload
  // rule already sees this one as resolved.
  hasFirstLoadResolved = true;
  core.OnAdLoadedEvent(std::move(summary), std::move(adapter));
}

template <class T>
void Android_RectLogic<T>::OnLoadFailed(std::uint64_t generation, std::int32_t code,
                                        std::optional<std::string> message) {
  if (!Current(generation)) return;
  auto scope = FDS::FlowNew(kLayer, kApiModule, core.Title("Evt.LoadFailed "), [this] { return EventMessage(); });
  // Must be worked out before the next line sets the flag; afterwards the test for a first failure
  // could no longer be true.
  const bool destroy = IsPopupFirstLoadFailDestroyCase();
  hasFirstLoadResolved = true;
  // The group learns of the failure while the instance still exists; the teardown follows.
  core.OnAdLoadFailedEvent(code, std::move(message));
  if (!destroy) return;
  FDS::Log(kLayer, kApiModule, core.Title("Popup.DestroyAfterFirstFail "),
           [this] { return EventMessage() + " reason=DisablePostInitReload"; });
  // Also clears hasFirstLoadResolved, so a later request builds a new instance and is allowed to
  // load it.
  DestroyAd();
}

template <class T>
void Android_RectLogic<T>::OnClickClose(std::uint64_t generation) {
  if (!Current(generation)) return;
  auto scope = FDS::FlowNew(kLayer, kApiModule, core.Title("Evt.ClickClose "), [this] { return EventMessage(); });
  // Goes through the group and not straight to HideAd, so the group's showing state and its hidden
  // event follow the close button.
  core.Hide();
}

template <class T>
void Android_RectLogic<T>::OnClicked(std::uint64_t generation, std::string adapter) {
  if (!Current(generation)) return;
  auto scope = FDS::FlowNew(kLayer, kApiModule, core.Title("Evt.Clicked "), [this] { return EventMessage(); });
  core.OnAdClickedEvent(std::move(adapter));
}

template <class T>
void Android_RectLogic<T>::OnPaid(std::uint64_t generation, double revenue, std::string currency,
                                  std::string adapter) {
  // Revenue posted by an instance that has since been destroyed is dropped like the other events.
  if (!Current(generation)) return;
  auto scope = FDS::FlowNew(kLayer, kApiModule, core.Title("Evt.Paid "), [this] { return EventMessage(); });
  core.OnAdRevenuePaidEvent(revenue, std::move(currency), std::move(adapter));
}

template <class T>
void Android_RectLogic<T>::ShowAd() {
  auto scope = FDS::Flow(kLayer, kApiModule, core.Title("SDK.Show "),
                         [this] { return Format("adtype={0} id={1} hasAd={2}", core.Adtype(), idKey, ad != nullptr); });
  // Only a missing instance is refused here. The pop-up's layout is judged earlier, in
  // TryValidateShowBeforeApi.
  if (!ad) return Guard("ShowAd fail. RectAdInstance null", LogLevel::Warning, "ad_null=true");
  ad->ShowAd();
}

template <class T>
void Android_RectLogic<T>::HideAd() {
  auto scope = FDS::Flow(kLayer, kApiModule, core.Title("SDK.Hide "),
                         [this] { return Format("adtype={0} id={1} hasAd={2}", core.Adtype(), idKey, ad != nullptr); });
  if (!ad) return Guard("HideAd fail. RectAdInstance null", LogLevel::Warning, "ad_null=true");
  ad->HideAd();
}

template <class T>
bool Android_RectLogic<T>::ExpandAd(bool enableClick) {
  auto scope = FDS::Flow(kLayer, kApiModule, core.Title("SDK.Expand "),
                         [this] { return Format("adtype={0} id={1} hasAd={2}", core.Adtype(), idKey, ad != nullptr); });
  if (!ad) {
    Guard("ExpandAd fail. RectAdInstance null", LogLevel::Warning, "ad_null=true");
    return false;
  }
  return ad->ExpandAd(enableClick);
}

template <class T>
void Android_RectLogic<T>::DestroyAd() {
  auto scope = FDS::Flow(kLayer, kApiModule, core.Title("SDK.Destroy "),
                         [this] { return Format("adtype={0} id={1} hasAd={2}", core.Adtype(), idKey, ad != nullptr); });
  if (!ad) return Guard("DestroyAd skip. RectAdInstance null", LogLevel::Warning, "ad_null=true");
  // The instance moves to a local and the state is reset before it is told to go. Anything that
  // calls back in during its teardown finds no instance and no subscriptions, and the local keeps
  // it alive until the method ends.
  std::shared_ptr<RectAdInstance> dropped = std::move(ad);
  ad.reset();
  subscriptions_.Clear();
  isAttached = false;
  hasFirstLoadResolved = false;
  // Clearing subscriptions stops new events, but steps already in the main-thread queue would
  // still run. The new number makes them fail Current even after a replacement has been built. The
  // pop-up rectangle is left alone, as the next instance needs it.
  ++generation_;
  dropped->DestroyAd();
}

template <class T>
void Android_RectLogic<T>::UpdatePUPosition(float xDp, float yDp, float w, float h) {
  auto scope = FDS::Flow(kLayer, kApiModule, core.Title("SDK.UpdatePUPos "), [&] {
    return Format("adtype={0} x={1:0.##} y={2:0.##} w={3:0.##} h={4:0.##}", core.Adtype(), xDp, yDp, w, h);
  });
  // Stored without a check: a zero or negative size is kept and passed on here, and refused only
  // when the pop-up is about to show.
  popupLayoutUpdated = true;
  popupLayoutXDp = xDp;
  popupLayoutYDp = yDp;
  popupLayoutWidthDp = w;
  popupLayoutHeightDp = h;
  if (ad) ad->PU_UpdatePos(xDp, yDp, w, h);
}

template <class T>
bool Android_RectLogic<T>::TryValidatePopupLayoutBeforeShow(TrackingReason& reason, std::string& detail) const {
  // Both outputs are overwritten even on success, so the return value alone tells whether reason
  // means anything.
  reason = TrackingReason::Disabled;
  detail.clear();
  // Compares the exact record type, so the layout rules are compiled in for Android_PUInfo only.
  if constexpr (!std::is_same_v<T, Android_PUInfo>) {
    return true;
  } else {
    if (!popupLayoutUpdated) {
      reason = TrackingReason::UpdatePositionRequired;
      detail = "Popup layout has not been updated yet.";
      return false;
    }
    // Written as a negated comparison so that NaN is refused too; a test for <= 0 would let it
    // through.
    if (!(popupLayoutWidthDp > 0) || !(popupLayoutHeightDp > 0)) {
      reason = TrackingReason::InvalidLayoutSize;
      // Sizes are rounded to at most three decimals: 0 and 250.1256 give "w=0, h=250.126".
      detail = Format("Popup layout size invalid. w={0:0.###}, h={1:0.###}", popupLayoutWidthDp, popupLayoutHeightDp);
      return false;
    }
    return true;
  }
}

// For the other record types this is false whatever their DisablePostInitReload says, so both
// rules below concern pop-ups only.
template <class T>
bool Android_RectLogic<T>::IsPopupRecordWithoutReloads() const {
  if constexpr (std::is_same_v<T, Android_PUInfo>) {
    return core.Info().DisablePostInitReload();
  } else {
    return false;
  }
}

// Together with IsPopupFirstLoadFailDestroyCase this splits the life of a pop-up instance without
// reloads: before its first answer a failure destroys it, after that answer further loads are
// blocked. The two are never true together.
template <class T>
bool Android_RectLogic<T>::ShouldBlockPostInitPopupReload() const {
  return hasFirstLoadResolved && IsPopupRecordWithoutReloads();
}

template <class T>
bool Android_RectLogic<T>::IsPopupFirstLoadFailDestroyCase() const {
  return !hasFirstLoadResolved && IsPopupRecordWithoutReloads();
}

template <class T>
std::string Android_RectLogic<T>::GetIdKeySafe() const {
  return idKey.empty() ? std::string("(empty)") : idKey;
}

// Names the first missing link in the chain of id, instance and binding. Right after set-up, a
// group with an id reads "adNull".
template <class T>
std::string Android_RectLogic<T>::GetAttachStateShort() const {
  if (idKey.empty()) return "idEmpty";
  if (!ad) return "adNull";
  return isAttached ? "attached" : "notAttached";
}

template <class T>
std::string Android_RectLogic<T>::GetAdInstanceStateShort() const {
  return ad ? std::string(RectAdInstance::ClassName()) : std::string("null");
}

// The template bodies live in this source, and the header declares these instantiations extern.
// Another record type needs its lines in both places, or its users fail to link.
template class Android_RectGroupController<Android_BNInfo>;
template class Android_RectGroupController<Android_PUInfo>;
template class Android_RectGroupController<Android_CLInfo>;
template class Android_RectLogic<Android_BNInfo>;
template class Android_RectLogic<Android_PUInfo>;
template class Android_RectLogic<Android_CLInfo>;

}  // namespace tarn
