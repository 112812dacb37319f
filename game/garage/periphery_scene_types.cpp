/*
 * Teaches the scene loader how to fill the shop, timed offer, customisation, waypoint and
 * developer components from scene data, and registers the templates they copy.
 * RegisterPeripheryComponents is the only way in; it runs one helper per group, which gives
 * SceneComponents a type name and, where the type has fields to load, a lambda copying them by
 * name. Ref and Refs fill links to other objects, Read fills plain values, and the Asset helper
 * returns asset pointers. The registries are shared with other groups, so some names are guarded
 * by Has or Find, and for those the first registration wins.
 */
#include "game/garage/periphery_scene_types.h"

#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/waypoint_marker.h"
#include "framework/audio/audio_channel_so.h"
#include "game/garage/customize_car.h"
#include "game/garage/developer_overlays.h"
#include "game/garage/home_garage.h"
#include "game/garage/purchase_button.h"
#include "game/garage/shop_manager.h"
#include "game/garage/timed_diamond_offer.h"
#include "game/garage/upgrade_car.h"
#include "game/garage/waypoint_noti.h"
#include "game/save/money.h"
#include "game/state/ui_tweener.h"
#include "game/ui/scrollers/snap_scroll.h"
#include "game/ui/tween_animation/tween_animation_base.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "game/ui/widgets/ui_components.h"

namespace game {
namespace {

// Handed to SceneFile::RegisterTemplates at the end of RegisterPeripheryComponents, after the
// component readers are in.
constexpr const char* kTemplateFolder = "Periphery";

using engine::SceneComponents;
using engine::SceneFields;

// Turns the out-parameter form of SceneFields::Asset into a return value, so a reader can assign
// an asset field in one line. T appears only in the return type and cannot be deduced, so each
// call must spell it out.
template <class T>
T* Asset(const SceneFields& f, const char* name) {
  // Starts null so that a lookup which sets nothing yields null instead of an indeterminate
  // pointer. The caller's assignment then replaces whatever default the member had.
  T* asset = nullptr;
  f.Asset(name, asset);
  return asset;
}

// A one-property tween of the toolkit, which the shop panels restart; a reader registered already is kept.
template <class T>
void RegisterTweener(const char* type) {
  // RegisterPurchaseComponents registers AlphaTween and ScaleTween with the same three fields. If
  // it ran earlier, those two calls return here, while RotationTween and PositionTween still go on
  // to register unless their names are taken as well.
  if (SceneComponents::Has(type)) return;
  // Any T passed here needs from, to and duration members. Read is resolved from the member's own
  // type, so one body serves every tween even where the end values differ in type.
  SceneComponents::Register<T>(type, [](T& c, const SceneFields& f) {
    f.Read("from", c.from);
    f.Read("to", c.to);
    f.Read("duration", c.duration);
  });
}

// The strings are the names that scene data uses, so renaming a C++ class must leave them as they
// are.
void RegisterTweeners() {
  RegisterTweener<AlphaTween>("AlphaTween");
  RegisterTweener<ScaleTween>("ScaleTween");
  RegisterTweener<RotationTween>("RotationTween");
  RegisterTweener<PositionTween>("PositionTween");
}

// Covers the diamond reward badge, the ad break display and the button binding they share a scene
// with. Only the button is guarded by Has; the other two are registered outright.
void RegisterTimedOffers() {
  // The badge's button binding, which the drive scene has no other use for.
  if (!SceneComponents::Has("PurchaseButton"))
    SceneComponents::Register<PurchaseButton>("PurchaseButton", [](PurchaseButton& c, const SceneFields& f) {
      // These two fields are what PurchaseButton::Run uses: the object to look on and the
      // operation name to pass. RegisterPanels in purchase_scene_types.cpp reads the same pair, so
      // a new field has to be added in both places.
      f.Ref("target", c.target);
      f.Read("operation", c.operation);
    });
  SceneComponents::Register<AutoDiamondReward>("AutoDiamondReward", [](AutoDiamondReward& c, const SceneFields& f) {
    f.Ref("parent", c.parent);
    f.Ref("text", c.text);
    f.Ref("fillImg", c.fillImg);
    // MaxTime and hidePos are values stored in the scene itself, unlike the three links above
    // them.
    f.Read("MaxTime", c.MaxTime);
    f.Read("hidePos", c.hidePos);
  });
  SceneComponents::Register<AdBreakDisplay>("AdBreakDisplay", [](AdBreakDisplay& c, const SceneFields& f) {
    f.Ref("_animation", c._animation);
    f.Ref("_breakAdUI", c._breakAdUI);
    f.Ref("_fillCountDown", c._fillCountDown);
    f.Ref("_timeTxt", c._timeTxt);
  });
}

// The shop's reader is long because each gift card has its own numbered set of fields instead of a
// list. Adding a card means adding its card, button, cash, diamond, label and side entries
// together.
void RegisterShop() {
  SceneComponents::Register<ShopManager>("ShopManager", [](ShopManager& c, const SceneFields& f) {
    f.Ref("notEnoughDiamondParent", c.notEnoughDiamondParent);
    f.Ref("notEnoughDiamondPivot", c.notEnoughDiamondPivot);
    f.Ref("confirmationParent", c.confirmationParent);
    // Money amounts go through money::Read instead of f.Read, here and for cashToBuy below. Keep
    // that reader for further price fields of the same type.
    money::Read(f, "requiredDiamond", c.requiredDiamond);
    // Refs fills a list of links, where Ref fills a single one.
    f.Refs("allButtons", c.allButtons);
    f.Ref("confirmationLabel", c.confirmationLabel);
    money::Read(f, "cashToBuy", c.cashToBuy);
    f.Ref("cashLabel", c.cashLabel);
    f.Ref("diamondLabel", c.diamondLabel);
    f.Ref("transactionCompletedParent", c.transactionCompletedParent);
    f.Ref("transactionVortex", c.transactionVortex);
    f.Ref("background", c.background);
    f.Ref("transactionDeniedParent", c.transactionDeniedParent);
    f.Ref("giftParent", c.giftParent);
    f.Ref("giftTitleParent", c.giftTitleParent);
    f.Ref("giftBackgroundPivot", c.giftBackgroundPivot);
    f.Ref("giftCardsParent", c.giftCardsParent);
    f.Ref("card1", c.card1);
    f.Ref("card2", c.card2);
    f.Ref("card3", c.card3);
    f.Ref("card1Button", c.card1Button);
    f.Ref("card2Button", c.card2Button);
    f.Ref("card3Button", c.card3Button);
    f.Ref("giftCashParent1", c.giftCashParent1);
    f.Ref("giftDiamondParent1", c.giftDiamondParent1);
    f.Ref("giftCashParent2", c.giftCashParent2);
    f.Ref("giftDiamondParent2", c.giftDiamondParent2);
    f.Ref("giftCashParent3", c.giftCashParent3);
    f.Ref("giftDiamondParent3", c.giftDiamondParent3);
    f.Ref("giftCashLabel1", c.giftCashLabel1);
    f.Ref("giftDiamondLabel1", c.giftDiamondLabel1);
    f.Ref("giftCashLabel2", c.giftCashLabel2);
    f.Ref("giftDiamondLabel2", c.giftDiamondLabel2);
    f.Ref("giftCashLabel3", c.giftCashLabel3);
    f.Ref("giftDiamondLabel3", c.giftDiamondLabel3);
    // A plain value among the links, read by f.Read and not by money::Read.
    f.Read("packPower", c.packPower);
    f.Ref("card1GiftSide", c.card1GiftSide);
    f.Ref("card2GiftSide", c.card2GiftSide);
    f.Ref("card3GiftSide", c.card3GiftSide);
    f.Ref("continueGiftButton", c.continueGiftButton);
    f.Ref("selectedCardGlow", c.selectedCardGlow);
    f.Ref("cardScaleParent", c.cardScaleParent);
    f.Ref("scaleParentStartCard", c.scaleParentStartCard);
  });
  SceneComponents::Register<ShopIconSpawner>(
      "ShopIconSpawner", [](ShopIconSpawner& c, const SceneFields& f) { f.Read("iconNameToSpawn", c.iconNameToSpawn); });
  SceneComponents::Register<ShopEnterKeeper>("ShopEnterKeeper", [](ShopEnterKeeper& c, const SceneFields& f) {
    f.Ref("title", c.title);
    f.Ref("shopIcon", c.shopIcon);
    f.Ref("descriptionLabel", c.descriptionLabel);
  });
  // Registered without a reader: the name becomes known to scene data, but this call loads no
  // fields into the component.
  SceneComponents::Register<ShopTriggerProperties>("ShopTriggerProperties");
}

// Reads the four links that every customisation mode inherits. It takes the base class by
// reference, so the reader of a derived mode can pass its own object and then add its own fields.
// A new field of the base belongs here, which brings it to all the modes at once.
void ReadModeBase(CustomModeBaseManager& c, const SceneFields& f) {
  f.Ref("mainGarage", c.mainGarage);
  f.Ref("customizeCarPanel", c.customizeCarPanel);
  f.Ref("parent", c.parent);
  f.Ref("selectionTrans", c.selectionTrans);
}

// One reader for the modes that offer a scrolling list of options. T must derive from
// CustomModeBaseManager and have scrollOptions and options members, or the instantiation fails to
// compile.
template <class T>
void RegisterColorMode(const char* type) {
  SceneComponents::Register<T>(type, [](T& c, const SceneFields& f) {
    ReadModeBase(c, f);
    f.Ref("scrollOptions", c.scrollOptions);
    f.Refs("options", c.options);
    // The condition has to be if constexpr: the branch is then discarded for the other modes,
    // which need no tintSlider member. A plain if would compile the access for every T.
    if constexpr (std::is_same_v<T, WindowColorManager>) f.Ref("tintSlider", c.tintSlider);
  });
}

void RegisterCustomizePanel() {
  SceneComponents::Register<CustomizeCar>("CustomizeCar", [](CustomizeCar& c, const SceneFields& f) {
    f.Ref("homeGarage", c.homeGarage);
    // The panel holds its modes as a list of links, so a mode takes part by being listed in the
    // scene data as well as by having its type registered below.
    f.Refs("customModeManagers", c.customModeManagers);
    f.Ref("panel", c.panel);
    f.Ref("buyBtn", c.buyBtn);
    f.Ref("buyBtn_CashParent", c.buyBtn_CashParent);
    f.Ref("buyBtn_CashText", c.buyBtn_CashText);
    f.Ref("buyBtn_DiamondParent", c.buyBtn_DiamondParent);
    f.Ref("buyBtn_DiamondText", c.buyBtn_DiamondText);
    f.Ref("buyBtn_AdsParent", c.buyBtn_AdsParent);
    // The sounds are assets, not objects of the scene, so they come through the Asset helper and
    // may be null if the lookup sets nothing.
    c.paintSound = Asset<tarn::PlayAudioChannelSO>(f, "paintSound");
    c.tireSound = Asset<tarn::PlayAudioChannelSO>(f, "tireSound");
    f.Read("selectModeSprite", c.selectModeSprite);
    f.Refs("selectModeBtnImg", c.selectModeBtnImg);
  });
  // Like PurchaseButton, it holds a target and an operation name, with a value in addition.
  SceneComponents::Register<CustomizeCarButton>("CustomizeCarButton", [](CustomizeCarButton& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Read("operation", c.operation);
    f.Read("value", c.value);
  });
  SceneComponents::Register<ColorOptionUI>("ColorOptionUI", [](ColorOptionUI& c, const SceneFields& f) {
    f.Ref("parent", c.parent);
    f.Ref("unlockObj", c.unlockObj);
    f.Ref("lockObj", c.lockObj);
    f.Ref("img", c.img);
    f.Ref("btn", c.btn);
  });
  RegisterColorMode<MainColorManager>("MainColorManager");
  RegisterColorMode<MainDecalManager>("MainDecalManager");
  RegisterColorMode<RimColorManager>("RimColorManager");
  RegisterColorMode<RimModelManager>("RimModelManager");
  RegisterColorMode<CaliperColorManager>("CaliperColorManager");
  RegisterColorMode<WindowColorManager>("WindowColorManager");
  // Has no option list to read, so it uses ReadModeBase directly instead of RegisterColorMode.
  SceneComponents::Register<LedManager>("LedManager", [](LedManager& c, const SceneFields& f) { ReadModeBase(c, f); });
  // The upgrade panel is a mode too: it takes the shared links first, then its own bars, elements
  // and clip.
  SceneComponents::Register<UpgradeCar>("UpgradeCar", [](UpgradeCar& c, const SceneFields& f) {
    ReadModeBase(c, f);
    f.Ref("performanceBarControl", c.performanceBarControl);
    f.Ref("upgradeParent", c.upgradeParent);
    f.Refs("upgradeElements", c.upgradeElements);
    // This channel type differs from the PlayAudioChannelSO used by CustomizeCar, so the template
    // argument must match the member's type.
    c.upgradeClip = Asset<tarn::PlayRandomChannelSO>(f, "upgradeClip");
  });
  SceneComponents::Register<UpgradeCarElementUI>("UpgradeCarElementUI", [](UpgradeCarElementUI& c, const SceneFields& f) {
    f.Ref("levelParent", c.levelParent);
    f.Ref("border", c.border);
    f.Ref("titleBg", c.titleBg);
    f.Ref("title", c.title);
  });
  // Guarded because the registry may already hold this name; the earlier reader then stays in use
  // and the four links below are not registered a second time.
  if (!SceneComponents::Has("PerformanceBars"))
    SceneComponents::Register<PerformanceBars>("PerformanceBars", [](PerformanceBars& c, const SceneFields& f) {
      f.Ref("performanceBarsParent", c.performanceBarsParent);
      f.Ref("accelerationBar", c.accelerationBar);
      f.Ref("handlingBar", c.handlingBar);
      f.Ref("offroadBar", c.offroadBar);
    });
}

void RegisterWaypoints() {
  // The marker is an engine type, registered here under its name without the namespace, which is
  // how scene data must refer to it.
  SceneComponents::Register<engine::WaypointMarker>("WaypointMarker", [](engine::WaypointMarker& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Read("worldPosition", c.worldPosition);
    f.Read("offset", c.offset);
    f.Ref("camera", c.camera);
    f.Ref("sprite", c.sprite);
    f.Ref("displayObject", c.displayObject);
    f.Ref("text", c.text);
  });
  SceneComponents::Register<WaypointNoti>("WaypointNoti", [](WaypointNoti& c, const SceneFields& f) {
    f.Ref("_waypointIndicator", c._waypointIndicator);
    // Read as a plain value, not as a link to an object in the scene.
    f.Read("_notiTemplate", c._notiTemplate);
    f.Read("_position", c._position);
    f.Read("_duration", c._duration);
    f.Read("_replayDuration", c._replayDuration);
  });
}

void RegisterDeveloperAids() {
  SceneComponents::Register<DebugMenu>("DebugMenu", [](DebugMenu& c, const SceneFields& f) {
    f.Ref("_enableDebugMenu", c._enableDebugMenu);
    f.Ref("_debugMenu", c._debugMenu);
    f.Ref("_toggleAds", c._toggleAds);
  });
  // DebugToggle, FPSDisplay, SpeedDisplay and FixMaterial have no reader, so their members keep
  // the values given in C++ as far as this loading goes.
  SceneComponents::Register<DebugToggle>("DebugToggle");
  SceneComponents::Register<DetectedObjectDelete>("DetectedObjectDelete", [](DetectedObjectDelete& c, const SceneFields& f) {
    f.Read("Name", c.Name);
    f.Read("DeleteParent", c.DeleteParent);
  });
  SceneComponents::Register<FPSDisplay>("FPSDisplay");
  SceneComponents::Register<SpeedDisplay>("SpeedDisplay");
  SceneComponents::Register<DebugText>("DebugText", [](DebugText& c, const SceneFields& f) {
    f.Ref("dragScreen", c.dragScreen);
    f.Ref("cameraRotate", c.cameraRotate);
    f.Ref("e", c.e);
    f.Ref("t", c.t);
  });
  SceneComponents::Register<FixMaterial>("FixMaterial");
}

}  // namespace

// The registries outlive a single scene's setup, and the waypoint template is looked up before it
// is registered, so an existing one under that name is kept. The type registrations come first,
// ahead of the templates that may hold those types.
void RegisterPeripheryComponents() {
  RegisterTweeners();
  RegisterTimedOffers();
  RegisterShop();
  RegisterCustomizePanel();
  RegisterWaypoints();
  RegisterDeveloperAids();
  // The panels the scenes copy: the shop, the drive's timed offers, the older customisation panel.
  engine::SceneFile::RegisterTemplates(kTemplateFolder);
  // The waypoint notice's bubble: a label that grows in and fades out.
  if (!engine::Prefab::Find(kWaypointNoticeTemplate))
    engine::Prefab::Register(
        kWaypointNoticeTemplate,
        [](engine::GameObject* root) {
          // The animation scales the bubble's root from zero, (0, 0, 0), to full size, (1, 1, 1).
          // The options are vectors because the animation kind is Scale.
          auto* show = root->AddComponent<Kestrum::TweenAnimation::TweenAnimation>();
          show->set_animation(Kestrum::TweenAnimation::EAnimation::Scale);
          show->set_showOn(Kestrum::TweenAnimation::EShow::None);
          show->set_vector3Options({{0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}});
        },
        [] { return std::make_unique<engine::RectTransform>(); });
}

}  // namespace game
