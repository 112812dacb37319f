#pragma once
// The contracts of ad groups: what every group reports, the full-screen groups (interstitial, rewarded,
// app-open) and the view groups (banner, MREC, native pop-up, collapsible banner).
//
// Groups are built and owned by the concrete ad core for the whole run; callers reach them through
// the core and keep no pointer. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "framework/ads/api/ad_records.h"
#include "framework/tracking/tracking_types.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace tarn {

// What every ad group reports.
class IGroup {
 public:
  virtual ~IGroup() = default;

  // The ad unit id of a back-end group, or of the group a fallback group stands on; "" when none.
  virtual std::string Id() const = 0;
  // One of the Tarn_ConstValue ad-type labels; may be empty.
  virtual std::string Adtype() const = 0;
  virtual GroupAdType TrackingAdType() const = 0;
  // "group|id" for interstitial and pop-up groups, the id for the others; "" without an id.
  virtual std::string TrackingIdentitySource() const = 0;
  // The channel the group's own tracking events are sent and gated under; set by the core before
  // each call that may send such events.
  virtual void SetTrackingChannel(Channel channel) = 0;
  virtual std::string GetDebugInfo() const = 0;
};

// A full-screen group.
class IFSGroup : public IGroup {
 public:
  // Starts the group and its first load; a second call starts nothing new.
  virtual void Initialize() = 0;
  // Resets and starts again, also when started; true when it was restarted.
  virtual bool ForceInitialize() = 0;
  // An ad is loaded and can be shown now.
  virtual bool GetReady() const = 0;
  // True when a show started: onBeforeAdShow has then run, just before the network show, and
  // onAdShowComplete runs exactly once when it ends (after OnFsClosed on close, before OnFsShowFailed
  // on a network failure). False when no show started: neither callback has run or will run.
  virtual bool Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete) = 0;
};

// A view group. The MREC and pop-up placement members do nothing for groups without such a view.
class IRectGroup : public IGroup {
 public:
  virtual void Initialize() = 0;
  // Resets and loads again; answers whether the rebuild started.
  virtual bool Rebuild() = 0;
  virtual bool IsLoaded() const = 0;
  // Makes the view visible at pos; true when shown.
  virtual bool ActivateView(std::string_view pos) = 0;
  // The network's answer, or false when the group is not started.
  virtual bool Expand(bool enableClick) = 0;
  // Shows the view at pos when an ad is loaded, else refuses.
  virtual void Show(std::string_view pos) = 0;
  virtual void Hide() = 0;
  // The MREC view's size in screen pixels; (0, 0) without one.
  virtual engine::Vector2 Mrec_GetSize() const { return engine::Vector2(); }
  // Moves the MREC view to one of the MREC group's preset positions.
  virtual void Mrec_UpdatePos(std::int32_t /*pos*/) {}
  // Places the MREC view over a scene object as the camera sees it.
  virtual void Mrec_UpdatePos(engine::GameObject* /*targetObj*/, engine::Camera* /*camera*/) {}
  // Centre as fractions of the canvas (origin bottom-left), width and height in dp.
  virtual void Pu_UpdatePos(float /*xDp*/, float /*yDp*/, float /*w*/, float /*h*/) {}
};

}  // namespace tarn
