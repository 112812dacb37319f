/*
 * Drives the banner slots from two core events: readiness starts the slots marked for automatic
 * initialisation, and a banner load shows the loaded slots marked for automatic show. Both paths
 * end in methods that the game's calls also go through, TryInitializePlacement and ActivateView,
 * so checks, logging and tracking are shared. Setup supplies the core and the record, and until
 * then the missing record counts as a disabled channel. Two sets carry state between events, the
 * slots already asked to initialise and the slots already shown automatically, and nothing here
 * takes a slot out of either.
 */
#include "framework/ads/channels/banner_system.h"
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
using engine::text::Format;

// Each log line written here carries this pair, which shows up in the log as "[sys][format_bn]".
constexpr Layer kLayer = Layer::sys;
constexpr Module kModule = Module::format_bn;

using channel_texts::kNoCoreText;

using channel_texts::TrueFalse;

using channel_texts::Text;

}  // namespace

std::string BannerSystem::PlacementName(BannerPlacement placement) {
  switch (placement) {
    case BannerPlacement::FullBottom: return "FullBottom";
    case BannerPlacement::FullTop: return "FullTop";
    case BannerPlacement::TopLeft: return "TopLeft";
    case BannerPlacement::TopRight: return "TopRight";
    case BannerPlacement::BottomLeft: return "BottomLeft";
    case BannerPlacement::BottomRight: return "BottomRight";
  }
  // Reached only by a value outside the enumerators, such as a cast 7, which gives "7". With no
  // default case, a compiler can warn when a new slot is not named above.
  return std::to_string(static_cast<int>(placement));
}

// ---- Life cycle ----

void BannerSystem::Awake() {
  FDS::Log(kLayer, kModule, "Awake", [] { return "bind events"; });
  // Both handlers capture this, so the subscriptions must end before the object does; OnDestroy
  // clears the bag for that reason.
  subscriptions_ += NetEventSystem::OnAdCoreInitCompleted().Subscribe([this] { OnAdCoreInitCompleted(); });
  subscriptions_ += NetEventSystem::OnRectLoaded().Subscribe([this](const AdInfo& info) { OnBannerLoaded(info); });
}

void BannerSystem::OnDestroy() { subscriptions_.Clear(); }

void BannerSystem::Setup(AdCoreBase* core, std::shared_ptr<const BannerChannelConfig> configs) {
  // The base must store both arguments first, because the log line below reads them back through
  // core() and configs().
  BannerChannelBase::Setup(core, std::move(configs));
  FDS::Log(kLayer, kModule, "Setup", [this] {
    const BannerChannelConfig* cfg = this->configs();
    return Format("core={0} enable={1}", this->core() != nullptr, cfg != nullptr && cfg->isEnabled);
  });
}

// ---- Switches ----

const BannerSlotChannelConfig* BannerSystem::GetSlotConfig(BannerPlacement placement) const {
  // The result points into the channel's record and must not be kept longer than that record
  // lives.
  const BannerChannelConfig* cfg = configs();
  if (cfg == nullptr) return nullptr;
  switch (placement) {
    case BannerPlacement::FullBottom: return &cfg->fullBottom;
    case BannerPlacement::FullTop: return &cfg->fullTop;
    case BannerPlacement::TopLeft: return &cfg->topLeft;
    case BannerPlacement::TopRight: return &cfg->topRight;
    case BannerPlacement::BottomLeft: return &cfg->bottomLeft;
    case BannerPlacement::BottomRight: return &cfg->bottomRight;
  }
  return nullptr;
}

bool BannerSystem::IsPlacementEnabled(BannerPlacement placement) const {
  const BannerSlotChannelConfig* slot = GetSlotConfig(placement);
  // The channel switch outranks the slot's: with the channel off, a slot whose own isEnabled is
  // true still counts as disabled.
  return !IsDisable() && slot != nullptr && slot->isEnabled;
}

bool BannerSystem::ShouldAutoInitPlacement(BannerPlacement placement) const {
  // IsPlacementEnabled is true only when the slot has a record, so the second lookup cannot return
  // null. Swapping the operands would dereference null for a missing record.
  return IsPlacementEnabled(placement) && GetSlotConfig(placement)->autoInit;
}

bool BannerSystem::ShouldAutoShowPlacement(BannerPlacement placement) const {
  return IsPlacementEnabled(placement) && GetSlotConfig(placement)->autoShowOnLoad;
}

std::string BannerSystem::PlacementTrackingHint(BannerPlacement placement) {
  // The hint tells the slots apart in tracked names, as "tl" does in "ad_sy_bn_rq_tl" for TopLeft.
  return NetTrackingSystem::PosTargetHint(NetTrackingSystem::BannerPlacementToken(placement));
}

// ---- Initialisation ----

void BannerSystem::TryInitializePlacement(BannerPlacement placement, std::string_view source) {
  const std::string name = PlacementName(placement);
  const std::string hint = PlacementTrackingHint(placement);
  // Recorded before any check, so refused and repeated attempts count as requests too. A disabled
  // channel yields two entries, "ad_sy_bn_rq_fb" and then "ad_sy_bn_rq_fb_n_cfg".
  NetTrackingSystem::RequestSystemEntry(Channel::Banner, hint);
  // Must come before the slot check, which is also false for a disabled channel; in the other
  // order the failure entry below would never be sent.
  if (IsDisable()) {
    FDS::Warn(kLayer, kModule, Text(source, " Blocked"),
              [&] { return Format("placement={0} IsDisable=true", name); });
    NetTrackingSystem::RequestSystemFail(Channel::Banner, DisableTrackingReason(), hint);
    return;
  }
  // A switched-off slot is a plain skip with no failure entry. A value that names no slot also
  // ends here, since it has no record.
  if (!IsPlacementEnabled(placement)) {
    FDS::Warn(kLayer, kModule, Text(source, " Skip"), [&] { return Format("placement={0} disabled", name); });
    return;
  }
  if (IsInitialized(placement)) {
    FDS::Log(kLayer, kModule, Text(source, " Skip"),
             [&] { return Format("placement={0} already initialized", name); });
    return;
  }
  AdCoreBase* core = this->core();
  if (core == nullptr) {
    // Left out of the initialised set: nothing was asked of any group.
    FDS::Warn(kLayer, kModule, Text(source, " Blocked"),
              [&] { return Format("placement={0} {1}", name, kNoCoreText); });
    NetTrackingSystem::RequestSystemFail(Channel::Banner, DisableTrackingReason(), hint);
    return;
  }
  FDS::Log(kLayer, kModule, Text(source, " CallCore"), [&] { return Format("BN_Initialize({0})", name); });
  core->BN_Initialize(placement);
  // Membership means the core was asked, not that a banner loaded. It is set after the call, so an
  // attempt stopped earlier leaves the slot free for another try.
  initializedPlacements_.insert(placement);
}

void BannerSystem::OnAdCoreInitCompleted() {
  auto scope = FDS::Flow(kLayer, kModule, "Init Auto", [] { return "OnAdCoreInitCompleted"; });
  bool any = false;
  for (BannerPlacement placement : ManagedPlacements) {
    if (!ShouldAutoInitPlacement(placement)) continue;
    // Set for a slot that wants automatic initialisation, even if the call below then skips it. A
    // second readiness therefore logs "already initialized" for the slot and not the warning at
    // the end.
    any = true;
    TryInitializePlacement(placement, "Init Auto");
  }
  if (!any) FDS::Warn(kLayer, kModule, "Init Auto Skip", [] { return "no enabled banner placement"; });
}

void BannerSystem::InitManually(BannerPlacement placement) {
  auto scope =
      FDS::Flow(kLayer, kModule, "InitManually", [&] { return Format("placement={0}", PlacementName(placement)); });
  // Turned away before anything is tracked. The test includes the channel switch, so an autoInit
  // slot in a disabled channel passes it and is reported as blocked by TryInitializePlacement
  // instead.
  if (ShouldAutoInitPlacement(placement)) {
    FDS::Warn(kLayer, kModule, "InitManually Rejected", [] { return "AutoInit=true"; });
    return;
  }
  TryInitializePlacement(placement, "InitManually");
}

// ---- Views ----

bool BannerSystem::ActivateView(BannerPlacement placement) {
  const std::string name = PlacementName(placement);
  auto scope = FDS::Flow(kLayer, kModule, "ActivateView", [&] { return Format("placement={0}", name); });
  const std::string hint = PlacementTrackingHint(placement);
  AdCoreBase* core = this->core();
  GroupAdType type = GroupAdType::Banner;
  std::string identity;
  // The entry is tracked before the gate, so refused activations are counted as well. Type and
  // identity go along only when the core can name them; otherwise none are sent, whatever the
  // failed query left in the two variables.
  if (core != nullptr && core->BN_TryGetTrackingIdentity(placement, type, identity)) {
    NetTrackingSystem::ActivateSystemEntry(Channel::Banner, hint, type, identity);
  } else {
    NetTrackingSystem::ActivateSystemEntry(Channel::Banner, hint, std::nullopt, {});
  }
  // The gate replaces the pointer read above: null means refused, already logged and tracked as a
  // failed activation. A false result can thus come from the gate or from the core itself.
  core = GateCore({"ActivateView Blocked", "ActivateView CallCore", FailEvent::Activate, hint, DisableTrackingReason()},
                  [&] { return Format("BN_ActivateView({0})", name); });
  return core != nullptr && core->BN_ActivateView(placement);
}

void BannerSystem::Show(BannerPlacement placement) {
  auto scope = FDS::Flow(kLayer, kModule, "Show(alias)",
                         [&] { return Format("placement={0} -> ActivateView", PlacementName(placement)); });
  // The result is dropped, so a caller who needs to know whether the view came up must call
  // ActivateView.
  ActivateView(placement);
}

bool BannerSystem::Expand(BannerPlacement placement, bool enableClick) {
  auto scope = FDS::Flow(kLayer, kModule, "Expand", [&] {
    return Format("placement={0} enableClick={1}", PlacementName(placement), enableClick);
  });
  // Only a title for the refusal is passed, so a blocked expand is logged but leaves no tracking
  // entry.
  AdCoreBase* core = GateCore({"Expand Blocked"}, nullptr);
  return core != nullptr && core->BN_Expand(placement, enableClick);
}

void BannerSystem::Hide(BannerPlacement placement) {
  const std::string name = PlacementName(placement);
  auto scope = FDS::Flow(kLayer, kModule, "Hide", [&] { return Format("placement={0}", name); });
  NetTrackingSystem::HideSystemEntry(Channel::Banner, PlacementTrackingHint(placement));
  // CoreOrWarn checks for a core only, which is why hiding still works after the channel is
  // switched off.
  if (AdCoreBase* core = CoreOrWarn({"Hide Blocked", "Hide CallCore"}, [&] { return Format("BN_HideAd({0})", name); }))
    core->BN_HideAd(placement);
}

bool BannerSystem::AbleToShowAt(BannerPlacement placement) {
  // A disabled channel answers without a log line, while a missing core is warned about. The
  // slot's own switch plays no part.
  if (IsDisable()) return false;
  AdCoreBase* core = CoreOrWarn({"AbleToShowAt Blocked"}, nullptr);
  return core != nullptr && core->BN_IsLoadedAt(placement);
}

// ---- Automatic first show ----

void BannerSystem::OnBannerLoaded(const AdInfo& info) {
  // The event does not say which slot loaded, so every eligible slot is asked.
  if (info.adtype != Tarn_ConstValue::adtype_bn) return;
  // Opened after the format check, so loads of other formats leave no trace in the log. The count
  // is taken on entry, before this event shows anything.
  auto scope = FDS::Flow(kLayer, kModule, "OnRectLoaded", [this] {
    return Format("autoShownCount={0}", static_cast<int>(autoShownPlacements_.size()));
  });
  bool shown = false;
  AdCoreBase* core = this->core();
  for (BannerPlacement placement : ManagedPlacements) {
    // Initialisation is not required here: a slot with autoInit off still shows itself once its
    // group is loaded.
    if (!ShouldAutoShowPlacement(placement) || IsAutoShown(placement)) continue;
    if (core == nullptr || !core->BN_IsLoadedAt(placement)) continue;
    FDS::Log(kLayer, kModule, "AutoShow Call", [&] { return Format("Show({0})", PlacementName(placement)); });
    Show(placement);
    // Recorded whatever the activation answered, because Show returns nothing. The slot is then
    // passed over on later loads.
    autoShownPlacements_.insert(placement);
    shown = true;
  }
  if (!shown) FDS::Log(kLayer, kModule, "AutoShow Skip", [] { return "no placement ready to auto-show"; });
}

// ---- Diagnostics ----

bool BannerSystem::IsLoadedSafe(BannerPlacement placement) {
  AdCoreBase* core = this->core();
  if (core == nullptr) return false;
  // Keeps one throwing query from losing the whole debug dump; the other callers of BN_IsLoadedAt
  // let exceptions through.
  try {
    return core->BN_IsLoadedAt(placement);
  } catch (...) {
    return false;  // a failing query reads as not loaded here
  }
}

std::string BannerSystem::GetDebugGroup(BannerPlacement placement) {
  AdCoreBase* core = this->core();
  if (core == nullptr) return "AdCore = null (debug disabled)";
  return core->BN_GetDebugInfo(placement);
}

std::string BannerSystem::GetDebugInfo() {
  std::string out;
  // Appends the newline itself, so an empty text gives the blank line between sections.
  auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
  const BannerChannelConfig* cfg = configs();
  line("=== BannerLogic (BN) Overview ===");
  line("-- Configs --");
  if (cfg) {
    line(Text("isEnabled: ", TrueFalse(cfg->isEnabled)));
    // Fixed text, not read from the record; the tokens stand in the order of ManagedPlacements.
    line("placementTokens: fb, ft, tl, tr, bl, br");
  } else {
    line("(null)");
  }
  line("");
  line("-- Runtime --");
  line("initializedPlacements: " + std::to_string(initializedPlacements_.size()));
  line("autoShownPlacements: " + std::to_string(autoShownPlacements_.size()));
  line("");
  line("-- Gates --");
  line(Text("IsDisable: ", TrueFalse(IsDisable())));
  line(Text("coreNull: ", TrueFalse(core() == nullptr)));
  line("");
  line("-- Placement State --");
  for (BannerPlacement placement : ManagedPlacements) {
    // PlacementName returns a std::string, which makes the whole chain string concatenation. The
    // test compares this dump character by character, so a wording change must be made in both
    // places.
    line(PlacementName(placement) + ": enabled=" + TrueFalse(IsPlacementEnabled(placement)) + " | autoShow=" +
         TrueFalse(ShouldAutoShowPlacement(placement)) + " | initialized=" + TrueFalse(IsInitialized(placement)) +
         " | loaded=" + TrueFalse(IsLoadedSafe(placement)) + " | autoShown=" + TrueFalse(IsAutoShown(placement)));
  }
  line("");
  line("-- Notes --");
  line("\xE2\x80\xA2 Group debug: use GetDebugGroup(BannerPlacement)");
  return out;
}

}  // namespace tarn
