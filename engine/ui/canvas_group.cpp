/*
 * Works out the fade and touch state a UI object ends up with, by walking from it up through the
 * enabled groups. The three queries share that walk: alphas multiply along it, while the two
 * permission checks stop at the first refusal.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

namespace engine {

namespace {

// Visits the enabled groups from the object up, as the engine applies them; stops when visit says so.
template <class F>
void ForEachGroup(const GameObject* go, F&& visit) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      // Only noted here, so other groups on the same object still count before the walk ends.
      if (g->ignoreParentGroups()) stop = true;
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::set_alpha(float a) { alpha_ = std::clamp(a, 0.f, 1.f); }

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float alpha = 1.f;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    alpha *= g.alpha();
    return true;
  });
  return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* go) {
  // Stays true for a null object or when no enabled group is met.
  bool allowed = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    allowed = g.interactable();
    return allowed;
  });
  return allowed;
}

bool CanvasGroup::GroupsAllowRaycasts(const GameObject* go) {
  bool allowed = true;
  ForEachGroup(go, [&](const CanvasGroup& g) {
    allowed = g.blocksRaycasts();
    return allowed;
  });
  return allowed;
}

}  // namespace engine
