#pragma once
// The launch sequence's splash curtain as the garage sees it. The launch code installs the real
// curtain; until it does, there is no curtain and fading it does nothing.

#include <functional>

namespace game {

// A slot for the persistent curtain that covers the screen while the first scene hands over.
class SplashCurtain {
 public:
  struct Hooks {
    std::function<bool()> exists;             // whether the curtain still stands
    std::function<void(float seconds)> disable;  // fades it out over the seconds, then removes it
  };
  // Replaces the hooks (empty hooks mean no curtain).
  static void Install(Hooks hooks);
  static bool Exists();
  // Fades the curtain out when one exists.
  static void Disable(float seconds);
};

}  // namespace game
