#pragma once
// The launch ad store: one status per ad group and kind, fed by the framework's load events, with a
// load that starts a group through a handler and waits for its outcome under a time-out. The splash
// initialises the shared asset; the intro later reads the statuses the run's load events left there.
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/assets/scriptable_object.h"
#include "engine/core/delegate.h"
#include "engine/core/task.h"
#include "framework/ads/api/ad_records.h"
#include "launch/launch_records.h"

namespace AppBootstrap::Splash {

class ISplashAdHandler;

// What the store knows about one group of one kind.
enum class AdGroupStatus : std::int32_t {
  NotCalledLoadAds = 0,
  WaitingLoadAds = 1,
  LoadAdsFailed = 2,
  AdsReady = 3,
  TimeOut = 4,
  AdsComplete = 5,
  AdsShowing = 6,
};
std::string_view AdGroupStatusName(AdGroupStatus status);

// The store's record of one group and kind.
struct AdGroupDataEntry {
  AdGroupType adType = AdGroupType::None;
  std::string adGroupName;
  AdGroupStatus adGroupStatus = AdGroupStatus::NotCalledLoadAds;
  tarn::AdInfo adInfo;  // the last loaded ad of the group; empty until one loads

  void SetAdInfo(const tarn::AdInfo& info) { adInfo = info; }
};

// The store as the launch screens use it.
class IAdStorage {
 public:
  virtual ~IAdStorage() = default;
  // Once per store: later calls do nothing.
  virtual void Initialize() = 0;
  // NotCalledLoadAds for a blank group or an unknown key.
  virtual AdGroupStatus GetStatus(AdGroupType kind, std::string_view group) const = 0;
  virtual void SetStatus(AdGroupType kind, std::string_view group, AdGroupStatus status) = 0;
  // The record of the key, made fresh when the key is new; never null.
  virtual AdGroupDataEntry* GetAdGroupDataEntry(AdGroupType kind, std::string_view group) = 0;
  // Starts the group's load through the handler (or joins one running or already ready) and waits for
  // its outcome for at most timeoutSeconds of game time. LoadAdsFailed at once without a handler or
  // for a blank group. Cancellation of the token raises engine::OperationCanceledException.
  virtual engine::Task<AdGroupStatus> LoadAdsAsync(ISplashAdHandler* handler, AdGroupType kind,
                                                   std::string group, float timeoutSeconds,
                                                   engine::CancellationToken token) = 0;
};

// The shared launch ad store asset.
class AdStorageService : public engine::ScriptableObject, public IAdStorage {
 public:
  static constexpr std::string_view kAssetType = "AdStorageService";
  // The one asset the splash and the intro share.
  static constexpr std::string_view kAssetPath = "Ad storage service";
  TARN_JSON_FIELDS()

  // The shared asset (loaded once and kept for the run), or null when its file is missing.
  static AdStorageService* Shared();

  void Initialize() override;
  AdGroupStatus GetStatus(AdGroupType kind, std::string_view group) const override;
  void SetStatus(AdGroupType kind, std::string_view group, AdGroupStatus status) override;
  AdGroupDataEntry* GetAdGroupDataEntry(AdGroupType kind, std::string_view group) override;
  engine::Task<AdGroupStatus> LoadAdsAsync(ISplashAdHandler* handler, AdGroupType kind, std::string group,
                                           float timeoutSeconds, engine::CancellationToken token) override;

  bool isInitialized() const { return _isInitialized; }
  std::size_t recordCount() const { return _adData.size(); }
  // "{kind number}:{group}".
  static std::string Key(AdGroupType kind, std::string_view group);

 private:
  void HandleFullscreenLoadFailed(const tarn::AdInfo& info, const std::string& error);
  void HandleRectLoadFailed(const tarn::AdInfo& info, std::int32_t code, const std::string& error);
  void HandleFullscreenLoaded(const tarn::AdInfo& info);
  void HandleRectLoaded(const tarn::AdInfo& info);
  void RecordFailed(AdGroupType kind, const tarn::AdInfo& info, const std::string& error);
  void RecordLoaded(AdGroupType kind, const tarn::AdInfo& info);
  engine::Task<> WaitForCompletionAsync(AdGroupType kind, std::string group, float timeoutSeconds,
                                        engine::CancellationToken token);

  std::map<std::string, AdGroupDataEntry, std::less<>> _adData;
  bool _isInitialized = false;
  // The bus handlers live as long as the store.
  engine::Subscription fsLoadFailed_, rectLoadFailed_, fsLoaded_, rectLoaded_;
};

}  // namespace AppBootstrap::Splash
