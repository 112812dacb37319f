// Interim: the world's entry points over the overlap-only contact pass.
#include "engine/physics/physics.h"

#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {


Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;
void Rigidbody::set_velocity(Vector3 v) { velocity_ = v; }
void Rigidbody::set_angularVelocity(Vector3 w) { angularVelocity_ = w; }
Vector3 Rigidbody::worldCenterOfMass() const { return transform()->TransformPoint(centerOfMass); }
void Rigidbody::MovePosition(Vector3 p) { transform()->set_position(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform()->set_rotation(q); }
void Rigidbody::AddForce(Vector3, ForceMode) {}
void Rigidbody::AddRelativeForce(Vector3, ForceMode) {}
void Rigidbody::AddTorque(Vector3, ForceMode) {}
void Rigidbody::AddRelativeTorque(Vector3, ForceMode) {}
void Rigidbody::AddForceAtPosition(Vector3, Vector3, ForceMode) {}
Vector3 Rigidbody::GetPointVelocity(Vector3) const { return velocity_; }
Vector3 Rigidbody::GetRelativePointVelocity(Vector3) const { return velocity_; }
void Rigidbody::Sleep() {}
void Rigidbody::WakeUp() {}

WheelCollider::WheelCollider() = default;
WheelCollider::~WheelCollider() = default;
float WheelFrictionCurve::Evaluate(float) const { return 0.f; }
bool WheelCollider::GetGroundHit(WheelHit&) const { return false; }
void WheelCollider::GetWorldPose(Vector3& p, Quaternion& q) const {
  p = transform()->position();
  q = transform()->rotation();
}
Rigidbody* WheelCollider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

int LayerMask::GetMask(std::initializer_list<std::string_view>) { return 0; }
int LayerMask::NameToLayer(std::string_view) { return -1; }
std::string LayerMask::LayerToName(int) { return {}; }
void LayerMask::SetLayerName(int, std::string) {}

Vector3 Physics::gravity() { return {0.f, -9.81f, 0.f}; }
void Physics::set_gravity(Vector3) {}
bool Physics::queriesHitTriggers() { return true; }
void Physics::set_queriesHitTriggers(bool) {}
void Physics::IgnoreLayerCollision(int, int, bool) {}
bool Physics::GetIgnoreLayerCollision(int, int) { return false; }
bool Physics::Raycast(Vector3, Vector3, float, int, QueryTriggerInteraction) { return false; }
bool Physics::Raycast(Vector3, Vector3, RaycastHit&, float, int, QueryTriggerInteraction) { return false; }
bool Physics::Raycast(const Ray&, RaycastHit&, float, int, QueryTriggerInteraction) { return false; }
std::vector<RaycastHit> Physics::RaycastAll(Vector3, Vector3, float, int, QueryTriggerInteraction) { return {}; }
bool Physics::SphereCast(Vector3, float, Vector3, RaycastHit&, float, int, QueryTriggerInteraction) { return false; }
void Physics::Simulate(float) { detail::PhysicsWorld::StepContacts(); }
void Physics::SetBodyState(Rigidbody&, const BodyState&) {}
BodyState Physics::GetBodyState(const Rigidbody&) { return {}; }

Bounds CapsuleCollider::bounds() const { return {transform()->position(), transform()->position()}; }
Bounds MeshCollider::bounds() const { return {transform()->position(), transform()->position()}; }

}  // namespace engine
