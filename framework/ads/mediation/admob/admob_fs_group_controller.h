#pragma once
// The AdMob full-screen ad group (app-open, rewarded, one per interstitial group) over the
// back-end-neutral FS_GroupControllerBase, and its SDK half Admob_FSLogic: one load per request (the
// normal path) or the SDK's preloader pool under the group's preload key (the preload path), the
// binding of the shown ad's callbacks, and the hand-over of every SDK callback to the main thread.
//
// SDK callbacks arrive on the SDK's thread. There they only copy what they need out of the SDK's
// records (which die when the callback returns) and post a step to the main thread with
// MainThreadDispatcher::EnqueueCallback, holding the group weakly; the step does nothing once the
// group is gone. All state changes happen on the main thread.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/ads/mediation/admob/admob_fs_access_api.h"
#include "framework/ads/mediation/admob/admob_unit_info.h"
#include "framework/ads/mediation/base/fs_group_controller_base.h"

namespace tarn {

// What the group keeps of an SDK error after its callback returned.
struct AdmobErrorCopy {
  std::int32_t code = 0;
  std::string message;
  // The SDK's full text of the error.
  std::string text;
};

// What the group keeps of a paid event's value.
struct AdmobAdValueCopy {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};

// Micros of the currency to currency units, as every revenue report takes them.
inline double AdmobMicrosToRevenue(std::int64_t valueMicros) { return static_cast<double>(valueMicros) / 1000000.0; }

template <class TInfo, class TApi>
class Admob_FSLogic;

// One AdMob full-screen group over the unit record TInfo and the access adapter TApi.
template <class TInfo, class TApi>
  requires std::derived_from<TInfo, Admob_FSInfo> && std::derived_from<TApi, IAdmob_FSAccessAPI> &&
           std::default_initializable<TApi>
class Admob_FSGroupController final : public FS_GroupControllerBase<TInfo> {
 public:
  using Logic = Admob_FSLogic<TInfo, TApi>;

  // format is "AppOpen", "Interstitial" or "Rewarded"; budget 0 (unlimited) for app-open and
  // rewarded, the record's maxShowCount for an interstitial group. The mode (normal or preload), the
  // pool size and the preload key are fixed here from the record.
  Admob_FSGroupController(TInfo info, std::string format, std::string groupName, std::string mediation,
                          std::int32_t budget);
  ~Admob_FSGroupController() override;

  // The record's pool size as configured (the preload start clamps it).
  std::int32_t AdBufferSize() const { return adBufferSize_; }
  // Format + "_" + the unit id at construction; groups over the same unit share one SDK pool.
  const std::string& PreloadKey() const { return preloadKey_; }

  // The base's debug text with the AdMob lines appended.
  std::string GetDebugInfo() const override;

 protected:
  void MediationSetup() override;
  bool API_MayRequestAds() const override;
  void P_StartLoad() override;
  bool P_Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete) override;
  void API_P_DestroyAd() override;
  bool API_P_GetAdReady() const override;
  void API_N_RequestAd() override;
  bool API_N_GetAdReady() const override;
  void API_N_Show() override;
  void API_N_DestroyAd() override;

 private:
  friend Logic;
  // "<prefix><group name>", built only while the flow log is on.
  std::string Title(std::string_view prefix) const;

  TApi admobApi_;
  std::int32_t adBufferSize_;
  std::string preloadKey_;
  std::unique_ptr<Logic> admobLogic_;
};

// The SDK work of one AdMob full-screen group; owns no ad state (the bound ad is the adapter's, the
// pool the SDK's, every counter and flag the base's).
template <class TInfo, class TApi>
class Admob_FSLogic {
 public:
  using Controller = Admob_FSGroupController<TInfo, TApi>;
  using Ad = IAdmob_FSAccessAPI::Ad;

  Admob_FSLogic(Controller& core, IAdmob_FSAccessAPI& api) : core(core), api(api) {}
  Admob_FSLogic(const Admob_FSLogic&) = delete;
  Admob_FSLogic& operator=(const Admob_FSLogic&) = delete;

  // Destroys the previous ad and loads one for the group's unit.
  void N_RequestAd();
  // Starts the SDK's pool for the preload key, unless the group may not load.
  void P_StartLoad();
  // Takes an ad from the pool and shows it; false, with the show-failed event and neither action
  // run, when the pool is empty.
  bool P_Show(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdShowComplete);
  // Binds the ad to the adapter and subscribes its events; a preloaded ad does not reload on close.
  void AttachForAdInstance(Ad ad, bool preloaded);

  // Main-thread halves of the SDK callbacks.
  void OnLoadResult_Normal(Ad ad, std::optional<AdmobErrorCopy> error);
  void OnAdPreloaded(const std::string& preloadKey);
  void OnAdFailedToPreload(const std::string& preloadKey, std::optional<std::string> errorMessage);
  void OnAdsExhausted(const std::string& preloadKey);
  void OnPaid(std::optional<AdmobAdValueCopy> value);
  void OnClicked();
  void OnOpened();
  void OnClosed(bool preloaded);
  void OnShowFailed(std::optional<AdmobErrorCopy> error, bool preloaded);
  void OnReward();

 private:
  Controller& core;
  IAdmob_FSAccessAPI& api;
};

using Admob_AOGroupController = Admob_FSGroupController<Admob_AOInfo, Admob_AOAccessAPI>;
using Admob_FAGroupController = Admob_FSGroupController<Admob_FAInfo, Admob_FAAccessAPI>;
using Admob_RWGroupController = Admob_FSGroupController<Admob_RWInfo, Admob_RWAccessAPI>;

extern template class Admob_FSGroupController<Admob_AOInfo, Admob_AOAccessAPI>;
extern template class Admob_FSGroupController<Admob_FAInfo, Admob_FAAccessAPI>;
extern template class Admob_FSGroupController<Admob_RWInfo, Admob_RWAccessAPI>;
extern template class Admob_FSLogic<Admob_AOInfo, Admob_AOAccessAPI>;
extern template class Admob_FSLogic<Admob_FAInfo, Admob_FAAccessAPI>;
extern template class Admob_FSLogic<Admob_RWInfo, Admob_RWAccessAPI>;

}  // namespace tarn
