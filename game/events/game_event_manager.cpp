/*
 * Runs one challenge event from EventStart to LeaveEvent or ResetEvent; a set _currentGameEvent is
 * what marks an event as running. EventStart saves the car's pose and the camera mask before it
 * changes the world, and EndEvent with RestoreFreeRoam undoes those changes, so a new change in
 * the one needs its counterpart in the others. The longer scenes are coroutines whose handles are
 * kept in members, so that a retry, leave or claim can stop them halfway. FinishEvent leads
 * through the spin to the result screen, and ResetEvent writes a win to the save.
 */
#include "game/events/game_event_manager.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "game/drive/car_collision.h"
#include "game/drive/game_play_manager.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/drive/video_camera_manager.h"
#include "game/events/check_point_trigger.h"
#include "game/events/event_popup.h"
#include "game/events/finish_event_gameplay.h"
#include "game/events/game_event_base.h"
#include "game/save/user_event.h"
#include "game/state/resources_warpper.h"
#include "game/state/the_manager.h"
#include "game/garage/game_pause.h"
#include "game/ui/loading/loading_manager.h"
#include "game/ui/tween_animation/tween_animation_base.h"
#include "game/ui/widgets/vector_utils.h"

namespace game {

namespace {

using EVideoOption = VideoGroup::EVideoOption;
constexpr const char* kEventCountKey = "event_count";
constexpr float kSpinSeconds = 0.75f;
constexpr float kSpinDegrees = 145.f;

// The lambda takes unsigned char because std::tolower is undefined for negative char values other
// than EOF.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

engine::Rigidbody* CarBody() {
  VehicleController* car = TheManager::vehicle_controller.get();
  return car ? car->rigid.get() : nullptr;
}

engine::Camera* DrivingCamera() {
  VehicleCamera* rig = TheManager::vehicle_camera();
  return rig ? rig->cam.get() : nullptr;
}

// Hides by alpha and raycast blocking and leaves the object itself active, so a hidden group
// neither shows nor catches taps.
void SetGroup(engine::CanvasGroup* group, bool shown) {
  if (!group) return;
  group->set_alpha(shown ? 1.f : 0.f);
  group->set_blocksRaycasts(shown);
}

void ShowTween(const GameEventManager::TweenRef& tween) {
  if (auto* t = tween.get()) t->Show();
}

void HideSplash() {
  // The overlay is up only when the event was accepted through the offer.
  if (LoadingManager::Get(std::string(LoadingConst::SPLASH))) LoadingManager::HideLoading(std::string(LoadingConst::SPLASH));
}

// This setting belongs to the physics world and not to the event, so RestoreFreeRoam has to switch
// it back. If either layer has no valid number, nothing changes.
void IgnoreTraffic(bool ignore) {
  const int vehicle = engine::LayerMask::NameToLayer("Vehicle");
  const int traffic = engine::LayerMask::NameToLayer("Traffic AI");
  if (vehicle >= 0 && traffic >= 0) engine::Physics::IgnoreLayerCollision(vehicle, traffic, ignore);
}

void SetCarDamage(bool on) {
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->useDamage = on;
}

void ResetInputs() {
  if (MenuController* menu = MenuController::Ins()) menu->ResetCarInputs();
}

}  // namespace

void GameEventManager::Awake() {
  if (!ins_) ins_ = this;
}

// Only the instance that holds the slot clears it; destroying a second manager leaves the first
// one reachable through Ins.
void GameEventManager::OnDestroy() {
  if (ins_.get() == this) ins_ = nullptr;
}

void GameEventManager::Start() {
  _eventPopup = GetComponent<EventPopup>();
  _eventUIManager = GetComponent<EventUIManager>();
  BuildEvents();
}

engine::Transform* GameEventManager::EventsParent() const {
  return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

void GameEventManager::BuildEvents() {
  engine::Transform* parent = EventsParent();
  for (const engine::Prefab* asset : ResourcesWarpper::GetAllGameEvent()) {
    engine::GameObject* go = engine::Instantiate(asset, parent ? parent : transform());
    if (!go) continue;
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so a bare name is taken whole.
    // "Events/TimeTrial_0" would give "TimeTrial_0".
    std::string id = asset->name().substr(asset->name().rfind('/') + 1);
    go->set_name(id);
    auto* gameEvent = go->GetComponent<GameEventBase>();
    if (!gameEvent) {
      engine::Debug::LogError([&] { return "[GameEventManager] The event asset \"" + id + "\" has no event"; });
      engine::Object::Destroy(go);
      continue;
    }
    // The id is moved away here, so its uses as object name and in the error text have to come
    // before.
    gameEvent->Initialized(this, std::move(id));
    _allEventIngames.emplace_back(gameEvent);
  }
  RefreshEventVisibility();
}

// With 0 stored for TimeTrial, TimeTrial_0 is active and TimeTrial_1 is not; once the stored
// number is 1, it is the other way round. Call it again after a stored number changes.
void GameEventManager::RefreshEventVisibility() {
  for (const auto& ref : _allEventIngames)
    if (GameEventBase* gameEvent = ref.get())
      gameEvent->gameObject()->SetActive(UserEvent::GetEventNo(gameEvent->GetEventType()) == gameEvent->GetEventNo());
}

// _currentGameEvent is set from EventStart until the event has ended, so EventUpdate also runs
// during the intro and the finish, not just while the timer counts.
void GameEventManager::Update() {
  if (GameEventBase* gameEvent = _currentGameEvent.get()) gameEvent->EventUpdate();
}

void GameEventManager::ActiveEventPopup(GameEventBase* gameEvent) {
  // An offer from a marker drops the wish to return to the old position, so a later leave or a
  // claimed loss puts the car at the scene's main start point.
  _teleportOldPosition = false;
  EventPopup* popup = _eventPopup.get();
  if (!popup || !gameEvent) return;
  popup->ActivateEventTriggerParent(gameEvent, false);
  if (popup->event_IsActive && popup->SelectedGameEvent() == gameEvent) popup->RestartCountDown();
}

void GameEventManager::EventStart(GameEventBase* gameEvent) {
  if (!gameEvent || _currentGameEvent) return;
  // The course is made and checked before anything in the world is changed, so a failure here
  // leaves free roam as it was and no event running.
  const engine::Prefab* course = ResourcesWarpper::GetEventBuilder(gameEvent->EventId());
  engine::GameObject* courseObject = course ? engine::Instantiate(course) : nullptr;
  EventBuilderBase* builder = courseObject ? courseObject->GetComponent<EventBuilderBase>() : nullptr;
  if (!builder) {
    // Every event needs a course of its own name; without one the event cannot start.
    engine::Debug::LogError([&] { return "[GameEventManager] No course for the event \"" + gameEvent->EventId() + "\""; });
    if (courseObject) engine::Object::Destroy(courseObject);
    return;
  }
  _currentGameEvent = gameEvent;
  _eventBuilderBase = builder;
  _finished = false;

  if (engine::GameObject* car = TheManager::carObject()) {
    // The pose has to be taken before TeleportCar moves the car to the course; it is where a
    // claimed win puts the car back.
    _cachePosition = car->transform()->position();
    _cacheRotation = car->transform()->rotation();
  }
  if (engine::Camera* camera = DrivingCamera()) {
    // The guard at the top keeps a running event from getting here a second time, which would save
    // the event's own mask as the one to restore.
    _cullingMask = camera->cullingMask;
    camera->cullingMask = _startEventTargetLayers;
  }
  SetCarDamage(false);
  IgnoreTraffic(true);
  if (MenuController* menu = MenuController::Ins()) {
    menu->ResetCarInputs();
    menu->ChangeToTPSCamera();
  }
  ToggleParentWayPoint(false);
  if (engine::Transform* start = builder->GetStartTransform()) TeleportCar(start->position(), start->rotation());
  SetActiveGold(false);
  // The running event's object sits under this parent too and goes inactive with it. Its updates
  // and routines therefore come from the manager, through Update and StartEventRoutine.
  SetActiveEventsParent(false);

  // _eventBuilderBase is already set, so the event can reach its course through
  // GetEventBuilderBase from here on.
  gameEvent->EventStart();
  builder->Initialized();

  if (engine::Text* name = _eventNameTxt.get()) name->set_text(gameEvent->EventDisplayName);
  if (engine::Text* description = _eventDescriptionTxt.get())
    description->set_text("FINISH WHEN COMPLETING " + std::to_string(builder->GetFinishCheckPoint()) + " CHECK POINTS");

  // The number stored before the start names this run: with 4 stored, the start is logged as 4 and
  // 5 is stored. FinishEvent subtracts one to log the same 4.
  const int count = engine::PlayerPrefs::GetInt(kEventCountKey, 0);
  tarn::NetCallerAPI::LogEvent("gamestep_startchallenge_" + std::to_string(count),
                               {{"value", Lower(gameEvent->GetEventType())}});
  engine::PlayerPrefs::SetInt(kEventCountKey, engine::AddSaturated(count, 1));
}

void GameEventManager::StartCountDown(std::function<void()> complete) {
  StopCoroutine(_countDownRoutine);
  _countDownRoutine = StartCoroutine(IECountDownStart(std::move(complete)));
}

void GameEventManager::CountDownGameStart(std::function<void()> complete) { StartCountDown(std::move(complete)); }

// Takes the handle by reference and empties it, so that stopping the same routine twice does
// nothing the second time.
void GameEventManager::StopEventRoutine(engine::Coroutine& routine) {
  if (routine) StopCoroutine(routine);
  routine = {};
}

// Shows the info panel, then the cooldown figures one after another, and calls complete at the
// very end. complete is taken by value, so the coroutine keeps its own copy over the waits, where
// a reference could dangle.
engine::Routine GameEventManager::IECountDownStart(std::function<void()> complete) {
  SetDrivingCameraEnabled(false);
  ShowTween(_infoTweenAnimation);
  ToggleParentGamePlay(false);
  VideoCameraManager* video = _videoCameraManager.get();
  if (video && video->HasVideo(EVideoOption::VIEW, 3)) co_await video->Play(EVideoOption::VIEW, 3, 0.5f, false, false);
  if (auto* info = _infoTweenAnimation.get()) info->Hide();
  for (std::size_t i = 0; i < _cooldowns.size(); ++i) {
    ShowTween(_cooldowns[i]);
    const int path = static_cast<int>(i);
    video = _videoCameraManager.get();
    const bool hasShot = video && video->HasVideo(EVideoOption::START, path);
    // The last figure's shot ends where the driving camera stands, so the view meets that camera
    // when it is switched on again. With three figures, 0 and 1 play their shots unchanged and 2
    // gets the new end point, with the HUD already back.
    if (i + 1 == _cooldowns.size()) {
      if (engine::Camera* camera = DrivingCamera(); camera && hasShot)
        video->SetEndPathPosition(EVideoOption::START, path, camera->transform()->position());
      ToggleParentGamePlay(true);
      if (hasShot) co_await video->Play(EVideoOption::START, path, 1.f, true, false);
    } else if (hasShot) {
      co_await video->Play(EVideoOption::START, path, 0.65f, false, false);
    }
    // A figure without a shot stays for one second; without this wait it would be shown and hidden
    // in the same frame.
    if (!hasShot) co_await engine::WaitForSeconds{1.f};
    if (auto* figure = _cooldowns[i].get()) figure->gameObject()->SetActive(false);
  }
  // Needed when _cooldowns is empty: the loop then never runs, and the HUD hidden above would stay
  // hidden.
  ToggleParentGamePlay(true);
  SetDrivingCameraEnabled(true);
  ShowTween(_goAnimation);
  if (complete) complete();
}

void GameEventManager::FinishEvent(bool success) {
  // One outcome per run: a loss reported after a win (an obstacle touched while the car spins to a
  // stop) or a second report of either is ignored.
  if (!_currentGameEvent || _finished) return;
  _finished = true;
  _eventComplete = success;
  _finishTimeScale = engine::Time::timeScale();
  StopCoroutine(_videoFinishEvent);
  _videoFinishEvent = StartCoroutine(IEVideoRotationCarFinish());
  const int count = engine::PlayerPrefs::GetInt(kEventCountKey, 0);
  tarn::NetCallerAPI::LogEvent("gamestep_endchallenge_" + std::to_string(count - 1),
                               {{"value", success ? "True" : "False"}});
}

// Stages the finish in a fixed order: HUD and inputs off, a short pause, the spin in drift mode, a
// full stop, one more second, then the result screen. RetryEvent and EndEvent can stop it at any
// wait, which is why they also reset drift mode and the constraints.
engine::Routine GameEventManager::IEVideoRotationCarFinish() {
  ToggleParentGamePlay(false);
  ResetInputs();
  // The finish spins and stops the car itself, as a teleport would place it: no score run of the
  // player's, before the spin or during it.
  if (MenuController* menu = MenuController::Ins()) menu->OnCarTeleported();
  co_await engine::WaitForSeconds{0.1f};
  TheManager::driftMode = true;
  if (VehicleController* car = TheManager::vehicle_controller.get()) {
    car->gasInput = 0.f;
    car->brakeInput = 1.f;
    if (engine::Rigidbody* body = car->rigid.get())
      body->constraints = static_cast<engine::RigidbodyConstraints>(
          VectorUtils::ConvertDirectionRightRoConstraint(car->transform()->right()));
  }
  // The spin has its own handle because it is a routine of its own; whoever cuts the finish short
  // stops both.
  _rotationRoutine = StartCoroutine(IERotationAndDeceleration());
  co_await _rotationRoutine;
  TheManager::driftMode = false;
  if (VehicleController* car = TheManager::vehicle_controller.get()) {
    car->speed = 0.f;
    car->gasInput = 0.f;
    car->brakeInput = 0.f;
    // The spin takes away only the velocity the car had when it began, so what the physics added
    // meanwhile is cleared here. Y stays free, which lets the car settle on the ground.
    if (engine::Rigidbody* body = car->rigid.get()) {
      body->set_velocity(engine::Vector3::zero());
      body->set_angularVelocity(engine::Vector3::zero());
      body->constraints = engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionZ;
    }
  }
  if (MenuController* menu = MenuController::Ins()) menu->OnCarTeleported();
  co_await engine::WaitForSeconds{1.f};
  // The camera loop has no end of its own after a win; it runs behind the result screen until a
  // retry or EndEvent stops it.
  if (_eventComplete) _videoDollyLoopRoutine = StartCoroutine(IEEndEventVideoDolly());
  if (FinishEventGameplay* screen = _finishEventGameplay.get()) screen->FinishedGame(_eventComplete, _currentGameEvent.get());
}

engine::Routine GameEventManager::IERotationAndDeceleration() {
  engine::Rigidbody* body = CarBody();
  if (!body) co_return;
  // The body can be destroyed between two fixed steps, so it is held weakly and fetched again
  // after each wait.
  engine::WeakRef<engine::Rigidbody> bodyRef(body);
  const engine::Vector3 velocity = body->velocity();
  const engine::Vector3 angular = body->angularVelocity();
  float remaining = kSpinSeconds;
  while (remaining > 0.f) {
    co_await engine::WaitForFixedUpdate{};
    body = bodyRef.get();
    if (!body) co_return;
    const float step = engine::Time::fixedDeltaTime();
    // The part of the whole spin that falls to one step. With a step of 0.02 s it is about 0.027:
    // the car turns by about 3.9 degrees and, from 20 units per second, loses about 0.53. The loop
    // then takes 38 steps, as 0.75 / 0.02 is 37.5, and turns the car by about 147 degrees.
    const float share = step / kSpinSeconds;
    // Subtracts a fixed share of the starting velocity, so the car slows evenly; scaling the
    // current velocity would make it fade out ever more slowly.
    body->set_velocity(body->velocity() - velocity * share);
    body->set_angularVelocity(body->angularVelocity() - angular * share);
    engine::Vector3 euler = body->rotation().eulerAngles();
    euler.y += kSpinDegrees * share;
    body->MoveRotation(engine::Quaternion::Euler(euler));
    remaining -= step;
  }
}

engine::Routine GameEventManager::IEEndEventVideoDolly() {
  SetDrivingCameraEnabled(false);
  int index = 0;
  while (true) {
    VideoCameraManager* video = _videoCameraManager.get();
    if (!video || !video->HasVideo(EVideoOption::END, 0)) co_return;
    // A missing collision component counts as grounded, since the wait below would otherwise never
    // end.
    auto grounded = [] {
      CarCollision* collision = TheManager::carCollision.get();
      return !collision || collision->grounded;
    };
    co_await engine::WaitUntil(grounded);
    video = _videoCameraManager.get();
    if (!video) co_return;
    co_await video->Play(EVideoOption::END, index, 0.65f, true, false);
    // Goes through the END paths in order and starts over after the last: with paths 0, 1 and 2
    // the order is 0, 1, 2, 0. Path 0 is checked at the top of each round.
    ++index;
    video = _videoCameraManager.get();
    if (!video || !video->HasVideo(EVideoOption::END, index)) index = 0;
    // Gives up the frame at least once per round, so the endless loop cannot hang the game if the
    // waits above finish at once.
    co_await engine::NextFrame{};
  }
}

// Starts the same run over on the course that already stands, keeping the pose and camera mask
// saved by EventStart. The routines are stopped before the car is moved, so that an old spin or
// count-down cannot act on the new run.
void GameEventManager::RetryEvent() {
  GameEventBase* gameEvent = _currentGameEvent.get();
  if (!gameEvent) return;
  ClosePauseMenuNoInterAds();
  StopEventRoutine(_countDownRoutine);
  StopEventRoutine(_rotationRoutine);
  StopEventRoutine(_videoDollyLoopRoutine);
  if (_videoFinishEvent) {
    StopEventRoutine(_videoFinishEvent);
    engine::Time::set_timeScale(_finishTimeScale);
  }
  TheManager::driftMode = false;
  // Clears what the finish left on the body; TeleportCar then freezes X and Z again, which holds
  // the car at the start during the intro.
  FreeCarConstraints();
  SetDrivingCameraEnabled(true);
  if (EventBuilderBase* builder = _eventBuilderBase.get())
    if (engine::Transform* start = builder->GetStartTransform()) TeleportCar(start->position(), start->rotation());
  StopVideo();
  // Has to be cleared before the new run, or FinishEvent would ignore its outcome.
  _finished = false;
  gameEvent->RetryEvent();
  // Calls the event's own EventStart and not the manager's, so a retry makes no second course,
  // logs no new start and leaves the counter alone.
  gameEvent->EventStart();
  HideSplash();
}

// The saved pose is used when the return to the old position was asked for, and also as the
// fallback when the scene has no main start point.
void GameEventManager::CarStartPoint(engine::Vector3& position, engine::Quaternion& rotation) const {
  if (_teleportOldPosition) {
    position = _cachePosition;
    rotation = _cacheRotation;
    return;
  }
  GamePlayManager* gpm = GamePlayManager::Ins();
  engine::Transform* start = gpm ? gpm->carStartPositionMain.get() : nullptr;
  position = start ? start->position() : _cachePosition;
  rotation = start ? start->rotation() : _cacheRotation;
}

void GameEventManager::LeaveEvent() {
  if (!_currentGameEvent) return;
  ClosePauseMenuNoInterAds();
  engine::Vector3 position;
  engine::Quaternion rotation;
  CarStartPoint(position, rotation);
  EndEvent(position, rotation);
  // Cleared last, because EndEvent still calls the event's LeaveEvent through it.
  _currentGameEvent = nullptr;
}

void GameEventManager::ResetEvent() {
  GameEventBase* gameEvent = _currentGameEvent.get();
  if (!gameEvent) return;
  engine::Vector3 position = _cachePosition;
  engine::Quaternion rotation = _cacheRotation;
  // A win returns the car to where the event was accepted; after a loss CarStartPoint decides.
  if (!_eventComplete) CarStartPoint(position, rotation);
  EndEvent(position, rotation);
  HideSplash();
  if (_eventComplete) {
    // The type and id are read while the event still exists. The visibility refresh comes after
    // the save has moved on, so that it shows the next number of this type.
    UserEvent::CompleteEventNo(gameEvent->GetEventType());
    UserEvent::CompleteEvent(gameEvent->EventId());
    std::erase_if(_allEventIngames, [gameEvent](const engine::WeakRef<GameEventBase>& e) { return e.get() == gameEvent; });
    engine::Object::Destroy(gameEvent->gameObject());
    RefreshEventVisibility();
  }
  _currentGameEvent = nullptr;
}

// TeleportCar freezes the car and RestoreFreeRoam frees it, so they have to run in this order; the
// other way round the car would stay stuck in X and Z. The course is destroyed after the event's
// LeaveEvent, which may still need it.
void GameEventManager::EndEvent(engine::Vector3 position, engine::Quaternion rotation) {
  TeleportCar(position, rotation);
  StopEventRoutine(_rotationRoutine);
  StopEventRoutine(_videoFinishEvent);
  StopEventRoutine(_countDownRoutine);
  StopEventRoutine(_videoDollyLoopRoutine);
  RestoreFreeRoam();
  if (GameEventBase* gameEvent = _currentGameEvent.get()) gameEvent->LeaveEvent();
  StopVideo();
  if (EventBuilderBase* builder = _eventBuilderBase.get()) engine::Object::Destroy(builder->gameObject());
  _eventBuilderBase = nullptr;
}

// Relies on the camera mask saved by EventStart, so it belongs at the end of an event that did
// start.
void GameEventManager::RestoreFreeRoam() {
  FreeCarConstraints();
  TheManager::driftMode = false;
  if (engine::Camera* camera = DrivingCamera()) camera->cullingMask = _cullingMask;
  IgnoreTraffic(false);
  SetActiveEventsParent(true);
  ToggleParentGamePlay(true);
  ToggleParentWayPoint(true);
  if (EventPopup* popup = _eventPopup.get()) popup->event_IsActive = false;
  SetCarDamage(true);
  SetDrivingCameraEnabled(true);
  SetActiveGold(true);
}

void GameEventManager::ClosePauseMenuNoInterAds() {
  if (GamePause* pause = GamePause::Ins()) pause->CloseGamePauseNoInterAds();
}

void GameEventManager::StopVideo() {
  if (VideoCameraManager* video = _videoCameraManager.get()) video->StopVideo();
}

void GameEventManager::SetDrivingCameraEnabled(bool enabled) {
  if (engine::Camera* camera = DrivingCamera()) camera->set_enabled(enabled);
}

void GameEventManager::SetActiveEventsParent(bool active) {
  if (engine::Transform* parent = EventsParent()) parent->gameObject()->SetActive(active);
}

void GameEventManager::SetActiveGold(bool active) {
  if (engine::GameObject* gold = _goldParent.get()) gold->SetActive(active);
}

void GameEventManager::ToggleParentGamePlay(bool shown) { SetGroup(_gamePlayParent.get(), shown); }

void GameEventManager::ToggleParentWayPoint(bool shown) { SetGroup(_wayPointParent.get(), shown); }

void GameEventManager::FreeCarConstraints() {
  if (engine::Rigidbody* body = CarBody()) body->constraints = engine::RigidbodyConstraints::None;
}

// Without a car it does nothing. The move is made with the car object inactive and its speeds at
// zero, so that no motion from the old place carries over to the new one.
void GameEventManager::TeleportCar(engine::Vector3 position, engine::Quaternion rotation) {
  VehicleController* car = TheManager::vehicle_controller.get();
  engine::GameObject* carObject = TheManager::carObject();
  if (!car || !carObject) return;
  car->sleepingRigid = true;
  ResetInputs();
  car->speed = 0.f;
  engine::Rigidbody* body = car->rigid.get();
  if (body) {
    body->set_velocity(engine::Vector3::zero());
    body->set_angularVelocity(engine::Vector3::zero());
  }
  carObject->SetActive(false);
  // Levels the chassis's parent, so that a tilt from before the move is not taken along.
  if (engine::GameObject* chassis = car->chassis.get())
    if (engine::Transform* parent = chassis->transform()->parent()) parent->set_localRotation(engine::Quaternion::identity());
  carObject->transform()->SetPositionAndRotation(position, rotation);
  if (VehicleCamera* rig = TheManager::vehicle_camera()) rig->transform()->set_rotation(rotation);
  car->sleepingRigid = false;
  carObject->SetActive(true);
  if (MenuController* menu = MenuController::Ins()) menu->OnCarTeleported();
  if ((body = car->rigid.get()))
    body->constraints = engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionZ;
  engine::RaycastHit hit;
  // Looks straight down from the new position, as the car gets there without driving across an
  // area's edge. The layer number becomes a mask bit: layer 3 gives 8. With nothing below, no area
  // is told.
  if (engine::Physics::Raycast(position, engine::Vector3::down(), hit) && hit.collider)
    ReportAreaBelow(engine::LayerMask::GetMask({"Default"}), 1 << hit.collider->gameObject()->layer());
}

}  // namespace game
