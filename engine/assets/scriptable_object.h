#pragma once
// The base of data assets: named records of game data read from JSON files.

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/json/json_fields.h"

namespace engine {

// A data asset. Derived types name their kind with `static constexpr std::string_view kAssetType`
// and declare their fields with TARN_JSON_FIELDS.
class ScriptableObject {
 public:
  virtual ~ScriptableObject() = default;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // A new asset owned by the caller, not read from a file and not cached.
  template <class T>
    requires std::derived_from<T, ScriptableObject> && std::default_initializable<T>
  static std::unique_ptr<T> CreateInstance() {
    return std::make_unique<T>();
  }

 private:
  std::string name_;
};

template <class T>
concept DataAsset = std::derived_from<T, ScriptableObject> && std::default_initializable<T> &&
                    json_detail::JsonRecord<T> && requires {
                      { T::kAssetType } -> std::convertible_to<std::string_view>;
                    };

}  // namespace engine
