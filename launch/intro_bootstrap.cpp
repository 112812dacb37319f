/*
 * Runs the intro as a sequence of screens, each with its ads, a countdown and a way to go on, and
 * then loads the next scene. Installer has to run before Start, since it supplies the services,
 * the ad handlers and the map from layout type to view. For each entry the flow hides the previous
 * ads, shows the view, starts the ads that are ready, begins loading those of the following entry
 * and waits for the countdown and the action. Showing and loading run as detached tasks that log
 * their own failures, so the screens do not wait for them.
 */
#include "launch/intro_bootstrap.h"

#include <algorithm>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/text/strings.h"
#include "framework/ads/api/net_caller_api.h"
#include "launch/launch_records_names.h"
#include "launch/splash_logger.h"
#include "platform/sdks.h"

namespace AppBootstrap::Splash {

namespace {

bool Blank(std::string_view text) { return engine::text::IsNullOrWhiteSpace(text); }
std::string Bool(bool value) { return value ? "True" : "False"; }
std::string TypeName(AdGroupType type) { return std::string(AdGroupTypeName(type)); }
std::string StatusName(AdGroupStatus status) { return std::string(AdGroupStatusName(status)); }

// The intro's step events go straight to Firebase Analytics, not through the framework's queue.
void SendEvent(const std::string& name) noexcept {
  // The function is noexcept, so an exception leaving it would end the process; the second handler
  // covers types not derived from std::exception.
  try {
    platform::Sdks::FirebaseAnalytics().LogEvent(name);
  } catch (const std::exception& e) {
    SplashLogger::Error([&] { return "Intro event " + name + " failed: " + e.what(); });
  } catch (...) {
    SplashLogger::Error([&] { return "Intro event " + name + " failed"; });
  }
}

// The store of an intro whose scene names none; it lives for the run, as the shared asset does, so
// loads still waiting when the intro goes never outlive their store.
IAdStorage* RuntimeStore() {
  static AdStorageService store;
  return &store;
}

std::string ErrorText(const std::exception_ptr& error) {
  // The pointer must hold an exception, as std::rethrow_exception requires. Throwing it again is
  // what gives access to its type and message.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// One ad's showing; it holds everything it needs, so it may outlive the intro.
engine::Task<> ShowIntroAdAsync(std::shared_ptr<ISplashAdHandler> handler, AdGroupEntry entry,
                                std::optional<AdInfoConfig> config, IAdStorage* storage,
                                SplashAdExecutionResult result, SplashAdShowContext context,
                                engine::CancellationToken token) {
  const std::string type = TypeName(entry.type);
  const std::string where = " selectedGroup=" + result.SelectedGroupName + " selectedPos=" + result.SelectedAdsPosition;
  try {
    SplashLogger::Log([&] {
      return "Intro ad show start type=" + type + where + " primary=" + Bool(result.PrimaryReady) +
             " backup=" + Bool(result.BackupReady) + " handler=" + std::string(handler->Name());
    });
    // config is a by-value parameter, so it lives in this coroutine's frame and the pointer stays
    // valid until the showing is over.
    handler->AdShow(entry, config ? &*config : nullptr, *storage, result, context, token);
    co_await handler->WaitToCompleteHandlerAsync(entry, *storage, token);
    // Reached only when the handler finished normally. Once the group is marked complete,
    // TryResolveReadyResult no longer picks it until its status is AdsReady again.
    storage->SetStatus(entry.type, result.SelectedGroupName, AdGroupStatus::AdsComplete);
    SplashLogger::Log([&] { return "Intro ad show complete type=" + type + where; });
  } catch (const engine::OperationCanceledException&) {
    // The caller forgets this task and could not handle an exception, so cancellation and failure
    // both end in a log line.
    SplashLogger::Log([&] { return "Intro ad show cancelled type=" + type + where; });
  } catch (...) {
    const std::string error = ErrorText(std::current_exception());
    SplashLogger::Error([&] {
      return "Intro ad show failed type=" + type + " group=" + result.SelectedGroupName + " error=" + error;
    });
  }
}

// Loads the primary group and, if that does not end ready, the backup; the two loads never
// overlap. The task shares ownership of the handler, so the raw pointer given to the storage stays
// valid during both waits.
engine::Task<> PreloadSingleAdAsync(std::shared_ptr<ISplashAdHandler> handler, AdGroupEntry entry,
                                    IAdStorage* storage, engine::CancellationToken token) {
  const std::string type = TypeName(entry.type);
  SplashLogger::Log([&] {
    return "Intro preload primary start type=" + type + " group=" + entry.groupName + " pos=" + entry.adsPosition +
           " timeout=" + engine::text::ToText(entry.loadSeconds);
  });
  const AdGroupStatus primary =
      co_await storage->LoadAdsAsync(handler.get(), entry.type, entry.groupName, entry.loadSeconds, token);
  SplashLogger::Log([&] {
    return "Intro preload primary end type=" + type + " group=" + entry.groupName + " pos=" + entry.adsPosition +
           " status=" + StatusName(primary);
  });
  // Any status other than AdsReady moves on to the backup, not just an outright failure.
  if (primary == AdGroupStatus::AdsReady) co_return;
  // The same condition under which TryResolveReadyResult looks at the backup, so what is loaded
  // here can be chosen later. Keep the two in step.
  if (entry.isBackup && !Blank(entry.groupNameBackup)) {
    SplashLogger::Log([&] {
      return "Intro preload backup start type=" + type + " group=" + entry.groupNameBackup +
             " pos=" + entry.adsPositionBackup + " timeout=" + engine::text::ToText(entry.loadBackupSeconds);
    });
    const AdGroupStatus backup = co_await storage->LoadAdsAsync(handler.get(), entry.type, entry.groupNameBackup,
                                                               entry.loadBackupSeconds, token);
    SplashLogger::Log([&] {
      return "Intro preload backup end type=" + type + " group=" + entry.groupNameBackup +
             " pos=" + entry.adsPositionBackup + " status=" + StatusName(backup);
    });
  } else {
    SplashLogger::Log([&] {
      return "Intro preload backup skipped type=" + type + " group=" + entry.groupName +
             " reason=backup-disabled-or-empty";
    });
  }
}

// Gathers all loads of one screen into a single task. It is detached by its caller, so errors have
// to stop here.
engine::Task<> AwaitPreloads(std::vector<engine::Task<>> tasks) {
  try {
    co_await engine::WhenAll(std::move(tasks));
  } catch (const engine::OperationCanceledException&) {
    SplashLogger::Log("Intro preload cancelled");
  } catch (...) {
    const std::string error = ErrorText(std::current_exception());
    SplashLogger::Error([&] { return "Intro preload failed: " + error; });
  }
}

// The countdown owns nothing of the intro but the view's handle.
engine::Task<> RunEntryCountdownAsync(engine::WeakRef<IntroLayoutView> view, int introTime,
                                      engine::CancellationToken token) {
  // A negative time counts as 0: the view shows 0 and the countdown ends without a wait.
  int remaining = std::max(0, introTime);
  SplashLogger::Log([&] { return "Intro countdown start seconds=" + std::to_string(remaining); });
  if (IntroLayoutView* v = view.get()) v->SetCountdown(remaining);
  if (remaining == 0) {
    SplashLogger::Log("Intro countdown skipped reason=non-positive-time");
    co_return;
  }
  // For introTime 3 the view shows 3 at once, then 2, 1 and 0 at one-second steps; the task ends
  // as soon as 0 is shown, after 3 s of game time.
  while (true) {
    co_await engine::Delay(1.0, engine::TimeKind::Scaled, token);
    --remaining;
    // Fetched again after each wait, since the view may have been destroyed meanwhile. The
    // countdown then goes on without a display until it ends or is cancelled.
    if (IntroLayoutView* v = view.get()) v->SetCountdown(remaining);
    if (remaining <= 0) {
      SplashLogger::Log("Intro countdown complete");
      co_return;
    }
  }
}

}  // namespace

void IntroBootstrap::Installer() {
  // Only empty members are filled, so a provider, transition service or store that was set
  // beforehand is kept.
  if (!_configProvider) _configProvider = std::make_unique<RemoteConfigProvider>();
  if (!_sceneTransitionService) _sceneTransitionService = std::make_unique<SplashSceneTransitionService>();
  _showContext.PuLayoutTemplate = _puLayoutTemplate;
  // Both maps are rebuilt from scratch, so a second call leaves no handlers or views from the
  // first.
  _viewByType.clear();
  _handlersByType.clear();
  if (!_adStorageService) {
    SplashLogger::Warn("AdStorageService asset is missing in IntroBootstrap, creating runtime instance");
    _adStorageService = RuntimeStore();
  }
  // An ad whose type has no handler registered here is skipped with a warning, both when shown and
  // when preloaded.
  RegisterHandler(std::make_shared<SplashPUAdHandler>());
  RegisterHandler(std::make_shared<SplashFAAdHandler>());
  for (const engine::WeakRef<IntroLayoutView>& ref : _introLayoutViews) {
    IntroLayoutView* view = ref.get();
    if (!view) continue;
    // If two views share a layout type, the later one in the list takes the place. Both are hidden
    // below, but only the later can be shown by the flow.
    _viewByType[view->LayoutType()] = ref;
    view->SetVisible(false);
  }
}

void IntroBootstrap::RegisterHandler(std::shared_ptr<ISplashAdHandler> handler) {
  // Type and name are read before the move, which leaves the parameter empty.
  const AdGroupType type = handler->GroupType();
  const std::string name(handler->Name());
  _handlersByType[type] = std::move(handler);
  SplashLogger::Log([&] { return "Intro register handler type=" + TypeName(type) + " handler=" + name; });
}

// Returns shared ownership, so a detached ad task keeps its handler even after the map is cleared
// or the intro is destroyed.
std::shared_ptr<ISplashAdHandler> IntroBootstrap::HandlerFor(AdGroupType type) const {
  auto it = _handlersByType.find(type);
  return it == _handlersByType.end() ? nullptr : it->second;
}

// Nobody awaits the flow; RunAsync logs how it failed before the exception goes on to the
// forgotten task.
void IntroBootstrap::Start() { RunAsync().Forget(); }

engine::Task<> IntroBootstrap::RunAsync() {
  try {
    UpdateRemoteSettings();
    co_await RunIntroAsync();
  } catch (const engine::OperationCanceledException&) {
    // Leaving the scene or quitting ends the intro where it stands: its normal end, not a failure.
    SplashLogger::Log("Intro bootstrap ended: cancelled");
    throw;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    const std::string text = ErrorText(error);
    SplashLogger::Error([&] { return "Intro bootstrap failed: " + text; });
    // Passes on the very exception that was logged, so the task still ends as failed.
    std::rethrow_exception(error);
  }
}

// The first event is sent before loading and the one ending in "_d" only when an intro config came
// back, so the first without the second marks a start without a config.
void IntroBootstrap::UpdateRemoteSettings() {
  SendEvent("ff_5_intro_init");
  _introConfig = _configProvider->LoadIntro("intro_config");
  // Loaded even when the intro config is missing; the two results are independent.
  _adInfoConfig = _configProvider->LoadAdInfo();
  if (!_introConfig) {
    SplashLogger::Warn("Intro config is null");
    // Not an error: RunIntroAsync sees the missing config and goes straight to the next scene.
    return;
  }
  SplashLogger::Log([&] {
    return "Intro config parsed entries=" + std::to_string(_introConfig->IntroEntries.size()) +
           " nextScene=" + _introConfig->nextSceneName;
  });
  SendEvent("ff_5_intro_init_d");
}

engine::Task<> IntroBootstrap::RunIntroAsync() {
  if (!_introConfig || _introConfig->IntroEntries.empty()) {
    SplashLogger::Warn("Intro entries are empty");
    co_await LoadConfiguredNextSceneAsync();
    co_return;
  }
  // Cancelled when this object is destroyed, which ends the countdown and is passed to the
  // detached ad tasks too.
  const engine::CancellationToken token = GetCancellationTokenOnDestroy();
  std::vector<ShownIntroAd> shown;
  const std::size_t count = _introConfig->IntroEntries.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy: the record is re-read by nothing, but the screen outlives no reload of it.
    const std::optional<IntroEntry> slot = _introConfig->IntroEntries[i];
    // An empty slot is skipped but keeps its index: with the middle one of three empty, the events
    // are numbered 0 and 2.
    if (!slot) continue;
    const IntroEntry& entry = *slot;
    HideShownAds(shown);
    auto found = _viewByType.find(entry.type);
    IntroLayoutView* view = found == _viewByType.end() ? nullptr : found->second.get();
    if (!view) {
      SplashLogger::Warn([&] { return "Missing intro view for type=" + IntroLayoutTypeName(entry.type); });
      // Skips the whole slot: no ads, no preload of the following entry, no countdown and no
      // events.
      continue;
    }
    // The raw view pointer is used only up to the first wait below. Past that the view may be
    // gone, so the waiting steps get this weak handle.
    const engine::WeakRef<IntroLayoutView> viewRef = found->second;
    ShowOnly(view);
    view->ApplyEntry(&entry);
    // Chosen before the next preload begins, so a group used by both screens is judged by the
    // status it had before that load. The first entry has no earlier screen to preload for it, so
    // its ads appear only if the store already holds them as ready.
    shown = ShowReadyAds(entry, token);
    PreloadNextIntroAds(i + 1, token);
    SendEvent("ff_5_intro_" + std::to_string(i));
    SplashLogger::Log([&] {
      return "Run intro entry type=" + IntroLayoutTypeName(entry.type) +
             " actionType=" + IntroActionTypeName(entry.actionType) + " time=" + std::to_string(entry.introTime) +
             " ads=" + std::to_string(shown.size());
    });
    // The action comes strictly after the countdown, so the next button is not offered by this
    // flow until the time has run out.
    co_await RunEntryCountdownAsync(viewRef, entry.introTime, token);
    co_await HandleEntryActionAsync(viewRef, entry);
    SendEvent("ff_5_intro_" + std::to_string(i) + "_d");
  }
  // The loop hides a screen's ads only when it reaches the next entry, so those of the last screen
  // are hidden here.
  HideShownAds(shown);
  SplashLogger::Log("Intro flow completed");
  co_await LoadConfiguredNextSceneAsync();
}

// The entry is taken by reference, which holds because RunIntroAsync awaits this call while its
// own copy of the slot is alive.
engine::Task<> IntroBootstrap::HandleEntryActionAsync(engine::WeakRef<IntroLayoutView> view, const IntroEntry& entry) {
  const std::string type = IntroLayoutTypeName(entry.type);
  if (entry.actionType == IntroActionType::AutoNext) {
    SplashLogger::Log("Intro action auto-next type=" + type);
    if (IntroLayoutView* v = view.get()) v->ShowNextButton(false);
    co_return;
  }
  SplashLogger::Log("Intro action wait-next-click type=" + type);
  IntroLayoutView* v = view.get();
  // With the view gone there is no button to wait for, so the flow goes on as if it had been
  // clicked.
  if (!v) co_return;
  v->ShowNextButton(true);
  co_await v->WaitForNextClickAsync();
  SplashLogger::Log("Intro action next-click-received type=" + type);
  // The wait may have outlived the view, so the pointer from before it is not used again.
  if (IntroLayoutView* again = view.get()) again->ShowNextButton(false);
}

engine::Task<> IntroBootstrap::LoadConfiguredNextSceneAsync() {
  SendEvent("ff_5_intro_next");
  const std::string configured = _introConfig ? _introConfig->nextSceneName : std::string();
  std::string scene;
  // A missing config and a blank name are handled alike: both lead to the fallback scene.
  if (Blank(configured)) {
    SplashLogger::Warn("Intro next scene is empty, using " + std::string(kFallbackScene));
    scene = std::string(kFallbackScene);
  } else {
    scene = NextSceneOr(configured, kIntroScene, kFallbackScene, "intro next");
  }
  // Not under the destroy token: the load replaces this scene, and the wait ends only once it has.
  // Nothing of the intro is touched after the load.
  // The service moves into this frame so it outlives the intro.
  std::unique_ptr<ISplashSceneTransitionService> service = std::move(_sceneTransitionService);
  // The move above emptied the member, so a second call would load nothing unless Installer had
  // supplied a new service.
  if (service) co_await service->LoadNextSceneAsync(scene, engine::CancellationToken::None());
  // The intro may be destroyed by now. This is a free function and reads no member, which is why
  // it can still run here.
  SendEvent("ff_5_intro_next_d");
}

// Turns the group names of a screen into ad entries, keeping their order and duplicates and
// dropping unknown names with a warning. The results are copies, so they do not depend on the
// stored ad config. A null entry is allowed and gives an empty list; the preload passes one for an
// empty slot.
std::vector<AdGroupEntry> IntroBootstrap::ResolveIntroAdEntries(const IntroEntry* entry) const {
  std::vector<AdGroupEntry> resolved;
  if (!entry || entry->introAdGroupNames.empty()) {
    SplashLogger::Log([&] {
      return "Resolve intro ad entries skipped entryType=" + (entry ? IntroLayoutTypeName(entry->type) : std::string()) +
             " reason=no-group-names";
    });
    return resolved;
  }
  const AdInfoConfig* config = _adInfoConfig ? &*_adInfoConfig : nullptr;
  for (const std::string& name : entry->introAdGroupNames) {
    const AdGroupEntry* found = RemoteConfigProvider::ResolveAdEntry(name, config);
    if (!found) {
      SplashLogger::Warn("Missing intro ad entry for group=" + name);
      continue;
    }
    SplashLogger::Log([&] {
      return "Resolve intro ad entry success requestedGroup=" + name + " type=" + TypeName(found->type) +
             " group=" + found->groupName + " pos=" + found->adsPosition + " backupEnabled=" + Bool(found->isBackup) +
             " backupGroup=" + found->groupNameBackup + " backupPos=" + found->adsPositionBackup;
    });
    resolved.push_back(*found);
  }
  return resolved;
}

bool IntroBootstrap::TryResolveReadyResult(const AdGroupEntry& entry, SplashAdExecutionResult& result,
                                           std::string& reason) const {
  const AdGroupStatus main = _adStorageService->GetStatus(entry.type, entry.groupName);
  // A disabled or unnamed backup gets a status that cannot pass the ready test below, and the
  // store is not asked about a blank group.
  const AdGroupStatus backup = (!entry.isBackup || Blank(entry.groupNameBackup))
                                   ? AdGroupStatus::NotCalledLoadAds
                                   : _adStorageService->GetStatus(entry.type, entry.groupNameBackup);
  SplashLogger::Log([&] {
    return "Intro resolve-ready type=" + TypeName(entry.type) + " group=" + entry.groupName + " pos=" +
           entry.adsPosition + " mainStatus=" + StatusName(main) + " backupEnabled=" + Bool(entry.isBackup) +
           " backupGroup=" + entry.groupNameBackup + " backupPos=" + entry.adsPositionBackup +
           " backupStatus=" + StatusName(backup);
  });
  // The primary is tested first, so it wins when both are ready. If the primary is not ready and
  // the backup is, the result carries the backup's group and position with only the second flag
  // set.
  if (main == AdGroupStatus::AdsReady) {
    result = {true, false, entry.groupName, entry.adsPosition};
    reason = "primary-ready";
    return true;
  }
  if (backup == AdGroupStatus::AdsReady && entry.isBackup) {
    result = {false, true, entry.groupNameBackup, entry.adsPositionBackup};
    reason = "backup-ready";
    return true;
  }
  // Clears the result, so a caller that reuses its variable finds no group from an earlier choice.
  result = {};
  reason = "primary=" + StatusName(main) + ";backup=" + (entry.isBackup ? StatusName(backup) : std::string("disabled"));
  return false;
}

std::vector<IntroBootstrap::ShownIntroAd> IntroBootstrap::ShowReadyAds(const IntroEntry& entry,
                                                                       engine::CancellationToken token) {
  std::vector<ShownIntroAd> shown;
  // Every ad of the screen is chosen before any starts, so a group listed twice is shown twice.
  struct Pending {
    std::shared_ptr<ISplashAdHandler> handler;
    AdGroupEntry ad;
    SplashAdExecutionResult result;
  };
  std::vector<Pending> starts;
  const std::vector<AdGroupEntry> adEntries = ResolveIntroAdEntries(&entry);
  SplashLogger::Log([&] {
    return "Intro show-ready-ads entryType=" + IntroLayoutTypeName(entry.type) +
           " resolvedCount=" + std::to_string(adEntries.size());
  });
  for (const AdGroupEntry& ad : adEntries) {
    std::shared_ptr<ISplashAdHandler> handler = HandlerFor(ad.type);
    if (!handler) {
      SplashLogger::Warn("Missing intro handler for type=" + TypeName(ad.type));
      continue;
    }
    SplashAdExecutionResult result;
    std::string reason;
    if (TryResolveReadyResult(ad, result, reason)) {
      SplashLogger::Log([&] {
        return "Intro ad resolved type=" + TypeName(ad.type) + " selectedGroup=" + result.SelectedGroupName +
               " selectedPos=" + result.SelectedAdsPosition + " usePrimary=" + Bool(result.PrimaryReady) +
               " useBackup=" + Bool(result.BackupReady);
      });
      // Records the group and position actually chosen, so when a backup stands in, HideShownAds
      // later hides the backup's position and not the primary's.
      shown.push_back({ad.type, result.SelectedGroupName, result.SelectedAdsPosition});
      starts.push_back({std::move(handler), ad, result});
    } else {
      SplashLogger::Log([&] {
        return "Intro ad not ready type=" + TypeName(ad.type) + " group=" + ad.groupName + " pos=" + ad.adsPosition +
               " backupGroup=" + ad.groupNameBackup + " backupPos=" + ad.adsPositionBackup + " reason=" + reason;
      });
    }
  }
  // Each task receives copies of the ad config, the result and the context plus shared ownership
  // of its handler, so it does not reach back into this object while it runs.
  for (Pending& start : starts)
    ShowIntroAdAsync(std::move(start.handler), std::move(start.ad), _adInfoConfig, _adStorageService, start.result,
                     _showContext, token)
        .Forget();
  return shown;
}

void IntroBootstrap::PreloadNextIntroAds(std::size_t index, engine::CancellationToken token) {
  const std::size_t total = _introConfig ? _introConfig->IntroEntries.size() : 0;
  // The caller passes i + 1, so on the last of three entries index 2 becomes 3 and there is
  // nothing left to load.
  if (index >= total) {
    SplashLogger::Log([&] {
      return "Intro preload-next skipped nextIndex=" + std::to_string(index) + " total=" + std::to_string(total);
    });
    return;
  }
  // Only a reference, which is enough because this function never suspends; the tasks below get
  // their own copies of the ad entries.
  const std::optional<IntroEntry>& next = _introConfig->IntroEntries[index];
  SplashLogger::Log([&] {
    return "Intro preload-next start nextIndex=" + std::to_string(index) +
           " type=" + (next ? IntroLayoutTypeName(next->type) : std::string());
  });
  const std::string entryType = next ? IntroLayoutTypeName(next->type) : std::string();
  std::vector<engine::Task<>> tasks;
  for (const AdGroupEntry& ad : ResolveIntroAdEntries(next ? &*next : nullptr)) {
    std::shared_ptr<ISplashAdHandler> handler = HandlerFor(ad.type);
    if (!handler) {
      SplashLogger::Warn("Missing preload handler for type=" + TypeName(ad.type));
      continue;
    }
    tasks.push_back(PreloadSingleAdAsync(std::move(handler), ad, _adStorageService, token));
  }
  if (tasks.empty()) {
    SplashLogger::Log("Preload next intro ads skipped entryType=" + entryType + " reason=no-resolved-entries");
    return;
  }
  SplashLogger::Log("Preload next intro ads count=" + std::to_string(tasks.size()) + " entryType=" + entryType);
  // Detached, so loading goes on while the current screen counts down. An ad that is not ready
  // when its screen opens is left out there, not waited for.
  AwaitPreloads(std::move(tasks)).Forget();
}

void IntroBootstrap::HideShownAds(const std::vector<ShownIntroAd>& shown) const {
  for (const ShownIntroAd& ad : shown) {
    const std::string line = " type=" + TypeName(ad.Type) + " group=" + ad.GroupName + " pos=" + ad.Position;
    // Only ads of type PU that have a position are taken down by a call; for the others this just
    // writes a log line.
    if (ad.Type == AdGroupType::PU && !Blank(ad.Position)) {
      SplashLogger::Log("Intro hide shown ad" + line);
      tarn::NetCallerAPI::PU_Hide(ad.Position);
    } else {
      SplashLogger::Log("Intro skip hide shown ad" + line);
    }
  }
}

// Expects a live view, as the pointer is used without a test. The other views are hidden first, so
// among the mapped ones only this stays visible.
void IntroBootstrap::ShowOnly(IntroLayoutView* view) {
  for (auto& [type, ref] : _viewByType) {
    if (IntroLayoutView* other = ref.get(); other && other != view) other->SetVisible(false);
  }
  view->SetVisible(true);
}

// Views stay in the map and are merely hidden, so ShowOnly can bring one back afterwards.
void IntroBootstrap::HideAllViews() {
  for (auto& [type, ref] : _viewByType) {
    if (IntroLayoutView* v = ref.get()) v->SetVisible(false);
  }
}

}  // namespace AppBootstrap::Splash
