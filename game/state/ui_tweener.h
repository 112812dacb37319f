#pragma once
// What the game state asks of the UI toolkit's one-property tween components, and those components.

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/tween/ease.h"

namespace game {

// A tween component of the UI toolkit that animates one property of its object.
class UITweener : public engine::MonoBehaviour {
 public:
  enum class Kind { Alpha, Scale, Rotation, Position, Color };

  virtual Kind kind() const = 0;
  // Puts the tween back to its first value so that it plays again from the start.
  virtual void ResetToBeginning() = 0;
};

// Plays once from `from` to `to` while enabled, then switches itself off; re-enabling it after
// ResetToBeginning plays it again.
class PropertyTweener : public UITweener {
 public:
  float duration = 1.f;  // seconds
  float delay = 0.f;     // seconds before it moves
  bool ignoreTimeScale = true;
  engine::Ease ease = engine::Ease::Linear;

  // How far the tween has come, 0 to 1.
  float factor() const { return factor_; }
  void ResetToBeginning() override;

 protected:
  void Update() override;
  // Sets the property at an eased share t of the way.
  virtual void Apply(float t) = 0;

 private:
  float factor_ = 0.f;
  float waited_ = 0.f;
};

// Fades the canvas group on its object, else its graphic.
class AlphaTween : public PropertyTweener {
 public:
  float from = 1.f, to = 1.f;
  Kind kind() const override { return Kind::Alpha; }

 protected:
  void Apply(float t) override;
};

// Scales its object (local scale).
class ScaleTween : public PropertyTweener {
 public:
  engine::Vector3 from{1.f, 1.f, 1.f}, to{1.f, 1.f, 1.f};
  Kind kind() const override { return Kind::Scale; }

 protected:
  void Apply(float t) override;
};

// Turns its object between two sets of local Euler angles.
class RotationTween : public PropertyTweener {
 public:
  engine::Vector3 from, to;  // degrees
  Kind kind() const override { return Kind::Rotation; }

 protected:
  void Apply(float t) override;
};

// Moves its object (local position).
class PositionTween : public PropertyTweener {
 public:
  engine::Vector3 from, to;
  Kind kind() const override { return Kind::Position; }

 protected:
  void Apply(float t) override;
};

// Tints the graphic on its object.
class ColorTween : public PropertyTweener {
 public:
  engine::Color from{1.f, 1.f, 1.f, 1.f}, to{1.f, 1.f, 1.f, 1.f};
  Kind kind() const override { return Kind::Color; }

 protected:
  void Apply(float t) override;
};

}  // namespace game
