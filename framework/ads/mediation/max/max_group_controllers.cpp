/*
 * Carries ad requests from the group controllers to the MAX SDK and brings its callbacks back to
 * them. MediationSetup creates a controller's hub, and Attach_Once enters the controller in a
 * static route table and subscribes handlers for a unit id not yet subscribed. A handler copies
 * the SDK records and posts a step to the main thread; there the step looks the unit id up in the
 * table and calls the hub's On... method, which hands the event to the base controller. For views
 * the hub also turns a preset or a screen point into a position call, once the view is initialised
 * and loaded.
 */
#include "framework/ads/mediation/max/max_group_controllers.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/core/statics.h"
#include "engine/text/format.h"
#include "framework/ads/mediation/base/safe_query.h"
#include "framework/ads/mediation/base/view_placement.h"
#include "framework/common/main_thread_dispatcher.h"
#include "framework/tracking/net_tracking_system.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::group;
// Reported as the error code when a failure callback brings no error record. It is the lowest
// int32 value, so it stays distinct from a code of 0.
constexpr std::int32_t kNoErrorCode = std::numeric_limits<std::int32_t>::min();

// The controllers of one hub type by unit id, and the ids whose SDK events carry a handler of that
// type. Main thread only; emptied by an engine statics reset, as the SDK's handlers are.
template <class Controller>
struct Routes {
  // An id stays here after its controllers are gone, because the handlers stay subscribed too. A
  // later controller over the same id is then served by those handlers and subscribes nothing.
  std::set<std::string, std::less<>> attachedIds;
  // The transparent comparator lets Live search with a string_view without building a string. The
  // references are weak: the table owns no controller.
  std::map<std::string, std::vector<engine::WeakRef<Controller>>, std::less<>> controllers;

  // Built on first use and not deleted, so the table is still there for callbacks that arrive
  // during static destruction. The reset hook is registered in the same one-time initialiser, with
  // the type name in its key so that each controller type has its own.
  static Routes& Get() {
    static Routes* routes = [] {
      auto* r = new Routes();
      engine::Statics::OnReset(std::string("tarn.max_routes.") + typeid(Controller).name(), [] {
        // Both containers must go together with the SDK's handlers. If an id stayed in
        // attachedIds, the next Attach_Once for it would skip subscribing and its controllers
        // would hear nothing.
        Get().attachedIds.clear();
        Get().controllers.clear();
      });
      return r;
    }();
    return *routes;
  }

  // Adds the controller at the end of the id's list, creating the list when needed. A second call
  // with the same controller changes nothing, so a callback cannot reach it twice.
  void Enter(const std::string& id, Controller* controller) {
    auto& list = controllers[id];
    // Dead references are dropped on each entry; otherwise the list would grow every time a
    // controller is rebuilt over the same id.
    std::erase_if(list, [](const engine::WeakRef<Controller>& w) { return !w.alive(); });
    if (std::find(list.begin(), list.end(), controller) == list.end()) list.emplace_back(controller);
  }

  // The live controllers of the id whose hub exists, in the order they were entered.
  std::vector<Controller*> Live(std::string_view id) const {
    // The result holds raw pointers, so use it within the current main-thread step and do not keep
    // it: nothing here keeps a controller alive. An unknown id gives an empty list.
    std::vector<Controller*> out;
    auto it = controllers.find(id);
    if (it == controllers.end()) return out;
    for (const auto& w : it->second)
      if (Controller* c = w.get(); c && c->MaxLogic() && c->MaxLogic()->IsMine(id)) out.push_back(c);
    return out;
  }
};

// Which controller of a shared full-screen unit a callback concerns.
enum class Stage { Load, Show };

// The first controller in entry order whose state fits the stage wins. With A and B entered in
// that order and just B loading, a load result goes to B; if neither is loading it goes to A, so a
// late callback is still delivered. Null means that no live controller has the id.
template <class Controller>
Controller* FsTarget(std::string_view id, Stage stage) {
  const std::vector<Controller*> live = Routes<Controller>::Get().Live(id);
  for (Controller* c : live) {
    if (stage == Stage::Load ? c->IsLoading() : c->IsAwaitingTerminalShowCallback()) return c;
  }
  return live.empty() ? nullptr : live.front();
}

// A missing ad record reads as an empty string, so the steps below can report an event without
// testing the record first.
std::string NetOf(const std::optional<MaxAdCopy>& ad) { return ad ? ad->networkName : std::string(); }
std::string TextOf(const std::optional<MaxAdCopy>& ad) { return ad ? ad->text : std::string(); }


}  // namespace

// Must run inside the SDK's handler, while the record still exists. Null becomes nullopt, which
// keeps "no record" apart from a record with empty fields or zero revenue.
std::optional<MaxAdCopy> CopyOf(const platform::MaxAdInfo* info) {
  if (!info) return std::nullopt;
  return MaxAdCopy{info->NetworkName, info->ToString(), info->Revenue};
}

// The route lambdas choose between the two overloads by record type, so an error pointer yields an
// error copy without a separate handler.
std::optional<MaxErrorCopy> CopyOf(const platform::MaxErrorInfo* error) {
  if (!error) return std::nullopt;
  return MaxErrorCopy{error->Code, error->ToString()};
}

// ---- Full-screen controller ----

#define TARN_MAX_FS_TEMPLATE                                                                    \
  template <class T, class API>                                                                 \
    requires std::derived_from<T, InfoBase> && std::derived_from<API, IMax_FSAccessAPI> && \
             std::default_initializable<API>

TARN_MAX_FS_TEMPLATE
Max_FSGroupController<T, API>::Max_FSGroupController(T info, std::string format, std::string groupName,
                                                     std::string mediation)
    : FS_GroupControllerBase<T>(std::move(info), std::move(format), std::move(groupName), std::move(mediation)) {}

// Defined here because deleting maxLogic_ needs the full hub type, which is just forward-declared
// where the controller class is written. The SDK handlers stay subscribed; they hold the unit id
// and not the controller.
TARN_MAX_FS_TEMPLATE
Max_FSGroupController<T, API>::~Max_FSGroupController() = default;

TARN_MAX_FS_TEMPLATE
std::string Max_FSGroupController<T, API>::Title(std::string_view prefix) const {
  // With the log off no string is built, so callers can pass Title(...) unconditionally.
  if (!FDS::Enabled()) return {};
  return std::string(prefix) + this->GroupName();
}

// Can be called again: an existing hub is kept. That also holds when Attach_Once returned early,
// so a second call does not try to attach again.
TARN_MAX_FS_TEMPLATE
void Max_FSGroupController<T, API>::MediationSetup() {
  auto scope = FDS::Flow(kLayer, Module::fs_group, Title("Setup "), [this] {
    return "adtype=" + this->Adtype() + " id=" + this->Id() + " mediation=" + this->Mediation();
  });
  if (!maxLogic_) {
    // The hub is stored before it attaches. Routed steps reach the controller through maxLogic_,
    // and Live leaves out a controller whose hub is still null.
    maxLogic_ = std::make_unique<Logic>(*this, maxApi_);
    maxLogic_->Attach_Once();
  }
  FDS::Log(kLayer, Module::fs_group, Title("Setup.OK "), [this] {
    return Format("logicCreated={0} attached={1}", maxLogic_ != nullptr, maxLogic_ && maxLogic_->IsAttached());
  });
}

TARN_MAX_FS_TEMPLATE
void Max_FSGroupController<T, API>::API_N_RequestAd() {
  auto scope = FDS::Flow(kLayer, Module::fs_group, Title("API.Request "),
                         [this] { return "adtype=" + this->Adtype() + " id=" + this->Id() + " mode=normal"; });
  FDS::Log(kLayer, Module::fs_group, Title("Call.AccessAPI "), [] { return std::string("RequestAd(id)"); });
  // The answer does not come back from this call. It arrives later in OnLoaded or OnLoadFailed,
  // and on a shared unit IsLoading() decides which controller receives it.
  maxApi_.RequestAd(this->Id());
}

TARN_MAX_FS_TEMPLATE
bool Max_FSGroupController<T, API>::API_N_GetAdReady() const { return maxApi_.GetAdReady(this->Id()); }

TARN_MAX_FS_TEMPLATE
void Max_FSGroupController<T, API>::API_N_Show() {
  auto scope = FDS::Flow(kLayer, Module::fs_group, Title("API.Show "), [this] {
    return "adtype=" + this->Adtype() + " id=" + this->Id() + " pos=" + this->Metric().lastPos + " mode=normal";
  });
  FDS::Log(kLayer, Module::fs_group, Title("Call.AccessAPI "), [] { return std::string("Show(id)"); });
  // The outcome arrives through the Show-stage callbacks. When several controllers share the unit,
  // IsAwaitingTerminalShowCallback() is what leads them back to this one.
  maxApi_.Show(this->Id());
}

TARN_MAX_FS_TEMPLATE
void Max_FSGroupController<T, API>::API_N_DestroyAd() {
  // The suffix is guarded like Title itself, so the whole title stays empty while the log is off.
  FDS::Warn(kLayer, Module::fs_group, Title("API.Destroy ") + (FDS::Enabled() ? " failed" : ""),
            [] { return std::string("Max do not support DestroyAd API, Ad loaded maybe still exist"); });
}

TARN_MAX_FS_TEMPLATE
std::string Max_FSGroupController<T, API>::GetDebugInfo() const {
  std::string s = FS_GroupControllerBase<T>::GetDebugInfo();
  s += "\n=== Max FS Extra ===";
  s += Format("\nlogicCreated: {0}", maxLogic_ != nullptr);
  s += Format("\nAPI_GetAdReady(): {0}", SafeQuery([this] { return API_N_GetAdReady(); }));
  s += "\nAdUnitId: " + this->Id();
  // Before MediationSetup there is no hub to ask, so the line is left out and the rest of the
  // report still works.
  if (maxLogic_) s += Format("\nIsAttached: {0}", maxLogic_->IsAttached());
  return s;
}

// ---- Full-screen hub ----

template <class T, class API>
Max_FSLogic<T, API>::Max_FSLogic(Controller& core, IMax_FSAccessAPI& api) : core(core), api(api), idKey(core.Id()) {}

// Answers for the unit id and not for this hub: it is also true for a controller that skipped
// subscribing because another one had done it.
template <class T, class API>
bool Max_FSLogic<T, API>::IsAttached() const {
  return !idKey.empty() && Routes<Controller>::Get().attachedIds.contains(idKey);
}

template <class T, class API>
void Max_FSLogic<T, API>::Attach_Once() {
  auto scope = FDS::Flow(kLayer, Module::fs_group, core.Title("Attach.Once "),
                         [this] { return "adtype=" + core.Adtype() + " id=" + idKey; });
  // An empty id could match no callback, since IsMine rejects it. The controller is therefore not
  // entered and the id is not marked as attached.
  if (idKey.empty()) {
    FDS::Warn(kLayer, Module::fs_group, core.Title("Attach.Fail "), [] { return std::string("reason=idKey_empty"); });
    return;
  }
  Routes<Controller>& routes = Routes<Controller>::Get();
  // Entering comes before the already-attached test. A second controller over the same id returns
  // early below, and this entry is its one link to the callbacks.
  routes.Enter(idKey, &core);
  // insert(...).second is false when the id was present. For two controllers over one id, the
  // first inserts it and subscribes, and the second stops here. Subscribing again would post two
  // steps per callback, so one payment would be reported twice.
  if (!routes.attachedIds.insert(idKey).second) {
    FDS::Warn(kLayer, Module::fs_group, core.Title("Attach.Skip "),
              [this] { return "reason=already_attached id=" + idKey; });
    return;
  }
  // Each handler copies on the SDK's thread, then the route table picks the controller on the main
  // thread.
  // The handlers subscribed for this id hear every unit of the format; on the main thread they drop
  // the other units' callbacks, which that unit's own handlers take.
  const auto route = [key = idKey](Stage stage, auto step) {
    // The handler captures the id, the stage and the step by value, and not this. It can outlive
    // the hub that subscribed it and then serve other controllers of the same id.
    return [key, stage, step](std::string unitId, auto... records) {
      // One copy per record, in the SDK's argument order: a single ad or error for most events,
      // error then ad for a failed display.
      auto copies = std::make_tuple(CopyOf(records)...);
      // The controller is looked up inside the posted step and not in the handler. This keeps the
      // route table on the main thread, and a controller destroyed while the step was queued is
      // not called.
      MainThreadDispatcher::EnqueueCallback([key, stage, step, unitId = std::move(unitId), copies = std::move(copies)] {
        if (unitId != key) return;
        Controller* c = FsTarget<Controller>(unitId, stage);
        if (!c || !c->maxLogic_) return;
        // Unpacks the tuple into the step's trailing arguments, so the same wrapper serves steps
        // with one record and with two.
        std::apply([&](const auto&... args) { step(*c->maxLogic_, unitId, args...); }, copies);
      });
    };
  };
  // The stage must fit the event: load results are matched by IsLoading(), all the others by an
  // awaited show. With the wrong stage, a callback on a shared unit could reach a controller that
  // did not ask for it.
  api.SubLoaded(route(Stage::Load, [](Max_FSLogic& l, const std::string& id, const auto& ad) { l.OnLoaded(id, ad); }));
  api.SubLoadFailed(
      route(Stage::Load, [](Max_FSLogic& l, const std::string& id, const auto& e) { l.OnLoadFailed(id, e); }));
  api.SubDisplayed(route(Stage::Show, [](Max_FSLogic& l, const std::string& id, const auto& ad) { l.OnDisplayed(id, ad); }));
  api.SubClicked(route(Stage::Show, [](Max_FSLogic& l, const std::string& id, const auto& ad) { l.OnClicked(id, ad); }));
  api.SubRevenuePaid(route(Stage::Show, [](Max_FSLogic& l, const std::string& id, const auto& ad) { l.OnPaid(id, ad); }));
  api.SubHidden(route(Stage::Show, [](Max_FSLogic& l, const std::string& id, const auto& ad) { l.OnHidden(id, ad); }));
  api.SubDisplayFailed(route(Stage::Show, [](Max_FSLogic& l, const std::string& id, const auto& e, const auto& ad) {
    l.OnDisplayFailed(id, e, ad);
  }));
  // Written out by hand because no CopyOf takes a MaxReward. The reward record is not read; the
  // step receives just the ad copy.
  api.SubReceivedReward([key = idKey](std::string unitId, const platform::MaxReward*, const platform::MaxAdInfo* info) {
    std::optional<MaxAdCopy> ad = CopyOf(info);
    MainThreadDispatcher::EnqueueCallback([key, unitId = std::move(unitId), ad = std::move(ad)] {
      if (unitId != key) return;
      Controller* c = FsTarget<Controller>(unitId, Stage::Show);
      if (c && c->maxLogic_) c->maxLogic_->OnReward(unitId, ad);
    });
  });
  FDS::Log(kLayer, Module::fs_group, core.Title("Attach.OK "), [this] { return "id=" + idKey; });
}

namespace {

// The callers keep the returned scope in a local, so it lives until the controller's event method
// has returned.
template <class Logic, class Core>
FDS::FlowScope FsFlow(const Core& core, std::string_view title, const std::string& unitId,
                      const std::optional<MaxAdCopy>& ad) {
  return FDS::FlowNew(kLayer, Module::fs_group, core.Title(title),
                      [&] { return "adtype=" + core.Adtype() + " id=" + unitId + " net=" + NetOf(ad); });
}

// errNull tells a reader of the log that the code and text reported next are the fallbacks and not
// the SDK's own.
template <class Core>
FDS::FlowScope FsErrorFlow(const Core& core, std::string_view title, const std::string& unitId, bool errNull) {
  return FDS::FlowNew(kLayer, Module::fs_group, core.Title(title),
                      [&] { return Format("adtype={0} id={1} errNull={2}", core.Adtype(), unitId, errNull); });
}

}  // namespace

template <class T, class API>
void Max_FSLogic<T, API>::OnLoaded(const std::string& unitId, const std::optional<MaxAdCopy>& ad) {
  // The routed step has already compared the id. The test is repeated in each On... method because
  // they are public and can be called directly.
  if (!IsMine(unitId)) return;
  auto scope = FsFlow<Max_FSLogic>(core, "CB.Loaded ", unitId, ad);
  // A missing ad record does not cancel the event: the load is still reported, with empty text and
  // network name.
  core.OnAdLoadedEvent(TextOf(ad), NetOf(ad));
}

template <class T, class API>
void Max_FSLogic<T, API>::OnLoadFailed(const std::string& unitId, const std::optional<MaxErrorCopy>& error) {
  if (!IsMine(unitId)) return;
  auto scope = FsErrorFlow(core, "CB.LoadFailed ", unitId, !error);
  // The controller must hear of the failure even without a record, or it would go on waiting for a
  // result. Code and text fall back together.
  core.OnAdLoadFailedEvent(error ? error->code : kNoErrorCode,
                           error ? error->text : std::string("LoadFailed (error null)"));
}

template <class T, class API>
void Max_FSLogic<T, API>::OnDisplayed(const std::string& unitId, const std::optional<MaxAdCopy>& ad) {
  if (!IsMine(unitId)) return;
  auto scope = FsFlow<Max_FSLogic>(core, "CB.Displayed ", unitId, ad);
  core.OnAdDisplayedEvent(TextOf(ad));
}

template <class T, class API>
void Max_FSLogic<T, API>::OnClicked(const std::string& unitId, const std::optional<MaxAdCopy>& ad) {
  if (!IsMine(unitId)) return;
  auto scope = FsFlow<Max_FSLogic>(core, "CB.Clicked ", unitId, ad);
  core.OnAdClickedEvent(NetOf(ad));
}

template <class T, class API>
void Max_FSLogic<T, API>::OnPaid(const std::string& unitId, const std::optional<MaxAdCopy>& ad) {
  if (!IsMine(unitId)) return;
  auto scope = FsFlow<Max_FSLogic>(core, "CB.Paid ", unitId, ad);
  // The currency is fixed, as MAX reports revenue in US dollars. A record with revenue 0.012 from
  // network N gives (0.012, "USD", "N"); without a record the call is (0.0, "USD", "").
  core.OnAdRevenuePaidEvent(ad ? ad->revenue : 0.0, "USD", NetOf(ad));
}

template <class T, class API>
void Max_FSLogic<T, API>::OnHidden(const std::string& unitId, const std::optional<MaxAdCopy>& ad) {
  if (!IsMine(unitId)) return;
  auto scope = FsFlow<Max_FSLogic>(core, "CB.Hidden ", unitId, ad);
  core.OnAdHiddenEvent(NetOf(ad), true);
}

template <class T, class API>
void Max_FSLogic<T, API>::OnDisplayFailed(const std::string& unitId, const std::optional<MaxErrorCopy>& error,
                                          const std::optional<MaxAdCopy>& ad) {
  if (!IsMine(unitId)) return;
  auto scope = FsErrorFlow(core, "CB.DisplayFailed ", unitId, !error);
  // The two records can be missing independently, so each has its own fallback. Mind the order: ad
  // text first, then the error text, with the code last, unlike OnAdLoadFailedEvent, where the
  // code comes first.
  core.OnAdDisplayFailedEvent(TextOf(ad), error ? error->text : std::string("ShowFailed (error null)"), true,
                              error ? error->code : kNoErrorCode);
}

template <class T, class API>
void Max_FSLogic<T, API>::OnReward(const std::string& unitId, const std::optional<MaxAdCopy>& ad) {
  if (!IsMine(unitId)) return;
  auto scope = FsFlow<Max_FSLogic>(core, "CB.Reward ", unitId, ad);
  // Passes on the ad's text alone; no reward amount reaches the controller from here.
  core.OnAdReceivedRewardEvent(TextOf(ad));
}

// ---- View controller ----

#define TARN_MAX_RECT_TEMPLATE                                                                    \
  template <class T, class API>                                                                   \
    requires std::derived_from<T, InfoBase> && std::derived_from<API, IMax_RectAccessAPI> && \
             std::default_initializable<API>

TARN_MAX_RECT_TEMPLATE
Max_RectGroupController<T, API>::Max_RectGroupController(T info, std::string format, std::string groupName,
                                                         std::string mediation)
    : Rect_GroupControllerBase<T>(std::move(info), std::move(format), std::move(groupName), std::move(mediation)) {}

TARN_MAX_RECT_TEMPLATE
Max_RectGroupController<T, API>::~Max_RectGroupController() = default;

TARN_MAX_RECT_TEMPLATE
engine::Vector2 Max_RectGroupController<T, API>::Rect_GetSize() const {
  // An exception from the adapter becomes the default vector, so a failed size query does not
  // spread into the layout code that asked.
  try {
    return maxApi_.GetSize(this->Id());
  } catch (...) {
    return engine::Vector2();
  }
}

TARN_MAX_RECT_TEMPLATE
void Max_RectGroupController<T, API>::Rect_UpdatePos(std::int32_t position) {
  // Without a hub the position is dropped, not stored. It has to be sent again after
  // MediationSetup.
  if (!maxLogic_) {
    FDS::Warn(kLayer, Module::rect_group, this->Title("Guard "),
              [] { return std::string("UpdatePos(preset) logic_null=true"); });
    return;
  }
  FDS::Log(kLayer, Module::rect_group, this->Title("Call "),
           [position] { return Format("UpdatePos(preset) pos={0}", platform::MaxViewPositionName(position)); });
  maxLogic_->UpdatePos(position);
}

TARN_MAX_RECT_TEMPLATE
void Max_RectGroupController<T, API>::Rect_UpdatePos(engine::GameObject* target, engine::Camera* camera) {
  // The hub is the one thing tested here; the target and the view's state are checked in the hub's
  // UpdatePos.
  if (!maxLogic_) {
    FDS::Warn(kLayer, Module::rect_group, this->Title("Guard "),
              [] { return std::string("UpdatePos(anchor) logic_null=true"); });
    return;
  }
  FDS::Log(kLayer, Module::rect_group, this->Title("Call "), [&] {
    return Format("UpdatePos(anchor) target={0} cam={1}", target != nullptr, camera != nullptr);
  });
  maxLogic_->UpdatePos(target, camera);
}

TARN_MAX_RECT_TEMPLATE
std::string Max_RectGroupController<T, API>::ResolveRequestTrackingTarget() const {
  // Chosen at compile time: any info type other than Max_BNInfo yields an empty target.
  if constexpr (std::is_same_v<T, Max_BNInfo>) {
    if (this->GetTrackingAdType() != GroupAdType::Banner) return {};
    const auto slot = static_cast<std::int32_t>(this->Info().Placement());
    // The info's placements count from 1 and BannerPlacement from 0. Slot 1 becomes 0 and slot 6
    // becomes 5, while 0 or 7 returns an empty string. The test must stay ahead of the
    // subtraction, so that no value outside 0 to 5 is cast.
    if (slot < 1 || slot > 6) return {};
    return std::string(NetTrackingSystem::BannerPlacementToken(static_cast<BannerPlacement>(slot - 1)));
  } else {
    return {};
  }
}

TARN_MAX_RECT_TEMPLATE
void Max_RectGroupController<T, API>::MediationSetup() {
  auto scope = FDS::Flow(kLayer, Module::rect_group, this->Title("Setup "),
                         [this] { return "adtype=" + this->Adtype() + " id=" + this->Id(); });
  if (!maxLogic_) {
    // As in the full-screen controller, the hub has to be in maxLogic_ before Attach_Once enters
    // the controller in the route table.
    maxLogic_ = std::make_unique<Logic>(*this, maxApi_);
    maxLogic_->Attach_Once();
  }
  FDS::Log(kLayer, Module::rect_group, this->Title("Result "),
           [this] { return Format("logicCreated={0}", maxLogic_ != nullptr); });
}

TARN_MAX_RECT_TEMPLATE
void Max_RectGroupController<T, API>::API_RequestAd() {
  // The branch not taken is discarded at compile time, so the call with a placement is compiled
  // for the banner pair alone and other adapters need not offer it.
  if constexpr (std::is_same_v<T, Max_BNInfo> && std::is_same_v<API, Max_BNAccessAPI>) {
    FDS::Log(kLayer, Module::rect_group, this->Title("Call "), [this] {
      return Format("MAX.RequestBanner id={0} placement={1}", this->Id(), ToString(this->Info().Placement()));
    });
    maxApi_.RequestAd(this->Id(), this->Info().Placement());
  } else {
    FDS::Log(kLayer, Module::rect_group, this->Title("Call "), [this] { return "MAX.RequestAd id=" + this->Id(); });
    maxApi_.RequestAd(this->Id());
  }
}

TARN_MAX_RECT_TEMPLATE
void Max_RectGroupController<T, API>::API_Show() {
  FDS::Log(kLayer, Module::rect_group, this->Title("Call "), [this] { return "MAX.ShowAd id=" + this->Id(); });
  maxApi_.ShowAd(this->Id());
}

TARN_MAX_RECT_TEMPLATE
void Max_RectGroupController<T, API>::API_Hide() {
  FDS::Log(kLayer, Module::rect_group, this->Title("Call "), [this] { return "MAX.HideAd id=" + this->Id(); });
  maxApi_.HideAd(this->Id());
}

TARN_MAX_RECT_TEMPLATE
void Max_RectGroupController<T, API>::API_DestroyAd() {
  FDS::Log(kLayer, Module::rect_group, this->Title("Call "), [this] { return "MAX.DestroyAd id=" + this->Id(); });
  // Leaves the hub, the route entry and the subscription alone, so callbacks of a later request
  // for the same unit still arrive.
  maxApi_.DestroyAd(this->Id());
}

// ---- View hub ----

template <class T, class API>
Max_RectLogic<T, API>::Max_RectLogic(Controller& core, IMax_RectAccessAPI& api)
    : core(core), api(api), idKey(core.Id()) {}

template <class T, class API>
void Max_RectLogic<T, API>::Attach_Once() {
  auto scope = FDS::Flow(kLayer, Module::rect_group, core.Title("Attach "),
                         [this] { return "adtype=" + core.Adtype() + " id=" + idKey; });
  if (idKey.empty()) {
    core.Message([] { return std::string("Attach failed. idKey empty"); }, LogLevel::Warning);
    FDS::Warn(kLayer, Module::rect_group, core.Title("Guard "), [] { return std::string("id_empty=true"); });
    return;
  }
  Routes<Controller>& routes = Routes<Controller>::Get();
  // Must precede the early return below, or a second controller over the unit would be missing
  // from the table and hear no callback.
  routes.Enter(idKey, &core);
  if (!routes.attachedIds.insert(idKey).second) {
    core.Message([this] { return "Skip attach. Already attached id=" + idKey; }, LogLevel::Warning);
    FDS::Warn(kLayer, Module::rect_group, core.Title("Guard "), [] { return std::string("already_attached=true"); });
    return;
  }
  // Every live view controller of the unit hears the callback: they share the SDK's one view.
  const auto route = [key = idKey](auto step) {
    // Takes exactly one record, as each of the four view events subscribed below brings either an
    // ad or an error.
    return [key, step](std::string unitId, const auto* record) {
      auto copy = CopyOf(record);
      MainThreadDispatcher::EnqueueCallback([key, step, unitId = std::move(unitId), copy = std::move(copy)] {
        if (unitId != key) return;
        // Live returns a snapshot taken before the first step, so a controller entered by one of
        // the steps does not hear this callback. maxLogic_ needs no null test because Live leaves
        // out controllers without a hub.
        for (Controller* c : Routes<Controller>::Get().Live(unitId)) step(*c->maxLogic_, unitId, copy);
      });
    };
  };
  api.SubLoaded(route([](Max_RectLogic& l, const std::string& id, const auto& ad) { l.OnLoaded(id, ad); }));
  api.SubLoadFailed(route([](Max_RectLogic& l, const std::string& id, const auto& e) { l.OnLoadFailed(id, e); }));
  api.SubClicked(route([](Max_RectLogic& l, const std::string& id, const auto& ad) { l.OnClicked(id, ad); }));
  api.SubRevenuePaid(route([](Max_RectLogic& l, const std::string& id, const auto& ad) { l.OnPaid(id, ad); }));
  core.Message([this] { return "Attach callbacks done id=" + idKey; }, LogLevel::Info);
  FDS::Log(kLayer, Module::rect_group, core.Title("Result "), [] { return std::string("attach_success=true"); });
}

namespace {

template <class Core>
FDS::FlowScope RectFlow(const Core& core, std::string_view title, const std::string& idKey) {
  return FDS::FlowNew(kLayer, Module::rect_group, core.Title(title),
                      [&] { return "adtype=" + core.Adtype() + " id=" + idKey; });
}

}  // namespace

template <class T, class API>
void Max_RectLogic<T, API>::OnLoaded(const std::string& unitId, const std::optional<MaxAdCopy>& ad) {
  if (!IsMine(unitId)) return;
  auto scope = RectFlow(core, "Evt.Loaded ", idKey);
  // Without an ad record the load still counts; text and network name are then empty.
  core.OnAdLoadedEvent(TextOf(ad), NetOf(ad));
}

template <class T, class API>
void Max_RectLogic<T, API>::OnLoadFailed(const std::string& unitId, const std::optional<MaxErrorCopy>& error) {
  if (!IsMine(unitId)) return;
  auto scope = RectFlow(core, "Evt.LoadFailed ", idKey);
  // A failure without an error record is still a failure: reported with the fallback code and text.
  core.OnAdLoadFailedEvent(error ? error->code : kNoErrorCode, error ? error->text : std::string("LoadFailed (error null)"));
}

template <class T, class API>
void Max_RectLogic<T, API>::OnClicked(const std::string& unitId, const std::optional<MaxAdCopy>& ad) {
  if (!IsMine(unitId)) return;
  auto scope = RectFlow(core, "Evt.Clicked ", idKey);
  core.OnAdClickedEvent(NetOf(ad));
}

template <class T, class API>
void Max_RectLogic<T, API>::OnPaid(const std::string& unitId, const std::optional<MaxAdCopy>& ad) {
  if (!IsMine(unitId)) return;
  auto scope = RectFlow(core, "Evt.Paid ", idKey);
  // Without a record the payment is reported as 0.0 with an empty network name, not dropped.
  core.OnAdRevenuePaidEvent(ad ? ad->revenue : 0.0, "USD", NetOf(ad));
}

template <class T, class API>
float Max_RectLogic<T, API>::GetDensity() const {
  try {
    const float d = platform::Sdks::Max().GetScreenDensity();
    // Callers divide by the result, so it must be positive. A NaN also fails the comparison and
    // gives 1.
    return d > 0 ? d : 1.f;
  } catch (...) {
    return 1.f;
  }
}

template <class T, class API>
std::string Max_RectLogic<T, API>::GetSafeAreaShort() const {
  const engine::Rect s = engine::Screen::safeArea();
  return Format("x={0:0.#} y={1:0.#} w={2:0.#} h={3:0.#}", s.x, s.y, s.width, s.height);
}

template <class T, class API>
std::string Max_RectLogic<T, API>::GetAttachStateShort() const {
  if (idKey.empty()) return "idEmpty";
  return Routes<Controller>::Get().attachedIds.contains(idKey) ? "attached" : "notAttached";
}

// Divides both sides by the density: 600 x 500 pixels at density 2 give 300 x 250 dp.
template <class T, class API>
engine::Vector2 Max_RectLogic<T, API>::GetSizeDpFromWorld(engine::Vector2 size) const {
  const float d = GetDensity();
  return engine::Vector2(size.x / d, size.y / d);
}

// Example: height 2400, density 3, safe area x=0 y=60 w=1080 h=2220, point (540, 1200). The top
// inset is 120, so px=540 and py=2400-1200-120=1080. In dp that is (180, 360), less half the view
// (30, 235). The limits are 60 and 490, so (30, 235) is returned.
template <class T, class API>
engine::Vector2 Max_RectLogic<T, API>::GetPos(engine::Vector2 point) const {
  const float d = GetDensity();
  const engine::Rect s = engine::Screen::safeArea();
  const float h = static_cast<float>(engine::Screen::height());
  const auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
  // Made relative to the safe area's left edge. A point outside the area is first pulled to its
  // border, still in pixels.
  const float px = clamp(point.x - s.x, 0, s.width);
  // The safe area's y is measured from the bottom of the screen, so what remains after its height
  // and y is the strip above it.
  const float topInset = h - s.height - s.y;
  // Flips the axis: the input grows upwards, the result downwards from the safe area's top.
  const float py = clamp(h - point.y - topInset, 0, s.height);
  // 150 and 125 are half of the 300 x 250 dp MREC, which moves the position from the view's centre
  // to its top-left corner.
  const float x = px / d - 150.f;
  const float y = py / d - 125.f;
  // If the safe area is smaller than the view, the difference is negative. At 840 pixels and
  // density 3 it is 280-300=-20, so the limit becomes 0 and the view sits at the left edge. This
  // also keeps the clamp's upper bound from falling below its lower one.
  const float maxX = std::max(s.width / d - 300.f, 0.f);
  const float maxY = std::max(s.height / d - 250.f, 0.f);
  return engine::Vector2(clamp(x, 0, maxX), clamp(y, 0, maxY));
}

template <class T, class API>
void Max_RectLogic<T, API>::SetupScreenPos(engine::Vector2 point) {
  const engine::Vector2 dp = GetPos(point);
  FDS::Log(kLayer, Module::rect_group, core.Title("Call "),
           [&] { return Format("MAX.UpdatePosition id={0} x={1:0.##} y={2:0.##}", idKey, dp.x, dp.y); });
  api.UpdatePosition(idKey, dp.x, dp.y);
}

template <class T, class API>
void Max_RectLogic<T, API>::SetupScreenPos(int position) {
  FDS::Log(kLayer, Module::rect_group, core.Title("Call "), [&] {
    return Format("MAX.UpdatePosition id={0} preset={1}", idKey, platform::MaxViewPositionName(position));
  });
  api.UpdatePosition(idKey, position);
}

template <class T, class API>
void Max_RectLogic<T, API>::UpdatePos(int adViewPosition) {
  auto scope = FDS::Flow(kLayer, Module::rect_group, core.Title("UpdatePos(preset) "), [&] {
    return Format("adtype={0} init={1} loaded={2} pos={3}", core.Adtype(), core.IsInit(), core.IsLoaded(),
                  platform::MaxViewPositionName(adViewPosition));
  });
  // Both conditions are needed, since the SDK's view is moved directly. Otherwise the request ends
  // in warnings and is not remembered; the caller has to repeat it after the load.
  if (core.IsInit() && core.IsLoaded()) return SetupScreenPos(adViewPosition);
  core.Message([] { return std::string("UpdatePos fail. Not init or not ready"); }, LogLevel::Warning);
  FDS::Warn(kLayer, Module::rect_group, core.Title("Guard "),
            [this] { return Format("init={0} loaded={1}", core.IsInit(), core.IsLoaded()); });
}

template <class T, class API>
void Max_RectLogic<T, API>::UpdatePos(engine::GameObject* target, engine::Camera* camera) {
  auto scope = FDS::Flow(kLayer, Module::rect_group, core.Title("UpdatePos(anchor) "), [&] {
    return Format("adtype={0} init={1} loaded={2}", core.Adtype(), core.IsInit(), core.IsLoaded());
  });
  if (!core.IsLoaded() || !core.IsInit()) {
    core.Message([] { return std::string("UpdatePos fail. Not init or not ready"); }, LogLevel::Warning);
    FDS::Warn(kLayer, Module::rect_group, core.Title("Guard "),
              [this] { return Format("init={0} loaded={1}", core.IsInit(), core.IsLoaded()); });
    return;
  }
  // Has to come before the call below, which dereferences target. The camera is not tested here
  // and is passed on as it is.
  if (ViewTargetMissing(target)) {
    core.Message([] { return std::string("UpdatePos fail. Target null"); }, LogLevel::Warning);
    FDS::Warn(kLayer, Module::rect_group, core.Title("Guard "), [] { return std::string("target_null=true"); });
    return;
  }
  SetupScreenPos(ViewTargetScreenPoint(*target, camera));
}

// The member templates are defined in this .cpp, and the header declares these instantiations
// extern. A new info and adapter pair therefore needs its controller and its hub listed in both
// places, or users of the header will not link.
template class Max_FSGroupController<Max_AOInfo, Max_AOAccessAPI>;
template class Max_FSGroupController<Max_FAInfo, Max_FAAccessAPI>;
template class Max_FSGroupController<Max_RWInfo, Max_RWAccessAPI>;
template class Max_FSLogic<Max_AOInfo, Max_AOAccessAPI>;
template class Max_FSLogic<Max_FAInfo, Max_FAAccessAPI>;
template class Max_FSLogic<Max_RWInfo, Max_RWAccessAPI>;
template class Max_RectGroupController<Max_BNInfo, Max_BNAccessAPI>;
template class Max_RectGroupController<Max_MrecInfo, Max_MrecAccessAPI>;
template class Max_RectLogic<Max_BNInfo, Max_BNAccessAPI>;
template class Max_RectLogic<Max_MrecInfo, Max_MrecAccessAPI>;

}  // namespace tarn
