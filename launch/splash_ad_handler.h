#pragma once
// How a launch screen loads, shows and waits for one kind of launch ad: full-screen native ads (FA)
// and native pop-up ads (PU). The pop-up handler also lays its ad out on a screen rectangle chosen
// from "ads_info_config" by the ad source that served the ad. Main thread only.

#include <map>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "framework/ads/api/pu_layout.h"
#include "launch/ad_storage.h"
#include "launch/launch_records.h"

namespace AppBootstrap::Splash {

// Which group of an ad entry is to be shown; the default value shows nothing.
struct SplashAdExecutionResult {
  bool PrimaryReady = false;
  bool BackupReady = false;
  std::string SelectedGroupName;
  std::string SelectedAdsPosition;
  bool IsReady() const { return PrimaryReady || BackupReady; }
};

// What a show needs of its scene: the pop-up layout template copied for each entry.
struct SplashAdShowContext {
  engine::WeakRef<tarn::PULayout> PuLayoutTemplate;
};

// One kind of launch ad.
class ISplashAdHandler {
 public:
  virtual ~ISplashAdHandler() = default;
  virtual AdGroupType GroupType() const = 0;
  // Asks the ad channel to load the group by hand.
  virtual void Initialize(std::string_view group) = 0;
  virtual bool IsReady(std::string_view group) const = 0;
  // Starts showing the group the result selected for the entry; nobody awaits the showing.
  virtual void AdShow(const AdGroupEntry& entry, const AdInfoConfig* config, IAdStorage& storage,
                      const SplashAdExecutionResult& result, const SplashAdShowContext& context,
                      engine::CancellationToken token) = 0;
  // Completes when the entry's showing (watched under its primary group) is over.
  virtual engine::Task<> WaitToCompleteHandlerAsync(const AdGroupEntry& entry, IAdStorage& storage,
                                                    engine::CancellationToken token);
  // The handler's class name, for log lines.
  virtual std::string_view Name() const = 0;
};

// A handler whose ads the caller hides at the end of a scene.
class IEndSceneCloseAds {
 public:
  virtual ~IEndSceneCloseAds() = default;
  virtual void AdHide(const SplashAdExecutionResult& result) = 0;
};

// Full-screen native ads through the interstitial channel.
class SplashFAAdHandler : public ISplashAdHandler {
 public:
  AdGroupType GroupType() const override { return AdGroupType::FA; }
  void Initialize(std::string_view group) override;
  bool IsReady(std::string_view group) const override;
  void AdShow(const AdGroupEntry& entry, const AdInfoConfig* config, IAdStorage& storage,
              const SplashAdExecutionResult& result, const SplashAdShowContext& context,
              engine::CancellationToken token) override;
  std::string_view Name() const override { return "SplashFAAdHandler"; }
};

// Native pop-up ads placed on a copy of the scene's layout template, one copy per entry.
class SplashPUAdHandler : public ISplashAdHandler, public IEndSceneCloseAds {
 public:
  AdGroupType GroupType() const override { return AdGroupType::PU; }
  void Initialize(std::string_view group) override;
  bool IsReady(std::string_view group) const override;
  void AdShow(const AdGroupEntry& entry, const AdInfoConfig* config, IAdStorage& storage,
              const SplashAdExecutionResult& result, const SplashAdShowContext& context,
              engine::CancellationToken token) override;
  void AdHide(const SplashAdExecutionResult& result) override;
  std::string_view Name() const override { return "SplashPUAdHandler"; }

  // "{groupName}|{adsPosition}|{groupNameBackup}|{adsPositionBackup}".
  static std::string BuildEntryKey(const AdGroupEntry& entry);
  // The layout id for the ad source: the last matching row of the entry's layouts, else its default.
  static std::string ChooseLayoutId(const AdGroupEntry& entry, std::string_view adSource);
  // The copy made for the entry key, if it is still alive.
  tarn::PULayout* LayoutFor(std::string_view entryKey) const;

 private:
  tarn::PULayout* EnsureLayout(const AdGroupEntry& entry, const SplashAdShowContext& context);
  static void RefreshLayout(tarn::PULayout* layout);
  engine::Task<> ShowAsync(AdGroupEntry entry, AdInfoConfig config, bool hasConfig, IAdStorage& storage,
                           SplashAdExecutionResult result, SplashAdShowContext context,
                           engine::CancellationToken token);

  std::map<std::string, engine::WeakRef<tarn::PULayout>, std::less<>> _layoutsByEntryKey;
};

}  // namespace AppBootstrap::Splash
