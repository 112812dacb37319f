#pragma once
// The result screen of a challenge event: the reward with a medium-rectangle ad, and on success a
// tripled reward for a rewarded ad or a plain claim, on failure a retry or a plain exit.

#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Camera;
class Text;
}  // namespace engine

namespace game {

class GameEventBase;
class GameEventManager;

// One outcome's panel of reward labels.
class FinishRewardUI : public engine::MonoBehaviour {
 public:
  std::vector<engine::WeakRef<engine::Text>> _rewardTexts;
  // Label i reads "+{0}" with value i.
  void SetValue(const std::vector<int>& values) const;
};

// Shows the outcome and pays the chosen reward.
class FinishEventGameplay : public engine::MonoBehaviour {
 public:
  static constexpr const char* kTripleRewardPlacement = "x3_finish";
  static constexpr const char* kInterstitialPlacement = "fa12_gf";

  engine::WeakRef<GameEventManager> gameEventManager;
  engine::WeakRef<engine::GameObject> finishedParent;
  engine::WeakRef<FinishRewardUI> successParent, failParent;
  engine::WeakRef<engine::GameObject> mrecPos;
  engine::WeakRef<engine::Camera> uiCamera;
  // The panels' buttons, bound when first active.
  engine::WeakRef<engine::Button> x3Button, claimButton, retryButton, exitButton;

  void FinishedGame(bool success, GameEventBase* gameEvent);
  void Success_OnClickX3();
  void Fail_OnClickRetry();
  void OnClickMissOut();

  int MissionReward() const { return _missionReward; }
  int BonusReward() const { return _bonusReward; }
  int TotalReward() const { return _totalReward; }
  bool IsOpen() const;

 protected:
  void Awake() override;

 private:
  void Close();
  // Retry (leave false) or claim and leave, behind the interstitial; either pays the total once.
  void ChooseBehindInterstitial(bool leave);
  // Pays cash (raising the change event, saved later) and plays the coin fly.
  static void PayCash(int amount);

  int _missionReward = 0;
  int _bonusReward = 0;
  int _totalReward = 0;
  // A choice is being carried out: further taps wait for it.
  bool _answering = false;
  engine::SubscriptionBag _buttons;
};

}  // namespace game
