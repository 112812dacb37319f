#pragma once
// The native back-end's view ad group (the banner, the collapsible banner and one per pop-up group)
// over the back-end-neutral Rect_GroupControllerBase, and its SDK half Android_RectLogic, which builds
// the record's native view instance on demand, binds its events and hands them to the base on the
// main thread. A pop-up shows only once the game has placed it with a valid size; the collapsible's
// close button hides its group; a pop-up whose record disables post-init reloads loads once per
// instance and loses the instance when that first load fails.
//
// Threads: the instance's events arrive on the Java side's threads. There the handlers only copy what
// they need and post with MainThreadDispatcher::EnqueueCallback, holding the group weakly and naming
// the instance they came from.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "framework/ads/mediation/base/rect_group_controller_base.h"
#include "framework/ads/mediation/native/android_unit_info.h"
#include "framework/ads/mediation/native/rect_ad_instance.h"

namespace tarn {

template <class T>
class Android_RectLogic;

// One native view group over the record T (Android_BNInfo, Android_PUInfo or Android_CLInfo).
template <class T>
  requires std::derived_from<T, Android_RectBaseInfo>
class Android_RectGroupController final : public Rect_GroupControllerBase<T> {
 public:
  using Logic = Android_RectLogic<T>;

  // adtype is "Banner", "Collap" or "PopUp".
  Android_RectGroupController(T info, std::string adtype, std::string groupName, std::string mediation);
  ~Android_RectGroupController() override;

  const Logic* AndroidLogic() const { return androidLogic_.get(); }
  std::string GetDebugInfo() const override;

 protected:
  void Rect_PuUpdatePos(float xDp, float yDp, float width, float height) override;
  void MediationSetup() override;
  void API_RequestAd() override;
  void API_Show() override;
  void API_Hide() override;
  void API_DestroyAd() override;
  bool API_Expand(bool enableClick) override;
  bool TryValidateShowBeforeApi(std::string_view pos, bool isActivateFlow, TrackingReason& reason,
                                std::string& detail) override;

 private:
  friend Logic;
  // Operations that reach the group before its set-up: a warning, nothing else.
  bool HasLogic(std::string_view operation) const;
  std::unique_ptr<Logic> androidLogic_;
};

// The native view instance of one view group and the hand-over of its events.
template <class T>
class Android_RectLogic {
 public:
  using Controller = Android_RectGroupController<T>;

  explicit Android_RectLogic(Controller& core);
  Android_RectLogic(const Android_RectLogic&) = delete;
  Android_RectLogic& operator=(const Android_RectLogic&) = delete;

  // Builds and binds the instance when there is none, then loads it unless the pop-up rule blocks.
  void CreateAndLoad();
  void ShowAd();
  void HideAd();
  bool ExpandAd(bool enableClick);
  void DestroyAd();
  // Remembered for the group's life and pushed into every instance built later.
  void UpdatePUPosition(float xDp, float yDp, float w, float h);
  // Banners and collapsibles always pass; a pop-up needs a position with a positive size.
  bool TryValidatePopupLayoutBeforeShow(TrackingReason& reason, std::string& detail) const;
  void ListenToAdEvents();
  void CreateAdInstanceIfNeeded();
  bool IsPopupFirstLoadFailDestroyCase() const;
  bool ShouldBlockPostInitPopupReload() const;
  std::string GetIdKeySafe() const;
  std::string GetAttachStateShort() const;
  std::string GetAdInstanceStateShort() const;

  bool HasAdInstance() const { return ad != nullptr; }
  const RectAdInstance* Instance() const { return ad.get(); }
  bool IsAttached() const { return isAttached; }
  bool HasFirstLoadResolved() const { return hasFirstLoadResolved; }
  bool PopupLayoutUpdated() const { return popupLayoutUpdated; }

  // Main-thread halves of the instance's events; generation names the instance they came from.
  void OnLoaded(std::uint64_t generation, std::string summary, std::string adapter);
  void OnLoadFailed(std::uint64_t generation, std::int32_t code, std::optional<std::string> message);
  void OnClickClose(std::uint64_t generation);
  void OnClicked(std::uint64_t generation, std::string adapter);
  void OnPaid(std::uint64_t generation, double revenue, std::string currency, std::string adapter);

 private:
  bool IsPopupRecordWithoutReloads() const;
  void Guard(std::string_view message, LogLevel level, std::string_view guard) const;
  bool Current(std::uint64_t generation) const { return ad && generation == generation_; }
  std::string EventMessage() const;

  Controller& core;
  std::shared_ptr<RectAdInstance> ad;
  std::string idKey;
  bool isAttached = false;
  bool hasFirstLoadResolved = false;
  bool popupLayoutUpdated = false;
  float popupLayoutXDp = 0;
  float popupLayoutYDp = 0;
  float popupLayoutWidthDp = 0;
  float popupLayoutHeightDp = 0;
  std::uint64_t generation_ = 0;
  engine::SubscriptionBag subscriptions_;
};

using Android_BNGroupController = Android_RectGroupController<Android_BNInfo>;
using Android_PUGroupController = Android_RectGroupController<Android_PUInfo>;
using Android_CLGroupController = Android_RectGroupController<Android_CLInfo>;

extern template class Android_RectGroupController<Android_BNInfo>;
extern template class Android_RectGroupController<Android_PUInfo>;
extern template class Android_RectGroupController<Android_CLInfo>;
extern template class Android_RectLogic<Android_BNInfo>;
extern template class Android_RectLogic<Android_PUInfo>;
extern template class Android_RectLogic<Android_CLInfo>;

}  // namespace tarn
