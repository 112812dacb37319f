// The public faces of the physics world: queries and settings, bodies, wheels and layer names.
#include "engine/physics/physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

using detail::PhysicsWorld;

// ---- Layers ----

namespace {

// Holds the 32 layer names, built on first use and never freed, so they can still be read while
// other statics are being destroyed. The reset hook calls back into this function, so it must not
// run until the initialiser has returned.
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32>* names = [] {
    auto* n = new std::array<std::string, 32>();
    auto builtIn = [](std::array<std::string, 32>& a) {
      // Clears names given through SetLayerName too, so a reset leaves just the built-in ones; the
      // remaining slots are empty strings.
      a.fill({});
      a[0] = "Default";
      a[1] = "TransparentFX";
      a[2] = "Ignore Raycast";
      a[4] = "Water";
      a[5] = "UI";
    };
    builtIn(*n);
    Statics::OnReset("engine.physics.layers", [builtIn] { builtIn(LayerNames()); });
    return n;
  }();
  return *names;
}

}  // namespace

// Sets one bit for each known name: "Default" and "Water" give 1 | 16 = 17. Unknown or empty names
// add nothing, so a misspelt name goes unnoticed and an empty list gives 0.
int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  int mask = 0;
  for (std::string_view name : layerNames)
    if (const int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
  return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
  // Unnamed slots hold empty strings, so without this an empty name would match the first of them,
  // layer 3.
  if (layerName.empty()) return -1;
  const auto& names = LayerNames();
  // Goes upward, so when two layers share a name the lower number is returned.
  for (int i = 0; i < 32; ++i)
    if (names[static_cast<std::size_t>(i)] == layerName) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  // A number outside 0 to 31 gives the same empty string as a layer without a name.
  if (layer < 0 || layer > 31) return {};
  return LayerNames()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  // Numbers out of range are ignored without an error. Names aren't checked for duplicates, and an
  // empty one makes the layer unnamed again.
  if (layer < 0 || layer > 31) return;
  LayerNames()[static_cast<std::size_t>(layer)] = std::move(name);
}

// ---- Queries and settings ----

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
// The transform of the shape itself, while rigidbody() looks up through the parents; for a shape
// on a child object the two belong to different objects.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::set_gravity(Vector3 value) { PhysicsWorld::Get().set_gravity(value); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::set_queriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return PhysicsWorld::Get().GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  // The last two arguments receive the single hit and the list of hits; with both null only the
  // yes or no is wanted.
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, q, nullptr, nullptr);
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, q, &hitInfo, nullptr);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, q);
}
std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  std::vector<RaycastHit> hits;
  // The result isn't needed, as an empty list already says that nothing was hit.
  PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, q, nullptr, &hits);
  return hits;
}
bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo, float maxDistance,
                         int layerMask, QueryTriggerInteraction q) {
  return PhysicsWorld::Get().SphereCast(origin, radius, direction, maxDistance, layerMask, q, hitInfo);
}

void Physics::Simulate(float step) { PhysicsWorld::Get().Simulate(step); }

void Physics::SetBodyState(Rigidbody& body, const BodyState& state) { PhysicsWorld::Get().SetBodyState(body, state); }
BodyState Physics::GetBodyState(const Rigidbody& body) {
  // Filled by position, so the order must stay that of BodyState's fields.
  return {body.position(), body.rotation(), body.velocity(), body.angularVelocity()};
}

// ---- Bodies ----

Rigidbody::Rigidbody() { PhysicsWorld::Get().Add(this); }
Rigidbody::~Rigidbody() { PhysicsWorld::Get().Remove(this); }

// Setting either velocity raises the same velocitySet_ flag, so the flag alone doesn't tell which
// of the two was written.
void Rigidbody::set_velocity(Vector3 v) {
  velocity_ = v;
  velocitySet_ = true;
}
void Rigidbody::set_angularVelocity(Vector3 w) {
  angularVelocity_ = w;
  velocitySet_ = true;
}
Vector3 Rigidbody::worldCenterOfMass() const { return transform()->TransformPoint(centerOfMass); }
// Puts the transform at the new place at once, without a sweep through what lies between.
void Rigidbody::MovePosition(Vector3 p) { transform()->set_position(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform()->set_rotation(q); }

// Adds to one of four sums, one for each mode, and leaves velocity_ alone, so a velocity read
// straight after the call is unchanged. Several calls in the same mode add up.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: acceleration_ += force; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: velocityChange_ += force; break;
  }
}
// The direction is turned into world space with the pose at the time of the call; later turning of
// the body doesn't carry the force along.
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(transform()->TransformDirection(force), mode); }
void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: angularAcceleration_ += torque; break;
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularVelocityChange_ += torque; break;
  }
}
void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
  AddTorque(transform()->TransformDirection(torque), mode);
}
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  AddForce(force, mode);
  // Only the offset from the centre of mass turns the body: a force through that point gives zero
  // torque and a plain push.
  const Vector3 arm = position - worldCenterOfMass();
  const Vector3 torque = Vector3::Cross(arm, force);
  // The turn of a force at a point depends on the mass spread, so the mass-free modes turn as forces do.
  if (mode == ForceMode::Acceleration) AddTorque(torque * mass, ForceMode::Force);
  else if (mode == ForceMode::VelocityChange) AddTorque(torque * mass, ForceMode::Impulse);
  else AddTorque(torque, mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  // Adds the speed that comes from turning to the body's own. With angular velocity (0, 2, 0), a
  // point 3 along x from the centre of mass gains (0, 0, -6).
  return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}
Vector3 Rigidbody::GetRelativePointVelocity(Vector3 relativePoint) const {
  return GetPointVelocity(transform()->TransformPoint(relativePoint));
}

// Sleep and WakeUp cancel each other's request, so the last call counts. Sleep also zeroes both
// velocities, and WakeUp doesn't bring them back.
void Rigidbody::Sleep() {
  sleepRequested_ = true;
  wakeRequested_ = false;
  sleeping_ = true;
  velocity_ = angularVelocity_ = {};
}
void Rigidbody::WakeUp() {
  wakeRequested_ = true;
  sleepRequested_ = false;
  sleeping_ = false;
}

// ---- Wheels ----

WheelCollider::WheelCollider() { PhysicsWorld::Get().Add(this); }
WheelCollider::~WheelCollider() { PhysicsWorld::Get().Remove(this); }

// The third argument is an optional output that isn't wanted here.
float WheelFrictionCurve::Evaluate(float slip) const { return detail::CurveValue(*this, slip, nullptr); }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  // In the air hit keeps whatever the caller had in it, so the result must be checked before it is
  // read.
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  const Transform* t = transform();
  const Rigidbody* body = attachedRigidbody();
  // Under a body the body's rotation is used and the wheel object's own is ignored; a wheel
  // without a body falls back to its own.
  const Quaternion base = body ? body->transform()->rotation() : t->rotation();
  const float travel = std::max(suspensionDistance, 0.f);
  // The wheel hangs below its centre by the travel that isn't compressed: travel 0.3 with
  // compression 0.1 puts it 0.2 down, and full compression puts it at the centre. A negative
  // suspension distance counts as 0.
  position = t->TransformPoint(center) - base * Vector3::up() * (travel - compression_);
  // The rightmost turn applies first: the wheel spins about its axle, is then steered about up,
  // and last follows the body. Swapping spin and steer would tilt the steering axis as the wheel
  // rolls.
  rotation = base * Quaternion::AngleAxis(steerAngle, Vector3::up()) * Quaternion::AngleAxis(spinAngle_, Vector3::right());
}

Rigidbody* WheelCollider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

}  // namespace engine
