// Drift and jump score runs of the drive controller: captions, the cash bonus, the nitro refill from a
// run's score and the best scores per car.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/numbers.h"
#include "engine/text/rounding.h"
#include "engine/ui/graphic.h"
#include "game/drive/car_collision.h"
#include "game/drive/hud_panels.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_controller.h"
#include "game/save/user_data_save.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

using Kind = UITweener::Kind;

constexpr engine::Color kWhite{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
constexpr engine::Color kGreen{0.f, 1.f, 0.f, 1.f};
constexpr engine::Color kRed{1.f, 0.f, 0.f, 1.f};
constexpr engine::Color kMagenta{1.f, 0.f, 1.f, 1.f};
constexpr engine::Color kCyan{0.f, 1.f, 1.f, 1.f};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};

// The frame loop shows a run's pop-up from this score on; a run shorter than it was never seen and is
// no best either.
constexpr float kShownScore = 2.f;
// Game seconds a teleported car stands on its wheels before its next take-off or slide is a run.
constexpr float kTeleportSettleSeconds = 0.5f;

std::string Metres(float score) { return engine::text::ToString(score, "n0") + " m"; }

// The ground distance between two points: a jump is measured over the ground it clears.
float GroundDistance(engine::Vector3 a, engine::Vector3 b) {
  a.y = b.y = 0.f;
  return engine::Vector3::Distance(a, b);
}

}  // namespace

void MenuController::StartedScore() {
  engine::GameObject* popup = scorePopupParent.get();
  if (!popup) return;
  hud::StopTween(popup, Kind::Alpha);
  hud::SetGroupAlpha(popup, 1.f);
  popup->SetActive(true);
  hud::RestartTween(popup, Kind::Scale);
  const float scale = driftEventMode ? 1.2f : 1.f;
  popup->transform()->set_localScale({scale, scale, scale});
  // A drift challenge driven the wrong way scores nothing.
  if (driftEventMode && wrongWay) {
    popup->SetActive(false);
    scoreToShow = 0.f;
  }
}

void MenuController::ScoreCaption(const char* caption, engine::Color color) {
  engine::Text* label = scoreTypeLabel.get();
  if (!label) return;
  if (label->text() != caption) engine::Debug::Log([&] { return std::string("[MenuController] Score ") + caption; });
  label->set_text(caption);
  label->set_color(color);
}

namespace {

// One test of a run's caption table: passed when the running score is strictly below (or above) the
// threshold.
struct CaptionStep {
  bool below;
  float threshold;
  const char* caption;
  engine::Color color;
};

constexpr CaptionStep kDriftCaptions[] = {
    {true, 5.f, "DRIFT", kWhite},           {false, 20.f, "GOOD DRIFT!", kYellow},
    {false, 50.f, "AWESOME DRIFT!", kGreen}, {false, 100.f, "AMAZING DRIFT!", kRed},
    {false, 200.f, "INSANE DRIFT!", kMagenta}, {false, 500.f, "OUTRAGEOUS DRIFT!", kCyan},
    {false, 1000.f, "WOW!!!", kRed},
};

constexpr CaptionStep kJumpCaptions[] = {
    {true, 10.f, "JUMP", kWhite},           {false, 10.f, "GOOD JUMP!", kYellow},
    {false, 20.f, "AWESOME JUMP!", kGreen}, {false, 50.f, "AMAZING JUMP!", kRed},
    {false, 100.f, "INSANE JUMP!", kMagenta}, {false, 200.f, "OUTRAGEOUS JUMP!", kCyan},
    {false, 500.f, "YOU ARE FLYING!", kGrey},
};

// The last test the score passes names the run; none passed keeps the caption it had.
template <std::size_t N>
const CaptionStep* PassedCaption(const CaptionStep (&steps)[N], float score) {
  const CaptionStep* passed = nullptr;
  for (const CaptionStep& step : steps)
    if (step.below ? score < step.threshold : score > step.threshold) passed = &step;
  return passed;
}

}  // namespace

void MenuController::DriftingScore() {
  if (engine::Text* label = scoreLabel.get()) label->set_color(kWhite);
  const float s = scoreToShow;
  // The two lowest captions hide the multiplier badge.
  if (s < 5.f || s > 20.f) hud::SetActive(driftMultiplierLabel, false);
  if (s > 20.f && !cashBonusActive) CashBonusAreaEnter();
  if (const CaptionStep* step = PassedCaption(kDriftCaptions, s)) ScoreCaption(step->caption, step->color);
  hud::SetText(scoreLabel, Metres(s));
}

void MenuController::JumpedScore() {
  const float s = scoreToShow;
  if (s > 10.f && !cashBonusActive) CashBonusAreaEnter();
  if (const CaptionStep* step = PassedCaption(kJumpCaptions, s)) ScoreCaption(step->caption, step->color);
  hud::SetText(scoreLabel, Metres(s));
}

void MenuController::CashBonusAreaEnter() {
  cashBonusActive = true;
  bonusStartedScore = scoreToShow;
}

void MenuController::CashBonusAreaExit() {
  cashBonusActive = false;
  StartCoroutine(ExitCashBonus());
}

void MenuController::CashBonusArea() {
  if (scoreType == "drift")
    bonusCashTemp = engine::text::RoundToInt((scoreToShow - bonusStartedScore) * 2.f);
  else if (scoreType == "jump")
    bonusCashTemp = engine::text::RoundToInt(scoreToShow * 10.f);
  hud::SetText(bonusCashLabel, engine::text::ToString(bonusCashTemp, "n0"));
}

engine::Routine MenuController::ExitCashBonus() {
  engine::GameObject* pivot = bonusCashPivot.get();
  hud::RestartTween(pivot, Kind::Position);
  hud::RestartTween(pivot, Kind::Alpha);
  // The amount is the one the player saw when the run ended; a bonus opened during the wait is its own.
  const int bonus = bonusCashTemp;
  co_await engine::WaitForSecondsRealtime{1.f};
  hud::SetActive(cashBonusParent, false);
  engine::Debug::Log([&] { return "[MenuController] Cash bonus " + std::to_string(bonus); });
  UserInventory::ChangeCurrency(CurrencyType::Cash, bonus, true, true);
  if (!cashBonusActive) bonusCashTemp = 0;
}

void MenuController::ShowBestScore(const char* caption) {
  engine::GameObject* parent = bestScoreParent.get();
  if (parent) parent->SetActive(true);
  hud::RestartTween(parent, Kind::Alpha);
  hud::RestartTween(bestScoreEffect.get(), Kind::Alpha);
  hud::RestartTween(bestScoreEffect.get(), Kind::Scale);
  hud::SetText(bestScoreLabel, engine::text::ToString(scoreToShow, "n0"));
  hud::SetText(bestScoreTextLabel, caption);
  engine::Debug::Log([&] { return std::string("[MenuController] ") + caption + " " + Metres(scoreToShow); });
}

void MenuController::FinishedScore() {
  if (cashBonusActive) CashBonusAreaExit();
  if (scoreType == "drift") {
    driftKM += scoreToShow / 1000.f;
    // The drift challenge's dashboard belongs to the older challenge runs, which count these points.
    if (driftEventMode) {
      currentDriftPoints += scoreToShow;
      SetDriftExtremeDashboard();
    }
    if (scoreToShow >= kShownScore && scoreToShow > bestDriftScore) {
      bestDriftScore = scoreToShow;
      engine::PlayerPrefs::SetFloat(TheManager::currentCarID() + "BestDrift", scoreToShow);
      ShowBestScore("BEST DRIFT!");
    }
  }
  if (scoreToShow >= 1.f) ExtraNos();
  scoreToShow = 0.f;
}

void MenuController::FinishedJumpScore() {
  if (cashBonusActive) CashBonusAreaExit();
  jumpKM += scoreToShow / 1000.f;
  if (scoreToShow >= 1.f) ExtraNos();
  if (scoreType == "jump" && scoreToShow >= kShownScore && scoreToShow > bestJumpScore) {
    bestJumpScore = scoreToShow;
    engine::PlayerPrefs::SetFloat(TheManager::currentCarID() + "BestJump", scoreToShow);
    ShowBestScore("BEST JUMP!");
  }
  scoreToShow = 0.f;
}

void MenuController::ExtraNos() {
  VehicleController* car = TheManager::vehicle_controller.get();
  if (!car) return;
  nosDif = TheManager::maxNosTank - car->NoS;
  if (!(nosDif > 0.f)) return;
  extraNos = std::clamp(scoreToShow * 0.5f, 0.f, nosDif);
  hud::SetText(extraNosLabel, "+" + engine::text::ToString(extraNos, "n0"));
  car->NoS += extraNos;
  if (engine::Text* label = extraNosLabel.get()) {
    label->gameObject()->SetActive(true);
    hud::RestartTween(label->gameObject(), Kind::Alpha);
    hud::RestartTween(label->gameObject(), Kind::Position);
  }
}

engine::Routine MenuController::FinalizeDrifting() {
  co_await engine::WaitForSeconds{1.f};
  finalizingDrift_ = false;
  const VehicleController* car = vehicleController.get();
  if ((car && car->driftingNow) || !driftActivated) co_return;
  FinishedScore();
  driftActivated = false;
  if (!TheManager::driftExtremeMode) {
    TheManager::driftMode = false;
    if (VehicleController* c = vehicleController.get())
      for (VehicleWheel* wheel : c->wheels())
        if (wheel) wheel->SetProperBehaviourSettings();
  }
}

void MenuController::EndScoreRunUnscored() {
  scoreToShow = 0.f;
  driftActivated = false;
  scoreRunAirborne_ = false;
  if (cashBonusActive) {
    cashBonusActive = false;
    bonusCashTemp = 0;
    hud::SetActive(cashBonusParent, false);
  }
}

void MenuController::OnCarTeleported() {
  EndScoreRunUnscored();
  hud::SetActive(scorePopupParent, false);
  teleportSettle_ = kTeleportSettleSeconds;
  wasGrounded_ = false;
}

void MenuController::BreakScoreRun() {
  if (collidedDrifting || !(driftActivated || scoreRunAirborne_ || scoreToShow > 0.f)) return;
  EndScoreRunUnscored();
  CollidedCar();
}

void MenuController::CollidedCar() {
  hud::Play(smallCrashSound);
  ScoreCaption("LOST!", kRed);
  if (engine::Text* label = scoreLabel.get()) label->set_color(kRed);
  StartCoroutine(LostDrift());
}

engine::Routine MenuController::LostDrift() {
  scoreToShow = 0.f;
  collidedDrifting = true;
  co_await engine::WaitForSeconds{1.f};
  collidedDrifting = false;
  hud::SetActive(scorePopupParent, false);
}

void MenuController::DoubleScoreTrigger(engine::GameObject* trigger) {
  scoreToShow *= 2.f;
  if (engine::GameObject* effect = doubleScoreEffect.get()) {
    effect->SetActive(true);
    hud::RestartTween(effect, Kind::Alpha);
  }
  if (trigger) trigger->SetActive(false);
}

void MenuController::DisableScorePopup() { hud::SetActive(scorePopupParent, false); }
void MenuController::DisableBestScore() { hud::SetActive(bestScoreParent, false); }
void MenuController::DisableExtraNosLabel() {
  if (engine::Text* label = extraNosLabel.get()) label->gameObject()->SetActive(false);
}

void MenuController::SaveGame() {
  UserInventory::ChangeCurrency(CurrencyType::Cash, totalCollectedCash, true, false);
  const std::string key = "Car" + TheManager::currentCarID() + "TotalDrift";
  engine::PlayerPrefs::SetFloat(key, engine::PlayerPrefs::GetFloat(key, 0.f) + driftKM);
  UserDataSave::SavePayment();
}

void MenuController::UpdateScoreRuns() {
  VehicleController* car = vehicleController.get();
  const CarCollision* collision = TheManager::carCollision.get();
  if (!car || !collision || TheManager::menu || captureFrozen_) return;
  const engine::Vector3 position = car->transform()->position();
  const bool airborne = !collision->grounded;
  if (teleportSettle_ > 0.f) {
    // Put down by a teleport: losing the ground and finding it again is no run.
    teleportSettle_ = airborne ? kTeleportSettleSeconds : teleportSettle_ - engine::Time::deltaTime();
    wasGrounded_ = false;
    lastScorePosition_ = position;
    return;
  }

  // A jump runs from take-off to landing over the ground the car clears.
  // The drive starts with the car dropping onto the road: only a take-off from the ground is a jump.
  const bool tookOff = airborne && wasGrounded_;
  wasGrounded_ = !airborne;
  if (tookOff && !scoreRunAirborne_) {
    if (driftActivated) {
      FinishedScore();
      driftActivated = false;
    }
    scoreRunAirborne_ = true;
    scoreType = "jump";
    scoreToShow = 0.f;
  }
  if (scoreRunAirborne_) {
    if (airborne) {
      if (scoreType == "jump") {
        scoreToShow = GroundDistance(jumpedPoint, position);
        JumpedScore();
      }
    } else {
      scoreRunAirborne_ = false;
      if (scoreType == "jump") FinishedJumpScore();
    }
  }

  // A drift runs while the rear of the car slides, over the road covered sliding; none starts while a
  // lost one still shows.
  if (!airborne && car->driftingNow && (driftActivated || !collidedDrifting)) {
    if (!driftActivated) {
      driftActivated = true;
      scoreType = "drift";
      scoreToShow = 0.f;
    } else {
      scoreToShow += GroundDistance(lastScorePosition_, position);
    }
    DriftingScore();
  } else if (driftActivated && !finalizingDrift_) {
    finalizingDrift_ = true;
    StartCoroutine(FinalizeDrifting());
  }
  lastScorePosition_ = position;

  engine::GameObject* popup = scorePopupParent.get();
  if (popup && !popup->activeSelf() && scoreToShow >= kShownScore) StartedScore();
  if (popup && popup->activeSelf() && !collidedDrifting && scoreToShow < kShownScore) popup->SetActive(false);
  if (cashBonusActive) {
    engine::GameObject* parent = cashBonusParent.get();
    if (parent && !parent->activeSelf()) {
      engine::GameObject* pivot = bonusCashPivot.get();
      hud::StopTween(pivot, Kind::Alpha);
      hud::StopTween(pivot, Kind::Position);
      parent->SetActive(true);
      hud::SetGroupAlpha(pivot, 1.f);
      if (pivot) pivot->transform()->set_localPosition(engine::Vector3::zero());
    }
    CashBonusArea();
  }
}

}  // namespace game
