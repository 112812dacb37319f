#pragma once
// The native back-end's entry for the ad core: builds every native group from the mediation
// document's native records (the rewarded group, one per interstitial group, the banner, the
// collapsible banner, one per pop-up group) and lets the core find them. Nothing loads until the core
// initialises a group. Main thread only.

#include <memory>
#include <string_view>
#include <vector>

#include "framework/ads/api/ad_group.h"
#include "framework/ads/mediation/native/android_fs_group_controller.h"
#include "framework/ads/mediation/native/android_rect_group_controller.h"

namespace tarn {

class IAndroid_Configs;

// Owns the native back-end's group controllers.
class Android_MediationManager {
 public:
  static constexpr std::string_view TITLE_RW = "Android_RWGroup";
  static constexpr std::string_view TITLE_FA = "Android_FAGroup";
  static constexpr std::string_view TITLE_BN = "Android_BNGroup";
  static constexpr std::string_view TITLE_PU = "Android_PUGroup";
  static constexpr std::string_view TITLE_CL = "Android_CLGroup";
  static constexpr std::string_view GroupName_Rw = "android_rewarded";
  static constexpr std::string_view GroupName_Bn = "android_banner";
  static constexpr std::string_view GroupName_Cl = "android_collap";

  explicit Android_MediationManager(const IAndroid_Configs& configs);
  ~Android_MediationManager();
  Android_MediationManager(const Android_MediationManager&) = delete;
  Android_MediationManager& operator=(const Android_MediationManager&) = delete;

  Android_RWGroupController* RW_Group() const { return rwGroup_.get(); }
  // In the order of the records; empty when there are none.
  const std::vector<std::unique_ptr<Android_FAGroupController>>& FA_Groups() const { return faGroups_; }
  Android_BNGroupController* BN_Group() const { return bnGroup_.get(); }
  const std::vector<std::unique_ptr<Android_PUGroupController>>& PU_Group() const { return puGroups_; }
  Android_CLGroupController* CL_Group() const { return clGroup_.get(); }

  // The first group of that exact name, or nullptr (with a warning).
  IFSGroup* FA_GetGroup(std::string_view groupName) const;
  IRectGroup* PU_GetGroup(std::string_view groupName) const;

 private:
  void BuildFAGroups(const IAndroid_Configs& configs);
  void BuildPUGroups(const IAndroid_Configs& configs);

  std::unique_ptr<Android_RWGroupController> rwGroup_;
  std::vector<std::unique_ptr<Android_FAGroupController>> faGroups_;
  std::unique_ptr<Android_BNGroupController> bnGroup_;
  std::unique_ptr<Android_CLGroupController> clGroup_;
  std::vector<std::unique_ptr<Android_PUGroupController>> puGroups_;
};

}  // namespace tarn
