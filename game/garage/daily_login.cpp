/*
 * Builds the calendar's cells from the reward assets, keeps their state in step with the saved
 * login days, and pays the day whose buttons show. A refresh walks the cells in day order and
 * hands the first claimable reward to the claim buttons, where it stays pending until it is
 * claimed. A claim then runs in a fixed order: record the day, pay the reward, save both together,
 * clear the pending reward and refresh, which brings up the next claimable day. Scrolling works
 * apart from this and only shows or hides rewards at the canvas edges.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/assets/asset_check.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "engine/text/parse.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/ads/api/net_caller_api.h"
#include "framework/audio/audio_channel_so.h"
#include "game/garage/daily_login_manager.h"
#include "game/garage/daily_login_stats.h"
#include "game/garage/purchase_shared.h"
#include "game/save/money.h"
#include "game/save/user_customize.h"
#include "game/save/user_daily.h"
#include "game/save/user_data_save.h"
#include "game/save/user_inventory.h"
#include "game/state/resources_warpper.h"
#include "game/ui/screens/ui_base.h"
#include "game/ui/tween_animation/tween_animation.h"

namespace game {

namespace {

using purchase_detail::SetActive;
using purchase_detail::SetText;

constexpr std::string_view kRewardInterstitial = "fa6_mbk";
constexpr std::string_view kDoubleCashPlacement = "daily_login_x2";
// Extra start delay per cell when the whole list is shown: cell 0 gets 0, cell 3 gets 0.15.
constexpr float kShowStagger = 0.05f;

void SetSprite(const engine::WeakRef<engine::Image>& image, const std::string& sprite) {
  if (engine::Image* i = image.get()) i->set_sprite(sprite);
}

// Opens a garage screen; a scene without it logs and stays where it is.
void OpenScreen(EUIName name) {
  if (!UIAnyWhere::Get(name)) {
    engine::Debug::LogError([&] { return "[DailyLoginManager] No screen " + ToString(name) + " to open"; });
    return;
  }
  UIAnyWhere::OpenPopup(name);
}

}  // namespace

// ---- DailyLoginStats ----

int DailyLoginStats::Day() const {
  const std::string& n = name();
  // A name that is just the prefix has nothing to parse and gives -1, as does a tail that is not a
  // number. "Daily Login Day 7" gives 7.
  if (n.size() <= kNamePrefix.size() || n.compare(0, kNamePrefix.size(), kNamePrefix) != 0) return -1;
  std::int32_t day = -1;
  if (!engine::text::TryParse(std::string_view(n).substr(kNamePrefix.size()), day)) return -1;
  return day;
}

void DailyLoginStats::CheckValues(engine::AssetCheck& check) { money::Check(check, "gold", gold); }

// ---- DailyLoginElement ----

void DailyLoginElement::Initialized(engine::Canvas* canvas, const game::DailyLoginStats* stats, bool isLastDay) {
  _canvas = canvas;
  // This is the canvas's rectangle, not the cell's own. UpdateScale measures against it and does
  // nothing while it is null.
  _rectTransform = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
  _dailyLoginStats = stats;
  _dailyDay = stats ? stats->Day() : 0;
  _isLastDay = isLastDay;
  SetText(_title, engine::text::Format("{0}", _dailyDay));
  SetActive(_line, !isLastDay);
  if (!stats) return;
  switch (stats->RewardType) {
    case ERewardType::Gold:
      SetActive(_carSkinParent, false);
      SetActive(_goldParent, true);
      SetText(_rewardValue, engine::text::Format("{0:#,##0,00}", stats->gold));
      SetSprite(_goldIcon, stats->Icon);
      break;
    // Car and skin rewards share a parent and an icon and differ in which title object shows, so
    // both cases set both titles.
    case ERewardType::Car:
      SetActive(_carSkinParent, true);
      SetActive(_goldParent, false);
      SetActive(_skinTitleParent, false);
      SetActive(_carTitleParent, true);
      SetSprite(_carIcon, stats->Icon);
      break;
    case ERewardType::Skin:
      SetActive(_carSkinParent, true);
      SetActive(_goldParent, false);
      SetActive(_skinTitleParent, true);
      SetActive(_carTitleParent, false);
      SetSprite(_carIcon, stats->Icon);
      break;
  }
}

bool DailyLoginElement::UpdateContent() {
  // With a login count of 3 and day 1 claimed, day 1 is claimed, days 2 and 3 are claimable and
  // day 4 is locked. Missed days therefore stay open.
  const bool locked = UserDaily::GetCurrentDay() < _dailyDay;
  const bool claimed = UserDaily::IsClaim(_dailyDay);
  const bool claimable = !locked && !claimed;
  SetActive(_lock, locked);
  SetActive(_claim, claimable);
  SetActive(_isClaim, claimed);
  SetActive(_complete, claimed);
  for (const auto& object : _canClaims) SetActive(object, claimable);
  for (const auto& object : _cantClaims) SetActive(object, !claimable);
  SetText(_title, engine::text::Format("{0}", _dailyDay));
  if (engine::GameObject* reward = _contentReward.get()) {
    // UpdateScale reads this scale back to work out how far the cell reaches, so a smaller reward
    // is hidden slightly earlier.
    const float scale = locked || claimed ? 0.9f : 1.f;
    reward->transform()->set_localScale({scale, scale, scale});
  }
  if (claimed)
    for (const auto& image : _changeToBlackColors)
      if (engine::Image* i = image.get()) i->set_color(_color);
  return claimable;
}

// Switches the reward on or off by position; the scale itself is set in UpdateContent. It toggles
// the reward object and not the cell, so the cell keeps its place in the list.
void DailyLoginElement::UpdateScale() {
  engine::GameObject* reward = _contentReward.get();
  engine::RectTransform* canvasRect = _rectTransform.get();
  if (!reward || !canvasRect) return;
  const auto* cellRect = dynamic_cast<const engine::RectTransform*>(transform());
  const float cellWidth = cellRect ? cellRect->rect().width : 0.f;
  // Half the canvas plus half the scaled cell is the distance at which the reward has fully left
  // the view. A canvas 1000 wide with a cell 200 wide at scale 0.9 gives 500 + 90 = 590. The
  // comparison is symmetric about world x = 0, so it expects the canvas to be centred there.
  const float edge = canvasRect->rect().width / 2.f + cellWidth / 2.f * reward->transform()->localScale().x;
  if (std::fabs(transform()->position().x * 100.f) >= edge) {
    reward->SetActive(false);
  } else if (!reward->activeSelf()) {
    // Runs on the change from hidden to shown, so the animation plays once per return and does not
    // restart with each scroll event.
    reward->SetActive(true);
    if (auto* animation = _animationShow.get()) animation->Show();
  }
}

// ---- DailyLoginManager ----

void DailyLoginManager::Initialized() {
  UserDaily::CheckLastLogin();
  std::vector<game::DailyLoginStats*> rewards;
  for (game::DailyLoginStats* stats : ResourcesWarpper::GetAllDailyLoginStats()) {
    // The day number is the key under which a claim is saved, so an asset without one cannot take
    // part.
    if (stats->Day() < 0) {
      engine::Debug::LogError([&] { return "[DailyLoginManager] Reward asset without a day number: " + stats->name(); });
      continue;
    }
    rewards.push_back(stats);
  }
  // Sorting by number puts day 10 after day 2, which sorting by name would not. Assets with the
  // same day keep the order they were loaded in. The order matters later, because UpdateAllElement
  // offers the first claimable cell it meets.
  std::stable_sort(rewards.begin(), rewards.end(),
                   [](const game::DailyLoginStats* a, const game::DailyLoginStats* b) { return a->Day() < b->Day(); });

  const engine::Prefab* cellTemplate = engine::Prefab::Find(_dailyLoginElementTemplate);
  engine::GameObject* content = _content.get();
  if (!cellTemplate || !content) {
    engine::Debug::LogError([&] { return "[DailyLoginManager] No cell template \"" + _dailyLoginElementTemplate + "\""; });
    return;
  }
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    engine::GameObject* cell = engine::Instantiate(cellTemplate, content->transform());
    auto* element = cell ? cell->GetComponent<DailyLoginElement>() : nullptr;
    if (!element) continue;
    // The cell is reached by this name in scene paths such as "Content/Day 1/Claim", so changing
    // the format breaks those lookups.
    cell->set_name("Day " + std::to_string(rewards[i]->Day()));
    // The last day is the last of the sorted list, whatever its number: with days 1, 2, 3 and 7 it
    // is day 7.
    element->Initialized(_canvas.get(), rewards[i], i + 1 == rewards.size());
    _dailyLoginElements.emplace_back(element);
  }
  if (engine::ScrollRect* scroll = _scrollRect.get()) {
    if (!scroll->content()) scroll->set_content(dynamic_cast<engine::RectTransform*>(content->transform()));
    // The callback captures this, so the subscription is held in a member of the manager itself.
    scrollChanged_ = scroll->onValueChanged().Subscribe([this](engine::Vector2 position) { OnChangeValue(position); });
  }
}

void DailyLoginManager::OnChangeValue(engine::Vector2) {
  for (const auto& element : _dailyLoginElements)
    if (DailyLoginElement* e = element.get()) e->UpdateScale();
}

void DailyLoginManager::Update() {
  _lastTimeUpdate += engine::Time::deltaTime();
  if (_lastTimeUpdate < _timeRequireUpdate) return;
  UpdateAllElement();
  // The remainder is dropped, not carried over: with frames of 0.3 the refresh comes at 1.2, and
  // counting starts again from 0. The interval is a minimum, not an exact beat.
  _lastTimeUpdate = 0.f;
}

void DailyLoginManager::UpdateAllElement() {
  UserDaily::CheckLastLogin();
  for (const auto& element : _dailyLoginElements) {
    DailyLoginElement* e = element.get();
    // UpdateContent must stand before the button flag in this condition. With the flag first, the
    // cells would stop refreshing as soon as a reward is pending.
    if (e && e->UpdateContent() && !_isShowBtnClaim) ShowClaimBtn(e->DailyLoginStats());
  }
  if (!_isShowBtnClaim) DisableAllBtn();
}

void DailyLoginManager::ShowClaimBtn(const game::DailyLoginStats* stats) {
  // The flag and _claimStats belong together: both are set here, and FinishClaim clears both.
  // While the flag is set a refresh leaves the pending reward alone, so it does not change under
  // the player's finger.
  _isShowBtnClaim = true;
  _claimStats = stats;
  const bool gold = stats && stats->IsGoldReward();
  SetActive(_claimAndReward, gold);
  SetActive(_claimWithAd, gold);
  SetActive(_claim, !gold);
}

void DailyLoginManager::DisableAllBtn() {
  _isShowBtnClaim = false;
  SetActive(_claimAndReward, false);
  SetActive(_claimWithAd, false);
  SetActive(_claim, false);
}

bool DailyLoginManager::CanClaim() {
  UpdateAllElement();
  return _isShowBtnClaim;
}

void DailyLoginManager::ReloadContent() {
  UpdateAllElement();
  std::vector<Kestrum::TweenAnimation::TweenAnimation*> animations;
  for (std::size_t i = 0; i < _dailyLoginElements.size(); ++i) {
    DailyLoginElement* e = _dailyLoginElements[i].get();
    if (!e) continue;
    // UpdateScale may have hidden this reward while it was scrolled out, and its animation should
    // play on an active object.
    if (engine::GameObject* reward = e->ContentReward()) reward->SetActive(true);
    if (auto* animation = e->AnimationShow()) {
      animation->baseOptionsRecord().StartDelay = static_cast<float>(i) * kShowStagger;
      animation->Show();
      animations.push_back(animation);
    }
  }
  // UpdateScale plays the same animations one at a time. Left in place, the stagger would hold
  // cell 6 back by 0.3 whenever it scrolls into view. The reset comes after Show, so it relies on
  // Show having taken up the delay already.
  for (auto* animation : animations) animation->baseOptionsRecord().StartDelay = 0.f;
  if (engine::ScrollRect* scroll = _scrollRect.get()) scroll->set_horizontalNormalizedPosition(0.f);
}

void DailyLoginManager::ClaimReward() {
  const game::DailyLoginStats* stats = _claimStats;
  if (!stats) return;
  RecordClaim();
  switch (stats->RewardType) {
    case ERewardType::Skin:
    case ERewardType::Car: {
      tarn::NetCallerAPI::FA_Show(kRewardInterstitial);
      const GameStats* catalogue = GameStats::Ins();
      const int order = catalogue ? catalogue->GetCarIndexById(stats->carId) : -1;
      if (order < 0) {
        // The day is spent: a reward naming no car of the catalogue cannot be paid later either.
        engine::Debug::LogError([&] {
          return "[DailyLoginManager] Day " + std::to_string(stats->Day()) + " names no car \"" + stats->carId + "\"";
        });
        break;
      }
      HomeGarage* garage = _homeGarage.get();
      // The car is made the shown one first, because GetCar is given the garage and no car id.
      purchase_detail::UpdateShowingCar(garage, order);
      if (stats->IsSkinReward()) {
        // Unlocking and choosing are separate records: the first makes the skin owned, the second
        // puts it in use on that car.
        UserCustomize::GetCustomizeUnlock(stats->carId, EOptionType::Skin, stats->carSkin).unlockForCash = true;
        UserCustomize::GetCustomizeData(stats->carId, EOptionType::Skin).useId = stats->carSkin;
        OpenScreen(EUIName::CUSTOMIZE);
      } else {
        purchase_detail::GetCar(garage);
        OpenScreen(EUIName::GARAGE);
      }
      break;
    }
    case ERewardType::Gold:
      UserInventory::ChangeCurrency(CurrencyType::Cash, stats->gold, true, false);
      purchase_detail::PlayCoinFly();
      PlayEarnSound();
      break;
  }
  FinishClaim();
}

void DailyLoginManager::ClaimX2Reward() {
  const game::DailyLoginStats* stats = _claimStats;
  if (!stats || !stats->IsGoldReward()) return;
  // The ad's callback can run after the garage has gone, so it holds a weak reference and not
  // this.
  engine::WeakRef<DailyLoginManager> self(this);
  tarn::NetCallerAPI::RW_Show(kDoubleCashPlacement, [self, day = stats->Day()] {
    DailyLoginManager* manager = self.get();
    // The reward pays the day it was asked for, and only while that day still waits.
    if (!manager || !manager->_claimStats || manager->_claimStats->Day() != day) return;
    const game::DailyLoginStats* pending = manager->_claimStats;
    manager->RecordClaim();
    if (pending->IsGoldReward()) {
      UserInventory::ChangeCurrency(CurrencyType::Cash, money::Times(pending->gold, 2), true, false);
      purchase_detail::PlayCoinFly();
      manager->PlayEarnSound();
    }
    manager->FinishClaim();
  });
}

void DailyLoginManager::PlayEarnSound() const {
  // The sound is optional: with no name set, or an asset that does not load, the claim goes on
  // silently.
  if (_earnCoinAduio.empty()) return;
  if (auto* sound = engine::Resources::Load<tarn::PlayAudioChannelSO>(_earnCoinAduio)) sound->Play();
}

void DailyLoginManager::RecordClaim() const {
  if (!_claimStats) return;
  UserDaily::Claim(_claimStats->Day());
  UserDaily::Save();
}

void DailyLoginManager::FinishClaim() {
  // The day's record (and a skin reward's unlock) reach the disk in the one save with the reward.
  UserDataSave::SavePayment({&UserDaily::Save, &UserCustomize::Save});
  _claimStats = nullptr;
  // The flag has to be down before the refresh. Otherwise UpdateAllElement would pick no new
  // reward and the old buttons would stay up with nothing behind them.
  DisableAllBtn();
  UpdateAllElement();
}

// Maps the operation names used by the buttons to the two claims. An unknown name does nothing and
// returns false.
bool DailyLoginManager::Invoke(std::string_view operation) {
  if (operation == "ClaimReward") {
    ClaimReward();
  } else if (operation == "ClaimX2Reward") {
    ClaimX2Reward();
  } else {
    return false;
  }
  return true;
}

}  // namespace game
