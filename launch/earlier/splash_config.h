#pragma once
// The earlier splash's form of "splash_config": how long the splash runs, the next scenes, the launch
// ad entries (names of "ads_info_config" entries) and the held-back app launcher ad.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fields.h"
#include "launch/launch_records.h"

namespace AppBootstrap::Splash {

// When the held-back app launcher ad is shown (there is no 1).
enum class AdShowTriggerType : std::int32_t { None = 0, OnCloseAndNextScene = 2, OnNextSceneStarted = 3 };
std::string_view AdShowTriggerTypeName(AdShowTriggerType type);

// The app launcher ad of the earlier "splash_config".
struct AdAppLauncherEntry {
  float loadSeconds = 0.f;
  float delayShowSeconds = 0.f;
  AdGroupType type = AdGroupType::None;
  AdShowTriggerType showTriggerType = AdShowTriggerType::None;
  std::string groupName;
  std::string adsPosition;
  bool isBackup = false;
  float loadBackupSeconds = 0.f;
  std::string groupNameBackup;
  std::string adsPositionBackup;

  TARN_JSON_FIELDS(loadSeconds, delayShowSeconds, type, showTriggerType, groupName, adsPosition, isBackup,
                   loadBackupSeconds, groupNameBackup, adsPositionBackup)
};

// "splash_config" in the earlier schema.
struct SplashConfig {
  float seconds = 0.f;
  std::string nextSceneName;
  std::string firstOpenNextSceneName;
  bool isAdsLoadAsync = false;
  // None when the text holds no object under "appLauncherEntry".
  std::optional<AdAppLauncherEntry> appLauncherEntry;
  std::vector<std::string> adEntryLoadings;

  TARN_JSON_FIELDS(seconds, nextSceneName, firstOpenNextSceneName, isAdsLoadAsync, adEntryLoadings)

  // Throws engine::JsonException when the text is not a JSON object.
  static SplashConfig FromJson(std::string_view text);
};

}  // namespace AppBootstrap::Splash
