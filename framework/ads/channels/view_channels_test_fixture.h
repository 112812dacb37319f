#pragma once
// Test fixture of the view channels (MREC, native pop-up, collapsible banner): the persistent ads root
// with the hub and those three channels in their slots over a scripted core, so setup and the core's
// readiness event come the way the app delivers them.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/channels_test_fixture.h"
#include "framework/ads/channels/collap_system.h"
#include "framework/ads/channels/mrec_system.h"
#include "framework/ads/channels/popup_system.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "framework/tracking/net_tracking_system.h"

namespace tarn::testing {

// A scripted core that also records which placements the pop-up lookups were asked for.
class PopupLookupCore : public FakeAdCore {
 public:
  std::string PU_GroupByPos(std::string_view pos) override {
    calls.push_back("PU_GroupByPos:" + std::string(pos));
    return FakeAdCore::PU_GroupByPos(pos);
  }
};

// A view group whose load-state query fails, as a misbehaving back-end's might.
class ThrowingRectGroup : public FakeRectGroup {
 public:
  using FakeRectGroup::FakeRectGroup;
  bool IsLoaded() const override { throw std::runtime_error("IsLoaded failed"); }
  engine::Vector2 Mrec_GetSize() const override { throw std::runtime_error("Mrec_GetSize failed"); }
};

// The ads root with the three view channels.
class ViewChannelsTest : public AdsChannelTest {
 protected:
  ViewChannelsTest() { core = std::make_unique<PopupLookupCore>(); }

  // The channels wake (and subscribe) before the hub is told about them, as a scene builds them.
  void CreateViewRoot() {
    root = engine::GameObject::Create("AdsRoot");
    root->SetActive(false);
    mrec = root->AddComponent<MrecSystem>();
    pu = root->AddComponent<PopUpSystem>();
    cl = root->AddComponent<CollapSystem>();
    hub = root->AddComponent<AdsLogic>();
    hub->Mrec_ManagerIns = mrec;
    hub->PU_ManagerIns = pu;
    hub->CL_ManagerIns = cl;
    hub->adsCoreDefault = core.get();
    root->SetActive(true);
  }

  // Root, document and mediation, keeping what setup and the readiness event logged and tracked.
  void StartKeepingTrace(std::string_view adsConfig) {
    CreateViewRoot();
    tracked.clear();
    log.Clear();
    hub->InitAdsConfig(adsConfig);
    hub->InitMediation("");
  }

  // Root, document and mediation, then a clean trace.
  void Start(std::string_view adsConfig) {
    CreateViewRoot();
    StartMediation(adsConfig);
  }

  // The tracked names of one channel: those starting "ad_sy_" and its token.
  std::vector<std::string> TrackedOf(std::string_view channelToken) const {
    const std::string prefix = "ad_sy_" + std::string(channelToken);
    std::vector<std::string> out;
    for (const std::string& name : tracked)
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    return out;
  }

  const std::vector<std::string>& CoreCalls() const { return core->calls; }

  MrecSystem* mrec = nullptr;
  PopUpSystem* pu = nullptr;
  CollapSystem* cl = nullptr;
};

}  // namespace tarn::testing
