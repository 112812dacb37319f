#pragma once
// The chain of distance missions in the drive scene: the total driven distance advances the current
// mission, a reached mission announces and pays its cash or car reward, and the next one counts on
// from the same total.
//
// A reached mission's reward is written down at once, before it is announced, and taken off when it is
// paid, so that it is paid exactly once: by the claim button, by the panel's time-out, or, when the
// drive ended before either, at the next drive's start.

#include <string>
#include <string_view>

#include "engine/core/input.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class EventPopup;
class GameEventManager;
class MissionMileageData;
struct MissionData;

class MissionMileage : public engine::MonoBehaviour {
 public:
  // The number of the mission whose reward is announced and not yet paid; absent when none is.
  static constexpr const char* kPendingRewardKey = "MissionMileagePendingReward";
  static constexpr const char* kClaimPlacement = "fa14_gttc";
  static constexpr float kBannerSeconds = 2.f;
  static constexpr float kRewardPanelSeconds = 10.f;

  engine::WeakRef<GameEventManager> _gameEventManager;
  engine::WeakRef<EventPopup> _eventPopup;
  engine::WeakRef<engine::GameObject> _missionCompleteParent;
  engine::WeakRef<engine::GameObject> _missionRewardParent;
  engine::WeakRef<engine::GameObject> _missionView;
  engine::WeakRef<engine::GameObject> _performanceParent;
  engine::WeakRef<engine::GameObject> _btnClaim;
  engine::WeakRef<engine::Image> _carRewardIcon;
  engine::WeakRef<engine::Image> _cashRewardIcon;
  engine::WeakRef<engine::Text> _titleText;
  engine::WeakRef<engine::Text> _descriptionText;
  engine::WeakRef<engine::Text> _currentKilometerTxt;
  engine::WeakRef<engine::Text> _notiTxt;
  engine::WeakRef<engine::GameObject> _notiObj;
  engine::WeakRef<engine::Image> _missionFillImage;
  float _kilometerDelta = 200000.f;

  static MissionMileage* Ins() { return ins_.get(); }

  float CurrentKilomter() const;
  bool IsShowReward() const { return _isShowReward; }
  const MissionMileageData* CurrentMission() const { return _missionMileageData; }
  // tap: from the claim button; false when the reward panel closes by itself.
  void ClaimReward(bool tap);
  // Recounts the reached car rewards whose cars are not owned yet.
  void ReloadNoti();

  // The progress text of a total against a mission's distance.
  static std::string ProgressText(float total, float requireKilometer);
  // Pays the reward written down as pending, if it is that mission's (any mission's for -1); answers
  // whether it paid. The pending mark goes with the payment, and both are saved at once.
  static bool PayPendingReward(int missionId = -1);

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void CheckCompletion(float total);
  engine::Routine RewardRoutine(const MissionMileageData* mission);
  void ShowRewardStart(const MissionMileageData& mission);
  static void SetShown(const engine::WeakRef<engine::GameObject>& object, bool shown);

  bool _isShowReward = false;
  const MissionMileageData* _missionMileageData = nullptr;
  const MissionMileageData* _cacheMissionMileageData = nullptr;
  engine::Coroutine _routineReward;
  static inline engine::WeakRef<MissionMileage> ins_;
};

// A tap on the claim button.
class MissionClaimButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::WeakRef<MissionMileage> target;
  void OnPointerClick(const engine::PointerEventData& data) override;
};

}  // namespace game
