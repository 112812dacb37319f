/*
 * Keeps one status entry for each ad kind and group, and lets callers load a group and wait for
 * its outcome. Load reports from the ad event bus write the entries, and a waiting load only
 * watches its entry, so reports and waits meet in _adData alone. Initialize must come before the
 * first load, as without its subscriptions no load report reaches the table. A load marks its
 * entry as waiting, starts the handler, then races the status change against the time-out.
 */
#include "launch/ad_storage.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/text/format.h"
#include "engine/text/strings.h"
#include "framework/ads/api/net_event_system.h"
#include "launch/splash_ad_handler.h"
#include "launch/splash_logger.h"

namespace AppBootstrap::Splash {

namespace {

bool Blank(std::string_view group) { return engine::text::IsNullOrWhiteSpace(group); }

std::string Name(AdGroupType kind) { return std::string(AdGroupTypeName(kind)); }
std::string Name(AdGroupStatus status) { return std::string(AdGroupStatusName(status)); }

}  // namespace

std::string_view AdGroupStatusName(AdGroupStatus status) {
  switch (status) {
    case AdGroupStatus::NotCalledLoadAds: return "NotCalledLoadAds";
    case AdGroupStatus::WaitingLoadAds: return "WaitingLoadAds";
    case AdGroupStatus::LoadAdsFailed: return "LoadAdsFailed";
    case AdGroupStatus::AdsReady: return "AdsReady";
    case AdGroupStatus::TimeOut: return "TimeOut";
    case AdGroupStatus::AdsComplete: return "AdsComplete";
    case AdGroupStatus::AdsShowing: return "AdsShowing";
  }
  // Reached only by a number outside the enumeration, since each case returns.
  return "Unknown";
}

AdStorageService* AdStorageService::Shared() { return engine::Resources::Load<AdStorageService>(kAssetPath); }

// The kind is part of the key, so a full-screen and a rectangle group of the same name keep
// separate entries. Names are compared exactly, including case.
std::string AdStorageService::Key(AdGroupType kind, std::string_view group) {
  return std::to_string(static_cast<std::int32_t>(kind)) + ":" + std::string(group);
}

void AdStorageService::Initialize() {
  // A repeated call must not get past here, or it would clear the statuses already gathered.
  if (_isInitialized) return;
  _adData.clear();
  auto& bus = tarn::NetEventSystem::OnFsLoadFailed();
  // The handlers hold this, so the subscriptions kept in the four fields must end before the
  // service does.
  fsLoadFailed_ = bus.Subscribe([this](tarn::AdInfo info, std::string error) { HandleFullscreenLoadFailed(info, error); });
  rectLoadFailed_ = tarn::NetEventSystem::OnRectLoadFailed().Subscribe(
      [this](tarn::AdInfo info, std::int32_t code, std::string error) { HandleRectLoadFailed(info, code, error); });
  fsLoaded_ = tarn::NetEventSystem::OnFsLoaded().Subscribe([this](tarn::AdInfo info) { HandleFullscreenLoaded(info); });
  rectLoaded_ = tarn::NetEventSystem::OnRectLoaded().Subscribe([this](tarn::AdInfo info) { HandleRectLoaded(info); });
  _isInitialized = true;
}

// Looks up without inserting, so asking about a group leaves no entry behind. A blank name and an
// unknown group give the same answer.
AdGroupStatus AdStorageService::GetStatus(AdGroupType kind, std::string_view group) const {
  if (Blank(group)) return AdGroupStatus::NotCalledLoadAds;
  auto it = _adData.find(Key(kind, group));
  return it == _adData.end() ? AdGroupStatus::NotCalledLoadAds : it->second.adGroupStatus;
}

// Creates the entry if there is none and takes the name as given; the callers in this file rule
// out a blank one first.
void AdStorageService::SetStatus(AdGroupType kind, std::string_view group, AdGroupStatus status) {
  GetAdGroupDataEntry(kind, group)->adGroupStatus = status;
}

// The pointer leads into _adData, so it must not be kept across the clear in Initialize.
AdGroupDataEntry* AdStorageService::GetAdGroupDataEntry(AdGroupType kind, std::string_view group) {
  std::string key = Key(kind, group);
  auto it = _adData.find(key);
  if (it == _adData.end()) {
    AdGroupDataEntry fresh;
    fresh.adType = kind;
    fresh.adGroupName = std::string(group);
    it = _adData.emplace(std::move(key), std::move(fresh)).first;
  }
  return &it->second;
}

void AdStorageService::HandleFullscreenLoadFailed(const tarn::AdInfo& info, const std::string& error) {
  RecordFailed(AdGroupType::FA, info, error);
}

void AdStorageService::HandleRectLoadFailed(const tarn::AdInfo& info, std::int32_t /*code*/, const std::string& error) {
  RecordFailed(AdGroupType::PU, info, error);
}

void AdStorageService::HandleFullscreenLoaded(const tarn::AdInfo& info) { RecordLoaded(AdGroupType::FA, info); }

void AdStorageService::HandleRectLoaded(const tarn::AdInfo& info) { RecordLoaded(AdGroupType::PU, info); }

void AdStorageService::RecordFailed(AdGroupType kind, const tarn::AdInfo& info, const std::string& error) {
  if (Blank(info.group)) return;
  // Replaces whatever status was there and so also ends a wait on this group.
  SetStatus(kind, info.group, AdGroupStatus::LoadAdsFailed);
  SplashLogger::Warn([&] {
    return "Ad storage event failed type=" + Name(kind) + " group=" + info.group + " error=" + error;
  });
}

void AdStorageService::RecordLoaded(AdGroupType kind, const tarn::AdInfo& info) {
  if (Blank(info.group)) return;
  AdGroupDataEntry* entry = GetAdGroupDataEntry(kind, info.group);
  // A report that comes after a time-out turns TimeOut into AdsReady, and the next load of the
  // group then reuses the ad without starting the handler.
  entry->adGroupStatus = AdGroupStatus::AdsReady;
  entry->SetAdInfo(info);
  SplashLogger::Log([&] {
    return "Ad storage event loaded type=" + Name(kind) + " group=" + info.group + " adSource=" + info.adSource;
  });
}

// The group is taken by value because the coroutine uses it after suspending. The handler is used
// only before the first suspension.
engine::Task<AdGroupStatus> AdStorageService::LoadAdsAsync(ISplashAdHandler* handler, AdGroupType kind,
                                                          std::string group, float timeoutSeconds,
                                                          engine::CancellationToken token) {
  // This failure is only returned; no entry is written for it.
  if (!handler || Blank(group)) co_return AdGroupStatus::LoadAdsFailed;
  const AdGroupStatus current = GetStatus(kind, group);
  // A caller that finds the group waiting joins that load with its own time-out, and one that
  // finds it ready returns without a real wait. Any other status, such as LoadAdsFailed or
  // TimeOut, starts a new load.
  if (current == AdGroupStatus::WaitingLoadAds || current == AdGroupStatus::AdsReady) {
    SplashLogger::Log([&] {
      return "Ad storage reuse type=" + Name(kind) + " group=" + group + " status=" + Name(current);
    });
  } else {
    // Must come before the handler starts: a report raised during Initialize would otherwise be
    // overwritten by WaitingLoadAds, and the wait would run to its time-out.
    SetStatus(kind, group, AdGroupStatus::WaitingLoadAds);
    SplashLogger::Log([&] {
      return "Ad storage load start type=" + Name(kind) + " group=" + group + " status=WaitingLoadAds timeout=" +
             engine::text::ToText(timeoutSeconds);
    });
    handler->Initialize(group);
  }
  co_await WaitForCompletionAsync(kind, group, timeoutSeconds, token);
  // Read again after the wait, as the outcome lives in the entry. Joined loads share it: if one
  // waits 10 seconds and another joins with 2, the second sets TimeOut and thereby ends both.
  const AdGroupStatus final = GetStatus(kind, group);
  SplashLogger::Log([&] {
    return "Ad storage load end type=" + Name(kind) + " group=" + group + " status=" + Name(final);
  });
  co_return final;
}

engine::Task<> AdStorageService::WaitForCompletionAsync(AdGroupType kind, std::string group, float timeoutSeconds,
                                                       engine::CancellationToken token) {
  // The linked source lets this method stop the losing racer without cancelling the caller's
  // token.
  engine::CancellationTokenSource linked = engine::CancellationTokenSource::CreateLinkedTokenSource({token});
  const std::string key = Key(kind, group);
  auto completed = [this, key] {
    auto it = _adData.find(key);
    // A missing entry counts as completed, so a wait cannot hang on an entry that has been
    // cleared.
    return it == _adData.end() || it->second.adGroupStatus != AdGroupStatus::WaitingLoadAds;
  };
  std::vector<engine::Task<>> racers;
  racers.push_back(engine::WaitUntilAsync(completed, linked.Token()));
  // A negative time-out becomes 0. This racer must stay second, because index 1 is read below as
  // the time-out.
  racers.push_back(engine::Delay(std::max(0.0, static_cast<double>(timeoutSeconds)), engine::TimeKind::Scaled,
                                 linked.Token()));
  const std::size_t first = co_await engine::WhenAny(std::move(racers));
  linked.Cancel();
  // A cancelled caller leaves here by exception, before TimeOut could be recorded.
  token.ThrowIfCancellationRequested();
  // The status is checked as well because a report may arrive just as the delay ends; its result
  // then stands.
  if (first == 1 && GetStatus(kind, group) == AdGroupStatus::WaitingLoadAds) {
    SetStatus(kind, group, AdGroupStatus::TimeOut);
    SplashLogger::Warn([&] { return "Ad storage timeout type=" + Name(kind) + " group=" + group + " status=TimeOut"; });
  }
}

}  // namespace AppBootstrap::Splash
