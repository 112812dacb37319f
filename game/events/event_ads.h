#pragma once
// Interstitial gates of the challenge events.

#include <functional>
#include <string_view>

namespace game {

// Asks for the interstitial at the placement and runs the action exactly once: when the ad closes or
// fails, at once when the show is refused, and also at once when the ad facade is not bound, so an
// unbound facade never leaves the scene waiting.
void ShowInterstitialThen(std::string_view placement, std::function<void()> action);

}  // namespace game
