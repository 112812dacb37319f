#include "framework/ads/core/ad_core_main_android.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <unordered_set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/text/unicode.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/core/ad_configs_validator.h"
#include "framework/ads/mediation/base/retry_load_logic.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::adcore;
constexpr Module kModule = Module::adcore;

void Log(std::string_view title, MessageFactory message) { FDS::Log(kLayer, kModule, title, message); }
void Warn(std::string_view title, MessageFactory message) { FDS::Warn(kLayer, kModule, title, message); }
void Error(std::string_view title, MessageFactory message) { FDS::Error(kLayer, kModule, title, message); }
FDS::FlowScope Flow(std::string_view title, MessageFactory message) { return FDS::Flow(kLayer, kModule, title, message); }

std::string CoreMessage() { return "core=" + std::string(AdCore_MainAndroid::kAdCoreName); }

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// ---- Construction ----

AdCore_MainAndroid::AdCore_MainAndroid() : AdCore_MainAndroid(AdCoreBackends::Default()) {}

AdCore_MainAndroid::AdCore_MainAndroid(AdCoreBackends backends) : backends_(std::move(backends)) {}

AdCore_MainAndroid::~AdCore_MainAndroid() {
  if (waitRoutine_.running())
    if (AdsLogic* host = AdsLogic::Ins()) host->StopCoroutine(waitRoutine_);
}

// ---- Start ----

void AdCore_MainAndroid::InitPluginAtAwake() {
  auto scope = Flow("InitPluginAtAwake", [] { return CoreMessage(); });
  if (!backends_.admobStart) {
    Warn("Skip", [] { return "Admob mediation not available in this build"; });
    return;
  }
  Log("Call", [] { return "Admob_MediationManager.InitMediation()"; });
  backends_.admobStart.initMediation();
}

void AdCore_MainAndroid::InitStats(std::string_view configSt) {
  auto scope = Flow("InitStats", [configSt] {
    return Format("core={0} len={1}", kAdCoreName, engine::text::Utf16Length(configSt));
  });
  Log("Deserialize", [] { return "Configs from json"; });
  // A document that cannot be read must not stop the remote-configuration apply that hands it over:
  // the core then runs as with no document.
  std::string error;
  std::optional<Configs> parsed = Configs::TryParse(configSt, &error);
  if (!parsed && !error.empty())
    Error("Deserialize", [&error] { return "Configs unreadable, running without configs: " + error; });

  std::unique_ptr<IMediationManager> admob;
  std::unique_ptr<IMediationManager> android;
  std::unique_ptr<IMediationManager> max;
  if (parsed) {
    if (backends_.admob) {
      Log("Create", [] { return "Admob_MediationManager(configs)"; });
      admob = backends_.admob(*parsed);
    }
    if (backends_.android) {
      Log("Create", [] { return "Android_MediationManager(configs)"; });
      android = backends_.android(*parsed);
    }
    if (backends_.max) {
      Log("Create", [] { return "Max_MediationManager(configs)"; });
      max = backends_.max(*parsed);
    }
  }
  requireMaxMediation = false;
  // The old groups point into the old managers, so they go first.
  DropGroups();
  mediation1 = std::move(admob);
  mediation2 = std::move(android);
  mediation3 = std::move(max);
  configs = std::move(parsed);

  Log("Result", [this] {
    return Format("configs={0} admob={1} android={2} max={3} ", configs.has_value(), mediation1 != nullptr,
                  mediation2 != nullptr, mediation3 != nullptr) +
           Format("faCache={0} puCache={1}", true, true);
  });
}

void AdCore_MainAndroid::InitializeMediation() {
  auto scope = Flow("InitializeMediation", [] { return CoreMessage(); });
  requireMaxMediation = HasAnyMaxMediationConfigured();
  if (requireMaxMediation && !backends_.maxStart) {
    // Waiting for a back-end this build cannot start would hold the channels back for ever.
    Warn("Skip", [] { return "Max mediation configured but not available in this build"; });
    requireMaxMediation = false;
  }

  if (!backends_.admobStart) {
    Warn("Skip", [] { return "Admob mediation not available in this build"; });
  } else if (backends_.admobStart.isCallInit()) {
    Log("Skip", [] { return "Admob init already called"; });
  } else {
    Log("Call", [] { return "Admob_MediationManager.InitMediation()"; });
    backends_.admobStart.initMediation();
  }

  if (!requireMaxMediation) {
    Log("Skip", [] { return "Max mediation not required by current configs"; });
  } else if (backends_.maxStart.isCallInit()) {
    Log("Skip", [] { return "Max init already called"; });
  } else {
    Log("Call", [] { return "Max_MediationManager.InitMediation()"; });
    backends_.maxStart.initMediation();
  }

  if (waitRoutine_.running()) {
    Log("Skip", [] { return "WaitPluginAllDone() already running"; });
    return;
  }
  Log("StartRoutine", [] { return "WaitPluginAllDone()"; });
  AdsLogic* host = AdsLogic::Ins();
  if (host == nullptr) {
    Error("StartRoutine", [] { return "WaitPluginAllDone() cannot start (AdsLogic.Ins null)"; });
    return;
  }
  waitRoutine_ = host->StartCoroutine(WaitPluginAllDone(engine::WeakRef<AdCore_MainAndroid>(this)));
}

bool AdCore_MainAndroid::PluginsDone() const {
  const bool admobDone = !backends_.admobStart || backends_.admobStart.isInitComplete();
  const bool maxDone = !requireMaxMediation || backends_.maxStart.isInitComplete();
  return admobDone && maxDone;
}

engine::Routine AdCore_MainAndroid::WaitPluginAllDone(engine::WeakRef<AdCore_MainAndroid> self) {
  auto scope = Flow("WaitPluginAllDone", [] { return CoreMessage(); });
  if (!PluginsDone()) {
    // A flow left open across frames would take in every line the main thread writes meanwhile.
    scope.Dispose();
    do {
      co_await engine::NextFrame{};
      if (!self) co_return;
    } while (!PluginsDone());
    scope = Flow("WaitPluginAllDone", [] { return CoreMessage() + " ready"; });
  }
  try {
    NetEventSystem::OnAdCoreInitCompleted().Invoke();
  } catch (...) {
    engine::Debug::LogException(std::current_exception());
  }
  Log("Emit", [] { return "OnAdCoreInitCompleted"; });
}

std::string AdCore_MainAndroid::DebugRecheckLogic() {
  auto scope = Flow("DebugRecheckLogic", [] { return CoreMessage(); });
  const std::shared_ptr<const AdSystemConfigs> system = AdsLogic::AdsConfigIns();
  const std::string text = AdConfigsValidator::Validate(system.get(), ConfigsIns()).ToDebugString();
  Log("Result", [&text] { return Format("len={0}", engine::text::Utf16Length(text)); });
  return text;
}

// ---- The MAX-needed test ----

bool AdCore_MainAndroid::BannerSlotUsesMax(const BannerFullBottomSlotUnitConfig& slot) {
  return !slot.maxUnit.empty() && (slot.mediationPriority == E_MediationPriority::Max || slot.useBackup);
}

bool AdCore_MainAndroid::BannerSlotUsesMax(const BannerSlotUnitConfig& slot) {
  return !slot.maxUnit.empty() && (slot.mediationPriority == E_AdmobMaxMediationPriority::Max || slot.useBackup);
}

bool AdCore_MainAndroid::HasAnyMaxMediationConfigured() const {
  if (!configs) return false;
  const Configs& c = *configs;
  if (!c.forceAdMaxUnit.maxUnit.empty()) {
    for (const ForceAdGroupConfig& group : c.forceAdGroups)
      if (group.mediationPriority == E_MediationPriority::Max || group.useBackup) return true;
  }
  const RewardedUnitConfig& rw = c.rewardedUnit;
  if ((rw.mediationPriority == E_MediationPriority::Max || rw.useBackup) && !rw.maxUnit.empty()) return true;
  const AppOpenUnitConfig& ao = c.appOpenUnit;
  if ((ao.mediationPriority == E_AdmobMaxMediationPriority::Max || ao.useBackup) && !ao.maxUnit.empty()) return true;
  const MrecUnitConfig& mrec = c.mrecUnit;
  if ((mrec.mediationPriority == E_AdmobMaxMediationPriority::Max || mrec.useBackup) && !mrec.maxUnit.empty())
    return true;
  const BannerUnitConfig& bn = c.bannerUnit;
  return BannerSlotUsesMax(bn.fullBottom) || BannerSlotUsesMax(bn.fullTop) || BannerSlotUsesMax(bn.topLeft) ||
         BannerSlotUsesMax(bn.topRight) || BannerSlotUsesMax(bn.bottomLeft) || BannerSlotUsesMax(bn.bottomRight);
}

// ---- Reaching a back-end ----

bool AdCore_MainAndroid::TryGet(std::string_view context, IMediationManager* manager, std::string_view failTitle,
                                std::string_view failMessage) const {
  if (manager != nullptr) return true;
  auto scope = Flow(failTitle, [context] { return CoreMessage() + " ctx=" + std::string(context); });
  Error("Result", [failMessage] { return std::string(failMessage); });
  return false;
}

// A back-end this build does not have is not configured: no source, and nothing to report.
bool AdCore_MainAndroid::TryGetAdmob(std::string_view context, IMediationManager*& manager) const {
  manager = mediation1.get();
  if (!backends_.admob) return false;
  return TryGet(context, manager, "ResolveAdmobFail", "Admob mediation null");
}

bool AdCore_MainAndroid::TryGetAndroid(std::string_view context, IMediationManager*& manager) const {
  manager = mediation2.get();
  if (!backends_.android) return false;
  return TryGet(context, manager, "ResolveAndroidFail", "Android mediation null");
}

bool AdCore_MainAndroid::TryGetMax(std::string_view context, IMediationManager*& manager) const {
  manager = mediation3.get();
  if (!backends_.max) return false;
  return TryGet(context, manager, "ResolveMaxFail", "Max mediation null");
}

// ---- Held groups ----

void AdCore_MainAndroid::DisposeGroupCache(std::unordered_map<std::string, std::unique_ptr<FsFallbackGroup>>& cache) {
  for (auto& [name, group] : cache)
    if (group) group->Dispose();
  cache.clear();
}

void AdCore_MainAndroid::DropGroups() {
  alGroup = nullptr;
  arGroup = nullptr;
  alBackoff_ = {};
  arBackoff_ = {};
  if (rwGroup) rwGroup->Dispose();
  if (aoGroup) aoGroup->Dispose();
  rwGroup.reset();
  aoGroup.reset();
  DisposeGroupCache(faGroupCache);
  for (auto& [placement, group] : bnGroupCache)
    if (group) group->Dispose();
  bnGroupCache.clear();
  if (mrecGroup) mrecGroup->Dispose();
  mrecGroup.reset();
  puGroupCache.clear();
  clGroup = nullptr;
}

// ---- Source lists ----

AdCore_MainAndroid::BackendLabels AdCore_MainAndroid::LabelsOf(Backend backend) {
  switch (backend) {
    case Backend::Admob: return {"Admob", Tarn_ConstValue::mediation_admob};
    case Backend::Android: return {"Android", Tarn_ConstValue::mediation_android};
    case Backend::Max: return {"Max", Tarn_ConstValue::mediation_max};
  }
  return {};
}

void AdCore_MainAndroid::AddCandidate(FsCandidates& list, Backend backend, IFSGroup* group) {
  if (group == nullptr || group->Id().empty()) return;
  const BackendLabels labels = LabelsOf(backend);
  list.emplace_back(std::string(labels.label), std::string(labels.mediation), group);
}

void AdCore_MainAndroid::AddCandidate(FsCandidates& list, Backend backend, std::unique_ptr<IFSGroup> group) {
  if (group == nullptr || group->Id().empty()) return;
  const BackendLabels labels = LabelsOf(backend);
  list.emplace_back(std::string(labels.label), std::string(labels.mediation), std::move(group));
}

namespace {

// The configured back-end first, then (with backups) the others in the fixed order, each once. A
// priority outside its enumeration adds nothing of its own.
template <class Priority, class Backend, std::size_t N>
std::vector<Backend> PriorityOrder(Priority priority, bool useBackup, const Backend (&fixedOrder)[N],
                                   const Priority (&priorities)[N]) {
  std::vector<Backend> order;
  order.reserve(N);
  for (std::size_t i = 0; i < N; ++i)
    if (priorities[i] == priority) order.push_back(fixedOrder[i]);
  if (useBackup)
    for (const Backend backend : fixedOrder)
      if (std::find(order.begin(), order.end(), backend) == order.end()) order.push_back(backend);
  return order;
}

}  // namespace

const ForceAdGroupConfig* AdCore_MainAndroid::FindFAGroupConfig(std::string_view groupName) const {
  if (!configs) return nullptr;
  for (const ForceAdGroupConfig& group : configs->forceAdGroups)
    if (group.groupName == groupName) return &group;
  return nullptr;
}

std::unique_ptr<IFSGroup> AdCore_MainAndroid::CreateForceAdMaxGroup(const std::string& groupName) const {
  if (!configs || configs->forceAdMaxUnit.maxUnit.empty() || !backends_.createForceAdMaxGroup) return nullptr;
  return backends_.createForceAdMaxGroup(groupName, configs->forceAdMaxUnit.maxUnit);
}

AdCore_MainAndroid::FsCandidates AdCore_MainAndroid::BuildForceAdFallbackCandidates(const ForceAdGroupConfig& group) {
  static constexpr std::string_view kContext = "BuildForceAdFallbackCandidates";
  FsCandidates list;
  list.reserve(3);
  const auto order =
      PriorityOrder(group.mediationPriority, group.useBackup, {Backend::Admob, Backend::Max, Backend::Android},
                    {E_MediationPriority::Admob, E_MediationPriority::Max, E_MediationPriority::Android});
  for (const Backend backend : order) {
    IMediationManager* manager = nullptr;
    switch (backend) {
      case Backend::Max:
        AddCandidate(list, backend, CreateForceAdMaxGroup(group.groupName));
        break;
      case Backend::Android:
        if (TryGetAndroid(kContext, manager)) AddCandidate(list, backend, manager->FA_GetGroup(group.groupName));
        break;
      case Backend::Admob:
        if (TryGetAdmob(kContext, manager)) AddCandidate(list, backend, manager->FA_GetGroup(group.groupName));
        break;
    }
  }
  Log("FA BuildCandidates", [&] {
    return Format("group={0} priority={1} useBackup={2} count={3}", group.groupName, ToString(group.mediationPriority),
                  group.useBackup, static_cast<int>(list.size()));
  });
  return list;
}

AdCore_MainAndroid::FsCandidates AdCore_MainAndroid::BuildRewardedFallbackCandidates() {
  static constexpr std::string_view kContext = "BuildRewardedFallbackCandidates";
  FsCandidates list;
  list.reserve(3);
  const E_MediationPriority priority = configs ? configs->rewardedUnit.mediationPriority : E_MediationPriority::Admob;
  const bool useBackup = configs ? configs->rewardedUnit.useBackup : false;
  const auto order = PriorityOrder(priority, useBackup, {Backend::Admob, Backend::Max, Backend::Android},
                                   {E_MediationPriority::Admob, E_MediationPriority::Max, E_MediationPriority::Android});
  for (const Backend backend : order) {
    IMediationManager* manager = nullptr;
    const bool reached = backend == Backend::Max       ? TryGetMax(kContext, manager)
                         : backend == Backend::Android ? TryGetAndroid(kContext, manager)
                                                       : TryGetAdmob(kContext, manager);
    if (reached) AddCandidate(list, backend, manager->RW_Group());
  }
  Log("RW BuildCandidates", [&] {
    return Format("priority={0} useBackup={1} count={2}", configs ? ToString(priority) : std::string(),
                  configs ? Format("{0}", useBackup) : std::string(), static_cast<int>(list.size()));
  });
  return list;
}

AdCore_MainAndroid::FsCandidates AdCore_MainAndroid::BuildAppOpenFallbackCandidates() {
  static constexpr std::string_view kContext = "BuildAppOpenFallbackCandidates";
  FsCandidates list;
  list.reserve(2);
  const E_AdmobMaxMediationPriority priority =
      configs ? configs->appOpenUnit.mediationPriority : E_AdmobMaxMediationPriority::Admob;
  const bool useBackup = configs ? configs->appOpenUnit.useBackup : false;
  const auto order = PriorityOrder(priority, useBackup, {Backend::Admob, Backend::Max},
                                   {E_AdmobMaxMediationPriority::Admob, E_AdmobMaxMediationPriority::Max});
  for (const Backend backend : order) {
    IMediationManager* manager = nullptr;
    const bool reached = backend == Backend::Max ? TryGetMax(kContext, manager) : TryGetAdmob(kContext, manager);
    if (reached) AddCandidate(list, backend, manager->AO_Group());
  }
  Log("AO BuildCandidates", [&] {
    return Format("priority={0} useBackup={1} count={2}", configs ? ToString(priority) : std::string(),
                  configs ? Format("{0}", useBackup) : std::string(), static_cast<int>(list.size()));
  });
  return list;
}

// ---- Full-screen groups ----

IFSGroup* AdCore_MainAndroid::FA_GetGroup(std::string_view groupName) {
  auto scope = Flow("FA_GetGroup", [groupName] { return "groupName=" + std::string(groupName); });
  if (groupName.empty()) {
    Error("Fail", [] { return "GroupName NullOrEmpty"; });
    return nullptr;
  }
  const std::string name(groupName);
  if (const auto hit = faGroupCache.find(name); hit != faGroupCache.end()) {
    Log("CacheHit", [&name] { return "groupName=" + name; });
    return hit->second.get();
  }
  const ForceAdGroupConfig* config = FindFAGroupConfig(name);
  if (config == nullptr) {
    Error("Fail", [&name] { return "Group config not found: " + name; });
    return nullptr;
  }
  Log("Priority", [config] { return Format("{0} backup={1}", ToString(config->mediationPriority), config->useBackup); });

  FsCandidates candidates = BuildForceAdFallbackCandidates(*config);
  const int count = static_cast<int>(candidates.size());
  FsFallbackGroup* group = nullptr;
  if (!candidates.empty()) {
    auto built = std::make_unique<FsFallbackGroup>(std::move(candidates), config->useBackup,
                                                   std::string(Tarn_ConstValue::adtype_fa), GroupAdType::ForceAd,
                                                   "FA Fallback", Channel::ForceAd,
                                                   [](std::optional<Channel>) { return Module::format_fa; });
    group = built.get();
    faGroupCache.emplace(name, std::move(built));
    Log("CacheStore", [&name] { return "groupName=" + name; });
  }
  Log("Result", [group, count] { return Format("group={0} candidates={1}", group != nullptr, count); });
  return group;
}

IFSGroup* AdCore_MainAndroid::RW_GetGroup() {
  if (rwGroup) return rwGroup.get();
  auto scope = Flow("RW_InitGroup", [] { return CoreMessage(); });
  FsCandidates candidates = BuildRewardedFallbackCandidates();
  const int count = static_cast<int>(candidates.size());
  if (!candidates.empty()) {
    rwGroup = std::make_unique<FsFallbackGroup>(
        std::move(candidates), configs ? configs->rewardedUnit.useBackup : false, std::string(Tarn_ConstValue::adtype_rw),
        GroupAdType::Rewarded, "RW Fallback", Channel::Rewarded, [](std::optional<Channel>) { return Module::format_rw; });
  }
  Log("Result", [this, count] { return Format("rwGroup={0} candidates={1}", rwGroup != nullptr, count); });
  return rwGroup.get();
}

IFSGroup* AdCore_MainAndroid::AO_GetSharedFallbackGroup() {
  if (aoGroup) return aoGroup.get();
  FsCandidates candidates = BuildAppOpenFallbackCandidates();
  const int count = static_cast<int>(candidates.size());
  if (!candidates.empty()) {
    aoGroup = std::make_unique<FsFallbackGroup>(
        std::move(candidates), configs ? configs->appOpenUnit.useBackup : false, std::string(Tarn_ConstValue::adtype_ao),
        GroupAdType::AppOpen, "AO Fallback", Channel::AppLaunch, [](std::optional<Channel> channel) {
          return channel == Channel::AppResume ? Module::format_ar : Module::format_al;
        });
  }
  Log("AO SharedFallback", [this, count] { return Format("aoGroup={0} candidates={1}", aoGroup != nullptr, count); });
  return aoGroup.get();
}

IFSGroup* AdCore_MainAndroid::ResolveComebackGroup(bool launch) {
  IFSGroup*& slot = launch ? alGroup : arGroup;
  if (slot != nullptr) return slot;
  ResolveBackoff& backoff = launch ? alBackoff_ : arBackoff_;
  const double now = engine::Time::realtimeSinceStartupAsDouble();
  if (backoff.attempt > 0 && now < backoff.nextAt) return nullptr;

  const std::optional<E_ComebackAdType> type =
      configs ? std::optional(launch ? configs->comebackChannel.launchAdType : configs->comebackChannel.resumeAdType)
              : std::nullopt;
  auto scope = Flow(launch ? "AL_InitGroup" : "AR_InitGroup", [launch, type] {
    return Format(launch ? "core={0} launchAdType={1}" : "core={0} resumeAdType={1}", kAdCoreName,
                  type ? ToString(*type) : std::string());
  });
  const auto unresolved = [&backoff, now] {
    ++backoff.attempt;
    const float delay = RetryLoadLogic::DelayForAttempt(backoff.attempt);
    backoff.nextAt = now + delay;
    Log("Retry", [&backoff, delay] { return Format("attempt={0} in={1}s", backoff.attempt, delay); });
    return nullptr;
  };
  if (!configs) {
    Error("Fail", [] { return "configs null (InitStats not called?)"; });
    return unresolved();
  }

  if (type == E_ComebackAdType::FA) {
    const std::string& name =
        launch ? configs->comebackChannel.launchForceAdGroupName : configs->comebackChannel.resumeForceAdGroupName;
    const bool blank = IsBlank(name);
    Log("Resolve", [&] { return "FA group=" + (blank ? std::string("(empty)") : name); });
    if (blank) {
      Warn("Config", [launch] {
        return launch ? "LaunchForceAdGroupName empty -> AL group unresolved"
                      : "ResumeForceAdGroupName empty -> AR group unresolved";
      });
    } else {
      slot = FA_GetGroup(name);
    }
  } else if (type == E_ComebackAdType::AO) {
    auto fromAo = Flow(launch ? "AL_SetFromAO" : "AR_SetFromAO", [] { return CoreMessage(); });
    slot = AO_GetSharedFallbackGroup();
  }

  IFSGroup* const result = slot;
  Log("Result", [launch, result] { return Format(launch ? "alGroup={0}" : "arGroup={0}", result != nullptr); });
  if (result == nullptr) return unresolved();
  backoff = {};
  return slot;
}

IFSGroup* AdCore_MainAndroid::AL_GetGroup() { return ResolveComebackGroup(true); }
IFSGroup* AdCore_MainAndroid::AR_GetGroup() { return ResolveComebackGroup(false); }

// ---- Placements and lists ----

std::string AdCore_MainAndroid::FA_GroupByPos(std::string_view pos) {
  auto scope = Flow("FA_GroupByPos", [pos] { return "pos=" + std::string(pos); });
  if (pos.empty()) {
    Error("Fail", [] { return "Pos NullOrEmpty"; });
    return {};
  }
  std::string group = configs ? configs->GetFAGroupByPos(pos) : std::string();
  Log("Result", [&group] { return "group=" + group; });
  return group;
}

std::optional<std::vector<std::string>> AdCore_MainAndroid::FA_GetListGroup() {
  auto scope = Flow("FA_GetListGroup", [] { return std::string(); });
  std::vector<std::string> names;
  if (configs) {
    names.reserve(configs->forceAdGroups.size());
    for (const ForceAdGroupConfig& group : configs->forceAdGroups) names.push_back(group.groupName);
  }
  Log("Result", [&names] { return Format("count={0}", static_cast<int>(names.size())); });
  return names;
}

std::vector<std::string> AdCore_MainAndroid::FA_GetAutoInitGroupNames(const ForceAdChannelConfig* channelConfig) {
  const auto* positions = channelConfig ? channelConfig->PositionConfigs() : nullptr;
  if (positions == nullptr || positions->empty() || !configs) return {};
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const ForceAdPositionConfig& position : *positions) {
    if (!position.autoInit || !position.canShow || position.positionName.empty()) continue;
    std::string group = configs->GetFAGroupByPos(position.positionName);
    if (!group.empty() && seen.insert(group).second) names.push_back(std::move(group));
  }
  Log("FA AutoInitGroups", [&names] { return Format("count={0}", static_cast<int>(names.size())); });
  return names;
}

std::string AdCore_MainAndroid::PU_GroupByPos(std::string_view pos) {
  if (pos.empty()) {
    Error("Fail", [] { return "Pos NullOrEmpty"; });
    return {};
  }
  return configs ? configs->GetPUGroupByPos(pos) : std::string();
}

std::optional<std::vector<std::string>> AdCore_MainAndroid::PU_GetListGroup() {
  auto scope = Flow("PU_GetListGroup", [] { return std::string(); });
  std::vector<std::string> names;
  if (configs) {
    names.reserve(configs->popupGroups.size());
    for (const PopupGroupConfig& group : configs->popupGroups) names.push_back(group.groupName);
  }
  Log("Result", [&names] { return Format("count={0}", static_cast<int>(names.size())); });
  return names;
}

std::vector<std::string> AdCore_MainAndroid::PU_GetAutoInitGroupNames(const PopupChannelConfig* channelConfig) {
  const auto* positions = channelConfig ? channelConfig->PositionConfigs() : nullptr;
  if (positions == nullptr || positions->empty() || !configs) return {};
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  for (const PopupPositionConfig& position : *positions) {
    if (!position.autoInit || !position.isEnabled || position.positionName.empty()) continue;
    std::string group = configs->GetPUGroupByPos(position.positionName);
    if (!group.empty() && seen.insert(group).second) names.push_back(std::move(group));
  }
  Log("PU AutoInitGroups", [&names] { return Format("count={0}", static_cast<int>(names.size())); });
  return names;
}

namespace {

std::string_view BannerPlacementName(BannerPlacement placement) {
  switch (placement) {
    case BannerPlacement::FullBottom: return "FullBottom";
    case BannerPlacement::FullTop: return "FullTop";
    case BannerPlacement::TopLeft: return "TopLeft";
    case BannerPlacement::TopRight: return "TopRight";
    case BannerPlacement::BottomLeft: return "BottomLeft";
    case BannerPlacement::BottomRight: return "BottomRight";
  }
  return "Unknown";
}

}  // namespace

// ---- View groups ----

void AdCore_MainAndroid::AddCandidate(RectCandidates& list, Backend backend, IRectGroup* group) {
  if (group == nullptr || group->Id().empty()) return;
  const BackendLabels labels = LabelsOf(backend);
  list.emplace_back(std::string(labels.label), std::string(labels.mediation), group);
}

const BannerSlotUnitConfig* AdCore_MainAndroid::GetBannerSlotConfig(BannerPlacement placement) const {
  if (!configs) return nullptr;
  const BannerUnitConfig& bn = configs->bannerUnit;
  switch (placement) {
    case BannerPlacement::FullTop: return &bn.fullTop;
    case BannerPlacement::TopLeft: return &bn.topLeft;
    case BannerPlacement::TopRight: return &bn.topRight;
    case BannerPlacement::BottomLeft: return &bn.bottomLeft;
    case BannerPlacement::BottomRight: return &bn.bottomRight;
    default: return nullptr;
  }
}

bool AdCore_MainAndroid::GetBannerUseBackup(BannerPlacement placement) const {
  if (!configs) return false;
  if (placement == BannerPlacement::FullBottom) return configs->bannerUnit.fullBottom.useBackup;
  const BannerSlotUnitConfig* slot = GetBannerSlotConfig(placement);
  return slot != nullptr && slot->useBackup;
}

std::string AdCore_MainAndroid::GetBannerPriorityLabel(BannerPlacement placement) const {
  if (!configs) return "Admob";
  if (placement == BannerPlacement::FullBottom) return ToString(configs->bannerUnit.fullBottom.mediationPriority);
  const BannerSlotUnitConfig* slot = GetBannerSlotConfig(placement);
  return slot ? ToString(slot->mediationPriority) : std::string("Admob");
}

AdCore_MainAndroid::RectCandidates AdCore_MainAndroid::BuildBannerFallbackCandidates(BannerPlacement placement,
                                                                                     bool fullBottomBackup) {
  static constexpr std::string_view kContext = "BuildBannerFallbackCandidates";
  RectCandidates list;
  list.reserve(3);
  std::string priorityText;
  std::string backupText;
  const auto add = [&](Backend backend) {
    IMediationManager* manager = nullptr;
    switch (backend) {
      case Backend::Max:
        if (TryGetMax(kContext, manager)) AddCandidate(list, backend, manager->GetBNGroup(placement));
        break;
      case Backend::Android:
        if (TryGetAndroid(kContext, manager)) AddCandidate(list, backend, manager->GetBNGroup(placement));
        break;
      case Backend::Admob:
        if (TryGetAdmob(kContext, manager)) AddCandidate(list, backend, manager->GetBNGroup(placement));
        break;
    }
  };
  if (placement == BannerPlacement::FullBottom) {
    const E_MediationPriority priority =
        configs ? configs->bannerUnit.fullBottom.mediationPriority : E_MediationPriority::Admob;
    const bool useBackup = configs ? configs->bannerUnit.fullBottom.useBackup : false;
    if (configs) {
      priorityText = ToString(priority);
      backupText = Format("{0}", fullBottomBackup);
    }
    for (const Backend backend :
         PriorityOrder(priority, useBackup, {Backend::Admob, Backend::Max, Backend::Android},
                       {E_MediationPriority::Admob, E_MediationPriority::Max, E_MediationPriority::Android}))
      add(backend);
  } else if (const BannerSlotUnitConfig* slot = GetBannerSlotConfig(placement)) {
    priorityText = ToString(slot->mediationPriority);
    backupText = Format("{0}", slot->useBackup);
    for (const Backend backend : PriorityOrder(slot->mediationPriority, slot->useBackup, {Backend::Admob, Backend::Max},
                                               {E_AdmobMaxMediationPriority::Admob, E_AdmobMaxMediationPriority::Max}))
      add(backend);
  }
  Log("BN BuildCandidates", [&] {
    return Format("placement={0} priority={1} useBackup={2} count={3}", BannerPlacementName(placement),
                  priorityText, backupText, static_cast<int>(list.size()));
  });
  return list;
}


IRectGroup* AdCore_MainAndroid::BN_GetGroup(BannerPlacement placement) {
  auto scope = Flow("BN_GetGroup", [placement] { return Format("placement={0}", BannerPlacementName(placement)); });
  const int key = static_cast<int>(placement);
  if (const auto hit = bnGroupCache.find(key); hit != bnGroupCache.end()) {
    Log("CacheHit", [placement] { return Format("placement={0}", BannerPlacementName(placement)); });
    return hit->second.get();
  }
  const bool useBackup = GetBannerUseBackup(placement);
  Log("BN Mediation", [&] {
    return Format("{0} => {1} backup={2}", BannerPlacementName(placement), GetBannerPriorityLabel(placement), useBackup);
  });
  RectCandidates candidates = BuildBannerFallbackCandidates(placement, useBackup);
  BannerFallbackGroup* group = nullptr;
  if (!candidates.empty()) {
    auto built = std::make_unique<BannerFallbackGroup>(std::move(candidates), useBackup, placement);
    group = built.get();
    bnGroupCache.emplace(key, std::move(built));
    Log("CacheStore", [placement] { return Format("placement={0}", BannerPlacementName(placement)); });
  }
  Log("Result", [group] { return Format("group={0}", group != nullptr); });
  return group;
}

AdCore_MainAndroid::RectCandidates AdCore_MainAndroid::BuildMrecFallbackCandidates() {
  static constexpr std::string_view kContext = "BuildMrecFallbackCandidates";
  RectCandidates list;
  list.reserve(2);
  const E_AdmobMaxMediationPriority priority =
      configs ? configs->mrecUnit.mediationPriority : E_AdmobMaxMediationPriority::Admob;
  const bool useBackup = configs ? configs->mrecUnit.useBackup : false;
  for (const Backend backend : PriorityOrder(priority, useBackup, {Backend::Admob, Backend::Max},
                                             {E_AdmobMaxMediationPriority::Admob, E_AdmobMaxMediationPriority::Max})) {
    IMediationManager* manager = nullptr;
    const bool reached = backend == Backend::Max ? TryGetMax(kContext, manager) : TryGetAdmob(kContext, manager);
    if (reached) AddCandidate(list, backend, manager->Mrec_Group());
  }
  Log("MREC BuildCandidates", [&] {
    return Format("priority={0} useBackup={1} count={2}", ToString(priority), useBackup, static_cast<int>(list.size()));
  });
  return list;
}

IRectGroup* AdCore_MainAndroid::Mrec_GetGroup() {
  if (mrecGroup) return mrecGroup.get();
  auto scope = Flow("Mrec_InitGroup", [this] {
    return "med=" + (configs ? ToString(configs->mrecUnit.mediationPriority) : std::string());
  });
  RectCandidates candidates = BuildMrecFallbackCandidates();
  if (!candidates.empty())
    mrecGroup = std::make_unique<MrecFallbackGroup>(std::move(candidates), configs ? configs->mrecUnit.useBackup : false);
  Log("Result", [this] { return Format("mrecGroup={0}", mrecGroup != nullptr); });
  return mrecGroup.get();
}

IRectGroup* AdCore_MainAndroid::PU_GetGroup(std::string_view groupName) {
  if (groupName.empty()) return nullptr;
  const std::string name(groupName);
  if (const auto hit = puGroupCache.find(name); hit != puGroupCache.end()) return hit->second;
  IMediationManager* manager = nullptr;
  if (!TryGetAndroid("PU_GetGroup", manager)) return nullptr;
  IRectGroup* group = manager->PU_GetGroup(name);
  if (group) puGroupCache.emplace(name, group);
  return group;
}

IRectGroup* AdCore_MainAndroid::CL_GetGroup() {
  if (clGroup) return clGroup;
  auto scope = Flow("CL_InitGroup", [] { return std::string("Android only"); });
  IMediationManager* manager = nullptr;
  if (TryGetAndroid("CL_InitGroup", manager)) {
    clGroup = manager->CL_Group();
    Log("Result", [this] { return Format("clGroup={0}", clGroup != nullptr); });
  }
  return clGroup;
}

}  // namespace tarn
