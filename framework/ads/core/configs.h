#pragma once
// The mediation document (remote key "adcore_main_android"): which ad units exist on AdMob, MAX and
// the native Android SDK, how the interstitial and pop-up groups are named and which placements they
// serve, which back-end each format tries first and whether the others back it up, and the native
// layouts.
//
// Read leniently by the engine's serializer: keys are the field names, enumerations integers, absent
// keys keep the defaults, unknown keys and values of the wrong type are ignored. Every nested record
// is built even when its key is absent (a banner record always holds its six slots), so readers see
// a missing record, array or text as one with default fields, an empty array or an empty text. The
// core reads one document for the life of the app; everything reads it, nothing changes it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/json/json_fields.h"
#include "framework/ads/mediation/admob/admob_unit_info.h"
#include "framework/ads/mediation/max/max_unit_info.h"
#include "framework/ads/mediation/native/android_configs.h"

namespace tarn {

// The back-end tried first by interstitial groups, rewarded and the full-bottom banner slot.
enum class E_MediationPriority : std::int32_t { Admob = 0, Android = 1, Max = 2 };

// The back-end tried first by app-open, the MREC and the five other banner slots (no native unit).
enum class E_AdmobMaxMediationPriority : std::int32_t { Admob = 0, Max = 1 };

// What serves the app launch and resume: an interstitial group, or the shared app-open group.
enum class E_ComebackAdType : std::int32_t { FA = 0, AO = 1 };

// The enumerator's name; the number for a value outside the enumeration (as a document may hold).
std::string ToString(E_MediationPriority value);
std::string ToString(E_AdmobMaxMediationPriority value);
std::string ToString(E_ComebackAdType value);

// Which ad serves the app launch and the app resume.
struct ComebackChannelInfo {
  E_ComebackAdType launchAdType = E_ComebackAdType::FA;
  std::string launchForceAdGroupName;
  E_ComebackAdType resumeAdType = E_ComebackAdType::FA;
  std::string resumeForceAdGroupName;

  E_ComebackAdType LaunchAdType() const { return launchAdType; }
  const std::string& LaunchForceAdGroupName() const { return launchForceAdGroupName; }
  E_ComebackAdType ResumeAdType() const { return resumeAdType; }
  const std::string& ResumeForceAdGroupName() const { return resumeForceAdGroupName; }

  TARN_JSON_FIELDS(launchAdType, launchForceAdGroupName, resumeAdType, resumeForceAdGroupName)
};

// One native layout with its time; equal when both fields are.
struct LayoutConfig {
  std::string layout;
  float layoutTime = 0;

  const std::string& Layout() const { return layout; }
  float LayoutTime() const { return layoutTime; }

  bool operator==(const LayoutConfig& other) const { return layout == other.layout && layoutTime == other.layoutTime; }

  TARN_JSON_FIELDS(layout, layoutTime)
};

// Layouts that replace a layout group's defaults for ads from the listed ad sources.
struct AdSourceGroup {
  std::vector<std::string> adSourceIds;
  std::vector<LayoutConfig> layouts;

  const std::vector<std::string>& AdSourceIds() const { return adSourceIds; }
  const std::vector<LayoutConfig>& Layouts() const { return layouts; }

  TARN_JSON_FIELDS(adSourceIds, layouts)
};

// A named set of layouts for native full-screen ads.
struct LayoutGroupConfig {
  std::string groupName;
  std::vector<LayoutConfig> layouts;
  std::vector<AdSourceGroup> adSourceGroups;

  const std::string& GroupName() const { return groupName; }
  const std::vector<LayoutConfig>& Layouts() const { return layouts; }
  const std::vector<AdSourceGroup>& AdSourceGroups() const { return adSourceGroups; }

  TARN_JSON_FIELDS(groupName, layouts, adSourceGroups)
};

// The layout groups of native full-screen ads.
struct ForceAdLayoutConfig {
  std::vector<LayoutGroupConfig> layoutGroups;

  const std::vector<LayoutGroupConfig>& LayoutGroups() const { return layoutGroups; }

  TARN_JSON_FIELDS(layoutGroups)
};

// The one MAX interstitial unit every interstitial group shares.
struct ForceAdMaxUnitConfig {
  std::string maxUnit;

  const std::string& MaxUnit() const { return maxUnit; }

  TARN_JSON_FIELDS(maxUnit)
};

// A native full-screen unit.
struct ForceAdAndroidUnit {
  std::string id;
  // The groupName of a layout group.
  std::string layoutGroupName;
  bool pauseGameplay = false;
  bool disableAdComeback = false;

  const std::string& Id() const { return id; }
  const std::string& LayoutGroupName() const { return layoutGroupName; }
  bool PauseGameplay() const { return pauseGameplay; }
  bool EnableAdComeback() const { return !disableAdComeback; }

  TARN_JSON_FIELDS(id, layoutGroupName, pauseGameplay, disableAdComeback)
};

// The native full-bottom banner; it is a unit only when ids lists at least one further id.
struct BannerAndroidUnit {
  std::string id;
  std::vector<std::string> ids;
  std::vector<std::string> layouts;
  std::int32_t reloadTime = 0;

  const std::string& Id() const { return id; }
  const std::vector<std::string>& Ids() const { return ids; }
  const std::vector<std::string>& Layouts() const { return layouts; }
  std::int32_t ReloadTime() const { return reloadTime; }

  TARN_JSON_FIELDS(id, ids, layouts, reloadTime)
};

// A layout used for ads from the listed ad sources.
struct AdSourceLayout {
  std::vector<std::string> adSources;
  std::string layout;

  const std::vector<std::string>& AdSources() const { return adSources; }
  const std::string& Layout() const { return layout; }

  TARN_JSON_FIELDS(adSources, layout)
};

// A native pop-up unit; its timings are the native back-end's.
struct RectAndroidUnit {
  std::string id;
  std::string layout;
  std::vector<AdSourceLayout> adSourceLayouts;
  std::int32_t timeShow = 0;
  std::int32_t reloadTime = 0;

  const std::string& Id() const { return id; }
  const std::string& Layout() const { return layout; }
  const std::vector<AdSourceLayout>& AdSourceLayouts() const { return adSourceLayouts; }
  std::int32_t TimeShow() const { return timeShow; }
  std::int32_t ReloadTime() const { return reloadTime; }

  TARN_JSON_FIELDS(id, layout, adSourceLayouts, timeShow, reloadTime)
};

// The native collapsible banner unit; its timings are the native back-end's.
struct CLAndroidUnit {
  std::string id;
  std::string layout;
  std::vector<std::string> layouts;
  std::int32_t timeClose = 0;
  std::int32_t reloadByClick = 0;
  std::int32_t reloadByHiddenTime = 0;
  bool enableHiddenReload = false;

  const std::string& Id() const { return id; }
  const std::string& Layout() const { return layout; }
  const std::vector<std::string>& Layouts() const { return layouts; }
  std::int32_t TimeClose() const { return timeClose; }
  std::int32_t ReloadByClick() const { return reloadByClick; }
  std::int32_t ReloadByHiddenTime() const { return reloadByHiddenTime; }
  bool EnableHiddenReload() const { return enableHiddenReload; }

  TARN_JSON_FIELDS(id, layout, layouts, timeClose, reloadByClick, reloadByHiddenTime, enableHiddenReload)
};

// One interstitial group; its MAX unit is the shared ForceAdMaxUnitConfig.
struct ForceAdGroupConfig {
  E_MediationPriority mediationPriority = E_MediationPriority::Admob;
  bool useBackup = false;
  // The key of every lookup.
  std::string groupName;
  // The interstitial placements this group serves.
  std::vector<std::string> positionNames;
  // Show budget of the group's controllers; 0 or less means unlimited.
  std::int32_t maxShowCount = 0;
  // Load only once, at initialisation.
  bool disablePostInitReload = false;
  FSAdmobUnit admobUnit;
  ForceAdAndroidUnit androidUnit;

  E_MediationPriority MediationPriority() const { return mediationPriority; }
  bool UseBackup() const { return useBackup; }
  const std::string& GroupName() const { return groupName; }
  const std::vector<std::string>& PositionNames() const { return positionNames; }
  std::int32_t MaxShowCount() const { return maxShowCount; }
  bool DisablePostInitReload() const { return disablePostInitReload; }
  const FSAdmobUnit& AdmobUnit() const { return admobUnit; }
  const ForceAdAndroidUnit& AndroidUnit() const { return androidUnit; }
  bool IsUseAdmob() const { return mediationPriority == E_MediationPriority::Admob; }
  bool IsUseAndroid() const { return mediationPriority == E_MediationPriority::Android; }
  bool IsUseMax() const { return mediationPriority == E_MediationPriority::Max; }

  TARN_JSON_FIELDS(mediationPriority, useBackup, groupName, positionNames, maxShowCount, disablePostInitReload,
                   admobUnit, androidUnit)
};

// The rewarded units.
struct RewardedUnitConfig {
  E_MediationPriority mediationPriority = E_MediationPriority::Admob;
  bool useBackup = false;
  FSAdmobUnit admobUnit;
  ForceAdAndroidUnit androidUnit;
  std::string maxUnit;

  E_MediationPriority MediationPriority() const { return mediationPriority; }
  bool UseBackup() const { return useBackup; }
  const FSAdmobUnit& AdmobUnit() const { return admobUnit; }
  const ForceAdAndroidUnit& AndroidUnit() const { return androidUnit; }
  const std::string& MaxUnit() const { return maxUnit; }

  TARN_JSON_FIELDS(mediationPriority, useBackup, admobUnit, androidUnit, maxUnit)
};

// The app-open units, shared by launch and resume.
struct AppOpenUnitConfig {
  E_AdmobMaxMediationPriority mediationPriority = E_AdmobMaxMediationPriority::Admob;
  bool useBackup = false;
  FSAdmobUnit admobUnit;
  std::string maxUnit;

  E_AdmobMaxMediationPriority MediationPriority() const { return mediationPriority; }
  bool UseBackup() const { return useBackup; }
  const FSAdmobUnit& AdmobUnit() const { return admobUnit; }
  const std::string& MaxUnit() const { return maxUnit; }

  TARN_JSON_FIELDS(mediationPriority, useBackup, admobUnit, maxUnit)
};

// The full-bottom banner slot, the only one with a native unit.
struct BannerFullBottomSlotUnitConfig {
  E_MediationPriority mediationPriority = E_MediationPriority::Admob;
  bool useBackup = false;
  BNAdmobUnit admobUnit;
  std::string maxUnit;
  BannerAndroidUnit androidUnit;

  E_MediationPriority MediationPriority() const { return mediationPriority; }
  bool UseBackup() const { return useBackup; }
  const BNAdmobUnit& AdmobUnit() const { return admobUnit; }
  const std::string& MaxUnit() const { return maxUnit; }
  const BannerAndroidUnit& AndroidUnit() const { return androidUnit; }

  TARN_JSON_FIELDS(mediationPriority, useBackup, admobUnit, maxUnit, androidUnit)
};

// One of the five other banner slots.
struct BannerSlotUnitConfig {
  E_AdmobMaxMediationPriority mediationPriority = E_AdmobMaxMediationPriority::Admob;
  bool useBackup = false;
  BNAdmobUnit admobUnit;
  std::string maxUnit;

  E_AdmobMaxMediationPriority MediationPriority() const { return mediationPriority; }
  bool UseBackup() const { return useBackup; }
  const BNAdmobUnit& AdmobUnit() const { return admobUnit; }
  const std::string& MaxUnit() const { return maxUnit; }

  TARN_JSON_FIELDS(mediationPriority, useBackup, admobUnit, maxUnit)
};

// The six banner slots, matching BannerPlacement FullBottom to BottomRight.
struct BannerUnitConfig {
  BannerFullBottomSlotUnitConfig fullBottom;
  BannerSlotUnitConfig fullTop;
  BannerSlotUnitConfig topLeft;
  BannerSlotUnitConfig topRight;
  BannerSlotUnitConfig bottomLeft;
  BannerSlotUnitConfig bottomRight;

  const BannerFullBottomSlotUnitConfig& FullBottom() const { return fullBottom; }
  const BannerSlotUnitConfig& FullTop() const { return fullTop; }
  const BannerSlotUnitConfig& TopLeft() const { return topLeft; }
  const BannerSlotUnitConfig& TopRight() const { return topRight; }
  const BannerSlotUnitConfig& BottomLeft() const { return bottomLeft; }
  const BannerSlotUnitConfig& BottomRight() const { return bottomRight; }

  TARN_JSON_FIELDS(fullBottom, fullTop, topLeft, topRight, bottomLeft, bottomRight)
};

// The medium-rectangle units.
struct MrecUnitConfig {
  E_AdmobMaxMediationPriority mediationPriority = E_AdmobMaxMediationPriority::Admob;
  bool useBackup = false;
  BNAdmobUnit admobUnit;
  std::string maxUnit;

  E_AdmobMaxMediationPriority MediationPriority() const { return mediationPriority; }
  bool UseBackup() const { return useBackup; }
  const BNAdmobUnit& AdmobUnit() const { return admobUnit; }
  const std::string& MaxUnit() const { return maxUnit; }

  TARN_JSON_FIELDS(mediationPriority, useBackup, admobUnit, maxUnit)
};

// One native pop-up group.
struct PopupGroupConfig {
  std::string groupName;
  // The pop-up placements it serves.
  std::vector<std::string> positionNames;
  bool disablePostInitReload = false;
  RectAndroidUnit androidUnit;

  const std::string& GroupName() const { return groupName; }
  const std::vector<std::string>& PositionNames() const { return positionNames; }
  bool DisablePostInitReload() const { return disablePostInitReload; }
  const RectAndroidUnit& AndroidUnit() const { return androidUnit; }

  TARN_JSON_FIELDS(groupName, positionNames, disablePostInitReload, androidUnit)
};

// The native collapsible banner.
struct CollapUnitConfig {
  CLAndroidUnit androidUnit;

  const CLAndroidUnit& AndroidUnit() const { return androidUnit; }

  TARN_JSON_FIELDS(androidUnit)
};

// The whole document, with its placement lookups; the AdMob, MAX and native managers read their
// units through IAdmob_Configs, IMax_Configs and IAndroid_Configs.
class Configs : public IAdmob_Configs, public IMax_Configs, public IAndroid_Configs {
 public:
  ComebackChannelInfo comebackChannel;
  ForceAdLayoutConfig forceAdLayoutConfig;
  // In priority of lookup (document order).
  std::vector<ForceAdGroupConfig> forceAdGroups;
  ForceAdMaxUnitConfig forceAdMaxUnit;
  RewardedUnitConfig rewardedUnit;
  AppOpenUnitConfig appOpenUnit;
  BannerUnitConfig bannerUnit;
  MrecUnitConfig mrecUnit;
  std::vector<PopupGroupConfig> popupGroups;
  CollapUnitConfig collapUnit;

  TARN_JSON_FIELDS(comebackChannel, forceAdLayoutConfig, forceAdGroups, forceAdMaxUnit, rewardedUnit, appOpenUnit,
                   bannerUnit, mrecUnit, popupGroups, collapUnit)

  // The document read from text; nothing for an empty text. Raises engine::JsonException when the
  // text is not a JSON object.
  static std::optional<Configs> Parse(std::string_view json);
  // Parse that never raises: nothing for an empty text or one that is not a JSON object, with the
  // reader's message in *error for the latter (cleared otherwise).
  static std::optional<Configs> TryParse(std::string_view json, std::string* error = nullptr) noexcept;

  const ComebackChannelInfo& ComebackChannel() const { return comebackChannel; }
  const std::vector<ForceAdGroupConfig>& ForceAdGroups() const { return forceAdGroups; }
  const ForceAdMaxUnitConfig& ForceAdMaxUnit() const { return forceAdMaxUnit; }
  const RewardedUnitConfig& RewardedUnit() const { return rewardedUnit; }
  const AppOpenUnitConfig& AppOpenUnit() const { return appOpenUnit; }
  const BannerUnitConfig& BannerUnit() const { return bannerUnit; }
  const MrecUnitConfig& MrecUnit() const { return mrecUnit; }
  const std::vector<PopupGroupConfig>& PopupGroups() const { return popupGroups; }
  const CollapUnitConfig& CollapUnit() const { return collapUnit; }

  // The name of the first interstitial group (document order) that lists pos, exact match; "" for an
  // empty pos or no match. Walked on every call.
  std::string GetFAGroupByPos(std::string_view pos) const;
  // The same over the pop-up groups.
  std::string GetPUGroupByPos(std::string_view pos) const;
  // The first layout group with that name, or nullptr; points into this document.
  const LayoutGroupConfig* GetLayoutGroupConfigByGroupName(std::string_view name) const;
  // Each named interstitial group's priority; the first group of a name wins.
  std::unordered_map<std::string, E_MediationPriority> GetFAMediationPriorityMap() const;

  std::vector<Admob_FAInfo> GetAdmobFAInfo() const override;
  Admob_RWInfo GetAdmobRWInfo() const override;
  Admob_AOInfo GetAdmobAOInfo() const override;
  Admob_BNInfo GetAdmobBNId() const override;
  std::vector<Admob_BNInfo> GetAdmobBNInfos() const override;
  Admob_MrecInfo GetAdmobMrecId() const override;

  Max_FAInfo GetMaxFAInfo() const override;
  Max_RWInfo GetMaxRWInfo() const override;
  Max_AOInfo GetMaxAOInfo() const override;
  std::vector<Max_BNInfo> GetMaxBNInfos() const override;
  Max_MrecInfo GetMaxMrecId() const override;

  // The records are defined by the native back-end (framework/ads/mediation/native/android_unit_info.h).
  std::vector<Android_FAInfo> GetAndroidFAInfo() const override;
  Android_RWInfo GetAndroidRWInfo() const override;
  Android_BNInfo GetAndroidBNInfo() const override;
  std::vector<Android_PUInfo> GetAndroidPUInfo() const override;
  Android_CLInfo GetAndroidCLInfo() const override;
};

}  // namespace tarn

template <>
struct std::hash<tarn::LayoutConfig> {
  std::size_t operator()(const tarn::LayoutConfig& value) const noexcept {
    const std::size_t a = std::hash<std::string>{}(value.layout);
    // +0.0f so that 0 and -0, which compare equal, hash alike.
    const std::size_t b = std::hash<float>{}(value.layoutTime + 0.0f);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
  }
};
