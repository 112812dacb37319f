#pragma once
// The launch screens' remote records: "ads_info_config" (the launch ad entries and the screen layouts
// of pop-up ads) and "intro_config" (the onboarding intro's screens). Missing keys leave a field at
// zero, unknown keys are ignored; an array element that is not an object is kept as an absent entry.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launch/launch_records_layout.h"

namespace AppBootstrap::Splash {

// The kind of a launch ad group, after the framework's format prefixes. Only FA (full-screen native)
// and PU (native pop-up) have launch handlers.
enum class AdGroupType : std::int32_t { None = 0, AL = 1, AR = 2, RW = 3, BN = 4, MREC = 5, CL = 6, FA = 7, PU = 8 };
std::string_view AdGroupTypeName(AdGroupType type);

// The layout to use for a pop-up ad served by one ad source.
struct LayoutAdSource {
  std::string adSourceId;
  std::string layoutId;
};

// A named screen layout for pop-up ads.
struct AdLayoutConfig {
  std::string layoutId;
  std::optional<CanvasScaleData> canvasScalerData;  // none: the canvas is not changed
  std::optional<LayoutRectData> layoutData;         // none: the template's rectangle stays
};

// One launch ad entry: a primary group, an optional backup, and for pop-ups the layout choice.
struct AdGroupEntry {
  float loadSeconds = 0.f;
  float showDurationSeconds = 0.f;
  bool isAdCompleteAutoHidden = false;
  bool onlyLoadOnFirstOpen = false;
  bool autoShowOnLoaded = false;
  AdGroupType type = AdGroupType::None;
  std::string groupName;
  std::string adsPosition;
  bool isBackup = false;
  float loadBackupSeconds = 0.f;
  std::string groupNameBackup;
  std::string adsPositionBackup;
  std::string defaultLayoutId;
  std::vector<std::optional<LayoutAdSource>> layouts;
};

// "ads_info_config".
struct AdInfoConfig {
  std::vector<std::optional<AdLayoutConfig>> adLayouts;
  std::vector<std::optional<AdGroupEntry>> adEntrys;

  // The first entry whose groupName equals the name ignoring case; none for a blank name.
  const AdGroupEntry* GetAdGroupEntry(std::string_view name) const;
  // The first layout whose layoutId equals the id ignoring case; none for a blank id.
  const AdLayoutConfig* GetAdLayoutConfig(std::string_view id) const;

  // Throws engine::JsonException when the text is not a JSON object.
  static AdInfoConfig FromJson(std::string_view text);
};

// Which screen view shows an intro entry.
enum class IntroLayoutType : std::int32_t { IntroLayoutAL = 0, IntroLayoutAR = 1 };
std::string IntroLayoutTypeName(IntroLayoutType type);

// How an intro screen is left; any number other than AutoNext acts as Click.
enum class IntroActionType : std::int32_t { Click = 0, AutoNext = 1 };
std::string IntroActionTypeName(IntroActionType type);

// One intro screen.
struct IntroEntry {
  IntroLayoutType type = IntroLayoutType::IntroLayoutAL;
  IntroActionType actionType = IntroActionType::Click;
  std::int32_t introTime = 0;
  std::vector<std::string> introAdGroupNames;
  std::string introText;
  std::string introBackgroundName;
  std::string introCoverName;
  bool showBlackBackground = false;
  bool showCountDownText = false;
};

// "intro_config".
struct IntroConfig {
  std::string nextSceneName;
  std::vector<std::optional<IntroEntry>> IntroEntries;

  // None for an empty text; throws engine::JsonException when the text is not a JSON object.
  static std::optional<IntroConfig> RawDataToSplashConfig(std::string_view text);
  static IntroConfig FromJson(std::string_view text);
};

}  // namespace AppBootstrap::Splash
