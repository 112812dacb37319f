/*
 * Turns the JSON mediation document into the unit records that the AdMob, MAX and native managers
 * ask for. Text enters through Parse or TryParse, and the resulting Configs then answers const
 * queries that compute their result from its fields on each call, with nothing cached. Lookups by
 * placement or group name scan in document order and stop at the first match. Getters that return
 * a list of groups leave out entries without a unit id, while getters for a single unit hand back
 * a record with an empty id instead.
 */
#include "framework/ads/core/configs.h"

#include "framework/ads/mediation/native/android_unit_info.h"

#include <exception>

#include "engine/json/json_utility.h"
#include "framework/common/json_tool.h"

namespace tarn {

namespace {

// A scoped enumeration has no implicit conversion to a number, hence the cast; std::int32_t is the
// underlying type of the enumerations used here, so no value is cut. A document value of 7 gives
// "7".
template <class E>
std::string NumberText(E value) {
  return std::to_string(static_cast<std::int32_t>(value));
}

// The first group in document order that lists pos.
template <class Group>
std::string GroupNameByPos(const std::vector<Group>& groups, std::string_view pos) {
  // Without this check an empty pos would match a group whose positionNames holds an empty string.
  if (pos.empty()) return {};
  for (const Group& group : groups) {
    for (const std::string& name : group.positionNames) {
      // The search ends here even if the matching group has no name, so "" can also mean that an
      // unnamed group lists pos.
      if (name == pos) return group.groupName;
    }
  }
  return {};
}

}  // namespace

std::string ToString(E_MediationPriority value) {
  switch (value) {
    case E_MediationPriority::Admob:
      return "Admob";
    case E_MediationPriority::Android:
      return "Android";
    case E_MediationPriority::Max:
      return "Max";
  }
  // Reached when the number read from the document matches no enumerator, for example 5, which
  // gives "5".
  return NumberText(value);
}

std::string ToString(E_AdmobMaxMediationPriority value) {
  switch (value) {
    case E_AdmobMaxMediationPriority::Admob:
      return "Admob";
    case E_AdmobMaxMediationPriority::Max:
      return "Max";
  }
  return NumberText(value);
}

std::string ToString(E_ComebackAdType value) {
  switch (value) {
    case E_ComebackAdType::FA:
      return "FA";
    case E_ComebackAdType::AO:
      return "AO";
  }
  return NumberText(value);
}

std::optional<Configs> Configs::Parse(std::string_view json) { return JsonTool::DeserializeObject<Configs>(json); }

// Since the function is noexcept, an exception leaving it would end the program, so both handlers
// are needed around Parse.
std::optional<Configs> Configs::TryParse(std::string_view json, std::string* error) noexcept {
  try {
    // Cleared before parsing so that a message from an earlier call does not survive a success or
    // an empty text.
    if (error != nullptr) error->clear();
    return Parse(json);
  } catch (const std::exception& e) {
    // Copying the message may allocate and throw in turn. The inner try absorbs that: the message
    // is lost, but the caller still gets std::nullopt.
    try {
      if (error != nullptr) *error = e.what();
    } catch (...) {
    }
  } catch (...) {
    try {
      if (error != nullptr) *error = "unknown error";
    } catch (...) {
    }
  }
  return std::nullopt;
}

std::string Configs::GetFAGroupByPos(std::string_view pos) const { return GroupNameByPos(forceAdGroups, pos); }

std::string Configs::GetPUGroupByPos(std::string_view pos) const { return GroupNameByPos(popupGroups, pos); }

// The pointer refers to an element of layoutGroups, so it is valid only while this Configs lives
// and that vector is not modified. An empty name is not refused and matches a group whose
// groupName is empty.
const LayoutGroupConfig* Configs::GetLayoutGroupConfigByGroupName(std::string_view name) const {
  for (const LayoutGroupConfig& group : forceAdLayoutConfig.layoutGroups) {
    if (group.groupName == name) return &group;
  }
  return nullptr;
}

std::unordered_map<std::string, E_MediationPriority> Configs::GetFAMediationPriorityMap() const {
  std::unordered_map<std::string, E_MediationPriority> map;
  for (const ForceAdGroupConfig& group : forceAdGroups) {
    // try_emplace leaves an existing entry alone; assigning through the index operator would let
    // the last group win. Two groups named "a" with Admob and then Max give Admob.
    if (!group.groupName.empty()) map.try_emplace(group.groupName, group.mediationPriority);
  }
  return map;
}

std::vector<Admob_FAInfo> Configs::GetAdmobFAInfo() const {
  std::vector<Admob_FAInfo> infos;
  for (const ForceAdGroupConfig& group : forceAdGroups) {
    const FSAdmobUnit& unit = group.admobUnit;
    // Skipped groups leave no gap, so positions in the result need not match positions in
    // forceAdGroups; match records by group name.
    if (unit.id.empty() || group.groupName.empty()) continue;
    // A preloading group refills its pool by itself, so it is never barred from reloading.
    const bool disablePostInitReload = unit.preloadAd ? false : group.disablePostInitReload;
    infos.emplace_back(unit.id, unit.preloadAd, unit.adBufferSize, group.groupName, group.maxShowCount,
                       disablePostInitReload);
  }
  return infos;
}

Admob_RWInfo Configs::GetAdmobRWInfo() const {
  const FSAdmobUnit& unit = rewardedUnit.admobUnit;
  // The configured preloadAd and adBufferSize are dropped when there is no id.
  if (unit.id.empty()) return Admob_RWInfo("", false, 0);
  return Admob_RWInfo(unit.id, unit.preloadAd, unit.adBufferSize);
}

Admob_AOInfo Configs::GetAdmobAOInfo() const {
  const FSAdmobUnit& unit = appOpenUnit.admobUnit;
  if (unit.id.empty()) return Admob_AOInfo("", false, 0);
  return Admob_AOInfo(unit.id, unit.preloadAd, unit.adBufferSize);
}

Admob_BNInfo Configs::GetAdmobBNId() const {
  return Admob_BNInfo(bannerUnit.fullBottom.admobUnit.id, AdmobRectPlacement::FullBottom);
}

// Unlike the interstitial list, slots with an empty id are kept: the result has six records in a
// fixed order, each tagged with its placement.
std::vector<Admob_BNInfo> Configs::GetAdmobBNInfos() const {
  return {
      Admob_BNInfo(bannerUnit.fullBottom.admobUnit.id, AdmobRectPlacement::FullBottom),
      Admob_BNInfo(bannerUnit.fullTop.admobUnit.id, AdmobRectPlacement::FullTop),
      Admob_BNInfo(bannerUnit.topLeft.admobUnit.id, AdmobRectPlacement::TopLeft),
      Admob_BNInfo(bannerUnit.topRight.admobUnit.id, AdmobRectPlacement::TopRight),
      Admob_BNInfo(bannerUnit.bottomLeft.admobUnit.id, AdmobRectPlacement::BottomLeft),
      Admob_BNInfo(bannerUnit.bottomRight.admobUnit.id, AdmobRectPlacement::BottomRight),
  };
}

Admob_MrecInfo Configs::GetAdmobMrecId() const { return Admob_MrecInfo(mrecUnit.admobUnit.id); }

Max_FAInfo Configs::GetMaxFAInfo() const { return Max_FAInfo(forceAdMaxUnit.maxUnit); }
Max_RWInfo Configs::GetMaxRWInfo() const { return Max_RWInfo(rewardedUnit.maxUnit); }
Max_AOInfo Configs::GetMaxAOInfo() const { return Max_AOInfo(appOpenUnit.maxUnit); }

std::vector<Max_BNInfo> Configs::GetMaxBNInfos() const {
  return {
      Max_BNInfo(bannerUnit.fullBottom.maxUnit, MaxRectPlacement::FullBottom),
      Max_BNInfo(bannerUnit.fullTop.maxUnit, MaxRectPlacement::FullTop),
      Max_BNInfo(bannerUnit.topLeft.maxUnit, MaxRectPlacement::TopLeft),
      Max_BNInfo(bannerUnit.topRight.maxUnit, MaxRectPlacement::TopRight),
      Max_BNInfo(bannerUnit.bottomLeft.maxUnit, MaxRectPlacement::BottomLeft),
      Max_BNInfo(bannerUnit.bottomRight.maxUnit, MaxRectPlacement::BottomRight),
  };
}

Max_MrecInfo Configs::GetMaxMrecId() const { return Max_MrecInfo(mrecUnit.maxUnit); }

namespace {

// Copies the group, so the record built from it does not depend on a pointer into this document. A
// name that matches no layout group gives an empty optional.
std::optional<LayoutGroupConfig> LayoutGroupOf(const Configs& configs, std::string_view name) {
  const LayoutGroupConfig* group = configs.GetLayoutGroupConfigByGroupName(name);
  return group ? std::optional<LayoutGroupConfig>(*group) : std::nullopt;
}

}  // namespace

std::vector<Android_FAInfo> Configs::GetAndroidFAInfo() const {
  std::vector<Android_FAInfo> infos;
  for (const ForceAdGroupConfig& group : forceAdGroups) {
    const ForceAdAndroidUnit& unit = group.androidUnit;
    // Only the id decides here, so an unnamed group or one with an unknown layout group still
    // yields a record.
    if (unit.id.empty()) continue;
    infos.emplace_back(unit.id, LayoutGroupOf(*this, unit.layoutGroupName), unit.pauseGameplay, group.groupName,
                       group.maxShowCount, group.disablePostInitReload, unit.EnableAdComeback());
  }
  return infos;
}

Android_RWInfo Configs::GetAndroidRWInfo() const {
  const ForceAdAndroidUnit& unit = rewardedUnit.androidUnit;
  // The closing false and true equal what a default ForceAdAndroidUnit gives: pauseGameplay is
  // false, and EnableAdComeback negates a disableAdComeback that is false.
  if (unit.id.empty()) return Android_RWInfo("", LayoutGroupConfig{}, false, true);
  return Android_RWInfo(unit.id, LayoutGroupOf(*this, unit.layoutGroupName), unit.pauseGameplay,
                        unit.EnableAdComeback());
}

Android_BNInfo Configs::GetAndroidBNInfo() const {
  const BannerAndroidUnit& unit = bannerUnit.fullBottom.androidUnit;
  // The list decides, not the single id: an id of "a" with empty ids gives the empty record.
  if (unit.Ids().empty()) return Android_BNInfo("", {}, {}, 0);
  return Android_BNInfo(unit.id, unit.Ids(), unit.Layouts(), unit.reloadTime);
}

std::vector<Android_PUInfo> Configs::GetAndroidPUInfo() const {
  std::vector<Android_PUInfo> infos;
  for (const PopupGroupConfig& group : popupGroups) {
    const RectAndroidUnit& unit = group.androidUnit;
    if (unit.id.empty() || group.groupName.empty()) continue;
    infos.emplace_back(unit.id, unit.layout, std::vector<std::string>{}, unit.AdSourceLayouts(), unit.timeShow,
                       unit.reloadTime, group.groupName, group.disablePostInitReload);
  }
  return infos;
}

Android_CLInfo Configs::GetAndroidCLInfo() const {
  const CLAndroidUnit& unit = collapUnit.androidUnit;
  // The zeros stand in for timeClose, reloadByClick and reloadByHiddenTime, whose configured
  // values are ignored without an id.
  if (unit.id.empty()) return Android_CLInfo("", "", {}, 0, 0, 0, false);
  return Android_CLInfo(unit.id, unit.layout, unit.Layouts(), unit.timeClose, unit.reloadByClick,
                        unit.reloadByHiddenTime, unit.enableHiddenReload);
}

}  // namespace tarn
