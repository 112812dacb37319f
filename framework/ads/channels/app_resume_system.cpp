/*
 * Decides on each return to the foreground whether to ask the core for an app-open ad. Ad events
 * set a block flag, OnApplicationPause uses up that flag or the first-return flag, and a return
 * that passes both goes through the gates in TryShowOnResume. The group behind the ad is started
 * separately, by the core's readiness event or by InitManually, depending on autoInit. Core and
 * record arrive through Setup; until then the gates refuse.
 */
#include "framework/ads/channels/app_resume_system.h"
#include "framework/ads/channels/channel_texts.h"

#include <functional>
#include <optional>
#include <utility>

#include "engine/core/statics.h"
#include "engine/text/format.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;

constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::format_ar;

using channel_texts::kNoCoreText;

using channel_texts::TrueFalse;

using channel_texts::Text;

}  // namespace

// ---- Life cycle ----

void AppResumeSystem::Awake() {
  // The handlers capture a raw this, so they may live only as long as the component; the bag keeps
  // them together for OnDestroy to release.
  subscriptions_ += NetEventSystem::OnFsBeforeOpen().Subscribe([this](const AdInfo& info) { OnAnyFSBeforeOpen(info); });
  subscriptions_ +=
      NetEventSystem::OnRectClicked().Subscribe([this](const AdInfo& info) { OnBannerClickedHandler(info); });
  subscriptions_ += NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { OnAdCoreInitCompleted(); });
  FDS::Log(
      kLayer, kModule, "Awake", [] { return "bind events"; },
      [this](FlowLogDetail& d) { d.AddKV("firstTimeOpenApp", firstTimeOpenApp_); });
}

// Without this the static events would go on calling into a destroyed component.
void AppResumeSystem::OnDestroy() { subscriptions_.Clear(); }

void AppResumeSystem::Setup(AdCoreBase* core, std::shared_ptr<const AppResumeChannelConfig> configs) {
  AppResumeChannelBase::Setup(core, std::move(configs));
  FDS::Log(kLayer, kModule, "Setup", [this] {
    // The parameter was moved into the base on the first line, so the log has to read the stored
    // record. A null record logs as not enabled.
    const AppResumeChannelConfig* cfg = this->configs();
    return Format("core={0} enable={1}", this->core() != nullptr, cfg != nullptr && cfg->isEnabled);
  });
}

// ---- Switches ----

namespace {

// Holds the one process-wide query. It is allocated once and not freed, so it stays usable during
// static destruction. The reset callback enters this function again, so it may run only after the
// static has been initialised.
std::function<bool()>& RemoteConfigReadyQuery() {
  static auto* query = [] {
    auto* q = new std::function<bool()>();
    engine::Statics::OnReset("tarn.app_resume_system", [] { RemoteConfigReadyQuery() = nullptr; });
    return q;
  }();
  return *query;
}

}  // namespace

void AppResumeSystem::set_RemoteConfigReadyQuery(std::function<bool()> query) {
  RemoteConfigReadyQuery() = std::move(query);
}

bool AppResumeSystem::IsRemoteConfigReady() {
  // An empty function counts as not installed and falls through to the running RemoteConfig; if
  // there is none, the answer is false.
  if (const auto& query = RemoteConfigReadyQuery()) return query();
  const RemoteConfig* remoteConfig = RemoteConfig::Ins();
  return remoteConfig != nullptr && remoteConfig->IsDataFetched();
}

// ---- Blocks ----

void AppResumeSystem::OnAnyFSBeforeOpen(const AdInfo&) {
  // Every full-screen open counts, this channel's own ad included, so resume ads never follow one
  // another.
  blockAppOpenAfterAds_ = true;
  FDS::Warn(kLayer, kModule, "Gate BlockFS", [] { return "OnFsBeforeOpen -> blockAppOpenAfterAds=true"; });
}

void AppResumeSystem::OnBannerClickedHandler(const AdInfo& info) {
  // Other clickable formats raise the same event but leave the flag as it is; a click never clears
  // a block.
  if (info.adtype == Tarn_ConstValue::adtype_bn) blockAppOpenAfterAds_ = true;
}

// ---- Returns to the foreground ----

void AppResumeSystem::OnApplicationPause(bool pauseStatus) {
  FDS::Log(kLayer, kModule, "AppPause", [&] { return Format("pause={0}", pauseStatus); });
  if (pauseStatus) return;
  // The block is tested before the first-return flag and leaves that flag alone. If an ad opens
  // before the first return, return 1 is blocked, return 2 is skipped as the first, and return 3
  // is the first to ask for an ad.
  if (blockAppOpenAfterAds_) {
    // One flag, not a count: two ads opened before the same return still cost only that return.
    blockAppOpenAfterAds_ = false;
    FDS::Warn(kLayer, kModule, "Resume Blocked", [] { return "blockedByRecentFS=true"; });
    // No entry event was sent at this point, so this failure stands alone in tracking and carries
    // no position hint.
    NetTrackingSystem::AutoShowSystemFail(Channel::AppResume, TrackingReason::BlockedByFullscreen, {});
    return;
  }
  if (firstTimeOpenApp_) {
    firstTimeOpenApp_ = false;
    FDS::Log(kLayer, kModule, "Resume Skip", [] { return "firstTimeOpenApp"; });
    return;
  }
  auto scope = FDS::Flow(kLayer, kModule, "Resume Try", [] { return "app returned to foreground"; });
  TryShowOnResume();
}

void AppResumeSystem::TryShowOnResume() {
  const std::string hint = NetTrackingSystem::PosTargetHint(kPlacement);
  // The entry is tracked before the gates, so a refusal below always follows an entry with the
  // same hint.
  NetTrackingSystem::AutoShowSystemEntry(Channel::AppResume, hint, std::nullopt, {});
  AdCoreBase* core = this->core();
  std::string_view blocked;
  TrackingReason reason = TrackingReason::NotReady;
  // The first gate that refuses supplies both log text and tracking reason. The order matters at
  // the end: the null test must stand before AR_GetReady, which calls through the pointer.
  if (IsDisable()) {
    blocked = "IsDisable=true";
    reason = TrackingReason::ConfigDisabled;
  } else if (IgnoreAd) {
    blocked = "IgnoreAd=true";
    reason = TrackingReason::Ignored;
  } else if (!IsRemoteConfigReady()) {
    blocked = "RemoteConfig not ready";
    reason = TrackingReason::RemoteConfigPending;
  } else if (core == nullptr) {
    blocked = kNoCoreText;
    // Tracking reports a missing core with the same reason as a disabled channel; only the log
    // text tells them apart.
    reason = DisableTrackingReason();
  } else if (!core->AR_GetReady()) {
    blocked = "AR_GetReady=false";
    reason = TrackingReason::NotReady;
  }
  if (!blocked.empty()) {
    FDS::Warn(kLayer, kModule, "Resume Blocked", [&] { return std::string(blocked); });
    NetTrackingSystem::AutoShowSystemFail(Channel::AppResume, reason, hint);
    return;
  }
  FDS::Log(kLayer, kModule, "Resume Show", [] { return "core.AR_ShowAd(app_resume)"; });
  // No callbacks are passed, because this channel keeps no state for a running show. The block on
  // the next return comes from OnFsBeforeOpen, which the ad raises when it opens.
  core->AR_ShowAd(kPlacement, {}, {});
}

// ---- Initialisation ----

void AppResumeSystem::OnAdCoreInitCompleted() {
  auto scope = FDS::Flow(kLayer, kModule, "Init Auto", [] { return "OnAdCoreInitCompleted"; });
  if (!ShouldAutoInit()) {
    FDS::Warn(kLayer, kModule, "Init Auto Skip", [] { return "AutoInit=false"; });
    return;
  }
  NetTrackingSystem::RequestSystemEntry(Channel::AppResume, {});
  // Bundles the log labels for the refused and the passed case with the failure to track. GateCore
  // yields null when it refuses, so AR_Initialize runs only for a usable core.
  const CoreCall call{"Init Auto Blocked", "Init Auto Done", FailEvent::Request, {}, DisableTrackingReason()};
  if (AdCoreBase* core = GateCore(call, [] { return "AR_Initialize"; }))
    core->AR_Initialize();
}

void AppResumeSystem::InitManually() {
  auto scope = FDS::Flow(kLayer, kModule, "InitManually", [] { return "call"; });
  // Turned down before any tracking, so a rejected call leaves only a log line and the group is
  // not started a second time.
  if (ShouldAutoInit()) {
    FDS::Warn(kLayer, kModule, "InitManually Rejected", [] { return "AutoInit=true"; });
    return;
  }
  NetTrackingSystem::RequestSystemEntry(Channel::AppResume, {});
  const CoreCall call{"InitManually Blocked", "InitManually CallCore", FailEvent::Request, {}, DisableTrackingReason()};
  if (AdCoreBase* core = GateCore(call, [] { return "AR_Initialize"; }))
    core->AR_Initialize();
}

// ---- Diagnostics ----

std::string AppResumeSystem::GetDebugGroup() {
  AdCoreBase* core = this->core();
  if (core == nullptr) return "AdCore = null (debug disabled)";
  return core->AR_GetDebugInfo();
}

std::string AppResumeSystem::GetDebugInfo() {
  std::string out;
  auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
  const AppResumeChannelConfig* cfg = configs();
  AdCoreBase* core = this->core();
  bool ready = false;
  // The dump must work in any state: a missing core and a throwing query both print as not ready.
  if (core) {
    try {
      ready = core->AR_GetReady();
    } catch (...) {
      ready = false;  // a failing query reads as not ready here
    }
  }
  line("=== AppResumeLogic (AR) Overview ===");
  line("-- Configs --");
  line(cfg ? Text("isEnabled: ", TrueFalse(cfg->isEnabled)) : std::string("(null)"));
  line("");
  line("-- Runtime --");
  line(Text("IgnoreAd: ", TrueFalse(IgnoreAd)));
  line(Text("firstTimeOpenApp: ", TrueFalse(firstTimeOpenApp_)));
  line(Text("blockAppOpenAfterAds: ", TrueFalse(blockAppOpenAfterAds_)));
  line("");
  line("-- Gates --");
  line(Text("IsDisable: ", TrueFalse(IsDisable())));
  line(Text("RemoteConfigReady: ", TrueFalse(IsRemoteConfigReady())));
  line(Text("AR_GetReady(): ", TrueFalse(ready)));
  line("");
  line("-- Derived --");
  // Prints the same flag as blockAppOpenAfterAds above; there is no separate state behind it.
  line(Text("IsBlockedByFS: ", TrueFalse(blockAppOpenAfterAds_)));
  line("");
  line("-- Notes --");
  line("\xE2\x80\xA2 Group debug: call GetDebugGroup()");
  return out;
}

}  // namespace tarn
