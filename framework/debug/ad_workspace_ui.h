#pragma once
// The small UI steps the workspace sections share: texts, button labels, colours, visibility and
// click bindings on the retained UI model, each skipping a missing object.

#include <functional>
#include <string_view>

#include "engine/core/math.h"

namespace engine {
class Button;
class Component;
class Text;
}  // namespace engine

namespace tarn::debug_ui {

void SetText(engine::Text* text, std::string_view value);
// Writes the first text found in the button or below it.
void SetButtonLabel(engine::Button* button, std::string_view label);
// Tints the button's image.
void TintButton(engine::Button* button, engine::Color color);
void SetActive(engine::Component* component, bool active);
// Replaces every click listener of the button with the action.
void BindButton(engine::Button* button, std::function<void()> action);

}  // namespace tarn::debug_ui
