/*
 * Adapts three concrete mediation managers to the IMediationManager interface and bundles their
 * factories and SDK start hooks into one AdCoreBackends value. A caller takes Default(), invokes a
 * factory with the mediation document, and then asks the resulting wrapper for groups by format. A
 * wrapper holds its manager by value, so the manager is destroyed together with it. Formats that a
 * wrapper does not override fall back to the interface's nullptr answers.
 */
#include "framework/ads/core/mediation_backends.h"

#include "framework/ads/core/configs.h"
#include "framework/ads/mediation/admob/admob_mediation_manager.h"
#include "framework/ads/mediation/max/max_mediation_manager.h"
#include "framework/ads/mediation/native/android_mediation_manager.h"

namespace tarn {

namespace {

// The AdMob manager behind the core's view of a back-end.
class AdmobMediation final : public IMediationManager {
 public:
  explicit AdmobMediation(const Configs& configs) : manager_(configs) {}

  IFSGroup* FA_GetGroup(std::string_view groupName) override { return manager_.FA_GetGroup(groupName); }
  IFSGroup* RW_Group() override { return manager_.RW_Group(); }
  IFSGroup* AO_Group() override { return manager_.AO_Group(); }
  IRectGroup* GetBNGroup(BannerPlacement placement) override { return manager_.GetBNGroup(placement); }
  // Pop-up groups and the collapsible banner are not overridden here, so requests for them get
  // nullptr from the interface defaults.
  IRectGroup* Mrec_Group() override { return manager_.Mrec_Group(); }

 private:
  Admob_MediationManager manager_;
};

// The native manager behind the core's view of a back-end: interstitials, the rewarded group, the
// full-bottom banner, pop-ups and the collapsible banner; no app-open ads.
class AndroidMediation final : public IMediationManager {
 public:
  explicit AndroidMediation(const Configs& configs) : manager_(configs) {}

  IFSGroup* FA_GetGroup(std::string_view groupName) override { return manager_.FA_GetGroup(groupName); }
  IFSGroup* RW_Group() override { return manager_.RW_Group(); }
  IFSGroup* AO_Group() override { return nullptr; }
  IRectGroup* GetBNGroup(BannerPlacement placement) override {
    // A request for a slot other than FullBottom gets nullptr, which a caller has to read as no
    // banner from this back-end.
    return placement == BannerPlacement::FullBottom ? manager_.BN_Group() : nullptr;
  }
  IRectGroup* PU_GetGroup(std::string_view groupName) override { return manager_.PU_GetGroup(groupName); }
  IRectGroup* CL_Group() override { return manager_.CL_Group(); }

 private:
  Android_MediationManager manager_;
};

// The MAX manager behind the core's view of a back-end.
class MaxMediation final : public IMediationManager {
 public:
  explicit MaxMediation(const Configs& configs) : manager_(configs) {}

  // The core builds its own MAX interstitial controller per group; the manager's is not offered.
  IFSGroup* FA_GetGroup(std::string_view) override { return nullptr; }
  IFSGroup* RW_Group() override { return manager_.RW_Group(); }
  IFSGroup* AO_Group() override { return manager_.AO_Group(); }
  IRectGroup* GetBNGroup(BannerPlacement placement) override { return manager_.GetBNGroup(placement); }
  IRectGroup* Mrec_Group() override { return manager_.Mrec_Group(); }

 private:
  Max_MediationManager manager_;
};

}  // namespace

// Building the bundle creates no manager and starts no SDK; that happens when the stored functions
// are called.
AdCoreBackends AdCoreBackends::Default() {
  AdCoreBackends backends;
  backends.admob = [](const Configs& configs) -> std::unique_ptr<IMediationManager> {
    return std::make_unique<AdmobMediation>(configs);
  };
  // The three hooks capture nothing and call static functions, so they work before a manager
  // exists and whichever manager instance is alive.
  backends.admobStart.isCallInit = [] { return Admob_MediationManager::IsCallInit(); };
  backends.admobStart.isInitComplete = [] { return Admob_MediationManager::IsInitComplete(); };
  backends.admobStart.initMediation = [] { Admob_MediationManager::InitMediation(); };
  backends.android = [](const Configs& configs) -> std::unique_ptr<IMediationManager> {
    return std::make_unique<AndroidMediation>(configs);
  };
  backends.max = [](const Configs& configs) -> std::unique_ptr<IMediationManager> {
    return std::make_unique<MaxMediation>(configs);
  };
  // Supplies the MAX interstitial that MaxMediation::FA_GetGroup withholds. Every call makes a
  // separate controller owned by the caller, even for the same unit id. An empty group name
  // becomes "max_interstitial", while "fa_main" is passed through unchanged.
  backends.createForceAdMaxGroup = [](const std::string& groupName,
                                      const std::string& maxUnitId) -> std::unique_ptr<IFSGroup> {
    return std::make_unique<Max_FAGroupController>(Max_FAInfo(maxUnitId), std::string(Tarn_ConstValue::adtype_fa),
                                                   groupName.empty() ? std::string("max_interstitial") : groupName,
                                                   std::string(Tarn_ConstValue::mediation_max));
  };
  backends.maxStart.isCallInit = [] { return Max_MediationManager::IsCallInit(); };
  backends.maxStart.isInitComplete = [] { return Max_MediationManager::IsInitComplete(); };
  backends.maxStart.initMediation = [] { Max_MediationManager::InitMediation(); };
  return backends;
}

}  // namespace tarn
