#pragma once
// The garage's and the drive's smaller pieces as scene files name them: the timed diamond offer and
// the break-ad countdown, the shop, the older customisation panel with its upgrade mode, the waypoint
// notices and the developer aids.

namespace game {

// Registers those component types and the templates they copy; both scenes call it.
void RegisterPeripheryComponents();

}  // namespace game
