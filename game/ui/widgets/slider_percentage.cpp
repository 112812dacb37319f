/*
 * Turns the pointer's place between two track ends into a 0 to 1 fill, then passes it to the
 * label, the thumb and the value the slider drives. A press handles its own frame at once, and
 * Update repeats the work each frame until release. Both paths and UpdateLabel end in Apply.
 */
#include "game/ui/widgets/slider_percentage.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/render/camera.h"
#include "engine/text/numbers.h"
#include "engine/ui/graphic.h"
#include "game/drive/menu_controller.h"
#include "game/drive/setting_gameplay.h"
#include "game/state/tuning_setters.h"

namespace game {

namespace {

float At(engine::Vector3 v, bool vertical) { return vertical ? v.y : v.x; }

}  // namespace

void SliderPercentage::OnEventDown() {
  isDragging = true;
  FollowPointer(true);
}

void SliderPercentage::OnEventUp() { isDragging = false; }

void SliderPercentage::Update() {
  if (isDragging) FollowPointer(false);
}

// Without a camera the screen position is used as it is. On a track from 2 to 10 a pointer at 4
// gives (4 - 2) / 8 = 0.25, and one at 12 is held at 1. A reversed track works too, as both
// differences change sign.
void SliderPercentage::FollowPointer(bool pressed) {
  engine::Transform* start = startPos.get();
  engine::Transform* end = endPos.get();
  if (!start || !end) return;
  const engine::Vector3 screen = engine::Input::mousePosition();
  const engine::Vector3 world = cam ? cam->ScreenToWorldPoint(screen) : screen;
  tempMousePosition = {world.x, world.y};
  const float from = At(start->position(), isVertical);
  const float to = At(end->position(), isVertical);
  const float pointer = At(world, isVertical);
  // A track of no length has no position along it: the value is 0 rather than a division by zero.
  const float value = to != from ? std::clamp((pointer - from) / (to - from), 0.f, 1.f) : 0.f;
  if (engine::Image* fill = slider.get()) fill->set_fillAmount(value);
  Apply(value, pointer, !pressed, pressed);
}

// Works backwards from the fill: 0.25 on a track from 2 to 10 puts the thumb at 4. Going through
// Apply also runs the slider's effect, so a Tint or Softness slider writes its fill to the colour
// setter again.
void SliderPercentage::UpdateLabel() {
  engine::Image* fill = slider.get();
  const float value = fill ? fill->fillAmount() : 0.f;
  float pointer = 0.f;
  if (startPos && endPos) {
    const float from = At(startPos->position(), isVertical);
    const float to = At(endPos->position(), isVertical);
    pointer = from + (to - from) * value;
  }
  Apply(value, pointer, false, false);
}

void SliderPercentage::Apply(float value, float pointer, bool clampThumb, bool pressed) {
  if (engine::Text* text = label.get()) text->set_text(engine::text::ToString(value * 100.f, "F0") + "%");
  if (engine::Transform* t = thumb.get(); t && startPos && endPos) {
    float place = pointer;
    if (clampThumb) {
      const float a = At(startPos->position(), isVertical);
      const float b = At(endPos->position(), isVertical);
      // The ends are sorted because std::clamp needs its lower bound first, and a reversed track
      // has its start above its end.
      place = std::clamp(place, std::min(a, b), std::max(a, b));
    }
    engine::Vector3 p = t->position();
    (isVertical ? p.y : p.x) = place;
    t->set_position(p);
  }
  switch (_typeOfSlider) {
    case typeOfSlider::Tint:
    case typeOfSlider::Softness:
      if (TuningColorSetter* setter = tuningColorSetter.get()) {
        (_typeOfSlider == typeOfSlider::Tint ? setter->transparency : setter->softness) = value;
        setter->ApplyColor();
      }
      // Only the press itself brings up the install button, not the drag frames after it.
      if (pressed)
        if (engine::GameObject* install = installButton.get()) install->SetActive(true);
      break;
    case typeOfSlider::viewDistance:
      // The drive's settings panel stores the distance from its own slider.
      if (MenuController* menu = menuController.get())
        if (SettingGameplay* settings = menu->setting.get()) settings->SetCameraViewDistance();
      break;
    default:
      // The other kinds are read from the fill by their owners.
      break;
  }
}

}  // namespace game
