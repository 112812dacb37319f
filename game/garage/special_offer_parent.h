#pragma once
// The cash offer popup, opened wherever cash is short: 5,000 cash for a rewarded ad, with a
// medium-rectangle ad placed inside it.

#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/garage/purchase_button.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class HomeGarage;
namespace Kestrum::TweenAnimation {
class TweenSequenceCustom;
}  // namespace Kestrum::TweenAnimation

// The scene's cash offer; the last one created is the static popup.
class SpecialOfferParent : public engine::MonoBehaviour, public IButtonOperations {
 public:
  static constexpr int kCashReward = 5000;

  // May be empty outside the garage.
  engine::WeakRef<HomeGarage> garage;
  engine::WeakRef<Kestrum::TweenAnimation::TweenSequenceCustom> popup;
  int rewardValue = 0;  // authored, not read: the reward is kCashReward

  // The popup of the scene, or nullptr.
  static SpecialOfferParent* Instance() { return _specialOfferParent.get(); }
  // Plays the popup's show sequence; nothing when the scene has no popup.
  static void ShowPanel();

  // Claim: a rewarded ad pays kCashReward cash.
  void Callback_ClickClaim();
  // Skip: an interstitial, then the popup closes.
  void Callback_ClickSkip();

  bool Invoke(std::string_view operation) override;

 protected:
  void Awake() override;

 private:
  void HidePopup();
  static inline engine::WeakRef<SpecialOfferParent> _specialOfferParent;
};

// Keeps the medium-rectangle ad over its spot while the object is enabled.
class CashOfferMrecView : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> mrecPos;
  engine::WeakRef<engine::Camera> uiCamera;

 protected:
  void OnEnable() override;
  // Also on destruction, which disables first.
  void OnDisable() override;
};

}  // namespace game
