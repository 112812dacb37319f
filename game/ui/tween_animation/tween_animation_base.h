#pragma once
// The show and hide animation through which screens, popups, loading overlays and widgets animate.

#include <cstdint>
#include <functional>

#include "engine/core/mono_behaviour.h"

namespace game::Kestrum::TweenAnimation {

// When a component shows itself: never, once at creation, or each time it is enabled.
enum class EShow : std::int32_t { None = 0, Create = 1, Enable = 2 };

// An animation component that its owner shows or hides with an optional completion callback, without
// knowing how it animates.
class TweenAnimationBase : public engine::MonoBehaviour {
 public:
  // The callbacks of the running show and hide, read when the animation ends (so a group may set a
  // member's callback after starting it).
  std::function<void()> OnShowComplete;
  std::function<void()> OnHideComplete;

  virtual void Show(std::function<void()> callback = nullptr) = 0;
  virtual void Hide(std::function<void()> callback = nullptr) = 0;
  virtual void Kill() = 0;
  virtual void Complete() = 0;
};

}  // namespace game::Kestrum::TweenAnimation
