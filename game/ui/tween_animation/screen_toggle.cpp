/*
 * Shows or hides many TweenAnimations with one call. A ScreenToggle gathers weak references to the
 * animations below it when it wakes and joins a shared list, which it leaves on destruction; the
 * manager's Toggle walks that list and passes the request to each toggle on an active object.
 */
#include "game/ui/tween_animation/screen_toggle.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "game/ui/tween_animation/tween_animation.h"

namespace game::Kestrum::TweenAnimation {

namespace {

std::vector<engine::WeakRef<ScreenToggle>>& Toggles() {
  static std::vector<engine::WeakRef<ScreenToggle>> toggles;
  // A static initialiser runs once, so the reset hook is registered on the first call only; the
  // comma expression just gives the constant a value.
  static const bool registered =
      (engine::Statics::OnReset("game.screen_toggles", [] { toggles.clear(); }), true);
  (void)registered;
  return toggles;
}

}  // namespace

void ScreenToggle::Awake() {
  _tweenAnimations.clear();
  for (TweenAnimation* animation : GetComponentsInChildren<TweenAnimation>(false)) _tweenAnimations.emplace_back(animation);
  ScreenToggleManager::RegisterScreenToggle(this);
}

void ScreenToggle::OnDestroy() { ScreenToggleManager::RemoveScreenToggle(this); }

void ScreenToggle::ShowAll() {
  const auto animations = _tweenAnimations;
  for (const auto& a : animations)
    if (auto* animation = a.get()) animation->Show(nullptr);
}

void ScreenToggle::HideAll() {
  const auto animations = _tweenAnimations;
  for (const auto& a : animations)
    if (auto* animation = a.get()) animation->Hide(nullptr);
}

void ScreenToggle::Toggle(bool enable) {
  const auto animations = _tweenAnimations;
  for (const auto& a : animations) {
    auto* animation = a.get();
    if (!animation || !animation->IsRegisterScreenToggle()) continue;
    if (enable)
      animation->Show(nullptr);
    else
      animation->Hide(nullptr);
  }
}

void ScreenToggleManager::RegisterScreenToggle(ScreenToggle* toggle) {
  if (toggle) Toggles().emplace_back(toggle);
}

void ScreenToggleManager::RemoveScreenToggle(ScreenToggle* toggle) {
  auto& toggles = Toggles();
  auto it = std::find_if(toggles.begin(), toggles.end(),
                         [toggle](const engine::WeakRef<ScreenToggle>& t) { return t.get() == toggle; });
  if (it != toggles.end()) toggles.erase(it);
}

void ScreenToggleManager::Toggle(bool enable) {
  // Walks a copy, because showing an animation activates its object, and a ScreenToggle waking
  // there registers itself, which could reallocate the list under the loop.
  const auto toggles = Toggles();
  for (const auto& t : toggles) {
    ScreenToggle* toggle = t.get();
    if (toggle && toggle->gameObject()->activeInHierarchy()) toggle->Toggle(enable);
  }
}

std::vector<ScreenToggle*> ScreenToggleManager::currentScreenToggles() {
  // Destroyed toggles are left out, so the result can be shorter than the list.
  std::vector<ScreenToggle*> out;
  for (const auto& t : Toggles())
    if (ScreenToggle* toggle = t.get()) out.push_back(toggle);
  return out;
}

}  // namespace game::Kestrum::TweenAnimation
