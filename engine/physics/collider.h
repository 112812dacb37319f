#pragma once
// Colliders and the contacts between them. There is no simulation: bodies move only where code puts
// them, and each physics step finds which shapes overlap, so behaviours hear trigger and contact
// enter / stay / exit as an engine sends them.

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
  Vector3 min;
  Vector3 max;

  bool Intersects(const Bounds& other) const;
  Vector3 ClosestPoint(Vector3 point) const;
};

// A shape that other shapes touch (a contact) or pass through (a trigger).
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  // A trigger is passed through: it reports enter / stay / exit instead of contacts.
  bool isTrigger = false;

  // The body that moves this shape: on its object or the nearest parent; nullptr for a static shape.
  Rigidbody* attachedRigidbody() const;
  // The shape's world-space box.
  virtual Bounds bounds() const = 0;
  // Whether the two shapes overlap (touching counts).
  bool Overlaps(const Collider& other) const;

 protected:
  // A sphere's world centre and radius, for the exact sphere tests; false for other shapes.
  virtual bool AsSphere(Vector3& /*center*/, float& /*radius*/) const { return false; }

 private:
  bool enabled_ = true;
};

// A box around a local centre, turned and scaled with its object.
class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size{1.f, 1.f, 1.f};

  Bounds bounds() const override;
};

// A sphere around a local centre; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;

  Bounds bounds() const override;

 protected:
  bool AsSphere(Vector3& worldCenter, float& worldRadius) const override;
};

// What a behaviour hears of a contact: the other shape and what it belongs to. Nothing is simulated,
// so the relative velocity is that of the two bodies' last moves: zero.
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  Vector3 relativeVelocity;
};

// The contact pass of each physics step.
class Physics {
 public:
  // Runs after the behaviours' FixedUpdate: two enabled shapes on active objects, at least one of
  // them on a body, that overlap now and did not at the last step enter; that still overlap stay;
  // that no longer overlap exit, and when one of them was disabled or deactivated the other side
  // hears the exit (a pair with a destroyed shape ends silently). A pair with a trigger in it reports
  // OnTrigger*, any other pair OnCollision*. Each side's behaviours hear it, on the shape's object
  // and, when different, on its body's object; disabled behaviours too, so that a contact can switch
  // one on. The shapes of one body never meet each other.
  static void StepContacts();
};

}  // namespace engine
