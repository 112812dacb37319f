#pragma once
// A label whose box grows and shrinks with its text.

#include <string>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// Sets its text and makes its rectangle as wide as the text needs plus the side margins.
class CustomText : public engine::MonoBehaviour {
 public:
  // The left and right margins together.
  float _maginLeftRight = 0.f;
  engine::WeakRef<engine::Text> _text;
  engine::WeakRef<engine::RectTransform> _rectTransform;

  // Width := the text's preferred width + _maginLeftRight; the height stays.
  void SetText(std::string text);
  bool initialized() const { return initialized_; }

 protected:
  void Awake() override { Initialize(); }

 private:
  // Once: the first text on the object or its active children when none is set, and the own rectangle.
  void Initialize();
  bool initialized_ = false;
};

}  // namespace game
