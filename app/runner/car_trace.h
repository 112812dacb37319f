#pragma once
// The "car" trace record: where the player's car is and how it goes, once a second of scaled time.

#include "app/runner/trace.h"
#include "engine/core/delegate.h"

namespace app {

// Writes {"type": "car", "position", "speed", "gear", "groundedWheels", "tripKM"} once a second of
// scaled game time while a player car exists.
[[nodiscard]] engine::Subscription InstallCarTrace(Trace& trace);

}  // namespace app
