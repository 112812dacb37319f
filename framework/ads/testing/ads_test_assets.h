#pragma once
// A private asset folder for one test: the resources read from it while it lives, so a test picks its
// own settings asset (debug preset, tracking flag, core list) and core assets without touching the
// build's. Header only and free of test-framework includes.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn::testing {

// A temporary asset folder the resources read from.
class ScopedAssetFolder {
 public:
  ScopedAssetFolder() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("tarn_ads_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(root_);
    engine::Resources::SetAssetRoot(root_);
    Write("NetEventsHub", "NetEventsHub");  // the build always ships the delegate hub
  }
  ~ScopedAssetFolder() {
    engine::Resources::SetAssetRoot(TARN_ASSET_DIR);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  ScopedAssetFolder(const ScopedAssetFolder&) = delete;
  ScopedAssetFolder& operator=(const ScopedAssetFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Writes the asset "<name>.json" with its kind and fields, and points the resources here again (a
  // statics reset points them back at the build's assets).
  void Write(std::string_view name, std::string_view kind, nlohmann::json fields = nlohmann::json::object()) {
    engine::Resources::SetAssetRoot(root_);
    fields["$type"] = std::string(kind);
    const std::filesystem::path file = root_ / (std::string(name) + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << fields.dump();
  }

  // Writes the settings asset "Configs SO" and applies its preset to the flow log.
  void WriteSettings(DebugPreset preset, bool sendToFirebase = true,
                     nlohmann::json adCores = nlohmann::json::array()) {
    nlohmann::json fields;
    fields["debug_Preset"] = static_cast<int>(preset);
    fields["tracking_SendToFirebase"] = sendToFirebase;
    fields["adCores"] = std::move(adCores);
    Write("Configs SO", "NetConfigsSO", std::move(fields));
    NetFlowDebugSystem::ReloadFromConfig();
  }

 private:
  std::filesystem::path root_;
};

}  // namespace tarn::testing
