#pragma once
// The enumerations that tracking event names are built from. `Channel` lives with the flow log
// (framework/diagnostics/tracking_channel.h); `BannerPlacement` is the ad core's banner slot, declared
// here because the tracking layer is built before the core contract.

#include <cstdint>

#include "framework/diagnostics/tracking_channel.h"

namespace tarn {

// The tracked kind of an ad group.
enum class GroupAdType : std::int32_t {
  AppOpen = 0,
  ForceAd = 1,
  Rewarded = 2,
  Banner = 3,
  Mrec = 4,
  Popup = 5,
  Collap = 6,
  Other = 7,
};

// Why a group asks its network for an ad.
enum class GroupRequestContext : std::int32_t {
  Init = 0,
  Retry = 1,
  Idle = 2,
  HideReload = 3,
  DisplayFailReload = 4,
};

// The kind of step an event records; it decides whether the channel gate applies.
enum class TrackingHistoryAction : std::int32_t {
  Enter = 0,
  Request = 1,
  Show = 2,
  Hide = 3,
  Activate = 4,
  Load = 5,
  Event = 6,
  Revenue = 7,
  Other = 8,
};

// The layer a tracking event comes from.
enum class TrackingHistoryScope : std::int32_t { System = 0, AdCore = 1, Group = 2, Revenue = 3 };

// Why a step was refused or failed. The numbers stay in the process; only the tokens leave it. They
// are the ones the ad groups report by; 5 names no reason and gets the fallback token.
enum class TrackingReason : std::int32_t {
  Disabled = 0,
  ConfigDisabled = 1,
  PositionBlocked = 2,
  CappingBlocked = 3,
  Ignored = 4,
  GateBlocked = 6,
  Blocked = 7,
  GroupMissing = 8,
  NotReady = 9,
  Timeout = 10,
  BlockedByFullscreen = 11,
  RemoteConfigPending = 12,
  AlreadyInitialized = 13,
  MissingAdUnitId = 14,
  AlreadyLoaded = 15,
  LoadingInProgress = 16,
  RetryWaiting = 17,
  BudgetExhausted = 18,
  HostBlocked = 19,
  AlreadyShowing = 20,
  NotShowing = 21,
  NullData = 22,
  UpdatePositionRequired = 23,
  InvalidLayoutSize = 24,
};

// The banner slots of the ad core contract.
enum class BannerPlacement : std::int32_t {
  FullBottom = 0,
  FullTop = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
};

}  // namespace tarn
