#pragma once
// The shown car's stats panel in the garage: name, icon, star rating and four stat bars measured
// against the catalogue's best car, each bar with a cash upgrade; and the rows of the car list.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/save/game_stats.h"
#include "game/save/upgrade_types.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CarUpgrade;
class CustomText;
class NotiCustomizeToggle;

// What a tap on an upgrade did; the charge happens only for Upgraded.
enum class UpgradeOutcome { Upgraded = 0, AtMaxLevel = 1, NotEnoughCash = 2, NoCar = 3 };

// The star rating: each child is a slot whose first child is the empty star and second the full one.
class StarGroup : public engine::MonoBehaviour {
 public:
  // Slots below star show the full star, the others the empty one.
  void SetStar(int star);
};

// One stat bar of the panel with its cash upgrade.
class CarUpgradeElement : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view UPGRADE_CURRENT_VALUE = " <color=white><size=36>{value}";
  static constexpr std::string_view UPGRADE_NEW_VALUE = "<size=27><color=#C3F82E>+{value}";

  UpgradeType _upgradeType = UpgradeType::TOP_SEEED;
  engine::WeakRef<engine::Text> _value;
  engine::WeakRef<engine::Text> _level;
  engine::WeakRef<engine::Image> _currentValueFill;
  engine::WeakRef<engine::Image> _newValueFill;
  engine::WeakRef<engine::RectTransform> _fillParent;
  engine::WeakRef<engine::Text> _upgradeCost;
  engine::WeakRef<engine::Button> _btnUpgrade;

  // Keeps the panel and the car, takes the car's level cap and the catalogue's cost of this stat, then
  // refreshes.
  void SetCarProperties(CarUpgrade* carUpgrade, const GameStats::CarProperties& properties);
  // The stock value as text and as the bar's fill against the best car.
  void UpdateValue();
  // The upgrade button: buys one level for cash when below the cap and affordable right now.
  UpgradeOutcome OnClickUpgrade();

  // The car's stock value of this stat; 0 for an unknown kind.
  float GetStatsValue() const;
  // The catalogue's best value of this stat.
  float GetBeastValue() const;
  // The car's stored level of this stat.
  int GetUpgradeLevel() const;
  // CashCost + CashCostForLevel x the stored level.
  float GetUpgradeCost() const;
  // The per-level factor of this stat; 0 for an unknown kind.
  float GetUpgradeIncrease() const;
  // Stores the level for the car.
  void Upgrade(int level);

  int maxLevel() const { return _maxLevel; }
  bool hasCar() const { return hasCar_; }
  const GameStats::CarProperties& properties() const { return _properties; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  GameStats::CarProperties _properties;
  GameStats::UpgradeCostStats _upgradeCostStats;
  engine::WeakRef<CarUpgrade> _carUpgrade;
  engine::Vector3 _fillParentSizeDelta;
  int _maxLevel = 0;
  bool hasCar_ = false;
  engine::Subscription clickSubscription_;
};

// The stats panel of the shown car.
class CarUpgrade : public engine::MonoBehaviour {
 public:
  static constexpr float TOP_SPEED_UPGRADE_INCREASE = 1.05f;
  static constexpr float ENGINE_UPGRADE_INCREASE = 1.15f;
  static constexpr float NITRO_UPGRADE_INCREASE = 1.105f;
  static constexpr float HANDLING_UPGRADE_INCREASE = 1.08f;

  engine::WeakRef<StarGroup> _starGroup;
  engine::WeakRef<CustomText> _carNameText;
  engine::WeakRef<engine::Image> _carIcon;
  std::vector<engine::WeakRef<CarUpgradeElement>> _carUpgradeElements;

  float BeastTopSpeed() const { return _beastTopSpeed; }
  float BeastEngine() const { return _beastEngine; }
  float BeastHandling() const { return _beastHandling; }
  float BeastNitro() const { return _beastNitro; }

  // Shows the car: stars, name, icon and every stat bar.
  void SetCarProperties(const GameStats::CarProperties& properties);

 protected:
  void Awake() override;

 private:
  // The best value of each stat over the whole catalogue, from 0.
  void ReadBestValues();
  bool bestRead_ = false;
  float _beastTopSpeed = 0.f;
  float _beastEngine = 0.f;
  float _beastHandling = 0.f;
  float _beastNitro = 0.f;
};

// One row of the garage's car list.
class CarOptionUI : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> unselectFrame;
  engine::WeakRef<engine::GameObject> selectFrame;
  engine::WeakRef<engine::GameObject> unlockObj;
  engine::WeakRef<engine::GameObject> unlockKmObj;
  engine::WeakRef<engine::GameObject> lockObj;
  engine::WeakRef<engine::Image> img;
  engine::WeakRef<engine::Button> btn;
  engine::WeakRef<NotiCustomizeToggle> notiCustomizeToggle;

  // Gives the row's customisation badge its car and refreshes it.
  void Initialized(const std::string& carId);
  // Owned: the unlocked look and the badge; locked: the lock.
  void UpdateUnlock(bool unlocked);
  // The mark of a distance car that may be claimed.
  void UpdateUnlockKm(bool unlocked);
  void SetSelect(bool selected);

  const std::string& carId() const { return carId_; }

 private:
  std::string carId_;
};

}  // namespace game
