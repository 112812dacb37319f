/*
 * Runs the selection, pricing and buying of car part upgrades. The levels live in TheManager's
 * statics, reached through Level(), and price[] is a cache worked out from them, so a changed
 * level needs its price redone, as Setup and UpgradePart do. Setup has to run before Open, because
 * Open lays out the buy button from price[]. A click either takes the cash and upgrades at once or
 * leaves the upgrade to the rewarded ad's callback; both ways end in UpgradePart, which stores the
 * level and redraws the button, pips and bars.
 */
#include "game/garage/upgrade_car.h"

#include <cstdint>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/audio/audio_channel_so.h"
#include "game/save/user_car.h"
#include "game/save/user_inventory.h"
#include "game/state/the_manager.h"
#include "game/ui/widgets/ui_components.h"

namespace game {
namespace {

void SetColor(const engine::WeakRef<engine::Image>& ref, engine::Color color) {
  if (engine::Image* image = ref.get()) image->set_color(color);
}

void SetShown(const engine::WeakRef<engine::GameObject>& ref, bool shown) {
  if (engine::GameObject* go = ref.get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

}  // namespace

// ---- UpgradeCarElementUI ----

void UpgradeCarElementUI::SetLevel(int level) {
  engine::Transform* pips = levelParent.get();
  if (!pips) return;
  // Stops at the shorter of MaxLevel and the child count. Level 2 paints pips 0 and 1 pink and the
  // rest black.
  for (int j = 0; j < UpgradeCar::MaxLevel && j < pips->childCount(); ++j)
    if (auto* pip = pips->GetChild(j)->gameObject()->GetComponent<engine::Image>())
      pip->set_color(j < level ? UpgradeCar::pink : UpgradeCar::black);
}

void UpgradeCarElementUI::SetupSelect(bool selected) {
  constexpr engine::Color white{1.f, 1.f, 1.f, 1.f};
  SetColor(border, selected ? UpgradeCar::pink : white);
  SetColor(titleBg, selected ? UpgradeCar::pink : white);
  if (engine::Text* text = title.get()) text->set_color(selected ? white : UpgradeCar::black);
}

// ---- UpgradeCar ----

int& UpgradeCar::Level(int part) {
  // The reference lets UpgradePart raise the level in place. Any number outside 0 to 4 lands on
  // nitro, so a range check has to come before the call.
  switch (part) {
    case Engine: return TheManager::currentEngineLevel;
    case Turbo: return TheManager::currentTurboLevel;
    case Tires: return TheManager::currentTireLevel;
    case Transmission: return TheManager::currentTransmissionLevel;
    case Suspension: return TheManager::currentSuspensionLevel;
    default: return TheManager::currentNitroLevel;
  }
}

std::string_view UpgradeCar::KeySuffix(int part) {
  // Must match the cases of Level(), or a level would be stored under another part's key.
  switch (part) {
    case Engine: return UserCar::ENGINE_LEVEL_ID;
    case Turbo: return UserCar::TURBO_LEVEL_ID;
    case Tires: return UserCar::TIRE_LEVEL_ID;
    case Transmission: return UserCar::TRANSMISSION_LEVEL_ID;
    case Suspension: return UserCar::SUSPENSION_LEVEL_ID;
    default: return UserCar::NITRO_LEVEL_ID;
  }
}

int UpgradeCar::PriceFor(int part) const {
  // Widened first so the product is made in 64 bits: car level 2 with the engine at level 1 gives
  // 2 * (1 + 1) * 400 = 1600. A result above the int range is capped rather than wrapped to a
  // negative price.
  const std::int64_t value = static_cast<std::int64_t>(TheManager::currentCarLevel) * (Level(part) + 1) *
                             priceUnit[static_cast<std::size_t>(part)];
  return value > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(value);
}

UpgradeCarElementUI* UpgradeCar::Element(int part) const {
  if (part < 0 || part >= static_cast<int>(upgradeElements.size())) return nullptr;
  return upgradeElements[static_cast<std::size_t>(part)].get();
}

void UpgradeCar::RefreshBars() {
  if (PerformanceBars* bars = performanceBarControl.get()) bars->UpdateDetail();
}

void UpgradeCar::Setup() {
  // Loads the current car's levels, which the pips and prices below read.
  TheManager::GetCurrentPerformanceValues();
  for (int part = 0; part < kParts; ++part) {
    if (UpgradeCarElementUI* element = Element(part)) element->SetLevel(Level(part));
    price[static_cast<std::size_t>(part)] = PriceFor(part);
  }
  RefreshBars();
  currentMode = 0;
  for (int part = 0; part < kParts; ++part)
    if (UpgradeCarElementUI* element = Element(part)) element->SetupSelect(part == currentMode);
}

void UpgradeCar::Open() {
  SetShown(parent, true);
  if (PerformanceBars* bars = performanceBarControl.get()) SetShown(bars->performanceBarsParent, true);
  UpdateBuyBtn();
}

void UpgradeCar::Close() {
  SetShown(parent, false);
  if (PerformanceBars* bars = performanceBarControl.get()) SetShown(bars->performanceBarsParent, false);
}

void UpgradeCar::SetSelect(int order) {
  // Tapping the selected part asks for no ad, and currentMode stays a valid index into price[].
  if (order == currentMode || order < 0 || order >= kParts) return;
  tarn::NetCallerAPI::FA_Show("fa4_mb");
  if (UpgradeCarElementUI* old = Element(currentMode)) old->SetupSelect(false);
  currentMode = order;
  if (UpgradeCarElementUI* now = Element(currentMode)) now->SetupSelect(true);
  UpdateBuyBtn();
}

void UpgradeCar::UpdateBuyBtn() {
  CustomizeCar* panel = customizeCarPanel.get();
  if (!panel) return;
  panel->SetBuyButtonShown(Level(currentMode) < MaxLevel);
  const int cost = price[static_cast<std::size_t>(currentMode)];
  // Cash equal to the price still pays in cash. The click handler follows this stored flag, so a
  // click does what the button last showed.
  isAds = UserInventory::GetCurrencyValue(CurrencyType::Cash) < cost;
  if (isAds)
    panel->SetBuyAdsBtn();
  else
    panel->SetBuyCashBtn(cost);
}

void UpgradeCar::Callback_OnClickBuyBtn() {
  const int part = currentMode;
  if (Level(part) >= MaxLevel) return;
  if (isAds) {
    // The reward comes later, perhaps after the mode is destroyed; the weak reference then turns
    // the callback into a no-op.
    engine::WeakRef<UpgradeCar> self(this);
    const std::string car = TheManager::currentCarID();
    tarn::NetCallerAPI::RW_Show("upgrade", [self, part, car] {
      UpgradeCar* mode = self.get();
      // The part the ad was watched for, on the car it was watched on.
      if (mode && TheManager::currentCarID() == car) mode->UpgradePart(part);
    });
    return;
  }
  const int cost = price[static_cast<std::size_t>(part)];
  // The price was laid out earlier; the balance may have dropped since.
  if (UserInventory::GetCurrencyValue(CurrencyType::Cash) < cost) {
    UpdateBuyBtn();
    return;
  }
  // Charged before the upgrade, because UpgradePart lays out the button for the next level from
  // the balance that is left.
  UserInventory::ChangeCurrency(CurrencyType::Cash, -cost, true, false);
  Upgrade();
}

void UpgradeCar::Upgrade() { UpgradePart(currentMode); }

void UpgradeCar::UpgradePart(int part) {
  // The level is checked again here because an ad's reward can arrive after the part has reached
  // the cap by other purchases.
  if (part < 0 || part >= kParts || Level(part) >= MaxLevel) return;
  if (upgradeClip) upgradeClip->Play();
  int& level = Level(part);
  ++level;
  // Stored at once, with the cash the upgrade took.
  UserCar::SetLevel(TheManager::currentCarID(), KeySuffix(part), level);
  // Redone after the level rises and before UpdateBuyBtn reads it. The button follows currentMode,
  // so a reward for another part leaves it on the selected one.
  price[static_cast<std::size_t>(part)] = PriceFor(part);
  UpdateBuyBtn();
  if (UpgradeCarElementUI* element = Element(part)) element->SetLevel(level);
  RefreshBars();
}

}  // namespace game
