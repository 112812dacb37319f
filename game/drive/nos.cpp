/*
 * Keeps the nitro button's charges, regeneration countdown and boost in step with their labels and
 * panels. Awake fetches the current car's saved record, which the other methods change in place,
 * and takes up its countdown. A tap goes through OnUseNitro, which refuses, starts Boost or asks
 * for an ad. Regenerate and Boost run as separate coroutines on fixed updates, so a charge can
 * come back while a boost is on.
 */
#include "game/drive/nos.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/text/rounding.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "game/drive/message_board.h"
#include "game/drive/vehicle_controller.h"
#include "game/save/game_stats.h"
#include "game/save/user_play.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.get()) go->SetActive(active);
}

void SetFill(const engine::WeakRef<engine::Image>& image, float fill) {
  if (engine::Image* i = image.get()) i->set_fillAmount(fill);
}

void SetLabel(const engine::WeakRef<engine::Text>& label, float seconds) {
  if (engine::Text* t = label.get()) t->set_text(std::to_string(engine::text::SaturateToInt(seconds)));
}

}  // namespace

void NOS::Awake() {
  SetActive(_regenParent, false);
  SetActive(_useParent, false);
  _nitroData = &UserPlay::GetNitroData(GameStats::StoredCurrentCarID());
  // Passing false keeps the saved remaining time, so a countdown goes on where it stood. The
  // panels are hidden before this call because it may show the regeneration panel again.
  CheckOnRegenNitro(false);
  AddNitro(0);
}

// The flag is static and outlives this object; left set by a boost that was cut short, it would
// make OnUseNitro refuse every later tap.
void NOS::OnDestroy() { TheManager::boosting = false; }

// A change of 0 only redraws the count and the ad icon, which is how Awake uses it.
void NOS::AddNitro(int change) {
  if (!_nitroData) return;
  _nitroData->Nitro += change;
  if (engine::Text* label = _nitroCount.get()) label->set_text(std::to_string(_nitroData->Nitro));
  SetActive(_adsIcon, _nitroData->Nitro == 0);
}

void NOS::CheckOnRegenNitro(bool resetTime) {
  if (_isRegenNitro || !_nitroData || _nitroData->Nitro > 1) return;
  _regenNitroTime = kRegenSeconds;
  _isRegenNitro = true;
  if (resetTime) _nitroData->CurrentRegenTime = kRegenSeconds;
  ToggleParentRegenNitro(true);
  _regenNitroRoutine = StartCoroutine(Regenerate());
}

engine::Routine NOS::Regenerate() {
  co_await engine::WaitForFixedUpdate{};
  while (_nitroData->CurrentRegenTime > 0.f) {
    _nitroData->CurrentRegenTime -= engine::Time::fixedDeltaTime();
    SetFill(_regenCountDownFill, _nitroData->CurrentRegenTime / _regenNitroTime);
    SetLabel(_regenCountDown, _nitroData->CurrentRegenTime);
    if (_nitroData->CurrentRegenTime > 0.f) co_await engine::WaitForFixedUpdate{};
  }
  // The flag and the handle are cleared before CheckOnRegenNitro, which returns early while the
  // flag is set and stores a new handle. From 0 charges the first pass gives 1 and starts another
  // 45 s; the second gives 2 and the chain ends.
  _isRegenNitro = false;
  _regenNitroRoutine = {};
  AddNitro(1);
  ToggleParentRegenNitro(false);
  CheckOnRegenNitro(true);
}

void NOS::OnUseNitro() {
  VehicleController* car = TheManager::vehicle_controller.get();
  if (!car || car->speed <= 0.f) {
    MessageBoard::ShowMessage("Cant use NITRO when you're not press gar button", 3.f);
    return;
  }
  if (TheManager::boosting) {
    MessageBoard::ShowMessage("You're using NITRO already", 3.f);
    return;
  }
  if (_nitroData && _nitroData->Nitro >= 1) {
    StartCoroutine(Boost());
  } else {
    RegenFullForAds();
  }
}

engine::Routine NOS::Boost() {
  const float duration = TheManager::nitroToSet;
  AddNitro(-1);
  // Going from 2 charges to 1 starts a full countdown; from 1 to 0 the one already running keeps
  // its progress. This comes before ToggleParentUseNitro, which hides the regeneration panel this
  // call may show.
  CheckOnRegenNitro(true);
  ToggleParentUseNitro(true);
  UseNitro(true);
  float remaining = duration;
  while (remaining > 0.f) {
    co_await engine::WaitForFixedUpdate{};
    remaining -= engine::Time::fixedDeltaTime();
    SetFill(_useCountDownFill, duration > 0.f ? remaining / duration : 0.f);
    SetLabel(_useCountDown, remaining);
  }
  ToggleParentUseNitro(false);
  UseNitro(false);
}

void NOS::UseNitro(bool on) {
  pressed = on;
  if (VehicleController* car = TheManager::vehicle_controller.get()) car->boostInput = on ? 1.51f : 1.f;
  TheManager::boosting = on;
  if (on)
    if (engine::Camera* camera = TheManager::mainGamePlayCam.get()) TheManager::lastFov = camera->fieldOfView;
  SetActive(TheManager::nosLightEffectParent, on);
}

void NOS::RegenFullForAds() {
  // The callback may run after this object is gone, so it holds a weak reference instead of the
  // raw pointer.
  engine::WeakRef<NOS> self(this);
  tarn::NetCallerAPI::RW_Show("regen_full_nitro", [self] {
    NOS* nos = self.get();
    if (!nos) return;
    nos->AddNitro(2);
    nos->ToggleParentRegenNitro(false);
    // Left running, the countdown would still add its own charge on top of the two just given.
    if (nos->_regenNitroRoutine) nos->StopCoroutine(nos->_regenNitroRoutine);
    nos->_regenNitroRoutine = {};
    nos->_isRegenNitro = false;
  });
}

void NOS::ToggleParentRegenNitro(bool show) { SetActive(_regenParent, show && !TheManager::boosting); }

void NOS::ToggleParentUseNitro(bool show) {
  SetActive(_useParent, show);
  SetActive(_regenParent, !show);
}

}  // namespace game
