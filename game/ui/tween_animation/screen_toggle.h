#pragma once
// Screen toggles: show or hide in one call every single-property animation below a screen object.

#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace game::Kestrum::TweenAnimation {

class TweenAnimation;

// Gathers at creation the animations of its object and its active descendants.
class ScreenToggle : public engine::MonoBehaviour {
 public:
  // Every gathered animation, for UI controls.
  void ShowAll();
  void HideAll();
  // Only the animations that allow the screen toggles.
  void Toggle(bool enable);

  const std::vector<engine::WeakRef<TweenAnimation>>& tweenAnimations() const { return _tweenAnimations; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<engine::WeakRef<TweenAnimation>> _tweenAnimations;
};

// The registered screen toggles, in registration order.
class ScreenToggleManager {
 public:
  static void RegisterScreenToggle(ScreenToggle* toggle);
  // Removes the first registration of the toggle.
  static void RemoveScreenToggle(ScreenToggle* toggle);
  // Toggles every registered screen toggle whose object is active in the scene.
  static void Toggle(bool enable);
  static std::vector<ScreenToggle*> currentScreenToggles();
};

}  // namespace game::Kestrum::TweenAnimation
