#pragma once
// The ad core that serves no ads: it reports itself initialised at once, so every channel goes through
// its start-up, and resolves no group, so every readiness query is false and every show is refused.
// Used in the editor and whenever "ads_config" names a core the build does not have.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fields.h"
#include "framework/ads/api/ad_core_base.h"

namespace tarn {

// The core without mediation: ready at once, no groups.
class AdsCoreDefault final : public AdCoreBase {
 public:
  static constexpr std::string_view kAssetType = "AdsCoreDefault";
  static constexpr std::string_view kAdCoreName = "adcore_default_editor";

  TARN_JSON_FIELDS()

  std::string AdCoreName() const override { return std::string(kAdCoreName); }
  void InitPluginAtAwake() override;
  void InitStats(std::string_view configSt) override;
  // Raises OnAdCoreInitCompleted inside its flow scope, so the channels' start-up joins that flow.
  void InitializeMediation() override;
  std::string DebugRecheckLogic() override;
  std::string FA_GroupByPos(std::string_view) override { return {}; }
  std::optional<std::vector<std::string>> FA_GetListGroup() override { return std::nullopt; }
  std::vector<std::string> FA_GetAutoInitGroupNames(const ForceAdChannelConfig*) override { return {}; }
  std::string PU_GroupByPos(std::string_view) override { return {}; }
  std::optional<std::vector<std::string>> PU_GetListGroup() override { return std::nullopt; }
  std::vector<std::string> PU_GetAutoInitGroupNames(const PopupChannelConfig*) override { return {}; }

 protected:
  IFSGroup* FA_GetGroup(std::string_view) override { return nullptr; }
  IFSGroup* RW_GetGroup() override { return nullptr; }
  IFSGroup* AL_GetGroup() override { return nullptr; }
  IFSGroup* AR_GetGroup() override { return nullptr; }
  IRectGroup* BN_GetGroup(BannerPlacement) override { return nullptr; }
  IRectGroup* Mrec_GetGroup() override { return nullptr; }
  IRectGroup* PU_GetGroup(std::string_view) override { return nullptr; }
  IRectGroup* CL_GetGroup() override { return nullptr; }
};

}  // namespace tarn
