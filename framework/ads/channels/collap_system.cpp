#include "framework/ads/channels/collap_system.h"
#include "framework/ads/channels/channel_texts.h"

#include <utility>

#include "engine/text/format.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using NTS = NetTrackingSystem;
using engine::text::Format;

constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::format_cl;

using channel_texts::BlockedText;
using channel_texts::kNoCoreText;

using channel_texts::TrueFalse;

std::string Hint() { return NTS::PosTargetHint(NTS::CollapDefaultPos); }

}  // namespace

// ---- Life cycle ----

void CollapSystem::Awake() {
  FDS::Log(kLayer, kModule, "Awake", [] { return "bind OnAdCoreInitCompleted"; });
  onMediationCompleted_ = NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { OnAdCoreInitCompleted(); });
}

void CollapSystem::OnDestroy() { onMediationCompleted_.Disconnect(); }

void CollapSystem::Setup(AdCoreBase* core, std::shared_ptr<const CollapChannelConfig> configs) {
  CollapChannelBase::Setup(core, std::move(configs));
  FDS::Log(kLayer, kModule, "Setup", [&] { return Format("core={0} enable={1}", this->core() != nullptr, !IsDisable()); });
}

// ---- State ----

bool CollapSystem::AbleToShow() {
  if (IsDisable()) return false;
  AdCoreBase* core = this->core();
  if (core == nullptr) {
    FDS::Warn(kLayer, kModule, "AbleToShow Blocked", [] { return std::string(kNoCoreText); });
    return false;
  }
  return core->CL_IsLoaded();
}

// ---- Initialisation ----

void CollapSystem::OnAdCoreInitCompleted() {
  auto scope = FDS::Flow(kLayer, kModule, "Init Auto", [] { return "OnAdCoreInitCompleted"; });
  if (!ShouldAutoInit()) {
    FDS::Warn(kLayer, kModule, "Init Auto Skip", [] { return "AutoInit=false"; });
    return;
  }
  RequestInit("Init Auto Blocked", "Init Auto CallCore");
}

void CollapSystem::InitManually() {
  auto scope = FDS::Flow(kLayer, kModule, "InitManually", [] { return "call"; });
  if (ShouldAutoInit()) {
    FDS::Warn(kLayer, kModule, "InitManually Rejected", [] { return "AutoInit=true"; });
    return;
  }
  RequestInit("InitManually Blocked", "InitManually CallCore");
}

void CollapSystem::RequestInit(const char* blockedTitle, const char* callTitle) {
  NTS::RequestSystemEntry(Channel::Collap, {});
  AdCoreBase* core = this->core();
  if (IsDisable() || core == nullptr) {
    const bool disabled = IsDisable();
    FDS::Warn(kLayer, kModule, blockedTitle,
              [&] { return BlockedText(disabled); });
    NTS::RequestSystemFail(Channel::Collap, TrackingReason::ConfigDisabled, {});
    return;
  }
  FDS::Log(kLayer, kModule, callTitle, [] { return "CL_Initialize"; });
  core->CL_Initialize();
}

// ---- Show and hide ----

void CollapSystem::Show() {
  auto scope = FDS::Flow(kLayer, kModule, "Show", [] { return "call"; });
  const std::string hint = Hint();
  NTS::ShowSystemEntry(Channel::Collap, hint);
  AdCoreBase* core = this->core();
  if (IsDisable() || core == nullptr) {
    const bool disabled = IsDisable();
    FDS::Warn(kLayer, kModule, "Show Blocked",
              [&] { return BlockedText(disabled); });
    NTS::ShowSystemFail(Channel::Collap, TrackingReason::ConfigDisabled, hint);
    return;
  }
  FDS::Log(kLayer, kModule, "Show CallCore", [] { return "CL_ShowAd"; });
  core->CL_ShowAd();
}

void CollapSystem::Hide() {
  auto scope = FDS::Flow(kLayer, kModule, "Hide", [] { return "call"; });
  NTS::HideSystemEntry(Channel::Collap, Hint());
  AdCoreBase* core = this->core();
  if (core == nullptr) {
    FDS::Warn(kLayer, kModule, "Hide Blocked", [] { return std::string(kNoCoreText); });
    return;
  }
  FDS::Log(kLayer, kModule, "Hide CallCore", [] { return "CL_HideAd"; });
  core->CL_HideAd();
}

// ---- Diagnostics ----

std::string CollapSystem::GetDebugGroup() {
  AdCoreBase* core = this->core();
  if (core == nullptr) return "Collap core = null (mediation not initialized yet)";
  return core->CL_GetDebugInfo();
}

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
