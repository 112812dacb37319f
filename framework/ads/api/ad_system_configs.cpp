/*
 * Builds the ads record from JSON text or from bare defaults, and serializes it back.
 */
#include "framework/ads/api/ad_system_configs.h"

#include "engine/json/json_utility.h"
#include "framework/common/json_tool.h"

namespace tarn {

AdSystemConfigs AdSystemConfigs::CreateWithoutDocument() {
  AdSystemConfigs configs;
  // The absence flags are not in the JSON field lists, so ToJson drops them.
  configs.forceAdChannel.positionConfigsAbsent_ = true;
  configs.forceAdChannel.breakAdConfigAbsent_ = true;
  configs.popupChannel.positionConfigsAbsent_ = true;
  return configs;
}

AdSystemConfigs AdSystemConfigs::Parse(std::string_view json) {
  std::optional<AdSystemConfigs> read = JsonTool::DeserializeObject<AdSystemConfigs>(json);
  // Only an empty optional falls back; an exception from the read reaches the caller.
  return read ? std::move(*read) : CreateWithoutDocument();
}

std::string AdSystemConfigs::ToJson() const { return engine::JsonUtility::ToJson(*this); }

}  // namespace tarn
