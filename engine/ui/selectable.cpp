/*
 * Gates pointer input to buttons, toggles and sliders and turns it into clicks or value changes.
 * Toggle and Slider each route value changes through a private Set, which ignores a change to the
 * current value, stores the new one, refreshes what is shown and only then, if asked, raises the
 * event. A toggle in an active group also calls the group from Set, and the group calls Set on the
 * other toggles in turn.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// ---- Selectable ----

Graphic* Selectable::targetGraphic() const { return targetGraphic_.get(); }
void Selectable::set_targetGraphic(Graphic* g) { targetGraphic_ = g; }

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject()); }

bool Selectable::AcceptsPointer() const {
  return isActiveAndEnabled() && IsInteractable() && CanvasGroup::GroupsAllowRaycasts(gameObject());
}

// ---- Button ----

void Button::OnPointerClick(const PointerEventData& /*data*/) {
  // A click is delivered without regard to interactable or the canvas groups, so the check has to
  // be made here.
  if (!AcceptsPointer()) return;
  onClick_.Invoke();
}

// ---- ToggleGroup ----

void ToggleGroup::Register(Toggle* t) {
  for (const auto& existing : toggles_)
    if (existing.get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(toggles_, [t](const WeakRef<Toggle>& r) { return !r || r.get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const WeakRef<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Walks a copy, since set_isOn runs handlers and one that moves a toggle to another group would
  // change toggles_ during the loop. A toggle destroyed meanwhile reads as null.
  for (const auto& ref : std::vector<WeakRef<Toggle>>(toggles_)) {
    Toggle* t = ref.get();
    if (!t || t == toggle) continue;
    if (sendCallback)
      t->set_isOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool oldAllow = allowSwitchOff_;
  // Otherwise the last toggle to go off would find none on and turn itself back on in Toggle::Set.
  allowSwitchOff_ = true;
  for (const auto& ref : std::vector<WeakRef<Toggle>>(toggles_)) {
    if (Toggle* t = ref.get()) {
      if (sendCallback)
        t->set_isOn(false);
      else
        t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff_ = oldAllow;
}

// ---- Toggle ----

void Toggle::set_isOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool sendCallback) {
  if (isOn_ == on) return;
  // Stored before the group is told: each other toggle, on its way off, asks AnyTogglesOn and must
  // find this one on, or it would turn itself back on.
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // A group that may not be all off keeps its last toggle on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      isOn_ = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  ShowState();
  // Sends the state the group settled on: tapping the only lit toggle of a group that may not be
  // all off goes true, false, true and raises true.
  if (sendCallback) onValueChanged_.Invoke(isOn_);
}

Graphic* Toggle::graphic() const { return graphic_.get(); }

void Toggle::set_graphic(Graphic* g) {
  graphic_ = g;
  ShowState();
}

void Toggle::set_group(ToggleGroup* g) {
  if (ToggleGroup* old = group_.get()) old->Unregister(this);
  group_ = g;
  if (g) {
    g->Register(this);
    // A toggle that joins while on wins over the one already on; one that joins while off stays
    // off.
    if (isOn_ && isActiveAndEnabled()) g->NotifyToggleOn(this);
  }
}

void Toggle::ShowState() {
  if (Graphic* g = graphic_.get()) g->set_enabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& /*data*/) {
  if (!AcceptsPointer()) return;
  set_isOn(!isOn_);
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->Unregister(this);
}

// ---- Slider ----

void Slider::set_minValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Set returns early when the value still fits, yet its place in the range may have moved: 15 is
  // 0.5 of 10..20 but 0.75 of 0..20.
  UpdateVisuals();
}

void Slider::set_maxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::set_wholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::set_direction(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

float Slider::ClampValue(float v) const {
  // std::clamp needs lo <= hi, and the bounds can be reversed for a while: going from 0..1 to
  // 10..20 minimum first passes through 10..1.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  float clamped = std::clamp(v, lo, hi);
  if (wholeNumbers_) clamped = std::nearbyint(clamped);
  return clamped;
}

void Slider::set_value(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool sendCallback) {
  const float next = ClampValue(v);
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (sendCallback) onValueChanged_.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (minValue_ == maxValue_) return 0.f;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::set_normalizedValue(float v) {
  v = std::clamp(v, 0.f, 1.f);
  set_value(minValue_ + (maxValue_ - minValue_) * v);
}

void Slider::set_fillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect_.get()) {
    Vector2 lo = Vector2::zero(), hi = Vector2::one();
    auto* image = fill->gameObject()->GetComponent<Image>();
    if (image && image->type() == Image::Type::Filled) {
      image->set_fillAmount(n);
    } else if (reverse()) {
      At(lo, axis()) = 1.f - n;
    } else {
      At(hi, axis()) = n;
    }
    fill->set_anchorMin(lo);
    fill->set_anchorMax(hi);
  }
  if (RectTransform* handle = handleRect_.get()) {
    Vector2 lo = Vector2::zero(), hi = Vector2::one();
    At(lo, axis()) = At(hi, axis()) = reverse() ? 1.f - n : n;
    handle->set_anchorMin(lo);
    handle->set_anchorMax(hi);
  }
}

void Slider::UpdateDrag(Vector2 screenPosition) {
  RectTransform* area = nullptr;
  // UpdateVisuals sets anchors, which are fractions of the parent's rectangle, so the pointer is
  // measured against that same parent. The cast gives null when there is no such parent, and the
  // next choice is tried.
  if (RectTransform* h = handleRect_.get()) area = dynamic_cast<RectTransform*>(h->parent());
  if (!area)
    if (RectTransform* f = fillRect_.get()) area = dynamic_cast<RectTransform*>(f->parent());
  if (!area) area = dynamic_cast<RectTransform*>(transform());
  if (!area) return;
  const Rect r = area->rect();
  const float length = At(r.size(), axis());
  if (length <= 0.f) return;
  // Screen-space canvases place world units on screen pixels.
  Vector3 local = area->InverseTransformPoint({screenPosition.x, screenPosition.y, 0.f});
  // Measured from the rectangle's low corner: local x -50 in a rectangle from -100 to 100 is 50 of
  // 200, so 0.25.
  Vector2 cursor = Vector2{local.x, local.y} - r.position();
  const float val = std::clamp(At(cursor, axis()) / length, 0.f, 1.f);
  set_normalizedValue(reverse() ? 1.f - val : val);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  if (!AcceptsPointer()) return;
  UpdateDrag(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
  if (!AcceptsPointer()) return;
  UpdateDrag(data.position);
}

}  // namespace engine
