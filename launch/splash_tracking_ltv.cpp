/*
 * Keeps start and paid-impression counters in PlayerPrefs and reports tracked impressions. Awake
 * claims the run's single live instance and counts the start, Start subscribes to both paid
 * signals, and each report then passes through OnAdPaidEvent, which filters by group, counts, and
 * sends the new totals.
 */
#include "launch/splash_tracking_ltv.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "framework/ads/api/net_event_system.h"
#include "launch/run_instance.h"
#include "launch/splash_tracking.h"

namespace launch {

namespace {

// The part after the last "." of an adapter class name; the whole text without one.
std::string ShortAdSource(const std::string& adSource) {
  // "com.x.AdMobAdapter" gives "AdMobAdapter", "applovin" stays whole, and a text ending in a dot
  // gives an empty name.
  const std::size_t dot = adSource.rfind('.');
  return dot == std::string::npos ? adSource : adSource.substr(dot + 1);
}

}  // namespace

void AdTracking::AddSessionPlay() {
  engine::PlayerPrefs::SetInt(SessionPlayKey, engine::AddSaturated(GetSessionPlayCount(), 1));
  engine::PlayerPrefs::Save();
}

// The group name itself is the preference key. Both counters are raised before the one Save, and
// at the largest int32 they stay there instead of wrapping to negative.
void AdTracking::AdPaidImpression(std::string_view groupName) {
  const std::int32_t group = GetAdPaidImpressionCount(groupName);
  const std::int32_t total = engine::PlayerPrefs::GetInt(TotalAdPaidKey, 0);
  engine::PlayerPrefs::SetInt(groupName, engine::AddSaturated(group, 1));
  engine::PlayerPrefs::SetInt(TotalAdPaidKey, engine::AddSaturated(total, 1));
  engine::PlayerPrefs::Save();
}

std::int32_t AdTracking::GetSessionPlayCount() { return engine::PlayerPrefs::GetInt(SessionPlayKey, 0); }

std::int32_t AdTracking::GetAdPaidImpressionCount(std::string_view groupName) {
  return engine::PlayerPrefs::GetInt(groupName, 0);
}

void AdTracking::Awake() {
  // One per run: a splash loaded again must neither count another start nor count each paid
  // impression twice.
  engine::WeakRef<AdTracking>& live = RunInstance<AdTracking>("launch.AdTracking");
  if (live && live.get() != this) {
    // Destroying the object may leave time for Start to run, so this flag keeps the duplicate from
    // subscribing.
    duplicate_ = true;
    engine::Object::Destroy(gameObject());
    return;
  }
  live = this;
  AddSessionPlay();
  engine::Object::DontDestroyOnLoad(gameObject());
}

void AdTracking::Start() {
  if (duplicate_) return;
  // The handlers capture this, so the bag that holds them is a member and ends them together with
  // the component.
  subscriptions_ += tarn::NetEventSystem::OnRectPaid().Subscribe(
      [this](const tarn::AdInfo& info, const tarn::AdValueInfo& value) { OnAdPaidEvent(info, value); });
  subscriptions_ += tarn::NetEventSystem::OnFsPaid().Subscribe(
      [this](const tarn::AdInfo& info, const tarn::AdValueInfo& value) { OnAdPaidEvent(info, value); });
}

void AdTracking::OnAdPaidEvent(const tarn::AdInfo& info, const tarn::AdValueInfo& value) {
  if (std::find(adGroupNameTrackers.begin(), adGroupNameTrackers.end(), info.group) == adGroupNameTrackers.end())
    return;
  const std::string adSource = ShortAdSource(info.adSource);
  // Counting comes before the reads below, so the event includes this impression: with a group
  // count of 0 and a total of 4 stored, it reports 1 and 5.
  AdPaidImpression(info.group);
  const std::int32_t sessions = GetSessionPlayCount();
  const std::int32_t groupCount = GetAdPaidImpressionCount(info.group);
  const std::int32_t total = engine::PlayerPrefs::GetInt(TotalAdPaidKey, 0);
  LogLaunchEvent(kLtvEvent, {{"ad_group", info.group},
                             {"ad_source", adSource},
                             {"session_play", std::to_string(sessions)},
                             {"paid_group_count", std::to_string(groupCount)},
                             {"paid_total_count", std::to_string(total)},
                             {"revenue", value.adRevenue},
                             {"currency_code", value.currencyCode}});
  engine::Debug::Log([&] {
    return engine::text::Format("OnAdPaidEvent: ad_group: {0} | ad_source: {1} | revenue: {2} | currency_code: {3}",
                                info.group, adSource, value.adRevenue, value.currencyCode);
  });
}

}  // namespace launch
