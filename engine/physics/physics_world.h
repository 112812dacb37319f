#pragma once
// The one physics world behind Physics, Rigidbody, Collider and WheelCollider: it keeps the rigid-body
// engine's objects in step with the components. Not for use outside engine/physics.

#include <memory>
#include <vector>

#include "engine/physics/physics.h"

namespace engine {
class Collider;
class MonoBehaviour;
struct Collision;
class Rigidbody;
class WheelCollider;
struct WheelFrictionCurve;
}  // namespace engine

namespace engine::detail {

// A friction curve's grip at a slip (stiffness included) and, when asked, its slope there. The rising
// part is a parabola from the origin to the extremum, the falling part an S-curve to the asymptote;
// flat beyond.
float CurveValue(const WheelFrictionCurve& curve, float slip, float* slope);

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  ~PhysicsWorld();

  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void Add(Collider* collider);
  void Remove(Collider* collider);
  void Add(WheelCollider* wheel);
  void Remove(WheelCollider* wheel);

  void Simulate(float step);

  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction qti,
               RaycastHit* hit, std::vector<RaycastHit>* all);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                  QueryTriggerInteraction qti, RaycastHit& hit);

  Vector3 gravity() const { return gravity_; }
  void set_gravity(Vector3 g);
  bool queriesHitTriggers = true;
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;

  void SetBodyState(Rigidbody& body, const BodyState& state);

  // The contact callbacks are the behaviours' own; the world calls them through these.
  static void TriggerEnter(MonoBehaviour* mb, Collider* other);
  static void TriggerStay(MonoBehaviour* mb, Collider* other);
  static void TriggerExit(MonoBehaviour* mb, Collider* other);
  static void CollisionEnter(MonoBehaviour* mb, const Collision& collision);
  static void CollisionStay(MonoBehaviour* mb, const Collision& collision);
  static void CollisionExit(MonoBehaviour* mb, const Collision& collision);

  struct Impl;

 private:
  PhysicsWorld();
  void Reset();

  Vector3 gravity_{0.f, -9.81f, 0.f};
  unsigned ignoreLayers_[32] = {};
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::detail
