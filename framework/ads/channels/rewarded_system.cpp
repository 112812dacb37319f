/*
 * Carries a rewarded show from request to grant. Show gives the core a start hook that stores the
 * caller's callback in rwAction_; the network's reward event only raises isGetReward_, and Update
 * later consumes both and runs the callback. Those two fields are the whole hand-over between
 * network events and the frame loop. Awake subscribes to the events that drive loading, granting
 * and counting, and Setup has to supply configs and core before the channel lets a show through.
 */
#include "framework/ads/channels/rewarded_system.h"
#include "framework/ads/channels/channel_texts.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;

constexpr Layer kLayer = Layer::sys;
// With kLayer this forms the log prefix [sys][format_rw], which the tests match as literal text.
constexpr Module kModule = Module::format_rw;

using channel_texts::BlockedText;
using channel_texts::kNoCoreText;

using channel_texts::TrueFalse;

}  // namespace

// ---- Life cycle ----

void RewardedSystem::Awake() {
  FDS::Log(kLayer, kModule, "Awake", [] { return "bind events"; });
  // The handlers capture a bare this, so the subscriptions must end before the channel does;
  // OnDestroy clears the bag for that reason.
  subscriptions_ += NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { OnAdCoreInitCompleted(); });
  subscriptions_ += NetEventSystem::OnFsRewarded().Subscribe([this](const AdInfo& info) { OnFsRewarded(info); });
  subscriptions_ += NetEventSystem::OnFsDisplayed().Subscribe([this](const AdInfo& info) { OnFsDisplayed(info); });
}

void RewardedSystem::OnDestroy() { subscriptions_.Clear(); }

void RewardedSystem::Setup(AdCoreBase* core, std::shared_ptr<const RewardedChannelConfig> configs) {
  RewardedChannelBase::Setup(core, std::move(configs));
  // The parameter core hides the accessor of the same name, hence this->core(); configs has been
  // moved from by now and must not be read here.
  FDS::Log(kLayer, kModule, "Setup", [&] { return Format("core={0} enable={1}", this->core() != nullptr, !IsDisable()); });
}

// ---- State ----

std::int32_t RewardedSystem::GetImpressionCount() { return engine::PlayerPrefs::GetInt(KEY_RW_COUNT, 0); }

// The disabled check comes first, so a channel that is switched off answers without a warning
// about a missing core. ignoreAd_ is not consulted: the answer is about a real ad.
bool RewardedSystem::AbleToShow() {
  if (IsDisable()) return false;
  AdCoreBase* core = CoreOrWarn({"AbleToShow Blocked"}, nullptr);
  return core != nullptr && core->RW_GetReady();
}

// ---- Initialisation ----

void RewardedSystem::OnAdCoreInitCompleted() {
  // The named local lives until the method returns; an unnamed temporary would be destroyed at the
  // end of this statement, before the steps it brackets.
  auto scope = FDS::Flow(kLayer, kModule, "Init Auto", [] { return "OnAdCoreInitCompleted"; });
  if (!ShouldAutoInit()) {
    FDS::Warn(kLayer, kModule, "Init Auto Skip", [] { return "AutoInit=false"; });
    return;
  }
  // Recorded before the gate, so a request blocked by a missing core is still tracked, while a
  // skipped automatic start leaves no entry.
  NetTrackingSystem::RequestSystemEntry(Channel::Rewarded, {});
  const CoreCall call{"Init Auto Blocked", "Init Auto CallCore", FailEvent::Request};
  if (AdCoreBase* core = GateCore(call, [] { return "RW_Initialize"; }))
    core->RW_Initialize();
}

// Mirror image of the automatic start: both test ShouldAutoInit() with opposite outcomes, so under
// one config only one of the two paths gets as far as the core.
void RewardedSystem::InitManually() {
  auto scope = FDS::Flow(kLayer, kModule, "InitManually", [] { return "call"; });
  if (ShouldAutoInit()) {
    FDS::Warn(kLayer, kModule, "InitManually Rejected", [] { return "AutoInit=true"; });
    return;
  }
  NetTrackingSystem::RequestSystemEntry(Channel::Rewarded, {});
  const CoreCall call{"InitManually Blocked", "InitManually CallCore", FailEvent::Request};
  if (AdCoreBase* core = GateCore(call, [] { return "RW_Initialize"; }))
    core->RW_Initialize();
}

// ---- Shows and rewards ----

bool RewardedSystem::Show(std::string_view pos, AdAction onRewardSuccess) {
  auto scope = FDS::Flow(kLayer, kModule, "Show", [&] { return "pos=" + std::string(pos); });
  const std::string hint = NetTrackingSystem::PosTargetHint(pos);
  // Recorded ahead of the checks, so blocked and ignored shows have an entry too, followed by a
  // fail record with the same hint.
  NetTrackingSystem::ShowSystemEntry(Channel::Rewarded, hint);
  AdCoreBase* core = this->core();
  // Disabled wins over ignoreAd_, while a missing core blocks only when ignoreAd_ is off. An
  // enabled channel with ignoreAd_ set and no core therefore passes on to the immediate grant.
  if (IsDisable() || (core == nullptr && !ignoreAd_)) {
    const bool disabled = IsDisable();
    FDS::Warn(kLayer, kModule, "Show Blocked",
              [&] { return BlockedText(disabled); });
    NetTrackingSystem::ShowSystemFail(Channel::Rewarded, TrackingReason::ConfigDisabled, hint);
    return false;
  }
  if (ignoreAd_) {
    FDS::Warn(kLayer, kModule, "Show Ignored", [] { return "IgnoreAd=true -> grant immediately"; });
    NetTrackingSystem::ShowSystemFail(Channel::Rewarded, TrackingReason::Ignored, hint);
    // Runs inside Show, before it returns, and leaves rwAction_ and isGetReward_ untouched. An
    // empty callback is skipped and the show still counts as granted.
    if (onRewardSuccess) onRewardSuccess();
    return true;
  }
  FDS::Log(kLayer, kModule, "Show CallCore", [] { return "RW_ShowAd(pos, onRewardSet)"; });
  // Runs only when a show really starts, so a refused show leaves an earlier pending reward alone. The
  // group may run it after the channel is gone; it checks first.
  AdAction onBeforeShow = [self = engine::WeakRef<RewardedSystem>(this), reward = std::move(onRewardSuccess)] {
    RewardedSystem* channel = self.get();
    if (channel == nullptr) return;
    // Copies, because a capture is const in a lambda that is not mutable. The assignment also
    // replaces a callback left by a show that closed without a reward; an empty one leaves nothing
    // pending.
    channel->rwAction_ = reward;
    FDS::Log(kLayer, kModule, "Show PendingReward", [] { return "rwAction set (wait OnFsRewarded)"; });
  };
  // core cannot be null here: the first check returned for a null core without ignoreAd_, and the
  // second returned whenever ignoreAd_ was set.
  const bool accepted = core->RW_ShowAd(pos, std::move(onBeforeShow), {});
  FDS::Log(kLayer, kModule, "Show Result", [&] { return Format("returned={0}", accepted); });
  return accepted;
}

void RewardedSystem::OnFsRewarded(const AdInfo&) {
  // Only the flag inside the network's callback; the grant waits for the frame loop.
  isGetReward_ = true;
  FDS::Log(kLayer, kModule, "Event Reward", [] { return "OnFsRewarded -> IsGetReward=true"; });
}

void RewardedSystem::Update() {
  if (!isGetReward_) return;
  // Lowered before anything else, so a reward without a callback is reported once and not on each
  // frame. Two events before one Update collapse into one grant.
  isGetReward_ = false;
  if (!rwAction_) {
    FDS::Warn(kLayer, kModule, "Grant Reward Miss", [] { return "IsGetReward=true but rwAction=null"; });
    return;
  }
  auto scope = FDS::Flow(kLayer, kModule, "Grant Reward");
  FDS::Log(kLayer, kModule, "Grant Reward Invoke", [] { return "rwAction()"; });
  // Taken before it runs: a reward callback that starts the next rewarded show keeps that show's
  // pending reward, and a callback that throws is never granted twice.
  AdAction reward = std::move(rwAction_);
  // A move need not leave its source empty, so the explicit null is what makes the pending check
  // above reliable.
  rwAction_ = nullptr;
  try {
    reward();
  } catch (...) {
    engine::Debug::LogException(std::current_exception());
  }
}

void RewardedSystem::OnFsDisplayed(const AdInfo& info) {
  // The displayed event is shared with other formats, such as "Interstitial"; without this exact
  // match their impressions would land in rw_count.
  if (info.adtype != "Rewarded") return;
  FDS::Log(kLayer, kModule, "Event Displayed", [] { return "OnFsDisplayed(format=rw) -> IncreaseImpressionCount"; });
  IncreaseImpressionCount();
}

void RewardedSystem::IncreaseImpressionCount() {
  // A missing key reads as 0, so the first display stores 1. With 2147483647 stored, a plain + 1
  // would overflow a signed integer, which is undefined behaviour.
  const std::int32_t count = engine::AddSaturated(GetImpressionCount(), 1);
  engine::PlayerPrefs::SetInt(KEY_RW_COUNT, count);
  engine::PlayerPrefs::Save();  // impressions are rare, and a kill before the next pause must not lose them
  FDS::Log(kLayer, kModule, "Counter rw_count", [&] { return Format("new={0}", count); });
}

// ---- Diagnostics ----

std::string RewardedSystem::GetDebugGroup() {
  AdCoreBase* core = this->core();
  if (core == nullptr) return "Rewarded core = null (mediation not initialized yet)";
  return core->RW_GetDebugInfo();
}

std::string RewardedSystem::GetDebugInfo() {
  std::string out;
  auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
  const RewardedChannelConfig* cfg = configs();
  AdCoreBase* core = this->core();
  bool ready = false;
  // The dump has to work in any state, so neither a missing core nor a throwing query may cost the
  // rest of the text.
  if (core) {
    try {
      ready = core->RW_GetReady();
    } catch (...) {
      ready = false;  // a failing query reads as not ready here
    }
  }
  line("=== RewardedLogic (RW) Overview ===");
  line("-- Configs --");
  line(std::string("isEnabled: ") + (cfg ? TrueFalse(cfg->isEnabled) : "(null)"));
  line("");
  line("-- Runtime --");
  line(std::string("IgnoreAd: ") + TrueFalse(ignoreAd_));
  line(std::string("IsGetReward(flag): ") + TrueFalse(isGetReward_));
  line(std::string("rwActionPending: ") + TrueFalse(static_cast<bool>(rwAction_)));
  line("");
  line("-- Gates --");
  line(std::string("IsDisable: ") + TrueFalse(IsDisable()));
  line(std::string("CoreNull: ") + TrueFalse(core == nullptr));
  line(std::string("RW_GetReady(): ") + TrueFalse(ready));
  // Worked out from the values above, since calling AbleToShow() would query the core again and
  // log a warning when it is missing.
  line(std::string("AbleToShow: ") + TrueFalse(!IsDisable() && ready));
  line("");
  line("-- Stored Counters --");
  line("rw_count: " + std::to_string(GetImpressionCount()));
  line("");
  line("-- Notes --");
  line("\xE2\x80\xA2 The reward is granted in the frame after OnFsRewarded, at most once per show.");
  return out;
}

}  // namespace tarn
