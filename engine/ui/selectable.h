#pragma once
// The UI's controls: buttons, toggles and sliders, all taking input only while they may be used.

#include <vector>

#include "engine/core/delegate.h"
#include "engine/core/input.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/event_systems.h"

namespace engine {

class Graphic;
class RectTransform;

// The base of every control: an interactable switch that the canvas groups above it can overrule,
// and the graphic that shows the control's state.
class Selectable : public MonoBehaviour {
 public:
  bool interactable() const { return interactable_; }
  void set_interactable(bool v) { interactable_ = v; }
  Graphic* targetGraphic() const;
  void set_targetGraphic(Graphic* g);

  // Switched on, and every canvas group above allows interaction.
  bool IsInteractable() const;

 protected:
  // Input reaches a control only where a tap would land: the control is active and usable, and no
  // canvas group above stops raycasts.
  bool AcceptsPointer() const;

 private:
  bool interactable_ = true;
  WeakRef<Graphic> targetGraphic_;
};

// A control that runs its click handlers when tapped.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<>& onClick() { return onClick_; }
  // A tap on a usable button raises onClick.
  void OnPointerClick(const PointerEventData& data) override;

 private:
  Event<> onClick_;
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching all off is allowed).
class ToggleGroup : public MonoBehaviour {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void set_allowSwitchOff(bool v) { allowSwitchOff_ = v; }
  bool AnyTogglesOn() const;
  // Turns the other toggles of the group off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  void SetAllTogglesOff(bool sendCallback = true);
  const std::vector<WeakRef<Toggle>>& toggles() const { return toggles_; }

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  bool allowSwitchOff_ = false;
  std::vector<WeakRef<Toggle>> toggles_;
};

// An on/off control; a tap flips it. Its graphic (a check mark) is enabled exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes.
  void set_isOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Event<bool>& onValueChanged() { return onValueChanged_; }
  Graphic* graphic() const;
  void set_graphic(Graphic* g);
  ToggleGroup* group() const { return group_.get(); }
  void set_group(ToggleGroup* g);

  void OnPointerClick(const PointerEventData& data) override;

 protected:
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool sendCallback);
  void ShowState();
  bool isOn_ = false;
  Event<bool> onValueChanged_;
  WeakRef<Graphic> graphic_;
  WeakRef<ToggleGroup> group_;
};

// A value between a minimum and a maximum, shown by a fill rectangle and a handle that follow it and
// set by pressing or dragging along the slider.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  float minValue() const { return minValue_; }
  void set_minValue(float v);
  float maxValue() const { return maxValue_; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void set_wholeNumbers(bool v);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);
  // Clamped to the range (rounded when whole numbers); raises onValueChanged when it changes.
  float value() const { return value_; }
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  // The value as a fraction of the range, 0..1.
  float normalizedValue() const;
  void set_normalizedValue(float v);
  Event<float>& onValueChanged() { return onValueChanged_; }

  // The rectangle stretched from the start of the track to the value, and the handle placed at it.
  RectTransform* fillRect() const { return fillRect_.get(); }
  void set_fillRect(RectTransform* r);
  RectTransform* handleRect() const { return handleRect_.get(); }
  void set_handleRect(RectTransform* r);

  // The pointer's screen position picks the value along the track (the handle's area, else the fill's,
  // else the slider's own rectangle).
  void OnPointerDown(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;

 private:
  bool reverse() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  float ClampValue(float v) const;
  void Set(float v, bool sendCallback);
  void UpdateVisuals();
  void UpdateDrag(Vector2 screenPosition);

  float minValue_ = 0.f;
  float maxValue_ = 1.f;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0.f;
  Event<float> onValueChanged_;
  WeakRef<RectTransform> fillRect_;
  WeakRef<RectTransform> handleRect_;
};

}  // namespace engine
