/*
 * Works out world-space boxes for the collider shapes and tests pairs of shapes for overlap.
 * Overlaps asks each side through AsSphere whether it is a sphere: two spheres compare centre
 * distances, a sphere and another shape use the closest point of the other's box, and the rest
 * compare boxes. Nothing is cached, so a moved, turned or rescaled object shows in the next call.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"

namespace engine {

// ---- Shapes ----

bool Bounds::Intersects(const Bounds& o) const {
  return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
         max.z >= o.min.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
  return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
}

// The derived part doesn't exist yet here, and is already gone in the destructor, so Add and
// Remove must not call bounds().
Collider::Collider() { detail::PhysicsWorld::Get().Add(this); }
Collider::~Collider() { detail::PhysicsWorld::Get().Remove(this); }

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

bool Collider::Overlaps(const Collider& other) const {
  Vector3 c1, c2;
  float r1 = 0.f, r2 = 0.f;
  const bool sphere1 = AsSphere(c1, r1);
  const bool sphere2 = other.AsSphere(c2, r2);
  if (sphere1 && sphere2) return (c1 - c2).sqrMagnitude() <= (r1 + r2) * (r1 + r2);
  // A centre inside the box is its own closest point, giving distance 0 and an overlap.
  if (sphere1) return (other.bounds().ClosestPoint(c1) - c1).sqrMagnitude() <= r1 * r1;
  if (sphere2) return (bounds().ClosestPoint(c2) - c2).sqrMagnitude() <= r2 * r2;
  return bounds().Intersects(other.bounds());
}

Bounds BoxCollider::bounds() const {
  const Transform* t = transform();
  const Vector3 half = size * 0.5f;
  Bounds b{t->TransformPoint(center), t->TransformPoint(center)};
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i pick the sign on x, y and z, so 0 to 7 visit all eight corners.
    const Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    const Vector3 w = t->TransformPoint(center + corner);
    b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
    b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
  }
  return b;
}

bool SphereCollider::AsSphere(Vector3& worldCenter, float& worldRadius) const {
  const Transform* t = transform();
  const Vector3 s = t->lossyScale();
  worldCenter = t->TransformPoint(center);
  // Absolute values keep a mirrored scale from making the radius negative; radius 0.5 under scale
  // (1, 3, 1) gives 1.5.
  worldRadius = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return true;
}

Bounds SphereCollider::bounds() const {
  Vector3 c;
  float r = 0.f;
  AsSphere(c, r);
  return {c - Vector3(r, r, r), c + Vector3(r, r, r)};
}

Bounds CapsuleCollider::bounds() const {
  const Transform* t = transform();
  const Vector3 s = t->lossyScale();
  const Vector3 a{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  const int axis = std::clamp(direction, 0, 2);
  const float along = axis == 0 ? a.x : axis == 1 ? a.y : a.z;
  const float across = axis == 0 ? std::max(a.y, a.z) : axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
  const float r = radius * across;
  // Half the distance between the end spheres' centres: height 2 and radius 0.5 give 0.5. A
  // capsule shorter than its two ends becomes a sphere.
  const float half = std::max(height * along * 0.5f - r, 0.f);
  const Vector3 local = axis == 0 ? Vector3::right() : axis == 1 ? Vector3::up() : Vector3::forward();
  const Vector3 c = t->TransformPoint(center);
  const Vector3 d = t->rotation() * local * half;
  const Vector3 e1 = c + d, e2 = c - d;
  return {Vector3(std::min(e1.x, e2.x) - r, std::min(e1.y, e2.y) - r, std::min(e1.z, e2.z) - r),
          Vector3(std::max(e1.x, e2.x) + r, std::max(e1.y, e2.y) + r, std::max(e1.z, e2.z) + r)};
}

Bounds MeshCollider::bounds() const {
  const Transform* t = transform();
  // Without vertices the box shrinks to a single point at the object's position.
  if (!sharedMesh || sharedMesh->vertices.empty()) return {t->position(), t->position()};
  Bounds b{t->TransformPoint(sharedMesh->vertices[0]), t->TransformPoint(sharedMesh->vertices[0])};
  for (const Vector3& v : sharedMesh->vertices) {
    const Vector3 w = t->TransformPoint(v);
    b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
    b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
  }
  return b;
}

}  // namespace engine
