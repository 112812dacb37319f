/*
 * Drives one Bullet raycast vehicle over a flat plane and times it. The constructor builds the
 * world, hangs four wheels on a box chassis and lets it settle; each Step then sets gas and
 * steering, advances the world once and counts the step. That count alone decides both the
 * steering side and when the car returns to its start, so equal numbers of steps get equal inputs.
 */
#include "engine/physics/bare_vehicle.h"

#include <btBulletDynamicsCommon.h>

#include <chrono>

namespace engine {

class BareVehicle::Impl {
 public:
  static constexpr float kStep = BareVehicle::kStep;
  static constexpr long kStepsPerRun = BareVehicle::kStepsPerRun;

  Impl() {
    world_.setGravity(btVector3(0.f, -9.81f, 0.f));
    world_.addRigidBody(&ground_);
    btVector3 inertia(0.f, 0.f, 0.f);
    chassisShape_.calculateLocalInertia(1350.f, inertia);
    // The chassis was constructed with mass but zero inertia, which Bullet takes as unable to
    // turn; the box's real inertia goes in here.
    chassis_.setMassProps(1350.f, inertia);
    chassis_.updateInertiaTensor();
    chassis_.setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(&chassis_);
    BackToStart();
    vehicle_.setCoordinateSystem(0, 1, 2);
    // Set before the wheels are added, because addWheel copies these values into each wheel.
    tuning_.m_suspensionStiffness = 30.f;
    tuning_.m_suspensionCompression = 4.4f;
    tuning_.m_suspensionDamping = 2.3f;
    tuning_.m_frictionSlip = 1.2f;
    const btVector3 down(0.f, -1.f, 0.f), axle(-1.f, 0.f, 0.f);
    for (int i = 0; i < 4; ++i) {
      // Even wheels sit at x -0.8 and odd ones at 0.8; 0 and 1 are the front pair.
      const btVector3 at(i % 2 == 0 ? -0.8f : 0.8f, -0.2f, i < 2 ? 1.3f : -1.3f);
      vehicle_.addWheel(at, down, axle, 0.3f, 0.35f, tuning_, i < 2);
    }
    world_.addAction(&vehicle_);
    for (int i = 0; i < 50; ++i) world_.stepSimulation(kStep, 0, kStep);  // settled on its springs
  }
  ~Impl() {
    // Members are destroyed in reverse order, bodies before world_, so they must leave the world
    // first or its destructor would touch dead objects.
    world_.removeAction(&vehicle_);
    world_.removeRigidBody(&chassis_);
    world_.removeRigidBody(&ground_);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Step() {
    if (steps_ % kStepsPerRun == 0) BackToStart();
    // The side changes every 250 steps, 5 s; a run of 1500 holds six such stretches and so starts
    // with 0.2 again.
    const float steer = (steps_ / 250) % 2 == 0 ? 0.2f : -0.2f;
    for (int i = 0; i < 4; ++i) {
      vehicle_.applyEngineForce(i >= 2 ? 2500.f : 0.f, i);
      vehicle_.setSteeringValue(i < 2 ? steer : 0.f, i);
    }
    // Zero substeps makes Bullet take exactly one step of kStep, with no leftover time or
    // interpolation.
    world_.stepSimulation(kStep, 0, kStep);
    ++steps_;
  }

  float metresFromStart() const { return chassis_.getCenterOfMassPosition().distance(start_.getOrigin()); }

 private:
  void BackToStart() {
    chassis_.setCenterOfMassTransform(start_);
    chassis_.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    chassis_.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    vehicle_.resetSuspension();
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btStaticPlaneShape groundShape_{btVector3(0.f, 1.f, 0.f), 0.f};
  btRigidBody ground_{btRigidBody::btRigidBodyConstructionInfo(0.f, nullptr, &groundShape_)};
  btBoxShape chassisShape_{btVector3(0.9f, 0.25f, 2.f)};
  btTransform start_{btQuaternion::getIdentity(), btVector3(0.f, 0.8f, 0.f)};
  btRigidBody chassis_{btRigidBody::btRigidBodyConstructionInfo(1350.f, nullptr, &chassisShape_)};
  btRaycastVehicle::btVehicleTuning tuning_;
  btDefaultVehicleRaycaster raycaster_{&world_};
  btRaycastVehicle vehicle_{tuning_, &chassis_, &raycaster_};
  long steps_ = 0;
};

BareVehicle::BareVehicle() : impl_(std::make_unique<Impl>()) {}
BareVehicle::~BareVehicle() = default;
void BareVehicle::Step() { impl_->Step(); }
float BareVehicle::metresFromStart() const { return impl_->metresFromStart(); }

double BareVehicleSeconds(long steps) {
  BareVehicle car;
  // The clock starts after construction, so the 50 settling steps aren't counted.
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < steps; ++i) car.Step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
