#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_file.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/pu_layout.h"
#include "launch/ad_storage.h"
#include "launch/intro_bootstrap.h"

namespace AppBootstrap::Splash {

namespace {

using engine::SceneComponents;
using engine::SceneFields;

// Carries a pop-up layout's scene references until the build is done, then hands them to the layout
// on the same object (the layout keeps its references private).
class PULayoutSceneRefs : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Canvas> canvas;
  engine::WeakRef<engine::CanvasScaler> canvasScaler;
  engine::WeakRef<engine::RectTransform> target;

 protected:
  void Awake() override {
    if (auto* layout = gameObject()->GetComponent<tarn::PULayout>()) {
      layout->set_Canvas(canvas.get());
      layout->set_CanvasScaler(canvasScaler.get());
      layout->set_Target(target.get());
    }
  }
};

void RegisterIntroComponents() {
  if (!SceneComponents::Has("Image")) SceneComponents::RegisterEngineTypes();
  if (!SceneComponents::Has("Canvas")) SceneComponents::Register<engine::Canvas>("Canvas");
  if (!SceneComponents::Has("Button")) SceneComponents::Register<engine::Button>("Button");
  if (!SceneComponents::Has("CanvasScaler")) {
    SceneComponents::Register<engine::CanvasScaler>("CanvasScaler", [](engine::CanvasScaler& c, const SceneFields& f) {
      int mode = static_cast<int>(c.uiScaleMode());
      f.Read("uiScaleMode", mode);
      c.set_uiScaleMode(static_cast<engine::CanvasScaler::ScaleMode>(mode));
      engine::Vector2 resolution = c.referenceResolution();
      f.Read("referenceResolution", resolution);
      c.set_referenceResolution(resolution);
      float match = c.matchWidthOrHeight();
      f.Read("matchWidthOrHeight", match);
      c.set_matchWidthOrHeight(match);
    });
  }
  // A pop-up layout with its references, under a kind of its own so another reader of "PULayout" never
  // takes its place.
  SceneComponents::Register<tarn::PULayout>("IntroPULayout", [](tarn::PULayout& c, const SceneFields& f) {
    auto* refs = c.gameObject()->AddComponent<PULayoutSceneRefs>();
    f.Ref("canvas", refs->canvas);
    f.Ref("canvasScaler", refs->canvasScaler);
    f.Ref("target", refs->target);
  });
  SceneComponents::Register<IntroLayoutView>("IntroLayoutView", [](IntroLayoutView& c, const SceneFields& f) {
    int type = static_cast<int>(c._introLayoutType);
    f.Read("layoutType", type);
    c._introLayoutType = static_cast<IntroLayoutType>(type);
    f.Ref("blackBackground", c._blackBackgroundRoot);
    f.Ref("background", c._introBackground);
    f.Ref("cover", c._introCover);
    f.Ref("text", c._introText);
    f.Ref("countdown", c._introCountdownText);
    f.Ref("next", c._introNextButton);
  });
  SceneComponents::Register<IntroBootstrap>("IntroBootstrap", [](IntroBootstrap& c, const SceneFields& f) {
    f.Ref("puLayoutTemplate", c._puLayoutTemplate);
    f.Refs("views", c._introLayoutViews);
    std::string store;
    f.Read("adStorage", store);
    // The shared asset unless the scene names none.
    if (store == AdStorageService::kAssetPath) c._adStorageService = AdStorageService::Shared();
  });
}

}  // namespace

void RegisterIntroScene() {
  RegisterIntroComponents();
  engine::SceneFile::RegisterTemplates("IntroTemplates");
  engine::SceneFile::Register(kIntroScene);
}

}  // namespace AppBootstrap::Splash
