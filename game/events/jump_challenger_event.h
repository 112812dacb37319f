#pragma once
// The jump challenge: a straight line of numbered jumps with obstacles, to be cleared up to the win
// checkpoint at its end before the timer runs out, touching no obstacle and not dropping under it.

#include <map>
#include <string>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/gradient.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/animation_curve.h"
#include "game/events/game_event_base.h"

namespace engine {
class BoxCollider;
class Renderer;
class Text;
}  // namespace engine

namespace game {

class CheckPointCollision;
class CheckPointTrigger;
struct EventPanelUI;

// One numbered jump with its movable obstacles.
class JumpChallengerObject : public engine::MonoBehaviour {
 public:
  // An obstacle's starting pose.
  struct ObstacleCache {
    engine::Vector3 Position;
    engine::Quaternion Rotation;
  };

  engine::Color Color = engine::Color::white();
  int Id = 0;  // from 1
  engine::WeakRef<CheckPointTrigger> Trigger;
  engine::WeakRef<engine::Text> IdTxt;
  std::vector<engine::WeakRef<engine::Renderer>> Renderers;
  std::vector<engine::WeakRef<engine::GameObject>> Obstacles;

  // Puts every obstacle back at rest where it started.
  void ReSetupObstacles();

 protected:
  void Start() override;

 private:
  std::map<engine::GameObject*, ObstacleCache> _obstacleCaches;
};

// The line of jumps, its losing zone and its win checkpoint.
class JumpChallengerEventBuilder : public EventBuilderBase {
 public:
  engine::Gradient RbgColor;  // colours along the line
  engine::WeakRef<engine::Transform> StartPoint;
  engine::WeakRef<engine::Transform> JumpParent;
  engine::WeakRef<engine::Transform> JumpPoint;
  std::string JumpChallengerObjectTemplate;  // authoring templates, by name
  std::string CheckPointEnd;
  engine::WeakRef<engine::BoxCollider> EndCollider;
  int JumpCount = 0;
  float JumpSpacing = 0.f;
  engine::WeakRef<CheckPointTrigger> WinCheckPoint;
  engine::AnimationCurve CurveObstacle;  // height profile of the jumps along the line
  std::vector<engine::WeakRef<JumpChallengerObject>> AllJumpObject;
  std::vector<engine::WeakRef<CheckPointTrigger>> AllTrigger;
  engine::Event<int> OnCarEnterCheckPoint;
  engine::Event<> OnEnterLose;
  engine::Event<> OnEnterWin;

  void Initialized() override;
  void Reset() override;
  engine::Transform* GetStartTransform() const override { return StartPoint.get(); }
  int GetFinishCheckPoint() const override { return static_cast<int>(AllJumpObject.size()); }

  // Course authoring: lays JumpCount jumps JumpSpacing apart along JumpPoint's X axis, sizes the
  // losing zone under the whole line and puts the win checkpoint level with the last jump. The
  // templates are copied only while authoring; in the running app the line is left without jumps
  // or win checkpoint.
  void GeneratorJumpPoint();
  // Course authoring: jump i of n stands at the win checkpoint's local height times the curve at i / n.
  void BakeCurveObstacle();

 private:
  engine::SubscriptionBag _triggers;
};

// Runs one jump challenge on its course.
class JumpChallengerEvent : public GameEventBase {
 public:
  static constexpr const char* kType = "JumpChallenger";

  void EventStart() override;
  void LeaveEvent() override;
  void RetryEvent() override;
  std::string GetEventType() const override { return kType; }
  void EventUpdate() override {}

  void CallBack_CarEnterCheckPoint(int index);
  void Callback_CarEnterWin();
  void Callback_CarEnterLose();
  void EventStartCountDown();
  void ReloadUI() override;
  void ToggleTriggerCollider(bool enabled);
  void ReSetupObstacles();

  int CurrentCheckPoint() const { return _currentCheckPoint; }
  float CurrentTime() const { return _currentTime; }
  bool IsComplete() const { return _isComplete; }
  bool IsLose() const { return _isLose; }
  bool TimerRunning() const { return _countDown.running(); }

 private:
  engine::Routine TimerRoutine();
  const EventPanelUI* Panel() const;
  int JumpCount() const;

  int _currentCheckPoint = 0;
  float _currentTime = 0.f;
  engine::Coroutine _countDown;
  bool _isComplete = false;
  bool _isLose = false;
  engine::WeakRef<JumpChallengerEventBuilder> _eventBuilder;
  engine::SubscriptionBag _course;
};

}  // namespace game
