#include "engine/ui/immediate_gui.h"

#include "engine/core/statics.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct Pass {
  int frame = -1;  // the frame whose labels the list holds
  bool open = false;
  std::vector<GUILabel> labels;
};

Pass& P() {
  static Pass* pass = [] {
    auto* p = new Pass();
    Statics::OnReset("engine.immediate_gui", [] { P() = Pass{}; });
    return p;
  }();
  return *pass;
}

const std::vector<GUILabel>& Empty() {
  static const std::vector<GUILabel> none;
  return none;
}

}  // namespace

void GUI::Label(Rect position, std::string text, const GUIStyle& style) {
  Pass& pass = P();
  if (!pass.open) return;
  pass.labels.push_back({position, std::move(text), style});
}

const std::vector<GUILabel>& GUI::labels() {
  const Pass& pass = P();
  return pass.frame == Time::frameCount() ? pass.labels : Empty();
}

void GUIBehaviour::LateUpdate() {
  Pass& pass = P();
  // The first interface pass of a frame starts a fresh list.
  if (pass.frame != Time::frameCount()) {
    pass.frame = Time::frameCount();
    pass.labels.clear();
  }
  pass.open = true;
  OnGUI();
  pass.open = false;
}

}  // namespace engine
