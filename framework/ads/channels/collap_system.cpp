/*
 * Forwards collapsible banner shows to the ad core and prints the channel's state as text. The
 * constructor hands the shared base one table of texts and core members for this format, while
 * show and the debug text are written here. Show tracks the request, then asks GateCore for a core
 * and calls it only when it gets one. GetDebugInfo copes with a null record or a null core.
 */
#include "framework/ads/channels/collap_system.h"
#include "framework/ads/channels/channel_texts.h"

#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using NTS = NetTrackingSystem;

constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::format_cl;

using channel_texts::TrueFalse;

// Entries are matched by position, so two swapped texts would still compile.
const SlotFormat kCollapFormat{kModule,
                               NTS::CollapDefaultPos,
                               "CL_Initialize",
                               "CL_HideAd",
                               "Collap core = null (mediation not initialized yet)",
                               &AdCoreBase::CL_Initialize,
                               &AdCoreBase::CL_IsLoaded,
                               &AdCoreBase::CL_HideAd,
                               &AdCoreBase::CL_GetDebugInfo};

}  // namespace

CollapSystem::CollapSystem() : SingleSlotChannel(kCollapFormat) {}

// ---- Show ----

void CollapSystem::Show() {
  auto scope = FDS::Flow(kLayer, kModule, "Show", [] { return "call"; });
  const std::string hint = Hint();
  // Tracked ahead of the gate, so a refused show still leaves its entry event.
  NTS::ShowSystemEntry(Channel::Collap, hint);
  if (AdCoreBase* core = GateCore({"Show Blocked", "Show CallCore", FailEvent::Show, hint}, [] { return "CL_ShowAd"; }))
    core->CL_ShowAd();
}

// ---- Diagnostics ----

std::string CollapSystem::GetDebugInfo() {
  std::string out;
  auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
  const CollapChannelConfig* cfg = configs();
  AdCoreBase* core = this->core();
  line("=== CollapLogic (CL) Overview ===");
  line("-- Configs --");
  line(std::string("isEnabled: ") + (cfg ? TrueFalse(cfg->isEnabled) : "(null)"));
  line("");
  line("-- Runtime --");
  line(std::string("IsDisable: ") + TrueFalse(IsDisable()));
  line(std::string("coreNull: ") + TrueFalse(core == nullptr));
  line(std::string("AutoInit: ") + (cfg ? TrueFalse(cfg->autoInit) : "(configs null)"));
  line("");
  line("-- Core (AdsCore) --");
  if (core == nullptr) {
    line("core: (null)");
  } else {
    bool loaded = false;
    try {
      loaded = core->CL_IsLoaded();
    } catch (...) {
      loaded = false;  // a failing query reads as not loaded here
    }
    line(std::string("CL_IsLoaded: ") + TrueFalse(loaded));
    // Reuses the value read above instead of asking the core again, so a throwing query cannot
    // escape from this line.
    line(std::string("AbleToShow: ") + TrueFalse(!IsDisable() && loaded));
  }
  line("");
  line("-- Public API --");
  line("InitManually()");
  line("Show()");
  line("Hide()");
  line("AbleToShow (bool)");
  return out;
}

}  // namespace tarn
