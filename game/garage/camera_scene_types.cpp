/*
 * Teaches the scene loader to fill the garage's camera, screen and settings components. Each
 * registration pairs a type name with a reader that copies named entries of the scene file into a
 * new component's members. RegisterGarageCameraComponents is the one entry point; it registers the
 * engine's own types first, then the two groups here, then the graphic and video camera
 * components. The quoted names tie the code to the scene data, so a changed string needs the same
 * change in the scene file.
 */
#include "engine/core/scene_file.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/drive/video_camera_manager.h"
#include "game/garage/camera_control.h"
#include "game/garage/camera_orbit.h"
#include "game/garage/customize_tab_manager.h"
#include "game/garage/daily_login_manager.h"
#include "game/garage/garage_scene.h"
#include "game/garage/garage_screens.h"
#include "game/garage/garage_setting.h"
#include "game/garage/graphic_update.h"

namespace game {

namespace {

using engine::SceneComponents;
using engine::SceneFields;

// What every screen reads: its identifier and its animation.
template <class Screen>
void RegisterScreen(const char* type, std::function<void(Screen&, const SceneFields&)> more = {}) {
  // The extra reader is moved into the stored lambda because that lambda outlives this call;
  // capturing the parameter by reference would leave it dangling.
  SceneComponents::Register<Screen>(type, [more = std::move(more)](Screen& c, const SceneFields& f) {
    f.Read("UIName", c.UIName);
    f.Ref("Animation", c.Animation);
    // Screens without fields of their own pass no reader. An empty std::function throws when
    // called, so it is tested first. The shared fields are already filled when the extra reader
    // runs.
    if (more) more(c, f);
  });
}

// Ref links a member to another object of the scene, while Read copies a plain value or, as with
// the two position tables, a whole list of values.
void RegisterCamera() {
  SceneComponents::Register<CameraControl>("CameraControl", [](CameraControl& c, const SceneFields& f) {
    f.Ref("homeGarage", c.homeGarage);
    f.Ref("cam", c.cam);
    f.Ref("rotateAroundPivot", c.rotateAroundPivot);
    f.Read("customizePositions", c.customizePositions);
    f.Read("cameraPositions", c.cameraPositions);
    f.Ref("dragScreenArea", c.dragScreenArea);
  });
  SceneComponents::Register<CameraRotateAround>("CameraRotateAround", [](CameraRotateAround& c, const SceneFields& f) {
    f.Ref("dragScreen", c.dragScreen);
    f.Read("enableRotate", c.enableRotate);
  });
  SceneComponents::Register<DragScreen>("DragScreen", [](DragScreen& c, const SceneFields& f) { f.Ref("img", c.img); });
}

void RegisterScreens() {
  // Registered directly, not through RegisterScreen, because it reads neither an identifier nor an
  // animation.
  SceneComponents::Register<ScreenPanelSwitch>("ScreenPanelSwitch",
                                               [](ScreenPanelSwitch& c, const SceneFields& f) { f.Ref("panel", c.panel); });
  RegisterScreen<HomeUI>("HomeUI", [](HomeUI& c, const SceneFields& f) {
    f.Ref("_carCollection", c._carCollection);
    f.Ref("_carChallenger", c._carChallenger);
  });
  RegisterScreen<GarageUI>("GarageUI");
  RegisterScreen<CustomizeUI>("CustomizeUI", [](CustomizeUI& c, const SceneFields& f) {
    f.Ref("_customizeTabManager", c._customizeTabManager);
  });
  RegisterScreen<DailyLoginUI>("DailyLoginUI", [](DailyLoginUI& c, const SceneFields& f) {
    f.Ref("_dailyLoginManager", c._dailyLoginManager);
  });
  RegisterScreen<SettingUI>("SettingUI");
  RegisterScreen<ViewCarUI>("ViewCarUI");
  RegisterScreen<UnlockCarUI>("UnlockCarUI");
  // The settings logic is a component apart from the SettingUI screen, so it too skips the shared
  // screen fields.
  SceneComponents::Register<GarageSetting>("GarageSetting", [](GarageSetting& c, const SceneFields& f) {
    f.Ref("mainGarage", c.mainGarage);
    f.Ref("settingsParent", c.settingsParent);
    f.Ref("nativePos", c.nativePos);
    // Refs fills a list of references, one for each control option in the scene.
    f.Refs("controlOptions", c.controlOptions);
    f.Ref("graphicValue", c.graphicValue);
    f.Ref("soundFxSlider", c.soundFxSlider);
    f.Ref("musicSlider", c.musicSlider);
  });
  // One button type serves many settings: the scene says which GarageSetting to act on, which
  // operation to run and with what step.
  SceneComponents::Register<GarageSettingButton>("GarageSettingButton", [](GarageSettingButton& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Read("operation", c.operation);
    f.Read("step", c.step);
  });
  // No reader: the type can be named in a scene but takes no fields from it.
  SceneComponents::Register<GameMenuLoader>("GameMenuLoader");
}

}  // namespace

void RegisterGarageCameraComponents() {
  SceneComponents::RegisterEngineTypes();
  RegisterCamera();
  RegisterScreens();
  RegisterGraphicComponents();
  RegisterVideoCameraComponents();
}

}  // namespace game
