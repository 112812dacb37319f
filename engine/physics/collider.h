#pragma once
// Colliders: the shapes of the physics world, solid or passed through, static or carried by a body,
// and what a behaviour hears when two of them touch.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace engine {

class Rigidbody;
class Mesh;
namespace detail {
class PhysicsWorld;
}

// The surface of a shape: friction and bounce, and a name that ground checks tell surfaces by.
// "assets/<path>.json" with "$type": "PhysicMaterial".
class PhysicMaterial : public ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "PhysicMaterial";
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.f;
  TARN_JSON_FIELDS(dynamicFriction, staticFriction, bounciness)
};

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
  // The surface; none is the default one (friction 0.6, no bounce). Assets outlive scenes.
  const PhysicMaterial* sharedMaterial = nullptr;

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
  friend class detail::PhysicsWorld;
  bool enabled_ = true;
  int slot_ = -1;  // its place in the world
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

// A cylinder with half-sphere ends along one local axis (0 x, 1 y, 2 z); height counts the ends.
class CapsuleCollider : public Collider {
 public:
  Vector3 center;
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;

  Bounds bounds() const override;
};

// A triangle mesh, for ground, roads and ramps: static objects only; under a body it is left out of
// the world, with a warning.
class MeshCollider : public Collider {
 public:
  // Read when the shape is first built and again whenever the pointer changes.
  std::shared_ptr<Mesh> sharedMesh;

  Bounds bounds() const override;
};

// One point of a contact, seen from the side that hears it: the normal points from the other shape
// toward this one; separation is negative while they overlap.
struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0.f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a behaviour hears of a contact: the other shape and what it belongs to, the velocity of the
// other body relative to this one just before the step, the contact points and the impulse the step
// spent keeping the two apart (toward this side).
struct Collision {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;
  Transform* transform = nullptr;
  Vector3 relativeVelocity;
  Vector3 impulse;
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace engine

