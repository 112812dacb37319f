#pragma once
// The garage's daily login calendar: one cell per reward day, refreshed every second on the local
// clock, with the claim buttons of the first claimable day.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/garage/purchase_button.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class DailyLoginStats;
class HomeGarage;
namespace Kestrum::TweenAnimation {
class TweenAnimation;
}  // namespace Kestrum::TweenAnimation

// One day cell: locked, claimable or claimed, and the reward it shows.
class DailyLoginElement : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Text> _title;
  engine::WeakRef<engine::GameObject> _line;
  engine::WeakRef<engine::GameObject> _complete;
  engine::WeakRef<engine::GameObject> _contentReward;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimation> _animationShow;
  engine::WeakRef<engine::GameObject> _goldParent;
  engine::WeakRef<engine::Text> _rewardValue;
  engine::WeakRef<engine::Image> _goldIcon;
  engine::WeakRef<engine::GameObject> _carSkinParent;
  engine::WeakRef<engine::GameObject> _skinTitleParent;
  engine::WeakRef<engine::GameObject> _carTitleParent;
  engine::WeakRef<engine::Image> _carIcon;
  engine::WeakRef<engine::GameObject> _lock;
  engine::WeakRef<engine::GameObject> _claim;
  engine::WeakRef<engine::GameObject> _isClaim;
  std::vector<engine::WeakRef<engine::GameObject>> _canClaims;
  std::vector<engine::WeakRef<engine::GameObject>> _cantClaims;
  engine::Color _color;
  std::vector<engine::WeakRef<engine::Image>> _changeToBlackColors;

  // Binds the cell to its reward and fills the reward's look.
  void Initialized(engine::Canvas* canvas, const game::DailyLoginStats* stats, bool isLastDay);
  // Shows the cell's state from the saved login days and claims; answers whether it is claimable.
  bool UpdateContent();
  // Hides the reward while the cell is scrolled out of the canvas, and shows it again when it is back.
  void UpdateScale();

  const game::DailyLoginStats* DailyLoginStats() const { return _dailyLoginStats; }
  Kestrum::TweenAnimation::TweenAnimation* AnimationShow() const { return _animationShow.get(); }
  engine::GameObject* ContentReward() const { return _contentReward.get(); }
  int DailyDay() const { return _dailyDay; }

 private:
  engine::WeakRef<engine::Canvas> _canvas;
  engine::WeakRef<engine::RectTransform> _rectTransform;
  const game::DailyLoginStats* _dailyLoginStats = nullptr;
  int _dailyDay = 0;
  bool _isLastDay = false;
};

// Builds the calendar from the reward assets and pays the claimed day.
class DailyLoginManager : public engine::MonoBehaviour, public IButtonOperations {
 public:
  engine::WeakRef<engine::GameObject> _content;
  engine::WeakRef<engine::Canvas> _canvas;
  engine::WeakRef<engine::ScrollRect> _scrollRect;
  std::string _dailyLoginElementTemplate;  // the cell template's name
  std::string _earnCoinAduio;  // the sound asset's name
  engine::WeakRef<HomeGarage> _homeGarage;
  engine::WeakRef<engine::GameObject> _claimAndReward;
  engine::WeakRef<engine::GameObject> _claimWithAd;
  engine::WeakRef<engine::GameObject> _claim;

  // Counts today's login and builds one cell per reward asset, in day order.
  void Initialized();
  // Refreshes, then answers whether a reward waits.
  bool CanClaim();
  // Refreshes with the cells' show animations and scrolls the list to its start.
  void ReloadContent();
  // Pays the pending reward.
  void ClaimReward();
  // Pays the pending cash reward twice over for a rewarded ad.
  void ClaimX2Reward();

  // The reward the claim buttons would pay, or nullptr.
  const game::DailyLoginStats* ClaimStats() const { return _claimStats; }
  bool IsShowBtnClaim() const { return _isShowBtnClaim; }
  const std::vector<engine::WeakRef<DailyLoginElement>>& Elements() const { return _dailyLoginElements; }

  bool Invoke(std::string_view operation) override;

 protected:
  void Update() override;

 private:
  void UpdateAllElement();
  void ShowClaimBtn(const game::DailyLoginStats* stats);
  void DisableAllBtn();
  void OnChangeValue(engine::Vector2 position);
  // Records the pending day as claimed before it pays, so every save that carries the reward carries it.
  void RecordClaim() const;
  // Saves the claim with its reward at once and refreshes.
  void FinishClaim();
  void PlayEarnSound() const;

  float _lastTimeUpdate = 0.f;
  float _timeRequireUpdate = 1.f;
  bool _isShowBtnClaim = false;
  const game::DailyLoginStats* _claimStats = nullptr;
  std::vector<engine::WeakRef<DailyLoginElement>> _dailyLoginElements;
  engine::Subscription scrollChanged_;
};

}  // namespace game
