#pragma once
// A buy button of the customisation shop: a cash price or a count of rewarded ads to watch.

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/save/game_stats.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

namespace Kestrum::TweenAnimation {
class TweenAnimationBase;
}

// Shows one way to buy the tapped item; diamonds and distance are not sold here, so it hides for them.
class ButtonBuyMethod : public engine::MonoBehaviour {
 public:
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> _animation;
  engine::WeakRef<engine::GameObject> _cashParent;
  engine::WeakRef<engine::Text> _cashPrice;
  engine::WeakRef<engine::GameObject> _adsParent;
  engine::WeakRef<engine::Text> _adsPrice;
  engine::WeakRef<engine::Button> _button;  // the tap; the tab manager binds it

  // Shows the button for the method and price, then its content for the ads watched so far.
  void Initialized(BuyMethob buyMethob, int price, int adsWatched);
  // "<sprite=0> {0}" for cash; "WATCH AD" or "WATCH AD <color=white>({0}/{1})" for ads; hidden otherwise.
  void SetupContent(int adsWatched);
  // Hides the button.
  void Disable();

  BuyMethob BuyMethod() const { return _buyMethob; }
  int Price() const { return _price; }
  int CurrentValue() const { return _currentValue; }

 private:
  int _price = 0;
  int _currentValue = 0;
  BuyMethob _buyMethob = BuyMethob::Cash;
};

}  // namespace game
