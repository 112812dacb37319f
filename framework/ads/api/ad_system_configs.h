#pragma once
// The "ads_config" document: one record per ad channel with its switches, pacing values and
// placements, read leniently from JSON (absent keys keep their defaults, unknown keys are ignored).
//
// A document read from text always holds every nested record and every list (empty when left out).
// A document made without text (CreateWithoutDocument) lacks the interstitial placement list, the
// break-ad record and the pop-up placement list: their getters answer nullptr, and readers treat
// absence as "nothing configured". Writing such a document and reading it back gives them empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/json_fields.h"

namespace tarn {

// What every channel record (and the break-ad record) has.
struct BaseChannelConfig {
  bool isEnabled = false;
  bool trackChannel = true;

  bool IsEnabled() const { return isEnabled; }
  bool TrackChannel() const { return trackChannel; }
};

// App-open at launch: whether it starts by itself and how long the launch may wait.
struct AppLaunchChannelConfig : BaseChannelConfig {
  bool autoInit = true;
  std::int32_t minWaitSeconds = 0;
  std::int32_t timeoutSeconds = 0;

  bool AutoInit() const { return autoInit; }
  std::int32_t MinWaitSeconds() const { return minWaitSeconds; }
  std::int32_t TimeoutSeconds() const { return timeoutSeconds; }

  TARN_JSON_FIELDS(isEnabled, trackChannel, autoInit, minWaitSeconds, timeoutSeconds)
};

// App-open on resume.
struct AppResumeChannelConfig : BaseChannelConfig {
  bool autoInit = true;

  bool AutoInit() const { return autoInit; }

  TARN_JSON_FIELDS(isEnabled, trackChannel, autoInit)
};

// One interstitial placement. Entries have no defaults of their own: a key left out reads false, 0
// or empty, so an entry must set canShow to be shown.
struct ForceAdPositionConfig {
  std::string positionName;
  bool canShow = false;
  bool autoInit = false;
  float cappingTime = 0;
  float minimumCappingTime = 0;
  float cappingDecreasePerImpression = 0;

  const std::string& PositionName() const { return positionName; }
  bool CanShow() const { return canShow; }
  bool AutoInit() const { return autoInit; }
  float CappingTime() const { return cappingTime; }
  float MinimumCappingTime() const { return minimumCappingTime; }
  float CappingDecreasePerImpression() const { return cappingDecreasePerImpression; }

  TARN_JSON_FIELDS(positionName, canShow, autoInit, cappingTime, minimumCappingTime, cappingDecreasePerImpression)
};

// The timed break ad: its placement and how many seconds ahead its notice fires.
struct BreakAdChannelConfig : BaseChannelConfig {
  std::string positionName;
  std::int32_t notificationLeadTimeSeconds = 0;

  const std::string& PositionName() const { return positionName; }
  std::int32_t NotificationLeadTimeSeconds() const { return notificationLeadTimeSeconds; }

  TARN_JSON_FIELDS(isEnabled, trackChannel, positionName, notificationLeadTimeSeconds)
};

// Interstitials: channel-wide pacing, the placements and the break ad.
struct ForceAdChannelConfig : BaseChannelConfig {
  float launchCappingTime = 0;
  float minimumCappingTime = 0;
  float cappingDecreasePerImpression = 0;
  std::vector<ForceAdPositionConfig> positionConfigs;
  BreakAdChannelConfig breakAdConfig;

  float LaunchCappingTime() const { return launchCappingTime; }
  float MinimumCappingTime() const { return minimumCappingTime; }
  float CappingDecreasePerImpression() const { return cappingDecreasePerImpression; }
  // nullptr when the record was made without a document.
  const std::vector<ForceAdPositionConfig>* PositionConfigs() const {
    return positionConfigsAbsent_ ? nullptr : &positionConfigs;
  }
  const BreakAdChannelConfig* BreakAdConfig() const { return breakAdConfigAbsent_ ? nullptr : &breakAdConfig; }

  TARN_JSON_FIELDS(isEnabled, trackChannel, launchCappingTime, minimumCappingTime, cappingDecreasePerImpression,
                   positionConfigs, breakAdConfig)

 private:
  friend struct AdSystemConfigs;
  bool positionConfigsAbsent_ = false;
  bool breakAdConfigAbsent_ = false;
};

// Rewarded ads.
struct RewardedChannelConfig : BaseChannelConfig {
  bool autoInit = true;

  bool AutoInit() const { return autoInit; }

  TARN_JSON_FIELDS(isEnabled, trackChannel, autoInit)
};

// One banner slot.
struct BannerSlotChannelConfig {
  bool isEnabled = false;
  bool autoInit = true;
  bool autoShowOnLoad = false;

  bool IsEnabled() const { return isEnabled; }
  bool AutoInit() const { return autoInit; }
  bool AutoShowOnLoad() const { return autoShowOnLoad; }

  TARN_JSON_FIELDS(isEnabled, autoInit, autoShowOnLoad)
};

// Banners: one record per screen slot.
struct BannerChannelConfig : BaseChannelConfig {
  BannerSlotChannelConfig fullBottom;
  BannerSlotChannelConfig fullTop;
  BannerSlotChannelConfig topLeft;
  BannerSlotChannelConfig topRight;
  BannerSlotChannelConfig bottomLeft;
  BannerSlotChannelConfig bottomRight;

  const BannerSlotChannelConfig& FullBottom() const { return fullBottom; }
  const BannerSlotChannelConfig& FullTop() const { return fullTop; }
  const BannerSlotChannelConfig& TopLeft() const { return topLeft; }
  const BannerSlotChannelConfig& TopRight() const { return topRight; }
  const BannerSlotChannelConfig& BottomLeft() const { return bottomLeft; }
  const BannerSlotChannelConfig& BottomRight() const { return bottomRight; }

  TARN_JSON_FIELDS(isEnabled, trackChannel, fullBottom, fullTop, topLeft, topRight, bottomLeft, bottomRight)
};

// The medium rectangle.
struct MrecChannelConfig : BaseChannelConfig {
  bool autoInit = true;

  bool AutoInit() const { return autoInit; }

  TARN_JSON_FIELDS(isEnabled, trackChannel, autoInit)
};

// One pop-up placement; like the interstitial entries, without defaults of its own.
struct PopupPositionConfig {
  bool isEnabled = false;
  bool autoInit = false;
  std::string positionName;

  bool IsEnabled() const { return isEnabled; }
  bool AutoInit() const { return autoInit; }
  const std::string& PositionName() const { return positionName; }

  TARN_JSON_FIELDS(isEnabled, autoInit, positionName)
};

// Native pop-ups: their placements.
struct PopupChannelConfig : BaseChannelConfig {
  std::vector<PopupPositionConfig> positionConfigs;

  // nullptr when the record was made without a document.
  const std::vector<PopupPositionConfig>* PositionConfigs() const {
    return positionConfigsAbsent_ ? nullptr : &positionConfigs;
  }

  TARN_JSON_FIELDS(isEnabled, trackChannel, positionConfigs)

 private:
  friend struct AdSystemConfigs;
  bool positionConfigsAbsent_ = false;
};

// The collapsible native banner.
struct CollapChannelConfig : BaseChannelConfig {
  bool autoInit = true;

  bool AutoInit() const { return autoInit; }

  TARN_JSON_FIELDS(isEnabled, trackChannel, autoInit)
};

// The whole document.
struct AdSystemConfigs {
  std::string selectedAdCoreName;
  bool alwaysTrackRevenue = false;
  bool trackTarnAdImpression = false;
  AppLaunchChannelConfig appLaunchChannel;
  AppResumeChannelConfig appResumeChannel;
  ForceAdChannelConfig forceAdChannel;
  RewardedChannelConfig rewardedChannel;
  BannerChannelConfig bannerChannel;
  MrecChannelConfig mrecChannel;
  PopupChannelConfig popupChannel;
  CollapChannelConfig collapChannel;

  TARN_JSON_FIELDS(selectedAdCoreName, alwaysTrackRevenue, trackTarnAdImpression, appLaunchChannel,
                   appResumeChannel, forceAdChannel, rewardedChannel, bannerChannel, mrecChannel, popupChannel,
                   collapChannel)

  // The defaults as a record made without any document: the two placement lists and the break-ad
  // record absent.
  static AdSystemConfigs CreateWithoutDocument();
  // The document read from text; the defaults of CreateWithoutDocument for an empty text. Raises
  // engine::JsonException when the text is not a JSON object.
  static AdSystemConfigs Parse(std::string_view json);
  // The serializer's compact text.
  std::string ToJson() const;

  const std::string& SelectedAdCoreName() const { return selectedAdCoreName; }
  bool AlwaysTrackRevenue() const { return alwaysTrackRevenue; }
  bool TrackTarnAdImpression() const { return trackTarnAdImpression; }
  const AppLaunchChannelConfig& AppLaunchChannel() const { return appLaunchChannel; }
  const AppResumeChannelConfig& AppResumeChannel() const { return appResumeChannel; }
  const ForceAdChannelConfig& ForceAdChannel() const { return forceAdChannel; }
  const RewardedChannelConfig& RewardedChannel() const { return rewardedChannel; }
  const BannerChannelConfig& BannerChannel() const { return bannerChannel; }
  const MrecChannelConfig& MrecChannel() const { return mrecChannel; }
  const PopupChannelConfig& PopupChannel() const { return popupChannel; }
  const CollapChannelConfig& CollapChannel() const { return collapChannel; }
};

}  // namespace tarn
