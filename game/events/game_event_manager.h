#pragma once
// The drive scene's owner of the challenge events: it places the catalogue's events in the world,
// starts an accepted event on its course behind an intro count-down, runs it, stages the car's
// finishing spin, hands the outcome to the result screen, and afterwards gives the car back to free
// roam and records completed events. Its first child is the parent of the placed events.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/drive/world_area.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace game {

namespace Kestrum::TweenAnimation {
class TweenAnimationBase;
}

class EventBuilderBase;
class EventPopup;
class EventUIManager;
class FinishEventGameplay;
class GameEventBase;
class VideoCameraManager;

// Owns the scene's challenge events and runs one at a time.
class GameEventManager : public engine::MonoBehaviour {
 public:
  using TweenRef = engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase>;

  engine::WeakRef<engine::CanvasGroup> _gamePlayParent;
  engine::WeakRef<engine::CanvasGroup> _wayPointParent;
  engine::WeakRef<FinishEventGameplay> _finishEventGameplay;
  engine::WeakRef<engine::GameObject> _wrongWayParent;
  engine::WeakRef<engine::GameObject> _goldParent;
  int _startEventTargetLayers = ~0;
  engine::WeakRef<VideoCameraManager> _videoCameraManager;
  TweenRef _infoTweenAnimation;
  engine::WeakRef<engine::Text> _eventNameTxt;
  engine::WeakRef<engine::Text> _eventDescriptionTxt;
  TweenRef _goAnimation;
  std::vector<TweenRef> _cooldowns;
  std::vector<std::string> tips;

  // The scene's manager, or nullptr.
  static GameEventManager* Ins() { return ins_.get(); }

  // True while an event runs.
  bool IsPlayEvent() const { return static_cast<bool>(_currentGameEvent); }
  // The car drove into the event's marker: offer it.
  void ActiveEventPopup(GameEventBase* gameEvent);
  // Starts an accepted event on its course.
  void EventStart(GameEventBase* gameEvent);
  // The running event was won or lost; the first outcome of a run holds, later ones are ignored.
  void FinishEvent(bool success);
  void RetryEvent();
  void LeaveEvent();
  // The result screen's claim: back to free roam, recording a won event.
  void ResetEvent();
  // The intro count-down, then complete; events start it through StartCountDown.
  void CountDownGameStart(std::function<void()> complete);
  // Starts the intro count-down with the event's own start of its timer as completion.
  void StartCountDown(std::function<void()> complete);
  // Starts a routine of a running event on the manager, so that it outlives nothing it should not.
  engine::Coroutine StartEventRoutine(engine::Routine routine) { return StartCoroutine(std::move(routine)); }
  void StopEventRoutine(engine::Coroutine& routine);

  // Stops the car and puts it there, frozen in X and Z until its event's timer starts or the event ends.
  static void TeleportCar(engine::Vector3 position, engine::Quaternion rotation);
  // Frees the car body's constraints.
  static void FreeCarConstraints();

  void ToggleParentGamePlay(bool shown);
  void ToggleParentWayPoint(bool shown);

  EventUIManager* GetEventUIManager() const { return _eventUIManager.get(); }
  EventBuilderBase* GetEventBuilderBase() const { return _eventBuilderBase.get(); }
  engine::GameObject* WrongWayParent() const { return _wrongWayParent.get(); }
  const std::vector<engine::WeakRef<GameEventBase>>& AllEventIngames() const { return _allEventIngames; }
  bool TeleportOldPosition() const { return _teleportOldPosition; }
  void set_TeleportOldPosition(bool value) { _teleportOldPosition = value; }
  GameEventBase* CurrentGameEvent() const { return _currentGameEvent.get(); }
  bool EventComplete() const { return _eventComplete; }
  EventPopup* GetEventPopup() const { return _eventPopup.get(); }
  // The parent of the placed events.
  engine::Transform* EventsParent() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildEvents();
  // Shows each event exactly when its number is its type's stored number.
  void RefreshEventVisibility();
  engine::Routine IECountDownStart(std::function<void()> complete);
  engine::Routine IEVideoRotationCarFinish();
  engine::Routine IERotationAndDeceleration();
  engine::Routine IEEndEventVideoDolly();
  // What leave and claim share: the car put there, the event's routines, HUD, camera and course gone.
  void EndEvent(engine::Vector3 position, engine::Quaternion rotation);
  void RestoreFreeRoam();
  void StopVideo();
  void SetDrivingCameraEnabled(bool enabled);
  void SetActiveEventsParent(bool active);
  void SetActiveGold(bool active);
  void CarStartPoint(engine::Vector3& position, engine::Quaternion& rotation) const;
  // The pause menu closes without an interstitial on retry and leave.
  static void ClosePauseMenuNoInterAds();
  // Tells the world areas which layer lies under the car.
  static void ReportAreaBelow(int defaultMask, int hitMask) {
    if (World::Area::AreaManager* areas = World::Area::AreaManager::Instance()) areas->OnExitAreaTrigger(defaultMask, hitMask);
  }

  static inline engine::WeakRef<GameEventManager> ins_;
  engine::WeakRef<EventPopup> _eventPopup;
  engine::WeakRef<GameEventBase> _currentGameEvent;
  engine::WeakRef<EventBuilderBase> _eventBuilderBase;
  engine::WeakRef<EventUIManager> _eventUIManager;
  std::vector<engine::WeakRef<GameEventBase>> _allEventIngames;
  bool _eventComplete = false;
  bool _teleportOldPosition = false;
  // The run's outcome is in: a second finish of the same run is ignored.
  bool _finished = false;
  engine::Vector3 _cachePosition;
  engine::Quaternion _cacheRotation;
  engine::Vector3 _cacheCameraLocalPosition;
  engine::Quaternion _cacheCameraRotation;
  engine::Coroutine _rotationRoutine, _videoDollyLoopRoutine, _countDownRoutine, _videoFinishEvent;
  int _cullingMask = ~0;
  // The time scale when the finish began, put back when a retry cuts the finish short.
  float _finishTimeScale = 1.f;
};

}  // namespace game
