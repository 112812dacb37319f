#include "framework/ads/channels/mrec_system.h"
#include "framework/ads/channels/channel_texts.h"

#include <optional>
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
constexpr Module kModule = Module::format_mrec;

using channel_texts::BlockedText;
using channel_texts::kNoCoreText;

using channel_texts::TrueFalse;

std::string Hint() { return NTS::PosTargetHint(NTS::MrecDefaultPos); }

}  // namespace

// ---- Life cycle ----

void MrecSystem::Awake() {
  FDS::Log(kLayer, kModule, "Awake", [] { return "bind OnAdCoreInitCompleted"; });
  onAdCoreInitCompleted_ = NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { OnAdCoreInitCompleted(); });
}

void MrecSystem::OnDestroy() { onAdCoreInitCompleted_.Disconnect(); }

void MrecSystem::Setup(AdCoreBase* core, std::shared_ptr<const MrecChannelConfig> configs) {
  MrecChannelBase::Setup(core, std::move(configs));
  FDS::Log(kLayer, kModule, "Setup", [&] { return Format("core={0} enable={1}", this->core() != nullptr, !IsDisable()); });
}

// ---- State ----

bool MrecSystem::AbleToShow() {
  if (IsDisable()) return false;
  AdCoreBase* core = this->core();
  if (core == nullptr) {
    FDS::Warn(kLayer, kModule, "AbleToShow Blocked", [] { return std::string(kNoCoreText); });
    return false;
  }
  return core->Mrec_IsLoaded();
}

engine::Vector2 MrecSystem::GetSize() {
  AdCoreBase* core = this->core();
  return core ? core->Mrec_GetSize() : engine::Vector2();
}

// ---- Initialisation ----

void MrecSystem::OnAdCoreInitCompleted() {
  auto scope = FDS::Flow(kLayer, kModule, "Init Auto", [] { return "OnAdCoreInitCompleted"; });
  if (!ShouldAutoInit()) {
    FDS::Warn(kLayer, kModule, "Init Auto Skip", [] { return "AutoInit=false"; });
    return;
  }
  RequestInit("Init Auto Blocked", "Init Auto CallCore");
}

void MrecSystem::InitManually() {
  auto scope = FDS::Flow(kLayer, kModule, "InitManually", [] { return "call"; });
  if (ShouldAutoInit()) {
    FDS::Warn(kLayer, kModule, "InitManually Rejected", [] { return "AutoInit=true"; });
    return;
  }
  RequestInit("InitManually Blocked", "InitManually CallCore");
}

void MrecSystem::RequestInit(const char* blockedTitle, const char* callTitle) {
  NTS::RequestSystemEntry(Channel::Mrec, {});
  AdCoreBase* core = this->core();
  if (IsDisable() || core == nullptr) {
    const bool disabled = IsDisable();
    FDS::Warn(kLayer, kModule, blockedTitle,
              [&] { return BlockedText(disabled); });
    NTS::RequestSystemFail(Channel::Mrec, TrackingReason::ConfigDisabled, {});
    return;
  }
  FDS::Log(kLayer, kModule, callTitle, [] { return "Mrec_Initialize"; });
  core->Mrec_Initialize();
}

// ---- Show and hide ----

bool MrecSystem::ActivateView() {
  auto scope = FDS::Flow(kLayer, kModule, "ActivateView", [] { return "call"; });
  const std::string hint = Hint();
  AdCoreBase* core = this->core();
  GroupAdType type = GroupAdType::Other;
  std::string identity;
  if (core && core->Mrec_TryGetTrackingIdentity(type, identity)) {
    NTS::ActivateSystemEntry(Channel::Mrec, hint, type, identity);
  } else {
    NTS::ActivateSystemEntry(Channel::Mrec, hint, std::nullopt, {});
  }
  if (IsDisable() || core == nullptr) {
    const bool disabled = IsDisable();
    FDS::Warn(kLayer, kModule, "ActivateView Blocked",
              [&] { return BlockedText(disabled); });
    NTS::ActivateSystemFail(Channel::Mrec, TrackingReason::ConfigDisabled, hint);
    return false;
  }
  FDS::Log(kLayer, kModule, "ActivateView CallCore", [] { return "Mrec_ActivateView"; });
  return core->Mrec_ActivateView();
}

void MrecSystem::Show() {
  auto scope = FDS::Flow(kLayer, kModule, "Show(alias)", [] { return "ActivateView"; });
  ActivateView();
}

void MrecSystem::Hide() {
  auto scope = FDS::Flow(kLayer, kModule, "Hide", [] { return "call"; });
  NTS::HideSystemEntry(Channel::Mrec, Hint());
  AdCoreBase* core = this->core();
  if (core == nullptr) {
    FDS::Warn(kLayer, kModule, "Hide Blocked", [] { return std::string(kNoCoreText); });
    return;
  }
  FDS::Log(kLayer, kModule, "Hide CallCore", [] { return "Mrec_HideAd"; });
  core->Mrec_HideAd();
}

// ---- Position ----

void MrecSystem::UpdatePos(std::int32_t adPosition) {
  auto scope = FDS::Flow(kLayer, kModule, "UpdatePos(int)", [&] { return Format("adPosition={0}", adPosition); });
  AdCoreBase* core = this->core();
  if (IsDisable() || core == nullptr) {
    const bool disabled = IsDisable();
    FDS::Warn(kLayer, kModule, "UpdatePos Blocked",
              [&] { return BlockedText(disabled); });
    return;
  }
  FDS::Log(kLayer, kModule, "UpdatePos CallCore", [&] { return Format("Mrec_UpdatePos({0})", adPosition); });
  core->Mrec_UpdatePos(adPosition);
}

void MrecSystem::UpdatePos(engine::GameObject* targetObj, engine::Camera* camera) {
  auto scope = FDS::Flow(kLayer, kModule, "UpdatePos(target)",
                         [&] { return Format("target={0} camera={1}", targetObj != nullptr, camera != nullptr); });
  AdCoreBase* core = this->core();
  if (IsDisable() || core == nullptr) {
    const bool disabled = IsDisable();
    FDS::Warn(kLayer, kModule, "UpdatePos Blocked",
              [&] { return BlockedText(disabled); });
    return;
  }
  FDS::Log(kLayer, kModule, "UpdatePos CallCore", [] { return "Mrec_UpdatePos(targetObj,camera)"; });
  core->Mrec_UpdatePos(targetObj, camera);
}

// ---- Diagnostics ----

std::string MrecSystem::GetDebugGroup() {
  AdCoreBase* core = this->core();
  if (core == nullptr) return "Mrec core = null (mediation not initialized yet)";
  return core->Mrec_GetDebugInfo();
}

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
  line(std::string("AbleToShow: ") + TrueFalse(!IsDisable() && loaded));
  line("SizeWorld(px): " + Format("({0:F2}, {1:F2})", size.x, size.y));
  line("");
  line("-- Notes --");
  line("\xE2\x80\xA2 Group debug: use core.Mrec_GetDebugInfo() if exposed from AdsCore.");
  line("\xE2\x80\xA2 Position state is managed inside RectGroupController.");
  return out;
}

}  // namespace tarn
