#include "framework/ads/api/ad_core_registry.h"

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/statics.h"
#include "framework/ads/api/ads_core_default.h"
#include "framework/remoteconfig/net_configs_so.h"

namespace tarn {

namespace {

// One registered core kind and how to load its assets.
struct Kind {
  std::string name;
  AdCoreRegistry::Loader loader;
};

std::vector<Kind> BuiltIn() {
  return {Kind{std::string(AdsCoreDefault::kAssetType),
               [](std::string_view path) -> AdCoreBase* { return engine::Resources::Load<AdsCoreDefault>(path); }}};
}

std::vector<Kind>& Kinds() {
  static auto* kinds = [] {
    auto* k = new std::vector<Kind>(BuiltIn());
    engine::Statics::OnReset("tarn.ad_core_registry", [] { Kinds() = BuiltIn(); });
    return k;
  }();
  return *kinds;
}

// The settings asset names cores by relative asset path; anything that could leave the asset folder
// is not opened.
bool InsideAssetRoot(std::string_view path) {
  const std::filesystem::path p{std::string(path)};
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

void AdCoreRegistry::Register(std::string_view kind, Loader loader) {
  for (Kind& k : Kinds()) {
    if (k.name == kind) {
      k.loader = std::move(loader);
      return;
    }
  }
  Kinds().push_back(Kind{std::string(kind), std::move(loader)});
}

AdCoreBase* AdCoreRegistry::Load(std::string_view path) {
  if (path.empty() || !InsideAssetRoot(path)) return nullptr;
  // Only the loader of the file's own kind is asked, so the other kinds report no mismatch.
  std::ifstream file(engine::Resources::AssetRoot() / (std::string(path) + ".json"));
  if (!file) return nullptr;
  const nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
  if (!document.is_object()) return nullptr;
  const auto type = document.find("$type");
  if (type == document.end() || !type->is_string()) return nullptr;
  const std::string& kind = type->get_ref<const std::string&>();
  for (const Kind& k : Kinds())
    if (k.name == kind && k.loader) return k.loader(path);
  return nullptr;
}

void AdCoreRegistry::InstallSettingsLookup() {
  NetConfigsSO::AdCoreLookup lookup;
  lookup.load = [](std::string_view path) { return Load(path); };
  lookup.adCoreName = [](const AdCoreBase& core) { return core.AdCoreName(); };
  NetConfigsSO::SetAdCoreLookup(std::move(lookup));
}

}  // namespace tarn
