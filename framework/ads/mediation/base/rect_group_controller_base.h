#pragma once
// The back-end-neutral controller of one view ad group (a banner slot, the MREC, a native pop-up or
// the native collapsible banner) over one ad unit of one mediation back-end. A view requests exactly
// once per initialisation: the SDK view refreshes itself afterwards and every later result arrives
// through the same load handlers. There is no retry here; the caller recovers by Rebuild. The base
// keeps the showing and loaded state, lets a view be activated before its first ad has arrived, and
// raises every view event on NetEventSystem with its tracking. A back-end derives from
// Rect_GroupControllerBase<T>, supplies its SDK calls and forwards its SDK callbacks (re-posted to the
// main thread, holding the group weakly) to the On...Event handlers.
//
// Main thread only.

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
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/tracking_types.h"

namespace tarn {

// The view group controller without its unit-record type; Rect_GroupControllerBase<T> adds it.
class Rect_GroupControllerCore : public IRectGroup {
 public:
  ~Rect_GroupControllerCore() override;
  Rect_GroupControllerCore(const Rect_GroupControllerCore&) = delete;
  Rect_GroupControllerCore& operator=(const Rect_GroupControllerCore&) = delete;

  // ---- IRectGroup ----
  // Sets up the back-end, clears the state and the metric, and makes the one request. Refused
  // (warning and tracking) when already initialised or when the unit id is empty.
  void Initialize() override;
  // Destroys the SDK view, clears everything and initialises again; false while showing or when the
  // SDK's destroy raised.
  bool Rebuild() override;
  bool IsLoaded() const override { return isLoaded_; }
  // Shows the view, filled or not; false when not initialised or already showing.
  bool ActivateView(std::string_view pos) override;
  bool Expand(bool enableClick) override;
  // Shows a loaded view; refused (NotReady) before the first load.
  void Show(std::string_view pos) override;
  void Hide() override;
  engine::Vector2 Mrec_GetSize() const override { return Rect_GetSize(); }
  void Mrec_UpdatePos(std::int32_t position) override { Rect_UpdatePos(position); }
  void Mrec_UpdatePos(engine::GameObject* target, engine::Camera* camera) override { Rect_UpdatePos(target, camera); }
  void Pu_UpdatePos(float xDp, float yDp, float width, float height) override {
    Rect_PuUpdatePos(xDp, yDp, width, height);
  }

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
  GroupAdType GetTrackingAdType() const;
  std::string TrackingIdentitySourceValue() const;
  std::optional<Channel> CurrentTrackingChannel() const { return trackingChannel_; }
  bool IsInit() const { return isInit_; }
  bool IsShowing() const { return isShowing_; }
  bool DisablePostInitReload() const { return disablePostInitReload_; }
  const RectMetric& Metric() const { return metric; }
  const std::string& LastTrackingPos() const { return lastTrackingPos_; }
  const std::string& LastLoadRequestTrackingTarget() const { return lastLoadRequestTrackingTarget_; }
  // Expires when the group is destroyed; lets engine::WeakRef hold a group in posted callbacks.
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

  // pos when not empty, else the kind's default tracking position.
  std::string ResolveTrackingPos(std::string_view pos) const;
  // The record of every view event of this group; its pos is always empty.
  AdInfo MakeInfo() const;
  // A line titled "Message <group>" at the level; the text is built only when written.
  void Message(MessageFactory msg, LogLevel level) const;
  // "<prefix><group name>", built only while the flow log is on.
  std::string Title(std::string_view prefix) const;

  // ---- SDK callbacks, on the main thread ----
  // Revenue is in currency units.
  void OnAdLoadedEvent(std::string loadedInfo, std::string adSource);
  // An absent message is reported as "AdLoadFailed_ErrorMessageNull".
  void OnAdLoadFailedEvent(std::int32_t errorCode, std::optional<std::string> errorMessage);
  void OnAdClickedEvent(std::string adSource);
  void OnAdRevenuePaidEvent(double rev, std::string currencyCode, std::string adSource);

 protected:
  Rect_GroupControllerCore(std::string adtype, std::string groupName, std::string mediation);

  virtual const InfoBase* InfoRecord() const = 0;

  // ---- The back-end's half ----
  // The overridable copies of the size and position operations; the base's do nothing.
  virtual engine::Vector2 Rect_GetSize() const { return engine::Vector2(); }
  virtual void Rect_UpdatePos(std::int32_t /*position*/) {}
  virtual void Rect_UpdatePos(engine::GameObject* /*target*/, engine::Camera* /*camera*/) {}
  virtual void Rect_PuUpdatePos(float /*xDp*/, float /*yDp*/, float /*width*/, float /*height*/) {}
  // The target hint of the request's tracking; a banner slot's placement token for AdMob and MAX.
  virtual std::string ResolveRequestTrackingTarget() const { return {}; }
  // Creates the SDK access at every initialisation; keeps what it created the first time.
  virtual void MediationSetup() {}
  // Whether the back-end may request ads now (the user's consent); while it may not, the request
  // never reaches the SDK.
  virtual bool API_MayRequestAds() const { return true; }
  virtual void API_RequestAd() = 0;
  virtual void API_Show() = 0;
  virtual void API_Hide() = 0;
  virtual void API_DestroyAd() = 0;
  virtual bool API_Expand(bool /*enableClick*/) { return false; }
  // A back-end's own check before a show reaches the SDK; the base always passes.
  virtual bool TryValidateShowBeforeApi(std::string_view /*pos*/, bool /*isActivateFlow*/, TrackingReason& reason,
                                        std::string& detail) {
    reason = TrackingReason{};
    detail.clear();
    return true;
  }

  void set_DisablePostInitReload(bool value) { disablePostInitReload_ = value; }

  // Reset by every initialisation and rebuild.
  RectMetric metric;

 private:
  void Load();
  bool ActivateViewCore(std::string_view pos, bool isActivateFlow);
  void ResetRuntimeForRebuild();
  void Guard(MessageFactory message) const;

  std::string adtype_;
  std::string groupName_;
  std::string mediation_;
  std::string lastTrackingPos_;
  std::optional<Channel> trackingChannel_;
  std::string lastLoadRequestTrackingTarget_;
  bool isInit_ = false;
  bool isShowing_ = false;
  bool isLoaded_ = false;
  bool disablePostInitReload_ = false;
  std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

// A view group controller over the back-end's unit record T.
template <class T>
  requires std::derived_from<T, InfoBase>
class Rect_GroupControllerBase : public Rect_GroupControllerCore {
 public:
  const T& Info() const { return info_; }

 protected:
  // adtype is "Banner", "Mrec", "PopUp" or "Collap"; mediation the back-end tag of every AdInfo.
  Rect_GroupControllerBase(T info, std::string adtype, std::string groupName, std::string mediation)
      : Rect_GroupControllerCore(std::move(adtype), std::move(groupName), std::move(mediation)),
        info_(std::move(info)) {}

  const InfoBase* InfoRecord() const final { return &info_; }

 private:
  T info_;
};

}  // namespace tarn
