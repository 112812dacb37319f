#pragma once
// The short chain of waypoint missions in the drive scene: after a set distance in the current drive
// a target marker is placed in the world; reaching it moves the car onto it, plays the mission's
// cinematic with its texts and pays its cash reward.
//
// The mission is counted done when its marker is reached, and its reward is written down as pending in
// the same save; the reward is taken off when it is paid, so that it is paid exactly once: at the end
// of the cinematic or, when the drive ended before that, at the next drive's start.

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/scriptable_object.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/json/json_fields.h"

namespace engine {
class AssetCheck;
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

class EventPopup;
class GameEventManager;
class VideoCameraManager;

// One progression mission: a read-only data asset under "missions/progression", named "Mission
// progression data " + its number. TargetMission names the marker's template, placed where it stands.
class MissionProgressionData : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "MissionProgressionData";
  static constexpr std::string_view kNamePrefix = "Mission progression data ";

  std::string TargetMission;
  std::string Title;
  std::string Description;
  float CashReward = 0.f;  // paid truncated to a whole number
  TARN_JSON_FIELDS(TargetMission, Title, Description, CashReward)

  // The cash reward is an authored amount.
  void CheckValues(engine::AssetCheck& check);

  // The number after the name prefix; -1 when the name carries none.
  int Id() const;
};

class MissionProgression : public engine::MonoBehaviour {
 public:
  // Positions 0 to kLastPosition are played; a stored position above it is the end of the chain.
  static constexpr int kLastPosition = 2;
  static constexpr float kKilometreDivisor = 200000.f;
  static constexpr float kContinueDelay = 0.5f;
  // The asset number of the mission whose reward is earned and not yet paid; absent when none is.
  static constexpr const char* kPendingRewardKey = "MissionProgressionPendingReward";

  engine::WeakRef<engine::CanvasGroup> _gamePlayCanvas;
  engine::WeakRef<engine::CanvasGroup> _eventPopupParent;
  engine::WeakRef<GameEventManager> _gameEventManager;
  engine::WeakRef<EventPopup> _eventPopup;
  engine::WeakRef<VideoCameraManager> _videoCameraManager;
  engine::WeakRef<engine::GameObject> _tweenAnimationGroup;
  engine::WeakRef<engine::GameObject> _continueBtn;
  engine::WeakRef<engine::Text> _titleText;
  engine::WeakRef<engine::Text> _descriptionText;
  float _requireCompleteMisison = 20.f;
  float _requireStartMisison = 10.f;
  float _requireMisison = 10.f;
  float _delayPlayFirstEvent = 10.f;
  std::string _startEventId = "TimeTrial_0";
  float _currentKilometer = 0.f;

  // Ends the completion sequence and pays the reward, once per completion.
  void StopVideo();
  void LoadNextMissionProgression();
  void CompleteAllMission() {}
  // Pays the reward written down as pending, if it is that mission's (any mission's for -1); answers
  // the cash paid. The pending mark goes with the payment, and both are saved at once.
  static std::optional<int> PayPendingReward(int missionId = -1);

  const MissionProgressionData* NextMission() const { return _missionProgressionData; }
  engine::GameObject* WayPoint() const { return _wayPoint.get(); }
  float RequireStart() const { return _requireStartMisison; }

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void Complete();
  engine::Routine CompleteRoutine(engine::Vector3 position, engine::Quaternion rotation, int pathIndex);
  engine::Routine ShowContinue();
  void SetInterfaceShown(bool shown);

  const MissionProgressionData* _missionProgressionData = nullptr;
  const MissionProgressionData* _missionProgressionDataCache = nullptr;
  engine::Coroutine _routineComplete;
  engine::Coroutine _routineContinue;
  engine::WeakRef<engine::GameObject> _wayPoint;
};

// A tap on the continue button of the mission-complete panel.
class MissionProgressionContinue : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::WeakRef<MissionProgression> target;
  void OnPointerClick(const engine::PointerEventData& data) override;
};

}  // namespace game
