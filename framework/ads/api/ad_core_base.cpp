/*
 * Turns each ad operation into a call on the group that serves it. The usual path opens a flow
 * scope for the log, asks the format's GetGroup method for the group, stamps it with the tracking
 * channel, forwards the call and logs how it went. When there is no group the operation warns and
 * gives back a neutral result, and starting, showing, activating or hiding also sends a tracking
 * failure. Readiness and identity queries skip the log. Interstitials and pop-ups find groups by
 * name, banners by slot, and the other formats have a single group.
 */
#include "framework/ads/api/ad_core_base.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/text/format.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using NTS = NetTrackingSystem;
constexpr Layer kLayer = Layer::adcore;

// A value outside the enum falls through to an empty view, so the log line then carries a blank
// placement instead of failing.
std::string_view SlotName(BannerPlacement placement) {
  switch (placement) {
    case BannerPlacement::FullBottom: return "FullBottom";
    case BannerPlacement::FullTop: return "FullTop";
    case BannerPlacement::TopLeft: return "TopLeft";
    case BannerPlacement::TopRight: return "TopRight";
    case BannerPlacement::BottomLeft: return "BottomLeft";
    case BannerPlacement::BottomRight: return "BottomRight";
  }
  return {};
}

// ResultLine("show", true) gives "show=true".
std::string ResultLine(std::string_view word, bool value) {
  return std::string(word) + (value ? "=true" : "=false");
}

// The class name of a group without its namespaces, as log lines name a group without a label.
std::string ConcreteTypeName(const IGroup& group) {
  // typeid on a reference to a polymorphic object names its dynamic class, so the concrete group
  // is reported and not the interface.
  const char* mangled = typeid(group).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // When demangling fails the raw name is used, so the result is still a usable label.
  std::string name = status == 0 && demangled ? demangled : mangled;
  // __cxa_demangle allocates its result with malloc, so it is released with free, after the copy
  // into name; free accepts null, which covers a failed call.
  std::free(demangled);
  // The search for the last "::" starts at the first '<', so namespaces inside template arguments
  // are not taken for the cut. "a::Group<b::Ad>" is cut after "a::" and gives "Group<b::Ad>".
  // Without a '<' the position is npos and the whole name is searched.
  const auto template_start = name.find('<');
  const auto cut = name.rfind("::", template_start);
  if (cut != std::string::npos) name.erase(0, cut + 2);
  return name;
}

// The group's own label wins; the class name stands in only when that label is empty.
std::string DebugAdTypeOf(const IGroup* group) {
  if (!group) return "NULL";
  std::string adtype = group->Adtype();
  return adtype.empty() ? ConcreteTypeName(*group) : adtype;
}

void ApplyTrackingChannel(IGroup* group, Channel channel) {
  if (group) group->SetTrackingChannel(channel);
}

// Built from the tracking token of the slot, not from SlotName, which serves the log lines.
std::string BannerTrackingHint(BannerPlacement placement) {
  return NTS::PosTargetHint(NTS::BannerPlacementToken(placement));
}

// The group's name is worked out inside the message factory, which spares the demangling when the
// line is not written.
void LogResolved(Module module, const IGroup* group) {
  FDS::Log(kLayer, module, "ResolveGroup", [group] { return "result=OK adtype=" + DebugAdTypeOf(group); });
}
// Used after a group call that reports nothing back, so the line means the call has returned, not
// that it succeeded. LogResult is the counterpart for calls that answer with a bool.
void LogCall(Module module, std::string_view call) {
  FDS::Log(kLayer, module, "Call", [call] { return std::string(call); });
}
void LogResult(Module module, std::string_view word, bool value) {
  FDS::Log(kLayer, module, "Result", [word, value] { return ResultLine(word, value); });
}
// Goes out under the same "ResolveGroup" step as a successful lookup, so both outcomes stand at
// the same place in a flow.
void WarnMiss(Module module, std::string_view text) {
  FDS::Warn(kLayer, module, "ResolveGroup", [text] { return std::string(text); });
}

constexpr std::string_view kFsInitCall = "IFSGroup.Initialize()";
constexpr std::string_view kRectInitCall = "IRectGroup.Initialize()";
constexpr std::string_view kRectHideCall = "IRectGroup.Hide()";
// The part after NULL tells what the caller gets or which step was left out, so a warning can be
// read without its flow.
constexpr std::string_view kMissNull = "result=NULL";
constexpr std::string_view kMissShow = "result=NULL => show=false";
constexpr std::string_view kMissActivate = "result=NULL (Activate skipped)";
constexpr std::string_view kMissHide = "result=NULL (Hide skipped)";
constexpr std::string_view kMissShowSkipped = "result=NULL (Show skipped)";
constexpr std::string_view kMissExpand = "result=NULL (Expand skipped)";
constexpr std::string_view kMissUpdatePos = "result=NULL (UpdatePos skipped)";

// The shared steps of the single-group full-screen formats (rewarded, app-open at launch and on resume).
struct SingleFsFormat {
  // The channel is stamped on the group and used for tracking, the module sorts the log lines, and
  // nullDebugText is what SingleDebugInfo returns when there is no group.
  Channel channel;
  Module module;
  std::string_view nullDebugText;
};
constexpr SingleFsFormat kRW{Channel::Rewarded, Module::format_rw, "[RW] Group null"};
constexpr SingleFsFormat kAL{Channel::AppLaunch, Module::format_al, "[AL] Group null"};
constexpr SingleFsFormat kAR{Channel::AppResume, Module::format_ar, "[AR] Group null"};

}  // namespace

bool AdCoreBase::TryResolveTrackingIdentity(IGroup* group, Channel channel, GroupAdType& adType,
                                            std::string& identitySource) {
  // Both outputs are reset before the group is tested, so a caller never sees values left from an
  // earlier query. After false, AppOpen is just the reset value and says nothing about a group.
  adType = GroupAdType::AppOpen;
  identitySource.clear();
  if (!group) return false;
  // The stamp comes before the two reads, so the group answers them under this channel. It also
  // means that asking for the identity changes the group.
  ApplyTrackingChannel(group, channel);
  adType = group->TrackingAdType();
  identitySource = group->TrackingIdentitySource();
  return true;
}

// ---- Single-group full-screen formats ----

namespace {

std::string M1(const AdCoreBase& core) { return "core=" + core.AdCoreName(); }
// Adds the group to the line M1 starts: for a core named "X" and the group "main" it gives "core=X
// group=main".
std::string M2(const AdCoreBase& core, std::string_view groupName) {
  return M1(core) + " group=" + std::string(groupName);
}

// One full-screen ad at a time, whichever channel and back-end it comes from: a show asked for while
// another full-screen ad is open is refused here, before any group is touched, and its caller runs
// its completion as for any refused show.
bool RefusedWhileFullScreenOpen(Channel channel, Module module, std::string_view pos) {
  if (!AdsLogic::IsFullScreenAdOpen()) return false;
  FDS::Warn(kLayer, module, "Core.Show.Blocked",
            [pos] { return "pos=" + std::string(pos) + " reason=FullScreenAdOpen => show=false"; });
  // AlreadyShowing keeps this refusal apart in tracking from a missing group, which is sent as
  // GroupMissing.
  NTS::ShowAdCoreResolveFail(channel, TrackingReason::AlreadyShowing, NTS::PosTargetHint(pos));
  return true;
}

// The group arrives as an argument, so the caller's lookup has run before this flow opens; the
// interstitial methods look theirs up inside the flow.
void SingleInitialize(const AdCoreBase& core, IFSGroup* group, const SingleFsFormat& format) {
  auto scope = FDS::Flow(kLayer, format.module, "Core.Init", [&core] { return M1(core); });
  if (group) {
    // Stamped ahead of Initialize, so whatever the group does during that call already runs under
    // the right channel.
    ApplyTrackingChannel(group, format.channel);
    LogResolved(format.module, group);
    group->Initialize();
    LogCall(format.module, kFsInitCall);
    return;
  }
  WarnMiss(format.module, kMissNull);
  // The hint is empty because these formats have one group and so no name to give.
  NTS::RequestAdCoreResolveFail(format.channel, TrackingReason::GroupMissing, {});
}

bool SingleShow(const AdCoreBase& core, IFSGroup* group, const SingleFsFormat& format, std::string_view pos,
                AdAction onBeforeAdShow, AdAction onAdComplete) {
  auto scope = FDS::Flow(kLayer, format.module, "Core.Show",
                         [&core, pos] { return M1(core) + " pos=" + std::string(pos); });
  // Neither callback is run on this path or on the one for a missing group. False tells the caller
  // that completion is still its job.
  if (RefusedWhileFullScreenOpen(format.channel, format.module, pos)) return false;
  if (group) {
    ApplyTrackingChannel(group, format.channel);
    LogResolved(format.module, group);
    // Both callbacks are moved into the group here and must not be used afterwards, whatever Show
    // answers.
    const bool ok = group->Show(pos, std::move(onBeforeAdShow), std::move(onAdComplete));
    LogResult(format.module, "show", ok);
    return ok;
  }
  WarnMiss(format.module, kMissShow);
  NTS::ShowAdCoreResolveFail(format.channel, TrackingReason::GroupMissing, NTS::PosTargetHint(pos));
  return false;
}

// Only reads: the group is not stamped with a channel, and a missing one is warned about without a
// tracking event.
std::string SingleDebugInfo(const AdCoreBase& core, IFSGroup* group, const SingleFsFormat& format) {
  auto scope = FDS::Flow(kLayer, format.module, "Core.GetDebugInfo", [&core] { return M1(core); });
  if (group) {
    LogResolved(format.module, group);
    return group->GetDebugInfo();
  }
  WarnMiss(format.module, kMissNull);
  return std::string(format.nullDebugText);
}

}  // namespace

// ---- Interstitial ----

void AdCoreBase::FA_Initialize(std::string_view groupName, std::optional<GroupAdType>, std::string_view) {
  // The ad type and the last text are unnamed and play no part here; the group is found by its
  // name alone.
  auto scope = FDS::Flow(kLayer, Module::format_fa, "Core.Init", [this, groupName] { return M2(*this, groupName); });
  IFSGroup* group = FA_GetGroup(groupName);
  if (group) {
    ApplyTrackingChannel(group, Channel::ForceAd);
    LogResolved(Module::format_fa, group);
    group->Initialize();
    LogCall(Module::format_fa, kFsInitCall);
    return;
  }
  WarnMiss(Module::format_fa, kMissNull);
  // An interstitial has several groups, so the hint names the one that was not found.
  NTS::RequestAdCoreResolveFail(Channel::ForceAd, TrackingReason::GroupMissing, NTS::GroupTargetHint(groupName));
}

void AdCoreBase::FA_ForceInitialize(std::string_view groupName, std::optional<GroupAdType>, std::string_view) {
  auto scope =
      FDS::Flow(kLayer, Module::format_fa, "Core.ForceInit", [this, groupName] { return M2(*this, groupName); });
  IFSGroup* group = FA_GetGroup(groupName);
  if (group) {
    ApplyTrackingChannel(group, Channel::ForceAd);
    LogResolved(Module::format_fa, group);
    // The answer goes only to the log as force_init=true or force_init=false; the caller of this
    // void method does not learn whether the restart took place.
    const bool restarted = group->ForceInitialize();
    LogResult(Module::format_fa, "force_init", restarted);
    return;
  }
  WarnMiss(Module::format_fa, kMissNull);
  NTS::RequestAdCoreResolveFail(Channel::ForceAd, TrackingReason::GroupMissing, NTS::GroupTargetHint(groupName));
}

// Opens no flow and writes nothing, so it can be asked often without filling the log. A name
// without a group reads as not ready.
bool AdCoreBase::FA_GetReady(std::string_view groupName) {
  IFSGroup* group = FA_GetGroup(groupName);
  return group && group->GetReady();
}

bool AdCoreBase::FA_ShowAd(std::string_view groupName, std::string_view pos, AdAction onBeforeAdShow,
                           AdAction onAdComplete, std::optional<GroupAdType>, std::string_view) {
  auto scope = FDS::Flow(kLayer, Module::format_fa, "Core.Show", [this, groupName, pos] {
    return M2(*this, groupName) + " pos=" + std::string(pos);
  });
  // Comes ahead of the lookup, so a show refused for this reason does not even ask for the group.
  if (RefusedWhileFullScreenOpen(Channel::ForceAd, Module::format_fa, pos)) return false;
  IFSGroup* group = FA_GetGroup(groupName);
  if (group) {
    ApplyTrackingChannel(group, Channel::ForceAd);
    LogResolved(Module::format_fa, group);
    const bool ok = group->Show(pos, std::move(onBeforeAdShow), std::move(onAdComplete));
    LogResult(Module::format_fa, "show", ok);
    return ok;
  }
  WarnMiss(Module::format_fa, kMissShow);
  // A failed show is tracked under its placement, where a failed start is tracked under the group
  // name; the flow's opening text carries both.
  NTS::ShowAdCoreResolveFail(Channel::ForceAd, TrackingReason::GroupMissing, NTS::PosTargetHint(pos));
  return false;
}

std::string AdCoreBase::FA_GetDebugInfo(std::string_view groupName) {
  auto scope = FDS::Flow(kLayer, Module::format_fa, "Core.GetDebugInfo",
                         [this, groupName] { return M2(*this, groupName); });
  IFSGroup* group = FA_GetGroup(groupName);
  if (group) {
    LogResolved(Module::format_fa, group);
    return group->GetDebugInfo();
  }
  WarnMiss(Module::format_fa, kMissNull);
  // Unlike the fixed texts of the single-group formats this one repeats the name asked for, as in
  // "[FA] Group null | groupName=main".
  return "[FA] Group null | groupName=" + std::string(groupName);
}

bool AdCoreBase::FA_TryGetTrackingIdentity(std::string_view groupName, GroupAdType& adType,
                                           std::string& identitySource) {
  // Passes a missing group straight on: the null is handled in the helper, which resets both
  // outputs and returns false.
  return TryResolveTrackingIdentity(FA_GetGroup(groupName), Channel::ForceAd, adType, identitySource);
}

// ---- Rewarded, app-open at launch, app-open on resume ----

void AdCoreBase::RW_Initialize() { SingleInitialize(*this, RW_GetGroup(), kRW); }
// Looks the group up anew on every call instead of keeping it, so the answer follows whatever
// RW_GetGroup gives at that moment.
bool AdCoreBase::RW_GetReady() {
  IFSGroup* group = RW_GetGroup();
  return group && group->GetReady();
}
bool AdCoreBase::RW_ShowAd(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdComplete) {
  // RW_GetGroup runs while the arguments are evaluated, so ahead of the check for an open
  // full-screen ad; the group itself is not used until that check has passed.
  return SingleShow(*this, RW_GetGroup(), kRW, pos, std::move(onBeforeAdShow), std::move(onAdComplete));
}
std::string AdCoreBase::RW_GetDebugInfo() { return SingleDebugInfo(*this, RW_GetGroup(), kRW); }
bool AdCoreBase::RW_TryGetTrackingIdentity(GroupAdType& adType, std::string& identitySource) {
  return TryResolveTrackingIdentity(RW_GetGroup(), Channel::Rewarded, adType, identitySource);
}

void AdCoreBase::AL_Initialize() { SingleInitialize(*this, AL_GetGroup(), kAL); }
bool AdCoreBase::AL_GetReady() {
  IFSGroup* group = AL_GetGroup();
  return group && group->GetReady();
}
// Shares the full-screen check with the interstitial and rewarded formats, so a launch ad is
// refused while one of theirs is open.
bool AdCoreBase::AL_ShowAd(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdComplete) {
  return SingleShow(*this, AL_GetGroup(), kAL, pos, std::move(onBeforeAdShow), std::move(onAdComplete));
}
std::string AdCoreBase::AL_GetDebugInfo() { return SingleDebugInfo(*this, AL_GetGroup(), kAL); }
bool AdCoreBase::AL_TryGetTrackingIdentity(GroupAdType& adType, std::string& identitySource) {
  return TryResolveTrackingIdentity(AL_GetGroup(), Channel::AppLaunch, adType, identitySource);
}

// Differs from the launch format only in its lookup and in the channel, module and text that kAR
// carries.
void AdCoreBase::AR_Initialize() { SingleInitialize(*this, AR_GetGroup(), kAR); }
bool AdCoreBase::AR_GetReady() {
  IFSGroup* group = AR_GetGroup();
  return group && group->GetReady();
}
bool AdCoreBase::AR_ShowAd(std::string_view pos, AdAction onBeforeAdShow, AdAction onAdComplete) {
  return SingleShow(*this, AR_GetGroup(), kAR, pos, std::move(onBeforeAdShow), std::move(onAdComplete));
}
std::string AdCoreBase::AR_GetDebugInfo() { return SingleDebugInfo(*this, AR_GetGroup(), kAR); }
bool AdCoreBase::AR_TryGetTrackingIdentity(GroupAdType& adType, std::string& identitySource) {
  return TryResolveTrackingIdentity(AR_GetGroup(), Channel::AppResume, adType, identitySource);
}

// ---- Banner ----

namespace {
// For a core named "X" and the top left slot this gives "core=X placement=TopLeft".
std::string SlotMessage(const AdCoreBase& core, BannerPlacement placement) {
  return engine::text::Format("core={0} placement={1}", core.AdCoreName(), SlotName(placement));
}
}  // namespace

void AdCoreBase::BN_Initialize(BannerPlacement placement) {
  constexpr Module m = Module::format_bn;
  auto scope = FDS::Flow(kLayer, m, "Core.Init", [this, placement] { return SlotMessage(*this, placement); });
  // Each call concerns one slot, so a missing group for one placement leaves the others untouched.
  IRectGroup* group = BN_GetGroup(placement);
  if (group) {
    ApplyTrackingChannel(group, Channel::Banner);
    LogResolved(m, group);
    group->Initialize();
    LogCall(m, kRectInitCall);
    return;
  }
  WarnMiss(m, kMissNull);
  NTS::RequestAdCoreResolveFail(Channel::Banner, TrackingReason::GroupMissing, BannerTrackingHint(placement));
}

bool AdCoreBase::BN_ActivateView(BannerPlacement placement) {
  constexpr Module m = Module::format_bn;
  auto scope =
      FDS::Flow(kLayer, m, "Core.ActivateView", [this, placement] { return SlotMessage(*this, placement); });
  IRectGroup* group = BN_GetGroup(placement);
  if (group) {
    ApplyTrackingChannel(group, Channel::Banner);
    LogResolved(m, group);
    // The group gets the same token the failure hint below is built from, so tracking names a slot
    // alike whether or not its group exists.
    const bool shown = group->ActivateView(NTS::BannerPlacementToken(placement));
    LogResult(m, "activate", shown);
    return shown;
  }
  WarnMiss(m, kMissActivate);
  NTS::ActivateAdCoreResolveFail(Channel::Banner, TrackingReason::GroupMissing, BannerTrackingHint(placement));
  return false;
}

// There is no result to return, so a missing group shows only in the warning and in the tracking
// event for hiding.
void AdCoreBase::BN_HideAd(BannerPlacement placement) {
  constexpr Module m = Module::format_bn;
  auto scope = FDS::Flow(kLayer, m, "Core.Hide", [this, placement] { return SlotMessage(*this, placement); });
  IRectGroup* group = BN_GetGroup(placement);
  if (group) {
    ApplyTrackingChannel(group, Channel::Banner);
    LogResolved(m, group);
    group->Hide();
    LogCall(m, kRectHideCall);
    return;
  }
  WarnMiss(m, kMissHide);
  NTS::HideAdCoreResolveFail(Channel::Banner, TrackingReason::GroupMissing, BannerTrackingHint(placement));
}

// A silent query: an absent group counts as not loaded, without a warning.
bool AdCoreBase::BN_IsLoadedAt(BannerPlacement placement) {
  IRectGroup* group = BN_GetGroup(placement);
  return group && group->IsLoaded();
}

bool AdCoreBase::BN_Expand(BannerPlacement placement, bool enableClick) {
  constexpr Module m = Module::format_bn;
  auto scope = FDS::Flow(kLayer, m, "Core.Expand", [this, placement, enableClick] {
    return engine::text::Format("core={0} placement={1} enableClick={2}", AdCoreName(), SlotName(placement),
                                enableClick);
  });
  IRectGroup* group = BN_GetGroup(placement);
  if (group) {
    ApplyTrackingChannel(group, Channel::Banner);
    // The one banner operation here that skips the line for a successful lookup; a missing group
    // is warned about below but sends no tracking event, unlike a failed activation.
    const bool expanded = group->Expand(enableClick);
    LogResult(m, "expand", expanded);
    return expanded;
  }
  WarnMiss(m, kMissExpand);
  return false;
}

std::string AdCoreBase::BN_GetDebugInfo(BannerPlacement placement) {
  constexpr Module m = Module::format_bn;
  auto scope =
      FDS::Flow(kLayer, m, "Core.GetDebugInfo", [this, placement] { return SlotMessage(*this, placement); });
  IRectGroup* group = BN_GetGroup(placement);
  if (group) {
    LogResolved(m, group);
    return group->GetDebugInfo();
  }
  WarnMiss(m, kMissNull);
  // The text does not name the slot; that stands in the flow's opening message.
  return "[BN] Group null";
}

bool AdCoreBase::BN_TryGetTrackingIdentity(BannerPlacement placement, GroupAdType& adType,
                                           std::string& identitySource) {
  return TryResolveTrackingIdentity(BN_GetGroup(placement), Channel::Banner, adType, identitySource);
}

// ---- MREC ----

void AdCoreBase::Mrec_Initialize() {
  constexpr Module m = Module::format_mrec;
  auto scope = FDS::Flow(kLayer, m, "Core.Init", [this] { return M1(*this); });
  IRectGroup* group = Mrec_GetGroup();
  if (group) {
    ApplyTrackingChannel(group, Channel::Mrec);
    LogResolved(m, group);
    group->Initialize();
    LogCall(m, kRectInitCall);
    return;
  }
  WarnMiss(m, kMissNull);
  // With a single slot there is no group name or placement to add, so the hint is empty.
  NTS::RequestAdCoreResolveFail(Channel::Mrec, TrackingReason::GroupMissing, {});
}

bool AdCoreBase::Mrec_ActivateView() {
  constexpr Module m = Module::format_mrec;
  auto scope = FDS::Flow(kLayer, m, "Core.ActivateView", [this] { return M1(*this); });
  IRectGroup* group = Mrec_GetGroup();
  if (group) {
    ApplyTrackingChannel(group, Channel::Mrec);
    LogResolved(m, group);
    // No placement is passed, since the format has one slot. The failure path still needs a
    // position for its event and uses MrecDefaultPos.
    const bool shown = group->ActivateView({});
    LogResult(m, "activate", shown);
    return shown;
  }
  WarnMiss(m, kMissActivate);
  NTS::ActivateAdCoreResolveFail(Channel::Mrec, TrackingReason::GroupMissing,
                                 NTS::PosTargetHint(NTS::MrecDefaultPos));
  return false;
}

void AdCoreBase::Mrec_HideAd() {
  constexpr Module m = Module::format_mrec;
  auto scope = FDS::Flow(kLayer, m, "Core.Hide", [this] { return M1(*this); });
  IRectGroup* group = Mrec_GetGroup();
  if (group) {
    ApplyTrackingChannel(group, Channel::Mrec);
    LogResolved(m, group);
    group->Hide();
    LogCall(m, kRectHideCall);
    return;
  }
  WarnMiss(m, kMissHide);
  NTS::HideAdCoreResolveFail(Channel::Mrec, TrackingReason::GroupMissing, NTS::PosTargetHint(NTS::MrecDefaultPos));
}

// Needs both a group and its loaded ad; false does not tell which of the two is lacking.
bool AdCoreBase::Mrec_IsLoaded() {
  IRectGroup* group = Mrec_GetGroup();
  return group && group->IsLoaded();
}

engine::Vector2 AdCoreBase::Mrec_GetSize() {
  constexpr Module m = Module::format_mrec;
  auto scope = FDS::Flow(kLayer, m, "Core.GetSize", [this] { return M1(*this); });
  IRectGroup* group = Mrec_GetGroup();
  // A missing group returns a default vector without a warning, so the flow entry is the only
  // trace. A caller laying something out by this size has to be ready for that value.
  if (!group) return engine::Vector2();
  LogResolved(m, group);
  return group->Mrec_GetSize();
}

// Moving the slot neither stamps the channel nor sends a tracking event on a miss; the position
// number goes to the group unchanged and is not range-checked here.
void AdCoreBase::Mrec_UpdatePos(std::int32_t pos) {
  constexpr Module m = Module::format_mrec;
  auto scope = FDS::Flow(kLayer, m, "Core.UpdatePos",
                         [this, pos] { return engine::text::Format("core={0} mode=int pos={1}", AdCoreName(), pos); });
  IRectGroup* group = Mrec_GetGroup();
  if (group) {
    LogResolved(m, group);
    group->Mrec_UpdatePos(pos);
    LogCall(m, "IRectGroup.Mrec_UpdatePos(int)");
    return;
  }
  WarnMiss(m, kMissUpdatePos);
}

void AdCoreBase::Mrec_UpdatePos(engine::GameObject* targetObj, engine::Camera* camera) {
  constexpr Module m = Module::format_mrec;
  auto scope = FDS::Flow(kLayer, m, "Core.UpdatePos", [this, targetObj, camera] {
    // The log records only whether a target and a camera were given, as two booleans; the pointers
    // themselves go on to the group as they came.
    return engine::text::Format("core={0} mode=anchor target={1} camera={2}", AdCoreName(), targetObj != nullptr,
                                camera != nullptr);
  });
  IRectGroup* group = Mrec_GetGroup();
  if (group) {
    LogResolved(m, group);
    group->Mrec_UpdatePos(targetObj, camera);
    LogCall(m, "IRectGroup.Mrec_UpdatePos(Target,Camera)");
    return;
  }
  WarnMiss(m, kMissUpdatePos);
}

std::string AdCoreBase::Mrec_GetDebugInfo() {
  constexpr Module m = Module::format_mrec;
  auto scope = FDS::Flow(kLayer, m, "Core.GetDebugInfo", [this] { return M1(*this); });
  IRectGroup* group = Mrec_GetGroup();
  if (group) {
    LogResolved(m, group);
    return group->GetDebugInfo();
  }
  WarnMiss(m, kMissNull);
  return "[MREC] Group null";
}

bool AdCoreBase::Mrec_TryGetTrackingIdentity(GroupAdType& adType, std::string& identitySource) {
  // As with the other identity queries, asking stamps the group, here with the Mrec channel.
  return TryResolveTrackingIdentity(Mrec_GetGroup(), Channel::Mrec, adType, identitySource);
}

// ---- Native pop-up ----

void AdCoreBase::PU_Initialize(std::string_view groupName, std::optional<GroupAdType>, std::string_view) {
  constexpr Module m = Module::format_pu;
  auto scope = FDS::Flow(kLayer, m, "Core.Init", [this, groupName] { return M2(*this, groupName); });
  // Pop-ups are looked up by name like interstitials, but their groups are of the rectangle kind
  // that banners use.
  IRectGroup* group = PU_GetGroup(groupName);
  if (group) {
    ApplyTrackingChannel(group, Channel::Popup);
    LogResolved(m, group);
    group->Initialize();
    LogCall(m, kRectInitCall);
    return;
  }
  WarnMiss(m, kMissNull);
  NTS::RequestAdCoreResolveFail(Channel::Popup, TrackingReason::GroupMissing, NTS::GroupTargetHint(groupName));
}

void AdCoreBase::PU_ForceInitialize(std::string_view groupName, std::optional<GroupAdType>, std::string_view) {
  constexpr Module m = Module::format_pu;
  auto scope = FDS::Flow(kLayer, m, "Core.ForceInit", [this, groupName] { return M2(*this, groupName); });
  IRectGroup* group = PU_GetGroup(groupName);
  if (group) {
    ApplyTrackingChannel(group, Channel::Popup);
    LogResolved(m, group);
    // Forcing means Rebuild for this kind of group, where an interstitial group has
    // ForceInitialize. The log uses the word force_init for both, so the two read alike.
    const bool rebuilt = group->Rebuild();
    LogResult(m, "force_init", rebuilt);
    return;
  }
  WarnMiss(m, kMissNull);
  NTS::RequestAdCoreResolveFail(Channel::Popup, TrackingReason::GroupMissing, NTS::GroupTargetHint(groupName));
}

void AdCoreBase::PU_ShowAd(std::string_view groupName, std::string_view pos, std::optional<GroupAdType>,
                           std::string_view) {
  constexpr Module m = Module::format_pu;
  auto scope = FDS::Flow(kLayer, m, "Core.Show", [this, groupName, pos] {
    return M2(*this, groupName) + " pos=" + std::string(pos);
  });
  // No check for an open full-screen ad comes before this lookup; that rule covers the
  // interstitial, rewarded and app-open shows.
  IRectGroup* group = PU_GetGroup(groupName);
  if (group) {
    ApplyTrackingChannel(group, Channel::Popup);
    LogResolved(m, group);
    // Show gives no result here, so the log can say only that it was called, and the caller learns
    // nothing about success.
    group->Show(pos);
    LogCall(m, "IRectGroup.Show(pos)");
    return;
  }
  WarnMiss(m, kMissShowSkipped);
  NTS::ShowAdCoreResolveFail(Channel::Popup, TrackingReason::GroupMissing, NTS::PosTargetHint(pos));
}

void AdCoreBase::PU_HideAd(std::string_view groupName, std::string_view pos) {
  constexpr Module m = Module::format_pu;
  auto scope = FDS::Flow(kLayer, m, "Core.Hide", [this, groupName] { return M2(*this, groupName); });
  IRectGroup* group = PU_GetGroup(groupName);
  if (group) {
    ApplyTrackingChannel(group, Channel::Popup);
    LogResolved(m, group);
    // Hide takes no placement, so it acts on the group as a whole whichever pos was passed; pos
    // serves only the tracking hint when the group is missing.
    group->Hide();
    LogCall(m, kRectHideCall);
    return;
  }
  WarnMiss(m, kMissHide);
  NTS::HideAdCoreResolveFail(Channel::Popup, TrackingReason::GroupMissing, NTS::PosTargetHint(pos));
}

// Readiness of a pop-up is its group's loaded state, asked through IsLoaded and not through
// GetReady as for the full-screen formats.
bool AdCoreBase::PU_GetReady(std::string_view groupName) {
  IRectGroup* group = PU_GetGroup(groupName);
  return group && group->IsLoaded();
}

void AdCoreBase::PU_UpdatePos(std::string_view groupName, float xDp, float yDp, float w, float h) {
  constexpr Module m = Module::format_pu;
  auto scope = FDS::Flow(kLayer, m, "Core.UpdatePos", [this, groupName, xDp, yDp, w, h] {
    // The number pattern keeps at most three decimals and drops trailing zeros, so 12.5 is written
    // as 12.5. This rounding touches the log only; the group receives the full values.
    return engine::text::Format("core={0} group={1} xDp={2:0.###} yDp={3:0.###} wDp={4:0.###} hDp={5:0.###}",
                                AdCoreName(), groupName, xDp, yDp, w, h);
  });
  IRectGroup* group = PU_GetGroup(groupName);
  if (group) {
    LogResolved(m, group);
    group->Pu_UpdatePos(xDp, yDp, w, h);
    LogCall(m, "IRectGroup.Pu_UpdatePos(xDp,yDp,w,h)");
    return;
  }
  // A miss is only warned about. The placement is then not laid out, and no tracking event records
  // it.
  WarnMiss(m, kMissUpdatePos);
}

std::string AdCoreBase::PU_GetDebugInfo(std::string_view groupName) {
  constexpr Module m = Module::format_pu;
  auto scope = FDS::Flow(kLayer, m, "Core.GetDebugInfo", [this, groupName] { return M2(*this, groupName); });
  IRectGroup* group = PU_GetGroup(groupName);
  if (group) {
    LogResolved(m, group);
    return group->GetDebugInfo();
  }
  WarnMiss(m, kMissNull);
  return "[PU] Group null | groupName=" + std::string(groupName);
}

bool AdCoreBase::PU_TryGetTrackingIdentity(std::string_view groupName, GroupAdType& adType,
                                           std::string& identitySource) {
  // Both outputs are written even when the name has no group, so the returned bool has to be
  // tested before they are used.
  return TryResolveTrackingIdentity(PU_GetGroup(groupName), Channel::Popup, adType, identitySource);
}

// ---- Collapsible banner ----

void AdCoreBase::CL_Initialize() {
  constexpr Module m = Module::format_cl;
  auto scope = FDS::Flow(kLayer, m, "Core.Init", [this] { return M1(*this); });
  // One group serves the whole format, so the calls below take neither a name nor a slot.
  IRectGroup* group = CL_GetGroup();
  if (group) {
    ApplyTrackingChannel(group, Channel::Collap);
    LogResolved(m, group);
    group->Initialize();
    LogCall(m, kRectInitCall);
    return;
  }
  WarnMiss(m, kMissNull);
  NTS::RequestAdCoreResolveFail(Channel::Collap, TrackingReason::GroupMissing, {});
}

void AdCoreBase::CL_ShowAd() {
  constexpr Module m = Module::format_cl;
  auto scope = FDS::Flow(kLayer, m, "Core.Show", [this] { return M1(*this); });
  IRectGroup* group = CL_GetGroup();
  if (group) {
    ApplyTrackingChannel(group, Channel::Collap);
    LogResolved(m, group);
    // The position is empty because there is a single slot; a missing group is tracked under
    // CollapDefaultPos so that its event still has a placement.
    group->Show({});
    LogCall(m, "IRectGroup.Show()");
    return;
  }
  WarnMiss(m, kMissShowSkipped);
  NTS::ShowAdCoreResolveFail(Channel::Collap, TrackingReason::GroupMissing, NTS::PosTargetHint(NTS::CollapDefaultPos));
}

void AdCoreBase::CL_HideAd() {
  constexpr Module m = Module::format_cl;
  auto scope = FDS::Flow(kLayer, m, "Core.Hide", [this] { return M1(*this); });
  IRectGroup* group = CL_GetGroup();
  if (group) {
    ApplyTrackingChannel(group, Channel::Collap);
    LogResolved(m, group);
    group->Hide();
    LogCall(m, kRectHideCall);
    return;
  }
  WarnMiss(m, kMissHide);
  // Hiding has its own failure event, apart from the one for showing, though both carry the same
  // default position.
  NTS::HideAdCoreResolveFail(Channel::Collap, TrackingReason::GroupMissing, NTS::PosTargetHint(NTS::CollapDefaultPos));
}

// Tells whether the ad is loaded, not whether it is on screen; without a group the answer is
// false.
bool AdCoreBase::CL_IsLoaded() {
  IRectGroup* group = CL_GetGroup();
  return group && group->IsLoaded();
}

// Returns the group's own text unchanged, or a fixed text when there is none, so the caller gets a
// string to print either way.
std::string AdCoreBase::CL_GetDebugInfo() {
  constexpr Module m = Module::format_cl;
  auto scope = FDS::Flow(kLayer, m, "Core.GetDebugInfo", [this] { return M1(*this); });
  IRectGroup* group = CL_GetGroup();
  if (group) {
    LogResolved(m, group);
    return group->GetDebugInfo();
  }
  WarnMiss(m, kMissNull);
  return "[CL] Group null";
}

bool AdCoreBase::CL_TryGetTrackingIdentity(GroupAdType& adType, std::string& identitySource) {
  return TryResolveTrackingIdentity(CL_GetGroup(), Channel::Collap, adType, identitySource);
}

}  // namespace tarn
