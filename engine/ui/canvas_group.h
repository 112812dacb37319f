#pragma once
// A group alpha and touch switches over an object and everything below it.

#include "engine/core/game_object.h"

namespace engine {

// Fades and locks a whole UI subtree: its alpha multiplies the alphas of groups above it, and a
// group that is not interactable or does not block raycasts makes the controls below it take no taps.
class CanvasGroup : public Behaviour {
 public:
  float alpha() const { return alpha_; }
  // Clamped to 0..1.
  void set_alpha(float a);
  bool interactable() const { return interactable_; }
  void set_interactable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void set_blocksRaycasts(bool v) { blocksRaycasts_ = v; }
  // Groups above this one do not apply to its subtree.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void set_ignoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // The alpha a graphic on this object sees: the product of the enabled groups from here up, stopping
  // after a group that ignores its parents.
  static float EffectiveAlpha(const GameObject* go);
  // Whether controls on the object may be used: every enabled group from here up (to the first that
  // ignores its parents) is interactable.
  static bool GroupsAllowInteraction(const GameObject* go);
  // Whether taps reach the object: every enabled group from here up blocks raycasts.
  static bool GroupsAllowRaycasts(const GameObject* go);

 private:
  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
