#pragma once
// The ad core kinds the build has, so the settings asset's core list can reach the core assets it
// names. Each concrete core kind registers a loader; a statics reset keeps only the built-in no-op core.

#include <functional>
#include <string>
#include <string_view>

#include "engine/assets/resources.h"
#include "framework/ads/api/ad_core_base.h"

namespace tarn {

// Loads core assets of every kind the build registered.
class AdCoreRegistry {
 public:
  // The core asset at path, or nullptr when it is not of this loader's kind.
  using Loader = std::function<AdCoreBase*(std::string_view path)>;

  // Registers (or replaces) the loader of a kind.
  static void Register(std::string_view kind, Loader loader);
  template <class TCore>
  static void RegisterKind() {
    Register(TCore::kAssetType, [](std::string_view path) -> AdCoreBase* { return engine::Resources::Load<TCore>(path); });
  }

  // The core asset at path, whatever its registered kind; nullptr when none loads it.
  static AdCoreBase* Load(std::string_view path);
  // Hands the settings asset its way to the core assets and their names.
  static void InstallSettingsLookup();
};

}  // namespace tarn
