#pragma once
// What the full-screen and view group controllers share about how a group is tracked.

#include <string>
#include <string_view>

#include "framework/tracking/tracking_types.h"

namespace tarn {

// By the exact format text: "AppOpen", "Interstitial", "Rewarded", "Banner", "Mrec", "PopUp",
// "Collap"; Other for anything else.
GroupAdType TrackingAdTypeOfFormat(std::string_view adtype);

// "<group>|<id>" for interstitial and pop-up kinds, so groups sharing a unit stay apart; else the id.
std::string TrackingIdentityOf(GroupAdType type, std::string_view groupName, std::string_view id);

}  // namespace tarn
