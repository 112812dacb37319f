/*
 * Gives a challenge event its identity, its timer and its HUD labels; concrete event classes
 * supply the type name, the panel and the rules. Initialized has to run first, because GetEventNo
 * reads the id it stores and ActiveEventPopup does nothing while no manager is bound.
 */
#include "game/events/game_event_base.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "game/events/game_event_manager.h"
#include "game/state/resources_warpper.h"

namespace game {

void GameEventBase::Initialized(GameEventManager* manager, std::string eventId) {
  _gameEventManager = manager;
  _eventId = std::move(eventId);
  if (const engine::Prefab* icon = ResourcesWarpper::GetGameEventIcon(GetEventType()))
    if (engine::GameObject* go = engine::Instantiate(icon, transform())) go->set_name(GetEventType() + "Icon");
}

void GameEventBase::ActiveEventPopup() {
  if (GameEventManager* manager = _gameEventManager.get()) manager->ActiveEventPopup(this);
}

// Strips the type and underscore from the id and parses the rest, which has to be a number to its
// last character: "TimeTrial_12" gives 12, "TimeTrial_1b" gives -1.
int GameEventBase::GetEventNo() const {
  std::string digits = _eventId;
  const std::string marker = GetEventType() + "_";
  for (std::size_t at = digits.find(marker); at != std::string::npos; at = digits.find(marker)) digits.erase(at, marker.size());
  int number = -1;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, number);
  if (ec != std::errc() || ptr != end || digits.empty()) return -1;
  return number;
}

// timeLeft refers to the caller's variable, so that variable has to outlive the routine. With no
// time left at the start, timeUp is called at once.
engine::Routine GameEventBase::CountDownTime(float& timeLeft, std::function<void()> timeUp) {
  while (timeLeft > 0.f) {
    timeLeft -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
    timeLeft = std::max(timeLeft, 0.f);
    ReloadUI();
  }
  if (timeUp) timeUp();
}

// 83.456 seconds reads "01:23:45"; a negative time reads as zero.
std::string GameEventBase::TimeLabel(float seconds) {
  const double t = std::max(0.0, static_cast<double>(seconds));
  const auto minutes = static_cast<long long>(std::floor(t / 60.0));
  const auto wholeSeconds = static_cast<long long>(std::floor(std::fmod(t, 60.0)));
  const auto hundredths = static_cast<long long>(std::floor(std::fmod(t * 100.0, 100.0)));
  return engine::text::Format("{0:00}:{1:00}:{2:00}", minutes, wholeSeconds, hundredths);
}

std::string GameEventBase::CheckPointLabel(int passed, int total) {
  return engine::text::Format("{0}<color=white>/{1}</color>", passed, total);
}

}  // namespace game
