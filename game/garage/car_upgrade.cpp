/*
 * Fills the garage's car panel and sells stat upgrades for cash. A CarUpgrade finds the best value
 * of each stat in the catalogue once, then hands the shown car to its bars, which copy the car and
 * the price figures and draw themselves. A tap on a bar's button runs OnClickUpgrade, which checks
 * the cap, then the cash, charges, stores the new level and redraws. Ownership and levels live in
 * the saved data, so a bar reads them afresh at each redraw.
 */
#include "game/garage/car_upgrade.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/numbers.h"
#include "engine/text/rounding.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/garage/noti_customize_toggle.h"
#include "game/garage/special_offer_parent.h"
#include "game/save/user_car.h"
#include "game/save/user_inventory.h"
#include "game/ui/widgets/custom_text.h"

namespace game {

namespace {

// Replaces the first {value} marker, which is 7 characters long, and keeps the text around it. A
// pattern without the marker comes back unchanged.
std::string ReplaceValue(std::string_view pattern, const std::string& value) {
  std::string out(pattern);
  if (const auto at = out.find("{value}"); at != std::string::npos) out.replace(at, 7, value);
  return out;
}

void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.get()) go->SetActive(active);
}

void OpenCashOffer() {
  engine::Debug::Log("[CarUpgrade] Not enough cash");
  SpecialOfferParent::ShowPanel();
}

}  // namespace

// ---- StarGroup ----

void StarGroup::SetStar(int star) {
  engine::Transform* slots = transform();
  // Works for whatever number of slots the group has: a larger star count fills them all, and 0 or
  // less leaves them all empty. With five slots and star 4, indices 0 to 3 are full and index 4 is
  // empty.
  for (int i = 0; i < slots->childCount(); ++i) {
    engine::Transform* slot = slots->GetChild(i);
    if (slot->childCount() > 0) slot->GetChild(0)->gameObject()->SetActive(i >= star);
    if (slot->childCount() > 1) slot->GetChild(1)->gameObject()->SetActive(i < star);
  }
}

// ---- CarUpgradeElement ----

void CarUpgradeElement::Awake() {
  if (engine::RectTransform* parent = _fillParent.get()) {
    const engine::Vector2 size = parent->sizeDelta();
    _fillParentSizeDelta = {size.x, size.y, 0.f};
  }
  // The handler captures this, so OnDestroy must disconnect it. The button has to be assigned
  // before Awake, since nothing subscribes later.
  if (engine::Button* button = _btnUpgrade.get())
    clickSubscription_ = button->onClick().Subscribe([this] { OnClickUpgrade(); });
}

void CarUpgradeElement::OnDestroy() { clickSubscription_.Disconnect(); }

void CarUpgradeElement::SetCarProperties(CarUpgrade* carUpgrade, const GameStats::CarProperties& properties) {
  _carUpgrade = carUpgrade;
  _properties = properties;
  hasCar_ = true;
  // Cap and price are both reset before their search, so nothing of the previous car stays. A car
  // that lists no upgrade of this kind keeps a cap of 0, so a stored level of 0 already counts as
  // the highest and no upgrade is offered.
  _maxLevel = 0;
  for (const GameStats::UpgradeStats& upgrade : properties.Upgrades)
    if (upgrade.UpgradeType == _upgradeType) _maxLevel = upgrade.UpgradeMaxLevel;
  _upgradeCostStats = GameStats::UpgradeCostStats{_upgradeType, 0.f, 0.f};
  if (const GameStats* stats = GameStats::Ins())
    for (const GameStats::UpgradeCostStats& cost : stats->UpgradeCosts)
      if (cost.UpgradeType == _upgradeType) _upgradeCostStats = cost;
  UpdateValue();
}

void CarUpgradeElement::UpdateValue() {
  const float stat = GetStatsValue();
  if (engine::Text* value = _value.get())
    value->set_text(ReplaceValue(UPGRADE_CURRENT_VALUE, engine::text::ToString(stat, "0.0")));
  if (engine::Image* fill = _currentValueFill.get()) {
    // Best is 0 when the panel is gone or the catalogue gave no positive value; the check then
    // avoids a division by zero and shows an empty bar. For 180 against a best of 330 the fill is
    // about 0.545.
    const float best = GetBeastValue();
    fill->set_fillAmount(best > 0.f ? stat / best : 0.f);
  }
  if (engine::Image* next = _newValueFill.get()) next->gameObject()->SetActive(false);

  // The upgrade is offered for an owned car below its cap, with its level and its price now.
  const int level = GetUpgradeLevel();
  // A car is owned when the pref stored under its id is exactly 1; a missing pref reads as 0,
  // which means locked.
  const bool owned = hasCar_ && engine::PlayerPrefs::GetInt(_properties.carID, 0) == 1;
  const bool offered = owned && level < _maxLevel;
  if (engine::Text* text = _level.get())
    text->set_text(engine::text::ToString(level) + "/" + engine::text::ToString(_maxLevel));
  if (engine::Text* cost = _upgradeCost.get())
    cost->set_text(offered ? engine::text::ToString(engine::text::SaturateToInt(GetUpgradeCost()), "n0") : std::string());
  if (engine::Button* button = _btnUpgrade.get()) button->gameObject()->SetActive(offered);
}

UpgradeOutcome CarUpgradeElement::OnClickUpgrade() {
  if (!hasCar_) return UpgradeOutcome::NoCar;
  const int level = GetUpgradeLevel();
  // The cap is checked before the price, so a tap at the cap costs nothing whatever the balance. A
  // stored level may lie past the cap, hence >=. The redraw hides a button that was laid out while
  // the level was still lower.
  if (level >= _maxLevel) {
    engine::Debug::Log([&] { return "[CarUpgrade] " + _properties.carID + " is at its highest level"; });
    UpdateValue();
    return UpgradeOutcome::AtMaxLevel;
  }
  const float cost = GetUpgradeCost();
  // The balance is read at the moment of the charge, not when the panel was laid out.
  if (cost > static_cast<float>(UserInventory::GetCurrencyValue(CurrencyType::Cash))) {
    OpenCashOffer();
    return UpgradeOutcome::NotEnoughCash;
  }
  // The cost must be worked out before the new level is stored, because GetUpgradeCost reads the
  // stored level. With a base of 200 and 10 per level, a car at level 3 pays 230 and moves to
  // level 4; the redraw then shows 240.
  UserInventory::ChangeCurrency(CurrencyType::Cash, -engine::text::SaturateToInt(cost), true, false);
  Upgrade(level + 1);
  UpdateValue();
  return UpgradeOutcome::Upgraded;
}

float CarUpgradeElement::GetStatsValue() const {
  switch (_upgradeType) {
    case UpgradeType::TOP_SEEED:
      return _properties.stockTopSpeed;
    case UpgradeType::ENGINE:
      // ReadBestValues divides torque by 100 as well; the two must keep the same scale or the
      // engine bar's ratio breaks.
      return _properties.stockTorque / 100.f;
    case UpgradeType::NITRO:
      return _properties.defaultNitroValue;
    case UpgradeType::HANDLING:
      return _properties.defaultHandlingValue;
  }
  return 0.f;
}

float CarUpgradeElement::GetBeastValue() const {
  const CarUpgrade* panel = _carUpgrade.get();
  if (!panel) return 0.f;
  switch (_upgradeType) {
    case UpgradeType::TOP_SEEED:
      return panel->BeastTopSpeed();
    case UpgradeType::ENGINE:
      return panel->BeastEngine();
    case UpgradeType::NITRO:
      return panel->BeastNitro();
    case UpgradeType::HANDLING:
      return panel->BeastHandling();
  }
  return 0.f;
}

int CarUpgradeElement::GetUpgradeLevel() const {
  const std::string& id = _properties.carID;
  switch (_upgradeType) {
    case UpgradeType::TOP_SEEED:
      return UserCar::GetUpgradeTopSpeedLevel(id);
    case UpgradeType::ENGINE:
      return UserCar::GetUpgradeEngineLevel(id);
    case UpgradeType::NITRO:
      return UserCar::GetUpgradeNitroLevel(id);
    case UpgradeType::HANDLING:
      return UserCar::GetUpgradeHandlingLevel(id);
  }
  return 0;
}

float CarUpgradeElement::GetUpgradeCost() const {
  return _upgradeCostStats.CashCost + _upgradeCostStats.CashCostForLevel * static_cast<float>(GetUpgradeLevel());
}

float CarUpgradeElement::GetUpgradeIncrease() const {
  switch (_upgradeType) {
    case UpgradeType::TOP_SEEED:
      return CarUpgrade::TOP_SPEED_UPGRADE_INCREASE;
    case UpgradeType::ENGINE:
      return CarUpgrade::ENGINE_UPGRADE_INCREASE;
    case UpgradeType::NITRO:
      return CarUpgrade::NITRO_UPGRADE_INCREASE;
    case UpgradeType::HANDLING:
      return CarUpgrade::HANDLING_UPGRADE_INCREASE;
  }
  return 0.f;
}

// Writes the level as given, without looking at cap or cash; OnClickUpgrade checks both first.
void CarUpgradeElement::Upgrade(int level) {
  const std::string& id = _properties.carID;
  switch (_upgradeType) {
    case UpgradeType::TOP_SEEED:
      UserCar::SetUpgradeTopSpeedLevel(id, level);
      break;
    case UpgradeType::ENGINE:
      UserCar::SetUpgradeEngineLevel(id, level);
      break;
    case UpgradeType::NITRO:
      UserCar::SetUpgradeNitroLevel(id, level);
      break;
    case UpgradeType::HANDLING:
      UserCar::SetUpgradeHandlingLevel(id, level);
      break;
  }
}

// ---- CarUpgrade ----

void CarUpgrade::Awake() { ReadBestValues(); }

// Searches once per panel, whether Awake or SetCarProperties gets here first, so a later change to
// the catalogue does not move the mark for a full bar.
void CarUpgrade::ReadBestValues() {
  if (bestRead_) return;
  bestRead_ = true;
  const GameStats* stats = GameStats::Ins();
  if (!stats) return;
  for (const GameStats::CarProperties& car : stats->ListCarProperties) {
    _beastTopSpeed = std::max(_beastTopSpeed, car.stockTopSpeed);
    _beastEngine = std::max(_beastEngine, car.stockTorque / 100.f);
    _beastHandling = std::max(_beastHandling, car.defaultHandlingValue);
    _beastNitro = std::max(_beastNitro, car.defaultNitroValue);
  }
}

void CarUpgrade::SetCarProperties(const GameStats::CarProperties& properties) {
  // The garage may show a car before this panel woke.
  ReadBestValues();
  if (StarGroup* stars = _starGroup.get()) stars->SetStar(properties.countStar);
  if (CustomText* name = _carNameText.get()) name->SetText(properties.nameCar);
  if (engine::Image* icon = _carIcon.get()) icon->set_sprite(properties.avaCar);
  // The bars come after ReadBestValues, since each asks this panel for its best value while it
  // redraws.
  for (const auto& element : _carUpgradeElements)
    if (CarUpgradeElement* e = element.get()) e->SetCarProperties(this, properties);
}

// ---- CarOptionUI ----

void CarOptionUI::Initialized(const std::string& carId) {
  carId_ = carId;
  if (NotiCustomizeToggle* badge = notiCustomizeToggle.get()) badge->SetCarId(carId);
}

void CarOptionUI::UpdateUnlock(bool unlocked) {
  SetActive(unlockObj, unlocked);
  SetActive(lockObj, !unlocked);
  if (NotiCustomizeToggle* badge = notiCustomizeToggle.get()) badge->gameObject()->SetActive(unlocked);
}

void CarOptionUI::UpdateUnlockKm(bool unlocked) { SetActive(unlockKmObj, unlocked); }

void CarOptionUI::SetSelect(bool selected) {
  SetActive(selectFrame, selected);
  SetActive(unselectFrame, !selected);
}

}  // namespace game
