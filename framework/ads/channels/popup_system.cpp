/*
 * Serves pop-up ads by placement name: it asks the ad core which group belongs to a placement,
 * checks the channel and the placement, and forwards the call. Awake subscribes to the core's
 * readiness event, whose handler starts the auto-init groups; it finds the channel disabled unless
 * Setup has supplied a record by then. Show, UpdatePos and AbleToShow share SystemCheck, while
 * Hide needs only a core. Group starts, shows and hides are reported to tracking; layout updates
 * and queries are not.
 */
#include "framework/ads/channels/popup_system.h"
#include "framework/ads/channels/channel_texts.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/core/math.h"
#include "engine/text/format.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/api/pu_layout.h"
#include "framework/common/master.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using NTS = NetTrackingSystem;
using engine::text::Format;

constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::format_pu;

using channel_texts::kNoCoreText;

using channel_texts::TrueFalse;

using channel_texts::Text;

}  // namespace

// ---- Life cycle ----

void PopUpSystem::Awake() {
  // The callback captures this object, so the subscription is kept in a member and dropped in
  // OnDestroy; otherwise a later event could call into a destroyed channel.
  onAdCoreInitCompleted_ = NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { OnAdCoreInitCompleted(); });
}

void PopUpSystem::OnDestroy() { onAdCoreInitCompleted_.Disconnect(); }

void PopUpSystem::Setup(AdCoreBase* core, std::shared_ptr<const PopupChannelConfig> configs) {
  // Must come before the log call, which reads the core and the record back from the base. The
  // configs parameter is moved from here and must not be used afterwards.
  PopupChannelBase::Setup(core, std::move(configs));
  FDS::Log(kLayer, kModule, "Setup", [&] {
    // The explicit this-> is needed because the parameter named configs hides the method.
    const PopupChannelConfig* cfg = this->configs();
    const auto* list = cfg ? cfg->PositionConfigs() : nullptr;
    // Counts every entry, including disabled and duplicate ones; a missing list counts as 0.
    const int count = list ? static_cast<int>(list->size()) : 0;
    return Format("core={0} enable={1} posCount={2}", this->core() != nullptr, cfg != nullptr && cfg->isEnabled, count);
  });
}

// ---- Gates ----

const PopupPositionConfig* PopUpSystem::GetPosInfo(std::string_view pos) const {
  // The result points into the record's own list, so it is valid only while that record lives; the
  // loop has to go by reference for the same reason. With duplicates the first entry decides: if
  // "pu_twice" is listed as off and then as on, it reads as off.
  const PopupChannelConfig* cfg = configs();
  const auto* list = cfg ? cfg->PositionConfigs() : nullptr;
  if (list == nullptr) return nullptr;
  for (const PopupPositionConfig& entry : *list) {
    if (entry.positionName == pos) return &entry;
  }
  return nullptr;
}

// Tests the channel before the placement, so a disabled channel hides the state of the placement.
// An unknown placement and a disabled one give the same reason text.
bool PopUpSystem::SystemCheck(std::string_view pos, std::string& reason) const {
  if (IsDisable()) {
    const PopupChannelConfig* cfg = configs();
    reason = Format("Popup channel disabled. isEnabled: {0}", cfg != nullptr && cfg->isEnabled);
    return false;
  }
  const PopupPositionConfig* entry = GetPosInfo(pos);
  if (entry != nullptr && entry->isEnabled) {
    // Clears the text so that a string the caller reuses does not carry an earlier refusal.
    reason.clear();
    return true;
  }
  reason = "Pos is disable";
  return false;
}

// Only meaningful after SystemCheck has refused: it looks at the channel alone and would answer
// PositionBlocked for an open placement too.
TrackingReason PopUpSystem::SystemCheckTrackingReason() const {
  return IsDisable() ? TrackingReason::ConfigDisabled : TrackingReason::PositionBlocked;
}

// Asks the core for the list on each call and keeps no copy. An empty name or a missing core
// answers false, so neither is taken for an auto-init group.
bool PopUpSystem::IsAutoInitGroup(std::string_view groupName) {
  AdCoreBase* core = this->core();
  if (groupName.empty() || core == nullptr) return false;
  const std::vector<std::string> names = core->PU_GetAutoInitGroupNames(configs());
  return std::find(names.begin(), names.end(), groupName) != names.end();
}

// ---- Initialisation ----

void PopUpSystem::OnAdCoreInitCompleted() {
  auto scope = FDS::Flow(kLayer, kModule, "Init Auto", [] { return "OnAdCoreInitCompleted"; });
  if (IsDisable()) {
    FDS::Warn(kLayer, kModule, "Init Auto Blocked", [] { return "IsDisable=true"; });
    return;
  }
  AdCoreBase* core = this->core();
  // A missing core becomes an empty list and leaves through the check below. The loop may
  // therefore use core without testing it again.
  const std::vector<std::string> names = core ? core->PU_GetAutoInitGroupNames(configs()) : std::vector<std::string>();
  if (names.empty()) {
    FDS::Warn(kLayer, kModule, "Init Auto Skip", [] { return "no auto-init groups"; });
    return;
  }
  for (const std::string& name : names) {
    if (name.empty()) continue;
    // The request is tracked before the core is called, once for each named group.
    NTS::RequestSystemEntry(Channel::Popup, NTS::GroupTargetHint(name));
    FDS::Log(kLayer, kModule, "Init Auto CallCore", [&] { return "PU_Initialize(" + name + ")"; });
    core->PU_Initialize(name);
  }
}

void PopUpSystem::InitManually(std::string_view groupName) { RequestGroupInit(groupName, false); }

void PopUpSystem::ForceInitManually(std::string_view groupName) { RequestGroupInit(groupName, true); }

// Supplies the shared start routine with the two parts that are specific to pop-ups: how to
// recognise an auto-init group and which core function to call. Both lambdas capture by reference,
// groupName and force included, so they may run only during this call.
void PopUpSystem::RequestGroupInit(std::string_view groupName, bool force) {
  StartGroupByHand(
      groupName, force, "PU_", [&] { return IsAutoInitGroup(groupName); },
      [&](AdCoreBase& core) {
        if (force) {
          core.PU_ForceInitialize(groupName);
        } else {
          core.PU_Initialize(groupName);
        }
      });
}

// ---- Show and hide ----

void PopUpSystem::Show(std::string_view pos) {
  auto scope = FDS::Flow(kLayer, kModule, "Show", [&] { return Text("pos=", pos); });
  const std::string hint = NTS::PosTargetHint(pos);
  AdCoreBase* core = this->core();
  // Resolved before the gate, so a refused show has still asked the core.
  const std::string group = core ? core->PU_GroupByPos(pos) : std::string();
  // Goes out ahead of all checks, so a refused show leaves two events, this entry and a failure
  // with its reason.
  NTS::ShowSystemEntry(Channel::Popup, hint);
  std::string reason;
  if (!SystemCheck(pos, reason)) {
    FDS::Warn(kLayer, kModule, "Show Blocked", [&] { return Text("reason=", reason); });
    NTS::ShowSystemFail(Channel::Popup, SystemCheckTrackingReason(), hint);
    return;
  }
  // Reached when the record and the placement are fine but the core is gone. Tracking gets the
  // same reason as for a disabled channel; only the log text tells the two apart.
  if (core == nullptr) {
    FDS::Warn(kLayer, kModule, "Show Blocked", [] { return Text("reason=", kNoCoreText); });
    NTS::ShowSystemFail(Channel::Popup, TrackingReason::ConfigDisabled, hint);
    return;
  }
  FDS::Log(kLayer, kModule, "Resolved Group", [&] { return Text("group=", group); });
  core->PU_ShowAd(group, pos);
  // Written after the core call, whereas Hide writes its line before, so this line also shows that
  // PU_ShowAd returned.
  FDS::Log(kLayer, kModule, "Show CallCore", [] { return "PU_ShowAd(group,pos)"; });
}

void PopUpSystem::Hide(std::string_view pos) {
  auto scope = FDS::Flow(kLayer, kModule, "Hide", [&] { return Text("pos=", pos); });
  const std::string hint = NTS::PosTargetHint(pos);
  AdCoreBase* core = this->core();
  const std::string group = core ? core->PU_GroupByPos(pos) : std::string();
  // Sent even when there turns out to be no core, so the event alone does not prove that a group
  // was asked to hide.
  NTS::HideSystemEntry(Channel::Popup, hint);
  if (CoreOrWarn({"Hide Blocked"}, nullptr) == nullptr) return;
  FDS::Log(kLayer, kModule, "Resolved Group", [&] { return Text("group=", group); });
  FDS::Log(kLayer, kModule, "Hide CallCore", [] { return "PU_HideAd(group)"; });
  core->PU_HideAd(group, pos);
}

// ---- Layout ----

void PopUpSystem::UpdatePos(std::string_view pos, PULayout* layout) {
  auto scope = FDS::Flow(kLayer, kModule, "UpdatePos", [&] { return Format("pos={0} layout={1}", pos, layout != nullptr); });
  std::string reason;
  // Refusals are tested in a fixed order: channel and placement, layout, core, density. Only the
  // first one that applies is logged, and nothing goes to tracking.
  if (!SystemCheck(pos, reason)) {
    FDS::Warn(kLayer, kModule, "UpdatePos Blocked", [&] { return Text("reason=", reason); });
    return;
  }
  if (layout == nullptr) {
    FDS::Warn(kLayer, kModule, "UpdatePos Blocked", [] { return "reason=layout_null"; });
    return;
  }
  AdCoreBase* core = this->core();
  if (core == nullptr) {
    FDS::Warn(kLayer, kModule, "UpdatePos Blocked", [] { return Text("reason=", kNoCoreText); });
    return;
  }
  const std::string group = core->PU_GroupByPos(pos);
  // The centre is a fraction of the screen and needs no density. On a 1080 x 1920 screen, a target
  // 270 px right of and 480 px below the middle gives (0.75, 0.25), so y grows upwards.
  const engine::Vector2 center = layout->CenterNormalized();
  const engine::Vector2 sizePx = layout->SizeInPixels();
  const float density = Master::GetScreenDensity();
  // Also catches a density that is not a number.
  if (!(density > 0.f)) {
    FDS::Warn(kLayer, kModule, "UpdatePos Blocked",
              [&] { return Format("reason=invalid_density value={0:0.###}", density); });
    return;
  }
  // Pixels divided by density give dp: 600 x 500 px at density 2 becomes 300 x 250, and at 2.625
  // about 228.571 x 190.476. The check above keeps the divisor positive.
  const engine::Vector2 sizeDp(sizePx.x / density, sizePx.y / density);
  FDS::Log(kLayer, kModule, "Resolved Group", [&] { return Text("group=", group); });
  FDS::Log(kLayer, kModule, "Layout", [&] {
    return Format(
        "center=({0:0.###},{1:0.###}) sizePx=({2:0.###},{3:0.###}) density={4:0.###} sizeDp=({5:0.###},{6:0.###})",
        center.x, center.y, sizePx.x, sizePx.y, density, sizeDp.x, sizeDp.y);
  });
  core->PU_UpdatePos(group, center.x, center.y, sizeDp.x, sizeDp.y);
  FDS::Log(kLayer, kModule, "UpdatePos CallCore", [] { return "PU_UpdatePos(group,x,y,wDp,hDp)"; });
}

// ---- Queries ----

bool PopUpSystem::AbleToShow(std::string_view pos) {
  // The reason is dropped, so a refusal by the gate is silent here, while a missing core still
  // logs a warning.
  std::string reason;
  if (!SystemCheck(pos, reason)) return false;
  AdCoreBase* core = CoreOrWarn({"AbleToShow Blocked"}, nullptr);
  return core != nullptr && core->PU_GetReady(core->PU_GroupByPos(pos));
}

// Takes a group name, not a placement, and checks neither the channel nor any placement. It can
// therefore be true while AbleToShow is false for a placement of that group.
bool PopUpSystem::IsGroupReady(std::string_view groupName) {
  AdCoreBase* core = this->core();
  if (core == nullptr || groupName.empty()) return false;
  return core->PU_GetReady(groupName);
}

std::vector<std::string> PopUpSystem::GetTotalGroup() {
  AdCoreBase* core = this->core();
  if (core == nullptr) return {};
  auto list = core->PU_GetListGroup();
  // The core may return no list at all, which becomes an empty one. Empty names are kept here,
  // although the debug text skips them.
  return list ? std::move(*list) : std::vector<std::string>();
}

// ---- Diagnostics ----

std::string PopUpSystem::GetDebugInfoGroup(std::string_view group) {
  AdCoreBase* core = this->core();
  if (core == nullptr) return "Popup core = null (mediation not initialized yet)";
  return core->PU_GetDebugInfo(group);
}

std::string PopUpSystem::GetDebugInfo() {
  std::string out;
  auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
  const PopupChannelConfig* cfg = configs();
  AdCoreBase* core = this->core();
  line("=== PopUpLogic (PU) Overview ===");
  line("-- Configs --");
  if (cfg) {
    line(std::string("isEnabled: ") + TrueFalse(cfg->isEnabled));
    // A missing list prints the same two lines as an empty one.
    if (const auto* list = cfg->PositionConfigs()) {
      line("PosCount: " + std::to_string(list->size()));
      if (list->empty()) {
        line("positionConfigs: (empty)");
      } else {
        line("positionConfigs:");
        for (const PopupPositionConfig& entry : *list)
          line(" - " + entry.positionName + " | isEnabled=" + TrueFalse(entry.isEnabled));
      }
    } else {
      line("PosCount: 0");
      line("positionConfigs: (empty)");
    }
  } else {
    line("(null)");
  }
  line("");
  line("-- Runtime --");
  line(std::string("IsDisable: ") + TrueFalse(IsDisable()));
  line(std::string("coreNull: ") + TrueFalse(core == nullptr));
  line("");
  line("-- Groups (from AdsCore) --");
  if (core == nullptr) {
    line("core: (null)");
  } else {
    // The console must open even when the core or a group misbehaves.
    std::optional<std::vector<std::string>> groups;
    // A core that throws, one that returns no list and one with an empty list all end in the same
    // "(empty)" line.
    try {
      groups = core->PU_GetListGroup();
    } catch (...) {
      groups.reset();
    }
    if (!groups || groups->empty()) {
      line("PU_GetListGroup(): (empty)");
    } else {
      // This number includes empty names, which the loop skips, so it can be larger than the
      // number of lines that follow.
      line("PU_GetListGroup(): " + std::to_string(groups->size()));
      for (const std::string& name : *groups) {
        if (name.empty()) continue;
        bool ready = false;
        // Guarded for each group separately, so one that throws reads as not ready and the
        // remaining groups are still listed.
        try {
          ready = core->PU_GetReady(name);
        } catch (...) {
          ready = false;
        }
        line(" - " + name + " | Ready=" + TrueFalse(ready));
      }
    }
  }
  line("");
  line("-- Notes --");
  line("\xE2\x80\xA2 Group debug is shown in separate UI via core.PU_GetDebugInfo(group) (if you expose it).");
  line("\xE2\x80\xA2 AbleToShow(pos) requires: config enabled + pos enabled + group ready.");
  return out;
}

}  // namespace tarn
