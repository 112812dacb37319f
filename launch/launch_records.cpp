#include "launch/launch_records.h"

#include "engine/json/json_utility.h"
#include "engine/text/strings.h"

namespace AppBootstrap::Splash {

namespace {

using engine::JsonTree;

// Reads the member when the object has it, with the serializer's lenient rules for its value.
template <class T>
void Read(const JsonTree& object, std::string_view key, T& field) {
  auto it = object.find(std::string(key));
  if (it != object.end()) engine::json_detail::ReadValue(*it, field);
}

// An array of records where an element that is not an object stays an absent entry; a value that is
// not an array leaves the field empty.
template <class T, class F>
void ReadRecords(const JsonTree& object, std::string_view key, std::vector<std::optional<T>>& out, F&& readOne) {
  auto it = object.find(std::string(key));
  if (it == object.end() || !it->is_array()) return;
  out.clear();
  out.reserve(it->size());
  for (const JsonTree& element : *it) {
    if (element.is_object()) {
      out.emplace_back(readOne(element));
    } else {
      out.emplace_back(std::nullopt);
    }
  }
}

LayoutAdSource ReadLayoutAdSource(const JsonTree& o) {
  LayoutAdSource row;
  Read(o, "adSourceId", row.adSourceId);
  Read(o, "layoutId", row.layoutId);
  return row;
}

AdLayoutConfig ReadAdLayoutConfig(const JsonTree& o) {
  AdLayoutConfig layout;
  Read(o, "layoutId", layout.layoutId);
  if (auto it = o.find("canvasScalerData"); it != o.end()) layout.canvasScalerData = ReadCanvasScaleData(*it);
  if (auto it = o.find("layoutData"); it != o.end()) layout.layoutData = ReadLayoutRectData(*it);
  return layout;
}

AdGroupEntry ReadAdGroupEntry(const JsonTree& o) {
  AdGroupEntry e;
  Read(o, "loadSeconds", e.loadSeconds);
  Read(o, "showDurationSeconds", e.showDurationSeconds);
  Read(o, "isAdCompleteAutoHidden", e.isAdCompleteAutoHidden);
  Read(o, "onlyLoadOnFirstOpen", e.onlyLoadOnFirstOpen);
  Read(o, "autoShowOnLoaded", e.autoShowOnLoaded);
  Read(o, "type", e.type);
  Read(o, "groupName", e.groupName);
  Read(o, "adsPosition", e.adsPosition);
  Read(o, "isBackup", e.isBackup);
  Read(o, "loadBackupSeconds", e.loadBackupSeconds);
  Read(o, "groupNameBackup", e.groupNameBackup);
  Read(o, "adsPositionBackup", e.adsPositionBackup);
  Read(o, "defaultLayoutId", e.defaultLayoutId);
  ReadRecords(o, "layouts", e.layouts, ReadLayoutAdSource);
  return e;
}

IntroEntry ReadIntroEntry(const JsonTree& o) {
  IntroEntry e;
  Read(o, "type", e.type);
  Read(o, "actionType", e.actionType);
  Read(o, "introTime", e.introTime);
  Read(o, "introAdGroupNames", e.introAdGroupNames);
  Read(o, "introText", e.introText);
  Read(o, "introBackgroundName", e.introBackgroundName);
  Read(o, "introCoverName", e.introCoverName);
  Read(o, "showBlackBackground", e.showBlackBackground);
  Read(o, "showCountDownText", e.showCountDownText);
  return e;
}

template <class T, class Key, class F>
const T* FindIgnoringCase(const std::vector<std::optional<T>>& items, std::string_view wanted, F&& key) {
  if (engine::text::IsNullOrWhiteSpace(wanted)) return nullptr;
  for (const std::optional<T>& item : items) {
    if (item && engine::text::EqualsOrdinalIgnoreCase(key(*item), wanted)) return &*item;
  }
  return nullptr;
}

}  // namespace

std::string_view AdGroupTypeName(AdGroupType type) {
  switch (type) {
    case AdGroupType::None: return "None";
    case AdGroupType::AL: return "AL";
    case AdGroupType::AR: return "AR";
    case AdGroupType::RW: return "RW";
    case AdGroupType::BN: return "BN";
    case AdGroupType::MREC: return "MREC";
    case AdGroupType::CL: return "CL";
    case AdGroupType::FA: return "FA";
    case AdGroupType::PU: return "PU";
  }
  return "Unknown";
}

std::string IntroLayoutTypeName(IntroLayoutType type) {
  switch (type) {
    case IntroLayoutType::IntroLayoutAL: return "IntroLayoutAL";
    case IntroLayoutType::IntroLayoutAR: return "IntroLayoutAR";
  }
  // An enumeration holds any number the remote text gave it; such a value prints as its number.
  return std::to_string(static_cast<std::int32_t>(type));
}

std::string IntroActionTypeName(IntroActionType type) {
  switch (type) {
    case IntroActionType::Click: return "Click";
    case IntroActionType::AutoNext: return "AutoNext";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

const AdGroupEntry* AdInfoConfig::GetAdGroupEntry(std::string_view name) const {
  return FindIgnoringCase<AdGroupEntry, void>(adEntrys, name, [](const AdGroupEntry& e) -> std::string_view {
    return e.groupName;
  });
}

const AdLayoutConfig* AdInfoConfig::GetAdLayoutConfig(std::string_view id) const {
  return FindIgnoringCase<AdLayoutConfig, void>(adLayouts, id, [](const AdLayoutConfig& l) -> std::string_view {
    return l.layoutId;
  });
}

AdInfoConfig AdInfoConfig::FromJson(std::string_view text) {
  const JsonTree root = engine::json_detail::ParseObject(text);
  AdInfoConfig config;
  ReadRecords(root, "adLayouts", config.adLayouts, ReadAdLayoutConfig);
  ReadRecords(root, "adEntrys", config.adEntrys, ReadAdGroupEntry);
  return config;
}

IntroConfig IntroConfig::FromJson(std::string_view text) {
  const JsonTree root = engine::json_detail::ParseObject(text);
  IntroConfig config;
  Read(root, "nextSceneName", config.nextSceneName);
  ReadRecords(root, "IntroEntries", config.IntroEntries, ReadIntroEntry);
  return config;
}

std::optional<IntroConfig> IntroConfig::RawDataToSplashConfig(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return FromJson(text);
}

}  // namespace AppBootstrap::Splash
