// The break-ad cycle of the interstitial channel: counts scaled game time since its last reset, raises
// its notice ahead of the target, and hands an interstitial at the break placement to the core when
// the target is reached; any full-screen open restarts the count.

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/text/rounding.h"
#include "framework/ads/channels/channel_texts.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;

constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::format_fa;

using channel_texts::Text;

using channel_texts::Fixed3;

using channel_texts::TrueFalse;

// Lets an unset attempt show up in the debug text as "(null)" instead of a blank.
std::string OrNull(const std::string& text) { return text.empty() ? std::string("(null)") : text; }

}  // namespace

// ---- Derived values ----

const std::string* ForceAdSystem::Break_GetPosSafe() const {
  // The pointer leads into the config record, so it must not be kept across a config change. Null
  // means there is no record or no break section; an empty name comes back as a pointer to an
  // empty string, and callers test for both.
  const ForceAdChannelConfig* cfg = configs();
  const BreakAdChannelConfig* breakCfg = cfg ? cfg->BreakAdConfig() : nullptr;
  return breakCfg ? &breakCfg->positionName : nullptr;
}

// No record, no break section, an empty name and an unknown placement all give null, so the cycle
// needs a single test before it counts.
const ForceAdPositionConfig* ForceAdSystem::Break_GetPosInfoSafe() const {
  const std::string* pos = Break_GetPosSafe();
  if (pos == nullptr || pos->empty()) return nullptr;
  return GetPosInfo(*pos);
}

std::int32_t ForceAdSystem::Break_GetNotiBeforeTimeSafe() const {
  const ForceAdChannelConfig* cfg = configs();
  const BreakAdChannelConfig* breakCfg = cfg ? cfg->BreakAdConfig() : nullptr;
  // A negative lead becomes 0, and Break_Step takes 0 as "send no notice". A lead of -3 therefore
  // turns the notice off, and so does a missing break section.
  if (breakCfg == nullptr || breakCfg->notificationLeadTimeSeconds < 0) return 0;
  return breakCfg->notificationLeadTimeSeconds;
}

// ---- Gates ----

bool ForceAdSystem::BreakAd_IsEnable(std::string& reason) const {
  // The checks run from the outside in, and the first that fails names the reason; the null tests
  // must stay ahead of the reads that depend on them. canShow is not asked here, so a cycle can be
  // started on a placement that may not show, and Break_Step then holds its count still.
  const ForceAdChannelConfig* cfg = configs();
  const BreakAdChannelConfig* breakCfg = cfg ? cfg->BreakAdConfig() : nullptr;
  if (cfg == nullptr) {
    reason = "Configs null";
  } else if (!cfg->isEnabled) {
    reason = "ForceAd configs disabled";
  } else if (breakCfg == nullptr || !breakCfg->isEnabled) {
    reason = "BreakAdConfig disabled/null";
  } else if (breakCfg->positionName.empty()) {
    reason = "Break pos empty";
  } else if (GetPosInfo(breakCfg->positionName) == nullptr) {
    reason = Text("Break position not found in positionConfigs: ", breakCfg->positionName);
  } else {
    reason.clear();
    return true;
  }
  return false;
}

// Walks the same conditions as BreakAd_IsEnable and sorts them for tracking: missing data gives
// NullData, a switch turned off gives Blocked. Keep the two in step when a gate is added, or the
// tracked reason will disagree with the logged one. The last return is reached only when none of
// these conditions fails.
TrackingReason ForceAdSystem::ResolveBreakEnableTrackingReason() const {
  const ForceAdChannelConfig* cfg = configs();
  if (cfg == nullptr) return TrackingReason::NullData;
  if (!cfg->isEnabled) return TrackingReason::Blocked;
  const BreakAdChannelConfig* breakCfg = cfg->BreakAdConfig();
  if (breakCfg == nullptr) return TrackingReason::NullData;
  if (!breakCfg->isEnabled) return TrackingReason::Blocked;
  if (breakCfg->positionName.empty() || GetPosInfo(breakCfg->positionName) == nullptr) return TrackingReason::NullData;
  return TrackingReason::Blocked;
}

// Works out the tracking reason after SystemCheck has refused, by asking again in a fixed order;
// when several conditions hold, the first one wins. A placement with canShow off while IgnoreAd is
// set reports Blocked, not Ignored. The break attempt passes true for ignoreTimeCapping, so it
// does not report CappingBlocked.
TrackingReason ForceAdSystem::ResolveBreakAutoShowTrackingReason(std::string_view pos, bool ignoreTimeCapping) const {
  const ForceAdChannelConfig* cfg = configs();
  if (cfg == nullptr) return TrackingReason::NullData;
  if (!cfg->isEnabled) return TrackingReason::Blocked;
  const ForceAdPositionConfig* entry = pos.empty() ? nullptr : GetPosInfo(pos);
  if (entry == nullptr) return TrackingReason::NullData;
  if (!entry->canShow) return TrackingReason::Blocked;
  if (!ignoreTimeCapping && !IsWaitEnoughTime(*entry).enough) return TrackingReason::CappingBlocked;
  if (IgnoreAd) return TrackingReason::Ignored;
  return TrackingReason::Blocked;
}

// ---- Operations ----

void ForceAdSystem::StartBreakAd() {
  auto scope = FDS::Flow(kLayer, kModule, "Break Start", [] { return "StartBreakAd()"; });
  std::string reason;
  // A refused start leaves the state as it was: a cycle that is already running goes on with its
  // count.
  if (!BreakAd_IsEnable(reason)) {
    FDS::Warn(kLayer, kModule, "Break Start Blocked", [&] { return reason; });
    return;
  }
  break_isRunning_ = true;
  // Starting again while running sets the count back to zero but does not end an attempt in
  // flight, since StartBreakAd is not among the resets that do.
  Break_ResetCycle(BreakReset::StartBreakAd, true);
  FDS::Log(kLayer, kModule, "Break Start OK", [&] {
    const std::string* pos = Break_GetPosSafe();
    return Text("pos=", pos ? *pos : std::string());
  });
}

void ForceAdSystem::StopBreakAd() {
  auto scope = FDS::Flow(kLayer, kModule, "Break Stop", [] { return "StopBreakAd()"; });
  // With the flag down, the close and show-fail handlers return early, so an ad still open at this
  // point raises no break event when it closes. Stopping a cycle that is not running is allowed
  // and just clears the state again.
  break_isRunning_ = false;
  Break_ResetCycle(BreakReset::StopBreakAd, true);
  FDS::Log(kLayer, kModule, "Break Stop OK", [] { return "running=false"; });
}

void ForceAdSystem::BreakAd_ResetNow(std::string_view reason) {
  auto scope = FDS::Flow(kLayer, kModule, "Break ResetNow", [&] { return Text("reason=", reason); });
  if (!break_isRunning_) {
    FDS::Warn(kLayer, kModule, "Break ResetNow Skip", [] { return "not running"; });
    return;
  }
  // The caller's text becomes the logged reason as it is. An attempt in flight survives this
  // reset, so counting resumes only once that attempt has ended.
  Break_ResetCycle(BreakReset::ResetNow, true, reason);
  FDS::Log(kLayer, kModule, "Break ResetNow Done", [] { return "elapsed=0, noti=false"; });
}

void ForceAdSystem::BreakAd_AddNotifyBeforeShow(const BreakAdNoticeHandler& handler) {
  if (handler) BreakAd_OnNotifyBeforeShow.Add(handler.key, handler.fn);
}

void ForceAdSystem::BreakAd_RemoveNotifyBeforeShow(const BreakAdNoticeHandler& handler) {
  // Removal goes by key alone, so the handler passed in must carry the same key as the one that
  // was added.
  if (handler) BreakAd_OnNotifyBeforeShow.Remove(handler.key);
}

// ---- The cycle ----

void ForceAdSystem::Break_Step() {
  // The count stands still during an attempt, so an ad that stays open for a minute adds nothing
  // to it.
  if (!break_isRunning_ || break_isAttemptingShow_) return;
  const ForceAdPositionConfig* entry = Break_GetPosInfoSafe();
  if (entry == nullptr || !entry->canShow) return;

  // Worked out again on each step, so a changed result moves the target in the middle of a count.
  const float target = CalMinTime(*entry);
  const std::int32_t lead = Break_GetNotiBeforeTimeSafe();
  // Added only after the guards above, so time spent stopped, attempting or on a placement that
  // may not show is not counted. The delta is scaled time: at time scale 0 the cycle stands still.
  break_elapsed_ += engine::Time::deltaTime();

  const std::string& pos = entry->positionName;
  // With a target of 30 and a lead of 5, the notice goes out on the first step where the count is
  // 25 or more. A lead longer than the target sends it on the first step. The flag keeps it to one
  // notice per count and is set before the handlers run.
  if (lead > 0 && !break_notiSent_ && target - break_elapsed_ <= static_cast<float>(lead)) {
    break_notiSent_ = true;
    const float left = std::ceil(target - break_elapsed_);
    // Rounded up, so 4.8 seconds left is announced as 5. A long frame can jump past the target: at
    // 31 of 30 the value is -1, which is raised to 0, and the attempt can follow in this same
    // step.
    const int secondsLeft = std::max(0, engine::text::SaturateToInt(left));
    BreakAd_OnNotifyBeforeShow.Invoke(pos, secondsLeft);
    FDS::Log(kLayer, kModule, "Break Notify", [&] { return Format("pos={0} secRemain={1}", pos, secondsLeft); });
  }

  // A notice handler may have stopped or reset the cycle.
  if (!break_isRunning_ || break_isAttemptingShow_ || break_elapsed_ < target) return;
  auto scope = FDS::Flow(kLayer, kModule, "Break Attempt", [&] {
    return Format("pos={0} target={1:0.###} elapsed={2:0.###}", pos, target, break_elapsed_);
  });
  // Copied: the attempt's callbacks may outlive this frame.
  const std::string attemptPos = pos;
  try {
    Break_TryAttemptShow(attemptPos);
  } catch (...) {
    // The frame loop is no caller to pass a group's exception to: report it and restart the count,
    // so the cycle does not stay stuck in an attempt that never ends.
    engine::Debug::LogException(std::current_exception());
    // The attempt is ended before the event, so a handler that looks at the channel finds it idle.
    // The forced reset below then starts the count again, giving a full wait before the next try.
    Break_ClearAttempt();
    BreakAd_OnShowFail.Invoke(attemptPos, "FA_ShowAd threw");
    FDS::Warn(kLayer, kModule, "Break Attempt Fail", [] { return "FA_ShowAd threw"; });
    Break_ResetCycle(BreakReset::ShowFailException, true);
  }
}

void ForceAdSystem::Break_TryAttemptShow(std::string_view pos) {
  AdCoreBase* core = this->core();
  // Looked up before the gates, but an empty result is judged only after them, so a disabled
  // channel is reported as disabled and not as lacking a group. A null core also gives an empty
  // name.
  const std::string group = core ? core->FA_GroupByPos(pos) : std::string();
  const std::string hint = NetTrackingSystem::PosTargetHint(pos);
  // Tracked before any gate, so each refusal below has an entry event to pair with its fail event.
  NetTrackingSystem::AutoShowSystemEntry(Channel::ForceAd, hint, std::nullopt, {});
  const std::string posText(pos);

  std::string reason;
  // Checked again because the record may have changed since StartBreakAd. This refusal raises no
  // BreakAd_OnShowFail, unlike the ones below; it only logs, tracks and restarts the count. The
  // cycle stays marked as running.
  if (!BreakAd_IsEnable(reason)) {
    FDS::Warn(kLayer, kModule, "Break Attempt Blocked", [&] { return Text("EnableGateFail: ", reason); });
    NetTrackingSystem::AutoShowSystemFail(Channel::ForceAd, ResolveBreakEnableTrackingReason(), hint);
    Break_ResetCycle(BreakReset::EnableGateFail, true, reason);
    return;
  }
  // The last argument bypasses the time gate: the cycle has already waited out its own target, so
  // the placement's capping must not refuse the show a second time.
  if (!SystemCheck(pos, reason, true)) {
    BreakAd_OnShowFail.Invoke(posText, reason);
    FDS::Warn(kLayer, kModule, "Break Attempt Fail",
              [&] { return Text("SystemCheckFail (time gate bypassed) reason=", reason); });
    NetTrackingSystem::AutoShowSystemFail(Channel::ForceAd, ResolveBreakAutoShowTrackingReason(pos, true), hint);
    Break_ResetCycle(BreakReset::SystemCheckFail, true);
    return;
  }
  if (group.empty() || core == nullptr) {
    BreakAd_OnShowFail.Invoke(posText, "GroupByPos returned null/empty");
    FDS::Warn(kLayer, kModule, "Break Attempt Fail", [] { return "GroupByPos returned null/empty"; });
    NetTrackingSystem::AutoShowSystemFail(Channel::ForceAd, TrackingReason::NullData, hint);
    Break_ResetCycle(BreakReset::GroupNull, true);
    return;
  }

  std::optional<GroupAdType> type;
  std::string identity;
  // A starting value for the out parameter only. It reaches type when the lookup succeeds;
  // otherwise type stays empty and the core is told that no type is known.
  GroupAdType resolvedType = GroupAdType::AppOpen;
  if (core->FA_TryGetTrackingIdentity(group, resolvedType, identity)) type = resolvedType;
  // Not being ready costs a whole cycle: the count goes back to zero, and the next try comes after
  // another full target, not on the next frame.
  if (!core->FA_GetReady(group)) {
    BreakAd_OnShowFail.Invoke(posText, "Core not ready");
    FDS::Warn(kLayer, kModule, "Break Attempt Fail", [&] { return "group=" + group + " Core not ready"; });
    NetTrackingSystem::AutoShowSystemFail(Channel::ForceAd, TrackingReason::NotReady, hint);
    Break_ResetCycle(BreakReset::NotReady, true);
    return;
  }

  // Set before the core is called, because the close and fail handlers match events against these
  // fields. Set afterwards, an event raised during the call would find no attempt and be dropped.
  break_isAttemptingShow_ = true;
  break_activePos_ = posText;
  break_activeGroup_ = group;
  FDS::Log(kLayer, kModule, "Break Attempt Show", [&] { return "pos=" + posText + " group=" + group; });
  // The group may run this after the channel is gone; it checks first.
  AdAction beforeShow = [self = engine::WeakRef<ForceAdSystem>(this), posText, group] {
    ForceAdSystem* channel = self.get();
    if (channel == nullptr) return;
    channel->BreakAd_OnShown.Invoke(posText);
    FDS::Log(kLayer, kModule, "Break OnShown", [&] { return "pos=" + posText + " group=" + group; });
  };
  // True means the request was taken, not that the ad was seen. The attempt then stays open, and
  // Break_Step idle, until a close or fail event arrives for this placement or the cycle is
  // stopped.
  const bool accepted = core->FA_ShowAd(group, pos, std::move(beforeShow), {}, type, identity);
  if (accepted) {
    FDS::Log(kLayer, kModule, "Break Attempt OK", [] { return "FA_ShowAd requested"; });
    return;
  }
  Break_ClearAttempt();
  BreakAd_OnShowFail.Invoke(posText, "FA_ShowAd returned false");
  FDS::Warn(kLayer, kModule, "Break Attempt Fail", [] { return "FA_ShowAd returned false"; });
  Break_ResetCycle(BreakReset::ShowReturnFalse, true);
}

void ForceAdSystem::Break_ResetCycle(BreakReset reason, bool forceSameFrame, std::string_view detail) {
  const std::int32_t frame = engine::Time::frameCount();
  // An unforced reset is dropped when another has already run in this frame. If a forced reset ran
  // in frame 120, an unforced one in frame 120 returns without touching or logging anything, while
  // one in frame 121 goes through.
  if (!forceSameFrame && break_lastResetFrame_ == frame) return;
  break_lastResetFrame_ = frame;
  break_elapsed_ = 0;
  break_notiSent_ = false;
  if (BreakResetEndsAttempt(reason)) Break_ClearAttempt();
  FDS::Log(kLayer, kModule, "Break ResetCycle", [&] { return Text("reason=", BreakResetText(reason, detail)); });
}

// Failures and a stop end the attempt. The switch has no default, so a compiler that warns about
// unhandled enumerators can point out a new one.
bool ForceAdSystem::BreakResetEndsAttempt(BreakReset reason) {
  switch (reason) {
    case BreakReset::StopBreakAd:
    case BreakReset::EnableGateFail:
    case BreakReset::SystemCheckFail:
    case BreakReset::GroupNull:
    case BreakReset::NotReady:
    case BreakReset::ShowReturnFalse:
    case BreakReset::ShowFailException:
    case BreakReset::ShowFailEvent:
      return true;
    // These leave the attempt alone. OnFsBeforeOpen must, as it also comes for the break ad
    // itself: ending the attempt there would make the later close event find nothing to match.
    // Break_OnClosed can, since its caller has already cleared the attempt.
    case BreakReset::StartBreakAd:
    case BreakReset::ResetNow:
    case BreakReset::OnFsBeforeOpen:
    case BreakReset::Break_OnClosed:
      break;
  }
  return false;
}

// The detail is used for ResetNow and EnableGateFail; the other named reasons ignore it.
std::string ForceAdSystem::BreakResetText(BreakReset reason, std::string_view detail) {
  switch (reason) {
    case BreakReset::StartBreakAd: return "StartBreakAd";
    case BreakReset::StopBreakAd: return "StopBreakAd";
    case BreakReset::ResetNow: return std::string(detail);
    case BreakReset::OnFsBeforeOpen: return "OnFsBeforeOpen";
    case BreakReset::Break_OnClosed: return "Break_OnClosed";
    case BreakReset::EnableGateFail: return Text("EnableGateFail: ", detail);
    case BreakReset::SystemCheckFail: return "SystemCheckFail";
    case BreakReset::GroupNull: return "GroupNull";
    case BreakReset::NotReady: return "NotReady";
    case BreakReset::ShowReturnFalse: return "ShowReturnFalse";
    case BreakReset::ShowFailException: return "ShowFailException";
    case BreakReset::ShowFailEvent: return "ShowFailEvent";
  }
  return std::string(detail);
}

// The flag and both names change together, because the event handlers trust the name only while
// the flag is set.
void ForceAdSystem::Break_ClearAttempt() {
  break_isAttemptingShow_ = false;
  break_activePos_.clear();
  break_activeGroup_.clear();
}

void ForceAdSystem::Break_ClearState() {
  break_isRunning_ = false;
  break_elapsed_ = 0;
  break_notiSent_ = false;
  Break_ClearAttempt();
  // Forgets the last reset as well, so an unforced reset is not skipped because of one from before
  // the clearing.
  break_lastResetFrame_ = kNoResetFrame;
}

// ---- Bus events ----

void ForceAdSystem::OnFsBeforeOpen(const AdInfo& info) {
  FDS::Log(kLayer, kModule, "Event OnFsBeforeOpen",
           [&] { return "(Break reset) adtype=" + info.adtype + " pos=" + info.pos; });
  Break_OnFSBeforeOpen(info);
}

void ForceAdSystem::Break_OnFSBeforeOpen(const AdInfo&) {
  // The ad's placement is not looked at: any full-screen open restarts the count, so a break does
  // not follow right behind another ad.
  if (!break_isRunning_) return;
  FDS::Log(kLayer, kModule, "Break Reset", [] { return "OnFsBeforeOpen => Break_ResetCycle"; });
  // Not forced: the break ad's own open right after the attempt's reset is the same restart.
  Break_ResetCycle(BreakReset::OnFsBeforeOpen, false);
}

void ForceAdSystem::Break_OnFSClosed(const AdInfo& info) {
  // Other full-screen ads close on the same bus, so the placement must match the open attempt. If
  // the attempt is for one placement and an ad of another closes, nothing changes here.
  if (!break_isRunning_ || !break_isAttemptingShow_ || break_activePos_.empty() || break_activePos_ != info.pos) return;
  Break_ClearAttempt();
  Break_ResetCycle(BreakReset::Break_OnClosed, true);
  // Raised after the state is cleared and the count restarted, so whatever a handler does to the
  // cycle, such as starting it again, is not undone afterwards.
  BreakAd_OnClosed.Invoke(info.pos);
  FDS::Log(kLayer, kModule, "Break Closed", [&] { return "pos=" + info.pos; });
}

void ForceAdSystem::Break_OnFSShowFail(const AdInfo& info) {
  if (!break_isRunning_ || !break_isAttemptingShow_ || break_activePos_.empty() || break_activePos_ != info.pos) return;
  Break_ClearAttempt();
  BreakAd_OnShowFail.Invoke(info.pos, "OnFsShowFailed");
  FDS::Warn(kLayer, kModule, "Break ShowFail Event", [&] { return "pos=" + info.pos; });
  // This reset comes after the event, so it wipes any count a handler has just restarted. It does
  // not touch the running flag, so a handler that stopped the cycle keeps it stopped.
  Break_ResetCycle(BreakReset::ShowFailEvent, true);
}

// ---- Diagnostics ----

std::string ForceAdSystem::GetDebugInfoBreakAd() {
  std::string out;
  auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
  const ForceAdChannelConfig* cfg = configs();
  const BreakAdChannelConfig* breakCfg = cfg ? cfg->BreakAdConfig() : nullptr;
  const std::string* breakPos = Break_GetPosSafe();
  const ForceAdPositionConfig* entry = Break_GetPosInfoSafe();
  AdCoreBase* core = this->core();

  line("=== ForceAdLogic (BreakAd) Overview ===");
  line("-- Configs (Break) --");
  if (cfg == nullptr) {
    line("(configs null)");
  } else {
    line(Text("forceAd.isEnabled: ", TrueFalse(cfg->isEnabled)));
    line(Text("breakAdConfig: ", breakCfg ? "OK" : "(null)"));
    if (breakCfg) {
      line(Text("breakAdConfig.isEnabled: ", TrueFalse(breakCfg->isEnabled)));
      line(Text("breakAdConfig.positionName: ",
                breakCfg->positionName.empty() ? std::string("(empty)") : breakCfg->positionName));
      line(Text("breakAdConfig.notificationLeadTimeSeconds: ", std::to_string(breakCfg->notificationLeadTimeSeconds)));
    }
    line(Text("breakPositionConfig: ", entry ? "OK" : "(null)"));
    if (entry) {
      line(Text(" - isShow: ", TrueFalse(entry->canShow)));
      line(Text(" - capping: ", Fixed3(entry->cappingTime)));
      line(Text(" - minCappingTime(override): ", Fixed3(entry->minimumCappingTime)));
      line(Text(" - decreaseCappingPerImpr(override): ", Fixed3(entry->cappingDecreasePerImpression)));
      // The target the cycle really counts to, printed beside the raw settings so the two can be
      // compared.
      line(Text(" - targetTime(CalMinTime): ", Fixed3(CalMinTime(*entry))));
      line(Text(" - impressionCount: ", std::to_string(GetImpressionCount(entry->positionName))));
    }
  }
  line("");
  line("-- Runtime (Break) --");
  line(Text("break_isRunning: ", TrueFalse(break_isRunning_)));
  line(Text("break_isAttemptingShow: ", TrueFalse(break_isAttemptingShow_)));
  line(Text("break_elapsed: ", Fixed3(break_elapsed_)));
  line(Text("break_notiSent: ", TrueFalse(break_notiSent_)));
  line(Text("break_activePos: ", OrNull(break_activePos_)));
  line(Text("break_activeGroup: ", OrNull(break_activeGroup_)));
  line("");
  line("-- Time (Break) --");
  if (breakPos == nullptr || breakPos->empty()) {
    line("BreakPos: (empty)");
    line("break_targetTime: (n/a)");
    line("break_remaining: (n/a)");
  } else if (entry == nullptr) {
    line(Text("BreakPos: ", *breakPos));
    line("BreakPosInfo: (null)");
    line("break_targetTime: (n/a)");
    line("break_remaining: (n/a)");
  } else {
    const float target = CalMinTime(*entry);
    const float remaining = target - break_elapsed_;
    line(Text("BreakPos: ", *breakPos));
    line(Text("break_targetTime: ", Fixed3(target)));
    // Held at zero for display: a count of 31.2 against a target of 30 prints 0, not -1.2.
    line(Text("break_remaining: ", Fixed3(remaining < 0.f ? 0.f : remaining)));
  }
  line("");
  line("-- Gates (Break) --");
  line(Text("CoreNull: ", TrueFalse(core == nullptr)));
  std::string enableReason;
  if (BreakAd_IsEnable(enableReason)) {
    line("BreakAd_IsEnable: TRUE");
  } else {
    line("BreakAd_IsEnable: FALSE");
    line(Text("EnableReason: ", enableReason));
  }
  line("");
  line("-- Core Ready (Break) --");
  if (breakPos == nullptr || breakPos->empty()) {
    line("BreakPos: (empty)");
  } else {
    // Declared outside the try so that a group name already found is still printed when the ready
    // query throws.
    std::string group;
    bool ready = false;
    if (core) {
      try {
        group = core->FA_GroupByPos(*breakPos);
        ready = !group.empty() && core->FA_GetReady(group);
      } catch (...) {
        ready = false;  // a failing lookup reads as not ready here
      }
    }
    line(Text("BreakPos: ", *breakPos));
    line(Text("GroupByPos: ", group.empty() ? std::string("(null/empty)") : group));
    line(Text("FA_GetReady: ", TrueFalse(ready)));
  }
  line("");
  line("-- Notes --");
  line("\xE2\x80\xA2 BreakAd timer resets on NetEventSystem.OnFsBeforeOpen.");
  line("\xE2\x80\xA2 Attempt state clears on OnFsClosed / OnFsShowFailed for the BreakAd pos.");
  line("");
  line("-- Notes (Break Events Timing) --");
  line("\xE2\x80\xA2 BreakAd_OnNotifyBeforeShow: fired in Update once per count, when the remaining time is at most "
       "notificationLeadTimeSeconds.");
  line("\xE2\x80\xA2 BreakAd_OnShown: fired inside FA_ShowAd callback (right before show pipeline).");
  line("\xE2\x80\xA2 BreakAd_OnClosed: fired on NetEventSystem.OnFsClosed for BreakPos while BreakAd "
       "isAttemptingShow==true.");
  line("\xE2\x80\xA2 BreakAd_OnShowFail: fired when Break_TryAttemptShow fails OR NetEventSystem.OnFsShowFailed for "
       "BreakPos while attempting.");
  return out;
}

}  // namespace tarn
