#pragma once
// A drag slider over an image fill that shows a percentage and feeds paint, view-distance and
// settings values.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class MenuController;
class TuningColorSetter;

// What a slider drives; the numbers are those scene data stores.
enum class typeOfSlider : std::int32_t {
  Softness = 0,
  Tint = 1,
  Tuning = 2,
  viewDistance = 3,
  soundFx = 4,
  music = 5,
  arrow = 6,
  steeringWheel = 7,
  Tilt = 8,
};

// Follows the pointer between two track ends while pressed: the fill is the pointer's share of the way
// from start to end on the slider's axis, the label that share in percent.
class SliderPercentage : public engine::MonoBehaviour {
 public:
  typeOfSlider _typeOfSlider = typeOfSlider::Softness;
  engine::WeakRef<TuningColorSetter> tuningColorSetter;
  engine::WeakRef<MenuController> menuController;
  engine::WeakRef<engine::Image> slider;
  engine::WeakRef<engine::Transform> thumb;
  engine::WeakRef<engine::Text> label;
  bool isVertical = false;
  engine::WeakRef<engine::Transform> startPos;
  engine::WeakRef<engine::Transform> endPos;
  engine::WeakRef<engine::Camera> cam;
  bool isDragging = false;
  engine::Vector2 tempMousePosition;
  engine::WeakRef<engine::GameObject> installButton;

  // Bound to the slider's pointer-down event: takes the value under the pointer.
  void OnEventDown();
  void OnEventUp();
  // Shows the current fill as label and thumb, without activating the install button.
  void UpdateLabel();

 protected:
  void Update() override;

 private:
  void FollowPointer(bool pressed);
  // Label, thumb and the value's effect; pointer is the thumb's place on the axis.
  void Apply(float value, float pointer, bool clampThumb, bool pressed);
};

}  // namespace game
