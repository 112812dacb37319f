// The drive controller's older challenge runs: a time trial through checkpoints against the clock,
// a parkour course with a way back to the last checkpoint, and a drift run that must collect points.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "engine/text/rounding.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/audio/audio_channel_so.h"
#include "framework/common/tween_helper.h"
#include "game/drive/game_play_manager.h"
#include "game/drive/hud_helpers.h"
#include "game/drive/hud_panels.h"
#include "game/state/scene_scripts.h"
#include "game/drive/menu_controller.h"
#include "game/drive/scene_markers.h"
#include "game/drive/setting_gameplay.h"
#include "game/drive/vehicle_controller.h"
#include "game/drive/vehicle_wheel.h"
#include "game/events/event_popup.h"
#include "game/events/finish_event_gameplay.h"
#include "game/events/game_event_manager.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

using Kind = UITweener::Kind;
using engine::PlayerPrefs;

// A missing key counts as 0. The amount may be negative: FinishedEvent uses -1 to take back the
// loss that Event_Start has booked.
void AddInt(const std::string& key, int amount) { PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + amount); }

std::string Lower(std::string text) {
  // The parameter is an unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void SetCheckpointColour(CheckpointRotator* rotator, engine::Color colour) {
  if (!rotator) return;
  if (engine::SpriteRenderer* sprite = rotator->mainSprite.get()) sprite->color = colour;
}

SettingGameplay* Settings() { return engine::FindObjectOfType<SettingGameplay>(true); }

// A copy of the template of that name; none, quietly, when the assets hold no such course.
engine::GameObject* Spawn(const std::string& name) {
  const engine::Prefab* prefab = engine::Prefab::Find(name);
  return prefab ? engine::Instantiate(prefab) : nullptr;
}

// The wheels take the grip of the drive mode now on.
void ApplyWheelSettings() {
  if (VehicleController* car = TheManager::vehicle_controller.get())
    for (VehicleWheel* wheel : car->wheels())
      if (wheel) wheel->SetProperBehaviourSettings();
}

// The traffic shows only outside a run, and only in traffic mode.
void ShowTraffic(GamePlayManager* manager, bool shown) {
  if (manager && TheManager::trafficMode) hud::SetActive(manager->trafficManager, shown);
}

// The reference is emptied at once, so a test such as !timerObject that follows sees nothing there
// and a new object is made.
void DestroyObject(engine::WeakRef<engine::GameObject>& object) {
  if (engine::GameObject* go = object.get()) engine::Object::Destroy(go);
  object = nullptr;
}

}  // namespace

// The match is exact, including upper and lower case. Any other type gives None, for which
// Event_Start logs a warning and starts no run.
OlderRunKind MenuController::OlderRunKindOf(std::string_view eventType) {
  if (eventType == "TimeTrial") return OlderRunKind::TimeTrial;
  if (eventType == "Parkour") return OlderRunKind::Parkour;
  if (eventType == "DriftExtreme") return OlderRunKind::DriftExtreme;
  if (eventType == "StreetShow") return OlderRunKind::StreetShow;
  return OlderRunKind::None;
}

OlderRunKind MenuController::CurrentRunKind() const { return runKind_; }

// Minutes, seconds and hundredths with two digits each: 75.5 seconds give 1 minute, 15 seconds and
// 7550 mod 100 = 50, so the text is "01:15:50".
std::string MenuController::TimeTrialClock(float t) {
  const int minutes = engine::text::FloorToInt(t / 60.f);
  const int seconds = engine::text::FloorToInt(std::fmod(t, 60.f));
  const int hundredths = engine::text::SaturateToInt(std::fmod(t * 100.f, 100.f));
  return engine::text::ToString(minutes, "00") + ":" + engine::text::ToString(seconds, "00") + ":" +
         engine::text::ToString(hundredths, "00");
}

// Entry point of a run. It clears the screen, remembers the marker and the kind, and hands over to
// StartOlderRun. CheckpointPassed, or the drift dashboard, then leads to FinishedEvent;
// FinishedContinue or CancelEvent ends with EndOlderRun, which removes the course. Without a
// marker in eventProperties nothing changes.
void MenuController::Event_Start() {
  EventProperties* properties = eventProperties.get();
  if (!properties) return;
  VehicleController* car = TheManager::vehicle_controller.get();
  if (car) car->set_enabled(true);
  ChangeToTPSCamera();
  eventFinished = false;
  hud::SetActive(starterWaitParent, false);
  // A start routine left from an earlier run would otherwise go on setting up its course beside
  // the new one.
  if (eventCo) StopCoroutine(eventCo);
  SetActiveAllButtons(true);
  if (GamePlayManager* manager = gpm.get()) hud::SetActive(manager->cashParent, false);
  hud::SetActive(faderpanel, true);
  hud::SetActive(faderEvent, true);
  hud::RestartTween(faderEvent.get(), Kind::Alpha);
  // The run keeps its own marker and kind for its whole life: a speed camera passed on the way
  // takes the shared marker field, and the marker goes at the finish.
  runProperties_ = properties;
  runKind_ = OlderRunKindOf(properties->eventType);
  switch (runKind_) {
    case OlderRunKind::TimeTrial:
      // The old timer goes before the start routine runs, which then builds a new one with the
      // full time.
      DestroyObject(timerObject);
      hud::SetActive(eventLoadingParent, false);
      eventCo = StartCoroutine(StartTimeTrial());
      break;
    case OlderRunKind::Parkour:
      hud::SetActive(eventLoadingParent, false);
      eventCo = StartCoroutine(StartParkour());
      break;
    case OlderRunKind::DriftExtreme:
      DestroyObject(timerObject);
      if (!properties->driftCheckpointMode) hud::SetActive(eventLoadingParent, true);
      eventCo = StartCoroutine(StartDriftExtreme());
      break;
    default:
      engine::Debug::LogWarning([&] { return "[MenuController] No older run of type \"" + properties->eventType + "\""; });
      // Leaves before the leave button is shown and before a loss is counted, as no run has begun.
      return;
  }
  if (SettingGameplay* settings = Settings()) hud::SetActive(settings->leaveEventButton, true);
  // A run counts as lost until it finishes.
  AddInt("TotalLose", 1);
}

engine::Routine MenuController::StartTimeTrial() { return StartOlderRun(OlderRunKind::TimeTrial); }
engine::Routine MenuController::StartParkour() { return StartOlderRun(OlderRunKind::Parkour); }
engine::Routine MenuController::StartDriftExtreme() { return StartOlderRun(OlderRunKind::DriftExtreme); }

// Works in two stages. First it moves the car, builds the course and the checkpoint trigger, and
// takes control away. After the countdown it starts the timer where the kind has one, shows the
// buttons for extra help and gives control back.
engine::Routine MenuController::StartOlderRun(OlderRunKind kind) {
  // Has to be real time: RetryEvent leaves the time scale at 0, where a scaled wait would not end.
  // The scale is set to 1 below, before the scaled waits that follow.
  co_await engine::WaitForSecondsRealtime{1.f};
  EventProperties* properties = runProperties_.get();
  // The marker is held weakly and may have gone during the wait, in which case no course is built.
  if (!properties) co_return;
  engine::Time::set_timeScale(1.f);
  EnableCarSounds(true);
  DisableBlur();
  ShowTraffic(gpm.get(), false);
  hud::SetActive(nonEventObjs, false);
  StopAndTeleCar(properties->transform());
  hud::SetActive(TheManager::currentEventParent, false);
  TheManager::RefillNOSTank();
  if (SettingGameplay* settings = Settings()) settings->ActiveFreeRoam(false);

  // The saved level picks the folder: at level 0, the time trial numbered 3 loads
  // "Events/0/TimeTrials/3_TimeTrial".
  const int level = PlayerPrefs::GetInt(properties->eventType + "Level" + properties->eventNo, 0);
  const std::string base = "Events/" + std::to_string(level);
  std::string triggerTemplate;
  engine::Color colour;
  // Points at the member that holds this kind's course, so the shared steps after the branches can
  // use it without asking for the kind again.
  engine::WeakRef<engine::GameObject>* course = nullptr;
  if (kind == OlderRunKind::TimeTrial) {
    DestroyObject(timeTrialParent);
    timeTrialParent = Spawn(base + "/TimeTrials/" + properties->eventNo + "_TimeTrial");
    course = &timeTrialParent;
    triggerTemplate = "Events/CheckpointCollider";
    colour = {0.f, 1.f, 1.f, 0.2f};
    ActiveRT_TimeTrial();
    timerLabel = timeTrialTimerLabel;
    hud::SetText(timeTrialTimerLabel, TimeTrialClock(properties->time));
  } else if (kind == OlderRunKind::Parkour) {
    // Unlike the other two kinds, a course that is still there is used again. EndOlderRun destroys
    // it, so the next run normally gets a new one at the origin.
    if (!parkourParent) {
      parkourParent = Spawn(base + "/Parkours/" + properties->eventNo + "_Parkour");
      if (engine::GameObject* go = parkourParent.get()) go->transform()->set_position(engine::Vector3::zero());
    }
    // The course casts no shadows of its own but takes the car's.
    if (engine::GameObject* go = parkourParent.get()) {
      auto* shadows = go->GetComponent<MeshShadowEditor>();
      if (!shadows) shadows = go->AddComponent<MeshShadowEditor>();
      // The settings have to be in place before EditRenderers is called at the end of this block.
      shadows->callManually = true;
      shadows->editCastingShadows = true;
      shadows->castShadows = false;
      shadows->editReceivingShadows = true;
      shadows->receiveShadows = true;
      shadows->EditRenderers();
    }
    course = &parkourParent;
    triggerTemplate = "Events/CheckpointColliderParkour";
    colour = {0.3f, 0.f, 1.f, 0.2f};
    ActiveRT_Parkour();
    if (GamePlayManager* manager = gpm.get()) {
      // Created once and kept. FinishedEvent and CancelEvent just hide it, so the next parkour run
      // can switch it on again.
      if (!manager->allGatesLockedParent)
        if (const engine::Prefab* gates = engine::Prefab::Find("Misc/AllGatesLocked"))
          manager->allGatesLockedParent = engine::Instantiate(gates);
      hud::SetActive(manager->allGatesLockedParent, true);
      hud::SetActive(manager->detailAreasParent, false);
    }
    // Until the first checkpoint is reached, the way back leads to the start marker.
    lastCheckpointPosition = properties->transform();
    hud::SetActive(restartCarButton, false);
    hud::SetActive(returnParkourButton, true);
    // Must not outlast the run: FinishedEvent, CancelEvent and LeaveChallenge set it to false.
    TheManager::dontApplyDownforce = true;
  } else {
    DestroyObject(driftExtremeParent);
    driftExtremeParent = Spawn(base + "/DriftExtremes/" + properties->eventNo + "_DriftExtreme");
    course = &driftExtremeParent;
    triggerTemplate = "Events/DriftCheckpoint";
    colour = {0.f, 1.f, 0.1f, 0.2f};
    ActiveRT_DriftExtreme();
    driftEventMode = true;
    if (GamePlayManager* manager = gpm.get()) hud::SetActive(manager->detailAreasParent, false);
    requiredPointsToComplete = properties->requiredPointsToComplete;
    currentDriftPoints = 0.f;
    hud::SetText(driftExtremeCurrentPointsLabel, "0");
    hud::SetText(driftExtremePercentLabel, "0%");
    hud::SetText(driftExtremeRequiredPointsLabel, engine::text::ToString(requiredPointsToComplete, "n0"));
    if (engine::Image* bar = driftExtremeSlider.get()) bar->set_fillAmount(0.f);
    wrongWay = false;
    // Far beyond any real distance on the course, so the first measurement in WrongWayWatch counts
    // as coming closer.
    closestDistance = 1000000.f;
    hud::SetActive(driftExtremeCheckpointParent, true);
  }
  // A missing course is logged and the start goes on. The checkpoint list then stays empty, and
  // CheckpointPassed returns without doing anything.
  if (!course->get()) engine::Debug::LogWarning([&] { return "[MenuController] No course for " + properties->eventType + " " + properties->eventNo; });

  // The template depends on the kind, but it is used just when no trigger exists. EndOlderRun
  // destroys the trigger, which lets the next run have the one for its own kind.
  if (!checkpointCollider) {
    if (const engine::Prefab* trigger = engine::Prefab::Find(triggerTemplate)) checkpointCollider = engine::Instantiate(trigger);
  } else {
    checkpointCollider->SetActive(true);
  }
  cr = checkpointCollider ? checkpointCollider->GetComponentInChildren<CheckpointRotator>(true) : nullptr;
  SetCheckpointColour(cr.get(), colour);
  checkpoints.clear();
  if (engine::GameObject* go = course->get())
    if (CheckPointKeeper* keeper = go->GetComponentInChildren<CheckPointKeeper>(true)) checkpoints = keeper->checkpoints;
  // Index of the checkpoint to reach next, which is also the number passed in this lap. It and the
  // list must be set before the trigger is placed and the count is shown.
  currentCheckpointNumber = 0;
  currentLap = 0;
  PlaceCheckpointCollider();
  ShowCheckpointCount();
  hud::SetActive(gamePlayParent, true);
  hud::SetActive(starterWaitParent, true);
  ResetCarInputs();
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->canControl = false;
  countdownCo = StartCoroutine(CountDownChallenge());
  // As long as the beats of the countdown: 0.5 + 1 + 1 + 1 = 3.5 seconds, so timer and control
  // start together with "GO!". A change to one of the two needs the same change in the other.
  co_await engine::WaitForSeconds{3.5f};

  // Looked up again, because the marker may have been destroyed during the wait and the old
  // pointer would then dangle.
  properties = runProperties_.get();
  if (!properties) co_return;
  // Time trials run against the clock, and so does a drift run without checkpoints. Parkour and
  // drift with checkpoints have no timer.
  const bool timed = kind == OlderRunKind::TimeTrial || (kind == OlderRunKind::DriftExtreme && !properties->driftCheckpointMode);
  if (kind == OlderRunKind::TimeTrial) {
    hud::SetActive(extraTimeTrialButton, true);
    UpdateAddTimeBtn();
  }
  if (timed) {
    // Without a template an empty object does the job, since the component is added below when it
    // is missing.
    if (!timerObject) {
      const engine::Prefab* timer = engine::Prefab::Find("TimerObject");
      timerObject = timer ? engine::Instantiate(timer) : engine::GameObject::Create("TimerObject");
    }
    timerClass = timerObject->GetComponent<TimerObject>();
    if (!timerClass) timerClass = timerObject->AddComponent<TimerObject>();
    timerObject->SetActive(true);
    timerClass->mc = this;
    // The seconds left. ExtraTime adds to this same value, and CheckpointPassed reads 0 or less as
    // a run that is over.
    timerClass->time = properties->time;
  }
  if (kind == OlderRunKind::DriftExtreme) {
    // The wrong way is measured against the next checkpoint, so the watch is switched on just for
    // drift runs that use them.
    activateWrongWay = properties->driftCheckpointMode;
    // Both modes are set before the wheels read their settings. In the other order the wheels
    // would keep the grip from before the run.
    TheManager::driftExtremeMode = true;
    TheManager::driftMode = true;
    ApplyWheelSettings();
    driftMultiplier = 1.f;
    hud::SetActive(doubleDriftButton, true);
    UpdateDoubleDriftBtn();
  }
  if (kind == OlderRunKind::Parkour) {
    hud::SetActive(nextCheckpointParkourButton, true);
    UpdateParkourExtraBtn();
  }
  if (VehicleController* car = TheManager::vehicle_controller.get()) {
    car->canControl = true;
    car->handbrakeInput = 0.f;
  }
  if (kind != OlderRunKind::DriftExtreme) co_await engine::WaitForSeconds{1.f};
}

// Runs beside StartOlderRun and has its own handle, so that CancelEvent can stop it separately.
engine::Routine MenuController::CountDownChallenge() {
  hud::SetActive(starterWaitParent, true);
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->canControl = false;
  // Each wait comes before its text, so the beats fall at 0.5, 1.5, 2.5 and 3.5 seconds.
  const struct {
    float wait;
    const char* text;
    const tarn::PlayAudioChannelSO* sound;
  } beats[] = {{0.5f, "3", oneSound}, {1.f, "2", twoSound}, {1.f, "1", threeSound}, {1.f, "GO!", goSound}};
  for (const auto& beat : beats) {
    co_await engine::WaitForSeconds{beat.wait};
    if (beat.text == std::string_view("GO!"))
      if (VehicleController* car = TheManager::vehicle_controller.get()) {
        // The car is released on the beat itself. StartOlderRun does the same after its own wait,
        // and setting the values twice does no harm.
        car->canControl = true;
        car->handbrakeInput = 0.f;
      }
    hud::SetText(starterWaitLabel, beat.text);
    hud::Play(beat.sound);
    hud::RestartTween(starterWaitParent.get(), Kind::Alpha);
    hud::RestartTween(starterWaitParent.get(), Kind::Scale);
    if (engine::Text* label = starterWaitLabel.get()) {
      hud::RestartTween(label->gameObject(), Kind::Alpha);
      hud::RestartTween(label->gameObject(), Kind::Scale);
    }
  }
  // Leaves "GO!" on the screen for a second before the label is hidden.
  co_await engine::WaitForSeconds{1.f};
  hud::SetActive(starterWaitParent, false);
}

// Moves the one shared trigger onto the next checkpoint. With an index outside the list, or a
// checkpoint that no longer exists, the trigger stays where it is.
void MenuController::PlaceCheckpointCollider() {
  engine::GameObject* trigger = checkpointCollider.get();
  if (!trigger || currentCheckpointNumber < 0 || currentCheckpointNumber >= static_cast<int>(checkpoints.size())) return;
  if (engine::GameObject* checkpoint = checkpoints[static_cast<std::size_t>(currentCheckpointNumber)].get())
    trigger->transform()->SetPositionAndRotation(checkpoint->transform()->position(), checkpoint->transform()->rotation());
}

// With 2 of 5 passed the text is "2<color=white>/5</color>". The count is 0 at the start and goes
// to the label of the current kind.
void MenuController::ShowCheckpointCount() {
  const std::string count = engine::text::Format("{0}<color=white>/{1}</color>", currentCheckpointNumber,
                                                 static_cast<int>(checkpoints.size()));
  switch (CurrentRunKind()) {
    case OlderRunKind::TimeTrial:
      hud::SetText(timeTrialCurrentCheckPointLabel, count);
      break;
    case OlderRunKind::Parkour:
      hud::SetText(parkourCurrentCheckpointLabel, count);
      break;
    case OlderRunKind::DriftExtreme:
      hud::SetText(driftCurrentCheckpointLabel, count);
      break;
    default:
      break;
  }
}

// Puts the interstitial step in front of CheckpointPassed. The run may have ended by the time the
// callback comes; CheckpointPassed tests for that itself.
void MenuController::MoveCheckpointCollider() {
  engine::WeakRef<MenuController> self(this);
  ShowInterstitialThen("fa11_gcp", [self] {
    if (MenuController* c = self.get()) c->CheckpointPassed();
  });
}

// Moves the run on by one checkpoint, or ends it at the last one. Each kind decides about the end
// in its own way: drift by points, time trial by time and laps, parkour by arriving.
void MenuController::CheckpointPassed() {
  EventProperties* properties = runProperties_.get();
  const OlderRunKind kind = CurrentRunKind();
  if (!properties || kind == OlderRunKind::None || checkpoints.empty()) return;
  // Logged before the index moves, so it names the checkpoint just reached. Checkpoint 2 of time
  // trial 1 at level 0 gives "gp_event_play_timetrial_1_0_2".
  tarn::NetCallerAPI::LogEvent(engine::text::Format("gp_event_play_{0}_{1}_{2}_{3}", Lower(properties->eventType),
                                                    properties->eventNo, properties->level, currentCheckpointNumber));
  const int count = static_cast<int>(checkpoints.size());
  // The list is known to hold something here; with an empty one the upper bound would be -1, below
  // the lower one, which std::clamp does not allow.
  const int current = std::clamp(currentCheckpointNumber, 0, count - 1);
  // Becomes the place that ReturnParkour takes the car back to. If the checkpoint object is gone,
  // the earlier place stays.
  if (engine::GameObject* reached = checkpoints[static_cast<std::size_t>(current)].get())
    lastCheckpointPosition = reached->transform();
  if (CheckpointRotator* rotator = cr.get()) hud::RestartTween(rotator->panelObject.get(), Kind::Scale);
  // The checkpoint before the last has been reached, so the trigger turns red for the final one.
  // Of 5 checkpoints that is index 3, as 3 + 2 = 5.
  if (count == current + 2) SetCheckpointColour(cr.get(), {1.f, 0.f, 0.f, 0.1f});
  const bool last = count == current + 1;

  if (kind == OlderRunKind::DriftExtreme) {
    // The distance to the old checkpoint says nothing about the next one, so the wrong way watch
    // starts afresh.
    closestDistance = 1000000.f;
    wrongWay = false;
    hud::SetActive(wrongWayParent, false);
    // The points are compared after FinishedScore has run. Falling short ends in WhenFinishEvent:
    // the car is held, but no win is paid or counted.
    if (last) {
      FinishedScore();
      if (currentDriftPoints >= static_cast<float>(requiredPointsToComplete)) FinishedEvent();
      else WhenFinishEvent();
      return;
    }
    currentCheckpointNumber = current + 1;
  } else if (kind == OlderRunKind::TimeTrial) {
    if (last) {
      const TimerObject* timer = timerClass.get();
      // After the time ran out the timer has failed the run already.
      if (timer && timer->time <= 0.f) return;
      // A lap value of 0 means one trip along the course with no lap count.
      if (properties->lap == 0) {
        hud::SetActive(checkpointCollider, false);
        FinishedEvent();
        return;
      }
      // Undoes the red of the final checkpoint, as the next lap starts again at the first one.
      SetCheckpointColour(cr.get(), {0.f, 1.f, 1.f, 0.2f});
      ++currentLap;
      hud::SetText(currentLapLabel, std::to_string(currentLap));
      // With a lap value of 2, the last checkpoint first makes currentLap 1 and sends the trigger
      // back to index 0. The second time it becomes 2 and the run is finished.
      if (currentLap == properties->lap) {
        hud::SetActive(checkpointCollider, false);
        FinishedEvent();
        return;
      }
      currentCheckpointNumber = 0;
    } else {
      currentCheckpointNumber = current + 1;
    }
  } else {
    if (last) {
      FinishedEvent();
      return;
    }
    currentCheckpointNumber = current + 1;
  }
  PlaceCheckpointCollider();
  ShowCheckpointCount();
}

void MenuController::SetDriftExtremeDashboard() {
  const float required = static_cast<float>(requiredPointsToComplete);
  // With nothing required the share is 1, which avoids a division by zero. Otherwise 750 of 3000
  // points give 0.25 and the label reads "25%".
  const float share = required > 0.f ? currentDriftPoints / required : 1.f;
  // The bar is held at full while the label may go on past 100%: 4500 of 3000 points show a full
  // bar and "150%".
  if (engine::Image* bar = driftExtremeSlider.get()) bar->set_fillAmount(std::clamp(share, 0.f, 1.f));
  hud::SetText(driftExtremeCurrentPointsLabel, engine::text::ToString(currentDriftPoints, "n0"));
  hud::SetText(driftExtremePercentLabel, std::to_string(engine::text::SaturateToInt(share * 100.f)) + "%");
  const EventProperties* properties = runProperties_.get();
  // Without checkpoints the points alone finish a drift run, as soon as they reach the goal. With
  // checkpoints the decision is left to the last one.
  if (properties && !properties->driftCheckpointMode && !eventFinished && currentDriftPoints >= required) {
    // Set before FinishedEvent is called, so later updates of the dashboard do not pay the win
    // again. Event_Start clears it for the next run.
    eventFinished = true;
    FinishedEvent();
  }
}

// Books a won run: it pays, puts up the next marker, removes the old one and switches off what
// belongs to the kind. The course is only hidden or left standing here, and runKind_ is kept,
// because FinishedContinue still needs it to remove the course through EndOlderRun.
void MenuController::FinishedEvent() {
  EventProperties* properties = runProperties_.get();
  const OlderRunKind kind = CurrentRunKind();
  TheManager::dontApplyDownforce = false;
  GamePlayManager* manager = gpm.get();
  if (manager) {
    hud::SetActive(manager->detailAreasParent, true);
    hud::SetActive(manager->cashParent, true);
  }
  activateWrongWay = false;
  SetActiveAllButtons(false);
  if (properties) {
    eventProperties = properties;  // the run's marker is what pays
    SaveEvent();
    // Read after SaveEvent has raised it, so the marker spawned below is the one for the next
    // level.
    const int level = PlayerPrefs::GetInt(properties->eventType + "Level" + properties->eventNo, 0);
    const std::string starter = "Events/EventStarters/" + std::to_string(level) + "/" + properties->eventType + "/" + properties->eventNo;
    if (const engine::Prefab* next = engine::Prefab::Find(starter))
      engine::Instantiate(next, manager && manager->eventsParent ? manager->eventsParent->transform() : nullptr);
    engine::Debug::Log([&] { return "[MenuController] " + properties->eventType + " " + properties->eventNo + " finished, won " +
                                    std::to_string(properties->winCash); });
  }
  hud::SetActive(gamePlayParent, false);
  // The marker's parent is destroyed and the marker goes with it, so nothing after this may rely
  // on properties. A marker without a parent is left in place.
  if (properties)
    if (engine::Transform* parent = properties->transform()->parent()) engine::Object::Destroy(parent->gameObject());
  ActiveRT_Freeroam();
  switch (kind) {
    case OlderRunKind::TimeTrial:
      hud::SetActive(checkpointCollider, false);
      hud::SetActive(timerObject, false);
      hud::SetActive(timeTrialParent, false);
      hud::SetActive(extraTimeTrialButton, false);
      break;
    case OlderRunKind::Parkour:
      hud::SetActive(checkpointCollider, false);
      hud::SetActive(returnParkourButton, false);
      hud::SetActive(nextCheckpointParkourButton, false);
      if (manager) hud::SetActive(manager->allGatesLockedParent, false);
      hud::SetActive(restartCarButton, true);
      break;
    case OlderRunKind::StreetShow:
      hud::SetActive(extraTimeSmashButton, false);
      break;
    case OlderRunKind::DriftExtreme:
      // The reverse of the start: the modes go off first, then the wheels take their normal grip.
      TheManager::driftExtremeMode = false;
      TheManager::driftMode = false;
      ApplyWheelSettings();
      hud::SetActive(wrongWayParent, false);
      hud::SetActive(doubleDriftButton, false);
      driftEventMode = false;
      if (doubleDriftCo) StopCoroutine(doubleDriftCo);
      break;
    case OlderRunKind::None:
      break;
  }
  if (SettingGameplay* settings = Settings()) {
    hud::SetActive(settings->leaveEventButton, false);
    settings->ActiveFreeRoam(true);
  }
  // Balances the loss booked at the start, so a won run adds 0 to the losses and 1 to the wins. A
  // run that is cancelled keeps its loss.
  AddInt("TotalLose", -1);
  AddInt("TotalWin", 1);
  WhenFinishEvent();
}

// Holds the car with the handbrake. FinishedContinue and CancelEvent release it again.
void MenuController::WhenFinishEvent() {
  ResetCarInputs();
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->handbrakeInput = 1.f;
}

// Counts nothing, because Event_Start has already booked the loss.
void MenuController::FailedEvent() {
  engine::Debug::Log("[MenuController] The challenge failed: time over");
  WhenFinishEvent();
}

// Removes what the run created and gives free roam back. It can run twice without harm: destroyed
// objects leave empty references, and the second time the kind is None.
void MenuController::EndOlderRun(OlderRunKind kind) {
  switch (kind) {
    case OlderRunKind::TimeTrial:
      DestroyObject(timerObject);
      DestroyObject(timeTrialParent);
      hud::SetActive(extraTimeTrialButton, false);
      break;
    case OlderRunKind::Parkour:
      DestroyObject(parkourParent);
      hud::SetActive(returnParkourAdvisorParent, false);
      break;
    case OlderRunKind::DriftExtreme:
      DestroyObject(timerObject);
      DestroyObject(driftExtremeParent);
      break;
    default:
      break;
  }
  DestroyObject(checkpointCollider);
  if (SettingGameplay* settings = Settings()) settings->ActiveFreeRoam(true);
  ResetCarInputs();
  // From here on CheckpointPassed ignores callbacks that arrive late.
  runKind_ = OlderRunKind::None;
}

// Closes a finished run: the scene, the controls, the traffic and the time scale come back, and
// the handbrake set by WhenFinishEvent is released. EndOlderRun takes the kind that FinishedEvent
// left in place.
void MenuController::FinishedContinue() {
  if (GameEventManager* events = GameEventManager::Ins())
    if (EventPopup* popup = events->GetEventPopup()) popup->DelayPopup();
  hud::SetActive(faderpanel, true);
  hud::SetActive(flashEventContinue, true);
  hud::SetActive(faderEvent, false);
  EnableCarSounds(true);
  ChangeToTPSCamera();
  engine::Time::set_timeScale(1.f);
  ShowTraffic(gpm.get(), true);
  hud::SetActive(nonEventObjs, true);
  SetActiveAllButtons(true);
  hud::SetActive(gamePlayParent, true);
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->handbrakeInput = 0.f;
  hud::SetActive(TheManager::currentEventParent, true);
  ActiveRT_Freeroam();
  EndOlderRun(CurrentRunKind());
}

// Ends a run without a win, at whatever stage it is. It has to undo both the setup of
// StartOlderRun and a hold by WhenFinishEvent, as it can be called during the countdown, on the
// course or after a failure.
void MenuController::CancelEvent() {
  engine::WeakRef<MenuController> self(this);
  ShowInterstitialThen("fa8_gs", [self] {
    MenuController* c = self.get();
    if (!c) return;
    // Read before the cleanup, since EndOlderRun resets it and the blocks below depend on it.
    const OlderRunKind kind = c->CurrentRunKind();
    if (VehicleController* car = TheManager::vehicle_controller.get()) car->set_enabled(true);
    TheManager::dontApplyDownforce = false;
    engine::Time::set_timeScale(1.f);
    c->activateWrongWay = false;
    if (GamePlayManager* manager = c->gpm.get()) {
      hud::SetActive(manager->detailAreasParent, true);
      hud::SetActive(manager->cashParent, true);
    }
    ShowTraffic(c->gpm.get(), true);
    hud::SetActive(c->nonEventObjs, true);
    c->SetActiveAllButtons(true);
    // Both routines are stopped before the cleanup. Left running, the start routine could create a
    // timer and show run buttons when free roam is already back.
    if (c->countdownCo) c->StopCoroutine(c->countdownCo);
    if (c->eventCo) c->StopCoroutine(c->eventCo);
    hud::SetActive(c->starterWaitParent, false);
    hud::SetActive(c->gamePlayParent, true);
    hud::SetActive(TheManager::currentEventParent, true);
    if (VehicleController* car = TheManager::vehicle_controller.get()) car->handbrakeInput = 0.f;
    if (FinishEventGameplay* panel = c->finishPanel.get()) hud::SetActive(panel->finishedParent, false);
    c->ActiveRT_Freeroam();
    if (kind == OlderRunKind::Parkour) {
      hud::SetActive(c->returnParkourButton, false);
      hud::SetActive(c->nextCheckpointParkourButton, false);
      if (GamePlayManager* manager = c->gpm.get()) hud::SetActive(manager->allGatesLockedParent, false);
      hud::SetActive(c->restartCarButton, true);
      c->ExitNoGravityZone();
    }
    if (kind == OlderRunKind::DriftExtreme) {
      TheManager::driftExtremeMode = false;
      TheManager::driftMode = false;
      ApplyWheelSettings();
      c->driftEventMode = false;
      hud::SetActive(c->wrongWayParent, false);
      hud::SetActive(c->doubleDriftButton, false);
    }
    if (SettingGameplay* settings = Settings()) hud::SetActive(settings->leaveEventButton, false);
    c->EndOlderRun(kind);
    // A cancel during the countdown stops the routines that would have given control back, so it
    // is given back here.
    if (VehicleController* car = TheManager::vehicle_controller.get()) car->canControl = true;
    engine::Debug::Log("[MenuController] The challenge was cancelled");
  });
}

// Takes the car to the last checkpoint reached, or to the start marker when there is none yet. If
// that place no longer exists, the car stays where it is and just the hints go away.
void MenuController::ReturnParkour() {
  engine::WeakRef<MenuController> self(this);
  ShowInterstitialThen("fa13_geb", [self] {
    MenuController* c = self.get();
    if (!c) return;
    // Ends the pulse of the button that FalledFromParkour started.
    if (engine::GameObject* button = c->returnParkourButton.get()) hud::StopTween(button, Kind::Scale);
    if (engine::Transform* spot = c->lastCheckpointPosition.get()) c->StopAndTeleCar(spot);
    hud::SetActive(c->returnParkourAdvisorParent, false);
  });
}

void MenuController::FalledFromParkour() { hud::RestartTween(returnParkourButton.get(), Kind::Scale); }
void MenuController::ActivateReturnParkourAdvisor() { hud::SetActive(returnParkourAdvisorParent, true); }
void MenuController::DisableReturnParkourAdvisor() { hud::SetActive(returnParkourAdvisorParent, false); }
void MenuController::DisableExtraTimeParent() { hud::SetActive(extraTimeParent, false); }
void MenuController::DisableFreeModeParent() { hud::SetActive(freeModeStart, false); }

void MenuController::CloseMarketAsk() {
  EnableCarSounds(true);
  engine::Time::set_timeScale(1.f);
  ResetCarInputs();
  SetActiveAllButtons(true);
  DisableBlur();
}

// Sells a buff for one diamond, or for a rewarded ad when the player has none. The grant is a
// plain function that receives the controller, so the ad callback can hold a weak reference and
// pass on a controller it has just tested.
void MenuController::BuyWithDiamondOrAd(std::string_view placement, const char* suffix, void (*grant)(MenuController&),
                                        void (*refresh)(MenuController&)) {
  const EventProperties* properties = runProperties_.get();
  // Names the purchase by the run: time trial 2 with "_buff" becomes
  // "gameplay_event_timetrial_2_buff", and "_diamond" or "_ads" is added for the way it was paid.
  const std::string event = properties ? "gameplay_event_" + Lower(properties->eventType) + "_" + properties->eventNo + suffix : std::string();
  if (UserInventory::GetCurrencyValue(CurrencyType::Diamond) >= 1) {
    UserInventory::ChangeCurrency(CurrencyType::Diamond, -1, true, false);
    grant(*this);
    tarn::NetCallerAPI::LogEvent(event + "_diamond");
    // Spending the last diamond changes how the next purchase is paid, so the button is redrawn.
    // The ad path leaves the diamonds alone and needs no redraw.
    if (refresh) refresh(*this);
    return;
  }
  engine::WeakRef<MenuController> self(this);
  tarn::NetCallerAPI::RW_Show(placement, [self, grant, event] {
    MenuController* c = self.get();
    // A buff acts on the controller's run, so without the controller there is nothing to grant.
    if (!c) return;
    grant(*c);
    tarn::NetCallerAPI::LogEvent(event + "_ads");
  });
}

void MenuController::ShowRunNotice(std::string text) {
  hud::SetText(extraTimeLabel, std::move(text));
  hud::SetActive(extraTimeParent, true);
  hud::RestartTween(extraTimePivot.get(), Kind::Alpha);
  hud::RestartTween(extraTimePivot.get(), Kind::Position);
}

void MenuController::ExtraTime() {
  BuyWithDiamondOrAd("gameplay_time_buff", "_buff",
                     [](MenuController& c) {
                       // Twenty seconds per level: eventLevelNoZero of 3 adds 60. The value is at
                       // least 1 once NextLeague has set it, so the buff is then worth 20 seconds
                       // or more.
                       const int seconds = c.eventLevelNoZero * 20;
                       if (TimerObject* timer = c.timerClass.get()) timer->time += static_cast<float>(seconds);
                       c.ShowRunNotice("EXTRA TIME:  +" + std::to_string(seconds) + " SECONDS!");
                     },
                     [](MenuController& c) { c.UpdateAddTimeBtn(); });
}

// Paid with a diamond alone; with none left the call does nothing and no ad is offered. It adds
// five seconds per level, so level 3 gives 15.
void MenuController::ExtraTimeSmash() {
  if (UserInventory::GetCurrencyValue(CurrencyType::Diamond) < 1) return;
  UserInventory::ChangeCurrency(CurrencyType::Diamond, -1, true, false);
  const int seconds = eventLevelNoZero * 5;
  if (TimerObject* timer = timerClass.get()) timer->time += static_cast<float>(seconds);
  ShowRunNotice("EXTRA TIME:  +" + std::to_string(seconds) + " SECONDS!");
  if (const EventProperties* properties = runProperties_.get())
    tarn::NetCallerAPI::LogEvent("gameplay_event_" + Lower(properties->eventType) + "_" + properties->eventNo + "_buff");
}

void MenuController::NextParkourCheckpoint() {
  BuyWithDiamondOrAd("gameplay_parkour_buff", "_buff",
                     [](MenuController& c) {
                       // This step comes first because CheckpointPassed stores the skipped
                       // checkpoint as the last position, and ReturnParkour then takes the car
                       // there. With index 2 next, the car lands on checkpoint 2 and the trigger
                       // moves to 3.
                       c.MoveCheckpointCollider();
                       c.ReturnParkour();
                       c.ShowRunNotice("MOVED TO THE NEXT CHECKPOINT!");
                     },
                     [](MenuController& c) { c.UpdateParkourExtraBtn(); });
}

void MenuController::DoubleDrift() {
  // The handle is kept so that FinishedEvent can stop the routine when the run ends before the ten
  // seconds are over.
  BuyWithDiamondOrAd("gameplay_drift_buff", "_buff",
                     [](MenuController& c) { c.doubleDriftCo = c.StartCoroutine(c.DoubleDriftPoints()); },
                     [](MenuController& c) { c.UpdateDoubleDriftBtn(); });
}

// Doubles the drift multiplier for ten seconds of scaled time, so a pause stops the clock. The
// button is hidden meanwhile, which keeps a second purchase from overlapping the first.
engine::Routine MenuController::DoubleDriftPoints() {
  if (engine::Image* bar = doubleDriftSlider.get()) bar->set_fillAmount(1.f);
  driftMultiplier = 2.f;
  hud::SetActive(doubleDriftButton, false);
  hud::SetActive(doubleDriftParent, true);
  // The same ten seconds as the wait below, so the bar and the effect end together. Change both at
  // once.
  if (SliderDecreaseValueOverTime* decrease = doubleDriftSliderDecrease.get()) decrease->time = 10.f;
  co_await engine::WaitForSeconds{10.f};
  hud::SetActive(doubleDriftButton, true);
  hud::SetActive(doubleDriftParent, false);
  driftMultiplier = 1.f;
}

// Expects child 1 to be the diamond look and child 2 the ad look, and shows one of them. A button
// with fewer children keeps what it has.
void MenuController::ShowBuyVariant(engine::GameObject* button) {
  if (!button) return;
  const bool diamonds = UserInventory::GetCurrencyValue(CurrencyType::Diamond) >= 1;
  engine::Transform* t = button->transform();
  if (t->childCount() > 1) t->GetChild(1)->gameObject()->SetActive(diamonds);
  if (t->childCount() > 2) t->GetChild(2)->gameObject()->SetActive(!diamonds);
}

void MenuController::UpdateAddTimeBtn() { ShowBuyVariant(extraTimeTrialButton.get()); }
void MenuController::UpdateParkourExtraBtn() { ShowBuyVariant(nextCheckpointParkourButton.get()); }
void MenuController::UpdateDoubleDriftBtn() { ShowBuyVariant(doubleDriftButton.get()); }

// Compares the distance to the next checkpoint with the smallest one so far. Coming closer clears
// the warning. Otherwise the place where progress stopped is noted, and the warning appears once
// the car is farther from that place than wrongWayDistance. With a limit of 20, being 15 away is
// still tolerated and 21 is not.
void MenuController::WrongWayWatch() {
  engine::GameObject* trigger = checkpointCollider.get();
  VehicleController* car = TheManager::vehicle_controller.get();
  if (!trigger || !car) return;
  const engine::Vector3 position = car->transform()->position();
  distanceFromCheckpoint = engine::Vector3::Distance(trigger->transform()->position(), position);
  // Strictly smaller, so a car standing still at its best distance does not count as progress.
  if (distanceFromCheckpoint < closestDistance) {
    closestDistance = distanceFromCheckpoint;
    wrongWay = false;
    hud::SetActive(wrongWayParent, false);
    wrongWayStarted = false;
    return;
  }
  if (!wrongWayStarted) {
    wrongWayStarted = true;
    wrongWayStartedPosition = position;
    return;
  }
  // The flag lets this block run once per warning, so FinishedScore is not called again on every
  // check.
  if (!wrongWay && engine::Vector3::Distance(position, wrongWayStartedPosition) > wrongWayDistance) {
    FinishedScore();
    wrongWay = true;
    hud::SetActive(wrongWayParent, true);
    hud::SetActive(scorePopupParent, false);
  }
}

void MenuController::LeaveEvent() {
  if (GameEventManager* events = GameEventManager::Ins())
    if (EventPopup* popup = events->GetEventPopup()) popup->DelayPopup();
  StartCoroutine(LeaveChallenge());
}

// Covers the change with the flash, then hands over to CancelEvent, which does the real cleanup
// behind its interstitial step.
engine::Routine MenuController::LeaveChallenge() {
  if (SettingGameplay* settings = Settings()) settings->ClosePanel();
  hud::SetActive(gamePlayParent, true);
  DisableBlur();
  engine::Time::set_timeScale(1.f);
  hud::SetActive(faderpanel, true);
  hud::SetActive(flashEventContinue, true);
  hud::RestartTween(flashEventContinue.get(), Kind::Alpha);
  hud::SetActive(faderEvent, false);
  // Real time, so the short wait does not depend on the time scale. The flash is already running
  // when the view changes below.
  co_await engine::WaitForSecondsRealtime{0.2f};
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->set_enabled(true);
  TheManager::dontApplyDownforce = false;
  if (FinishEventGameplay* panel = finishPanel.get()) hud::SetActive(panel->finishedParent, false);
  EnableCarSounds(true);
  ChangeToTPSCamera();
  CancelEvent();
}

// Accepts the event again through its popup. The time scale is left at 0; StartOlderRun copes with
// that because its first wait is in real time, and it sets the scale to 1 afterwards.
void MenuController::RetryEvent() {
  if (SettingGameplay* settings = Settings()) settings->ClosePanel();
  hud::SetActive(gamePlayParent, true);
  DisableBlur();
  engine::Time::set_timeScale(0.f);
  EnableCarSounds(true);
  ChangeToTPSCamera();
  if (FinishEventGameplay* panel = finishPanel.get()) hud::SetActive(panel->finishedParent, false);
  if (GameEventManager* events = GameEventManager::Ins())
    if (EventPopup* popup = events->GetEventPopup()) popup->Event_OnClickAccept();
}

}  // namespace game
