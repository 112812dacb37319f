#pragma once
// Loads the game's data assets and templates from the resource folders once and then serves them from
// memory: loading overlays, distance and progression missions, graphics presets, challenge-event icons
// and course builders, customisation items and daily-login rewards.
//
// Single items are cached by folder and name together, so items of the same name in different folders
// stay apart; folders are cached by path. A missing item is cached as nothing and never looked for
// again; an item cached under another kind is answered as nothing. The caches live for the run (a
// statics reset empties them with the assets they point to). Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/scriptable_object.h"
#include "engine/core/prefab.h"
#include "engine/text/format.h"
#include "game/save/mission_mileage_data.h"

namespace game {

// Kinds of the game's data whose assets are declared with the screens and scenes that read them.
class MissionProgressionData;
class GraphicData;
class CustomizeStats;
class DailyLoginStats;

// How items of one kind come out of the resources: data assets by path, templates by registered name.
template <class T>
struct ResourceKind;

template <class T>
  requires engine::DataAsset<T>
struct ResourceKind<T> {
  static T* Load(std::string_view path) { return engine::Resources::Load<T>(path); }
  static std::vector<T*> LoadAll(std::string_view folder) { return engine::Resources::LoadAll<T>(folder); }
};

template <>
struct ResourceKind<const engine::Prefab> {
  static const engine::Prefab* Load(std::string_view path) { return engine::Prefab::Find(path); }
  static std::vector<const engine::Prefab*> LoadAll(std::string_view folder) { return engine::Prefab::FindAll(folder); }
};

// The cached loader of the game's data by folder and name.
class ResourcesWarpper {
 public:
  static constexpr std::string_view kLoadingsFolder = "Loadings";
  static constexpr std::string_view kMissionMileageFolder = "missions/mileage";
  static constexpr std::string_view kMissionProgressionFolder = "missions/progression";
  static constexpr std::string_view kGraphicFolder = "qualitysettings";
  static constexpr std::string_view kGameEventFolder = "gameevents/events";
  static constexpr std::string_view kGameEventIconFolder = "gameevents/icons";
  static constexpr std::string_view kEventBuilderFolder = "gameevents/builderevents";
  static constexpr std::string_view kCustomizeFolderPrefix = "CustomizeData/";
  static constexpr std::string_view kDailyLoginFolder = "DailyLoginDatas";

  // The item of kind T named item in the folder path, loaded at its first request; nothing when there
  // is none or when the cached item is not a T.
  template <class T>
  static T* GetCache(std::string_view path, std::string_view item) {
    std::string key = std::string(path) + "/" + std::string(item);
    auto& items = Items();
    auto it = items.find(key);
    if (it == items.end()) {
      T* loaded = ResourceKind<T>::Load(key);
      it = items.emplace(std::move(key), Entry::Of(loaded)).first;
    }
    return it->second.template As<T>();
  }

  // Every item in the folder path, loaded at its first request; for a folder cached under another kind,
  // those of its items that are a T.
  template <class T>
  static std::vector<T*> GetCacheArray(std::string_view path) {
    auto& folders = Folders();
    auto it = folders.find(path);
    if (it == folders.end()) {
      std::vector<Entry> entries;
      for (T* loaded : ResourceKind<T>::LoadAll(path)) entries.push_back(Entry::Of(loaded));
      it = folders.emplace(std::string(path), std::move(entries)).first;
    }
    std::vector<T*> out;
    out.reserve(it->second.size());
    for (const Entry& entry : it->second)
      if (T* item = entry.template As<T>()) out.push_back(item);
    return out;
  }

  // The overlay template of that identifier.
  static const engine::Prefab* GetLoadingAnimation(std::string_view loadingId) {
    return GetCache<const engine::Prefab>(kLoadingsFolder, loadingId);
  }
  static MissionMileageData* GetMissionMileageData(int missionId) {
    return GetCache<MissionMileageData>(kMissionMileageFolder,
                                        engine::text::Format("Mission mileage data {0}", missionId));
  }
  static std::vector<MissionMileageData*> GetAllMissionMileageData() {
    return GetCacheArray<MissionMileageData>(kMissionMileageFolder);
  }
  template <class T = MissionProgressionData>
  static T* GetMissionProgressionData(int missionId) {
    return GetCache<T>(kMissionProgressionFolder, engine::text::Format("Mission progression data {0}", missionId));
  }
  template <class T = GraphicData>
  static std::vector<T*> GetAllGrapphicData() {
    return GetCacheArray<T>(kGraphicFolder);
  }
  // graphicId: a graphics level name.
  template <class T = GraphicData>
  static T* GetGraphicData(std::string_view graphicId) {
    return GetCache<T>(kGraphicFolder, graphicId);
  }
  // The templates of every challenge event, ordered by name.
  static std::vector<const engine::Prefab*> GetAllGameEvent() {
    return GetCacheArray<const engine::Prefab>(kGameEventFolder);
  }
  // The icon template of an event type.
  static const engine::Prefab* GetGameEventIcon(std::string_view eventId) {
    return GetCache<const engine::Prefab>(kGameEventIconFolder, eventId);
  }
  // The course template of an event.
  static const engine::Prefab* GetEventBuilder(std::string_view eventId) {
    return GetCache<const engine::Prefab>(kEventBuilderFolder, eventId);
  }
  template <class T = CustomizeStats>
  static std::vector<T*> GetAllCustomizeStats(std::string_view id) {
    return GetCacheArray<T>(std::string(kCustomizeFolderPrefix) + std::string(id));
  }
  template <class T = CustomizeStats>
  static T* GetCustomizeStats(std::string_view type, std::string_view id) {
    return GetCache<T>(std::string(kCustomizeFolderPrefix) + std::string(type), id);
  }
  template <class T = DailyLoginStats>
  static std::vector<T*> GetAllDailyLoginStats() {
    return GetCacheArray<T>(kDailyLoginFolder);
  }

 private:
  // One cached item with its kind; data assets keep their base so any kind they derive from matches.
  struct Entry {
    std::type_index kind;
    const void* object = nullptr;
    engine::ScriptableObject* asset = nullptr;

    template <class T>
    static Entry Of(T* loaded) {
      Entry e{typeid(T), loaded, nullptr};
      if constexpr (std::is_base_of_v<engine::ScriptableObject, std::remove_const_t<T>>) e.asset = loaded;
      return e;
    }

    template <class T>
    T* As() const {
      if constexpr (std::is_base_of_v<engine::ScriptableObject, std::remove_const_t<T>>) {
        return dynamic_cast<T*>(asset);
      } else {
        return kind == typeid(T) ? static_cast<T*>(const_cast<void*>(object)) : nullptr;
      }
    }
  };

  using ItemCache = std::map<std::string, Entry, std::less<>>;
  using FolderCache = std::map<std::string, std::vector<Entry>, std::less<>>;
  static ItemCache& Items();
  static FolderCache& Folders();
};

}  // namespace game
