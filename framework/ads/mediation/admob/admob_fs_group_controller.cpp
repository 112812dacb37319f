/*
 * Runs AdMob full-screen groups on two paths: single loads kept in the adapter, and ads drawn from
 * the SDK's preloader. The controller reads its settings from the info record and forwards calls;
 * the logic object, created by MediationSetup, does the loading, preloaded shows and event
 * handling. SDK callbacks copy what they need, post a step to the main thread and reach the logic
 * through a weak reference, so group events are raised there. Both paths meet in
 * AttachForAdInstance, which binds an ad and subscribes to it before it is shown.
 */
#include "framework/ads/mediation/admob/admob_fs_group_controller.h"
#include "framework/ads/mediation/admob/admob_mediation_manager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/object.h"
#include "engine/text/format.h"
#include "framework/common/main_thread_dispatcher.h"
#include "framework/ads/mediation/base/safe_query.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::group;
constexpr Module kModule = Module::fs_group;

// The code a show failure reports when the SDK gave no error.
constexpr std::int32_t kNoErrorCode = std::numeric_limits<std::int32_t>::min();
// The code of a load that answered with neither an ad nor an error.
constexpr std::int32_t kNoLoadResultCode = -1;

// Takes the error's code, message and full text while the SDK's object is still alive. A null
// error becomes an empty optional, so the main-thread step can still tell "no error" from an
// error.
std::optional<AdmobErrorCopy> CopyOf(const platform::AdError* error) {
  if (!error) return std::nullopt;
  return AdmobErrorCopy{error->GetCode(), error->GetMessage(), error->ToString()};
}


}  // namespace

// ---- Controller ----

template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
Admob_FSGroupController<TInfo, TApi>::Admob_FSGroupController(TInfo info, std::string format, std::string groupName,
                                                              std::string mediation, std::int32_t budget)
    : FS_GroupControllerBase<TInfo>(std::move(info), std::move(format), std::move(groupName), std::move(mediation)) {
  // The info parameter has been moved into the base by now, so the settings are read back through
  // Info().
  const TInfo& record = this->Info();
  this->set_IsPreloadAd(record.PreloadAd());
  adBufferSize_ = record.AdBufferSize();
  this->set_DisablePostInitReload(record.DisablePostInitReload());
  // Names this group's pool in the SDK's preloader. Preloading, readiness, dequeuing and
  // destroying must all use this same key; type "T" with id "x" gives "T_x". Groups with the same
  // ad type and id get the same key.
  preloadKey_ = this->Adtype() + "_" + record.Id();
  this->set_Budget(budget);
}

// The requires clause is repeated on each member because an out-of-class definition must match the
// template head of its class.
template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
Admob_FSGroupController<TInfo, TApi>::~Admob_FSGroupController() = default;

template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
std::string Admob_FSGroupController<TInfo, TApi>::Title(std::string_view prefix) const {
  // Titles serve the log only, so no string is built while logging is off. The prefix brings its
  // own trailing space: "Setup " and group "main" give "Setup main".
  if (!FDS::Enabled()) return {};
  std::string title(prefix);
  title += this->GroupName();
  return title;
}

template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
void Admob_FSGroupController<TInfo, TApi>::MediationSetup() {
  auto scope = FDS::Flow(kLayer, kModule, Title("Setup "), [this] {
    return Format("adtype={0} id={1} preload={2}", this->Adtype(), this->Id(), this->IsPreloadAd());
  });
  // Setup runs at every initialisation; the logic of the first one is kept.
  if (!admobLogic_) admobLogic_ = std::make_unique<Logic>(*this, admobApi_);
  FDS::Log(kLayer, kModule, Title("Setup.OK "), [this] { return Format("logicCreated={0}", admobLogic_ != nullptr); });
}

template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
bool Admob_FSGroupController<TInfo, TApi>::API_MayRequestAds() const {
  return Admob_MediationManager::MayRequestAds();
}

// Before MediationSetup there is no logic, and the request is dropped without any event.
template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
void Admob_FSGroupController<TInfo, TApi>::API_N_RequestAd() {
  auto scope = FDS::Flow(kLayer, kModule, Title("API.Request "),
                         [this] { return "adtype=" + this->Adtype() + " id=" + this->Id() + " mode=normal"; });
  if (admobLogic_) admobLogic_->N_RequestAd();
}

// Goes straight to the adapter, so it also answers before MediationSetup: false while no ad is
// bound.
template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
bool Admob_FSGroupController<TInfo, TApi>::API_N_GetAdReady() const {
  return admobApi_.N_GetAdReady();
}

template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
void Admob_FSGroupController<TInfo, TApi>::API_N_Show() {
  auto scope = FDS::Flow(kLayer, kModule, Title("API.Show "), [this] {
    return "adtype=" + this->Adtype() + " mode=normal pos=" + this->Metric().lastPos;
  });
  // Bypasses the logic because nothing is left to attach: the handlers were subscribed when the
  // load result was bound.
  admobApi_.N_Show();
}

template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
void Admob_FSGroupController<TInfo, TApi>::API_N_DestroyAd() {
  auto scope =
      FDS::Flow(kLayer, kModule, Title("API.Destroy "), [this] { return "adtype=" + this->Adtype() + " mode=normal"; });
  admobApi_.N_DestroyAd();
}

// Asks the preloader by key and ignores the bound ad, so an ad already dequeued for a show does
// not count through its binding.
template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
bool Admob_FSGroupController<TInfo, TApi>::API_P_GetAdReady() const {
  return admobApi_.P_GetAdReady(preloadKey_);
}

template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
void Admob_FSGroupController<TInfo, TApi>::API_P_DestroyAd() {
  auto scope = FDS::Flow(kLayer, kModule, Title("API.Destroy "), [this] {
    return "adtype=" + this->Adtype() + " mode=preload preloadKey=" + preloadKey_;
  });
  admobApi_.P_DestroyAd(preloadKey_);
}

template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
void Admob_FSGroupController<TInfo, TApi>::P_StartLoad() {
  auto scope = FDS::Flow(kLayer, kModule, Title("Preload.Start "), [this] {
    return Format("adtype={0} preloadKey={1} buffer={2}", this->Adtype(), preloadKey_, adBufferSize_);
  });
  if (admobLogic_) admobLogic_->P_StartLoad();
}

template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
bool Admob_FSGroupController<TInfo, TApi>::P_Show(std::string_view pos, AdAction onBeforeAdShow,
                                                  AdAction onAdShowComplete) {
  auto scope = FDS::Flow(kLayer, kModule, Title("Preload.Show "), [this, pos] {
    return "adtype=" + this->Adtype() + " pos=" + std::string(pos) + " preloadKey=" + preloadKey_;
  });
  // Without logic neither action is run or stored, the same as when the pool has no ad.
  if (!admobLogic_) return false;
  return admobLogic_->P_Show(pos, std::move(onBeforeAdShow), std::move(onAdShowComplete));
}

template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
std::string Admob_FSGroupController<TInfo, TApi>::GetDebugInfo() const {
  std::string s = FS_GroupControllerBase<TInfo>::GetDebugInfo();
  s += "\n=== Admob FS Extra ===";
  s += Format("\nlogicCreated: {0}", admobLogic_ != nullptr);
  s += Format("\nIsPreloadAd: {0}", this->IsPreloadAd());
  s += Format("\nAdBufferSize: {0}", adBufferSize_);
  s += "\nPreloadKey: " + preloadKey_;
  // Both paths are queried whatever IsPreloadAd says, so the text shows an ad waiting on the path
  // not in use as well.
  s += Format("\nAPI_N_GetAdReady(): {0}", SafeQuery([this] { return API_N_GetAdReady(); }));
  s += Format("\nAPI_P_GetAdReady(): {0}", SafeQuery([this] { return API_P_GetAdReady(); }));
  return s;
}

// ---- Logic ----

template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::N_RequestAd() {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("Logic.Request "),
                         [this] { return "adtype=" + core.Adtype() + " id=" + core.Id(); });
  // Releases the previous ad before asking for a new one. The destroyed ad stays bound until a new
  // one arrives, and remains so if the load fails; it just no longer counts as ready.
  api.N_DestroyAd();
  FDS::Log(kLayer, kModule, core.Title("Call.AccessAPI "), [] { return std::string("N_RequestAd()"); });
  // The load may finish after the controller is gone, so the callback holds a weak reference and
  // not a pointer.
  engine::WeakRef<Controller> group(&core);
  api.N_RequestAd(core.Id(), [group](Ad ad, const platform::LoadAdError* error) {
    // SDK thread: the error dies when this returns, so only a copy travels.
    std::optional<AdmobErrorCopy> copy = CopyOf(error);
    // The lambda is mutable so that the ad and the error copy can be moved on into the logic. The
    // shared pointer keeps the ad alive while the step waits in the queue.
    MainThreadDispatcher::EnqueueCallback([group, ad = std::move(ad), copy = std::move(copy)]() mutable {
      // Resolved here, on the main thread, and not when the SDK calls back: the controller may go
      // away between the two.
      Controller* c = group.get();
      if (c && c->admobLogic_) c->admobLogic_->OnLoadResult_Normal(std::move(ad), std::move(copy));
    });
  });
}

template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::OnLoadResult_Normal(Ad ad, std::optional<AdmobErrorCopy> error) {
  auto scope = FDS::FlowNew(kLayer, kModule, core.Title("Callback.LoadResult "), [&] {
    return Format("adNull={0} errNull={1}", ad == nullptr, !error.has_value());
  });
  // Success needs an ad and no error. An ad that comes together with an error is treated as a
  // failed load and is not bound.
  if (!error && ad) {
    // Read before the ad is moved into AttachForAdInstance below, after which this pointer is
    // empty.
    const platform::ResponseInfo info = ad->GetResponseInfo();
    core.OnAdLoadedEvent(info.ToString(), info.GetMediationAdapterClassName());
    AttachForAdInstance(std::move(ad), false);
    return;
  }
  // Exactly one failure event is raised per failed load: with the SDK's code and message if there
  // was an error, or with -1 and a fixed text if there was neither ad nor error.
  if (error) {
    core.OnAdLoadFailedEvent(error->code, std::move(error->message));
  } else {
    core.OnAdLoadFailedEvent(kNoLoadResultCode, std::string("LoadFailed (ad null, error null)"));
  }
}

template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::P_StartLoad() {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("Logic.PreloadStart "),
                         [this] { return "adtype=" + core.Adtype() + " preloadKey=" + core.PreloadKey(); });
  // A missing stop logic blocks preloading just as an active one does. The return comes before any
  // SDK call, so no callback follows.
  const tarn::StopLogic* stop = core.StopLogic();
  if (!stop || stop->ShouldIgnore()) return;
  const std::int32_t size = core.AdBufferSize();
  // Zero or a negative size means the default of 2, and larger sizes are capped at 5: 0 gives 2, 1
  // stays 1, 3 stays 3 and 9 gives 5.
  const int buffer = size <= 0 ? 2 : std::min<int>(size, 5);
  platform::PreloadConfiguration configuration{core.Id(), buffer, platform::AdRequest{}};
  FDS::Log(kLayer, kModule, core.Title("Call.AccessAPI "),
           [&] { return Format("P_Preload(preloadKey={0} buf={1})", core.PreloadKey(), buffer); });
  engine::WeakRef<Controller> group(&core);
  // Each SDK-thread callback copies the key before it posts: the SDK's texts and records are its own.
  auto post = [group](auto step) {
    // Steps take the logic as an argument and do not capture it. If the controller or its logic no
    // longer exists when the step runs, the step is dropped.
    MainThreadDispatcher::EnqueueCallback([group, step = std::move(step)]() mutable {
      Controller* c = group.get();
      if (c && c->admobLogic_) step(*c->admobLogic_);
    });
  };
  api.P_Preload(
      core.PreloadKey(), configuration,
      [post](const std::string& key, const platform::ResponseInfo*) {
        post([key = std::string(key)](Admob_FSLogic& logic) { logic.OnAdPreloaded(key); });
      },
      [post](const std::string& key, const platform::AdError* error) {
        // Stays empty for a null error, which the log then shows as "(null)"; an empty message
        // from the SDK remains distinct from that.
        std::optional<std::string> message;
        if (error) message = error->GetMessage();
        post([key = std::string(key), message = std::move(message)](Admob_FSLogic& logic) mutable {
          logic.OnAdFailedToPreload(key, std::move(message));
        });
      },
      [post](const std::string& key) {
        post([key = std::string(key)](Admob_FSLogic& logic) { logic.OnAdsExhausted(key); });
      });
}

// Only logs. Readiness is asked of the preloader on demand, so there is no flag to set here.
template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::OnAdPreloaded(const std::string& preloadKey) {
  FDS::Log(kLayer, kModule, core.Title("Callback.Preloaded "), [&] { return "preloadKey=" + preloadKey; });
}

// Raises no load-failed event, unlike a failed normal load; the failure shows only as a warning in
// the log.
template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::OnAdFailedToPreload(const std::string& preloadKey,
                                                      std::optional<std::string> errorMessage) {
  FDS::Warn(kLayer, kModule, core.Title("Callback.FailedToPreload "), [&] {
    return "preloadKey=" + preloadKey + " err=" + (errorMessage ? *errorMessage : std::string("(null)"));
  });
}

// Starts no new preload and changes no state; P_Show finds out about an empty pool from a null
// dequeue.
template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::OnAdsExhausted(const std::string& preloadKey) {
  FDS::Log(kLayer, kModule, core.Title("Callback.AdsExhausted "), [&] { return "preloadKey=" + preloadKey; });
}

template <class TInfo, class TApi>
bool Admob_FSLogic<TInfo, TApi>::P_Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete) {
  auto scope = FDS::Flow(kLayer, kModule, core.Title("Logic.PreloadShow "), [&] {
    return "adtype=" + core.Adtype() + " pos=" + std::string(pos) + " preloadKey=" + core.PreloadKey();
  });
  // Dequeuing comes first, so the caller's actions and the group's state are touched only once
  // there is an ad to show.
  Ad ad = api.P_DequeueAd(core.PreloadKey());
  if (!ad) {
    // On this way out onBeforeAdShow is not run and onAdShowComplete is not stored; the caller
    // learns of the failure from the false result.
    core.RaiseFsShowFailedPreApi(pos);
    FDS::Warn(kLayer, kModule, core.Title("PreloadShow.Fail "), [] { return std::string("reason=DequeueNull"); });
    return false;
  }
  if (onBeforeAdShow) onBeforeAdShow();
  // Stored before the show, so that it is in place when the ad's closing or failing events arrive.
  core.set_onAdComplete(std::move(onAdShowComplete));
  core.RaiseFsBeforeOpen(pos);
  // Must come before P_Show: events raised early in the show need their handlers, and the rewarded
  // adapter passes on the reward handler it holds at that moment. The pointer is copied here
  // because the show below still needs it.
  AttachForAdInstance(ad, true);
  FDS::Log(kLayer, kModule, core.Title("Call.AccessAPI "), [] { return std::string("P_Show(ad)"); });
  api.P_Show(std::move(ad));
  // True means the show was handed to the adapter, not that the ad opened. A failure reported by
  // the SDK arrives later through OnShowFailed.
  return true;
}

template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::AttachForAdInstance(Ad ad, bool preloaded) {
  // Without this return a null ad would clear the adapter's binding and still replace the stored
  // reward handler.
  if (!ad) return;
  // Binding comes first because the subscriptions below attach to the bound ad. The adapter has
  // one slot for both paths, so this ad takes the place of the one held before.
  api.N_Bind(std::move(ad));
  // The SDK can raise events after the controller is gone, so the handlers must not keep a plain
  // pointer to it.
  engine::WeakRef<Controller> group(&core);
  auto post = [group](auto step) {
    MainThreadDispatcher::EnqueueCallback([group, step = std::move(step)]() mutable {
      Controller* c = group.get();
      if (c && c->admobLogic_) step(*c->admobLogic_);
    });
  };
  // Each handler runs on the SDK's thread and copies what it needs out of the SDK's record there.
  api.SubPaid([post](const platform::AdValue* value) {
    // An empty copy marks a paid event without a value, which OnPaid still reports.
    std::optional<AdmobAdValueCopy> copy;
    if (value) copy = AdmobAdValueCopy{value->Value, value->CurrencyCode};
    post([copy = std::move(copy)](Admob_FSLogic& logic) mutable { logic.OnPaid(std::move(copy)); });
  });
  api.SubClicked([post] { post([](Admob_FSLogic& logic) { logic.OnClicked(); }); });
  api.SubOpened([post] { post([](Admob_FSLogic& logic) { logic.OnOpened(); }); });
  // The flag is captured by value for this ad, so its closing is handled by the path it came from,
  // whatever the group is set to by then.
  api.SubClosed([post, preloaded] { post([preloaded](Admob_FSLogic& logic) { logic.OnClosed(preloaded); }); });
  api.SubFailed([post, preloaded](const platform::AdError* error) {
    std::optional<AdmobErrorCopy> copy = CopyOf(error);
    post([copy = std::move(copy), preloaded](Admob_FSLogic& logic) mutable {
      logic.OnShowFailed(std::move(copy), preloaded);
    });
  });
  // Has an effect only in the rewarded adapter. There it replaces the stored handler, which is
  // used at the next show.
  api.SubReceivedReward([post] { post([](Admob_FSLogic& logic) { logic.OnReward(); }); });
}

template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::OnPaid(std::optional<AdmobAdValueCopy> value) {
  auto scope = FDS::FlowNew(kLayer, kModule, core.Title("Callback.Paid "), [this] { return "adtype=" + core.Adtype(); });
  // AdMob gives the value in micros, millionths of a currency unit: 2,500 micros are 0.0025. A
  // missing value is reported as 0.0 in USD, so the paid event is raised either way.
  const double revenue = value ? AdmobMicrosToRevenue(value->valueMicros) : 0.0;
  std::string currency = value ? std::move(value->currencyCode) : std::string("USD");
  core.OnAdRevenuePaidEvent(revenue, std::move(currency), api.GetAdSource());
}

// Runs as a posted step on the main thread. The source is read from the adapter's bound ad at that
// point, and is empty if none is bound.
template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::OnClicked() {
  auto scope =
      FDS::FlowNew(kLayer, kModule, core.Title("Callback.Clicked "), [this] { return "adtype=" + core.Adtype(); });
  core.OnAdClickedEvent(api.GetAdSource());
}

template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::OnOpened() {
  auto scope =
      FDS::FlowNew(kLayer, kModule, core.Title("Callback.Opened "), [this] { return "adtype=" + core.Adtype(); });
  core.OnAdDisplayedEvent(api.GetAdSource());
}

template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::OnClosed(bool preloaded) {
  auto scope =
      FDS::FlowNew(kLayer, kModule, core.Title("Callback.Closed "), [this] { return "adtype=" + core.Adtype(); });
  // A preloaded ad's pool refills by itself, so only a normally loaded ad reloads.
  core.OnAdHiddenEvent(api.GetAdSource(), !preloaded);
}

template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::OnShowFailed(std::optional<AdmobErrorCopy> error, bool preloaded) {
  auto scope =
      FDS::FlowNew(kLayer, kModule, core.Title("Callback.ShowFail "), [this] { return "adtype=" + core.Adtype(); });
  // Uses the error's full text, while a failed load reports only its message.
  std::string message = error ? std::move(error->text) : std::string("(null)");
  // The lowest 32-bit value stands for "no error given", which keeps it apart from the -1 of a
  // load without a result.
  const std::int32_t code = error ? error->code : kNoErrorCode;
  // The third argument is true for a normally loaded ad and false for a preloaded one, as in
  // OnClosed.
  core.OnAdDisplayFailedEvent(api.GetResponseInfoString(), std::move(message), !preloaded, code);
}

// Passes on the whole response info text, where clicks and opens pass only the adapter class name.
// The reward's type and amount are not carried this far.
template <class TInfo, class TApi>
void Admob_FSLogic<TInfo, TApi>::OnReward() {
  auto scope =
      FDS::FlowNew(kLayer, kModule, core.Title("Callback.Reward "), [this] { return "adtype=" + core.Adtype(); });
  core.OnAdReceivedRewardEvent(api.GetResponseInfoString());
}

// The templates are defined in this source file, so each pair of info and adapter used elsewhere
// must be instantiated here. A new ad kind needs a line for the controller and one for the logic.
template class Admob_FSGroupController<Admob_AOInfo, Admob_AOAccessAPI>;
template class Admob_FSGroupController<Admob_FAInfo, Admob_FAAccessAPI>;
template class Admob_FSGroupController<Admob_RWInfo, Admob_RWAccessAPI>;
template class Admob_FSLogic<Admob_AOInfo, Admob_AOAccessAPI>;
template class Admob_FSLogic<Admob_FAInfo, Admob_FAAccessAPI>;
template class Admob_FSLogic<Admob_RWInfo, Admob_RWAccessAPI>;

}  // namespace tarn
