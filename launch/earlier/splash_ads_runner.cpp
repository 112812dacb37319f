/*
 * Turns the splash configuration into load tasks, shows ads as their loads succeed, and parks the
 * app launcher ad until its trigger is fired. A run stores the configuration, reads the ad info,
 * builds the tasks and joins them; a task starts running as soon as it is made. Loads go through
 * the shared store, whose statuses later tell when a deferred ad may be shown and which pop-ups to
 * hide. The coroutines that use the runner across a wait hold a shared pointer to it, so it must
 * be owned by one before they are called.
 */
#include "launch/earlier/splash_ads_runner.h"

#include <utility>

#include "engine/text/format.h"
#include "framework/ads/api/net_caller_api.h"
#include "launch/ad_storage.h"
#include "launch/earlier/splash_bootstrap.h"
#include "launch/launch_records_provider.h"
#include "launch/splash_logger.h"

namespace AppBootstrap::Splash {

namespace {

using engine::text::Format;

// Empty text counts as blank too, since the search then finds no character at all.
bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

SplashAdsRunner::SplashAdsRunner(std::vector<std::shared_ptr<ISplashAdHandler>> handlers,
                                 engine::WeakRef<tarn::PULayout> puLayoutTemplate, IAdStorage& adStorage,
                                 IConfigProvider& configProvider)
    : _adStorage(adStorage), _configProvider(configProvider) {
  // Null handlers are skipped. std::move is just a cast here: the handler is emptied inside the
  // assignment, after GroupType() has supplied the key.
  for (auto& handler : handlers)
    if (handler) _handlers[handler->GroupType()] = std::move(handler);
  _showContext.PuLayoutTemplate = std::move(puLayoutTemplate);
}

// Also None when the held-back entry itself carries that trigger; deferredAppLauncherState() tells
// the two cases apart.
AdShowTriggerType SplashAdsRunner::PendingDeferredTrigger() const {
  return _deferredAppLauncherState ? _deferredAppLauncherState->TriggerType : AdShowTriggerType::None;
}

// The caller gets its own share of the handler, which keeps it alive across waits. The label
// serves the warning alone; code that must not warn a second time looks in the map directly.
std::shared_ptr<ISplashAdHandler> SplashAdsRunner::TryGetHandler(AdGroupType kind, std::string_view label) const {
  if (auto it = _handlers.find(kind); it != _handlers.end()) return it->second;
  SplashLogger::Warn([&] { return Format("Missing handler for {0} ad type={1}", label, AdGroupTypeName(kind)); });
  return nullptr;
}

// Copies the entries in the order of the configured names. An unknown name is warned about and
// left out, so the result can be shorter than the list, and a name listed twice yields two
// entries. Empty until a run has stored both configurations.
std::vector<AdGroupEntry> SplashAdsRunner::ResolveSplashEntries() const {
  std::vector<AdGroupEntry> entries;
  if (!_splashConfig || !_adInfoConfig) return entries;
  for (const std::string& name : _splashConfig->adEntryLoadings) {
    if (const AdGroupEntry* entry = _adInfoConfig->GetAdGroupEntry(name)) {
      entries.push_back(*entry);
    } else {
      SplashLogger::Warn([&] { return "Missing splash ad entry for key=" + name; });
    }
  }
  return entries;
}

engine::Task<> SplashAdsRunner::RunAsync(std::optional<SplashConfig> config, engine::CancellationToken token) {
  const std::shared_ptr<SplashAdsRunner> self = shared_from_this();
  // Drops an ad left over from an earlier run, before the configuration is checked, so a null
  // configuration clears it as well.
  _deferredAppLauncherState.reset();
  // Kept in the runner because OnEndSceneHideAd reads it after the run has ended.
  _splashConfig = std::move(config);
  if (!_splashConfig) {
    SplashLogger::Warn("Splash config is null in ads runner");
    co_return;
  }
  // Makes and starts the tasks; what follows just waits for them. An empty list means neither a
  // launcher nor a splash entry could be started.
  std::vector<engine::Task<>> tasks = BuildRunTasks(token);
  if (tasks.empty()) {
    SplashLogger::Warn("Splash config has no runnable ad entries");
    co_return;
  }
  engine::Task<> all = engine::WhenAll(std::move(tasks));
  co_await all;
}

// Needs _splashConfig to be set, as it is dereferenced without a check.
std::vector<engine::Task<>> SplashAdsRunner::BuildRunTasks(engine::CancellationToken token) {
  std::vector<engine::Task<>> tasks;
  // Read afresh on each run and before any task is made, because the tasks use it when they show
  // their ad.
  _adInfoConfig = _configProvider.LoadRemoteConfig<AdInfoConfig>(RemoteConfigProvider::AdsInfoConfigKey);
  // Comes before the checks below, so the launcher ad is loaded even with no splash entries or no
  // ad info.
  if (_splashConfig->appLauncherEntry)
    tasks.push_back(InitializeAppLauncherEntryAsync(*_splashConfig->appLauncherEntry, token));
  if (_splashConfig->adEntryLoadings.empty()) return tasks;
  if (!_adInfoConfig) {
    SplashLogger::Warn("ads_info_config is null while splash config requested ad entries");
    return tasks;
  }
  std::vector<AdGroupEntry> entries = ResolveSplashEntries();
  // True means one after another: a single task takes the entries in turn. False starts them all
  // side by side in the loop below.
  if (_splashConfig->isAdsLoadAsync) {
    tasks.push_back(RunSplashEntriesSequentiallyAsync(std::move(entries), token));
    return tasks;
  }
  for (const AdGroupEntry& entry : entries) {
    // Loads overlap, so the run lasts as long as the slowest one: loads of 1 s and 2 s end it at 2
    // s, even if the ads then show for 3 s. An entry of a kind without a handler gets its warning
    // inside this task.
    tasks.push_back(InitializeSplashAdEntryAsync(entry, token));
    // Made now, while the load above still runs: it normally finds no showing to wait for.
    if (auto it = _handlers.find(entry.type); it != _handlers.end())
      tasks.push_back(it->second->WaitToCompleteHandlerAsync(entry, _adStorage, token));
  }
  return tasks;
}

// The entries are taken by value, so they live in the coroutine's frame and the loop references
// stay valid across the waits.
engine::Task<> SplashAdsRunner::RunSplashEntriesSequentiallyAsync(std::vector<AdGroupEntry> entries,
                                                                  engine::CancellationToken token) {
  const std::shared_ptr<SplashAdsRunner> self = shared_from_this();
  for (const AdGroupEntry& entry : entries) {
    // The next load starts when this one has its outcome and its ad has been told to show, not
    // when that ad closes. With loads of 1 s and 2 s, the second starts at 1 s and ends at 3 s
    // while the first ad may still be up.
    engine::Task<> one = InitializeSplashAdEntryAsync(entry, token);
    co_await one;
  }
  // Made after the loads, when the showings have begun, so unlike the side-by-side run this one
  // lasts until they are over.
  std::vector<engine::Task<>> waits;
  for (const AdGroupEntry& entry : entries)
    if (auto it = _handlers.find(entry.type); it != _handlers.end())
      waits.push_back(it->second->WaitToCompleteHandlerAsync(entry, _adStorage, token));
  engine::Task<> all = engine::WhenAll(std::move(waits));
  co_await all;
}

engine::Task<> SplashAdsRunner::InitializeSplashAdEntryAsync(AdGroupEntry entry, engine::CancellationToken token) {
  const std::shared_ptr<SplashAdsRunner> self = shared_from_this();
  // Checked before the handler is looked up and before the store is touched, so a skipped entry
  // leaves no status behind.
  if (entry.onlyLoadOnFirstOpen && !SplashBootstrap::IsFirstOpenSession) {
    SplashLogger::Log([&] {
      return Format("Skip splash ad because onlyLoadOnFirstOpen=true type={0} group={1}", AdGroupTypeName(entry.type),
                    entry.groupName);
    });
    co_return;
  }
  std::shared_ptr<ISplashAdHandler> handler = TryGetHandler(entry.type, "splash");
  if (!handler) co_return;
  engine::Task<SplashAdExecutionResult> load = ExecuteInitializationAsync(handler, entry, token);
  const SplashAdExecutionResult result = co_await load;
  // Ends quietly: ExecuteInitializationAsync has already logged why neither group is ready.
  if (!result.IsReady()) co_return;
  if (entry.autoShowOnLoaded) {
    // The showing is started, not awaited. The ad info pointer points into the runner's own
    // optional and is null when no ad info was read.
    handler->AdShow(entry, _adInfoConfig ? &*_adInfoConfig : nullptr, _adStorage, result, _showContext, token);
  } else {
    SplashLogger::Log([&] {
      return Format("Ad loaded without auto show type={0} group={1}", AdGroupTypeName(entry.type),
                    result.SelectedGroupName);
    });
  }
}

// The groups are tried in turn, each under its own time-out, so the longest wait is the sum:
// limits of 5 s and 3 s can take 8 s. A cancelled token makes either wait throw, and then there is
// no result.
engine::Task<SplashAdExecutionResult> SplashAdsRunner::ExecuteInitializationAsync(
    std::shared_ptr<ISplashAdHandler> handler, AdGroupEntry entry, engine::CancellationToken token) {
  const std::shared_ptr<SplashAdsRunner> self = shared_from_this();
  const AdGroupType kind = entry.type;
  // These references point into the coroutine's own copy of the entry, so they hold across both
  // waits whatever the caller does with its entry.
  const std::string& group = entry.groupName;
  const std::string& placement = entry.adsPosition;
  const bool backup = entry.isBackup;
  const std::string& backupGroup = entry.groupNameBackup;
  const std::string& backupPlacement = entry.adsPositionBackup;
  const float timeout = entry.loadSeconds;
  const float backupTimeout = entry.loadBackupSeconds;
  const std::string_view kindName = AdGroupTypeName(kind);
  SplashLogger::Log([&] {
    return Format("Init ad start type={0} group={1} timeout={2} backupEnabled={3} backupGroup={4} backupTimeout={5}",
                  kindName, group, timeout, backup, backupGroup, backupTimeout);
  });
  engine::Task<AdGroupStatus> primaryLoad = _adStorage.LoadAdsAsync(handler.get(), kind, group, timeout, token);
  const AdGroupStatus primary = co_await primaryLoad;
  // AdsReady is the one status that counts as success; a failure and a time-out both lead on to
  // the backup.
  const bool primaryReady = primary == AdGroupStatus::AdsReady;
  SplashLogger::Log([&] {
    return Format("Primary result type={0} group={1} status={2} ready={3}", kindName, group, AdGroupStatusName(primary),
                  primaryReady);
  });
  bool backupReady = false;
  // The backup needs its flag, a primary that is not ready and a group name that is not blank.
  // Otherwise no second load is made and backupReady stays false.
  if (backup && !primaryReady && !Blank(backupGroup)) {
    SplashLogger::Warn([&] {
      return Format("Primary group not ready type={0} group={1} status={2}, switching backup={3}", kindName, group,
                    AdGroupStatusName(primary), backupGroup);
    });
    engine::Task<AdGroupStatus> backupLoad =
        _adStorage.LoadAdsAsync(handler.get(), kind, backupGroup, backupTimeout, token);
    const AdGroupStatus second = co_await backupLoad;
    backupReady = second == AdGroupStatus::AdsReady;
    SplashLogger::Log([&] {
      return Format("Backup result type={0} group={1} status={2} ready={3}", kindName, backupGroup,
                    AdGroupStatusName(second), backupReady);
    });
  }
  SplashLogger::Log([&] {
    return Format("Init ad end type={0} primary={1} primaryReady={2} backup={3} backupReady={4} ready={5}", kindName,
                  group, primaryReady, backupGroup, backupReady, primaryReady || backupReady);
  });
  SplashAdExecutionResult result;
  result.PrimaryReady = primaryReady;
  result.BackupReady = backupReady;
  // Falls to the backup whenever the primary is not ready, even if the backup did not load or was
  // not tried. The two flags, not the name, tell whether there is an ad.
  result.SelectedGroupName = primaryReady ? group : backupGroup;
  result.SelectedAdsPosition = primaryReady ? placement : backupPlacement;
  co_return result;
}

// Gives the launcher entry the shape that the loader and the handlers take.
AdGroupEntry SplashAdsRunner::ToSplashAdEntry(const AdAppLauncherEntry& entry) {
  AdGroupEntry out;
  out.loadSeconds = entry.loadSeconds;
  out.type = entry.type;
  out.groupName = entry.groupName;
  out.adsPosition = entry.adsPosition;
  out.isBackup = entry.isBackup;
  out.loadBackupSeconds = entry.loadBackupSeconds;
  out.groupNameBackup = entry.groupNameBackup;
  out.adsPositionBackup = entry.adsPositionBackup;
  // Fixed values for settings not copied from the launcher entry. Its path goes around
  // InitializeSplashAdEntryAsync, so the first-open check and the auto-show test there do not
  // apply; the trigger decides when it shows.
  out.showDurationSeconds = 0.f;
  out.onlyLoadOnFirstOpen = false;
  out.autoShowOnLoaded = true;
  return out;
}

// The state is set once the load has ended. A trigger fired before that finds nothing held back
// and shows nothing, and the ad then waits for a later call. Without a handler no state is set.
engine::Task<> SplashAdsRunner::InitializeAppLauncherEntryAsync(AdAppLauncherEntry entry,
                                                                engine::CancellationToken token) {
  const std::shared_ptr<SplashAdsRunner> self = shared_from_this();
  std::shared_ptr<ISplashAdHandler> handler = TryGetHandler(entry.type, "app launcher");
  if (!handler) co_return;
  AdGroupEntry groupEntry = ToSplashAdEntry(entry);
  engine::Task<SplashAdExecutionResult> load = ExecuteInitializationAsync(handler, groupEntry, token);
  SplashAdExecutionResult result = co_await load;
  // Held back whether or not it loaded: the trigger still hands it to its handler.
  _deferredAppLauncherState = DeferredAppLauncherState{entry.showTriggerType, entry.delayShowSeconds, handler,
                                                       std::move(groupEntry), std::move(result)};
  SplashLogger::Log([&] {
    return Format("AppLauncher entry ready and deferred by trigger={0} type={1}",
                  AdShowTriggerTypeName(entry.showTriggerType), AdGroupTypeName(entry.type));
  });
}

// Zero or a negative delay ends at once, without a log line.
engine::Task<> SplashAdsRunner::DelayShowIfNeededAsync(float seconds, engine::CancellationToken token) {
  if (seconds <= 0.f) co_return;
  SplashLogger::Log([&] { return Format("Delay show seconds={0}", seconds); });
  engine::Task<> wait = engine::Delay(seconds, engine::TimeKind::Scaled, token);
  co_await wait;
}

engine::Task<> SplashAdsRunner::CheckAndShowDeferredAsync(AdShowTriggerType trigger, engine::CancellationToken token) {
  const std::shared_ptr<SplashAdsRunner> self = shared_from_this();
  if (!_deferredAppLauncherState) {
    SplashLogger::Log(
        [&] { return Format("No deferred app launcher entry for trigger={0}", AdShowTriggerTypeName(trigger)); });
    co_return;
  }
  // A mismatch leaves the state in place, so the right trigger can still take it.
  if (_deferredAppLauncherState->TriggerType != trigger) {
    SplashLogger::Log([&] {
      return Format("Deferred app launcher trigger mismatch current={0} requested={1}",
                    AdShowTriggerTypeName(_deferredAppLauncherState->TriggerType), AdShowTriggerTypeName(trigger));
    });
    co_return;
  }
  // Taken before the first wait, so a second call during the delay finds nothing and cannot show
  // the ad twice. The reset is needed because moving from the value leaves the optional filled. If
  // the token is cancelled later, the ad is not put back.
  const DeferredAppLauncherState state = std::move(*_deferredAppLauncherState);
  _deferredAppLauncherState.reset();
  SplashLogger::Log([&] {
    return Format("Showing deferred app launcher trigger={0} type={1}", AdShowTriggerTypeName(state.TriggerType),
                  AdGroupTypeName(state.GroupEntry.type));
  });
  engine::Task<> delay = DelayShowIfNeededAsync(state.DelayShowSeconds, token);
  co_await delay;
  IAdStorage* store = &_adStorage;
  const AdGroupType kind = state.GroupEntry.type;
  // Kept in the frame because the condition below refers to it until the wait ends. The held-back
  // load already has its outcome, so the wait matters when the same group is being loaded again.
  const std::string selected = state.Result.SelectedGroupName;
  // The store's own time-out ends every load it started, so this wait ends too.
  auto loaded = [store, kind, &selected] { return store->GetStatus(kind, selected) != AdGroupStatus::WaitingLoadAds; };
  engine::Task<> settle = engine::WaitUntilAsync(loaded, token);
  co_await settle;
  // Reached whatever the load's outcome was; the handler receives the result and has to judge it.
  state.Handler->AdShow(state.GroupEntry, _adInfoConfig ? &*_adInfoConfig : nullptr, _adStorage, state.Result,
                        _showContext, token);
  // Made after AdShow, so that it can find the showing that has just begun.
  engine::Task<> over = state.Handler->WaitToCompleteHandlerAsync(state.GroupEntry, _adStorage, token);
  co_await over;
}

// The primary and backup groups are checked separately, each with its own position. A pop-up still
// showing is left alone, since its status is not AdsComplete, and a blank backup name answers
// NotCalledLoadAds. The app launcher ad is not among these entries.
void SplashAdsRunner::OnEndSceneHideAd() {
  if (!_splashConfig || _splashConfig->adEntryLoadings.empty() || !_adInfoConfig) return;
  for (const AdGroupEntry& entry : ResolveSplashEntries()) {
    if (entry.type != AdGroupType::PU) continue;
    if (_adStorage.GetStatus(entry.type, entry.groupName) == AdGroupStatus::AdsComplete)
      tarn::NetCallerAPI::PU_Hide(entry.adsPosition);
    if (_adStorage.GetStatus(entry.type, entry.groupNameBackup) == AdGroupStatus::AdsComplete)
      tarn::NetCallerAPI::PU_Hide(entry.adsPositionBackup);
  }
}

}  // namespace AppBootstrap::Splash
