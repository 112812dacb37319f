#pragma once
// The drive scene's controller: its two set-up steps, the HUD every frame, the driven distance and
// the trip statistics, the input reset and car stops every part of the drive uses, the camera
// views and car-function buttons of the HUD, drift and jump score runs, speed cameras and pick-ups.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/input.h"
#include "engine/core/routine.h"

namespace engine {
class AudioClip;
class Image;
class ParticleSystem;
class PhysicMaterial;
class Text;
class Transform;
}  // namespace engine

namespace tarn {
class PlayAudioChannelSO;
}

namespace game {

class ArrowsControlButton;
class CheckpointRotator;
class EventProperties;
class FinishEventGameplay;
class GamePlayManager;
class GasButton;
class SliderDecreaseValueOverTime;
class IARPopup;
class SettingGameplay;
class SteeringWheel;
class MenuController;
class TimerObject;
class VehicleController;

// The kinds of the older challenge runs, from their marker's event type.
enum class OlderRunKind { None = 0, TimeTrial = 1, Parkour = 2, DriftExtreme = 3, StreetShow = 4 };

// A HUD button that runs an operation of the drive controller by its name when tapped.
class HudButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::WeakRef<MenuController> target;
  std::string operation;
  void OnPointerClick(const engine::PointerEventData& data) override;
};

// Runs the drive: set-up, HUD, trip statistics and the HUD's buttons.
class MenuController : public engine::MonoBehaviour {
 public:
  static MenuController* Ins() { return ins_.get(); }
  static void set_Ins(MenuController* controller) { ins_ = controller; }
  // The vehicle camera's field of view range when the drive started.
  static inline float defMinFOV = 0.f;
  static inline float defMaxFOV = 0.f;

  engine::WeakRef<GamePlayManager> gpm;
  // The drive's pause and settings panel; other components reach it through here.
  engine::WeakRef<SettingGameplay> setting;
  engine::WeakRef<engine::GameObject> driftExtremeDashboardParent;
  engine::WeakRef<engine::GameObject> parkourDashboardParent;
  engine::WeakRef<engine::GameObject> timeTrialDashboardParent;
  engine::WeakRef<engine::GameObject> freeroamParent;
  engine::WeakRef<engine::GameObject> controllerArrows;
  engine::WeakRef<engine::GameObject> controllerSteering;
  engine::WeakRef<engine::GameObject> controllerAccelerometer;
  engine::WeakRef<engine::GameObject> faderpanel;
  engine::WeakRef<engine::GameObject> faderstart;
  engine::WeakRef<engine::GameObject> faderEvent;
  engine::WeakRef<engine::GameObject> flashEventContinue;
  engine::WeakRef<GasButton> gasButton;
  engine::WeakRef<ArrowsControlButton> rightButton;
  engine::WeakRef<ArrowsControlButton> leftButton;
  engine::WeakRef<VehicleController> vehicleController;
  engine::WeakRef<engine::Image> nosTankRate;
  engine::WeakRef<engine::Image> nosTankRateTwo;
  engine::WeakRef<engine::Image> nosTankRateThree;
  engine::WeakRef<engine::GameObject> nosPivot;
  engine::Vector3 lastCarPosition;
  engine::Vector3 currentCarPosition;
  float driveKM = 0.f;
  float startedDriveKM = 0.f;
  float mileMultiplier = 1.f;
  float startedDriftKM = 0.f;
  float driftKM = 0.f;
  float startedJumpKM = 0.f;
  float jumpKM = 0.f;
  float startedCarDriveKM = 0.f;
  engine::WeakRef<SteeringWheel> steeringWheelController;
  float stockTpsHeight = 0.f;
  std::vector<engine::WeakRef<engine::GameObject>> allGamePlayButtons;
  engine::WeakRef<engine::GameObject> gamePlayParent;
  engine::Vector3 cacheCameraPosition;
  engine::Quaternion cacheCameraRotation;
  // The rating prompt, opened at the start of every drive.
  engine::WeakRef<IARPopup> IarPopup;

  // Drift and jump scoring and the older challenges, set here and by the trigger dispatch.
  bool driftEventMode = false;
  float driftMultiplier = 1.f;
  float closestDistance = 1000000.f;
  int eventLevel = 0;
  int eventLevelNoZero = 1;
  bool burnedTires = false;
  float bestDriftScore = 0.f;
  float bestJumpScore = 0.f;
  bool restartingCar = false;
  engine::Vector3 jumpedPoint;
  // Drift and jump score runs: the pop-up, the cash bonus beside it, the nitro refill and best scores.
  engine::WeakRef<engine::GameObject> scorePopupParent;
  engine::WeakRef<engine::Text> scoreLabel;
  engine::WeakRef<engine::Text> scoreTypeLabel;
  float scoreToShow = 0.f;  // metres
  bool driftActivated = false;
  engine::WeakRef<engine::Text> extraNosLabel;
  float nosDif = 0.f;
  float extraNos = 0.f;
  std::string scoreType;  // "drift" or "jump"
  float currentDriftPoints = 0.f;
  engine::WeakRef<engine::GameObject> bestScoreParent;
  engine::WeakRef<engine::GameObject> bestScoreEffect;
  engine::WeakRef<engine::Text> bestScoreLabel;
  engine::WeakRef<engine::Text> bestScoreTextLabel;
  bool collidedDrifting = false;
  int totalCollectedCash = 0;
  engine::WeakRef<engine::GameObject> driftMultiplierLabel;
  engine::WeakRef<engine::GameObject> bonusCashPivot;
  engine::WeakRef<engine::Text> bonusCashLabel;
  float bonusStartedScore = 0.f;
  int bonusCashTemp = 0;
  bool cashBonusActive = false;
  engine::WeakRef<engine::GameObject> cashBonusParent;
  engine::WeakRef<engine::GameObject> doubleScoreEffect;
  const tarn::PlayAudioChannelSO* smallCrashSound = nullptr;  // a run broken by a crash

  // Speed cameras, pick-ups and locked areas.
  // The object of the challenge event manager; its first child receives the speed cameras' starter objects.
  engine::WeakRef<engine::GameObject> gameEventManager;
  engine::WeakRef<EventProperties> eventProperties;    // the speed camera being passed
  const tarn::PlayAudioChannelSO* captureSound = nullptr;
  const tarn::PlayAudioChannelSO* rewardSound = nullptr;  // a diamond collected
  engine::WeakRef<engine::GameObject> moneyMain;
  engine::WeakRef<engine::GameObject> tooSlowParent;
  engine::WeakRef<engine::Text> tooSlowCapturedSpeedLabel;
  engine::WeakRef<engine::Text> tooSlowRequiredSpeedLabel;
  engine::WeakRef<engine::GameObject> speedCapturedParent;
  engine::WeakRef<engine::Text> speedCapturedSpeedLabel;
  float requiredSpeed = 0.f;
  float currentSpeed = 0.f;
  engine::WeakRef<engine::GameObject> flash;
  engine::Quaternion speedCameraRot;
  engine::WeakRef<engine::GameObject> generalCashParent;
  engine::WeakRef<engine::GameObject> generalCashPivot;
  engine::WeakRef<engine::Text> generalCashLabel;
  engine::WeakRef<engine::GameObject> lockedMapParent;
  engine::WeakRef<engine::Text> lockedMapTitle;
  engine::WeakRef<engine::Text> lockedMapInfo;
  engine::WeakRef<engine::Text> speedCamCapturedCashLabel;
  engine::WeakRef<engine::GameObject> diamondCollectParent;
  engine::WeakRef<engine::GameObject> diamondCollectPivot;
  engine::WeakRef<engine::GameObject> diamondVortex;
  engine::WeakRef<engine::Text> lowerSpeedDiamondLabel;
  engine::WeakRef<engine::GameObject> tooSlowBackground;
  engine::WeakRef<engine::GameObject> tooSlowBackEffect;
  engine::WeakRef<engine::GameObject> tooSlowCapturedPivot;
  engine::WeakRef<engine::GameObject> tooSlowRequiredPivot;
  engine::WeakRef<engine::GameObject> tooSlowText;
  engine::WeakRef<engine::GameObject> fastEventInfoParent;
  engine::WeakRef<engine::Text> fastEventNameLabel;
  engine::WeakRef<engine::Text> fastEventPurposeLabel;
  engine::WeakRef<engine::Text> fastEventCashLabel;
  engine::WeakRef<engine::GameObject> nextLevelParent;
  engine::WeakRef<engine::GameObject> mapCollectedParent;
  engine::WeakRef<engine::GameObject> mapCollectedBackground;
  // The drive scene's dirt-road surface and the skid sound of burned tyres.
  const engine::PhysicMaterial* dirtRoadMaterial = nullptr;
  engine::AudioClip* rimSparkleAudio = nullptr;
  // The older challenges' count-down label.
  engine::WeakRef<engine::Text> timerLabel;

  // Camera views and car functions.
  int currentCameraModeNumber = 0;
  std::string currentCameraMode = "TPS";
  engine::WeakRef<engine::Image> headLightButton;
  bool headLightsOn = false;
  engine::WeakRef<engine::GameObject> headlightsOnObject;
  engine::WeakRef<engine::GameObject> headlightsOffObject;
  engine::WeakRef<engine::GameObject> espOnObject;
  engine::WeakRef<engine::GameObject> espOffObject;
  engine::WeakRef<engine::GameObject> absOnObject;
  engine::WeakRef<engine::GameObject> absOffObject;
  engine::WeakRef<engine::GameObject> driftOnObject;
  engine::WeakRef<engine::GameObject> gripOnObject;

  // World zones, area switching, car condition and the message banner.
  const tarn::PlayAudioChannelSO* gravityDownSound = nullptr;
  const tarn::PlayAudioChannelSO* gravityLoopSound = nullptr;
  const tarn::PlayAudioChannelSO* tireBlowSound = nullptr;
  engine::WeakRef<engine::GameObject> gravityEffect;
  engine::WeakRef<engine::GameObject> messageParent;
  engine::WeakRef<engine::GameObject> messagePivot;
  engine::WeakRef<engine::Text> messageLabel;
  engine::WeakRef<engine::GameObject> navArrow;
  engine::WeakRef<engine::GameObject> audioReverbZone;
  float carLife = 0.f;
  engine::WeakRef<engine::GameObject> gravitySoundObject;
  engine::Coroutine gravityCo;
  engine::WeakRef<engine::GameObject> tiresAttentionParent;
  engine::WeakRef<engine::GameObject> crashedWarningParent;
  // Template names of the rim sparks and the outer rim shown on burned tyres.
  std::string rimSparkleParticleObject;
  std::string rimOuter;
  engine::WeakRef<engine::ParticleSystem> crashSmoke;
  engine::WeakRef<engine::GameObject> tireCollectedEffect;
  engine::WeakRef<engine::GameObject> repairedEffect;
  engine::WeakRef<engine::GameObject> crashFinishedSmoke;
  engine::WeakRef<engine::GameObject> rimOutRL, rimOutRR, rimSparkleObjectRL, rimSparkleObjectRR;
  float defaultForwardFriction = 1.f;
  float defaultSidewaysFriction = 1.f;
  float defaultCameraFar = 1000.f;

  // Leaving the drive and the in-drive reward offers.
  engine::WeakRef<engine::GameObject> sceneLoadFade;
  engine::WeakRef<engine::GameObject> pauseGeneralParent, pauseSettingsParent;
  engine::WeakRef<engine::GameObject> pauseGeneralActivatedSprite, pauseSettingsActivatedSprite;
  engine::WeakRef<engine::GameObject> askRewardedParent;
  engine::WeakRef<engine::GameObject> buttonVideoMoney, buttonVideoGem, iconRewardMoney, iconRewardGem;
  int tempValueReward = 0;
  engine::WeakRef<engine::GameObject> rewardAdSuccessMoneyParent, successRewardedDiamondParent;
  engine::WeakRef<engine::GameObject> adTimerParent, adTimerBackground, adTimerPivot;

  // The first set-up step, called by the scene's manager once the car exists.
  void InitAwake();
  void CallBack_ControlChange();
  void UpdateDriveKM();
  void SaveCurrentValues();
  void SaveMeshCar();
  void ResetCarInputs();
  void StopAndTeleCar(engine::Transform* target);
  void StopAndTeleCar(engine::Vector3 position, engine::Quaternion rotation);
  void StopCarForVisual();
  void EnableCarSounds(bool enabled);
  void SetActiveAllButtons(bool active);
  void DisableBlur();
  // Switches the game camera off after that many seconds of real time; run with StartCoroutine.
  engine::Routine DisableMainCamera(float seconds);
  void DestroyFader();
  void DisableFaderPanel();
  void ActiveRT_Freeroam();
  void ActiveRT_DriftExtreme();
  void ActiveRT_Parkour();
  void ActiveRT_TimeTrial();
  // A crash of that strength; the drive does nothing with it.
  void CrashedCar(float intensity) { (void)intensity; }

  // Score runs. FinishedScore ends a run by the drift rules, FinishedJumpScore a jump run.
  void StartedScore();
  void DriftingScore();
  void JumpedScore();
  void FinishedScore();
  void FinishedJumpScore();
  // Ends a drift run one second after the car stopped drifting; run with StartCoroutine.
  engine::Routine FinalizeDrifting();
  void CollidedCar();
  // The car hit something hard: an open run is lost ("LOST!") and neither scored nor paid.
  void BreakScoreRun();
  // The car was put somewhere else, or moved by the game itself: an open run ends unscored, and none
  // starts until the car has stood on its wheels for a moment.
  void OnCarTeleported();
  void CashBonusAreaEnter();
  void CashBonusAreaExit();
  void CashBonusArea();
  void ExtraNos();
  void DoubleScoreTrigger(engine::GameObject* trigger);
  void DisableScorePopup();
  void DisableBestScore();
  void DisableExtraNosLabel();
  void SaveGame();

  // Speed cameras, pick-ups and locked areas.
  void EventInfo(engine::GameObject* marker);
  void SpeedCamera();
  void DisableCapturedSpeed();
  void SaveEvent();
  void CheckForNextLeague();
  void NextLeague();
  void GeneralCash(int cash);
  void GeneralItem(const std::string& itemType, const std::string& itemId);
  void MapCollected();
  void DiamondCollect(const std::string& diamondId);
  void LockedMapInfo(const std::string& areaName);
  void DisableLockedMapInfo();
  void DisableTooSlow();
  void DisableFlash();
  void DisableGeneralCash();
  void DisableDiamond();
  void DisableMapCollected();
  void DisableNextLeagueParent();
  void NextLeagueInstantiate() {}
  // The cash a captured camera pays again when the drive goes on; kept at capture, as the camera is gone.
  int capturedWinCash() const { return capturedWinCash_; }

  // The older challenge runs of `eventProperties`, started from scene bindings.
  void Event_Start();
  engine::Routine StartTimeTrial();
  engine::Routine StartParkour();
  engine::Routine StartDriftExtreme();
  engine::Routine CountDownChallenge();
  // A checkpoint reached: the interstitial, then the run goes on to the next one.
  void MoveCheckpointCollider();
  void SetDriftExtremeDashboard();
  void FinishedEvent();
  void WhenFinishEvent();
  // Time over, from the run's timer.
  void FailedEvent();
  void FinishedContinue();
  void CancelEvent();
  void LeaveEvent();
  void RetryEvent();
  void ReturnParkour();
  void FalledFromParkour();
  void ActivateReturnParkourAdvisor();
  void DisableReturnParkourAdvisor();
  // The buys of a run: a diamond when there is one, else a rewarded ad.
  void NextParkourCheckpoint();
  void ExtraTime();
  void ExtraTimeSmash();
  void DoubleDrift();
  engine::Routine DoubleDriftPoints();
  void UpdateAddTimeBtn();
  void UpdateParkourExtraBtn();
  void UpdateDoubleDriftBtn();
  void DisableExtraTimeParent();
  void DisableFreeModeParent();
  // Back to driving from the shop's question: car sounds, time, inputs, buttons and the clear camera.
  void CloseMarketAsk();
  static OlderRunKind OlderRunKindOf(std::string_view eventType);
  OlderRunKind CurrentRunKind() const;
  // Minutes, seconds and hundredths, two digits each.
  static std::string TimeTrialClock(float seconds);

  // The older runs' HUD, course and state.
  int requiredPointsToComplete = 0;
  engine::WeakRef<engine::Text> driftExtremeRequiredPointsLabel, driftExtremeCurrentPointsLabel, driftExtremePercentLabel;
  engine::WeakRef<engine::Image> driftExtremeSlider;
  engine::WeakRef<engine::GameObject> driftExtremeCheckpointParent;
  engine::WeakRef<engine::Text> driftCurrentCheckpointLabel;
  engine::WeakRef<SliderDecreaseValueOverTime> doubleDriftSliderDecrease;
  engine::WeakRef<engine::GameObject> doubleDriftButton, doubleDriftParent;
  engine::WeakRef<engine::Image> doubleDriftSlider;
  engine::WeakRef<engine::GameObject> driftExtremeParent, parkourParent, timeTrialParent;
  engine::WeakRef<engine::GameObject> returnParkourButton, nextCheckpointParkourButton;
  engine::WeakRef<engine::Text> parkourCurrentCheckpointLabel;
  engine::WeakRef<engine::Text> timeTrialTimerLabel, timeTrialCurrentCheckPointLabel;
  engine::WeakRef<engine::GameObject> nonEventObjs;
  const tarn::PlayAudioChannelSO* oneSound = nullptr;
  const tarn::PlayAudioChannelSO* twoSound = nullptr;
  const tarn::PlayAudioChannelSO* threeSound = nullptr;
  const tarn::PlayAudioChannelSO* goSound = nullptr;
  std::vector<engine::WeakRef<engine::GameObject>> checkpoints;
  engine::WeakRef<engine::GameObject> checkpointCollider;
  int currentCheckpointNumber = 0;
  engine::WeakRef<engine::GameObject> timerObject;
  engine::WeakRef<TimerObject> timerClass;
  engine::WeakRef<engine::Text> starterWaitLabel;
  engine::WeakRef<engine::GameObject> starterWaitParent;
  engine::WeakRef<engine::Transform> lastCheckpointPosition;
  engine::WeakRef<engine::GameObject> restartCarButton;
  engine::WeakRef<engine::GameObject> extraTimeTrialButton, extraTimeSmashButton, extraTimeParent, extraTimePivot;
  engine::WeakRef<engine::GameObject> freeModeStart;
  engine::WeakRef<engine::Text> extraTimeLabel;
  engine::Coroutine eventCo, countdownCo, doubleDriftCo;
  bool eventFinished = false;
  engine::WeakRef<engine::GameObject> eventLoadingParent;
  bool activateWrongWay = false;
  float distanceFromCheckpoint = 0.f;
  engine::WeakRef<engine::GameObject> wrongWayParent;
  bool wrongWay = false;
  float wrongWayDistance = 12.f;
  engine::Vector3 wrongWayStartedPosition;
  bool wrongWayStarted = false;
  int currentLap = 0;
  engine::WeakRef<engine::Text> currentLapLabel;
  engine::WeakRef<engine::GameObject> returnParkourAdvisorParent;
  engine::WeakRef<CheckpointRotator> cr;
  engine::WeakRef<FinishEventGameplay> finishPanel;

  void ChangeCamera();
  void HeadLightsButton();
  void AbsButton();
  void EspButton();
  void DriftGripButton();
  void RepairCar();
  void GearUp();
  void GearDown();
  void UseTPSCamera();
  void UseInsideCamera();
  void UseHoodCamera();
  void ChangeToTPSCamera();
  void UpdateCamera();
  void EnableHeadLights();
  void DisableHeadLights();

  // Zone entry points, called by name by the world's triggers.
  void EnterNoGravityZone();
  void ExitNoGravityZone();
  void AudioReverbZoneEnter();
  void AudioReverbZoneExit();
  void DisablePort();
  void EnablePort();
  void DisableCity();
  void EnableOffroad();
  void DisableAirport();
  void EnableAirport();
  void BurnedTires();
  void CrashedCarFinished();
  void DisableEffects();
  void DisableGravityEffect();
  void DisableMessage();
  // A restart zone caught the car: it is put back 3 units above the restart point after a second.
  void RestartZone(engine::Transform* restartPoint);
  engine::Routine RestartZoneCar(engine::WeakRef<engine::Transform> restartPoint);
  // Pick-ups that repair the car or replace burned tyres; they hide their trigger object.
  void RepairCarTrigger(engine::GameObject* trigger);
  void TireTrigger(engine::GameObject* trigger);
  void OpenMessage(const std::string& text);
  engine::Routine OpenMessageYield(float seconds, std::string text);
  void InstantiateNavArrow(engine::Transform* lookTarget, engine::Transform* carTransform);
  void PlayCrashHuman() {}
  void DestructedProp(float bountyPower) { (void)bountyPower; }
  void ResetCar() {}
  void UnlockMapLocked() {}
  void DisableTerrain() {}
  void ActivateTerrain() {}
  void DisableCityProps() {}
  void ActivateCityProps() {}
  void CheckFirstChallangesCompleted() {}
  void SetCarLife(int amount) { carLife += static_cast<float>(amount); }

  // Restart, return to the garage, the pause menu's general tab and the reward offers.
  void RestartGameButton();
  void RestartFull();
  engine::Routine RestartGame();
  void BackToGarageButton();
  engine::Routine BackToGarage();
  void OpenPauseGeneral();
  void ShowRewarded(int value);
  void HandleShowResultMoney();
  void HandleShowResultDiamond();
  engine::Routine ShowInGameAD();

  // Runs an operation without arguments by its name (zone triggers name them); false when there is
  // none of that name. The pick-ups' operations take the trigger's object.
  bool Invoke(std::string_view operation, engine::GameObject* trigger = nullptr);
  // Asks for the interstitial at that placement and runs the action once when it closes or is refused;
  // also when the ad facade is not bound, so that the drive never waits for an ad that cannot come.
  static void ShowInterstitialThen(std::string_view pos, std::function<void()> action);

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::Routine DriveKMSamples();
  engine::Routine StartOlderRun(OlderRunKind kind);
  engine::Routine LeaveChallenge();
  void CheckpointPassed();
  void PlaceCheckpointCollider();
  void ShowCheckpointCount();
  void EndOlderRun(OlderRunKind kind);
  void WrongWayWatch();
  void ShowRunNotice(std::string text);
  void ShowBuyVariant(engine::GameObject* button);
  void BuyWithDiamondOrAd(std::string_view placement, const char* suffix, void (*grant)(MenuController&),
                          void (*refresh)(MenuController&));
  engine::Routine GravityEffect();
  // The fade, then the scene of that name behind the loader's transition.
  engine::Routine FadeAndLoad(std::string sceneName);
  // Asks for the HUD buttons' interstitial, then runs the action (at once when it is refused).
  void AfterInterstitial(void (*action)(MenuController&));
  void SetHud(engine::GameObject* shown);
  // Score runs measured from the car every frame, and the frame loop's share of the pop-up and bonus.
  void UpdateScoreRuns();
  void ScoreCaption(const char* caption, engine::Color color);
  engine::Routine ExitCashBonus();
  engine::Routine LostDrift();
  void EndScoreRunUnscored();
  void ShowBestScore(const char* caption);

  static inline engine::WeakRef<MenuController> ins_;
  engine::Subscription controlChange_;
  bool tripLive_ = false;  // the trip values belong to a started drive and may be saved
  int capturedWinCash_ = 0;
  float timeScaleBeforeCapture_ = 1.f;
  bool captureFrozen_ = false;
  bool scoreRunAirborne_ = false;
  bool wasGrounded_ = false;
  bool finalizingDrift_ = false;
  float teleportSettle_ = 0.f;  // game seconds left before a teleported car's runs count
  OlderRunKind runKind_ = OlderRunKind::None;
  engine::WeakRef<EventProperties> runProperties_;
  engine::Vector3 lastScorePosition_;
};

}  // namespace game
