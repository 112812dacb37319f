/*
 * Each helper checks its pointer first, so a section can pass a scene reference that was never
 * filled in without testing it itself.
 */
#include "framework/debug/ad_workspace_ui.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace tarn::debug_ui {

void SetText(engine::Text* text, std::string_view value) {
  if (text != nullptr) text->set_text(std::string(value));
}

void SetButtonLabel(engine::Button* button, std::string_view label) {
  if (button == nullptr) return;
  SetText(button->GetComponentInChildren<engine::Text>(true), label);
}

void TintButton(engine::Button* button, engine::Color color) {
  if (button == nullptr) return;
  if (auto* image = button->GetComponent<engine::Image>()) image->set_color(color);
}

void SetActive(engine::Component* component, bool active) {
  if (component == nullptr || component->gameObject() == nullptr) return;
  // The object's own flag is compared first, so a repeated call with the same state does nothing.
  if (component->gameObject()->activeSelf() != active) component->gameObject()->SetActive(active);
}

void BindButton(engine::Button* button, std::function<void()> action) {
  if (button == nullptr) return;
  // Clearing first keeps a repeated bind from firing twice, and an empty action leaves the button
  // without listeners.
  button->onClick().Clear();
  if (action) button->onClick().Add(std::move(action));
}

}  // namespace tarn::debug_ui
