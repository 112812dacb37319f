/*
 * Turns the native records of one configuration into group controllers, all in the constructor,
 * and afterwards only looks them up. The rewarded, banner and collapsible groups are single and
 * built whatever their records hold. Interstitial and pop-up groups come in lists, one controller
 * per record in record order, and without records the list stays empty. Both lookups go through
 * one shared search by name, and the manager keeps ownership of what they return.
 */
#include "framework/ads/mediation/native/android_mediation_manager.h"

#include <string>
#include <utility>

#include "engine/text/format.h"
#include "framework/ads/api/ad_records.h"
#include "framework/ads/mediation/base/group_lookup.h"
#include "framework/ads/mediation/native/android_configs.h"
#include "framework/diagnostics/net_flow_debug_system.h"

namespace tarn {

namespace {

using FDS = NetFlowDebugSystem;
using engine::text::Format;
constexpr Layer kLayer = Layer::adcore;
constexpr Module kModule = Module::med_android;
// Has static storage, so the log lambdas use it without a capture. It is built during static
// initialisation, so no other file's static initialiser should construct a manager.
const std::string kMediation(Tarn_ConstValue::mediation_android);

}  // namespace

// configs is read during construction only and no reference to it is kept, so it may be a
// temporary that lives just through this call.
Android_MediationManager::Android_MediationManager(const IAndroid_Configs& configs) {
  FDS::Log(kLayer, kModule, "Constructor", [] { return std::string("create groups"); });

  FDS::Log(kLayer, kModule, TITLE_RW,
           [] { return std::string("create groupName=android_rewarded mediation=android_sdk format=Rewarded"); });
  rwGroup_ = std::make_unique<Android_RWGroupController>(configs.GetAndroidRWInfo(),
                                                         std::string(Tarn_ConstValue::adtype_rw),
                                                         std::string(GroupName_Rw), kMediation, 0);
  BuildFAGroups(configs);

  FDS::Log(kLayer, kModule, TITLE_BN,
           [] { return std::string("create groupName=android_banner mediation=android_sdk format=Banner"); });
  bnGroup_ = std::make_unique<Android_BNGroupController>(configs.GetAndroidBNInfo(),
                                                         std::string(Tarn_ConstValue::adtype_bn),
                                                         std::string(GroupName_Bn), kMediation);
  FDS::Log(kLayer, kModule, TITLE_CL,
           [] { return std::string("create groupName=android_collap mediation=android_sdk format=Collap"); });
  clGroup_ = std::make_unique<Android_CLGroupController>(configs.GetAndroidCLInfo(),
                                                         std::string(Tarn_ConstValue::adtype_cl),
                                                         std::string(GroupName_Cl), kMediation);
  BuildPUGroups(configs);
}

// Members are destroyed in reverse order of declaration, the pop-up groups first and the rewarded
// group last. Pointers from the getters and lookups end with them.
Android_MediationManager::~Android_MediationManager() = default;

void Android_MediationManager::BuildFAGroups(const IAndroid_Configs& configs) {
  std::vector<Android_FAInfo> infos = configs.GetAndroidFAInfo();
  FDS::Log(kLayer, kModule, TITLE_FA, [] { return std::string("init FA groups"); });
  if (infos.empty()) {
    FDS::Warn(kLayer, kModule, TITLE_FA, [] { return std::string("infos empty -> FA_Groups=Empty"); });
    return;
  }
  faGroups_.reserve(infos.size());
  for (std::size_t i = 0; i < infos.size(); ++i) {
    Android_FAInfo& info = infos[i];
    // Logged before the move below, because both lambdas read info.
    FDS::Log(kLayer, kModule, TITLE_FA,
             [&] { return Format("create[{0}] groupName={1} budget={2}", i, info.GroupName(), info.MaxShowCount()); },
             [&](FlowLogDetail& d) {
               d.AddKV("group", info.GroupName())
                   .AddKV("format", Tarn_ConstValue::adtype_fa)
                   .AddKV("mediation", kMediation)
                   .AddKV("id", info.Id());
             });
    // Budget and name are taken out first: the controller takes its record by value, and info must
    // not be read once it has been moved from. A record with a maximum of 3 shows gives a group
    // with budget 3.
    const std::int32_t budget = info.MaxShowCount();
    std::string groupName = info.GroupName();
    faGroups_.push_back(std::make_unique<Android_FAGroupController>(
        std::move(info), std::string(Tarn_ConstValue::adtype_fa), std::move(groupName), kMediation, budget));
  }
  FDS::Log(kLayer, kModule, TITLE_FA, [this] { return Format("done count={0}", faGroups_.size()); });
}

void Android_MediationManager::BuildPUGroups(const IAndroid_Configs& configs) {
  std::vector<Android_PUInfo> infos = configs.GetAndroidPUInfo();
  FDS::Log(kLayer, kModule, TITLE_PU, [] { return std::string("init PU groups"); });
  if (infos.empty()) {
    FDS::Warn(kLayer, kModule, TITLE_PU, [] { return std::string("infos empty -> PU_Group=Empty"); });
    return;
  }
  puGroups_.reserve(infos.size());
  for (std::size_t i = 0; i < infos.size(); ++i) {
    Android_PUInfo& info = infos[i];
    FDS::Log(kLayer, kModule, TITLE_PU, [&] { return Format("create[{0}] groupName={1}", i, info.GroupName()); },
             [](FlowLogDetail& d) { d.AddKV("format", Tarn_ConstValue::adtype_pu).AddKV("mediation", kMediation); });
    // Taken out before the move, as for the interstitial groups; pop-up groups have no budget to
    // pass.
    std::string groupName = info.GroupName();
    puGroups_.push_back(std::make_unique<Android_PUGroupController>(
        std::move(info), std::string(Tarn_ConstValue::adtype_pu), std::move(groupName), kMediation));
  }
  FDS::Log(kLayer, kModule, TITLE_PU, [this] { return Format("done count={0}", puGroups_.size()); });
}

// An empty list gets its own warning, ahead of the check for an empty name. Case counts: "MAIN"
// does not find "main". The pointer is borrowed and valid only while the manager lives.
IFSGroup* Android_MediationManager::FA_GetGroup(std::string_view groupName) const {
  return FindGroupByName(faGroups_, groupName, kLayer, kModule, "FA_GetGroup", "FA_Groups empty -> return null");
}

IRectGroup* Android_MediationManager::PU_GetGroup(std::string_view groupName) const {
  return FindGroupByName(puGroups_, groupName, kLayer, kModule, "PU_GetGroup", "PU_Group empty -> return null");
}

}  // namespace tarn
