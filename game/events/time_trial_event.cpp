/*
 * Lays out checkpoints along a spline and runs a timed drive through them in order. The builder
 * matches an entered trigger to its place in CheckPointColliders and passes that index to the
 * event, which advances only on the expected one, moves the visible marker along and finishes when
 * the last is reached. The timer ends the run as a failure, and _isComplete is shared by both
 * endings so that only the first one counts. While the run is open, EventUpdate compares the car's
 * heading with the next checkpoint and switches the wrong-way sign.
 */
#include "game/events/time_trial_event.h"

#include <algorithm>
#include <cmath>

#include "engine/core/prefab.h"
#include "engine/core/spline_container.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/common/master.h"
#include "game/events/check_point_trigger.h"
#include "game/events/game_event_manager.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

// Degrees between two directions; 0 when either is too short to have one.
float AngleBetween(engine::Vector3 a, engine::Vector3 b) {
  const float length = a.magnitude() * b.magnitude();
  if (length < 1e-10f) return 0.f;
  // Rounding can push the quotient slightly past 1 for parallel vectors, and acos would then
  // return NaN; the clamp keeps it at 0 degrees.
  return std::acos(std::clamp(engine::Vector3::Dot(a, b) / length, -1.f, 1.f)) * engine::Mathf::Rad2Deg;
}

}  // namespace

// ---- Course ----

void TimeTrialEventBuilder::Initialized() {
  // Clearing first lets the course be set up again without doubled reports.
  _triggers.Clear();
  engine::WeakRef<TimeTrialEventBuilder> self(this);
  for (const auto& ref : CheckPointColliders)
    if (engine::GameObject* go = ref.get())
      if (auto* trigger = go->GetComponent<CheckPointTrigger>())
        _triggers += trigger->OnEnter.Subscribe([self](CheckPointTrigger* entered) {
          if (TimeTrialEventBuilder* builder = self.get()) builder->CallBackCarEnterCheckPoint(entered);
        });
}

void TimeTrialEventBuilder::Reset() { _triggers.Clear(); }

engine::Transform* TimeTrialEventBuilder::GetStartTransform() const {
  // The car starts at the point made from the first knot, which carries no checkpoint collider; an
  // empty course has no start.
  engine::GameObject* start = Checkpoints.empty() ? nullptr : Checkpoints.front().get();
  return start ? start->transform() : nullptr;
}

void TimeTrialEventBuilder::GeneratorCheckPoint() {
  // Colliders are children of the knot points, so destroying a point takes its collider along. The
  // null check then skips those entries in the second list, and both lists are cleared only after
  // their objects are gone.
  for (const auto* list : {&Checkpoints, &CheckPointColliders})
    for (const auto& ref : *list)
      if (engine::GameObject* go = ref.get()) engine::Object::DestroyImmediate(go);
  CheckPointColliders.clear();
  Checkpoints.clear();
  const auto* path = GetComponentInChildren<engine::SplineContainer>(true);
  if (!path) return;
  const engine::Vector3 origin = path->transform()->position();
  for (std::size_t k = 0; k < path->knots.size(); ++k) {
    engine::GameObject* point = engine::GameObject::Create(engine::text::Format("Checkpoint {0}", k), transform());
    // Knots are stored relative to the path object, so its position is added to get a world
    // position.
    point->transform()->set_position(path->knots[k] + origin);
    Checkpoints.emplace_back(point);
  }
  // Knot 0 is the start; a chain needs at least one knot after it.
  const std::size_t knots = Checkpoints.size();
  if (knots < 2) return;
  auto place = [this](const std::string& templateName, std::size_t knot) {
    engine::GameObject* made = tarn::TemplateUtility::InstantiateTemplate(engine::Prefab::Find(templateName),
                                                                          Checkpoints[knot]->transform());
    // The order of these calls is the order in which checkpoints must be driven, since the list
    // index is what the event compares. A template that can't be copied adds no entry, and later
    // checkpoints move down by one.
    if (made) CheckPointColliders.emplace_back(made);
  };
  place(CheckPointSessionTemplate, 1);
  if (CheckPointCount >= 3) {
    // The integer step spreads the middle checkpoints. With 10 knots and a count of 5 the step is
    // 2, so they stand at knots 3, 5 and 7; with the first at 1 and the end at 9 that makes five.
    const std::size_t step = knots / static_cast<std::size_t>(CheckPointCount);
    for (int j = 1; j <= CheckPointCount - 2; ++j) place(CheckPointSessionTemplate, static_cast<std::size_t>(j) * step + 1);
  }
  place(CheckPointEndTemplate, knots - 1);
}

void TimeTrialEventBuilder::CallBackCarEnterCheckPoint(CheckPointTrigger* trigger) {
  if (!trigger) return;
  // The trigger is identified by its game object, and one that is not in the list is ignored.
  for (std::size_t i = 0; i < CheckPointColliders.size(); ++i)
    if (CheckPointColliders[i].get() == trigger->gameObject()) {
      OnCarEnterCheckPoint.Invoke(static_cast<int>(i));
      return;
    }
}

// ---- Event ----

const EventPanelUI* TimeTrialEvent::Panel() const {
  GameEventManager* manager = _gameEventManager.get();
  EventUIManager* ui = manager ? manager->GetEventUIManager() : nullptr;
  return ui ? &ui->EventTimeTrialUI : nullptr;
}

// The marker is the checkpoint's first child, so the prefab's child order matters. Indices out of
// range and checkpoints without children are ignored.
void TimeTrialEvent::ShowMarker(int index, bool shown) const {
  TimeTrialEventBuilder* course = _eventBuilder.get();
  if (!course || index < 0 || index >= static_cast<int>(course->CheckPointColliders.size())) return;
  engine::GameObject* checkpoint = course->CheckPointColliders[static_cast<std::size_t>(index)].get();
  if (checkpoint && checkpoint->transform()->childCount() > 0)
    checkpoint->transform()->GetChild(0)->gameObject()->SetActive(shown);
}

void TimeTrialEvent::EventStart() {
  _isComplete = false;
  _currentCheckPoint = 0;
  _currentTime = static_cast<float>(Time);
  GameEventManager* manager = _gameEventManager.get();
  _eventBuilder = manager ? dynamic_cast<TimeTrialEventBuilder*>(manager->GetEventBuilderBase()) : nullptr;
  if (TimeTrialEventBuilder* course = _eventBuilder.get()) {
    engine::WeakRef<TimeTrialEvent> self(this);
    _checkPoints = course->OnCarEnterCheckPoint.Subscribe([self](int index) {
      if (TimeTrialEvent* run = self.get()) run->CallBackCarEnterCheckPoint(index);
    });
    // All markers start hidden; the first appears only when the countdown callback runs, together
    // with the timer.
    for (int i = 0; i < course->GetFinishCheckPoint(); ++i) ShowMarker(i, false);
  }
  if (const EventPanelUI* panel = Panel()) panel->Toggle(true);
  ReloadUI();
  if (manager) {
    engine::WeakRef<TimeTrialEvent> self(this);
    manager->StartCountDown([self] {
      if (TimeTrialEvent* run = self.get()) run->EventStartCountDown();
    });
  }
}

void TimeTrialEvent::EventStartCountDown() {
  GameEventManager::FreeCarConstraints();
  GameEventManager* manager = _gameEventManager.get();
  if (!manager) return;
  // Any earlier timer is stopped before its handle is overwritten, as it could not be stopped
  // through _countDown afterwards.
  manager->StopEventRoutine(_countDown);
  _countDown = manager->StartEventRoutine(TimerRoutine());
  ShowMarker(_currentCheckPoint, true);
}

engine::Routine TimeTrialEvent::TimerRoutine() {
  return CountDownTime(_currentTime, [this] {
    // Running out of time also sets this flag, so it means the run is over, not that it was won. A
    // checkpoint reached later can't finish the event again.
    _isComplete = true;
    if (GameEventManager* manager = _gameEventManager.get()) manager->FinishEvent(false);
  });
}

void TimeTrialEvent::CallBackCarEnterCheckPoint(int index) {
  TimeTrialEventBuilder* course = _eventBuilder.get();
  const int count = course ? course->GetFinishCheckPoint() : 0;
  // Driving through a later or already passed checkpoint changes no progress or marker. With
  // progress 1, only index 1 advances it to 2.
  if (index == _currentCheckPoint && index < count) {
    ShowMarker(index, false);
    ++_currentCheckPoint;
    if (_currentCheckPoint < count) ShowMarker(_currentCheckPoint, true);
  }
  if (_currentCheckPoint >= count && !_isComplete) {
    // Set before FinishEvent, so neither a repeated entry nor EventUpdate treats the run as still
    // open.
    _isComplete = true;
    GameEventManager* manager = _gameEventManager.get();
    if (manager) manager->FinishEvent(true);
    if (manager) manager->StopEventRoutine(_countDown);
  }
  ReloadUI();
  // Every entry is logged, including those out of order, so the log can hold more entries than the
  // progress shows.
  tarn::NetCallerAPI::LogEvent(engine::text::Format("gp_event_play_{0}_{1}_{2}_{3}", GetEventType(), GetEventNo(), 0, index));
}

void TimeTrialEvent::EventUpdate() {
  if (_isComplete) return;
  GameEventManager* manager = _gameEventManager.get();
  TimeTrialEventBuilder* course = _eventBuilder.get();
  engine::GameObject* car = TheManager::carObject();
  // The progress equals the count once the last checkpoint is passed, so this check also keeps the
  // lookup below inside the list.
  if (!manager || !course || !car || _currentCheckPoint >= course->GetFinishCheckPoint()) return;
  engine::GameObject* target = course->CheckPointColliders[static_cast<std::size_t>(_currentCheckPoint)].get();
  if (!target) return;
  const engine::Vector3 forward = car->transform()->forward();
  const engine::Vector3 toTarget = target->transform()->position() - car->transform()->position();
  const float angle = AngleBetween(forward, toTarget);
  // The sign shows when the target lies behind the car. Facing +Z with the target at offset (3, 0,
  // -4), the cosine is -4/5, about 143 degrees, so it is on; a target exactly to the side gives 90
  // and leaves it off.
  if (engine::GameObject* wrongWay = manager->WrongWayParent()) wrongWay->SetActive(angle > 90.f);
}

void TimeTrialEvent::ReloadUI() {
  const EventPanelUI* panel = Panel();
  if (!panel) return;
  TimeTrialEventBuilder* course = _eventBuilder.get();
  if (engine::Text* label = panel->CheckPointText.get())
    label->set_text(CheckPointLabel(_currentCheckPoint, course ? course->GetFinishCheckPoint() : 0));
  if (engine::Text* label = panel->TimeText.get()) label->set_text(TimeLabel(_currentTime));
}

void TimeTrialEvent::LeaveEvent() {
  if (GameEventManager* manager = _gameEventManager.get()) manager->StopEventRoutine(_countDown);
  if (const EventPanelUI* panel = Panel()) panel->Toggle(false);
  if (GameEventManager* manager = _gameEventManager.get())
    if (engine::GameObject* wrongWay = manager->WrongWayParent()) wrongWay->SetActive(false);
}

void TimeTrialEvent::RetryEvent() {
  if (GameEventManager* manager = _gameEventManager.get()) manager->StopEventRoutine(_countDown);
  // EventStart connects again on the next attempt; keeping this connection as well could count one
  // entry twice.
  _checkPoints.Disconnect();
}

}  // namespace game
