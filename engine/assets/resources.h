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

class AssetCheck;
class Texture2D;

// A data asset that checks its values once they are read (bounds, the assets it names).
template <class T>
concept CheckedAsset = requires(T& asset, AssetCheck& check) { asset.CheckValues(check); };

namespace resources_detail {
// How an asset of one type is made from its document, and checked once it is cached.
struct Maker {
  std::unique_ptr<ScriptableObject> (*create)(const JsonTree& document, std::vector<json_detail::Misfit>& misfits);
  void (*check)(ScriptableObject& asset, AssetCheck& check);
};

template <class T>
Maker MakerOf() {
  Maker maker{[](const JsonTree& document, std::vector<json_detail::Misfit>& misfits) {
                std::unique_ptr<ScriptableObject> asset = std::make_unique<T>();
                json_detail::ReadChecked(document, static_cast<T&>(*asset), "", misfits);
                return asset;
              },
              nullptr};
  if constexpr (CheckedAsset<T>)
    maker.check = [](ScriptableObject& asset, AssetCheck& check) { static_cast<T&>(asset).CheckValues(check); };
  return maker;
}
}  // namespace resources_detail

// An asset "gameevents/events/Event 1" is the file "<root>/gameevents/events/Event 1.json" holding
// {"$type": "<kind>", ...fields}. Loaded assets are owned by the cache; pointers stay valid until
// UnloadAll() or a reset. Paths that are absolute or contain ".." are refused.
//
// An asset file is read as scene files are: a file that is not JSON, a value of the wrong type (or a
// number out of its field's range), and a value the asset's own CheckValues refuses, each keep the
// default and are reported through AuthoredFiles, naming the file and the field.
class Resources {
 public:
  // Where assets are read from; TARN_ASSET_DIR until changed (and again after a reset).
  static void SetAssetRoot(std::filesystem::path root);
  static std::filesystem::path AssetRoot();

  // Null when the file is missing or unreadable, is not valid JSON, or holds another kind of asset.
  template <DataAsset T>
  static T* Load(std::string_view path) {
    return static_cast<T*>(LoadAny(path, T::kAssetType, typeid(T), resources_detail::MakerOf<T>()));
  }

  // Every asset of T's kind directly inside folder ("" for the root), ordered by name byte by byte.
  template <DataAsset T>
  static std::vector<T*> LoadAll(std::string_view folder) {
    std::vector<T*> assets;
    for (ScriptableObject* asset : LoadAllAny(folder, T::kAssetType, typeid(T), resources_detail::MakerOf<T>()))
      assets.push_back(static_cast<T*>(asset));
    return assets;
  }

  // A picture "<root>/<path>.png" as a new readable texture named after the file; null when the file
  // is missing or is no PNG picture the engine decodes.
  static std::shared_ptr<Texture2D> LoadTexture(std::string_view path);

  // Drops every cached asset; pointers handed out before are then dangling.
  static void UnloadAll();

 private:
  static ScriptableObject* LoadAny(std::string_view path, std::string_view kind, const std::type_info& type,
                                   const resources_detail::Maker& maker);
  static std::vector<ScriptableObject*> LoadAllAny(std::string_view folder, std::string_view kind,
                                                   const std::type_info& type, const resources_detail::Maker& maker);
};

}  // namespace engine
