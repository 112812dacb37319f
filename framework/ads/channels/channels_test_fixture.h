#pragma once
// Test fixture of the channel systems: the persistent ads root as the app builds it (the ads hub with
// the interstitial and rewarded channels) over a scripted core, driven through the facade, with the
// tracked event names and the flow-log lines collected.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/ads/api/net_event_system.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/channels/rewarded_system.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "framework/tracking/net_tracking_system.h"
#include "testsupport/engine_fixture.h"

namespace tarn::testing {

// The ads root over a scripted core, with what it tracked and logged.
class AdsChannelTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    trackedSub_ =
        NetTrackingSystem::OnTrackedRawEvent().Subscribe([this](const std::string& name) { tracked.push_back(name); });
  }

  // The root with its channels and hub; the hub binds the facade. Settings go on the channels before
  // they wake.
  void CreateRoot(bool breakAdAutoStart = false) {
    root = engine::GameObject::Create("AdsRoot");
    root->SetActive(false);
    fa = root->AddComponent<ForceAdSystem>();
    fa->breakAdAutoStart = breakAdAutoStart;
    rw = root->AddComponent<RewardedSystem>();
    hub = root->AddComponent<AdsLogic>();
    hub->FA_ManagerIns = fa;
    hub->RW_ManagerIns = rw;
    hub->adsCoreDefault = core.get();
    root->SetActive(true);
  }

  // Applies the document and starts mediation on the scripted core (the no-op core's place).
  void StartMediation(std::string_view adsConfig) {
    hub->InitAdsConfig(adsConfig);
    hub->InitMediation("");
    tracked.clear();
    log.Clear();
  }

  // Both steps with an interstitial group "fa_main" serving the placements given.
  FakeFSGroup& StartWithGroup(std::string_view adsConfig, const std::vector<std::string>& positions) {
    FakeFSGroup& group = core->AddFAGroup("fa_main", positions);
    CreateRoot();
    StartMediation(adsConfig);
    return group;
  }

  // Engine log lines containing the fragment.
  int CountLines(std::string_view fragment) const {
    const auto messages = log.Messages();
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [&](const std::string& m) {
      return m.find(fragment) != std::string::npos;
    }));
  }
  bool Tracked(std::string_view name) const { return std::find(tracked.begin(), tracked.end(), name) != tracked.end(); }

  std::unique_ptr<FakeAdCore> core = std::make_unique<FakeAdCore>();
  engine::GameObject* root = nullptr;
  ForceAdSystem* fa = nullptr;
  RewardedSystem* rw = nullptr;
  AdsLogic* hub = nullptr;
  std::vector<std::string> tracked;

 private:
  engine::Subscription trackedSub_;
};

}  // namespace tarn::testing
