#pragma once
// The MAX back-end's entry point: builds its groups from the mediation document's MAX units (one per
// full-screen format, one per banner slot, the MREC) and starts the MAX SDK once per process.
//
// The SDK-initialised event arrives on the SDK's thread and only sets IsInitComplete, an atomic that
// the ad core polls on the main thread.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/ads/mediation/max/max_group_controllers.h"
#include "framework/tracking/tracking_types.h"

namespace tarn {

// One per parsed mediation document; owns its groups for the life of the app.
class Max_MediationManager {
 public:
  static constexpr std::string_view TITLE_AO = "Max_AOGroup";
  static constexpr std::string_view TITLE_FA = "Max_FAGroup";
  static constexpr std::string_view TITLE_RW = "Max_RWGroup";
  static constexpr std::string_view TITLE_BN = "Max_BNGroup";
  static constexpr std::string_view TITLE_MREC = "Max_MrecGroup";
  static constexpr std::string_view TITLE_INIT = "InitSDK";
  static constexpr std::string_view GroupName_Ao = "max_appopen";
  static constexpr std::string_view GroupName_Fa = "max_interstitial";
  static constexpr std::string_view GroupName_Rw = "max_rewarded";
  static constexpr std::string_view GroupName_Bn = "max_banner";
  static constexpr std::string_view GroupName_Mrec = "max_mrec";

  // Builds all ten groups; starts nothing (a group with an empty unit id later refuses to start).
  explicit Max_MediationManager(const IMax_Configs& configs);
  ~Max_MediationManager();
  Max_MediationManager(const Max_MediationManager&) = delete;
  Max_MediationManager& operator=(const Max_MediationManager&) = delete;

  Max_AOGroupController* AO_Group() const { return aoGroup_.get(); }
  Max_FAGroupController* FA_Group() const { return faGroup_.get(); }
  Max_RWGroupController* RW_Group() const { return rwGroup_.get(); }
  Max_MrecGroupController* Mrec_Group() const { return mrecGroup_.get(); }
  // A value that names no slot gives the full-bottom group.
  Max_BNGroupController* GetBNGroup(BannerPlacement placement) const;
  // nullptr for Mrec and values that name no banner slot.
  Max_BNGroupController* GetBNGroup(MaxRectPlacement placement) const;

  static MaxRectPlacement ToMaxRectPlacement(BannerPlacement placement);
  static std::string_view GetBannerGroupName(MaxRectPlacement placement);
  // The first record of the slot, or nullptr.
  static const Max_BNInfo* FindBannerInfo(const std::vector<Max_BNInfo>& infos, MaxRectPlacement placement);

  // Starts the SDK once per process; a later call only logs and does not run its onComplete.
  // onComplete (may be empty) runs on the SDK's thread when the SDK reports its start.
  static void InitMediation(std::function<void()> onComplete = {});
  static bool IsCallInit();
  static bool IsInitComplete();

 private:
  static std::unique_ptr<Max_BNGroupController> CreateBannerGroup(const std::vector<Max_BNInfo>& infos,
                                                                  MaxRectPlacement placement);

  std::unique_ptr<Max_AOGroupController> aoGroup_;
  std::unique_ptr<Max_FAGroupController> faGroup_;
  std::unique_ptr<Max_RWGroupController> rwGroup_;
  // FullBottom to BottomRight.
  std::unique_ptr<Max_BNGroupController> bnGroups_[6];
  std::unique_ptr<Max_MrecGroupController> mrecGroup_;
};

}  // namespace tarn
