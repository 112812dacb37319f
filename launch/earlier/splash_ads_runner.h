#pragma once
// The earlier splash's ads: loads the configured launch ad entries side by side or one after another,
// shows those that are ready, and holds back one app launcher ad until the splash fires its trigger.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "launch/earlier/splash_config.h"
#include "launch/launch_records.h"
#include "launch/splash_ad_handler.h"

namespace AppBootstrap::Splash {

class IAdStorage;
class IConfigProvider;

// The ad part of the earlier splash as its bootstrap drives it.
class ISplashAdsRunner {
 public:
  virtual ~ISplashAdsRunner() = default;
  // The held-back ad's trigger; None when nothing is held back.
  virtual AdShowTriggerType PendingDeferredTrigger() const = 0;
  // Loads and shows the configured entries and prepares the app launcher ad.
  virtual engine::Task<> RunAsync(std::optional<SplashConfig> config, engine::CancellationToken token) = 0;
  // Shows the held-back ad when its trigger is the one given and waits until its showing is over.
  virtual engine::Task<> CheckAndShowDeferredAsync(AdShowTriggerType trigger, engine::CancellationToken token) = 0;
  // Hides the pop-up ads of the configured entries whose showing is over.
  virtual void OnEndSceneHideAd() = 0;
};

// The held-back app launcher ad.
struct DeferredAppLauncherState {
  AdShowTriggerType TriggerType = AdShowTriggerType::None;
  float DelayShowSeconds = 0.f;
  std::shared_ptr<ISplashAdHandler> Handler;
  AdGroupEntry GroupEntry;
  SplashAdExecutionResult Result;
};

// The runner over the launch ad store and its handlers. Made and owned by shared pointer: a running
// task keeps its runner alive until it ends.
class SplashAdsRunner : public ISplashAdsRunner, public std::enable_shared_from_this<SplashAdsRunner> {
 public:
  static constexpr std::string_view FirstOpenCompletedKey = "splash.first_open.completed";

  // A later handler of the same kind replaces an earlier one. The store and the provider must outlive
  // the runner.
  SplashAdsRunner(std::vector<std::shared_ptr<ISplashAdHandler>> handlers,
                  engine::WeakRef<tarn::PULayout> puLayoutTemplate, IAdStorage& adStorage,
                  IConfigProvider& configProvider);

  AdShowTriggerType PendingDeferredTrigger() const override;
  engine::Task<> RunAsync(std::optional<SplashConfig> config, engine::CancellationToken token) override;
  engine::Task<> CheckAndShowDeferredAsync(AdShowTriggerType trigger, engine::CancellationToken token) override;
  void OnEndSceneHideAd() override;

  const std::optional<DeferredAppLauncherState>& deferredAppLauncherState() const { return _deferredAppLauncherState; }

 private:
  std::shared_ptr<ISplashAdHandler> TryGetHandler(AdGroupType kind, std::string_view label) const;
  std::vector<AdGroupEntry> ResolveSplashEntries() const;
  std::vector<engine::Task<>> BuildRunTasks(engine::CancellationToken token);
  engine::Task<> RunSplashEntriesSequentiallyAsync(std::vector<AdGroupEntry> entries, engine::CancellationToken token);
  engine::Task<> InitializeSplashAdEntryAsync(AdGroupEntry entry, engine::CancellationToken token);
  engine::Task<> InitializeAppLauncherEntryAsync(AdAppLauncherEntry entry, engine::CancellationToken token);
  // Loads the entry's primary group, then its backup when one is set and the primary is not ready.
  engine::Task<SplashAdExecutionResult> ExecuteInitializationAsync(std::shared_ptr<ISplashAdHandler> handler,
                                                                   AdGroupEntry entry, engine::CancellationToken token);
  engine::Task<> DelayShowIfNeededAsync(float seconds, engine::CancellationToken token);
  static AdGroupEntry ToSplashAdEntry(const AdAppLauncherEntry& entry);

  std::map<AdGroupType, std::shared_ptr<ISplashAdHandler>> _handlers;
  SplashAdShowContext _showContext;
  IAdStorage& _adStorage;
  IConfigProvider& _configProvider;
  std::optional<AdInfoConfig> _adInfoConfig;
  std::optional<SplashConfig> _splashConfig;
  std::optional<DeferredAppLauncherState> _deferredAppLauncherState;
};

}  // namespace AppBootstrap::Splash
