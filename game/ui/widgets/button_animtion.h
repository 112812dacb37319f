#pragma once
// A two-state button: a tap on the inactive state switches it on, swaps two object groups and plays
// its animation.

#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/input.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace game {

namespace Kestrum::TweenAnimation {
class TweenAnimation;
}

// While activated, _activateObjects are on and _deActivateObjects off (the reverse otherwise), and its
// animation shows.
class ButtonAnimtion : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimation> tweenAnimation;
  std::vector<engine::WeakRef<engine::GameObject>> _activateObjects;
  std::vector<engine::WeakRef<engine::GameObject>> _deActivateObjects;
  bool _isActivate = false;
  // Raised when a tap switches the button on.
  engine::Event<> OnClick;

  bool IsActivate() const { return _isActivate; }
  // Sets the state and swaps the groups; shows the animation when on, hides it when off and showing.
  void Toggle(bool activate);
  // A tap on an inactive button switches it on, then raises OnClick; on an active one it does nothing.
  void OnPointerClick(const engine::PointerEventData& data) override;

 protected:
  void Awake() override { SetObjects(); }

 private:
  void SetObjects();
};

}  // namespace game
