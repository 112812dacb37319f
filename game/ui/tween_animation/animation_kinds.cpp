/*
 * Implements the property kinds that TweenAnimation plays: Show places the target at From and
 * returns a tween to the end value, and Hide does the reverse. Initialized comes first; it takes
 * the target from the component, points at the component's option records and settles the end
 * value. The vector kinds share Show and Hide and differ in Bind, Current, Set and To, while the
 * alpha and fill kinds carry their own. A kind without a target returns an empty tween, which the
 * component treats as finished at once.
 */
#include "game/ui/tween_animation/animation_kinds.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game::Kestrum::TweenAnimation {

using engine::Tween;
using engine::Vector2;
using engine::Vector3;

// The limit is on the squared distance, so an end within about 0.00001 of (-1, -1, -1) counts as
// unset. For example, (-1, -1, -0.99) has a squared distance of 0.0001 and is kept as a real end.
bool IsUnsetEnd(Vector3 endTo) { return (endTo - Vector3(-1.f, -1.f, -1.f)).sqrMagnitude() < 9.9999994e-11f; }

Tween AnimationKindBase::Configure(Tween tween, engine::Ease ease) const {
  if (!tween || !_options) return tween;
  tween.SetEase(ease).SetIgnoreTimeScale(_options->IgnoreTimeScale).SetDelay(_options->StartDelay);
  return tween;
}

// ---- Vector kinds ----

void Vector3AnimationKind::Initialized(AnimationFactory* factory) {
  _factory = factory;
  auto* owner = component();
  if (!owner) return;
  bound_ = Bind(owner);
  // Points into the component's record and copies nothing, so option changes made later count from
  // the next Show or Hide, and the kind must not outlive its component.
  _options = &owner->baseOptionsRecord();
  _customOptions = &owner->vector3OptionsRecord();
  // Needs the Bind above, as Current reads the bound target. The value is written into the
  // component's record, so the end stays fixed however the target moves later.
  if (bound_ && IsUnsetEnd(_customOptions->EndTo)) _customOptions->EndTo = Current();
}

void Vector3AnimationKind::SetAnimationFrom() {
  if (bound_ && _customOptions) Set(_customOptions->From);
}

Tween Vector3AnimationKind::Show() {
  if (!bound_ || !_customOptions) return {};
  // The tween is given only an end, so the target must stand at From first; it also waits there
  // during the start delay.
  SetAnimationFrom();
  return Configure(To(_customOptions->EndTo, _options->Duration), _options->ShowEase);
}

Tween Vector3AnimationKind::Hide() {
  if (!bound_ || !_customOptions) return {};
  // A hide begins at the end value wherever the target is: with From 0 and EndTo 1, a scale of 0.4
  // jumps to 1 and then goes down to 0.
  Set(_customOptions->EndTo);
  return Configure(To(_customOptions->From, _options->Duration), _options->HideEase);
}

bool TransformAnimationKind::Bind(game::Kestrum::TweenAnimation::TweenAnimation* owner) {
  _transform = owner->transform();
  return _transform.alive();
}
Vector3 MoveAnimation::Current() const { return _transform ? _transform->position() : Vector3(); }
void MoveAnimation::Set(Vector3 value) {
  if (_transform) _transform->set_position(value);
}
Tween MoveAnimation::To(Vector3 end, float duration) { return engine::DOMove(_transform.get(), end, duration); }

Vector3 MoveLocalAnimation::Current() const { return _transform ? _transform->localPosition() : Vector3(); }
void MoveLocalAnimation::Set(Vector3 value) {
  if (_transform) _transform->set_localPosition(value);
}
Tween MoveLocalAnimation::To(Vector3 end, float duration) {
  return engine::DOLocalMove(_transform.get(), end, duration);
}

Vector3 ScaleAnimation::Current() const { return _transform ? _transform->localScale() : Vector3(); }
void ScaleAnimation::Set(Vector3 value) {
  if (_transform) _transform->set_localScale(value);
}
Tween ScaleAnimation::To(Vector3 end, float duration) { return engine::DOScale(_transform.get(), end, duration); }

// Euler angles each in 0 to 360.
Vector3 RotationAnimation::Current() const { return _transform ? _transform->localEulerAngles() : Vector3(); }
void RotationAnimation::Set(Vector3 value) {
  if (_transform) _transform->set_rotation(engine::Quaternion::Euler(value));
}
Tween RotationAnimation::To(Vector3 end, float duration) {
  return engine::DORotate(_transform.get(), end, duration, engine::RotateMode::Fast);
}

bool RectAnimationKind::Bind(game::Kestrum::TweenAnimation::TweenAnimation* owner) {
  // An object with a plain transform gives null here, so the kind stays unbound and its Show and
  // Hide return empty tweens.
  _transform = dynamic_cast<engine::RectTransform*>(owner->transform());
  return _transform.alive();
}

Vector3 MoveArchorsAnimation::Current() const {
  // With z at 0, a target at x and y of -1 yields (-1, -1, 0), which IsUnsetEnd does not take for
  // the default.
  return _transform ? Vector3(_transform->anchoredPosition().x, _transform->anchoredPosition().y, 0.f) : Vector3();
}
void MoveArchorsAnimation::Set(Vector3 value) {
  if (_transform) _transform->set_anchoredPosition(Vector2(value.x, value.y));
}
Tween MoveArchorsAnimation::To(Vector3 end, float duration) {
  return engine::DOAnchorPos(_transform.get(), Vector2(end.x, end.y), duration);
}

Vector3 SizeDeltaAnimation::Current() const {
  return _transform ? Vector3(_transform->sizeDelta().x, _transform->sizeDelta().y, 0.f) : Vector3();
}
void SizeDeltaAnimation::Set(Vector3 value) {
  if (_transform) _transform->set_sizeDelta(Vector2(value.x, value.y));
}
Tween SizeDeltaAnimation::To(Vector3 end, float duration) {
  return engine::DOSizeDelta(_transform.get(), Vector2(end.x, end.y), duration);
}

Vector3 AnchorMinAnimation::Current() const {
  return _transform ? Vector3(_transform->anchorMin().x, _transform->anchorMin().y, 0.f) : Vector3();
}
void AnchorMinAnimation::Set(Vector3 value) {
  if (_transform) _transform->set_anchorMin(Vector2(value.x, value.y));
}
Tween AnchorMinAnimation::To(Vector3 end, float duration) {
  return engine::DOAnchorMin(_transform.get(), Vector2(end.x, end.y), duration);
}

Vector3 AnchorMaxAnimation::Current() const {
  return _transform ? Vector3(_transform->anchorMax().x, _transform->anchorMax().y, 0.f) : Vector3();
}
void AnchorMaxAnimation::Set(Vector3 value) {
  if (_transform) _transform->set_anchorMax(Vector2(value.x, value.y));
}
Tween AnchorMaxAnimation::To(Vector3 end, float duration) {
  return engine::DOAnchorMax(_transform.get(), Vector2(end.x, end.y), duration);
}

// ---- Fade ----

void FadeAnimation::Initialized(AnimationFactory* factory) {
  _factory = factory;
  auto* owner = component();
  if (!owner) return;
  _canvasGroup = owner->CanvasGroup();
  _options = &owner->baseOptionsRecord();
  _customOptions = &owner->canvasGroupOptionsRecord();
  // Overwrites any configured To, whereas the vector kinds keep an EndTo that was set. The group
  // must therefore hold its shown alpha at this moment: at 0.8, later shows end at 0.8.
  if (_canvasGroup) _customOptions->To = _canvasGroup->alpha();
}

void FadeAnimation::UpdateRaycast() const {
  if (_canvasGroup) _canvasGroup->set_blocksRaycasts(_canvasGroup->alpha() > 0.f);
}

void FadeAnimation::SetAnimationFrom() {
  if (_canvasGroup && _customOptions) _canvasGroup->set_alpha(_customOptions->From);
}

Tween FadeAnimation::Show() {
  if (!_canvasGroup || !_customOptions) return {};
  SetAnimationFrom();
  // With From at 0 this turns raycasts off, and they stay off until the completion callback below,
  // so a group fading in takes no touches.
  UpdateRaycast();
  Tween tween = Configure(engine::DOFade(_canvasGroup.get(), _customOptions->To, _options->Duration), _options->ShowEase);
  // The callback holds a weak reference to the group and nothing of the kind, as the tween may
  // finish after either is gone.
  engine::WeakRef<engine::CanvasGroup> group = _canvasGroup;
  tween.AddOnComplete([group] {
    if (group) group->set_blocksRaycasts(group->alpha() > 0.f);
  });
  return tween;
}

Tween FadeAnimation::Hide() {
  if (!_canvasGroup || !_customOptions) return {};
  _canvasGroup->set_alpha(_customOptions->To);
  // With To above 0 the group goes on blocking raycasts during the fade; the completion callback
  // releases them if From is 0.
  UpdateRaycast();
  Tween tween = Configure(engine::DOFade(_canvasGroup.get(), _customOptions->From, _options->Duration), _options->HideEase);
  engine::WeakRef<engine::CanvasGroup> group = _canvasGroup;
  tween.AddOnComplete([group] {
    if (group) group->set_blocksRaycasts(group->alpha() > 0.f);
  });
  return tween;
}

// ---- Fill amount ----

void FillAmountAnimation::Initialized(AnimationFactory* factory) {
  _factory = factory;
  auto* owner = component();
  if (!owner) return;
  _image = owner->Image();
  _options = &owner->baseOptionsRecord();
  _customOptions = &owner->floatOptionsRecord();
  if (_image) _customOptions->To = _image->fillAmount();
}

void FillAmountAnimation::SetAnimationFrom() {
  if (_image && _customOptions) _image->set_fillAmount(_customOptions->From);
}

Tween FillAmountAnimation::Show() {
  if (!_image || !_customOptions) return {};
  SetAnimationFrom();
  return Configure(engine::DOFillAmount(_image.get(), _customOptions->To, _options->Duration), _options->ShowEase);
}

Tween FillAmountAnimation::Hide() {
  if (!_image || !_customOptions) return {};
  // An image recorded at 0.75 jumps back to 0.75 before it moves towards From, whatever its fill
  // was.
  _image->set_fillAmount(_customOptions->To);
  return Configure(engine::DOFillAmount(_image.get(), _customOptions->From, _options->Duration), _options->HideEase);
}

}  // namespace game::Kestrum::TweenAnimation
