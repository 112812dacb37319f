/*
 * Tells the scene loader how to build the splash screen's components by name and how to fill their
 * fields from scene data. RegisterSplashViews registers the engine's types, then the splash's own
 * and those of the earlier splash, and finally the "Splash" templates, which refer to these type
 * names. The strings given to Ref, Read and Asset are field names in the data: changing one cuts
 * its link to the assets, while a C++ member can be renamed freely.
 */
#include "launch/splash_view_types.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/scene_file.h"
#include "engine/render/video_player.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/ads/api/pu_layout.h"
#include "framework/audio/audio_channel_so.h"
#include "launch/ad_storage.h"
#include "launch/earlier/splash_bootstrap.h"
#include "launch/earlier/splash_loading_view.h"
#include "launch/loading_view.h"
#include "launch/no_internet.h"
#include "launch/splash_scene.h"
#include "launch/splash_view.h"

namespace launch {

namespace {

using engine::SceneComponents;
using engine::SceneFields;

// The earlier splash, which runs only when the settings choose it.
void RegisterEarlierSplash() {
  using AppBootstrap::Splash::SplashBootstrap;
  using AppBootstrap::Splash::SplashLoadingView;
  // The Has check avoids a second registration when other code has already registered this name;
  // Canvas and CanvasGroup below are handled alike.
  if (!SceneComponents::Has("PULayout")) SceneComponents::Register<tarn::PULayout>("PULayout");
  SceneComponents::Register<SplashLoadingView>("SplashLoadingView", [](SplashLoadingView& c, const SceneFields& f) {
    f.Ref("loadingText", c.loadingText);
    f.Ref("processText", c.processText);
    f.Ref("progressFill", c.progressFill);
    f.Read("fillAnimationDuration", c.fillAnimationDuration);
    f.Read("completeAnimationDuration", c.completeAnimationDuration);
    f.Read("loadingTextLines", c.loadingTextLines);
  });
  SceneComponents::Register<SplashBootstrap>("SplashBootstrap", [](SplashBootstrap& c, const SceneFields& f) {
    f.Ref("_view", c._view);
    f.Ref("_puLayoutTemplate", c._puLayoutTemplate);
    // Asset fills a local pointer first, which starts as null, so the member ends up null if
    // nothing is stored in it.
    AppBootstrap::Splash::AdStorageService* store = nullptr;
    f.Asset("_adStorageService", store);
    c._adStorageService = store;
    f.Ref("_noInternetPopup", c._noInternetPopup);
    f.Read("_networkTimeoutSeconds", c._networkTimeoutSeconds);
  });
}

}  // namespace

void RegisterSplashViews() {
  SceneComponents::RegisterEngineTypes();
  // UI kinds the splash templates use, also registered by the garage.
  if (!SceneComponents::Has("Canvas")) SceneComponents::Register<engine::Canvas>("Canvas");
  if (!SceneComponents::Has("CanvasGroup")) SceneComponents::Register<engine::CanvasGroup>("CanvasGroup");
  SceneComponents::Register<engine::VideoPlayer>("VideoPlayer", [](engine::VideoPlayer& c, const SceneFields& f) {
    const engine::VideoClip* clip = nullptr;
    f.Asset("clip", clip);
    c.set_clip(clip);
    f.Read("playOnAwake", c.playOnAwake);
    f.Read("isLooping", c.isLooping);
    // The mode travels through an int that starts at the component's current value, so that value
    // is kept when Read stores nothing.
    int mode = static_cast<int>(c.timeUpdateMode);
    f.Read("timeUpdateMode", mode);
    // One number is recognised as UnscaledGameTime and any other becomes GameTime. Scene data
    // therefore can't put a number into the enum that has no enumerator.
    c.timeUpdateMode = mode == static_cast<int>(engine::VideoTimeUpdateMode::UnscaledGameTime)
                           ? engine::VideoTimeUpdateMode::UnscaledGameTime
                           : engine::VideoTimeUpdateMode::GameTime;
  });
  SceneComponents::Register<LoadingViewer>("LoadingViewer", [](LoadingViewer& c, const SceneFields& f) {
    f.Ref("_loadingText", c._loadingText);
    f.Ref("_processText", c._processText);
    f.Read("_timeNextTexting", c._timeNextTexting);
    f.Ref("_fill", c._fill);
  });
  SceneComponents::Register<VideoLoader>("VideoLoader", [](VideoLoader& c, const SceneFields& f) {
    f.Ref("videoPlayer", c.videoPlayer);
    f.Ref("videoRenderer", c.videoRenderer);
  });
  SceneComponents::Register<AppIdViewer>("AppIdViewer",
                                         [](AppIdViewer& c, const SceneFields& f) { f.Ref("_target", c._target); });
  SceneComponents::Register<Splash>("Splash",
                                    [](Splash& c, const SceneFields& f) { f.Asset("bgMusic", c.bgMusic); });
  SceneComponents::Register<SplashScene>(
      "SplashScene", [](SplashScene& c, const SceneFields& f) { f.Ref("_canvasGroup", c._canvasGroup); });
  SceneComponents::Register<NoInternetPopup>("NoInternetPopup", [](NoInternetPopup& c, const SceneFields& f) {
    f.Ref("tryReconnectContent", c.tryReconnectContent);
    f.Ref("reconnectContent", c.reconnectContent);
  });
  SceneComponents::Register<NoInternetTracking>("NoInternetTracking", [](NoInternetTracking& c, const SceneFields& f) {
    f.Ref("_noInternetPopup", c._noInternetPopup);
  });
  RegisterEarlierSplash();
  // Comes last so that the component types the templates name are already registered.
  engine::SceneFile::RegisterTemplates("Splash");
}

}  // namespace launch
