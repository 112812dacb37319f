/*
 * Ties component names in scene files to C++ types, each with a function that copies the file's
 * fields into the component it is given.
 */
#include "launch/splash_bootstrap_types.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/scene_file.h"
#include "framework/ads/api/pu_layout.h"
#include "launch/ad_storage.h"
#include "launch/loading_view.h"
#include "launch/no_internet.h"
#include "launch/splash_bootstrap.h"
#include "launch/splash_tracking_ltv.h"

namespace launch {

void RegisterSplashBootstrap() {
  using engine::SceneComponents;
  using engine::SceneFields;
  SceneComponents::Register<SplashBoostrapV2>("SplashBoostrapV2", [](SplashBoostrapV2& c, const SceneFields& f) {
    std::string store;
    f.Read("_adStorageService", store);
    // The scene file holds a path, not an object. Without one the pointer stays null; otherwise
    // the loaded asset is kept through its IAdStorage interface.
    if (!store.empty()) c._adStorageService = engine::Resources::Load<AppBootstrap::Splash::AdStorageService>(store);
    f.Ref("_loadingView", c._loadingView);
    f.Ref("_noInternetTracking", c._noInternetTracking);
    f.Ref("_nativeSplashLayout", c._nativeSplashLayout);
    f.Ref("_nativeSplashAdmobLayout", c._nativeSplashAdmobLayout);
    f.Read("_admobAdapterRegex", c._admobAdapterRegex);
  });
  SceneComponents::Register<AdTracking>(
      "AdTracking", [](AdTracking& c, const SceneFields& f) { f.Read("adGroupNameTrackers", c.adGroupNameTrackers); });
  // An earlier registration of this name is left in place, whatever reader it came with.
  if (!SceneComponents::Has("PULayout")) SceneComponents::Register<tarn::PULayout>("PULayout");
}

}  // namespace launch
