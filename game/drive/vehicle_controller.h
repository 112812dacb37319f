#pragma once
// The player's car: a drive controller over four physics wheels (engine torque, gearbox, brakes and
// steering) with what the game changes in it: drift tuning, the menu freeze, nitro and turbo speeds,
// off-road drag, airborne stabilisation, the crash report, saved body damage and gear-linked lights.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/json/json_fields.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "game/drive/vehicle_wheel.h"

namespace engine {
class Material;
class MeshFilter;
class Rigidbody;
}  // namespace engine

namespace tarn {
class PlayAudioChannelSO;
}

namespace game {

// Which wheels the engine drives.
enum class WheelType { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };

// One vertex of a saved body mesh.
struct DamageVertex {
  float x = 0.f, y = 0.f, z = 0.f;
  TARN_JSON_FIELDS(x, y, z)
};

// The saved form of one deformable mesh: its vertices.
struct DamageData {
  std::vector<DamageVertex> vt;
  TARN_JSON_FIELDS(vt)
};

// Reports a sudden loss of horizontal speed once, then waits for the car to recover before it can
// report again.
struct CrashDetector {
  static constexpr float kCrashDrop = -5.f;
  static constexpr float kRearm = -4.f;
  float lastVelocity = 0.f;
  float acceleration = 0.f;  // change of horizontal speed in the last step
  bool slowed = true;        // armed

  // One physics step with this horizontal speed; answers the crash's magnitude, or 0.
  float Step(float horizontalSpeed);
};

// The car's drive controller.
class VehicleController : public engine::MonoBehaviour {
 public:
  // Inputs, written by the game's controls every frame.
  float gasInput = 0.f;
  float brakeInput = 0.f;
  float steerInput = 0.f;
  float handbrakeInput = 0.f;
  float boostInput = 1.f;
  bool canControl = true;

  // Below this speed (about 0.1 km/h) the car reads as standing still.
  static constexpr float kRestSpeed = 0.1f;

  // Read by the game.
  float speed = 0.f;  // 4 x |velocity|; exactly 0 below kRestSpeed
  int direction = 1;  // 1 forward, -1 reverse
  int currentGear = 0;
  int totalGears = 6;
  bool changingGear = false;
  bool driftingNow = false;
  float NoS = 0.f;  // nitro left in the tank
  engine::WeakRef<engine::Rigidbody> rigid;
  engine::WeakRef<engine::GameObject> chassis;
  engine::WeakRef<VehicleWheel> FrontLeftWheelCollider;
  engine::WeakRef<VehicleWheel> FrontRightWheelCollider;
  engine::WeakRef<VehicleWheel> RearLeftWheelCollider;
  engine::WeakRef<VehicleWheel> RearRightWheelCollider;
  engine::WeakRef<engine::Transform> RearLeftWheelTransform;
  engine::WeakRef<engine::Transform> RearRightWheelTransform;
  bool sleepingRigid = false;
  float maxEngineSoundPitch = 1.f;
  float maxEngineSoundVolume = 1.f;
  const tarn::PlayAudioChannelSO* boxImpactSound = nullptr;  // a breakable box hit
  WheelType wheelTypeChoise = WheelType::FWD;

  // Performance, set by the car build from the formulas.
  float engineTorque = 0.f;
  float maxspeed = 0.f;
  float cacheMaxSpeed = 0.f;
  float nitroMaxSpeed = 0.f;
  float nitroMaxEngine = 0.f;
  float brakeTorque = 0.f;
  float gearShiftingDelay = 0.f;  // seconds
  float turboLevelMultiplier = 0.f;
  bool useTurbo = false;
  bool useNOS = false;
  float steerHelperLinearVelStrength = 0.f;
  float steerHelperAngularVelStrength = 0.f;
  float tractionHelperStrength = 0.f;
  bool ABS = true;
  bool TCS = true;
  bool ESP = true;
  bool steeringHelper = true;
  bool tractionHelper = true;
  float defaultEngineTorque = 0.f;
  float driftEngineTorque = 0.f;
  float mileMultiplier = 1.f;

  // Steering and roll, tuned for drifting when the car starts in drift mode.
  float orgSteerAngle = 40.f;
  float steerAngle = 40.f;
  float highspeedsteerAngle = 55.f;
  float highspeedsteerAngleAtspeed = 360.f;
  float antiRollFrontHorizontal = 1000.f;
  float antiRollRearHorizontal = 1000.f;

  // Engine.
  float minEngineRPM = 1000.f;
  float maxEngineRPM = 7000.f;
  float engineRPM = 0.f;
  bool engineRunning = true;
  float fuelInput = 1.f;
  bool useRevLimiter = true;
  bool cutGas = false;

  // Damage.
  std::string carId;
  bool useDamage = true;
  std::vector<engine::WeakRef<engine::MeshFilter>> deformableMeshFilters;
  engine::WeakRef<engine::GameObject> mainBody;
  bool repaired = true;
  bool repairNow = false;
  float minimumCollisionForce = 5.f;

  // Off-road and dirt road.
  float offroadValue = 0.f;
  float sandValue = 0.f;
  bool onSand = false;
  float currentLightStrenght = 0.7f;
  engine::WeakRef<engine::GameObject> offroadDefaultParticleObject;
  engine::WeakRef<engine::GameObject> defaultOffroadParticle;
  engine::WeakRef<engine::ParticleSystem> defaultOffroadParticleSystem;
  engine::ParticleSystem::EmissionModule offroadEmission;
  engine::ParticleSystem::MainModule offroadMain;
  engine::Material* defaultParticleMaterial = nullptr;
  engine::Color offroadParticleColor;  // the start colour last given to the dust
  engine::Color skidColor{0.f, 0.f, 0.f, 1.f};

  // Feel.
  float stability = 0.3f;
  float stabilitySpeed = 1500.f;
  CrashDetector crash;
  float totalTireSlip = 0.f;
  float turboBoost = 0.f;
  float blowTime = 0.f;
  bool nosSet = true;
  engine::WeakRef<engine::GameObject> centerOfMassMarker;

  // Read-only views of the inputs as the drivetrain takes them.
  float _gasInput() const;
  float _brakeInput() const;
  float _boostInput() const;

  void StartEngine();
  void KillEngine();
  // A timed routine on the caller: the shift takes gearShiftingDelay seconds of game time; -1 selects
  // reverse.
  engine::Routine ChangingGear(int gear);
  // Writes every deformable mesh to "{carId}_damageMesh_{i}".
  void SaveBrokenMesh();
  // Applies the saved meshes: each one that parses and matches its mesh's vertex count; a bad one is
  // ignored and its key cleared.
  void LoadBrokenMesh();
  // The deformation of an impact: dents the body and buzzes the device.
  void OnImpact(float impact);
  // The damage key of mesh i.
  std::string DamageKey(std::size_t i) const;

  // The wheels in the order front left, front right, rear left, rear right (null when missing).
  std::array<VehicleWheel*, 4> wheels() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void DriveWheels();
  void AutomaticGearbox();
  void RevLimiter();
  void Turbo();
  void NitroEffects();
  void Offroad();
  void Airborne();
  void RepairBody();

  std::vector<std::vector<engine::Vector3>> originalVertices_;
  bool gearRoutineRunning_ = false;
};

}  // namespace game
