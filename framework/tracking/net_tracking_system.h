#pragma once
// Every step of the ad funnel as one compact analytics event whose name alone says what happened.
//
// Names are built from fixed tokens, shaped by SanitizeAndClamp (always "ad_...", at most 48
// characters) and fired: the channel gate may drop them, then the raw-event listeners hear them, the
// flow log writes them and the Emit sink sends them. Until the ads hub and the analytics binder plug
// in (set_ChannelGate, set_Emit), every channel passes and nothing is sent. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/tracking_types.h"
#include "platform/firebase/firebase_analytics.h"

namespace tarn {

struct AdInfo;
struct AdValueInfo;
struct AdjustAdRevenue;

// Token tables, name grammar and sending of the ad-funnel events.
class NetTrackingSystem {
 public:
  static constexpr int MaxEventNameLen = 48;
  static constexpr int MaxGroupTokenLen = 8;
  static constexpr int MaxPosTokenLen = 8;
  static constexpr int MaxGroupIdTokenLen = 5;

  static constexpr std::string_view BannerDefaultPos = "bnDef";
  static constexpr std::string_view MrecDefaultPos = "mrDef";
  static constexpr std::string_view CollapDefaultPos = "clDef";

  // Sinks; each may be unset. The binder routes Emit and EmitWithParams to analytics or to nothing.
  using EmitFn = std::function<void(std::string_view eventName)>;
  using EmitWithParamsFn =
      std::function<void(std::string_view eventName, const std::vector<platform::Parameter>& parameters)>;
  // Whether a channel's events may be tracked (the ads hub's rule; it also decides for "no channel").
  using ChannelGate = std::function<bool(std::optional<Channel>)>;

  static void set_Emit(EmitFn emit);
  static const EmitFn& Emit();
  static void set_EmitWithParams(EmitWithParamsFn emit);
  static const EmitWithParamsFn& EmitWithParams();
  static void set_ChannelGate(ChannelGate gate);
  // Told of every event that passes the gate, before it is logged and sent.
  static engine::Event<const std::string&>& OnTrackedRawEvent();

  // Tokens.
  static std::string_view ChannelToken(Channel channel);
  static std::string_view GroupTypeToken(GroupAdType type);
  static std::string_view ReasonToken(TrackingReason reason);
  static std::string ContextToken(GroupRequestContext context, int retryAttempt);
  static std::string_view BannerPlacementToken(BannerPlacement placement);
  static std::string_view DefaultRectPos(GroupAdType type);
  static std::string_view SpeedToken(std::int64_t loadTimeMs);
  // At most MaxGroupTokenLen characters; empty for an empty text.
  static std::string ConvertTrackingTextToken(std::string_view text);
  static std::string GroupTargetHint(std::string_view groupName);
  static std::string PosTargetHint(std::string_view positionName);
  static std::string PosToken(std::string_view positionName);
  static std::string GroupToken(std::string_view groupName);
  static std::string StableIdToken(std::string_view adUnitId);
  static std::string BuildGroupIdentityToken(GroupAdType type, std::string_view identitySource);
  static std::string BuildGroupRequestTargetToken(GroupAdType type, std::string_view identitySource);
  static std::string ConvertTrackingIdToken(std::string_view id, GroupAdType type, bool prefix);
  static std::string SanitizeAndClamp(std::string_view rawName);
  // The absolute value capped at 9999, computed wide so the smallest 32-bit code has one.
  static std::int64_t ClampErrorCode(std::int64_t errorCode);

  // Previews for the debug console.
  static std::string DebugPreviewGroupToken(std::string_view groupName);
  static std::string DebugPreviewPosToken(std::string_view positionName);
  static std::string DebugPreviewRawId(std::string_view identitySource);
  static std::string DebugPreviewShortId(GroupAdType type, std::string_view identitySource);
  static std::string DebugPreviewRequestIdentity(GroupAdType type, std::string_view identitySource);

  // The name grammar, shaped by SanitizeAndClamp. Empty texts and absent parts are left out.
  static std::string CommandName(std::string_view layerToken, std::optional<Channel> channel,
                                 std::string_view actionToken, std::string_view identity, std::string_view contextToken,
                                 std::string_view target, std::optional<TrackingReason> reason, bool reachedApi);
  // "ad_evt_<callback>_sh_<identity>_<posToken>" and the tail's words.
  static std::string CallbackName(std::string_view callbackToken, std::string_view identity, std::string_view posToken,
                                  std::string_view tail);
  // "ad_evt_<first tail word>_rq_<identity>_<context>[_<target>]" and the tail's other words.
  static std::string LoadCallbackName(std::string_view tail, std::string_view identity, std::string_view contextToken,
                                      std::string_view target);

  // Channel-system events. A target hint is already a token, or empty.
  static void RequestSystemEntry(Channel channel, std::string_view targetHint = {});
  static void RequestSystemFail(Channel channel, TrackingReason reason, std::string_view targetHint = {});
  static void ShowSystemEntry(Channel channel, std::string_view targetHint = {});
  static void ShowSystemFail(Channel channel, TrackingReason reason, std::string_view targetHint = {});
  static void ActivateSystemEntry(Channel channel, std::string_view targetHint = {},
                                  std::optional<GroupAdType> resolvedType = std::nullopt,
                                  std::string_view resolvedIdentitySource = {});
  static void ActivateSystemFail(Channel channel, TrackingReason reason, std::string_view targetHint = {});
  static void HideSystemEntry(Channel channel, std::string_view targetHint = {});
  static void AutoShowSystemEntry(Channel channel, std::string_view targetHint = {},
                                  std::optional<GroupAdType> resolvedType = std::nullopt,
                                  std::string_view resolvedIdentitySource = {});
  static void AutoShowSystemFail(Channel channel, TrackingReason reason, std::string_view targetHint = {});

  // Ad-core resolve failures.
  static void RequestAdCoreResolveFail(Channel channel, TrackingReason reason, std::string_view targetHint = {});
  static void ShowAdCoreResolveFail(Channel channel, TrackingReason reason, std::string_view targetHint = {});
  static void ActivateAdCoreResolveFail(Channel channel, TrackingReason reason, std::string_view targetHint = {});
  static void HideAdCoreResolveFail(Channel channel, TrackingReason reason, std::string_view targetHint = {});

  // Group events. The tracking channel gates them; only request events carry its token.
  static void RequestGroupFail(GroupAdType type, std::string_view identitySource, GroupRequestContext context,
                               TrackingReason reason, std::optional<Channel> trackingChannel = std::nullopt,
                               std::string_view targetHint = {}, int retryAttempt = 0);
  static void RequestGroupReachedApi(GroupAdType type, std::string_view identitySource, GroupRequestContext context,
                                     std::optional<Channel> trackingChannel = std::nullopt,
                                     std::string_view targetHint = {}, int retryAttempt = 0);
  static void ShowGroupFail(GroupAdType type, std::string_view identitySource, std::string_view position,
                            TrackingReason reason, std::optional<Channel> trackingChannel = std::nullopt);
  static void ShowGroupFail(GroupAdType type, std::string_view position, TrackingReason reason,
                            std::optional<Channel> trackingChannel = std::nullopt);
  static void ShowGroupApi(GroupAdType type, std::string_view identitySource, std::string_view position,
                           std::optional<Channel> trackingChannel = std::nullopt);
  static void ActivateGroupFail(GroupAdType type, std::string_view identitySource, std::string_view position,
                                TrackingReason reason, std::optional<Channel> trackingChannel = std::nullopt);
  static void ActivateGroupApi(GroupAdType type, std::string_view identitySource, std::string_view position,
                               std::optional<Channel> trackingChannel = std::nullopt);
  static void HideGroupFail(GroupAdType type, std::string_view identitySource, std::string_view position,
                            TrackingReason reason, std::optional<Channel> trackingChannel = std::nullopt);
  static void HideGroupApi(GroupAdType type, std::string_view identitySource, std::string_view position,
                           std::optional<Channel> trackingChannel = std::nullopt);

  // Load callbacks.
  static void LoadGroupSuccess(GroupAdType type, std::string_view identitySource, GroupRequestContext context,
                               std::int64_t loadTimeMs, std::optional<Channel> trackingChannel = std::nullopt,
                               std::string_view targetHint = {}, int retryAttempt = 0);
  static void LoadGroupRefreshSuccess(GroupAdType type, std::string_view identitySource, GroupRequestContext context,
                                      std::optional<Channel> trackingChannel = std::nullopt,
                                      std::string_view targetHint = {}, int retryAttempt = 0);
  static void LoadGroupFail(GroupAdType type, std::string_view identitySource, GroupRequestContext context,
                            std::int32_t errorCode, bool networkOnline, std::int64_t loadTimeMs,
                            std::optional<Channel> trackingChannel = std::nullopt, std::string_view targetHint = {},
                            int retryAttempt = 0);
  static void LoadGroupFailNoSpeed(GroupAdType type, std::string_view identitySource, GroupRequestContext context,
                                   std::int32_t errorCode, bool networkOnline,
                                   std::optional<Channel> trackingChannel = std::nullopt,
                                   std::string_view targetHint = {}, int retryAttempt = 0);

  // Show callbacks.
  static void TrackGroupImpression(GroupAdType type, std::string_view identitySource, std::string_view position,
                                   std::optional<Channel> trackingChannel = std::nullopt);
  static void TrackGroupDisplayed(GroupAdType type, std::string_view identitySource, std::string_view position,
                                  std::optional<Channel> trackingChannel = std::nullopt);
  static void TrackGroupClick(GroupAdType type, std::string_view identitySource, std::string_view position,
                              std::optional<Channel> trackingChannel = std::nullopt);
  static void TrackGroupClosed(GroupAdType type, std::string_view identitySource, std::string_view position,
                               std::optional<Channel> trackingChannel = std::nullopt);
  static void TrackGroupRewarded(GroupAdType type, std::string_view identitySource, std::string_view position,
                                 std::optional<Channel> trackingChannel = std::nullopt);
  // The network flag is the connectivity monitor's current one.
  static void TrackGroupShowFailed(GroupAdType type, std::string_view identitySource, std::string_view position,
                                   std::int32_t errorCode, std::optional<Channel> trackingChannel = std::nullopt);

  // Revenue of paid impressions, defined beside the ad records (framework/ads/api/net_tracking_revenue.*):
  // every paid impression goes to attribution and to analytics by the ads hub's flags.
  static constexpr std::string_view EventTarnAdImpression = "tarn_ad_impression";
  static constexpr std::string_view EventAdImpression = "ad_impression";

  static constexpr std::string_view ParamAd_UnitId = "ad_unit_id";
  static constexpr std::string_view ParamAd_Format = "ad_format";
  static constexpr std::string_view ParamAd_Mediation = "ad_platform";
  static constexpr std::string_view ParamAd_AdSource = "ad_source";
  static constexpr std::string_view ParamAd_Group = "ad_group";
  static constexpr std::string_view ParamAd_Pos = "ad_pos";
  static constexpr std::string_view ParamAd_LoadTime = "ad_load_time";
  static constexpr std::string_view ParamAd_Revenue = "value";
  static constexpr std::string_view ParamAd_CurrencyCode = "currency";

  // Reports one paid impression.
  static void TrackAdImpression(const AdInfo& adInfo, const AdValueInfo& adValue);
  // The attribution part alone: source "admob_sdk" for Google mediation, else the tag itself.
  static void TrackAdjustAdRevenue(std::string_view mediation, double revenue, std::string_view currencyCode,
                                   std::string_view adSource, std::string_view adUnitId, std::string_view placement);
  // "admob_sdk" and "android_sdk", byte for byte.
  static bool IsGoogleMediation(std::string_view mediation);
  // The hub's IsAlwaysTrackingRev, or a mediation that is not Google's.
  static bool ShouldTrackFirebaseAdImpression(std::string_view mediation);
  // The nine parameters of both analytics events, in their fixed order.
  static std::vector<platform::Parameter> BuildParameters(const AdInfo& adInfo, const AdValueInfo& adValue);

  // Where attribution reports go; installed by the attribution layer, cleared with the process-wide state.
  using AdjustSink = std::function<void(const AdjustAdRevenue& record)>;
  static void set_AdjustSink(AdjustSink sink);

 private:
  static void Fire(const std::string& eventName, TrackingHistoryAction action, Module module,
                   std::optional<Channel> channel);
};

}  // namespace tarn
