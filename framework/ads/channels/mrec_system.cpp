/*
 * Turns medium-rectangle requests into calls on the ad core and logs each step. A format table
 * gives the shared single-slot base the core functions and texts it needs, while this class adds
 * showing, placing, measuring and the debug text. Showing and both kinds of placement ask GateCore
 * for a core and stop when it answers null; the size and the debug text read the core directly.
 * Only showing sends a tracking entry from here, and it does so before the gate.
 */
#include "framework/ads/channels/mrec_system.h"
#include "framework/ads/channels/channel_texts.h"

#include <optional>

#include "engine/text/format.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using NTS = NetTrackingSystem;
using engine::text::Format;

constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::format_mrec;

using channel_texts::TrueFalse;

// Entries bind to the fields of SlotFormat by position, so a field added or moved there has to be
// mirrored here.
const SlotFormat kMrecFormat{kModule,
                             NTS::MrecDefaultPos,
                             "Mrec_Initialize",
                             "Mrec_HideAd",
                             "Mrec core = null (mediation not initialized yet)",
                             &AdCoreBase::Mrec_Initialize,
                             &AdCoreBase::Mrec_IsLoaded,
                             &AdCoreBase::Mrec_HideAd,
                             &AdCoreBase::Mrec_GetDebugInfo};

}  // namespace

MrecSystem::MrecSystem() : SingleSlotChannel(kMrecFormat) {}

// Neither gated nor logged: a disabled channel still measures, and without a core the answer is a
// zero size.
engine::Vector2 MrecSystem::GetSize() {
  AdCoreBase* core = this->core();
  return core ? core->Mrec_GetSize() : engine::Vector2();
}

// ---- Show ----

bool MrecSystem::ActivateView() {
  auto scope = FDS::Flow(kLayer, kModule, "ActivateView", [] { return "call"; });
  const std::string hint = Hint();
  AdCoreBase* core = this->core();
  GroupAdType type = GroupAdType::Other;
  std::string identity;
  // Runs before the gate, so a refused request is counted as well. The two out parameters are used
  // only when the core reports an identity; otherwise the entry goes out with no type and an empty
  // identity.
  if (core && core->Mrec_TryGetTrackingIdentity(type, identity)) {
    NTS::ActivateSystemEntry(Channel::Mrec, hint, type, identity);
  } else {
    NTS::ActivateSystemEntry(Channel::Mrec, hint, std::nullopt, {});
  }
  // The gate's answer replaces the pointer read above. The fail event and the hint are passed here
  // but left out by UpdatePos.
  core = GateCore({"ActivateView Blocked", "ActivateView CallCore", FailEvent::Activate, hint},
                  [] { return "Mrec_ActivateView"; });
  // False has two meanings: the gate refused, or the core was asked and did not activate the view.
  return core != nullptr && core->Mrec_ActivateView();
}

// Drops the result, so a caller that needs to know whether the ad was activated has to use
// ActivateView.
void MrecSystem::Show() {
  auto scope = FDS::Flow(kLayer, kModule, "Show(alias)", [] { return "ActivateView"; });
  ActivateView();
}

// ---- Position ----

void MrecSystem::UpdatePos(std::int32_t adPosition) {
  auto scope = FDS::Flow(kLayer, kModule, "UpdatePos(int)", [&] { return Format("adPosition={0}", adPosition); });
  if (AdCoreBase* core = GateCore({"UpdatePos Blocked", "UpdatePos CallCore"},
                                  [&] { return Format("Mrec_UpdatePos({0})", adPosition); }))
    core->Mrec_UpdatePos(adPosition);
}

void MrecSystem::UpdatePos(engine::GameObject* targetObj, engine::Camera* camera) {
  // Logs only whether each pointer is set; a null target or camera is passed on to the core as it
  // is.
  auto scope = FDS::Flow(kLayer, kModule, "UpdatePos(target)",
                         [&] { return Format("target={0} camera={1}", targetObj != nullptr, camera != nullptr); });
  if (AdCoreBase* core =
          GateCore({"UpdatePos Blocked", "UpdatePos CallCore"}, [] { return "Mrec_UpdatePos(targetObj,camera)"; }))
    core->Mrec_UpdatePos(targetObj, camera);
}

// ---- Diagnostics ----

std::string MrecSystem::GetDebugInfo() {
  std::string out;
  auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
  const MrecChannelConfig* cfg = configs();
  AdCoreBase* core = this->core();
  bool loaded = false;
  engine::Vector2 size;
  if (core) {
    // The console must open even when a group misbehaves: a failing query reads as not loaded, size 0.
    try {
      loaded = core->Mrec_IsLoaded();
    } catch (...) {
      loaded = false;
    }
    // Has its own try block, so a failing load query does not cost the size.
    try {
      size = core->Mrec_GetSize();
    } catch (...) {
      size = engine::Vector2();
    }
  }
  line("=== MrecLogic (MREC) Overview ===");
  line("-- Configs --");
  line(std::string("isEnabled: ") + (cfg ? TrueFalse(cfg->isEnabled) : "(null)"));
  line("");
  line("-- Runtime --");
  line(std::string("IsDisable: ") + TrueFalse(IsDisable()));
  line(std::string("coreNull: ") + TrueFalse(core == nullptr));
  line(std::string("Mrec_IsLoaded: ") + TrueFalse(loaded));
  // Worked out from the value read above, since calling AbleToShow() here would query the group
  // again outside the try block.
  line(std::string("AbleToShow: ") + TrueFalse(!IsDisable() && loaded));
  line("SizeWorld(px): " + Format("({0:F2}, {1:F2})", size.x, size.y));
  line("");
  line("-- Notes --");
  line("\xE2\x80\xA2 Group debug: use core.Mrec_GetDebugInfo() if exposed from AdsCore.");
  line("\xE2\x80\xA2 Position state is managed inside RectGroupController.");
  return out;
}

}  // namespace tarn
