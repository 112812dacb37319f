#pragma once
// The time trial: drive through a chain of checkpoints in order before the timer runs out.

#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/events/game_event_base.h"

namespace game {

class CheckPointTrigger;
struct EventPanelUI;

// The checkpoint chain of a time trial; the first point is the start.
class TimeTrialEventBuilder : public EventBuilderBase {
 public:
  std::string CheckPointSessionTemplate;  // authoring templates, by name
  std::string CheckPointEndTemplate;
  int CheckPointCount = 4;
  std::vector<engine::WeakRef<engine::GameObject>> Checkpoints;
  // The checkpoints to pass, in order; each carries a CheckPointTrigger, its first child is its marker.
  std::vector<engine::WeakRef<engine::GameObject>> CheckPointColliders;
  engine::Event<int> OnCarEnterCheckPoint;

  void Initialized() override;
  void Reset() override;
  engine::Transform* GetStartTransform() const override;
  int GetFinishCheckPoint() const override { return static_cast<int>(CheckPointColliders.size()); }

  // Course authoring: one point per knot of the path among the builder's children, then CheckPointCount
  // checkpoints spread over them (the last at the last knot), the start at knot 0. The checkpoint
  // templates are copied only while authoring; in the running app the points get no checkpoints.
  void GeneratorCheckPoint();

 private:
  void CallBackCarEnterCheckPoint(CheckPointTrigger* trigger);
  engine::SubscriptionBag _triggers;
};

// Runs one time trial on its course.
class TimeTrialEvent : public GameEventBase {
 public:
  static constexpr const char* kType = "TimeTrial";

  void EventStart() override;
  void LeaveEvent() override;
  void RetryEvent() override;
  std::string GetEventType() const override { return kType; }
  void EventUpdate() override;

  void CallBackCarEnterCheckPoint(int index);
  // The intro is over: the car may move and the timer runs.
  void EventStartCountDown();
  void ReloadUI() override;

  int CurrentCheckPoint() const { return _currentCheckPoint; }
  float CurrentTime() const { return _currentTime; }
  bool IsComplete() const { return _isComplete; }
  bool TimerRunning() const { return _countDown.running(); }

 private:
  engine::Routine TimerRoutine();
  void ShowMarker(int index, bool shown) const;
  const EventPanelUI* Panel() const;

  engine::WeakRef<TimeTrialEventBuilder> _eventBuilder;
  int _currentCheckPoint = 0;
  float _currentTime = 0.f;
  engine::Coroutine _countDown;
  bool _isComplete = false;
  engine::Subscription _checkPoints;
};

}  // namespace game
