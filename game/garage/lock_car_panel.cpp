/*
 * Fills the purchase panel for the car the garage is showing and carries out its buttons. A
 * refresh looks the car up, picks the price group by buy method, then sets the distance progress
 * and the reward unlock. A click looks the car up again and ends in Grant once the payment, ad
 * count or distance suffices. Both ad paths finish in a callback, so they hold the panel weakly
 * and compare car ids before granting. Ad counts are kept in the preference store per car, and
 * currentAdsWatched is a working copy read at refresh.
 */
#include "game/garage/lock_car_panel.h"

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/prefs/player_prefs.h"
#include "engine/text/format.h"
#include "engine/text/numbers.h"
#include "engine/text/rounding.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/common/tween_helper.h"
#include "game/garage/purchase_shared.h"
#include "game/save/mission_mileage_data.h"
#include "game/save/user_data_save.h"
#include "game/save/user_mission.h"
#include "game/state/game_manager.h"
#include "game/ui/tween_animation/tween_animation.h"

namespace game {

namespace {

using purchase_detail::SetActive;
using purchase_detail::SetText;

constexpr std::string_view kBuyCarPlacement = "buy_car";
constexpr float kFillDelay = 0.2566666f;
constexpr float kFillDuration = 0.5f;

// The distance a distance car asks for; none when its mission asset is missing.
std::optional<float> RequiredKilometer(const GameStats::CarProperties& properties) {
  const MissionMileageData* mission = properties.UnlockMission();
  if (!mission) return std::nullopt;
  return mission->RequireKilometer;
}

// A missing manager and a car without an entry look the same to callers: the button is hidden or
// the click ignored.
std::optional<CarUnlockByReward> RewardUnlockOf(std::string_view carId) {
  std::optional<CarUnlockByReward> entry;
  GameManager* manager = GameManager::Ins();
  if (!manager || !manager->TryGetCarUnlockByReward(carId, entry)) return std::nullopt;
  return entry;
}

// Reads the stored step itself, so a new count must be written before this is called. A stored 2
// with a count of 5 shows (2/5).
std::string RewardUnlockText(std::string_view carId, int count) {
  return engine::text::Format("WATCH AD <color=white>({0}/{1})", LockCarPanel::GetWatchedAdCurrent(carId), count);
}

}  // namespace

void LockCarPanel::Awake() { TurnOffPanel(); }

// With no car shown the panel still counts as showing, but nothing in it is filled.
void LockCarPanel::ShowLockPanel() {
  _isShowing = true;
  UpdateCarValues();
}

void LockCarPanel::TurnOffPanel() {
  // currentAdsWatched is left alone here; the next refresh of an ads car reads it from the store
  // again.
  _isShowing = false;
  SetActive(_parentDistance, false);
  SetActive(btnAnimation, false);
  SetActive(btnClaimAnimation, false);
  SetActive(_adsButton, false);
  // The price groups stand beside the buy button, not under it: an owned car shows none of them.
  SetActive(diamondPriceParent, false);
  SetActive(cashPriceParent, false);
  SetActive(adsPriceParent, false);
}

const GameStats::CarProperties* LockCarPanel::ShownCar() const { return purchase_detail::ShownCar(homeGarage.get()); }

// Without a shown car it returns early and leaves labels and groups as they were. Each buy method
// sets all three price groups, so nothing remains from the car shown before.
void LockCarPanel::UpdateCarValues() {
  const GameStats::CarProperties* car = ShownCar();
  if (!car) return;
  // An amount of currency for cash and diamond cars, but a number of ads for ads cars.
  const int price = car->price;
  switch (car->buyMethob) {
    case BuyMethob::Cash:
      SetText(cashPriceLabel, "<sprite=0> " + engine::text::ToString(price, "n0"));
      SetActive(diamondPriceParent, false);
      SetActive(cashPriceParent, true);
      SetActive(adsPriceParent, false);
      break;
    case BuyMethob::Diamond:
      SetText(diamondPriceLabel, engine::text::ToString(price, "n0"));
      SetActive(diamondPriceParent, true);
      SetActive(cashPriceParent, false);
      SetActive(adsPriceParent, false);
      break;
    case BuyMethob::Ads:
      // Must be loaded before an ad can finish, because the ad callback adds to this field and not
      // to the stored count.
      currentAdsWatched = GetWatchedAds(car->carID);
      SetText(adsPriceLabel, engine::text::Format("WATCH ADS {0}/{1}", currentAdsWatched, price));
      SetActive(diamondPriceParent, false);
      SetActive(cashPriceParent, false);
      SetActive(adsPriceParent, true);
      break;
    case BuyMethob::DistanceKM:
      // Its progress stands where a price would.
      SetActive(diamondPriceParent, false);
      SetActive(cashPriceParent, false);
      SetActive(adsPriceParent, false);
      break;
  }
  // A distance car gets the claim button in place of the buy button, so each branch hides what the
  // other shows.
  if (car->buyMethob == BuyMethob::DistanceKM) {
    UpdateDistance(*car);
  } else {
    SetActive(btnClaimAnimation, false);
    SetActive(_parentDistance, false);
    if (auto* button = btnAnimation.get()) button->Show();
  }
  // Runs for every buy method, so a car with a price can offer the reward unlock as well.
  UpdateRewardUnlock(*car);
}

void LockCarPanel::UpdateDistance(const GameStats::CarProperties& properties) {
  if (auto* group = _parentDistance.get()) group->Show();
  SetActive(btnAnimation, false);
  const std::optional<float> required = RequiredKilometer(properties);
  // Without a mission there is no goal to measure against: buy and claim both stay hidden, and
  // OnClickBuyBtn refuses the car too.
  if (!required) {
    engine::Debug::LogWarning([&] { return "[LockCarPanel] No distance mission for " + properties.carID; });
    SetActive(btnClaimAnimation, false);
    return;
  }
  float km = UserMission::GetKilometer();
  if (km >= *required) {
    // Capping keeps the ratio at 1 or below. With 12 km required, 15 driven counts as 12 and shows
    // 100%, while 3 driven gives a ratio of 0.25 and 25%.
    km = *required;
    if (auto* claim = btnClaimAnimation.get()) claim->Show();
  } else {
    SetActive(btnClaimAnimation, false);
  }
  // A mission that asks for no distance is reached at once.
  const float ratio = *required > 0.f ? km / *required : 1.f;
  SetText(_titleText, engine::text::Format("UNLOCK STATUS: <color=#FFC708>{0}%", engine::text::SaturateToInt(ratio * 100.f)));
  // One decimal while the goal is still ahead, a whole number once it is reached.
  const std::string driven = ratio < 1.f ? engine::text::ToString(km, "0.0") : std::to_string(engine::text::SaturateToInt(km));
  SetText(_distanceValue, engine::text::Format("{0}<color=black>/{1}", driven, engine::text::SaturateToInt(*required)));
  if (engine::Image* fill = _valueFill.get()) {
    // A refresh may come while the last fill still runs. The new tween names the image as its
    // target below, which is what lets this call find it next time.
    engine::Tweens::Kill(fill);
    // Emptied at once because the tween starts after a delay, during which the old fill would
    // still show.
    fill->set_fillAmount(0.f);
    tarn::TweenHelper::TweenFillImageTime(fill, 0.f, ratio, kFillDuration)
        .SetEase(engine::Ease::OutQuad)
        .SetDelay(kFillDelay)
        .SetTarget(fill);
  }
}

void LockCarPanel::UpdateRewardUnlock(const GameStats::CarProperties& properties) {
  const std::optional<CarUnlockByReward> entry = RewardUnlockOf(properties.carID);
  if (!entry) {
    SetActive(_adsButton, false);
    return;
  }
  SetText(_adsText, RewardUnlockText(properties.carID, entry->rewardUnlockCount));
  if (auto* button = _adsButton.get()) button->Show();
}

// Currency is charged first, and the car is granted only when the charge succeeds.
void LockCarPanel::OnClickBuyBtn() {
  const GameStats::CarProperties* car = ShownCar();
  if (!car) return;
  const int price = purchase_detail::ShownPrice(homeGarage.get());
  switch (car->buyMethob) {
    case BuyMethob::Cash:
      if (purchase_detail::Charge(CurrencyType::Cash, price)) Grant();
      break;
    case BuyMethob::Diamond:
      if (purchase_detail::Charge(CurrencyType::Diamond, price)) Grant();
      break;
    case BuyMethob::Ads: {
      // The callback may run after the panel is destroyed; the weak reference then gives null. The
      // car id is copied into the callback, so the car pointer is not needed later.
      engine::WeakRef<LockCarPanel> self(this);
      tarn::NetCallerAPI::RW_Show(kBuyCarPlacement, [self, carId = car->carID] {
        LockCarPanel* panel = self.get();
        if (!panel) return;
        const GameStats::CarProperties* shown = panel->ShownCar();
        // The count belongs to the car the ad was watched for, should the garage have moved on.
        if (!shown || shown->carID != carId) {
          // Adds to the stored count, since currentAdsWatched may by now hold the count of another
          // car.
          SetWatchedAds(carId, engine::AddSaturated(GetWatchedAds(carId), 1));
          return;
        }
        const int needed = purchase_detail::ShownPrice(panel->homeGarage.get());
        // With 3 ads needed, the first two store 1 and 2 and update the label; the third reaches 3
        // and grants the car.
        panel->currentAdsWatched = engine::AddSaturated(panel->currentAdsWatched, 1);
        if (panel->currentAdsWatched >= needed) {
          panel->Grant();
        } else {
          SetWatchedAds(carId, panel->currentAdsWatched);
          SetText(panel->adsPriceLabel, engine::text::Format("WATCH ADS {0}/{1}", panel->currentAdsWatched, needed));
        }
      });
      break;
    }
    case BuyMethob::DistanceKM: {
      const std::optional<float> required = RequiredKilometer(*car);
      // The distance is checked again at the click and nothing is charged. Reaching the goal
      // exactly is enough, and a missing mission grants nothing.
      if (required && UserMission::GetKilometer() >= *required) Grant();
      break;
    }
  }
}

// Uses its own stored step counter, apart from the ads price, so an ad watched here does not lower
// that price.
void LockCarPanel::CallBuyByAdFb() {
  const GameStats::CarProperties* car = ShownCar();
  if (!car) return;
  const std::optional<CarUnlockByReward> entry = RewardUnlockOf(car->carID);
  if (!entry) return;
  engine::WeakRef<LockCarPanel> self(this);
  tarn::NetCallerAPI::RW_Show(kBuyCarPlacement, [self, carId = car->carID, count = entry->rewardUnlockCount] {
    LockCarPanel* panel = self.get();
    if (!panel) return;
    const GameStats::CarProperties* shown = panel->ShownCar();
    const int step = GetWatchedAdCurrent(carId);
    const int watched = engine::AddSaturated(step, 1);
    // Grant acts on the shown car, so reaching the count while another car is shown only stores
    // it. With a count of 5 and a stored 4, this ad makes 5 and grants if the car still matches.
    if (watched >= count && shown && shown->carID == carId) {
      panel->Grant();
      return;
    }
    // Stored before the text is rebuilt, because RewardUnlockText reads the value back.
    SetWatchedAdCurrent(carId, watched);
    if (shown && shown->carID == carId) SetText(panel->_adsText, RewardUnlockText(carId, count));
  });
}

// Takes no car and works on whichever one the garage shows now, so callbacks must compare ids
// before calling it.
void LockCarPanel::Grant() {
  purchase_detail::GetCar(homeGarage.get());
  purchase_detail::SnapListToShown(homeGarage.get());
}

// The key is the car id followed directly by the suffix, so car1 is kept under car1watchedAds. A
// car without an entry reads as 0.
int LockCarPanel::GetWatchedAds(std::string_view carId) {
  return engine::PlayerPrefs::GetInt(std::string(carId) + std::string(kWatchedAdsSuffix), 0);
}

void LockCarPanel::SetWatchedAds(std::string_view carId, int value) {
  engine::PlayerPrefs::SetInt(std::string(carId) + std::string(kWatchedAdsSuffix), value);
  UserDataSave::SavePayment();  // a watched ad counts toward the car at once
}

// The other suffix keeps this count apart from the ads price count of the same car.
int LockCarPanel::GetWatchedAdCurrent(std::string_view carId) {
  return engine::PlayerPrefs::GetInt(std::string(carId) + std::string(kUnlockAdsStepSuffix), 0);
}

void LockCarPanel::SetWatchedAdCurrent(std::string_view carId, int value) {
  engine::PlayerPrefs::SetInt(std::string(carId) + std::string(kUnlockAdsStepSuffix), value);
  UserDataSave::SavePayment();  // a watched ad counts toward the car at once
}

// Shows the stored count and leaves currentAdsWatched unchanged.
void LockCarPanel::UpdateWatchedAds(const GameStats::CarProperties& properties) {
  SetText(adsPriceLabel, engine::text::Format("{0}/{1}", GetWatchedAds(properties.carID), properties.price));
}

// Names must match exactly. True means only that the name was known, not that a purchase went
// through.
bool LockCarPanel::Invoke(std::string_view operation) {
  if (operation == "OnClickBuyBtn") {
    OnClickBuyBtn();
  } else if (operation == "CallBuyByAdFb") {
    CallBuyByAdFb();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
