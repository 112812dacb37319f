#pragma once
// The per-part upgrade mode of the older customisation panel: engine, turbo, tyres, transmission,
// suspension and nitro, each from level 0 to 5, bought for cash or, when the cash is short, for one
// rewarded ad. The price grows with the part's level and the car's level.

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/garage/customize_car.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace tarn {
class PlayRandomChannelSO;
}

namespace game {

class PerformanceBars;

// One part's row: five level pips, a border, a title and its background.
class UpgradeCarElementUI : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> levelParent;
  engine::WeakRef<engine::Image> border;
  engine::WeakRef<engine::Image> titleBg;
  engine::WeakRef<engine::Text> title;

  // Pip j is pink below the level, else black.
  void SetLevel(int level);
  void SetupSelect(bool selected);
};

// Older upgrade row pieces; scene data only.
class UpgradeElementUI : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> maxObject;
  engine::WeakRef<engine::Text> levelLabel;
  engine::WeakRef<engine::Text> priceLabel;
  engine::WeakRef<engine::Text> adsLabel;
  engine::WeakRef<engine::Button> btn;
  engine::WeakRef<engine::Image> fillCircle;
};
// The nitro row of the older pieces, with its unlocked mark; scene data only.
class UpgradeNitroUI : public UpgradeElementUI {
 public:
  engine::WeakRef<engine::GameObject> nitroUnlockedParent;
};

// The panel's upgrade mode: one part selected at a time, its next level bought with the shared button.
class UpgradeCar : public CustomModeBaseManager {
 public:
  static constexpr int MaxLevel = 5;
  static constexpr int kParts = 6;
  enum Part { Engine = 0, Turbo = 1, Tires = 2, Transmission = 3, Suspension = 4, Nitro = 5 };

  static constexpr engine::Color pink{1.f, 1.f / 255.f, 127.f / 255.f, 1.f};
  static constexpr engine::Color black{0.f, 0.f, 0.f, 1.f};

  engine::WeakRef<PerformanceBars> performanceBarControl;
  std::array<int, kParts> priceUnit{400, 300, 250, 300, 200, 500};
  std::array<int, kParts> price{};
  engine::WeakRef<engine::GameObject> upgradeParent;
  std::vector<engine::WeakRef<UpgradeCarElementUI>> upgradeElements;
  tarn::PlayRandomChannelSO* upgradeClip = nullptr;
  int currentMode = 0;

  void Setup() override;
  void Open() override;
  void Close() override;
  void Callback_OnClickBuyBtn() override;
  void SetSelect(int order);
  void UpdateBuyBtn();
  void Upgrade();

  // The part's level as the game state holds it, and its stored key's suffix.
  static int& Level(int part);
  static std::string_view KeySuffix(int part);

 private:
  void UpgradePart(int part);
  int PriceFor(int part) const;
  UpgradeCarElementUI* Element(int part) const;
  void RefreshBars();
};

}  // namespace game
