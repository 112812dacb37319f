#pragma once
// Loads data assets by path from the asset folder and keeps them for the rest of the run.

#include <filesystem>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/json/json_utility.h"

namespace engine {

class Texture2D;

// An asset "gameevents/events/Event 1" is the file "<root>/gameevents/events/Event 1.json" holding
// {"$type": "<kind>", ...fields}. Loaded assets are owned by the cache; pointers stay valid until
// UnloadAll() or a reset. Paths that are absolute or contain ".." are refused.
class Resources {
 public:
  // Where assets are read from; TARN_ASSET_DIR until changed (and again after a reset).
  static void SetAssetRoot(std::filesystem::path root);
  static std::filesystem::path AssetRoot();

  // Null when the file is missing or unreadable, is not valid JSON, or holds another kind of asset.
  template <DataAsset T>
  static T* Load(std::string_view path) {
    return static_cast<T*>(LoadAny(path, T::kAssetType, typeid(T), &Create<T>));
  }

  // Every asset of T's kind directly inside folder ("" for the root), ordered by name byte by byte.
  template <DataAsset T>
  static std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> assets;
    for (ScriptableObject* asset : LoadAllAny(folder, T::kAssetType, typeid(T), &Create<T>))
      assets.push_back(static_cast<T*>(asset));
    return assets;
  }

  // A picture "<root>/<path>.png" as a new readable texture named after the file; null when the file
  // is missing or is no PNG picture the engine decodes.
  static std::shared_ptr<Texture2D> LoadTexture(std::string_view path);

  // Drops every cached asset; pointers handed out before are then dangling.
  static void UnloadAll();

 private:
  using Factory = std::unique_ptr<ScriptableObject> (*)(const JsonTree& document);

  template <class T>
  static std::unique_ptr<ScriptableObject> Create(const JsonTree& document) {
    auto asset = std::make_unique<T>();
    json_detail::ReadRecord(document, *asset);
    return asset;
  }

  static ScriptableObject* LoadAny(std::string_view path, std::string_view kind, const std::type_info& type,
                                   Factory factory);
  static std::vector<ScriptableObject*> LoadAllAny(std::string_view folder, std::string_view kind,
                                                   const std::type_info& type, Factory factory);
};

}  // namespace engine
