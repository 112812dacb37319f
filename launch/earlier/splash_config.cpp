/*
 * Reads the earlier splash settings from JSON in two passes over the same text, one for the listed
 * fields and one for the nested launcher ad.
 */
#include "launch/earlier/splash_config.h"

#include "engine/json/json_tree.h"
#include "engine/json/json_utility.h"

namespace AppBootstrap::Splash {

std::string_view AdShowTriggerTypeName(AdShowTriggerType type) {
  switch (type) {
    case AdShowTriggerType::None:
      return "None";
    case AdShowTriggerType::OnCloseAndNextScene:
      return "OnCloseAndNextScene";
    case AdShowTriggerType::OnNextSceneStarted:
      return "OnNextSceneStarted";
  }
  // Reached when the number matches no enumerator, such as a cast 1.
  return "Unknown";
}

SplashConfig SplashConfig::FromJson(std::string_view text) {
  SplashConfig config = engine::JsonUtility::FromJson<SplashConfig>(text);
  // The field list of SplashConfig leaves appLauncherEntry out, so the text is parsed again as a
  // tree to fill it.
  const engine::JsonParseResult parsed = engine::ParseJsonTree(text);
  if (parsed.ok() && parsed.tree.is_object()) {
    if (auto it = parsed.tree.find("appLauncherEntry"); it != parsed.tree.end() && it->is_object()) {
      AdAppLauncherEntry entry;
      engine::json_detail::ReadValue(*it, entry);
      config.appLauncherEntry = entry;
    }
  }
  return config;
}

}  // namespace AppBootstrap::Splash
