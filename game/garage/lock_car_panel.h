#pragma once
// The purchase panel of a locked car in the garage: its price by buy method, the rewarded-ad counts
// toward it, the driven-distance progress, and the buy, claim and reward-unlock buttons.

#include <string>
#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/garage/purchase_button.h"
#include "game/save/game_stats.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class HomeGarage;
class SpecialOfferParent;
namespace Kestrum::TweenAnimation {
class TweenAnimation;
class TweenAnimationBase;
}  // namespace Kestrum::TweenAnimation

// Sells the car the garage shows while it is locked, in the way its catalogue entry names.
class LockCarPanel : public engine::MonoBehaviour, public IButtonOperations {
 public:
  static constexpr std::string_view kWatchedAdsSuffix = "watchedAds";
  static constexpr std::string_view kUnlockAdsStepSuffix = "_unlock_ads_step";

  engine::WeakRef<HomeGarage> homeGarage;
  engine::WeakRef<SpecialOfferParent> specialOfferCash;
  engine::WeakRef<engine::GameObject> diamondPriceParent;
  engine::WeakRef<engine::Text> diamondPriceLabel;
  engine::WeakRef<engine::GameObject> cashPriceParent;
  engine::WeakRef<engine::Text> cashPriceLabel;
  engine::WeakRef<engine::GameObject> adsPriceParent;
  engine::WeakRef<engine::Text> adsPriceLabel;
  // Rewarded ads watched toward the shown car when it is bought with ads.
  int currentAdsWatched = 0;
  engine::WeakRef<engine::Text> _adsText;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimation> _adsButton;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> _parentDistance;
  engine::WeakRef<engine::Text> _titleText;
  engine::WeakRef<engine::Text> _distanceValue;
  engine::WeakRef<engine::Image> _valueFill;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimation> btnAnimation;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimation> btnClaimAnimation;

  // Marks the panel showing and fills it for the garage's shown car.
  void ShowLockPanel();
  // Marks it not showing and hides the distance group and the buy, claim and reward-unlock buttons.
  void TurnOffPanel();
  bool IsShowing() const { return _isShowing; }

  // The buy and claim buttons: pays for the shown car by its buy method, then grants it.
  void OnClickBuyBtn();
  // The remote reward-unlock button: one rewarded ad toward the car's remote unlock count.
  void CallBuyByAdFb();

  // The two per-car counters of the preference store.
  static int GetWatchedAds(std::string_view carId);
  static void SetWatchedAds(std::string_view carId, int value);
  static int GetWatchedAdCurrent(std::string_view carId);
  static void SetWatchedAdCurrent(std::string_view carId, int value);
  // Writes "{watched}/{price}" into the ads price label.
  void UpdateWatchedAds(const GameStats::CarProperties& properties);

  bool Invoke(std::string_view operation) override;

 protected:
  void Awake() override;

 private:
  void UpdateCarValues();
  void UpdateDistance(const GameStats::CarProperties& properties);
  void UpdateRewardUnlock(const GameStats::CarProperties& properties);
  // Grants the shown car and keeps the car list on its row.
  void Grant();
  const GameStats::CarProperties* ShownCar() const;

  bool _isShowing = false;
};

}  // namespace game
