/*
 * Turns a format text into a tracking kind by exact, case-sensitive comparison, and builds from
 * that kind the identity a group is tracked under; both functions depend on their arguments alone.
 */
#include "framework/ads/mediation/base/group_tracking.h"

namespace tarn {

GroupAdType TrackingAdTypeOfFormat(std::string_view adtype) {
  if (adtype == "AppOpen") return GroupAdType::AppOpen;
  if (adtype == "Interstitial") return GroupAdType::ForceAd;
  if (adtype == "Rewarded") return GroupAdType::Rewarded;
  if (adtype == "Banner") return GroupAdType::Banner;
  if (adtype == "Mrec") return GroupAdType::Mrec;
  if (adtype == "PopUp") return GroupAdType::Popup;
  if (adtype == "Collap") return GroupAdType::Collap;
  return GroupAdType::Other;
}

std::string TrackingIdentityOf(GroupAdType type, std::string_view groupName, std::string_view id) {
  if (type == GroupAdType::ForceAd || type == GroupAdType::Popup) {
    // ForceAd with group "fa_main" and id "u1" gives "fa_main|u1"; Banner gives just "u1".
    std::string identity(groupName);
    identity += '|';
    identity += id;
    return identity;
  }
  return std::string(id);
}

}  // namespace tarn
