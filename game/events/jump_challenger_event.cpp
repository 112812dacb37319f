/*
 * Builds and runs a course of numbered jumps that must be finished before a timer runs out.
 * Collider triggers fire into the builder, which turns them into three course events: jump
 * entered, lost and won. The running event subscribes to those, keeps the progress, time and loss
 * state, and reports the outcome through the manager's FinishEvent. EventStart resets that state
 * and wires the course, and the timer starts only from the callback given to the manager's
 * countdown. RetryEvent undoes the wiring and restores triggers and obstacles, so EventStart must
 * run again before jumps count.
 */
#include "game/events/jump_challenger_event.h"

#include <algorithm>

#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/common/master.h"
#include "game/events/check_point_trigger.h"
#include "game/events/game_event_manager.h"

namespace game {

// ---- One jump ----

void JumpChallengerObject::Start() {
  if (engine::Text* label = IdTxt.get()) label->set_text(engine::text::Format("{0}", Id));
  // The tint is set per renderer through a property block, under the same "_Color" key the tests
  // read back.
  engine::MaterialPropertyBlock tint;
  tint.SetColor("_Color", Color);
  for (const auto& ref : Renderers)
    if (engine::Renderer* renderer = ref.get()) renderer->SetPropertyBlock(tint);
  // These poses are the rest state for every later retry, so they must be taken before anything
  // can push the obstacles.
  _obstacleCaches.clear();
  for (const auto& ref : Obstacles)
    if (engine::GameObject* obstacle = ref.get())
      _obstacleCaches[obstacle] = {obstacle->transform()->position(), obstacle->transform()->rotation()};
}

void JumpChallengerObject::ReSetupObstacles() {
  for (const auto& ref : Obstacles) {
    engine::GameObject* obstacle = ref.get();
    auto cached = obstacle ? _obstacleCaches.find(obstacle) : _obstacleCaches.end();
    // An obstacle that is gone, or that had no pose recorded in Start, is left exactly as it is.
    if (cached == _obstacleCaches.end()) continue;
    // The body is stopped and moved while the obstacle is inactive, and switched on again only at
    // its old pose. Without zeroing both velocities, an obstacle that had been knocked away would
    // carry on sliding or spinning from its starting place.
    obstacle->SetActive(false);
    if (auto* body = obstacle->GetComponent<engine::Rigidbody>()) {
      body->set_velocity(engine::Vector3::zero());
      body->set_angularVelocity(engine::Vector3::zero());
    }
    obstacle->transform()->SetPositionAndRotation(cached->second.Position, cached->second.Rotation);
    obstacle->SetActive(true);
  }
}

// ---- Course ----

void JumpChallengerEventBuilder::Initialized() {
  // Dropping earlier subscriptions first keeps a second call from reporting every entry twice.
  _triggers.Clear();
  engine::WeakRef<JumpChallengerEventBuilder> self(this);
  // Obstacles and the losing zone share this one handler, so the event can't tell which of them
  // caused a loss. The weak reference turns a late trigger into a no-op once the course is gone.
  auto lose = [self] {
    if (JumpChallengerEventBuilder* builder = self.get()) builder->OnEnterLose.Invoke();
  };
  for (const auto& jumpRef : AllJumpObject) {
    JumpChallengerObject* jump = jumpRef.get();
    if (!jump) continue;
    if (CheckPointTrigger* trigger = jump->Trigger.get())
      _triggers += trigger->OnEnter.Subscribe([self](CheckPointTrigger* entered) {
        JumpChallengerEventBuilder* builder = self.get();
        if (!builder) return;
        // The reported index is the trigger's position in AllTrigger, not the jump's Id: the jump
        // labelled 3 normally reports 2. A trigger that is missing from the list reports nothing.
        const auto& all = builder->AllTrigger;
        for (std::size_t i = 0; i < all.size(); ++i)
          if (all[i].get() == entered) builder->OnCarEnterCheckPoint.Invoke(static_cast<int>(i));
      });
    for (const auto& obstacleRef : jump->Obstacles)
      if (engine::GameObject* obstacle = obstacleRef.get())
        if (auto* solid = obstacle->GetComponent<CheckPointCollision>())
          _triggers += solid->OnEnter.Subscribe([lose](CheckPointCollision*) { lose(); });
  }
  if (engine::BoxCollider* zone = EndCollider.get())
    if (auto* trigger = zone->gameObject()->GetComponent<CheckPointTrigger>())
      _triggers += trigger->OnEnter.Subscribe([lose](CheckPointTrigger*) { lose(); });
  if (CheckPointTrigger* win = WinCheckPoint.get())
    _triggers += win->OnEnter.Subscribe([self](CheckPointTrigger*) {
      if (JumpChallengerEventBuilder* builder = self.get()) builder->OnEnterWin.Invoke();
    });
}

void JumpChallengerEventBuilder::Reset() { _triggers.Clear(); }

void JumpChallengerEventBuilder::GeneratorJumpPoint() {
  AllJumpObject.clear();
  AllTrigger.clear();
  engine::Transform* parent = JumpParent.get();
  // The loop ends only because DestroyImmediate lowers childCount at once; a deferred destroy
  // would never let it finish. The previous win checkpoint is a child of the same parent, so it
  // goes too.
  if (parent)
    while (parent->childCount() > 0) engine::Object::DestroyImmediate(parent->GetChild(0)->gameObject());
  engine::Transform* line = JumpPoint.get();
  if (!line) return;
  // The offset is turned by JumpPoint's rotation, so rotating that one transform swings the whole
  // line around its position.
  auto along = [line](float distance) { return line->position() + line->TransformDirection({distance, 0.f, 0.f}); };
  const engine::Prefab* jumpTemplate = engine::Prefab::Find(JumpChallengerObjectTemplate);
  for (int i = 0; i < JumpCount; ++i) {
    engine::GameObject* made = tarn::TemplateUtility::InstantiateTemplate(jumpTemplate, parent);
    JumpChallengerObject* jump = made ? made->GetComponent<JumpChallengerObject>() : nullptr;
    // A failed copy leaves a gap instead of shifting the others. If the second of four fails, the
    // remaining Ids are 1, 3 and 4 while their list indices are 0, 1 and 2.
    if (!jump) continue;
    made->transform()->set_position(along(JumpSpacing * static_cast<float>(i + 1)));
    // With four jumps the gradient is sampled at 0, 0.25, 0.5 and 0.75, so its very end is not
    // used.
    jump->Color = RbgColor.Evaluate(static_cast<float>(i) / static_cast<float>(JumpCount));
    jump->Id = i + 1;
    AllJumpObject.emplace_back(jump);
    // An entry is added even when the jump has no trigger, which keeps both lists aligned index by
    // index.
    AllTrigger.emplace_back(jump->Trigger.get());
  }
  // The losing zone ends where the win checkpoint stands, so a loss after the win is still caught.
  const float length = JumpSpacing * static_cast<float>(JumpCount);
  if (engine::BoxCollider* zone = EndCollider.get()) {
    zone->size.x = length;
    // The box grows from its centre, so the centre moves by half the length to keep one end at the
    // collider's origin: 4 jumps spaced 10 apart give size 40 and centre 20.
    zone->center.x = length / 2.f;
  }
  engine::GameObject* win = tarn::TemplateUtility::InstantiateTemplate(engine::Prefab::Find(CheckPointEnd), parent);
  if (win) win->transform()->set_position(along(length));
  WinCheckPoint = win ? win->GetComponent<CheckPointTrigger>() : nullptr;
}

void JumpChallengerEventBuilder::BakeCurveObstacle() {
  // Without a win checkpoint (a line generated in the running app) there is no height to scale.
  const CheckPointTrigger* win = WinCheckPoint.get();
  if (!win) return;
  const float height = win->transform()->localPosition().y;
  const float n = static_cast<float>(AllJumpObject.size());
  for (std::size_t i = 0; i < AllJumpObject.size(); ++i)
    if (JumpChallengerObject* jump = AllJumpObject[i].get()) {
      engine::Vector3 p = jump->transform()->localPosition();
      // With a win height of 8 and four jumps, jump index 1 samples the curve at 0.25; a curve
      // value of 0.5 there puts it at y = 4. Only y changes. An empty list never reaches the
      // division.
      p.y = height * CurveObstacle.Evaluate(static_cast<float>(i) / n);
      jump->transform()->set_localPosition(p);
    }
}

// ---- Event ----

const EventPanelUI* JumpChallengerEvent::Panel() const {
  GameEventManager* manager = _gameEventManager.get();
  EventUIManager* ui = manager ? manager->GetEventUIManager() : nullptr;
  return ui ? &ui->EventJumpUI : nullptr;
}

int JumpChallengerEvent::JumpCount() const {
  JumpChallengerEventBuilder* course = _eventBuilder.get();
  return course ? course->GetFinishCheckPoint() : 0;
}

void JumpChallengerEvent::EventStart() {
  _isComplete = false;
  _isLose = false;
  _currentCheckPoint = 0;
  _currentTime = static_cast<float>(Time);
  GameEventManager* manager = _gameEventManager.get();
  // A course of another type gives null here; the run then has no subscriptions and a jump count
  // of 0.
  _eventBuilder = manager ? dynamic_cast<JumpChallengerEventBuilder*>(manager->GetEventBuilderBase()) : nullptr;
  _course.Clear();
  if (JumpChallengerEventBuilder* course = _eventBuilder.get()) {
    engine::WeakRef<JumpChallengerEvent> self(this);
    _course += course->OnCarEnterCheckPoint.Subscribe([self](int index) {
      if (JumpChallengerEvent* run = self.get()) run->CallBack_CarEnterCheckPoint(index);
    });
    _course += course->OnEnterLose.Subscribe([self] {
      if (JumpChallengerEvent* run = self.get()) run->Callback_CarEnterLose();
    });
    _course += course->OnEnterWin.Subscribe([self] {
      if (JumpChallengerEvent* run = self.get()) run->Callback_CarEnterWin();
    });
  }
  if (const EventPanelUI* panel = Panel()) panel->Toggle(true);
  if (manager) {
    engine::WeakRef<JumpChallengerEvent> self(this);
    // The weak reference matters because the callback may fire after this event has been
    // destroyed.
    manager->StartCountDown([self] {
      if (JumpChallengerEvent* run = self.get()) run->EventStartCountDown();
    });
  }
  ReloadUI();
}

void JumpChallengerEvent::EventStartCountDown() {
  GameEventManager::FreeCarConstraints();
  GameEventManager* manager = _gameEventManager.get();
  if (!manager) return;
  // Stopping the old routine first means two timers never run down the same _currentTime.
  manager->StopEventRoutine(_countDown);
  _countDown = manager->StartEventRoutine(TimerRoutine());
}

engine::Routine JumpChallengerEvent::TimerRoutine() {
  return CountDownTime(_currentTime, [this] {
    // A collision loss does not stop the countdown itself, so the timer can still expire
    // afterwards; the flag keeps that from finishing the event a second time.
    if (_isLose) return;
    _isLose = true;
    if (GameEventManager* manager = _gameEventManager.get()) manager->FinishEvent(false);
  });
}

void JumpChallengerEvent::CallBack_CarEnterCheckPoint(int index) {
  if (_isComplete) return;
  // Only the next expected jump counts. At progress 0, entering index 1 is logged but progress
  // stays 0, and entering index 0 twice counts once.
  if (index == _currentCheckPoint) ++_currentCheckPoint;
  tarn::NetCallerAPI::LogEvent(engine::text::Format("gp_event_play_{0}_{1}_{2}_{3}", GetEventType(), GetEventNo(), 0, index));
  // This only closes the jump count. The run goes on until the win checkpoint, a loss or the timer
  // ends it.
  if (_currentCheckPoint >= JumpCount()) _isComplete = true;
  ReloadUI();
}

void JumpChallengerEvent::Callback_CarEnterWin() {
  if (_isLose) return;
  ToggleTriggerCollider(false);
  if (GameEventManager* manager = _gameEventManager.get()) {
    // The timer is stopped before the win is reported, so it cannot expire afterwards and report a
    // loss.
    manager->StopEventRoutine(_countDown);
    manager->FinishEvent(true);
  }
}

void JumpChallengerEvent::Callback_CarEnterLose() {
  if (_isLose) return;
  ToggleTriggerCollider(false);
  // Set before FinishEvent, so any further loss or win trigger returns at the guard above.
  _isLose = true;
  if (GameEventManager* manager = _gameEventManager.get()) manager->FinishEvent(false);
}

void JumpChallengerEvent::ReloadUI() {
  const EventPanelUI* panel = Panel();
  if (!panel) return;
  if (engine::Text* label = panel->CheckPointText.get()) label->set_text(CheckPointLabel(_currentCheckPoint, JumpCount()));
  if (engine::Text* label = panel->TimeText.get()) label->set_text(TimeLabel(_currentTime));
}

// Switches only the triggers of the jumps; the win checkpoint, the losing zone and the obstacles
// are not touched.
void JumpChallengerEvent::ToggleTriggerCollider(bool enabled) {
  if (JumpChallengerEventBuilder* course = _eventBuilder.get())
    for (const auto& ref : course->AllJumpObject)
      if (JumpChallengerObject* jump = ref.get())
        if (CheckPointTrigger* trigger = jump->Trigger.get()) trigger->IsEnable = enabled;
}

void JumpChallengerEvent::ReSetupObstacles() {
  if (JumpChallengerEventBuilder* course = _eventBuilder.get())
    for (const auto& ref : course->AllJumpObject)
      if (JumpChallengerObject* jump = ref.get()) jump->ReSetupObstacles();
}

void JumpChallengerEvent::LeaveEvent() {
  if (GameEventManager* manager = _gameEventManager.get()) manager->StopEventRoutine(_countDown);
  if (const EventPanelUI* panel = Panel()) panel->Toggle(false);
}

void JumpChallengerEvent::RetryEvent() {
  if (GameEventManager* manager = _gameEventManager.get()) manager->StopEventRoutine(_countDown);
  // EventStart subscribes afresh, so the old connections are released here and nothing from the
  // course reaches the run in between.
  _course.Clear();
  ToggleTriggerCollider(true);
  ReSetupObstacles();
}

}  // namespace game
