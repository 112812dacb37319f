#pragma once
// Test support for the challenge events: the drive scene with its events, the analytics the events
// send, and short ways to reach the scene's event objects.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/event_systems.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_events_hub.h"
#include "game/drive/drive_test_support.h"
#include "game/events/check_point_trigger.h"
#include "game/events/event_popup.h"
#include "game/events/finish_event_gameplay.h"
#include "game/events/game_event_manager.h"
#include "game/events/jump_challenger_event.h"
#include "game/events/time_trial_event.h"
#include "game/state/game_manager.h"
#include "game/ui/loading/loading_manager.h"

namespace game::testing {

class EventsTest : public DriveTest {
 protected:
  static constexpr const char* kCanvas = "GameEventManager/Canvas";

  void SetUp() override {
    challengeOffers = true;
    DriveTest::SetUp();
    tarn::NetEventsHub* hub = tarn::NetHubLocator::Hub();
    hub->LogEvent = [this](std::string_view name) { analytics.emplace_back(name); };
    hub->LogEvent_Params = [this](std::string_view name, const tarn::AnalyticsParameters& parameters) {
      std::string line(name);
      for (const auto& p : parameters)
        if (const auto* text = std::get_if<std::string>(&p.value)) line += " " + p.name + "=" + *text;
      analytics.push_back(line);
    };
    LoadingManager::RegisterOverlayTemplates();
    if (!customConfig.empty()) {
      auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
      ASSERT_TRUE(gm->ApplyCustomConfig(customConfig));
    }
    LoadDrive();
    manager = GameEventManager::Ins();
    ASSERT_NE(manager, nullptr) << ::testing::PrintToString(log.Messages());
    popup = manager->GetEventPopup();
    ASSERT_NE(popup, nullptr);
  }

  GameEventBase* Event(const std::string& id) const {
    for (const auto& ref : manager->AllEventIngames())
      if (GameEventBase* e = ref.get(); e && e->EventId() == id) return e;
    return nullptr;
  }
  static std::string TextAt(const std::string& path) {
    engine::GameObject* go = At(path);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no text at " + path + ">";
  }
  static void Tap(const std::string& path) {
    ASSERT_NE(At(path), nullptr) << path;
    ASSERT_GT(engine::ExecuteEvents::PointerClick(At(path), {}), 0) << path;
  }
  // Runs frames until the condition holds, for at most that many seconds of real time.
  template <class F>
  bool RunUntil(F condition, double seconds = 30.0) {
    const float end = engine::Time::realtimeSinceStartup() + static_cast<float>(seconds);
    while (!condition()) {
      if (engine::Time::realtimeSinceStartup() > end) return false;
      Step();
    }
    return true;
  }
  // Starts the event as an accepted offer does and runs its intro until its timer runs.
  template <class E>
  E* StartAndRunIntro(const std::string& id) {
    auto* e = dynamic_cast<E*>(Event(id));
    EXPECT_NE(e, nullptr) << id;
    if (!e) return nullptr;
    manager->EventStart(e);
    EXPECT_TRUE(RunUntil([e] { return e->TimerRunning(); })) << "the intro ends and the timer starts";
    return e;
  }
  bool ResultOpen() const {
    FinishEventGameplay* screen = manager->_finishEventGameplay.get();
    return screen && screen->IsOpen();
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& a : analytics) n += a == line;
    return n;
  }

  // The remote "custom_config" the game manager holds when the drive loads; none when empty.
  std::string customConfig;
  std::vector<std::string> analytics;
  GameEventManager* manager = nullptr;
  EventPopup* popup = nullptr;
};

}  // namespace game::testing
