#pragma once
// Test fixture of the app-open and banner channels: the persistent ads root with the launch, resume
// and banner channels beside the ads hub, over a scripted core that owns an app-open group for each
// app-open channel and a banner group per slot; remote configuration reads as fetched unless a test
// says otherwise.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/app_launch_system.h"
#include "framework/ads/channels/app_resume_system.h"
#include "framework/ads/channels/banner_system.h"
#include "framework/ads/channels/channels_test_fixture.h"
#include "framework/ads/testing/fake_ad_core.h"

namespace tarn::testing {

// The ads root with the app-open and banner channels.
class AppOpenBannerTest : public AdsChannelTest {
 protected:
  void SetUp() override {
    AdsChannelTest::SetUp();
    core->alGroup = &alGroup;
    core->arGroup = &arGroup;
    for (BannerPlacement slot : BannerSystem::ManagedPlacements) {
      FakeGroupIdentity identity;
      identity.name = "bn_" + BannerSystem::PlacementName(slot);
      identity.id = identity.name + "_unit";
      identity.adtype = std::string(Tarn_ConstValue::adtype_bn);
      identity.trackingAdType = GroupAdType::Banner;
      auto group = std::make_unique<FakeRectGroup>(identity);
      group->loaded = false;
      core->bnGroups[slot] = group.get();
      bnGroups[slot] = std::move(group);
    }
  }

  // The root as the app builds it; the switches go on the channels before they wake. The resume
  // channel hears the app's running state while it wakes (the first return of the run).
  void CreateAppOpenRoot(bool launchIgnoreAd = false, bool resumeIgnoreAd = false) {
    root = engine::GameObject::Create("AdsRoot");
    root->SetActive(false);
    ar = root->AddComponent<AppResumeSystem>();
    ar->IgnoreAd = resumeIgnoreAd;
    al = root->AddComponent<AppLaunchSystem>();
    al->IgnoreAd = launchIgnoreAd;
    bn = root->AddComponent<BannerSystem>();
    hub = root->AddComponent<AdsLogic>();
    hub->AR_ManagerIns = ar;
    hub->AL_ManagerIns = al;
    hub->BN_ManagerIns = bn;
    hub->adsCoreDefault = core.get();
    root->SetActive(true);
    SetRemoteConfigFetched(true);
  }

  // Whether remote configuration reads as fetched.
  void SetRemoteConfigFetched(bool fetched) {
    remoteConfigFetched_ = fetched;
    AppResumeSystem::set_RemoteConfigReadyQuery([this] { return remoteConfigFetched_; });
  }

  FakeRectGroup& Banner(BannerPlacement slot) { return *bnGroups.at(slot); }

  static FakeGroupIdentity AppOpenIdentity(const std::string& name) {
    FakeGroupIdentity identity;
    identity.name = name;
    identity.id = name + "_unit";
    identity.adtype = std::string(Tarn_ConstValue::adtype_ao);
    identity.trackingAdType = GroupAdType::AppOpen;
    return identity;
  }

  FakeFSGroup alGroup{AppOpenIdentity("ao_launch")};
  FakeFSGroup arGroup{AppOpenIdentity("ao_resume")};
  std::map<BannerPlacement, std::unique_ptr<FakeRectGroup>> bnGroups;
  AppLaunchSystem* al = nullptr;
  AppResumeSystem* ar = nullptr;
  BannerSystem* bn = nullptr;

 private:
  bool remoteConfigFetched_ = true;
};

}  // namespace tarn::testing
