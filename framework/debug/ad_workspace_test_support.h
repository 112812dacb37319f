#pragma once
// The ads side the debug workspaces read in tests: the ads hub with a recording fake in each channel
// slot (the facade's calls land there), the fake core as the hub chooses it, and real interstitial and
// pop-up channel systems over that core for the group lists; plus small builders of UI objects.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/ad_core_registry.h"
#include "framework/ads/api/ad_system_configs.h"
#include "framework/ads/channels/ads_logic.h"
#include "framework/ads/channels/force_ad_system.h"
#include "framework/ads/channels/popup_system.h"
#include "framework/ads/testing/ads_test_assets.h"
#include "framework/ads/testing/fake_ad_core.h"
#include "framework/ads/testing/fake_channels.h"
#include "testsupport/engine_fixture.h"

namespace tarn::testing {

// A button with an image and a "Label" text below it.
inline engine::Button* MakeButton(engine::Transform* parent, const std::string& name) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->AddComponent<engine::Image>();
  auto* button = go->AddComponent<engine::Button>();
  engine::GameObject::Create("Label", go->transform())->AddComponent<engine::Text>();
  return button;
}

inline engine::Text* MakeText(engine::Transform* parent, const std::string& name) {
  return engine::GameObject::Create(name, parent)->AddComponent<engine::Text>();
}

inline std::string LabelOf(const engine::Button* button) {
  const auto* text = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
  return text ? text->text() : "<no label>";
}

// The hub over recording fake channels, the fake core "fake_core" and readable channel systems.
class AdsWorkspaceFixture : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // A booted engine counts as a playing app; a test of the idle engine leaves it off.
    if (bootEngine) engine::Engine::Boot();
    AdCoreRegistry::RegisterKind<FakeAdCore>();
    assets.Write("Cores/fake core", "FakeAdCore");
    assets.WriteSettings(DebugPreset::Off, false, nlohmann::json::array({{{"core", "Cores/fake core"}}}));
  }

  FakeAdCore* Core() { return engine::Resources::Load<FakeAdCore>("Cores/fake core"); }

  template <class TFake>
  TFake* AddFake(engine::GameObject* root) {
    auto* fake = root->AddComponent<TFake>();
    fake->journal = &journal;
    return fake;
  }

  // The persistent root with the hub and a fake in every slot; the facade is bound once it wakes.
  AdsLogic* CreateHub() {
    engine::GameObject* root = engine::GameObject::Create("TARN_SETUP");
    root->SetActive(false);
    hub = root->AddComponent<AdsLogic>();
    hub->AL_ManagerIns = AddFake<FakeAppLaunchChannel>(root);
    hub->AR_ManagerIns = AddFake<FakeAppResumeChannel>(root);
    hub->FA_ManagerIns = AddFake<FakeForceAdChannel>(root);
    hub->RW_ManagerIns = AddFake<FakeRewardedChannel>(root);
    hub->BN_ManagerIns = AddFake<FakeBannerChannel>(root);
    mrec = AddFake<FakeMrecChannel>(root);
    hub->Mrec_ManagerIns = mrec;
    hub->PU_ManagerIns = AddFake<FakePopupChannel>(root);
    hub->CL_ManagerIns = AddFake<FakeCollapChannel>(root);
    root->SetActive(true);
    engine::GameObject* systems = engine::GameObject::Create("ReadSystems");
    faSystem = systems->AddComponent<ForceAdSystem>();
    puSystem = systems->AddComponent<PopUpSystem>();
    return hub;
  }

  // Applies the ads document, sets up the readable systems over the core and starts mediation, which
  // raises the core-ready event.
  void StartMediation(const std::string& adsJson) {
    hub->InitAdsConfig(adsJson);
    const auto document = AdsLogic::AdsConfigIns();
    faSystem->Setup(Core(), std::make_shared<const ForceAdChannelConfig>(document->forceAdChannel));
    puSystem->Setup(Core(), std::make_shared<const PopupChannelConfig>(document->popupChannel));
    hub->InitMediation("{}");
    journal.clear();
  }

  bool bootEngine = true;
  ScopedAssetFolder assets;
  ChannelJournal journal;
  AdsLogic* hub = nullptr;
  FakeMrecChannel* mrec = nullptr;
  ForceAdSystem* faSystem = nullptr;
  PopUpSystem* puSystem = nullptr;
};

}  // namespace tarn::testing
