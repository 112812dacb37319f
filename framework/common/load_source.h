#pragma once
// Loads assets by name from the resources folder, for the framework's asset singletons.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/render/sprite.h"

namespace tarn {

// The sprites cut from one sheet.
struct SpriteArr {
  std::vector<std::shared_ptr<engine::Sprite>> spriteArr;
};

// Asset lookups by resource path.
class LoadSource {
 public:
  // The asset of type T stored under path, or nullptr when there is none.
  template <class T>
  static T* LoadObject(std::string_view path) {
    return engine::Resources::Load<T>(path);
  }

  // Lookups of the editor's asset database; the running app has none, so they find nothing.
  template <class T>
  static std::vector<T*> LoadAllAssetAtPath(std::string_view /*path*/) {
    return {};
  }
  template <class T>
  static T* LoadAssetAtPath(std::string_view /*path*/) {
    return nullptr;
  }
  static int NumberItem(std::string_view /*path*/) { return 0; }
  static int NumberItem(std::string_view /*path*/, std::string_view /*containtedSt*/) { return 0; }
  static std::vector<std::string> NumberItemName(std::string_view /*path*/) { return {}; }
  static std::shared_ptr<SpriteArr> LoadSpriteSheet(std::string_view /*path*/) { return nullptr; }
};

}  // namespace tarn
