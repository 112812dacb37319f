/*
 * Runs the gold pickups: each pays cash when a vehicle drives into it, then rests for TIME_DELAY
 * before it can pay again. GoldManager gives each Gold its id at Awake, refreshes the countdowns
 * at intervals and turns the signs with the car in each frame. The end of a rest is kept in
 * UserGold under that id, and canClaim and RestLeft compare it with the TimeWrapper clock. A claim
 * stores rest and cash, then hides the pickup and later shows it again.
 */
#include "game/garage/cash_pickup.h"

#include <algorithm>
#include <limits>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/text/time_span.h"
#include "engine/ui/graphic.h"
#include "framework/audio/audio_channel_so.h"
#include "framework/common/tween_helper.h"
#include "game/drive/message_board.h"
#include "game/drive/vehicle_controller.h"
#include "game/garage/magnet_coin_control.h"
#include "game/garage/reward_offer.h"
#include "game/save/time_wrapper.h"
#include "game/save/user_data_save.h"
#include "game/save/user_gold.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {
namespace {

constexpr float kShowAgainDelay = 0.25f;

// hh:mm:ss of a rest in milliseconds; a rest past what the clock text can hold shows its largest value.
std::string RestText(std::int64_t milliseconds) {
  // Clamping to this limit keeps the multiplication into ticks from overflowing; a negative rest
  // becomes 0.
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max() / engine::text::TimeSpan::TicksPerMillisecond;
  const std::int64_t ms = std::clamp<std::int64_t>(milliseconds, 0, kLargest);
  return engine::text::TimeSpan::FromTicks(ms * engine::text::TimeSpan::TicksPerMillisecond).ToString("hh\\:mm\\:ss");
}

}  // namespace

// ---- Gold ----

GoldClaimData& Gold::_goldClaimData() const { return UserGold::GetGoldClaimData(_id); }

std::int64_t Gold::GetCurrentMilliseconds() { return TimeWrapper::GetCurrentMilliseconds(); }

bool Gold::canClaim() const { return GetCurrentMilliseconds() >= _goldClaimData().dateTimeClaimCash; }

std::int64_t Gold::RestLeft() const {
  const std::int64_t end = _goldClaimData().dateTimeClaimCash;
  const std::int64_t now = GetCurrentMilliseconds();
  return end > now ? end - now : 0;
}

void Gold::Initialized(int id) {
  // The id must be set first, because canClaim looks up the claim data by it.
  _id = id;
  const bool ready = canClaim();
  if (engine::GameObject* icon = _icon.get()) icon->SetActive(ready);
  ToggleView(ready);
}

void Gold::ToggleView(bool ready) {
  // The two signs follow the clock, while the material follows the argument, so they can differ.
  const bool claimable = canClaim();
  if (engine::GameObject* sign = _countDownParent.get()) sign->SetActive(!claimable);
  if (engine::GameObject* sign = _flash.get()) sign->SetActive(claimable);
  if (engine::Renderer* renderer = _goldRenderer.get()) {
    // The pickup draws over the world with a copy of its own, so the shared materials stay as authored.
    renderer->sharedMaterial = ready ? _showMaterial : _hideMaterial;
    // Asking for material() after the assignment makes the copy from the material just chosen.
    renderer->material()->renderQueue = kRenderQueue;
  }
}

void Gold::UpdateData() {
  if (engine::Text* text = _countDownTxt.get()) text->set_text(RestText(RestLeft()));
  const engine::Collider* trigger = _triggerCollider.get();
  if (canClaim() && trigger && !trigger->enabled()) ToggleView(true);
}

void Gold::SetFlashRotation(float x, float y, float z) {
  if (engine::GameObject* sign = _flash.get()) sign->transform()->set_eulerAngles({x, y, z});
  if (engine::GameObject* sign = _countDownParent.get()) sign->transform()->set_eulerAngles({0.f, y, 0.f});
}

void Gold::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  const int vehicle = engine::LayerMask::NameToLayer("Vehicle");
  // NameToLayer gives -1 for an unknown layer name, and then nothing counts as a vehicle.
  if (vehicle < 0 || other->gameObject()->layer() != vehicle) return;
  if (!canClaim()) {
    MessageBoard::ShowMessage("The gold will be available soon! " + RestText(RestLeft()), 5.f);
    return;
  }
  Claim();
}

// Does not check the rest itself; OnTriggerEnter calls it only once canClaim holds.
void Gold::Claim() {
  GoldFly::Show(_cashValue);
  if (MagnetCoinControl* coins = MagnetCoinControl::Ins()) coins->Play();
  MoreGold::ShowAdsMoreGold(_cashValue);
  // The rest that stops the pickup paying again reaches the disk in the save that carries its cash.
  UserGold::ClaimGold(_id, TIME_DELAY);
  UserInventory::ChangeCurrency(CurrencyType::Cash, _cashValue, true, false);
  UserDataSave::SavePayment({&UserGold::Save});
  if (!_earnCoin.empty())
    if (const auto* sound = engine::Resources::Load<tarn::PlayAudioChannelSO>(_earnCoin)) sound->Play();

  // The hide animation and the delay can outlast this object, so both callbacks hold a weak
  // reference and check it before use.
  engine::WeakRef<Gold> self(this);
  auto rested = [self] {
    Gold* gold = self.get();
    if (!gold) return;
    gold->ToggleView(gold->canClaim());
    tarn::TweenHelper::TweenDelay(kShowAgainDelay, [self] {
      if (Gold* again = self.get())
        if (auto* animation = again->_animation.get()) animation->Show();
    });
  };
  if (auto* animation = _animation.get())
    animation->Hide(rested);
  else
    rested();
}

// ---- GoldManager ----

void GoldManager::Awake() {
  _golds.clear();
  if (transform()->childCount() == 0) return;
  engine::Transform* holder = transform()->GetChild(0);
  for (int i = 0; i < holder->childCount(); ++i) {
    Gold* gold = holder->GetChild(i)->gameObject()->GetComponent<Gold>();
    if (!gold) continue;
    // The id is the child's index, counted over children without a Gold too: Gold, plain object,
    // Gold gives ids 0 and 2. Claim data is looked up by these ids, so reordering the holder's
    // children gives a pickup another one's rest.
    gold->Initialized(i);
    _golds.emplace_back(gold);
  }
}

void GoldManager::Update() {
  if (time <= 0.f) {
    for (const auto& gold : _golds)
      if (Gold* g = gold.get()) g->UpdateData();
    time = update_time;
  }
  time -= engine::Time::deltaTime();
  const VehicleController* car = TheManager::vehicle_controller.get();
  // Without a car the signs keep their last rotation; the countdowns have already been dealt with
  // above.
  if (!car) return;
  const float yaw = car->transform()->eulerAngles().y;
  for (const auto& gold : _golds)
    if (Gold* g = gold.get()) g->SetFlashRotation(-90.f, yaw, 0.f);
}

}  // namespace game
