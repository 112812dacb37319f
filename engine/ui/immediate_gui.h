#pragma once
// The immediate-mode interface: behaviours lay out labels on each interface pass. Nothing is drawn
// headless; the labels of the last pass are kept in a list that tests and tools read.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/ui/layout.h"

namespace engine {

// How a label's text is set.
struct GUIStyle {
  TextAnchor alignment = TextAnchor::UpperLeft;
  int fontSize = 0;  // 0: the default size
  Color textColor{1.f, 1.f, 1.f, 1.f};
};

// One label of a pass: its rectangle in screen pixels from the top-left corner, its text and style.
struct GUILabel {
  Rect position;
  std::string text;
  GUIStyle style;
};

// The labels of the interface pass.
class GUI {
 public:
  // Adds a label to the pass in progress; outside a pass it is dropped.
  static void Label(Rect position, std::string text, const GUIStyle& style);
  // The labels laid out in the current frame's pass, in call order; empty when no pass ran this frame.
  static const std::vector<GUILabel>& labels();
};

// A behaviour with an interface pass: OnGUI runs once per frame, after every LateUpdate of the
// behaviours before it, while the behaviour is active and enabled.
class GUIBehaviour : public MonoBehaviour {
 protected:
  virtual void OnGUI() = 0;
  void LateUpdate() final;
};

}  // namespace engine
