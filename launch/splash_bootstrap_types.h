#pragma once
// The launch sequence's component types as scene files name them.

namespace launch {

// Registers "SplashBoostrapV2" (fields _adStorageService as the store asset's path, _loadingView,
// _noInternetTracking, _nativeSplashLayout, _nativeSplashAdmobLayout, _admobAdapterRegex), "AdTracking"
// (adGroupNameTrackers) and, unless registered already, "PULayout" (a layout without references takes
// its own rectangle and the nearest canvas above it). Call once per run before the splash scene is built.
void RegisterSplashBootstrap();

}  // namespace launch
