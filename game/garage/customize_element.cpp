/*
 * Shows one item in a row of a customisation tab and reports its taps. Initialized comes first: it
 * picks the picture that fits the item's type and hooks up the button. SetupUnlockAndUse then sets
 * the lock, new and select views from what is stored for the current car. A tap runs Selected,
 * which records it, refreshes the row and calls the tab's action; ReloadSelected lets the tab
 * override the select view afterwards.
 */
#include "game/garage/customize_element.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/ads/api/net_caller_api.h"
#include "game/garage/customize_stats.h"
#include "game/garage/customize_update.h"
#include "game/save/user_customize.h"
#include "game/state/the_manager.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace game {
namespace {

// Squared distance to black with alpha 1, so a transparent black does not match. One channel at
// 1/255 already gives about 1.5e-5, far above the limit.
bool IsOpaqueBlack(engine::Color c) {
  const float dr = c.r, dg = c.g, db = c.b, da = c.a - 1.f;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// Pure black swatches would vanish on the dark panel, so they show as near-black instead.
engine::Color ColorSwatch(engine::Color c) {
  constexpr float k = 20.f / 255.f;  // "#141414"
  return IsOpaqueBlack(c) ? engine::Color{k, k, k, 1.f} : c;
}

engine::Color WindowSwatch(engine::Color c) {
  constexpr float k = 48.f / 255.f;
  return IsOpaqueBlack(c) ? engine::Color{k, k, k, 1.f} : c;
}

void Show(const engine::WeakRef<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void CustomizeElement::Initialized(game::CustomizeStats* item, bool isDefault,
                                   std::function<void(CustomizeElement*)> action) {
  // Stored before the null check, so a null item also clears the old one and taps then do nothing,
  // while the picture stays as it was.
  _customizeStats = item;
  _isDefault = isDefault;
  _action = std::move(action);
  if (!item) return;

  const EOptionType type = item->OptionType;
  const bool rim = type == EOptionType::Rim;
  const bool window = type == EOptionType::WindowColor;
  const bool skin = type == EOptionType::Skin;
  const bool color = !rim && !window && !skin;
  Show(_colorParent, color);
  Show(_rimParent, rim);
  Show(_skinParent, skin);
  Show(_windowParent, window);
  if (color && _colorIcon) _colorIcon->set_color(ColorSwatch(item->Color));
  if (window && _windowIcon) _windowIcon->set_color(WindowSwatch(item->Color));
  if (rim && _rimIcon) _rimIcon->set_sprite(item->RimIcon);
  if (skin && _skinIcon) _skinIcon->set_sprite(item->SkinIcon);

  // selectTap_ holds one subscription, so a row set up again, as the default row is after a
  // rebuild, must not answer a tap twice.
  if (engine::Button* button = _selectBtn.get())
    selectTap_ = button->onClick().Subscribe([this] { Selected(); });
}

bool CustomizeElement::IsLocked() const {
  if (!_customizeStats || _isDefault) return false;
  return !UserCustomize::IsUnlock(TheManager::currentCarID(), _customizeStats->OptionType, _customizeStats->GetId(),
                                  _customizeStats->AdsToUnlock());
}

void CustomizeElement::SetupUnlockAndUse() {
  if (!_customizeStats) return;
  const std::string& carId = TheManager::currentCarID();
  const EOptionType type = _customizeStats->OptionType;
  const std::string& id = _customizeStats->GetId();
  const bool locked = IsLocked();
  Show(_lockView, locked);
  Show(_unlockView, !locked);
  // The default row stands for "no choice", and for a stored choice that names no item any more.
  const bool chosen = UserCustomize::IsUse(carId, type, id) || (_isDefault && !CustomizeUpdate::GetStoredStats(type));
  Show(_selectView, chosen);
  // The seen mark goes by item id alone, so it is not kept per car.
  Show(_newView, !_isDefault && !UserCustomize::IsClick(id));
}

void CustomizeElement::Selected() {
  if (!_customizeStats) return;
  tarn::NetCallerAPI::FA_Show("fa4_mb");
  UserCustomize::Click(_customizeStats->OptionType, _customizeStats->GetId());
  // After Click, so the new view goes off at once, and before the action, since this marks the
  // stored choice as selected and a locked item just tapped would lose its mark.
  SetupUnlockAndUse();
  if (_action) _action(this);
}

void CustomizeElement::ReloadSelected(const CustomizeElement* selected) { Show(_selectView, selected == this); }

Kestrum::TweenAnimation::TweenAnimationBase* CustomizeElement::Animation() const { return _animation.get(); }

}  // namespace game
