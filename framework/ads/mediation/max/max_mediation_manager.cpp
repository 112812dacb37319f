/*
 * Builds the ten MAX ad groups from the configured units and starts the MAX SDK. The groups belong
 * to the manager object, while the start state is static and shared by the whole process, so
 * InitMediation works without an instance. An accepted start marks the call, subscribes to the
 * SDK's initialised event and only then starts the SDK; the event marks completion and runs the
 * caller's callback. Both flags are cleared when the engine resets its statics.
 */
#include "framework/ads/mediation/max/max_mediation_manager.h"

#include <atomic>
#include <utility>

#include "engine/core/statics.h"
#include "engine/text/format.h"
#include "framework/ads/api/ad_records.h"
#include "framework/diagnostics/net_flow_debug_system.h"
#include "platform/sdks.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::adcore;
constexpr Module kModule = Module::med_max;
const std::string kMediation(Tarn_ConstValue::mediation_max);

// Written on the SDK's thread, polled on the main thread.
struct StartState {
  // Set as soon as a start is accepted and left set after completion, so it blocks a second start
  // while the SDK is still working.
  std::atomic<bool> isCallInit{false};
  std::atomic<bool> isInitComplete{false};
};

// Created on first use and never deleted, so a late SDK event still finds it. The reset hook is
// registered inside the initialiser and hence once. It calls S() itself, which is valid only
// because it runs after the initialisation has finished.
StartState& S() {
  static StartState* state = [] {
    auto* s = new StartState();
    engine::Statics::OnReset("tarn.max_mediation_manager", [] {
      S().isCallInit = false;
      S().isInitComplete = false;
    });
    return s;
  }();
  return *state;
}

}  // namespace

Max_MediationManager::Max_MediationManager(const IMax_Configs& configs) {
  FDS::Log(kLayer, kModule, "Constructor", [] { return std::string("create groups"); }, [](FlowLogDetail& d) {
    d.AddKV("aoGroup", GroupName_Ao)
        .AddKV("faGroup", GroupName_Fa)
        .AddKV("rwGroup", GroupName_Rw)
        .AddKV("bnGroup", "max_banner_*")
        .AddKV("mrecGroup", GroupName_Mrec);
  });
  FDS::Log(kLayer, kModule, TITLE_AO,
           [] { return std::string("create groupName=max_appopen mediation=applovin_max_sdk format=AppOpen"); });
  aoGroup_ = std::make_unique<Max_AOGroupController>(configs.GetMaxAOInfo(), std::string(Tarn_ConstValue::adtype_ao),
                                                     std::string(GroupName_Ao), kMediation);
  FDS::Log(kLayer, kModule, TITLE_FA,
           [] { return std::string("create groupName=max_interstitial mediation=applovin_max_sdk format=Interstitial"); });
  faGroup_ = std::make_unique<Max_FAGroupController>(configs.GetMaxFAInfo(), std::string(Tarn_ConstValue::adtype_fa),
                                                     std::string(GroupName_Fa), kMediation);
  FDS::Log(kLayer, kModule, TITLE_RW,
           [] { return std::string("create groupName=max_rewarded mediation=applovin_max_sdk format=Rewarded"); });
  rwGroup_ = std::make_unique<Max_RWGroupController>(configs.GetMaxRWInfo(), std::string(Tarn_ConstValue::adtype_rw),
                                                     std::string(GroupName_Rw), kMediation);
  // Kept in a local so that the pointers FindBannerInfo returns into it stay valid throughout the
  // loop.
  const std::vector<Max_BNInfo> banners = configs.GetMaxBNInfos();
  // Slots are numbered 1 to 6 and stored at index 0 to 5; GetBNGroup subtracts the same 1. Every
  // slot gets a group, configured or not.
  for (int i = 0; i < 6; ++i) bnGroups_[i] = CreateBannerGroup(banners, static_cast<MaxRectPlacement>(i + 1));
  FDS::Log(kLayer, kModule, TITLE_MREC,
           [] { return std::string("create groupName=max_mrec mediation=applovin_max_sdk format=Mrec"); });
  mrecGroup_ = std::make_unique<Max_MrecGroupController>(configs.GetMaxMrecId(), std::string(Tarn_ConstValue::adtype_mrec),
                                                         std::string(GroupName_Mrec), kMediation);
}

Max_MediationManager::~Max_MediationManager() = default;

std::string_view Max_MediationManager::GetBannerGroupName(MaxRectPlacement placement) {
  switch (placement) {
    case MaxRectPlacement::FullTop: return "max_banner_full_top";
    case MaxRectPlacement::TopLeft: return "max_banner_top_left";
    case MaxRectPlacement::TopRight: return "max_banner_top_right";
    case MaxRectPlacement::BottomLeft: return "max_banner_bottom_left";
    case MaxRectPlacement::BottomRight: return "max_banner_bottom_right";
    // Covers FullBottom itself and any value that is not a banner slot, such as Mrec.
    default: return "max_banner_full_bottom";
  }
}

// The result points into infos, so it is valid only while that vector exists unchanged. If a slot
// is listed twice, the later record is ignored.
const Max_BNInfo* Max_MediationManager::FindBannerInfo(const std::vector<Max_BNInfo>& infos, MaxRectPlacement placement) {
  for (const Max_BNInfo& info : infos)
    if (info.Placement() == placement) return &info;
  return nullptr;
}

std::unique_ptr<Max_BNGroupController> Max_MediationManager::CreateBannerGroup(const std::vector<Max_BNInfo>& infos,
                                                                              MaxRectPlacement placement) {
  const Max_BNInfo* found = FindBannerInfo(infos, placement);
  // A slot without a record gets one with an empty id and its own placement, so its group pointer
  // is never null. The found record is copied, which leaves the caller's vector intact when info
  // is moved below.
  Max_BNInfo info = found ? *found : Max_BNInfo("", placement);
  const std::string name(GetBannerGroupName(placement));
  FDS::Log(kLayer, kModule, TITLE_BN, [&] {
    return Format("create groupName={0} placement={1} mediation={2} format={3}", name, ToString(placement), kMediation,
                  Tarn_ConstValue::adtype_bn);
  });
  return std::make_unique<Max_BNGroupController>(std::move(info), std::string(Tarn_ConstValue::adtype_bn), name,
                                                 kMediation);
}

Max_BNGroupController* Max_MediationManager::GetBNGroup(BannerPlacement placement) const {
  return GetBNGroup(ToMaxRectPlacement(placement));
}

Max_BNGroupController* Max_MediationManager::GetBNGroup(MaxRectPlacement placement) const {
  const int slot = static_cast<int>(placement);
  // Checked before indexing: a value of 0 would otherwise read bnGroups_[-1].
  if (slot < 1 || slot > 6) return nullptr;
  return bnGroups_[slot - 1].get();
}

// The two enums are one apart: 1 becomes 2 and 5 becomes 6. Anything outside 1 to 5 becomes
// FullBottom, so the result always names a banner slot and the GetBNGroup overload built on it
// finds a group.
MaxRectPlacement Max_MediationManager::ToMaxRectPlacement(BannerPlacement placement) {
  const int value = static_cast<int>(placement);
  if (value >= 1 && value <= 5) return static_cast<MaxRectPlacement>(value + 1);
  return MaxRectPlacement::FullBottom;
}

// The check and the later store of isCallInit are separate steps, so calls are expected from one
// thread.
void Max_MediationManager::InitMediation(std::function<void()> onComplete) {
  StartState& s = S();
  if (s.isInitComplete || s.isCallInit) {
    FDS::Log(kLayer, kModule, TITLE_INIT, [&s] {
      return Format("skip (IsInitComplete={0} IsCallInit={1})", s.isInitComplete.load(), s.isCallInit.load());
    });
    return;
  }
  auto scope = FDS::Flow(kLayer, kModule, TITLE_INIT, [] { return std::string("InitMediation"); });
  // Set before the SDK is touched, so a repeated call is turned away even while the start is still
  // pending.
  s.isCallInit = true;
  // Subscribed before InitializeSdk, so the event is not missed however soon the SDK raises it.
  platform::Sdks::Max().OnSdkInitializedEvent().Add(
      [onComplete = std::move(onComplete)](const platform::MaxSdkConfiguration*) {
        // Stored before the callback runs, so onComplete already sees IsInitComplete as true.
        S().isInitComplete = true;
        FDS::Log(kLayer, kModule, TITLE_INIT, [] { return std::string("complete (SDK initialized)"); });
        // Calling an empty std::function would throw, and the parameter defaults to an empty one.
        if (onComplete) onComplete();
      });
  FDS::Log(kLayer, kModule, TITLE_INIT, [] { return std::string("MAX.InitializeSdk()"); });
  platform::Sdks::Max().InitializeSdk({});
}

// True from the accepted call onwards, so it does not tell whether the SDK is ready;
// IsInitComplete does.
bool Max_MediationManager::IsCallInit() { return S().isCallInit; }
bool Max_MediationManager::IsInitComplete() { return S().isInitComplete; }

}  // namespace tarn
