#pragma once
// The AdMob view ad group (one per banner slot, one for the MREC) over the back-end-neutral
// Rect_GroupControllerBase, and its SDK half Admob_RectLogic, which owns the group's one SDK banner
// view: created hidden with the slot's size and preset position, loaded once (the SDK refreshes it),
// shown, hidden, destroyed and moved to a preset or next to a scene object.
//
// The view's callbacks arrive on the SDK's thread. There they only copy what they need out of the
// SDK's records and post a step to the main thread, holding the group weakly and naming the view
// they came from; a step for a group that is gone or for a view that was destroyed since does
// nothing.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/ads/mediation/admob/admob_unit_info.h"
#include "framework/ads/mediation/base/rect_group_controller_base.h"
#include "platform/admob/google_mobile_ads.h"

namespace tarn {

template <class TInfo>
class Admob_RectLogic;

// One AdMob view group over the unit record TInfo (Admob_BNInfo or Admob_MrecInfo).
template <class TInfo>
  requires std::derived_from<TInfo, Admob_RectInfo>
class Admob_RectGroupController final : public Rect_GroupControllerBase<TInfo> {
 public:
  using Logic = Admob_RectLogic<TInfo>;

  // format is "Banner" or "Mrec".
  Admob_RectGroupController(TInfo info, std::string format, std::string groupName, std::string mediation);
  ~Admob_RectGroupController() override;

  // The base's debug text with the AdMob lines appended.
  std::string GetDebugInfo() const override;
  const Logic* AdmobLogic() const { return admobLogic_.get(); }

 protected:
  // The view's size in screen pixels; (0, 0) without a view.
  engine::Vector2 Rect_GetSize() const override;
  // position is the SDK's preset number (platform::AdPosition).
  void Rect_UpdatePos(std::int32_t position) override;
  void Rect_UpdatePos(engine::GameObject* target, engine::Camera* camera) override;
  std::string ResolveRequestTrackingTarget() const override;
  void MediationSetup() override;
  bool API_MayRequestAds() const override;
  void API_RequestAd() override;
  void API_Show() override;
  void API_Hide() override;
  void API_DestroyAd() override;

 private:
  friend Logic;
  std::unique_ptr<Logic> admobLogic_;
};

// The SDK view of one AdMob view group.
template <class TInfo>
class Admob_RectLogic {
 public:
  using Controller = Admob_RectGroupController<TInfo>;

  explicit Admob_RectLogic(Controller& core);
  Admob_RectLogic(const Admob_RectLogic&) = delete;
  Admob_RectLogic& operator=(const Admob_RectLogic&) = delete;

  bool HasView() const { return adView != nullptr; }
  AdmobRectPlacement Placement() const { return placement; }

  // Creates the view hidden, listens to it and loads it; refused while a view exists or without an id.
  void CreateAndLoad();
  void ShowAd();
  void HideAd();
  // Destroys the view; the reference is dropped even when the SDK raises.
  void DestroyAd();
  // The view in dp (pixels / density); (0, 0) without one.
  engine::Vector2 GetSizeDp() const;
  // The view in screen pixels as the SDK reports it; (0, 0) without one.
  engine::Vector2 GetSizeWorld() const;
  void UpdatePos(platform::AdPosition position);
  void UpdatePos(engine::GameObject* target, engine::Camera* camera);
  // A screen point in pixels (origin bottom-left) as the view's top-left corner in dp from the
  // screen's top-left; the MREC is centred on the point instead.
  engine::Vector2 ConvertScreenPosToDpTopLeft(float screenX, float screenY) const;
  // The point kept inside the screen's safe area for a view of that size (dp).
  engine::Vector2 ClampDpInSafeArea(engine::Vector2 topLeftDp, engine::Vector2 adSizeDp) const;
  engine::Vector2 GetAdSizeDpFallback() const;
  platform::AdSize ResolveAdSize() const;
  platform::AdPosition ResolveAdPosition() const;
  std::string GetResponseInfoShort() const;
  static std::string Trunc(std::string_view text, int maxLength);

  // Main-thread halves of the view's callbacks; generation names the view they came from.
  void OnLoaded(std::uint64_t generation);
  void OnLoadFailed(std::uint64_t generation, std::optional<std::int32_t> code, std::optional<std::string> text);
  void OnPaid(std::uint64_t generation, std::optional<std::int64_t> valueMicros, std::string currencyCode);
  void OnClicked(std::uint64_t generation);

 private:
  void ListenToBnAdEvents(platform::BannerView& view);
  void Guard(std::string_view message, std::string_view guard) const;
  std::string AdSource() const;
  static float Density();

  Controller& core;
  std::shared_ptr<platform::BannerView> adView;
  std::string idKey;
  AdmobRectPlacement placement;
  // Counts the views created, so a late callback of a destroyed view is told apart.
  std::uint64_t viewGeneration_ = 0;
};

using Admob_BNGroupController = Admob_RectGroupController<Admob_BNInfo>;
using Admob_MrecGroupController = Admob_RectGroupController<Admob_MrecInfo>;

extern template class Admob_RectGroupController<Admob_BNInfo>;
extern template class Admob_RectGroupController<Admob_MrecInfo>;
extern template class Admob_RectLogic<Admob_BNInfo>;
extern template class Admob_RectLogic<Admob_MrecInfo>;

}  // namespace tarn
