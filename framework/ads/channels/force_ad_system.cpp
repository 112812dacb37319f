/*
 * Decides whether an interstitial may be shown at a placement, passes accepted requests to the ad
 * core and counts the impressions that follow. Setup() supplies the core and the config, and
 * requests made before it are refused. Show() runs the gates, finds the placement's group through
 * the core and makes sure the caller's completion action runs no more than once. Displayed events
 * from the event system raise the stored counts, and these feed back into the capping time that
 * the next request is measured against. Awake() and OnDestroy() bound the event subscriptions,
 * while Update() advances the break-ad cycle.
 */
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/channels/channel_texts.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;

// These two give the "[sys][format_fa]" prefix that the break-ad tests look for in the log.
constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::format_fa;

using channel_texts::Text;

// Placement "fa_break" is stored under "fa_count_fa_break". The keys persist between runs, so
// changing the prefix would make existing counts read as 0.
std::string CountKey(std::string_view pos) { return Text(ForceAdSystem::KEY_FA_COUNT_PREFIX, pos); }

using channel_texts::Fixed3;

using channel_texts::TrueFalse;

// The completion action of one show, run at most once whoever calls it: the channel on a refusal or
// an exception, the group when the show ends (a group that reports twice is not heard twice).
class OnceAction {
 public:
  explicit OnceAction(AdAction action) : action_(std::move(action)) {}
  void Run() {
    // An empty action and a second call both end here.
    if (!action_) return;
    // The member is emptied before the call, so an action that leads back into Run(), or that
    // throws, cannot be run again. A moved-from callable is not guaranteed to be empty, hence the
    // explicit nullptr.
    AdAction action = std::move(action_);
    action_ = nullptr;
    action();
  }

 private:
  AdAction action_;
};

// Runs the completion action when an exception leaves the core's show, so a group that throws still
// completes the request once; the exception goes on to the caller.
class CompleteOnUnwind {
 public:
  explicit CompleteOnUnwind(std::shared_ptr<OnceAction> once) : once_(std::move(once)) {}
  CompleteOnUnwind(const CompleteOnUnwind&) = delete;
  CompleteOnUnwind& operator=(const CompleteOnUnwind&) = delete;
  ~CompleteOnUnwind() {
    // Null after Dismiss(), or when the caller gave no completion action.
    if (!once_) return;
    // This runs while another exception is unwinding the stack; letting a second one out of the
    // destructor would terminate the program. It is logged instead.
    try {
      once_->Run();
    } catch (...) {
      engine::Debug::LogException(std::current_exception());
    }
  }
  // Gives up the guard's reference without running the action. The closure handed to the group
  // shares ownership and can still run it later.
  void Dismiss() { once_.reset(); }

 private:
  std::shared_ptr<OnceAction> once_;
};

// The group's tracking type and identity when the core knows the group; none and "" otherwise.
void ResolveTrackingIdentity(AdCoreBase* core, std::string_view group, std::optional<GroupAdType>& type,
                             std::string& identity) {
  // A placeholder for the out parameter. It reaches the caller only if the lookup succeeds, so a
  // failed one leaves type and identity as they were.
  GroupAdType resolvedType = GroupAdType::AppOpen;
  std::string resolvedIdentity;
  if (core && core->FA_TryGetTrackingIdentity(group, resolvedType, resolvedIdentity)) {
    type = resolvedType;
    identity = std::move(resolvedIdentity);
  }
}

using channel_texts::kNoCoreText;

}  // namespace

// ---- Life cycle ----

void ForceAdSystem::Awake() {
  isFirstFA_ = true;
  FDS::Log(kLayer, kModule, "Awake", [] { return "bind FS events + BreakAd awake"; });
  // The handlers capture this, so subscriptions_ must be cleared before the object goes;
  // OnDestroy() does that.
  subscriptions_ += NetEventSystem::OnFsClosed().Subscribe([this](const AdInfo& info) { Break_OnFSClosed(info); });
  subscriptions_ +=
      NetEventSystem::OnFsShowFailed().Subscribe([this](const AdInfo& info) { Break_OnFSShowFail(info); });
  subscriptions_ += NetEventSystem::OnFsDisplayed().Subscribe([this](const AdInfo& info) { OnFsDisplayed(info); });
  subscriptions_ += NetEventSystem::OnFsBeforeOpen().Subscribe([this](const AdInfo& info) { OnFsBeforeOpen(info); });
  subscriptions_ += NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { OnAdCoreInitCompleted(); });
  // Comes after the subscriptions, so a cycle started here already hears opens, closes and
  // failures.
  if (breakAdAutoStart) {
    FDS::Log(kLayer, kModule, "Break AutoStart", [] { return "breakAdAutoStart=true"; });
    StartBreakAd();
  }
}

void ForceAdSystem::OnDestroy() {
  // Events are cut off first, so none can reach the break state after it has been cleared.
  subscriptions_.Clear();
  Break_ClearState();
}

void ForceAdSystem::Update() { Break_Step(); }

void ForceAdSystem::Setup(AdCoreBase* core, std::shared_ptr<const ForceAdChannelConfig> configs) {
  ForceAdChannelBase::Setup(core, std::move(configs));
  FDS::Log(kLayer, kModule, "Setup", [&] {
    // The parameters hide the accessors of the same name, and configs has been moved from by now.
    // Reading through this-> reports what the base class actually stored.
    const ForceAdChannelConfig* cfg = this->configs();
    const auto* list = cfg ? cfg->PositionConfigs() : nullptr;
    const auto* breakCfg = cfg ? cfg->BreakAdConfig() : nullptr;
    return Format("core={0} enable={1} posCount={2} breakEnable={3}", this->core() != nullptr,
                  cfg != nullptr && cfg->isEnabled, list ? static_cast<int>(list->size()) : 0,
                  breakCfg != nullptr && breakCfg->isEnabled);
  });
}

// ---- Gates ----

const std::vector<ForceAdPositionConfig>* ForceAdSystem::GetListPos() const {
  const ForceAdChannelConfig* cfg = configs();
  return cfg ? cfg->PositionConfigs() : nullptr;
}

// Returns a pointer into the list owned by the current config, so it must not be kept beyond that
// config. An entry with an empty name is never matched, and of duplicate names the first wins.
const ForceAdPositionConfig* ForceAdSystem::GetPosInfo(std::string_view pos) const {
  const auto* list = GetListPos();
  if (!list) return nullptr;
  for (const auto& entry : *list) {
    if (!entry.positionName.empty() && entry.positionName == pos) return &entry;
  }
  return nullptr;
}

std::int32_t ForceAdSystem::GetImpressionCount(std::string_view pos) {
  return engine::PlayerPrefs::GetInt(CountKey(pos), 0);
}

std::int32_t ForceAdSystem::GetTotalImpressionCount() { return engine::PlayerPrefs::GetInt(KEY_FA_TOTAL_IMP, 0); }

// The required gap is the base capping less a step for each stored impression, but not below the
// minimum. With a capping of 60, a step of 5 and 3 impressions it is 60 - 15 = 45. A launch
// capping of 90 raises that to 90 until the first interstitial is displayed.
float ForceAdSystem::CalMinTime(const ForceAdPositionConfig& entry) const {
  const ForceAdChannelConfig* cfg = configs();
  // 0 in an entry means "not set" and falls back to the channel's value, here and for the minimum
  // below.
  const float decrease = entry.cappingDecreasePerImpression == 0.f
                             ? (cfg ? cfg->cappingDecreasePerImpression : 0.f)
                             : entry.cappingDecreasePerImpression;
  const float floor = entry.minimumCappingTime == 0.f ? (cfg ? cfg->minimumCappingTime : 0.f) : entry.minimumCappingTime;
  const auto shown = static_cast<float>(GetImpressionCount(entry.positionName));
  const float t = entry.cappingTime - decrease * shown;
  float result = t > floor ? t : floor;
  // The launch capping can only lengthen the wait; a value below the computed one has no effect.
  if (isFirstFA_ && cfg && cfg->launchCappingTime > result) result = cfg->launchCappingTime;
  return result;
}

ForceAdSystem::WaitInfo ForceAdSystem::IsWaitEnoughTime(const ForceAdPositionConfig& entry) const {
  WaitInfo info;
  // Real time: the pacing clock runs on while the game's time scale is 0.
  info.deltaTimeAds = engine::Time::realtimeSinceStartup() - AdsLogic::LastTimeFSAd();
  info.minTime = CalMinTime(entry);
  // A gap exactly equal to the minimum is enough.
  info.enough = info.deltaTimeAds >= info.minTime;
  return info;
}

// The first gate that refuses decides the result, so the order settles which reason is logged and
// tracked when several apply. Both the text and the tracking reason are derived from this one
// result.
ForceAdSystem::GateResult ForceAdSystem::EvaluateGates(std::string_view pos, bool ignoreTimeCapping) const {
  GateResult result;
  if (IsDisable()) {
    result.gate = Gate::Disabled;
    return result;
  }
  const ForceAdPositionConfig* entry = GetPosInfo(pos);
  if (entry == nullptr || !entry->canShow) {
    result.gate = Gate::Position;
    return result;
  }
  // A caller that does its own timing skips this gate; result.wait then keeps its initial value.
  if (!ignoreTimeCapping) {
    result.wait = IsWaitEnoughTime(*entry);
    if (!result.wait.enough) {
      result.gate = Gate::Time;
      return result;
    }
  }
  // Checked last, so the developer switch is reported only for a show that would otherwise have
  // passed.
  if (IgnoreAd) result.gate = Gate::Ignored;
  return result;
}

std::string ForceAdSystem::GateText(const GateResult& result) const {
  switch (result.gate) {
    case Gate::Pass:
      return {};
    case Gate::Disabled: {
      const ForceAdChannelConfig* cfg = configs();
      return Text("ForceAd channel disabled. isEnabled: ", TrueFalse(cfg != nullptr && cfg->isEnabled));
    }
    case Gate::Position:
      return "Pos is disable";
    case Gate::Time:
      // Uses the times stored in the result, so the message gives the numbers the decision was
      // based on and not newer ones.
      return Format("Not enough time. deltaTimeAds: {0}, minTime: {1}", result.wait.deltaTimeAds, result.wait.minTime);
    case Gate::Ignored:
      return "Ignore FA by Developer";
  }
  return {};
}

TrackingReason ForceAdSystem::GateTrackingReason(Gate gate) {
  switch (gate) {
    case Gate::Disabled:
      return TrackingReason::ConfigDisabled;
    case Gate::Position:
      return TrackingReason::PositionBlocked;
    case Gate::Time:
      return TrackingReason::CappingBlocked;
    case Gate::Ignored:
      return TrackingReason::Ignored;
    case Gate::Pass:
      break;
  }
  // Pass has no reason of its own and ends up here, so callers should ask only after a refusal.
  return TrackingReason::GateBlocked;
}

bool ForceAdSystem::SystemCheck(std::string_view pos, std::string& reason, bool ignoreTimeCapping) const {
  const GateResult result = EvaluateGates(pos, ignoreTimeCapping);
  // Overwrites the caller's string on every call; it is left empty when the gates pass.
  reason = GateText(result);
  return result.gate == Gate::Pass;
}

// Evaluates the gates afresh instead of reusing an earlier SystemCheck(). The time gate depends on
// the clock, so the two can differ if time passes between them.
TrackingReason ForceAdSystem::ResolveSystemCheckTrackingReason(std::string_view pos, bool ignoreTimeCapping) const {
  return GateTrackingReason(EvaluateGates(pos, ignoreTimeCapping).gate);
}

// ---- Shows ----

bool ForceAdSystem::Show(std::string_view pos, AdAction actionDone) {
  // The result tells whether the core accepted the show, not whether an ad was displayed. On a
  // refusal actionDone has already run by the time this returns; on acceptance it is left to the
  // group.
  auto scope = FDS::Flow(kLayer, kModule, "Show", [&] { return Text("pos=", pos); });
  AdCoreBase* core = this->core();
  // Before setup there is no core to resolve through; the gates then refuse the show as disabled.
  const std::string group = core ? core->FA_GroupByPos(pos) : std::string();
  const std::string hint = NetTrackingSystem::PosTargetHint(pos);
  // Tracked before the gates, so refused requests are counted as entries too.
  NetTrackingSystem::ShowSystemEntry(Channel::ForceAd, hint);

  // Evaluated once and used for the decision, the log and the tracking, which therefore cannot
  // disagree.
  const GateResult gates = EvaluateGates(pos, false);
  if (gates.gate != Gate::Pass || core == nullptr) {
    // Separates the case where the gates pass but there is no core; it has its own text and
    // tracking reason, since the gate result would say Pass.
    const bool noCore = gates.gate == Gate::Pass;
    FDS::Warn(kLayer, kModule, "Show Blocked", [&] {
      return Text("SystemCheckFail reason=", noCore ? std::string(kNoCoreText) : GateText(gates));
    });
    NetTrackingSystem::ShowSystemFail(Channel::ForceAd,
                                      noCore ? DisableTrackingReason() : GateTrackingReason(gates.gate), hint);
    if (actionDone) actionDone();
    return false;
  }

  FDS::Log(kLayer, kModule, "Resolved Group", [&] { return Text("group=", group); });
  std::optional<GroupAdType> type;
  std::string identity;
  ResolveTrackingIdentity(core, group, type, identity);

  // Shared between the closure given to the group and this function, because either may have to
  // complete the request. Without an actionDone it stays null and the group receives an empty
  // callback.
  std::shared_ptr<OnceAction> once;
  AdAction completion;
  if (actionDone) {
    once = std::make_shared<OnceAction>(std::move(actionDone));
    completion = [once] { once->Run(); };
  }
  bool accepted = false;
  {
    // The inner block limits the guard to the core call. If FA_ShowAd throws, the guard runs the
    // action on the way out; after a normal return it is dismissed, whether the show was accepted
    // or not.
    CompleteOnUnwind guard(once);
    accepted = core->FA_ShowAd(group, pos, {}, std::move(completion), type, identity);
    guard.Dismiss();
  }
  FDS::Log(kLayer, kModule, "Show Result", [&] { return Format("returned={0}", accepted); });
  if (accepted) return true;  // the group owns the action now and runs it when the show ends

  // If the group ran the action before returning false, this second run does nothing.
  if (once) once->Run();
  FDS::Warn(kLayer, kModule, "Show ReturnFalse", [] { return "invoke actionDone immediately"; });
  return false;
}

bool ForceAdSystem::AbleToShow(std::string_view pos) {
  // Uses the same gates as Show(), capping included, and then asks whether the placement's group
  // is ready. Nothing is requested and no completion action is involved.
  if (EvaluateGates(pos, false).gate != Gate::Pass) return false;
  AdCoreBase* core = CoreOrWarn({"AbleToShow Blocked"}, nullptr);
  return core != nullptr && core->FA_GetReady(core->FA_GroupByPos(pos));
}

bool ForceAdSystem::IsGroupReady(std::string_view groupName) {
  AdCoreBase* core = this->core();
  if (core == nullptr || groupName.empty()) return false;
  return core->FA_GetReady(groupName);
}

// ---- Counting ----

void ForceAdSystem::OnFsDisplayed(const AdInfo& info) {
  // Other full-screen formats raise the same event. Counting them would shorten the capping and
  // end the launch capping without an interstitial having been displayed.
  if (info.adtype != Tarn_ConstValue::adtype_fa) return;
  FDS::Log(kLayer, kModule, "Event OnFsDisplayed",
           [&] { return "adtype=" + info.adtype + " -> IncreaseImpressionCount pos=" + info.pos; });
  IncreaseImpressionCount(info.pos);
}

void ForceAdSystem::IncreaseImpressionCount(std::string_view pos) {
  const std::int32_t count = engine::AddSaturated(GetImpressionCount(pos), 1);
  engine::PlayerPrefs::SetInt(CountKey(pos), count);
  // Ends the launch capping for CalMinTime(). This happens on display and not when Show() is
  // accepted, so a show that fails before it appears does not use it up. Awake() sets the flag
  // again.
  isFirstFA_ = false;
  const std::int32_t total = engine::AddSaturated(GetTotalImpressionCount(), 1);
  engine::PlayerPrefs::SetInt(KEY_FA_TOTAL_IMP, total);
  engine::PlayerPrefs::Save();  // impressions are rare, and a kill before the next pause must not lose them
  FDS::Log(kLayer, kModule, "Counter",
           [&] { return Format("pos={0} newCount={1} total={2} IsFirstFA={3}", pos, count, total, isFirstFA_); });
}

// ---- Initialisation ----

void ForceAdSystem::OnAdCoreInitCompleted() {
  auto scope = FDS::Flow(kLayer, kModule, "Init Auto", [] { return "OnAdCoreInitCompleted"; });
  TryAutoInitializeGroups();
}

void ForceAdSystem::TryAutoInitializeGroups() {
  if (IsDisable()) {
    FDS::Warn(kLayer, kModule, "Init Auto Blocked", [] { return "IsDisable=true"; });
    return;
  }
  AdCoreBase* core = this->core();
  // A missing core gives an empty list and so returns below, which is why the loop can use core
  // without another check.
  const std::vector<std::string> names = core ? core->FA_GetAutoInitGroupNames(configs()) : std::vector<std::string>();
  if (names.empty()) {
    FDS::Warn(kLayer, kModule, "Init Auto Skip", [] { return "no auto-init groups"; });
    return;
  }
  for (const std::string& name : names) {
    if (name.empty()) continue;
    NetTrackingSystem::RequestSystemEntry(Channel::ForceAd, NetTrackingSystem::GroupTargetHint(name));
    FDS::Log(kLayer, kModule, "Init Auto CallCore", [&] { return "FA_Initialize(" + name + ")"; });
    // Passes no type or identity, whereas RequestGroupInit() looks both up and passes them on.
    core->FA_Initialize(name, std::nullopt, {});
  }
}

bool ForceAdSystem::IsAutoInitGroup(std::string_view groupName) {
  AdCoreBase* core = this->core();
  if (groupName.empty() || core == nullptr) return false;
  for (const std::string& name : core->FA_GetAutoInitGroupNames(configs())) {
    if (name == groupName) return true;
  }
  return false;
}

void ForceAdSystem::InitManually(std::string_view groupName) { RequestGroupInit(groupName, false); }

void ForceAdSystem::ForceInitManually(std::string_view groupName) { RequestGroupInit(groupName, true); }

void ForceAdSystem::RequestGroupInit(std::string_view groupName, bool force) {
  // The forced and the ordinary manual start share this path and differ in the core call at the
  // end. The auto-init test is passed as a callable, so the shared helper can ask it about this
  // group.
  StartGroupByHand(
      groupName, force, "FA_", [&] { return IsAutoInitGroup(groupName); },
      [&](AdCoreBase& core) {
        std::optional<GroupAdType> type;
        std::string identity;
        ResolveTrackingIdentity(&core, groupName, type, identity);
        if (force) {
          core.FA_ForceInitialize(groupName, type, identity);
        } else {
          core.FA_Initialize(groupName, type, identity);
        }
      });
}

// ---- Diagnostics ----

std::vector<std::string> ForceAdSystem::GetTotalGroup() {
  // No core and a core without a list both give an empty vector.
  AdCoreBase* core = this->core();
  if (core == nullptr) return {};
  auto list = core->FA_GetListGroup();
  return list ? std::move(*list) : std::vector<std::string>();
}

std::string ForceAdSystem::GetDebugInfoGroup(std::string_view groupName) {
  AdCoreBase* core = this->core();
  if (core == nullptr) return "ForceAd core = null (mediation not initialized yet)";
  return core->FA_GetDebugInfo(groupName);
}

// Builds the text from whatever is available: a null config, a null core and a failing group
// lookup each become a line of text, so the call can be made at any time, even before Setup().
std::string ForceAdSystem::GetDebugInfo() {
  std::string out;
  auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
  line("=== ForceAdLogic (FA) Overview ===");
  line("-- Configs --");
  const ForceAdChannelConfig* cfg = configs();
  // Null whenever the config is null, so the later sections test it separately.
  const auto* list = GetListPos();
  if (cfg) {
    line(Text("isEnabled: ", TrueFalse(cfg->isEnabled)));
    line(Text("launchCappingTime: ", Fixed3(cfg->launchCappingTime)));
    line(Text("minimumCappingTime: ", Fixed3(cfg->minimumCappingTime)));
    line(Text("cappingDecreasePerImpression: ", Fixed3(cfg->cappingDecreasePerImpression)));
    line(Text("PosCount: ", std::to_string(list ? list->size() : 0)));
  } else {
    line("(null)");
  }
  line("");
  line("-- Runtime --");
  line(Text("IgnoreAd: ", TrueFalse(IgnoreAd)));
  line(Text("IsFirstFA: ", TrueFalse(isFirstFA_)));
  line("");
  line("-- Gates --");
  line(Text("IsDisable: ", TrueFalse(IsDisable())));
  line(Text("LastTimeFSAd: ", Fixed3(AdsLogic::LastTimeFSAd())));
  line("");
  line("-- Groups --");
  if (AdCoreBase* core = this->core(); core == nullptr) {
    line("Core: (null)");
  } else {
    std::optional<std::vector<std::string>> groups;
    try {
      groups = core->FA_GetListGroup();
    } catch (...) {
      groups.reset();  // a failing lookup reads as no groups here
    }
    if (!groups || groups->empty()) {
      line("AvailableGroups: (none)");
    } else {
      line("AvailableGroups(" + std::to_string(groups->size()) + "):");
      for (const auto& name : *groups) {
        if (!name.empty()) line(Text(" - ", name));
      }
    }
  }
  line("");
  line("-- Impressions (stored) --");
  line(Text("TotalImpression: ", std::to_string(GetTotalImpressionCount())));
  if (list && !list->empty()) {
    int enabled = 0;
    // Counts every entry, including those without a name, which the list below leaves out; the
    // totals here can therefore exceed the number of lines printed.
    for (const auto& entry : *list) enabled += entry.canShow ? 1 : 0;
    line("positionConfigs.canShow: " + std::to_string(enabled) + " enabled | " +
         std::to_string(static_cast<int>(list->size()) - enabled) + " disabled");
    line("positionCounts:");
    for (const auto& entry : *list) {
      if (entry.positionName.empty()) continue;
      line(" - " + entry.positionName + " | canShow=" + TrueFalse(entry.canShow) +
           " | count=" + std::to_string(GetImpressionCount(entry.positionName)));
    }
  }
  line("");
  line("-- Notes --");
  line("\xE2\x80\xA2 Group debug: call GetDebugInfoGroup(groupName)");
  return out;
}

}  // namespace tarn
