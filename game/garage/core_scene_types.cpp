// The garage controller's component kinds and the shared UI kinds the garage scene names, with the car
// list's row template.

#include <string>
#include <type_traits>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "framework/audio/audio_channel_so.h"
#include "game/drive/video_camera_manager.h"
#include "game/garage/car_upgrade.h"
#include "game/garage/daily_login_manager.h"
#include "game/garage/garage_scene.h"
#include "game/garage/home_garage.h"
#include "game/garage/home_garage_button.h"
#include "game/garage/customize_update.h"
#include "game/garage/lock_car_panel.h"
#include "game/garage/noti_customize_toggle.h"
#include "game/garage/special_offer_car.h"
#include "game/garage/special_offer_parent.h"
#include "game/ui/scrollers/snap_scroll.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "game/ui/widgets/custom_text.h"

namespace game {

namespace {

using engine::GameObject;
using engine::SceneComponents;
using engine::SceneFields;

// Creates a child with a RectTransform under the parent, so that the graphics added to it take
// part in UI layout.
GameObject* UiChild(GameObject* parent, std::string name) {
  return GameObject::CreateWith<engine::RectTransform>(std::move(name), parent->transform());
}

// One row of the car list: the car's picture as the button, the two frames and the three state marks.
void BuildCarOptionRow(GameObject* root) {
  // The picture and the button sit on the root itself, so the whole row is the tap area and the
  // picture is the graphic the button tints.
  auto* picture = root->AddComponent<engine::Image>();
  auto* button = root->AddComponent<engine::Button>();
  button->set_targetGraphic(picture);
  auto* row = root->AddComponent<CarOptionUI>();
  row->img = picture;
  row->btn = button;
  row->unselectFrame = UiChild(root, "UnselectFrame");
  row->selectFrame = UiChild(root, "SelectFrame");
  row->unlockObj = UiChild(root, "Unlock");
  row->unlockKmObj = UiChild(root, "UnlockKm");
  row->lockObj = UiChild(root, "Lock");
  // The frames and marks are bare objects until here; each needs an Image before it can draw
  // anything.
  for (const auto& mark : {row->unselectFrame, row->selectFrame, row->unlockObj, row->unlockKmObj, row->lockObj})
    mark->AddComponent<engine::Image>();
  // The badge of untapped customisation items of the row's car, over every option.
  GameObject* badge = UiChild(root, "Noti");
  // The CanvasGroup is added before NotiCustomizeToggle, so it is already on the badge when the
  // toggle is created.
  badge->AddComponent<engine::CanvasGroup>();
  auto* noti = badge->AddComponent<NotiCustomizeToggle>();
  noti->_checkAllOption = true;
  row->notiCustomizeToggle = noti;
}

// Registers the shared UI kinds. A kind registered without a function, such as CanvasGroup, is
// created with its defaults and has no fields read from the scene here.
void RegisterUiKinds() {
  // interactable is reached through accessors, so it passes through a local. The local starts with
  // the component's own value, which is what gets written back if Read leaves it untouched.
  SceneComponents::Register<engine::Button>("Button", [](engine::Button& c, const SceneFields& f) {
    bool interactable = c.interactable();
    f.Read("interactable", interactable);
    c.set_interactable(interactable);
  });
  SceneComponents::Register<engine::CanvasGroup>("CanvasGroup");
  SceneComponents::Register<engine::ScrollRect>("ScrollRect");
  SceneComponents::Register<CustomText>("CustomText", [](CustomText& c, const SceneFields& f) {
    f.Read("_maginLeftRight", c._maginLeftRight);
    f.Ref("_text", c._text);
  });
  // The list's parts are references to other scene objects, while itemLength and itemSpace are
  // plain numbers. The strings are the field names as written in the scene, so renaming one means
  // changing the scene data too.
  SceneComponents::Register<SnapScroll>("SnapScroll", [](SnapScroll& c, const SceneFields& f) {
    f.Ref("listContent", c.listContent);
    f.Ref("listViewPort", c.listViewPort);
    f.Ref("scroll", c.scroll);
    f.Ref("rightArrow", c.rightArrow);
    f.Ref("leftArrow", c.leftArrow);
    f.Read("itemLength", c.itemLength);
    f.Read("itemSpace", c.itemSpace);
  });
  using Kestrum::TweenAnimation::EAnimation;
  using Kestrum::TweenAnimation::TweenAnimation;
  // The animation kind is stored as an integer and cast back as it is, so the scene's number has
  // to be one of the EAnimation values; renumbering that enum would change what existing scenes
  // play.
  SceneComponents::Register<TweenAnimation>("TweenAnimation", [](TweenAnimation& c, const SceneFields& f) {
    int animation = static_cast<int>(c.Animation());
    f.Read("animation", animation);
    c.set_animation(static_cast<EAnimation>(animation));
    // The options are copied, two fields are read into the copy and the whole is set back, so the
    // options not named here keep their values.
    auto options = c.BaseOptions();
    f.Read("duration", options.Duration);
    f.Read("startDelay", options.StartDelay);
    c.set_baseOptions(options);
  });
}

}  // namespace

// Makes the garage's component kinds and the car row template known by name. It has to run before
// anything looks those names up, such as a scene that uses them or a request for
// "Garage/CarOption".
void RegisterGarageCoreComponents() {
  RegisterUiKinds();
  // The second function makes the root object with a RectTransform, and BuildCarOptionRow then
  // fills that root.
  engine::Prefab::Register("Garage/CarOption", &BuildCarOptionRow, &engine::MakeRectTransformRoot);

  // Ref connects the controller to other objects of the scene, while Asset fetches the music and
  // sound assets by reference.
  SceneComponents::Register<HomeGarage>("HomeGarage", [](HomeGarage& c, const SceneFields& f) {
    f.Ref("VideoCameraManager", c.VideoCameraManager);
    f.Ref("CarUpgrade", c.CarUpgrade);
    f.Ref("CarNameText", c.CarNameText);
    f.Ref("StarGroup", c.StarGroup);
    f.Ref("MainCamera", c.MainCamera);
    f.Ref("CustomizeUpdate", c.CustomizeUpdate);
    f.Ref("DailyLoginManager", c.DailyLoginManager);
    f.Ref("lockPanel", c.lockPanel);
    f.Ref("specialOfferCar", c.specialOfferCar);
    f.Ref("specialOfferCash", c.specialOfferCash);
    f.Ref("carPosition", c.carPosition);
    f.Ref("distanceKm", c.distanceKm);
    f.Ref("carOptionTemplate", c.carOptionTemplate);
    f.Ref("listCarSnapScroll", c.listCarSnapScroll);
    f.Ref("fixCarBtn", c.fixCarBtn);
    f.Ref("driveNowBtn", c.driveNowBtn);
    f.Ref("customizeBtn", c.customizeBtn);
    f.Asset("bgMusic", c.bgMusic);
    f.Asset("bgUnlockFirstCarMusic", c.bgUnlockFirstCarMusic);
    f.Asset("clickSound", c.clickSound);
    f.Asset("buyCarSound", c.buyCarSound);
  });
  // Target, operation and value all come from the scene, so one component kind serves many buttons
  // that differ only in data.
  SceneComponents::Register<HomeGarageButton>("HomeGarageButton", [](HomeGarageButton& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Read("operation", c.operation);
    f.Read("value", c.value);
  });
  // Refs fills a whole list where Ref fills one reference. The elements in that list get their own
  // fields from the CarUpgradeElement registration below.
  SceneComponents::Register<CarUpgrade>("CarUpgrade", [](CarUpgrade& c, const SceneFields& f) {
    f.Ref("_starGroup", c._starGroup);
    f.Ref("_carNameText", c._carNameText);
    f.Ref("_carIcon", c._carIcon);
    f.Refs("_carUpgradeElements", c._carUpgradeElements);
  });
  // The upgrade type goes through an integer just as the tween's animation does, starting from the
  // component's own default and cast back without a range check here.
  SceneComponents::Register<CarUpgradeElement>("CarUpgradeElement", [](CarUpgradeElement& c, const SceneFields& f) {
    int type = static_cast<int>(c._upgradeType);
    f.Read("_upgradeType", type);
    c._upgradeType = static_cast<UpgradeType>(type);
    f.Ref("_value", c._value);
    f.Ref("_level", c._level);
    f.Ref("_currentValueFill", c._currentValueFill);
    f.Ref("_newValueFill", c._newValueFill);
    f.Ref("_fillParent", c._fillParent);
    f.Ref("_upgradeCost", c._upgradeCost);
    f.Ref("_btnUpgrade", c._btnUpgrade);
  });
  SceneComponents::Register<StarGroup>("StarGroup");
  // Reads from a scene the same frames, marks, picture and button that BuildCarOptionRow sets in
  // code for rows made from the template.
  SceneComponents::Register<CarOptionUI>("CarOptionUI", [](CarOptionUI& c, const SceneFields& f) {
    f.Ref("unselectFrame", c.unselectFrame);
    f.Ref("selectFrame", c.selectFrame);
    f.Ref("unlockObj", c.unlockObj);
    f.Ref("unlockKmObj", c.unlockKmObj);
    f.Ref("lockObj", c.lockObj);
    f.Ref("img", c.img);
    f.Ref("btn", c.btn);
  });
}

}  // namespace game
