#pragma once
// The back-end-neutral controller of one full-screen ad group (app-open, interstitial or rewarded)
// over one ad unit of one mediation back-end. It owns everything that is the same for every back-end:
// initialisation and forced re-initialisation, the load path with its guards, the back-off retry and
// the show budget, the show path behind the terminal gate (exactly one close or show failure finishes
// a show and runs its completion action once), the metrics, every group tracking call and every
// full-screen event on NetEventSystem. A back-end derives from FS_GroupControllerBase<T> and supplies
// only its SDK calls, and forwards its SDK callbacks to the On...Event handlers.
//
// Main thread only. SDK callbacks arrive on SDK threads: a back-end copies what it needs there, then
// posts to the main thread (MainThreadDispatcher::EnqueueCallback) holding the group weakly
// (engine::WeakRef<Derived>; the group carries a lifetime token), and only then calls a handler. The
// handlers take their texts by value, so nothing of an SDK record is read after its callback returns.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "framework/ads/api/ad_group.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/mediation/base/info_base.h"
#include "framework/ads/mediation/base/metrics.h"
#include "framework/ads/mediation/base/retry_load_logic.h"
#include "framework/ads/mediation/base/stop_logic.h"
#include "framework/tracking/tracking_types.h"

namespace tarn {

// The full-screen group controller without its unit-record type; FS_GroupControllerBase<T> adds it.
class FS_GroupControllerCore : public IFSGroup {
 public:
  // Real seconds a show that reached the SDK may wait for its ad to open (or fail) before it is
  // reported as a show failure; an ad that opened is never timed out.
  static constexpr float kShowOpenTimeoutSeconds = 10.f;
  // The error code of that failure.
  static constexpr std::int32_t kShowTimeoutErrorCode = -1;

  ~FS_GroupControllerCore() override;
  FS_GroupControllerCore(const FS_GroupControllerCore&) = delete;
  FS_GroupControllerCore& operator=(const FS_GroupControllerCore&) = delete;

  // ---- IFSGroup ----
  // Sets up the back-end, resets the metric, budget and retry, and starts the first ("init") load, or
  // the preloader in preload mode. Refused (warning and tracking) when already initialised or when the
  // unit id is empty.
  void Initialize() override;
  // Cleans up (destroys the ad, drops the retry) and initialises again with the full budget; also
  // revives a stopped group. Refused, false, for an empty unit id and while a show waits for its close.
  bool ForceInitialize() override;
  // Initialised, not stopped, a unit id, ads may be requested, and the SDK (or the preloader) holds an ad.
  bool GetReady() const override;
  // False, with neither action run, when not ready or while an earlier show is still on screen;
  // the caller then runs its completion itself.
  bool Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete) override;

  // ---- IGroup ----
  std::string Id() const override;
  std::string Adtype() const override { return adtype_; }
  GroupAdType TrackingAdType() const override { return GetTrackingAdType(); }
  std::string TrackingIdentitySource() const override { return TrackingIdentitySourceValue(); }
  void SetTrackingChannel(Channel channel) override { trackingChannel_ = channel; }
  // The base's multi-line debug text; back-ends append their own lines to it.
  std::string GetDebugInfo() const override;

  // ---- State ----
  const std::string& GroupName() const { return groupName_; }
  const std::string& Mediation() const { return mediation_; }
  // By the exact format text: "AppOpen", "Interstitial", "Rewarded", "Banner", "Mrec", "PopUp",
  // "Collap"; Other for anything else.
  GroupAdType GetTrackingAdType() const;
  // "<group>|<id>" for interstitial and pop-up kinds, so groups sharing a unit stay apart; else the id.
  std::string TrackingIdentitySourceValue() const;
  std::optional<Channel> CurrentTrackingChannel() const { return trackingChannel_; }
  bool IsInit() const { return isInit_; }
  bool IsLoading() const { return isLoading_; }
  bool IsPreloadAd() const { return isPreloadAd_; }
  // Shows allowed per initialisation; 0 or less is unlimited.
  std::int32_t Budget() const { return budget_; }
  bool DisablePostInitReload() const { return disablePostInitReload_; }
  // The terminal gate: a show reached the SDK and has not closed or failed yet.
  bool IsAwaitingTerminalShowCallback() const { return isAwaitingTerminalShowCallback_; }
  // A show reached the SDK and its ad has neither opened nor failed yet.
  bool IsWaitingForShowOpen() const { return static_cast<bool>(showWatchCo_); }
  // Absent before the first initialisation and after a forced one dropped them.
  const tarn::RetryLoadLogic* RetryLogic() const { return retryLogic_.get(); }
  const tarn::StopLogic* StopLogic() const { return stopLogic_.get(); }
  const FSMetric& Metric() const { return metric; }
  // Context and retry attempt of the last request that reached the SDK.
  GroupRequestContext LastLoadRequestApiContext() const { return lastLoadRequestApiContext_; }
  int LastLoadRequestRetryAttempt() const { return lastLoadRequestRetryAttempt_; }
  // Expires when the group is destroyed; lets engine::WeakRef hold a group in posted callbacks.
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

  // ---- Steps used by the retry and stop logic and by back-ends ----
  // Stops the group through its stop logic (nothing when it has none).
  void Stop();
  // Initialised, not stopped, a unit id, and no load in flight.
  bool CanRetryGate() const;
  // Loading off, retry reset, gate off, then the SDK ad destroyed (preloaded pool in preload mode).
  void DoBestEffortCleanup();
  // The normal load path; contexts "init", "retry", "idle", "hide", "difa".
  void N_Load(std::string_view loadContext);
  // A show found nothing ready: load with "idle" unless a retry is already waiting.
  void TrySelfHeal_LoadIfIdle();
  static GroupRequestContext MapLoadContext(std::string_view loadContext);
  // The retry logic's attempt for the context "retry" (any case), else 0.
  int ResolveRetryAttempt(std::string_view loadContext) const;
  // The record of every full-screen event of this group, for the given placement.
  AdInfo MakeInfo(std::string_view pos) const;

  // For back-ends that show on their own path (a preloaded ad).
  void RaiseFsBeforeOpen(std::string_view pos);
  void RaiseFsShowFailedPreApi(std::string_view pos);
  // Disarms the gate and answers true when it was armed; otherwise warns that callbackName ("Closed",
  // "ShowFail") came twice or late, and answers false.
  bool TryConsumeTerminalShowCallbackGate(std::string_view callbackName, std::string_view callbackSource, bool loadAd);
  // The completion action of the show being started on a back-end's own path.
  void set_onAdComplete(AdAction action) { onAdComplete = std::move(action); }

  // ---- SDK callbacks, on the main thread ----
  // Revenue is in currency units (micros / 1,000,000); a missing value comes as 0 and "USD". loadAd
  // is false where the SDK refills by itself (preloaded ads), so the group does not reload.
  void OnAdLoadedEvent(std::string loadedInfo, std::string adSource);
  // An absent message is reported as "AdLoadFailed_ErrorMessageNull".
  void OnAdLoadFailedEvent(std::int32_t errorCode, std::optional<std::string> errorMessage);
  void OnAdDisplayedEvent(std::string adSource);
  void OnAdClickedEvent(std::string adSource);
  void OnAdRevenuePaidEvent(double rev, std::string currencyCode, std::string adSource);
  // The ad closed: OnFsClosed, then the completion, then one show of the budget, then the reload.
  void OnAdHiddenEvent(std::string adSource, bool loadAd);
  // The SDK failed to show: the completion, then OnFsShowFailed, then the reload; no budget used.
  void OnAdDisplayFailedEvent(std::string adInfo, std::string errorMessage, bool loadAd, std::int32_t errorCode);
  void OnAdReceivedRewardEvent(std::string adInfo);

 protected:
  FS_GroupControllerCore(std::string adtype, std::string groupName, std::string mediation);

  // The unit record; FS_GroupControllerBase<T> answers it.
  virtual const InfoBase& InfoRecord() const = 0;

  // ---- The back-end's half ----
  // Creates the SDK access and callback wiring; runs at every initialisation, so it keeps what it
  // created the first time.
  virtual void MediationSetup() {}
  // The preload path (AdMob); the base only logs, and its preload show answers false.
  virtual void P_StartLoad();
  virtual bool P_Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete);
  virtual void API_P_DestroyAd();
  virtual bool API_P_GetAdReady() const { return false; }
  // Whether the back-end may request ads now (the user's consent); while it may not, no load reaches
  // the SDK and no ad is ready.
  virtual bool API_MayRequestAds() const { return true; }
  // The normal path: load one ad, whether one is loaded, show it, destroy it.
  virtual void API_N_RequestAd() = 0;
  virtual bool API_N_GetAdReady() const = 0;
  virtual void API_N_Show() = 0;
  virtual void API_N_DestroyAd() = 0;

  // Set by the derived constructor from its unit record, before the first initialisation.
  void set_IsPreloadAd(bool value) { isPreloadAd_ = value; }
  void set_Budget(std::int32_t value) { budget_ = value; }
  void set_DisablePostInitReload(bool value) { disablePostInitReload_ = value; }

  // The completion action of the show in progress; run and cleared by the first terminal callback.
  AdAction onAdComplete;
  // Reset by every initialisation.
  FSMetric metric;

 private:
  void N_Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete);
  void ResetRuntimeForForceInitialize();
  // A reload after a close ("hide") or a show failure ("difa"), unless post-init reloads are off.
  void ReloadAfterShow(std::string_view loadContext, GroupRequestContext context, std::string_view source);
  void TrackRequestFail(GroupRequestContext context, TrackingReason reason, int retryAttempt = 0) const;
  // The wait for the shown ad to open: a timed routine of real time on the ads hub.
  void StartShowWatch();
  void StopShowWatch();
  engine::Routine CO_ShowWatch(float seconds, std::weak_ptr<const void> alive);
  // "<prefix><group name>", built only while the flow log is on.
  std::string Title(std::string_view prefix) const;
  std::string_view ModeText() const { return isPreloadAd_ ? "preload" : "normal"; }

  std::string adtype_;
  std::string groupName_;
  std::string mediation_;
  std::optional<Channel> trackingChannel_;
  GroupRequestContext lastLoadRequestApiContext_ = GroupRequestContext::Init;
  int lastLoadRequestRetryAttempt_ = 0;
  bool isAwaitingTerminalShowCallback_ = false;
  std::unique_ptr<tarn::RetryLoadLogic> retryLogic_;
  std::unique_ptr<tarn::StopLogic> stopLogic_;
  engine::Coroutine showWatchCo_;
  engine::WeakRef<AdsLogic> showWatchHost_;
  // Whether the show being watched reloads after a failure (a preloaded pool refills by itself).
  bool showWatchReloads_ = true;
  bool isInit_ = false;
  bool isLoading_ = false;
  bool isPreloadAd_ = false;
  std::int32_t budget_ = 0;
  bool disablePostInitReload_ = false;
  std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

// A full-screen group controller over the back-end's unit record T.
template <class T>
  requires std::derived_from<T, InfoBase>
class FS_GroupControllerBase : public FS_GroupControllerCore {
 public:
  const T& Info() const { return info_; }

 protected:
  // adtype is the format text ("AppOpen", "Interstitial", "Rewarded"); mediation the back-end tag
  // written into every AdInfo.
  FS_GroupControllerBase(T info, std::string adtype, std::string groupName, std::string mediation)
      : FS_GroupControllerCore(std::move(adtype), std::move(groupName), std::move(mediation)), info_(std::move(info)) {}

  const InfoBase& InfoRecord() const final { return info_; }

 private:
  T info_;
};

}  // namespace tarn
