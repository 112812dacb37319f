#include "framework/ads/core/mediation_backends.h"

#include "framework/ads/core/configs.h"
#include "framework/ads/mediation/admob/admob_mediation_manager.h"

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
  IRectGroup* Mrec_Group() override { return manager_.Mrec_Group(); }

 private:
  Admob_MediationManager manager_;
};

}  // namespace

AdCoreBackends AdCoreBackends::Default() {
  AdCoreBackends backends;
  backends.admob = [](const Configs& configs) -> std::unique_ptr<IMediationManager> {
    return std::make_unique<AdmobMediation>(configs);
  };
  backends.admobStart.isCallInit = [] { return Admob_MediationManager::IsCallInit(); };
  backends.admobStart.isInitComplete = [] { return Admob_MediationManager::IsInitComplete(); };
  backends.admobStart.initMediation = [] { Admob_MediationManager::InitMediation(); };
  return backends;
}

}  // namespace tarn
