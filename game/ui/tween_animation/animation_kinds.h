#pragma once
// The property kinds of the single-property animation component, one class per kind.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/ui/tween_animation/tween_animation.h"

namespace engine {
class Transform;
}

namespace game::Kestrum::TweenAnimation {

// What every kind keeps: its factory and references to its component's base options.
class AnimationKindBase : public IAnimation {
 protected:
  // The show or hide tween with the options' ease, time mode and start delay.
  engine::Tween Configure(engine::Tween tween, engine::Ease ease) const;
  game::Kestrum::TweenAnimation::TweenAnimation* component() const {
    return _factory ? _factory->TweenAnimation() : nullptr;
  }

  AnimationFactory* _factory = nullptr;
  ::game::Kestrum::TweenAnimation::BaseOptions* _options = nullptr;
};

// The kinds whose start and end are vectors; an unset end takes the target's value at initialisation.
class Vector3AnimationKind : public AnimationKindBase {
 public:
  void Initialized(AnimationFactory* factory) override;
  void SetAnimationFrom() override;
  engine::Tween Show() override;
  engine::Tween Hide() override;

 protected:
  // False when the kind has no target to work on.
  virtual bool Bind(game::Kestrum::TweenAnimation::TweenAnimation* component) = 0;
  virtual engine::Vector3 Current() const = 0;
  virtual void Set(engine::Vector3 value) = 0;
  virtual engine::Tween To(engine::Vector3 end, float duration) = 0;

  ::game::Kestrum::TweenAnimation::Vector3Options* _customOptions = nullptr;
  bool bound_ = false;
};

// True when EndTo still holds its "unset" default, by the engine's vector equality.
bool IsUnsetEnd(engine::Vector3 endTo);

// The kinds that work on the object's own transform.
class TransformAnimationKind : public Vector3AnimationKind {
 protected:
  bool Bind(game::Kestrum::TweenAnimation::TweenAnimation* component) override;
  engine::WeakRef<engine::Transform> _transform;
};

class MoveAnimation final : public TransformAnimationKind {
 protected:
  engine::Vector3 Current() const override;
  void Set(engine::Vector3 value) override;
  engine::Tween To(engine::Vector3 end, float duration) override;
};

class MoveLocalAnimation final : public TransformAnimationKind {
 protected:
  engine::Vector3 Current() const override;
  void Set(engine::Vector3 value) override;
  engine::Tween To(engine::Vector3 end, float duration) override;
};

class ScaleAnimation final : public TransformAnimationKind {
 protected:
  engine::Vector3 Current() const override;
  void Set(engine::Vector3 value) override;
  engine::Tween To(engine::Vector3 end, float duration) override;
};

// Reads the local rotation for its default end, but sets and tweens the world rotation.
class RotationAnimation final : public TransformAnimationKind {
 protected:
  engine::Vector3 Current() const override;
  void Set(engine::Vector3 value) override;
  engine::Tween To(engine::Vector3 end, float duration) override;
};

// The layout-rectangle kinds work on x and y; z is ignored.
class RectAnimationKind : public Vector3AnimationKind {
 protected:
  bool Bind(game::Kestrum::TweenAnimation::TweenAnimation* component) override;
  engine::WeakRef<engine::RectTransform> _transform;
};

class MoveArchorsAnimation final : public RectAnimationKind {
 protected:
  engine::Vector3 Current() const override;
  void Set(engine::Vector3 value) override;
  engine::Tween To(engine::Vector3 end, float duration) override;
};

class SizeDeltaAnimation final : public RectAnimationKind {
 protected:
  engine::Vector3 Current() const override;
  void Set(engine::Vector3 value) override;
  engine::Tween To(engine::Vector3 end, float duration) override;
};

class AnchorMinAnimation final : public RectAnimationKind {
 protected:
  engine::Vector3 Current() const override;
  void Set(engine::Vector3 value) override;
  engine::Tween To(engine::Vector3 end, float duration) override;
};

class AnchorMaxAnimation final : public RectAnimationKind {
 protected:
  engine::Vector3 Current() const override;
  void Set(engine::Vector3 value) override;
  engine::Tween To(engine::Vector3 end, float duration) override;
};

// The group alpha of the component's canvas group; its end is always the alpha at initialisation, and
// touches are blocked exactly while the alpha is above 0 at the start and end of each tween.
class FadeAnimation final : public AnimationKindBase {
 public:
  void Initialized(AnimationFactory* factory) override;
  void SetAnimationFrom() override;
  engine::Tween Show() override;
  engine::Tween Hide() override;

 private:
  void UpdateRaycast() const;
  engine::WeakRef<engine::CanvasGroup> _canvasGroup;
  ::game::Kestrum::TweenAnimation::CanvasGroupOptions* _customOptions = nullptr;
};

// The fill amount of the component's image; its end is always the fill at initialisation.
class FillAmountAnimation final : public AnimationKindBase {
 public:
  void Initialized(AnimationFactory* factory) override;
  void SetAnimationFrom() override;
  engine::Tween Show() override;
  engine::Tween Hide() override;

 private:
  engine::WeakRef<engine::Image> _image;
  ::game::Kestrum::TweenAnimation::FloatOptions* _customOptions = nullptr;
};

}  // namespace game::Kestrum::TweenAnimation
