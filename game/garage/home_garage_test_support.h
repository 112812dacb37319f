#pragma once
// Test support for the garage: the app's garage scene, car templates and catalogue, with the ad facade
// bound to a stand-in that refuses interstitials (their actions run at once), hands rewarded ads to
// the test and records analytics events.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/prefs/player_prefs.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/garage/garage_scene.h"
#include "game/garage/home_garage.h"
#include "game/save/user_tracking.h"
#include "game/state/car_templates.h"
#include "game/state/the_manager.h"
#include "game/ui/loading/loading_manager.h"
#include "game/ui/screens/screens_test_support.h"
#include "testsupport/engine_fixture.h"

namespace game::testing {

class GarageTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    tarn::NetEventsHub* hub = tarn::NetHubLocator::Hub();
    ASSERT_NE(hub, nullptr);
    hub->FA_Show = [this](std::string_view pos, tarn::AdAction done) {
      interstitials.emplace_back(pos);
      if (done) done();
      return false;
    };
    hub->RW_Show = [this](std::string_view pos, tarn::AdAction reward) {
      rewarded.emplace_back(pos);
      pendingReward = std::move(reward);
      return true;
    };
    hub->LogEvent = [this](std::string_view name) { events.emplace_back(name); };
    hub->LogEvent_Params = [this](std::string_view name, const tarn::AnalyticsParameters& parameters) {
      std::string line(name);
      for (const auto& p : parameters)
        if (const auto* text = std::get_if<std::string>(&p.value)) line += " " + p.name + "=" + *text;
      events.push_back(line);
    };
    hub->MarkBound("GarageTest");
    RegisterCarTemplates();
    RegisterGarageScene();
    LoadingManager::RegisterOverlayTemplates();
  }

  // A later launch: the first-run defaults and the first-car reveal are behind the player.
  static void LaterLaunch(const std::string& currentCar = "Car01") {
    engine::PlayerPrefs::SetInt("GameStatus", 1);
    engine::PlayerPrefs::SetString("CurrentCarID", currentCar);
    engine::PlayerPrefs::SetInt("Car01", 1);
    engine::PlayerPrefs::SetInt(currentCar, 1);
    UserTracking::CompleteTrackFirstUnlockCar();
    UserTracking::CompleteTrackFirstOpenGarage();
  }

  // Loads the garage scene and runs its first frame.
  void LoadGarage() {
    engine::SceneManager::LoadScene(kGarageScene);
    Step();
    ASSERT_NE(garage(), nullptr) << "the garage scene has its controller";
  }

  // The screens the garage opens, as stand-ins recording into the journal.
  void MakeScreens() {
    for (EUIName name : {EUIName::HOME, EUIName::GARAGE, EUIName::UNLOCK_CAR, EUIName::CUSTOMIZE,
                         EUIName::DAILY_LOGIN, EUIName::SETTING}) {
      // The scene's own screen of that name makes way for the stand-in.
      if (UIBase* sceneScreen = UIAnyWhere::Get(name)) UIAnyWhere::UnRegisterPopup(sceneScreen);
      MakeScreen(name, &journal);
    }
  }
  bool Opened(EUIName name) const {
    const std::string line = ToString(name) + ".OnUIOpen";
    for (const auto& entry : journal)
      if (entry == line) return true;
    return false;
  }
  // Finishes every pending screen show, as the animations would.
  void FinishShows() {
    for (auto [name, screen] : UIAnyWhere::allAvailableUIInGames())
      if (auto* animation = AnimationOf(screen)) animation->FinishShow();
  }

  static HomeGarage* garage() { return HomeGarage::Ins(); }
  // The indices of the showroom cars that are active.
  static std::vector<int> ActiveCars() {
    std::vector<int> out;
    const auto& cars = garage()->cars;
    for (int i = 0; i < static_cast<int>(cars.size()); ++i)
      if (cars[static_cast<std::size_t>(i)] && cars[static_cast<std::size_t>(i)]->activeSelf()) out.push_back(i);
    return out;
  }
  int Count(const std::vector<std::string>& list, const std::string& item) const {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
  }

  std::vector<std::string> interstitials;
  std::vector<std::string> rewarded;
  std::vector<std::string> events;
  tarn::AdAction pendingReward;
  Journal journal;
};

}  // namespace game::testing
