/*
 * Keeps the curtain callbacks in one static slot, which Install fills and Exists and Disable read.
 */
#include "game/garage/splash_curtain.h"

#include <utility>

#include "engine/core/statics.h"

namespace game {

namespace {
SplashCurtain::Hooks& Slot() {
  static SplashCurtain::Hooks hooks;
  // Registered once, on first use, so that a statics reset drops the installed hooks.
  static const bool registered = [] {
    engine::Statics::OnReset("game.SplashCurtain", [] { Slot() = {}; });
    return true;
  }();
  (void)registered;
  return hooks;
}
}  // namespace

void SplashCurtain::Install(Hooks hooks) { Slot() = std::move(hooks); }

bool SplashCurtain::Exists() {
  const Hooks& hooks = Slot();
  return hooks.exists && hooks.exists();
}

void SplashCurtain::Disable(float seconds) {
  // Without an exists hook that answers true, disable is not called.
  if (!Exists()) return;
  if (const Hooks& hooks = Slot(); hooks.disable) hooks.disable(seconds);
}

}  // namespace game
