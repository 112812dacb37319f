#pragma once
// The MAX back-end's group controllers over the back-end-neutral bases: Max_FSGroupController for
// app-open, interstitial and rewarded units, Max_RectGroupController for the six banner slots and the
// MREC. Each has a callback hub (Max_FSLogic, Max_RectLogic) that subscribes the SDK's global
// per-format events once per unit id and routes every callback to its controller on the main thread.
//
// Threads: the subscribed handlers run on the SDK's thread; there they only copy the unit id and what
// is read of the SDK's records (which die when the handler returns) and post a step with
// MainThreadDispatcher::EnqueueCallback. The step finds its controller through a main-thread route
// table of weak references, so a controller that is gone hears nothing.
//
// Several controllers over one unit id (the ad core builds one interstitial controller per
// interstitial group over the one shared MAX unit): every one of them is entered in the route table,
// only the first subscribes, and each callback goes to the controller it concerns: a load result to
// the one with a load in flight, a show callback to the one whose show is armed, otherwise to the
// first live one. View callbacks of a shared unit reach every live view controller of that unit,
// since they share the SDK's one view.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/ads/mediation/base/fs_group_controller_base.h"
#include "framework/ads/mediation/base/rect_group_controller_base.h"
#include "framework/ads/mediation/max/max_access_api.h"
#include "framework/ads/mediation/max/max_unit_info.h"

namespace tarn {

// What a posted step keeps of an SDK ad record.
struct MaxAdCopy {
  std::string networkName;
  std::string text;
  double revenue = 0;
};

// What a posted step keeps of an SDK error record.
struct MaxErrorCopy {
  std::int32_t code = 0;
  std::string text;
};

std::optional<MaxAdCopy> CopyOf(const platform::MaxAdInfo* info);
std::optional<MaxErrorCopy> CopyOf(const platform::MaxErrorInfo* error);

template <class T, class API>
class Max_FSLogic;

// One MAX full-screen group: the normal load path, unlimited budget, a reload after every close and
// show failure.
template <class T, class API>
  requires std::derived_from<T, InfoBase> && std::derived_from<API, IMax_FSAccessAPI> &&
           std::default_initializable<API>
class Max_FSGroupController final : public FS_GroupControllerBase<T> {
 public:
  using Logic = Max_FSLogic<T, API>;

  Max_FSGroupController(T info, std::string format, std::string groupName, std::string mediation);
  ~Max_FSGroupController() override;

  std::string GetDebugInfo() const override;
  const Logic* MaxLogic() const { return maxLogic_.get(); }
  // "<prefix><group name>", built only while the flow log is on.
  std::string Title(std::string_view prefix) const;

 protected:
  void MediationSetup() override;
  void API_N_RequestAd() override;
  bool API_N_GetAdReady() const override;
  void API_N_Show() override;
  // MAX cannot destroy a loaded full-screen ad: only a warning.
  void API_N_DestroyAd() override;

 private:
  friend Logic;
  mutable API maxApi_;
  std::unique_ptr<Logic> maxLogic_;
};

// The callback hub of one MAX full-screen controller.
template <class T, class API>
class Max_FSLogic {
 public:
  using Controller = Max_FSGroupController<T, API>;

  Max_FSLogic(Controller& core, IMax_FSAccessAPI& api);
  Max_FSLogic(const Max_FSLogic&) = delete;
  Max_FSLogic& operator=(const Max_FSLogic&) = delete;

  // Enters the controller in the route table and subscribes unless a hub of this type already did
  // for the unit id.
  void Attach_Once();
  bool IsMine(std::string_view adUnitId) const { return !idKey.empty() && adUnitId == idKey; }
  bool IsAttached() const;

  // Main-thread steps of the SDK callbacks.
  void OnLoaded(const std::string& unitId, const std::optional<MaxAdCopy>& ad);
  void OnLoadFailed(const std::string& unitId, const std::optional<MaxErrorCopy>& error);
  void OnDisplayed(const std::string& unitId, const std::optional<MaxAdCopy>& ad);
  void OnClicked(const std::string& unitId, const std::optional<MaxAdCopy>& ad);
  void OnPaid(const std::string& unitId, const std::optional<MaxAdCopy>& ad);
  void OnHidden(const std::string& unitId, const std::optional<MaxAdCopy>& ad);
  void OnDisplayFailed(const std::string& unitId, const std::optional<MaxErrorCopy>& error,
                       const std::optional<MaxAdCopy>& ad);
  void OnReward(const std::string& unitId, const std::optional<MaxAdCopy>& ad);

 private:
  Controller& core;
  IMax_FSAccessAPI& api;
  std::string idKey;
};

template <class T, class API>
class Max_RectLogic;

// One MAX view group (a banner slot or the MREC).
template <class T, class API>
  requires std::derived_from<T, InfoBase> && std::derived_from<API, IMax_RectAccessAPI> &&
           std::default_initializable<API>
class Max_RectGroupController final : public Rect_GroupControllerBase<T> {
 public:
  using Logic = Max_RectLogic<T, API>;

  Max_RectGroupController(T info, std::string format, std::string groupName, std::string mediation);
  ~Max_RectGroupController() override;

  const Logic* MaxLogic() const { return maxLogic_.get(); }

 protected:
  // The adapter's size in pixels; (0, 0) when the SDK cannot tell.
  engine::Vector2 Rect_GetSize() const override;
  // position is a MAX view position, 0 to 8.
  void Rect_UpdatePos(std::int32_t position) override;
  void Rect_UpdatePos(engine::GameObject* target, engine::Camera* camera) override;
  std::string ResolveRequestTrackingTarget() const override;
  void MediationSetup() override;
  void API_RequestAd() override;
  void API_Show() override;
  void API_Hide() override;
  void API_DestroyAd() override;

 private:
  friend Logic;
  mutable API maxApi_;
  std::unique_ptr<Logic> maxLogic_;
};

// The callback hub and positioner of one MAX view controller.
template <class T, class API>
class Max_RectLogic {
 public:
  using Controller = Max_RectGroupController<T, API>;

  Max_RectLogic(Controller& core, IMax_RectAccessAPI& api);
  Max_RectLogic(const Max_RectLogic&) = delete;
  Max_RectLogic& operator=(const Max_RectLogic&) = delete;

  void Attach_Once();
  bool IsMine(std::string_view adUnitId) const { return !idKey.empty() && adUnitId == idKey; }
  void UpdatePos(int adViewPosition);
  void UpdatePos(engine::GameObject* target, engine::Camera* camera);
  // The dp offset of the MREC's top-left corner from the safe area's top-left corner, centred on the
  // screen point (pixels, origin bottom-left) and kept inside the safe area.
  engine::Vector2 GetPos(engine::Vector2 screenPoint) const;
  // The SDK's density; 1 when it is not positive or the query raises.
  float GetDensity() const;
  // Read-outs for diagnosing a view by hand; nothing in the app calls them.
  // The safe area in pixels, "x={0:0.#} y={1:0.#} w={2:0.#} h={3:0.#}".
  std::string GetSafeAreaShort() const;
  // "idEmpty", "attached" or "notAttached": whether the unit id's SDK events carry a handler of this hub type.
  std::string GetAttachStateShort() const;
  // A size in pixels as dp.
  engine::Vector2 GetSizeDpFromWorld(engine::Vector2 size) const;

  void OnLoaded(const std::string& unitId, const std::optional<MaxAdCopy>& ad);
  void OnLoadFailed(const std::string& unitId, const std::optional<MaxErrorCopy>& error);
  void OnClicked(const std::string& unitId, const std::optional<MaxAdCopy>& ad);
  void OnPaid(const std::string& unitId, const std::optional<MaxAdCopy>& ad);

 private:
  void SetupScreenPos(engine::Vector2 point);
  void SetupScreenPos(int position);

  Controller& core;
  IMax_RectAccessAPI& api;
  std::string idKey;
};

using Max_AOGroupController = Max_FSGroupController<Max_AOInfo, Max_AOAccessAPI>;
using Max_FAGroupController = Max_FSGroupController<Max_FAInfo, Max_FAAccessAPI>;
using Max_RWGroupController = Max_FSGroupController<Max_RWInfo, Max_RWAccessAPI>;
using Max_BNGroupController = Max_RectGroupController<Max_BNInfo, Max_BNAccessAPI>;
using Max_MrecGroupController = Max_RectGroupController<Max_MrecInfo, Max_MrecAccessAPI>;

extern template class Max_FSGroupController<Max_AOInfo, Max_AOAccessAPI>;
extern template class Max_FSGroupController<Max_FAInfo, Max_FAAccessAPI>;
extern template class Max_FSGroupController<Max_RWInfo, Max_RWAccessAPI>;
extern template class Max_FSLogic<Max_AOInfo, Max_AOAccessAPI>;
extern template class Max_FSLogic<Max_FAInfo, Max_FAAccessAPI>;
extern template class Max_FSLogic<Max_RWInfo, Max_RWAccessAPI>;
extern template class Max_RectGroupController<Max_BNInfo, Max_BNAccessAPI>;
extern template class Max_RectGroupController<Max_MrecInfo, Max_MrecAccessAPI>;
extern template class Max_RectLogic<Max_BNInfo, Max_BNAccessAPI>;
extern template class Max_RectLogic<Max_MrecInfo, Max_MrecAccessAPI>;

}  // namespace tarn
