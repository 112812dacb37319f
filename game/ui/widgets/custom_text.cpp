/*
 * Resolves the label and the own rectangle once, from Awake or the first SetText, whichever comes
 * first, then fits the width to each new text.
 */
#include "game/ui/widgets/custom_text.h"

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game {

void CustomText::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  if (!_text) _text = GetComponentInChildren<engine::Text>();
  _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
}

void CustomText::SetText(std::string text) {
  Initialize();
  engine::Text* label = _text.get();
  if (!label) return;
  // Measured before the move below, which leaves text with unspecified contents.
  const float width = label->PreferredWidthOf(text);
  label->set_text(std::move(text));
  if (engine::RectTransform* rect = _rectTransform.get()) {
    engine::Vector2 size = rect->sizeDelta();
    size.x = width + _maginLeftRight;
    rect->set_sizeDelta(size);
  }
}

}  // namespace game
