/*
 * Registers the garage's purchase panels and daily login with the scene loader, and builds the day
 * cell in code. RegisterPurchaseComponents is the entry: it adds the shared UI pieces, then the
 * panels, then the login manager and its cell template. Each reader copies named scene fields into
 * the members of one component type, with Ref for links and Read for values. The string keys must
 * match the scene data, and here they are spelled like the members they fill.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/scene_file.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/audio/audio_channel_so.h"
#include "game/garage/car_first_selected.h"
#include "game/garage/confirmation_parent.h"
#include "game/garage/daily_login_manager.h"
#include "game/garage/garage_scene.h"
#include "game/garage/home_garage.h"
#include "game/garage/lock_car_panel.h"
#include "game/garage/purchase_button.h"
#include "game/garage/reward_ad_success_panel.h"
#include "game/garage/special_offer_car.h"
#include "game/garage/special_offer_parent.h"
#include "game/state/ui_tweener.h"
#include "game/ui/tween_animation/tween_animation.h"
#include "game/ui/tween_animation/tween_groups.h"

namespace game {

namespace {

using engine::SceneComponents;
using engine::SceneFields;
using Kestrum::TweenAnimation::TweenAnimation;
using Kestrum::TweenAnimation::TweenSequenceCustom;

// The day cell copied once per reward day.
constexpr const char* kDailyLoginCellTemplate = "DailyLogin/DailyLoginElement";

// The UI toolkit's sequence and tween pieces the panels use beyond the garage's common UI kinds; a
// type another group has registered already is kept.
void RegisterUiPieces() {
  // Asked per name, so a registry holding only some of these types still receives the others. This
  // one has no fields to read.
  if (!SceneComponents::Has("TweenSequenceCustom")) SceneComponents::Register<TweenSequenceCustom>("TweenSequenceCustom");
  // RegisterPeripheryComponents registers the same name with the same three fields, and checks it
  // too, so either function may come first as far as the tweens go. A field added to one reader
  // should be added to the other.
  if (!SceneComponents::Has("AlphaTween"))
    SceneComponents::Register<AlphaTween>("AlphaTween", [](AlphaTween& c, const SceneFields& f) {
      f.Read("from", c.from);
      f.Read("to", c.to);
      f.Read("duration", c.duration);
    });
  if (!SceneComponents::Has("ScaleTween"))
    SceneComponents::Register<ScaleTween>("ScaleTween", [](ScaleTween& c, const SceneFields& f) {
      f.Read("from", c.from);
      f.Read("to", c.to);
      f.Read("duration", c.duration);
    });
}

// One day cell: the day number and its connector, the reward (cash amount or car picture with its
// title) and the locked, claimable and claimed marks.
void BuildDailyLoginCell(engine::GameObject* root) {
  // Creates a named object with a RectTransform under the given parent and returns it, so that the
  // calls below can be nested or chained. Every part of the cell is made through it, which keeps
  // them all in UI layout.
  const auto child = [](const char* name, engine::GameObject* parent) {
    return engine::GameObject::CreateWith<engine::RectTransform>(name, parent->transform());
  };
  // The component goes on the root, and the lines below hand it its parts directly. A member left
  // out here is not filled by any scene reader in this document's registration code for the cell.
  auto* cell = root->AddComponent<DailyLoginElement>();
  cell->_title = child("Title", root)->AddComponent<engine::Text>();
  cell->_line = child("Line", root);
  cell->_complete = child("Complete", root);
  engine::GameObject* reward = child("ContentReward", root);
  cell->_contentReward = reward;
  // Placed on ContentReward, the parent of both Gold and CarSkin, so one animation covers
  // whichever reward the cell presents. Unlike the waypoint bubble, it sets no vector3Options and
  // keeps the defaults.
  auto* show = reward->AddComponent<TweenAnimation>();
  show->set_animation(Kestrum::TweenAnimation::EAnimation::Scale);
  show->set_showOn(Kestrum::TweenAnimation::EShow::None);
  cell->_animationShow = show;
  engine::GameObject* gold = child("Gold", reward);
  cell->_goldParent = gold;
  cell->_rewardValue = child("Value", gold)->AddComponent<engine::Text>();
  // Gold and CarSkin both have a child called Icon. The cell holds pointers to each, so the shared
  // name causes no mix-up here, but a search by name alone would have to start from the right
  // parent.
  cell->_goldIcon = child("Icon", gold)->AddComponent<engine::Image>();
  engine::GameObject* carSkin = child("CarSkin", reward);
  cell->_carSkinParent = carSkin;
  cell->_skinTitleParent = child("SkinTitle", carSkin);
  cell->_carTitleParent = child("CarTitle", carSkin);
  // Kept in a local because it is used twice: as _carIcon and as the one entry of
  // _changeToBlackColors.
  auto* carIcon = child("Icon", carSkin)->AddComponent<engine::Image>();
  cell->_carIcon = carIcon;
  cell->_lock = child("Lock", root);
  cell->_claim = child("Claim", root);
  cell->_isClaim = child("IsClaim", root);
  // These two members are lists, filled here with a single object each, so further marks can be
  // added without changing the type.
  cell->_canClaims = {child("CanClaim", root)};
  cell->_cantClaims = {child("CantClaim", root)};
  // Set together with the list on the next line, which holds the car picture but not the gold
  // icon.
  cell->_color = engine::Color::black();
  cell->_changeToBlackColors = {carIcon};
}

void RegisterPanels() {
  // Registered without asking Has, whereas RegisterTimedOffers in periphery_scene_types.cpp does
  // ask. Running this function first therefore leaves a single registration of the name; the other
  // order reaches Register twice.
  SceneComponents::Register<PurchaseButton>("PurchaseButton", [](PurchaseButton& c, const SceneFields& f) {
    f.Ref("target", c.target);
    f.Read("operation", c.operation);
  });
  // The price parents and labels come in three pairs, for diamonds, cash and ads, and the same six
  // keys return in SpecialOfferCar.
  SceneComponents::Register<LockCarPanel>("LockCarPanel", [](LockCarPanel& c, const SceneFields& f) {
    f.Ref("homeGarage", c.homeGarage);
    f.Ref("specialOfferCash", c.specialOfferCash);
    f.Ref("diamondPriceParent", c.diamondPriceParent);
    f.Ref("diamondPriceLabel", c.diamondPriceLabel);
    f.Ref("cashPriceParent", c.cashPriceParent);
    f.Ref("cashPriceLabel", c.cashPriceLabel);
    f.Ref("adsPriceParent", c.adsPriceParent);
    f.Ref("adsPriceLabel", c.adsPriceLabel);
    f.Ref("_adsText", c._adsText);
    f.Ref("_adsButton", c._adsButton);
    f.Ref("_parentDistance", c._parentDistance);
    f.Ref("_titleText", c._titleText);
    f.Ref("_distanceValue", c._distanceValue);
    f.Ref("_valueFill", c._valueFill);
    f.Ref("btnAnimation", c.btnAnimation);
    f.Ref("btnClaimAnimation", c.btnClaimAnimation);
  });
  // Has a reader of its own although it shares the price keys with LockCarPanel, so a change to
  // one does not reach the other.
  SceneComponents::Register<SpecialOfferCar>("SpecialOfferCar", [](SpecialOfferCar& c, const SceneFields& f) {
    f.Ref("mainGarage", c.mainGarage);
    f.Ref("confirmationPanel", c.confirmationPanel);
    f.Ref("setting", c.setting);
    f.Ref("successPanel", c.successPanel);
    f.Ref("specialOfferCash", c.specialOfferCash);
    f.Ref("parent", c.parent);
    f.Ref("diamondPriceParent", c.diamondPriceParent);
    f.Ref("diamondPriceLabel", c.diamondPriceLabel);
    f.Ref("cashPriceParent", c.cashPriceParent);
    f.Ref("cashPriceLabel", c.cashPriceLabel);
    f.Ref("adsPriceParent", c.adsPriceParent);
    f.Ref("adsPriceLabel", c.adsPriceLabel);
  });
  SceneComponents::Register<SpecialOfferParent>("SpecialOfferParent", [](SpecialOfferParent& c, const SceneFields& f) {
    f.Ref("garage", c.garage);
    f.Ref("popup", c.popup);
    // The reward amount is set in scene data and read with f.Read, not with the money reader the
    // shop uses.
    f.Read("rewardValue", c.rewardValue);
  });
  SceneComponents::Register<CashOfferMrecView>("CashOfferMrecView", [](CashOfferMrecView& c, const SceneFields& f) {
    f.Ref("mrecPos", c.mrecPos);
    f.Ref("uiCamera", c.uiCamera);
  });
  // Holds links both to the garage and to the offer panel, so those objects have to be in the
  // scene data for the links to resolve.
  SceneComponents::Register<ConfirmationParent>("ConfirmationParent", [](ConfirmationParent& c, const SceneFields& f) {
    f.Ref("homeGarage", c.homeGarage);
    f.Ref("offerCar", c.offerCar);
    f.Ref("specialOfferCash", c.specialOfferCash);
    f.Ref("buyConfirmationParent", c.buyConfirmationParent);
    f.Ref("buyConfirmationPivot", c.buyConfirmationPivot);
    f.Ref("diamondConfirmPriceLabel", c.diamondConfirmPriceLabel);
    f.Ref("diamondConfirmBankLabel", c.diamondConfirmBankLabel);
    f.Ref("diamondPriceConfirmationParent", c.diamondPriceConfirmationParent);
    f.Ref("cashPriceConfirmationParent", c.cashPriceConfirmationParent);
    f.Ref("buyPriceLabel", c.buyPriceLabel);
    f.Ref("buyBankLabel", c.buyBankLabel);
  });
  SceneComponents::Register<CarFirstSelected>("CarFirstSelected", [](CarFirstSelected& c, const SceneFields& f) {
    f.Ref("_panel", c._panel);
    f.Ref("_titleText", c._titleText);
    f.Ref("_btns", c._btns);
    f.Ref("_unselectFrame", c._unselectFrame);
    f.Ref("_selectFrame", c._selectFrame);
    f.Ref("_carPreview", c._carPreview);
    // The starting order is scene data, not a constant in the code.
    f.Read("currentOrder", c.currentOrder);
  });
  SceneComponents::Register<RewardAdSuccessPanel>("RewardAdSuccessPanel", [](RewardAdSuccessPanel& c, const SceneFields& f) {
    f.Ref("panel", c.panel);
    f.Ref("cvg", c.cvg);
    f.Ref("valueText", c.valueText);
  });
}

void RegisterDailyLogin() {
  SceneComponents::Register<DailyLoginManager>("DailyLoginManager", [](DailyLoginManager& c, const SceneFields& f) {
    f.Ref("_content", c._content);
    f.Ref("_canvas", c._canvas);
    f.Ref("_scrollRect", c._scrollRect);
    // Read as a value, not as a link. The cell template itself is registered below under
    // kDailyLoginCellTemplate, so a name given here has to match a registered template.
    f.Read("_dailyLoginElementTemplate", c._dailyLoginElementTemplate);
    // Stores through AssetPath instead of fetching a pointer as the Asset helper does. The key is
    // spelled exactly as the member is, and changing the string alone would stop it matching scene
    // data written with this spelling.
    f.AssetPath<tarn::PlayAudioChannelSO>("_earnCoinAduio", c._earnCoinAduio);
    f.Ref("_homeGarage", c._homeGarage);
    f.Ref("_claimAndReward", c._claimAndReward);
    f.Ref("_claimWithAd", c._claimWithAd);
    f.Ref("_claim", c._claim);
  });
  // Pairs the cell's builder with a function that supplies the root's RectTransform, as the
  // waypoint bubble does with a lambda. There is no Find check first, unlike that template.
  engine::Prefab::Register(
      kDailyLoginCellTemplate, BuildDailyLoginCell, &engine::MakeRectTransformRoot);
}

}  // namespace

// The tween types go in before the panels, and the cell template comes last.
void RegisterPurchaseComponents() {
  RegisterUiPieces();
  RegisterPanels();
  RegisterDailyLogin();
}

}  // namespace game
