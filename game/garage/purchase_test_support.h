#pragma once
// Test support for the garage's purchase panels and daily login: the app's garage scene on its own
// catalogue, with the ad facade bound to a stand-in that refuses interstitials at once and hands
// rewarded ads to the test, and the local clock at a fixed date.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_file.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/garage/garage_scene.h"
#include "game/garage/home_garage.h"
#include "game/save/game_stats.h"
#include "game/save/user_tracking.h"
#include "game/state/car_templates.h"
#include "game/ui/loading/loading_manager.h"
#include "testsupport/engine_fixture.h"

namespace game::testing {

class GarageSceneTest : public testsupport::EngineTest {
 protected:
  // 2026-12-29 10:00 local time (the zone is UTC).
  static constexpr std::int64_t kMorning = 1798538400000;
  static constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;

  void SetUp() override {
    engine::WallClock::SetVirtual(kMorning, 0);
    tarn::NetEventsHub* hub = tarn::NetHubLocator::Hub();
    ASSERT_NE(hub, nullptr);
    hub->FA_Show = [this](std::string_view pos, tarn::AdAction done) {
      ads.push_back("FA " + std::string(pos));
      if (done) done();  // refused: the action runs at once
      return false;
    };
    hub->RW_Show = [this](std::string_view pos, tarn::AdAction reward) {
      ads.push_back("RW " + std::string(pos));
      pendingRewards.push_back(std::move(reward));
      return true;
    };
    hub->Mrec_UpdatePos_TargetObj = [this](engine::GameObject* target, engine::Camera*) {
      ads.push_back("Mrec_UpdatePos " + (target ? target->name() : std::string("none")));
    };
    hub->Mrec_ActivateView = [this] {
      ads.push_back("Mrec_ActivateView");
      return true;
    };
    hub->Mrec_Hide = [this] { ads.push_back("Mrec_Hide"); };
    hub->LogEvent = [](std::string_view) {};
    hub->LogEvent_Params = [](std::string_view, const tarn::AnalyticsParameters&) {};
    hub->MarkBound("GarageSceneTest");
    RegisterCarTemplates();
    LoadingManager::RegisterOverlayTemplates();
    engine::SceneComponents::RegisterEngineTypes();
    RegisterGarageScene();
    // A later launch: the first-car reveal has played.
    UserTracking::CompleteTrackFirstUnlockCar();
  }

  // Loads the garage and runs it past its first screen.
  void LoadGarage() {
    engine::SceneManager::LoadScene(kGarageScene);
    RunFor(0.5);
    ASSERT_NE(HomeGarage::Ins(), nullptr) << "the garage scene builds its controller";
  }

  static HomeGarage* Garage() { return HomeGarage::Ins(); }
  static engine::GameObject* At(const std::string& path) { return engine::GameObject::FindByPath(path); }
  static bool Active(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  static std::string TextAt(const std::string& path) {
    engine::GameObject* go = At(path);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no text at " + path + ">";
  }
  void Tap(const std::string& path) {
    ASSERT_GT(engine::ExecuteEvents::PointerClick(At(path), {}), 0) << path;
    Step();
  }
  // Earns the oldest rewarded ad still open.
  void Reward() {
    ASSERT_FALSE(pendingRewards.empty()) << "a rewarded ad was asked for";
    tarn::AdAction reward = std::move(pendingRewards.front());
    pendingRewards.pop_front();
    if (reward) reward();
    Step();
  }
  // Closes the oldest rewarded ad before its reward.
  void CloseAdEarly() {
    ASSERT_FALSE(pendingRewards.empty()) << "a rewarded ad was asked for";
    pendingRewards.pop_front();
    Step();
  }

  static void ShowCar(const std::string& carId) {
    const int order = GameStats::Ins()->GetCarIndexById(carId);
    ASSERT_GE(order, 0) << carId;
    Garage()->UpdateShowingCar(order);
  }
  static bool Owned(const std::string& carId) { return engine::PlayerPrefs::GetInt(carId) == 1; }
  static void OwnEveryCarBut(const std::string& carId) {
    for (const auto& car : GameStats::Ins()->ListCarProperties)
      if (car.carID != carId) engine::PlayerPrefs::SetInt(car.carID, 1);
  }

  std::vector<std::string> ads;
  std::deque<tarn::AdAction> pendingRewards;
};

}  // namespace game::testing
