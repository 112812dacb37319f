#pragma once
// The AdMob back-end's entry point: builds every AdMob full-screen group of the app from the mediation
// document's AdMob units, answers the ad core's look-ups, and starts the SDK once per process after the
// consent flow.
//
// Start-up: InitMediation (main thread) gathers consent, optionally registers the device as a test
// device, then initialises the SDK; IsInitComplete turns true when the SDK reports its start, or at
// once when consent does not allow ad requests. The consent and SDK callbacks run on the SDK threads
// and only set the start-up flags, which are atomics because the ad core and the launch sequence poll
// them on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ads/api/ad_group.h"
#include "framework/ads/mediation/admob/admob_fs_group_controller.h"
#include "framework/ads/mediation/admob/admob_rect_group_controller.h"
#include "framework/ads/mediation/admob/admob_unit_info.h"

namespace tarn {

// One per parsed mediation document; owns its groups for the life of the app.
class Admob_MediationManager {
 public:
  static constexpr std::string_view TITLE_AO = "Admob_AOGroup";
  static constexpr std::string_view TITLE_RW = "Admob_RWGroup";
  static constexpr std::string_view TITLE_FA = "Admob_FAGroup";
  static constexpr std::string_view TITLE_BN = "Admob_BNGroup";
  static constexpr std::string_view TITLE_MREC = "Admob_MrecGroup";
  static constexpr std::string_view TITLE_INIT = "InitSDK";
  static constexpr std::string_view GroupName_Ao = "admob_appopen";
  static constexpr std::string_view GroupName_Rw = "admob_rewarded";
  static constexpr std::string_view GroupName_Mrec = "admob_mrec";

  // Builds the app-open, rewarded, interstitial, six banner and MREC groups; starts nothing and initialises no group
  // (a group with an empty unit id later refuses to initialise).
  explicit Admob_MediationManager(const IAdmob_Configs& configs);
  ~Admob_MediationManager();
  Admob_MediationManager(const Admob_MediationManager&) = delete;
  Admob_MediationManager& operator=(const Admob_MediationManager&) = delete;

  Admob_AOGroupController* AO_Group() const { return aoGroup_.get(); }
  Admob_RWGroupController* RW_Group() const { return rwGroup_.get(); }
  // One per configured interstitial group, in document order.
  const std::vector<std::unique_ptr<Admob_FAGroupController>>& FA_Groups() const { return faGroups_; }
  // The first interstitial group of that exact name, or nullptr (with a warning).
  IFSGroup* FA_GetGroup(std::string_view groupName) const;

  // The banner group of the slot; a value that names no slot gives the full-bottom group.
  Admob_BNGroupController* GetBNGroup(BannerPlacement placement) const;
  // The banner group of the view slot; nullptr for Mrec and values that name no banner slot.
  Admob_BNGroupController* GetBNGroup(AdmobRectPlacement placement) const;
  Admob_MrecGroupController* Mrec_Group() const { return mrecGroup_.get(); }
  // The view slot of a banner slot: the slot plus one, FullBottom for a value that names no slot.
  static AdmobRectPlacement ToAdmobRectPlacement(BannerPlacement placement);
  // The fixed group name of a banner view slot.
  static std::string_view BannerGroupName(AdmobRectPlacement placement);

  // Starts consent and the SDK once per process; a call while starting or started only logs. onComplete
  // (may be empty) runs on the SDK's thread once the back-end is ready.
  static void InitMediation(std::function<void()> onComplete = {});
  // A start was requested and has not failed.
  static bool IsCallInit();
  // The back-end is ready: consent done and the SDK started, or consent forbids ad requests.
  static bool IsInitComplete();
  // False once consent answered that ads may not be requested: the start-up still completes, but no
  // AdMob group loads or shows. The first refused ask says so on the flow log.
  static bool MayRequestAds();
  // The first test-device candidate of this device, or "unknown".
  static std::string GetDeviceId();

 private:
  void FA_Init(const IAdmob_Configs& configs);
  void BN_Init(const IAdmob_Configs& configs);
  static std::unique_ptr<Admob_BNGroupController> CreateBannerGroup(const std::vector<Admob_BNInfo>& infos,
                                                                    AdmobRectPlacement placement);

  std::unique_ptr<Admob_AOGroupController> aoGroup_;
  std::unique_ptr<Admob_RWGroupController> rwGroup_;
  std::vector<std::unique_ptr<Admob_FAGroupController>> faGroups_;
  // FullBottom to BottomRight.
  std::unique_ptr<Admob_BNGroupController> bnGroups_[6];
  std::unique_ptr<Admob_MrecGroupController> mrecGroup_;
};

}  // namespace tarn
