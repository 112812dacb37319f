#pragma once
// Test support for the garage's screens and settings: a scratch asset folder with the four graphics
// presets, and the ad facade bound to a stand-in that records what is asked of it and refuses
// interstitials.

#include <string>
#include <vector>

#include "engine/render/light.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/garage/graphic_update.h"
#include "game/state/state_test_support.h"

namespace game::testing {

// Scratch assets and the recording ad facade.
class GarageAssetsTest : public CarStateTest {
 protected:
  void SetUp() override {
    CarStateTest::SetUp();
    WriteAsset("NetEventsHub", "NetEventsHub", engine::JsonTree::object());
    tarn::NetEventsHub* hub = tarn::NetHubLocator::Hub();
    ASSERT_NE(hub, nullptr);
    hub->FA_Show = [this](std::string_view pos, tarn::AdAction done) {
      ads.push_back("FA_Show " + std::string(pos));
      if (done) done();
      return false;
    };
    hub->RW_InitManually = [this] { ads.emplace_back("RW_InitManually"); };
    hub->BN_InitManually_Placement = [this](tarn::NetCallerBannerPlacement p) {
      ads.push_back("BN_InitManually " + std::to_string(static_cast<int>(p)));
    };
    hub->BN_ActivateView_Placement = [this](tarn::NetCallerBannerPlacement p) {
      ads.push_back("BN_ActivateView " + std::to_string(static_cast<int>(p)));
      return true;
    };
    hub->Mrec_InitManually = [this] { ads.emplace_back("Mrec_InitManually"); };
    hub->AR_InitManually = [this] { ads.emplace_back("AR_InitManually"); };
    hub->FA_InitManually = [this](std::string_view group) { ads.push_back("FA_InitManually " + std::string(group)); };
    hub->MarkBound("GarageAssetsTest");
  }

  // Level name, engine quality level, far clipping, shadows; deliberately not sorted by name.
  void WritePresets() {
    WritePreset("Ultra", 5, 1000.f, engine::LightShadows::Soft);
    WritePreset("Low", 0, 150.f, engine::LightShadows::None);
    WritePreset("High", 3, 700.f, engine::LightShadows::Soft);
    WritePreset("Medium", 1, 400.f, engine::LightShadows::Hard);
  }
  void WritePreset(const std::string& name, int quality, float farClip, engine::LightShadows shadows) {
    WriteAsset("qualitysettings/" + name, GraphicData::kAssetType,
               {{"QualityLevel", quality}, {"FarClipPlane", farClip}, {"LightShadows", static_cast<int>(shadows)}});
  }

  std::vector<std::string> ads;
};

}  // namespace game::testing
