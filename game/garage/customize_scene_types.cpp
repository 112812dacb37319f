// The customisation shop's component types as the garage scene file names them, and the template of
// the shop's rows.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "game/garage/customize_buy_button.h"
#include "game/garage/customize_car_manager.h"
#include "game/garage/customize_element.h"
#include "game/garage/customize_tab_manager.h"
#include "game/garage/customize_update.h"
#include "game/garage/garage_scene.h"
#include "game/garage/noti_customize_toggle.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "game/ui/widgets/button_animtion.h"

namespace game {
namespace {

using engine::GameObject;
using engine::SceneComponents;
using engine::SceneFields;

GameObject* UiChild(GameObject* parent, const std::string& name) {
  return GameObject::CreateWith<engine::RectTransform>(name, parent->transform());
}

// A row: the four pictures, the select button and the four state views.
void BuildCustomizeElement(GameObject* root) {
  auto* row = root->AddComponent<CustomizeElement>();
  // Takes the row's fields by reference and fills both. Each holder starts switched off;
  // CustomizeElement::Initialized turns on the one that fits the item, so a row that was not set
  // up shows no picture.
  auto picture = [&](const char* name, engine::WeakRef<GameObject>& parent, engine::WeakRef<engine::Image>& icon) {
    GameObject* holder = UiChild(root, name);
    parent = holder;
    icon = UiChild(holder, "Icon")->AddComponent<engine::Image>();
    holder->SetActive(false);
  };
  picture("Color", row->_colorParent, row->_colorIcon);
  picture("Rim", row->_rimParent, row->_rimIcon);
  picture("Skin", row->_skinParent, row->_skinIcon);
  picture("Window", row->_windowParent, row->_windowIcon);
  row->_selectBtn = UiChild(root, "Select")->AddComponent<engine::Button>();
  // These four are left as built until SetupUnlockAndUse sets them, so a new row needs that call
  // before its looks mean anything.
  row->_selectView = UiChild(root, "SelectView");
  row->_unlockView = UiChild(root, "UnlockView");
  row->_newView = UiChild(root, "NewView");
  row->_lockView = UiChild(root, "LockView");
  // Rows grow in, one after another, each time their tab shows.
  auto* grow = root->AddComponent<Kestrum::TweenAnimation::TweenAnimation>();
  grow->set_animation(Kestrum::TweenAnimation::EAnimation::Scale);
  // With None the animation does not start by itself; the tab starts it and can give each row its
  // own delay.
  grow->set_showOn(Kestrum::TweenAnimation::EShow::None);
  grow->set_vector3Options({{0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}});
  row->_animation = grow;
}

// The tabs' two-look buttons; the garage's other UI kinds come with the garage core.
void RegisterUiTypes() {
  // The quoted names are those in the scene file, so renaming a class or a field here must leave
  // them as they are.
  SceneComponents::Register<ButtonAnimtion>("ButtonAnimtion", [](ButtonAnimtion& c, const SceneFields& f) {
    f.Refs("_activateObjects", c._activateObjects);
    f.Refs("_deActivateObjects", c._deActivateObjects);
    f.Read("_isActivate", c._isActivate);
  });
}

}  // namespace

// Has to run before the garage scene is loaded, because the component types and the row template
// are found by the names registered here.
void RegisterCustomizeComponents() {
  RegisterUiTypes();
  RegisterCustomizeUpdateComponent();
  // The name is the shared constant from the tab's header; the second function gives the
  // template's root a RectTransform, as its children have.
  engine::Prefab::Register(std::string(kCustomizeElementTemplate), BuildCustomizeElement,
                           [] { return std::make_unique<engine::RectTransform>(); });

  SceneComponents::Register<CustomizeTabManager>("CustomizeTabManager", [](CustomizeTabManager& c, const SceneFields& f) {
    f.Ref("_parent", c._parent);
    f.Ref("_customizeUpdate", c._customizeUpdate);
    f.Ref("_buttonBuyMethodOptionOne", c._buttonBuyMethodOptionOne);
    f.Ref("_buttonBuyMethodOptionTwo", c._buttonBuyMethodOptionTwo);
    // This list and the buttons' list below have to match by index: entry 3 of the buttons stands
    // for entry 3 of the tabs.
    f.Refs("_customizeCarManagers", c._customizeCarManagers);
    f.Refs("_tabBtns", c._tabBtns);
  });
  SceneComponents::Register<CustomizeCarManager>("CustomizeCarManager", [](CustomizeCarManager& c, const SceneFields& f) {
    f.Read("_optionType", c._optionType);
    f.Ref("_scrollRect", c._scrollRect);
    f.Ref("_parent", c._parent);
    // The default row is an object of the scene and the others are built from the template, so the
    // tab keeps a reference to the one and a name for the others.
    f.Ref("_customizeElementDefault", c._customizeElementDefault);
    f.Read("_customizeElementTemplate", c._customizeElementTemplate);
  });
  SceneComponents::Register<ButtonBuyMethod>("ButtonBuyMethod", [](ButtonBuyMethod& c, const SceneFields& f) {
    f.Ref("_cashParent", c._cashParent);
    f.Ref("_cashPrice", c._cashPrice);
    f.Ref("_adsParent", c._adsParent);
    f.Ref("_adsPrice", c._adsPrice);
    f.Ref("_button", c._button);
  });
  SceneComponents::Register<NotiCustomizeToggle>("NotiCustomizeToggle", [](NotiCustomizeToggle& c, const SceneFields& f) {
    // A badge looks at _optionType alone unless _checkAllOption is set, and goes by _carId when
    // _checkCarId is set.
    f.Read("_optionType", c._optionType);
    f.Ref("_canvasGroup", c._canvasGroup);
    f.Read("_checkAllOption", c._checkAllOption);
    f.Read("_carId", c._carId);
    f.Read("_checkCarId", c._checkCarId);
  });
}

}  // namespace game
