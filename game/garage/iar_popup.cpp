/*
 * Runs the rating prompt and, for a high rating, the store's review flow. Show stops the game's
 * time and Hide gives back the scale it found, as does destruction while open. Star taps come in
 * through IARPopupButton and set the number that Submit later reads. The review runs as a
 * coroutine on the persistent host, not on the popup, and waits for one callback after the request
 * and another after the launch.
 */
#include "game/garage/iar_popup.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/common/ddol.h"
#include "framework/common/tarn_setup.h"

namespace game {

// ---- IARPopup ----

// The panel starts closed as the scene places it; the drive may already have opened it by now.
void IARPopup::OnPopupAwake() {
  // The handler holds a weak reference, so a click that arrives after the popup is gone does
  // nothing.
  engine::WeakRef<IARPopup> self(this);
  if (engine::Button* button = submitButton.get())
    _submit = button->onClick().Subscribe([self] {
      if (IARPopup* popup = self.get()) popup->Submit();
    });
}

void IARPopup::OnPopupDestroy() {
  _submit = {};
  // A scene change with the prompt open must not take the stopped time along.
  if (_open) engine::Time::set_timeScale(_timeScaleBeforeOpen);
  _open = false;
}

void IARPopup::Show() {
  // Only the first opening saves the scale. A second Show while open would find 0 and save that,
  // and Hide would then leave the game standing still.
  if (!_open) _timeScaleBeforeOpen = engine::Time::timeScale();
  _open = true;
  engine::Time::set_timeScale(0.f);
  if (engine::GameObject* panel = content.get()) panel->SetActive(true);
  tarn::NetCallerAPI::Mrec_UpdatePos(mrecPos.get(), uiCamera.get());
  tarn::NetCallerAPI::Mrec_ActivateView();
  currentStar = 0;
  currentCvg = startReview;
  if (engine::Button* button = submitButton.get()) button->set_interactable(false);
  ShowDefault();
  engine::Debug::Log("[IARPopup] Rating prompt open");
}

void IARPopup::ShowDefault() {
  if (engine::CanvasGroup* group = startReview.get()) group->set_alpha(1.f);
  // Zero stars turns every star off and disables the submit button, so a prompt opened again does
  // not keep the last rating.
  StarClick(0);
}

void IARPopup::StarClick(int starRate) {
  currentStar = starRate;
  // Lights the stars from the left: a rating of 3 lights indices 0, 1 and 2 and turns the rest
  // off.
  for (std::size_t i = 0; i < star.size(); ++i)
    if (engine::GameObject* s = star[i].get()) s->SetActive(static_cast<int>(i) < starRate);
  if (engine::Button* button = submitButton.get()) button->set_interactable(starRate != 0);
}

void IARPopup::Submit() {
  engine::Debug::Log([&] { return "[IARPopup] Rated " + std::to_string(currentStar) + " stars"; });
  // The comparison is strict: 4 goes on to the store review, while 3 just closes the prompt.
  if (currentStar > kReviewAbove) InAppReviewManager::ShowReview();
  Hide();
}

void IARPopup::Hide() {
  tarn::NetCallerAPI::Mrec_Hide();
  if (engine::GameObject* panel = content.get()) panel->SetActive(false);
  // Hiding a closed prompt must not touch the time scale, which may have changed since the last
  // opening.
  if (_open) engine::Time::set_timeScale(_timeScaleBeforeOpen);
  _open = false;
}

// ---- IARPopupButton ----

void IARPopupButton::OnPointerClick(const engine::PointerEventData&) {
  IARPopup* popup = target.get();
  if (!popup || !popup->IsOpen()) return;
  if (operation == Operation::Star)
    popup->StarClick(starRate);
  else
    popup->Hide();
}

// ---- the review flow ----

void InAppReviewManager::ShowReview() { AppReviewAndroid::ShowReview(); }

namespace {

// What an answer of the review service leaves for the routine waiting on it.
struct ReviewAnswer {
  bool done = false;
  platform::ReviewErrorCode code = platform::ReviewErrorCode::NoError;
  std::optional<platform::ReviewInfo> info;
};

engine::Routine ReviewRoutine() {
  AppReviewAndroid::_reviewManager = platform::InAppReview::Current().CreateReviewManager();
  std::shared_ptr<platform::IReviewManager> manager = AppReviewAndroid::_reviewManager;
  if (!manager) co_return;
  // Shared between the routine and the callback, so an answer that comes after the routine has
  // been dropped still writes to live memory.
  auto request = std::make_shared<ReviewAnswer>();
  manager->RequestReviewFlow([request](platform::ReviewErrorCode code, std::optional<platform::ReviewInfo> info) {
    request->code = code;
    request->info = info;
    // Set last, because the waiting routine reads the code and the info as soon as it sees this
    // flag.
    request->done = true;
  });
  auto requested = [&request] { return request->done; };
  co_await engine::WaitUntil(requested);
  // A result without an error can still lack the info, and the launch below needs it, so both
  // cases end here.
  if (request->code != platform::ReviewErrorCode::NoError || !request->info) {
    engine::Debug::LogError([&] { return std::string(platform::ToString(request->code)); });
    co_return;
  }
  AppReviewAndroid::_playReviewInfo = request->info;
  auto launch = std::make_shared<ReviewAnswer>();
  manager->LaunchReviewFlow(*request->info, [launch](platform::ReviewErrorCode code) {
    launch->code = code;
    launch->done = true;
  });
  auto launched = [&launch] { return launch->done; };
  co_await engine::WaitUntil(launched);
  // The info belongs to this one launch and is dropped whether the launch succeeded or not.
  AppReviewAndroid::_playReviewInfo.reset();
  if (launch->code == platform::ReviewErrorCode::NoError)
    engine::Debug::Log("Complete review!");
  else
    engine::Debug::LogError([&] { return std::string(platform::ToString(launch->code)); });
}

}  // namespace

void AppReviewAndroid::ShowReview() {
  tarn::TARN_SETUP::set_OpenAdAction(tarn::EOAAction::RATE);
  // Without a host there is nothing to run the coroutine on, and no review is requested.
  if (tarn::DDOL* host = tarn::DDOL::Instance()) host->StartCoroutine(ReviewRoutine());
}

}  // namespace game
