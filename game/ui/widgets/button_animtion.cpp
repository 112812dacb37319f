/*
 * Keeps two object groups and an optional animation in step with one on/off flag, which taps can
 * only switch on.
 */
#include "game/ui/widgets/button_animtion.h"

#include "game/ui/tween_animation/tween_animation.h"

namespace game {

void ButtonAnimtion::SetObjects() {
  for (auto& go : _activateObjects)
    if (go) go->SetActive(_isActivate);
  for (auto& go : _deActivateObjects)
    if (go) go->SetActive(!_isActivate);
}

void ButtonAnimtion::Toggle(bool activate) {
  _isActivate = activate;
  SetObjects();
  auto* animation = tweenAnimation.get();
  if (!animation) return;
  if (_isActivate)
    animation->Show();
  else if (animation->IsShow())
    animation->Hide();
}

// Toggle runs before the event, so OnClick handlers already find the button activated and the
// groups swapped.
void ButtonAnimtion::OnPointerClick(const engine::PointerEventData& /*data*/) {
  if (_isActivate) return;
  Toggle(true);
  OnClick.Invoke();
}

}  // namespace game
