#pragma once
// Test support for the drive: the app's own drive scene, car templates and catalogue, with the ad
// facade bound to a stand-in that refuses interstitials and hands rewarded ads to the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/event_systems.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/drive/drive_scene.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_controller.h"
#include "game/events/event_popup.h"
#include "game/events/game_event_manager.h"
#include "game/garage/iar_popup.h"
#include "game/state/car_templates.h"
#include "game/state/the_manager.h"
#include "testsupport/engine_fixture.h"

namespace game::testing {

class DriveTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    tarn::NetEventsHub* hub = tarn::NetHubLocator::Hub();
    ASSERT_NE(hub, nullptr);
    hub->FA_Show = [this](std::string_view pos, tarn::AdAction done) {
      interstitials.emplace_back(pos);
      if (done) done();  // refused: the action runs at once
      return false;
    };
    hub->RW_Show = [this](std::string_view pos, tarn::AdAction reward) {
      rewarded.emplace_back(pos);
      pendingReward = std::move(reward);
      return true;
    };
    hub->MarkBound("DriveTest");
    RegisterCarTemplates();
    RegisterDriveScene();
  }

  // Loads the drive scene and runs its first frame.
  void LoadDrive() {
    engine::SceneManager::LoadScene(kDriveScene);
    Step();
    ASSERT_NE(car(), nullptr) << "the drive scene builds the car";
    // The rating prompt stops the game at every drive start; tests of the drive answer it at once.
    if (!keepRatePrompt) AnswerRatePrompt();
    // The challenge offer comes after 20 s of game time without one; free-roam tests drive without it.
    if (!challengeOffers)
      if (GameEventManager* events = GameEventManager::Ins())
        if (EventPopup* popup = events->GetEventPopup()) popup->autoEventTime = std::numeric_limits<int>::max();
  }
  // Closes the rating prompt the drive opened at its start.
  static void AnswerRatePrompt() {
    if (auto* prompt = dynamic_cast<IARPopup*>(PopupAnyWhere::Get(EPopupName::RATE)); prompt && prompt->IsOpen())
      prompt->Hide();
  }
  static VehicleController* car() { return TheManager::vehicle_controller.get(); }
  static engine::GameObject* At(const std::string& path) { return engine::GameObject::FindByPath(path); }
  void Press(const std::string& path) { ASSERT_GT(engine::ExecuteEvents::PointerDown(At(path), {}), 0) << path; }
  void Release(const std::string& path) { ASSERT_GT(engine::ExecuteEvents::PointerUp(At(path), {}), 0) << path; }
  // Runs frames until that many fixed steps have passed.
  void FixedSteps(int n) {
    const float target = engine::Time::fixedTime() + (static_cast<float>(n) - 0.5f) * engine::Time::fixedDeltaTime();
    while (engine::Time::fixedTime() < target) Step();
  }

  // Whether an audio source started that clip since the test began.
  bool Heard(const std::string& clip) const { return std::find(heard.begin(), heard.end(), clip) != heard.end(); }

  static constexpr const char* kControls = "Canvas/HUD/Controls";
  bool challengeOffers = false;
  bool keepRatePrompt = false;
  std::vector<std::string> interstitials;
  std::vector<std::string> rewarded;
  tarn::AdAction pendingReward;
  // The clips audio sources started, in order.
  std::vector<std::string> heard;

 private:
  engine::Subscription hearing_ = engine::AudioSource::played().Subscribe(
      [this](const engine::AudioSource& source) { heard.push_back(source.clip()->name()); });
};

// The drive loaded and settled, with its controller at hand.
class DriveControllerTest : public DriveTest {
 protected:
  void SetUp() override {
    DriveTest::SetUp();
    LoadDrive();
    FixedSteps(60);  // the car settles on its wheels
    menu = MenuController::Ins();
    ASSERT_NE(menu, nullptr);
  }
  static bool Shown(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeSelf();
  }
  MenuController* menu = nullptr;
};

}  // namespace game::testing
