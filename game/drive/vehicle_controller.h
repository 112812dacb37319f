#pragma once
// The car's drive controller and its wheels, with the fields the car build and the formulas set; the
// driving itself comes with the drive scene.

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"

namespace engine {
class Material;
}

namespace game {

// One wheel of the car: camber, brake caliper and the collider it drives through.
class VehicleWheel : public engine::MonoBehaviour {
 public:
  float camber = 0.f;  // degrees
  engine::WeakRef<engine::GameObject> caliper;
  bool caliperLeft = false;  // a left-side wheel: its caliper is mirrored
  bool uc = false;           // the caliper follows the wheel

  // The collider on the wheel's own object, or nullptr.
  engine::WheelCollider* wheelCollider() const { return GetComponent<engine::WheelCollider>(); }
};

// Which wheels the engine drives.
enum class WheelType { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };

// The car's drive controller.
class VehicleController : public engine::MonoBehaviour {
 public:
  // Performance, set by the car build from the formulas.
  float engineTorque = 0.f;
  float maxspeed = 0.f;
  float cacheMaxSpeed = 0.f;
  float nitroMaxSpeed = 0.f;
  float nitroMaxEngine = 0.f;
  float gearShiftingDelay = 0.f;  // seconds
  float steerHelperLinearVelStrength = 0.f;
  float steerHelperAngularVelStrength = 0.f;
  float tractionHelperStrength = 0.f;
  float turboLevelMultiplier = 0.f;
  float brakeTorque = 0.f;
  bool useTurbo = false;
  bool useNOS = false;
  float maxEngineSoundPitch = 1.f;
  float maxEngineSoundVolume = 1.f;
  WheelType wheelTypeChoise = WheelType::FWD;

  // The dust thrown up off the road, set by the car build.
  engine::WeakRef<engine::GameObject> defaultOffroadParticle;
  engine::WeakRef<engine::ParticleSystem> defaultOffroadParticleSystem;
  engine::ParticleSystem::EmissionModule offroadEmission;
  engine::ParticleSystem::MainModule offroadMain;
  engine::Material* defaultParticleMaterial = nullptr;

  // State the game's operations read and set.
  bool repairNow = false;  // a repair request: the controller restores its damaged body
  float NoS = 0.f;         // nitro left
  int direction = 0;       // 1 forward, -1 reverse, 0 standing
  engine::WeakRef<engine::GameObject> chassis;
  engine::WeakRef<VehicleWheel> FrontLeftWheelCollider;
  engine::WeakRef<VehicleWheel> FrontRightWheelCollider;
  engine::WeakRef<VehicleWheel> RearLeftWheelCollider;
  engine::WeakRef<VehicleWheel> RearRightWheelCollider;
};

}  // namespace game
