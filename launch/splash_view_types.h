#pragma once
// The splash views' component types as scene files name them, and their templates under
// assets/Splash.

namespace launch {

// Registers the component types LoadingViewer, VideoLoader, AppIdViewer, Splash, SplashScene,
// NoInternetTracking, NoInternetPopup, the earlier splash's SplashBootstrap and SplashLoadingView and
// the engine's VideoPlayer, then the templates "Splash/<name>" of assets/Splash. Call once per run
// before the splash scene is built.
void RegisterSplashViews();

}  // namespace launch
