#pragma once
// The two contracts of a challenge event: the event placed in the world, with its rewards and time
// limit, and the course it runs on (start point, checkpoints, jumps).

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class GameEventManager;

// A challenge event placed in the world; its id is its type, an underscore and its number.
class GameEventBase : public engine::MonoBehaviour {
 public:
  std::string EventIcon;  // sprite name
  std::string EventDisplayName;
  int LoseCash = 0;
  int WinCash = 0;
  int Time = 0;  // seconds

  virtual void EventStart() = 0;
  virtual void LeaveEvent() = 0;
  virtual void RetryEvent() = 0;
  // "TimeTrial" or "JumpChallenger".
  virtual std::string GetEventType() const = 0;
  virtual void EventUpdate() = 0;
  // Refreshes the event's HUD panel.
  virtual void ReloadUI() = 0;

  // Binds the event to its manager and gives it its id; creates the type's icon as a child.
  void Initialized(GameEventManager* manager, std::string eventId);
  // The car drove into the event's marker.
  void ActiveEventPopup();
  const std::string& EventId() const { return _eventId; }
  const std::string& GetEventId() const { return _eventId; }
  // The number after the type in the id; -1 when the id carries none (such an event is never shown).
  int GetEventNo() const;

  // The time left as "mm:ss:hh", every part floored so that it never reads 60 or 100.
  static std::string TimeLabel(float seconds);
  // The HUD's progress label, "{0}<color=white>/{1}</color>".
  static std::string CheckPointLabel(int passed, int total);

 protected:
  // The race timer: counts timeLeft down by each frame's game time, refreshing the panel, and calls
  // timeUp once when it has run out.
  engine::Routine CountDownTime(float& timeLeft, std::function<void()> timeUp);

  engine::WeakRef<GameEventManager> _gameEventManager;
  std::string _eventId;
};

// The course of one event, made from its template when the event starts.
class EventBuilderBase : public engine::MonoBehaviour {
 public:
  // Binds the course's triggers.
  virtual void Initialized() = 0;
  // Unbinds them.
  virtual void Reset() = 0;
  // Where the car is placed for the start.
  virtual engine::Transform* GetStartTransform() const = 0;
  // How many checkpoints complete the course.
  virtual int GetFinishCheckPoint() const = 0;
};

}  // namespace game
