/*
 * Turns the inputs into torque, braking and steering for four wheels, and keeps the gear, nitro
 * and body damage state around them. FixedUpdate depends on its order: speed and the crash check
 * come first, then the torque and top speed for this step, then the gearbox and rev limiter, whose
 * results DriveWheels reads. The drivetrain takes the pedals through _gasInput and _brakeInput,
 * which swap them in reverse, while the gearbox reads the raw pedals to decide on a change of
 * direction. Damage works on mesh vertices: Start records the whole shape before applying saved
 * dents, collisions add new ones, and Update restores the recorded shape when repairNow is set.
 */
#include "game/drive/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/text/rounding.h"
#include "framework/common/json_tool.h"
#include "game/drive/car_collision.h"
#include "game/drive/menu_controller.h"
#include "game/drive/nos.h"
#include "game/drive/vehicle_camera.h"
#include "game/state/the_manager.h"
#include "platform/android/vibrator.h"

namespace game {

namespace {

using engine::Mathf;
using engine::Vector3;

// Torque at the wheels per unit of engine torque, by gear, and the final drive.
constexpr float kGearRatios[] = {3.0f, 2.2f, 1.75f, 1.45f, 1.25f, 1.1f, 1.f, 0.95f};
constexpr float kFinalDrive = 6.f;
// Awake limits totalGears to the length of the ratio table, so adding a ratio is enough to allow
// another gear.
constexpr int kMaxGears = static_cast<int>(std::size(kGearRatios));
// Below this speed a car held on the brake goes into reverse, and one in reverse on the gas forward.
constexpr float kReverseSwitchSpeed = 5.f;
// Serves both as the speed at which reverse drive stops and as the scale of the engine speed in
// reverse.
constexpr float kReverseMaxSpeed = 40.f;
// Since _boostInput stops at 3, a tank of 53 lasts two seconds of steady boost.
constexpr float kNitroBurnPerSecond = 25.f;

// Leaves the vertical part out, so that landing from a jump does not by itself count as a crash.
float HorizontalSpeed(Vector3 v) { return Vector3(v.x, 0.f, v.z).magnitude(); }

// The springs of a parked car never quite stop settling; below the rest speed it stands still.
float SpeedOf(const engine::Rigidbody& body) {
  // The scale is 4 per unit of velocity, not the 3.6 of km/h: a velocity of 10 reads as 40. The
  // speed limits and gear thresholds in this class use this scale.
  const float speed = 4.f * body.velocity().magnitude();
  return speed < VehicleController::kRestSpeed ? 0.f : speed;
}

}  // namespace

// Works on the change per step, not per second, so its thresholds depend on the physics step
// length. From 20 to 12 is -8, which reports 8 and disarms; a further drop from 12 to 6 stays
// silent, and the first step with a change above -4 arms it again.
float CrashDetector::Step(float horizontalSpeed) {
  acceleration = horizontalSpeed - lastVelocity;
  lastVelocity = horizontalSpeed;
  if (slowed && acceleration < kCrashDrop) {
    slowed = false;
    return std::fabs(acceleration);
  }
  if (acceleration > kRearm) slowed = true;
  return 0.f;
}

std::array<VehicleWheel*, 4> VehicleController::wheels() const {
  return {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(), RearLeftWheelCollider.get(),
          RearRightWheelCollider.get()};
}

// The gas the drivetrain gets: none with little fuel, during a gear change or while the rev
// limiter cuts. In reverse the brake pedal is the gas, and _brakeInput swaps the other way.
float VehicleController::_gasInput() const {
  if (fuelInput <= 0.25f || changingGear || cutGas) return 0.f;
  return direction == 1 ? Mathf::Clamp01(gasInput) : Mathf::Clamp01(brakeInput);
}

float VehicleController::_brakeInput() const {
  if (cutGas) return 0.f;
  return direction == 1 ? Mathf::Clamp01(brakeInput) : Mathf::Clamp01(gasInput);
}

// A result of 1 means no boost. Because it tests _gasInput, a gear change or a rev cut also
// interrupts the nitro, and the last 3 units of the tank are never burnt.
float VehicleController::_boostInput() const {
  return useNOS && NoS > 3.f && _gasInput() >= 0.5f ? boostInput : 1.f;
}

void VehicleController::StartEngine() {
  engineRunning = true;
  fuelInput = 1.f;
}

// Zero fuel is what takes the drive away, since _gasInput gives nothing at 0.25 or below.
void VehicleController::KillEngine() {
  engineRunning = false;
  fuelInput = 0.f;
}

void VehicleController::Awake() {
  currentLightStrenght = 0.7f;
  crash.slowed = true;
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
  if (engine::Rigidbody* body = rigid.get()) body->drag = TheManager::defaultRigidDrag;
  // totalGears is a divisor in the gearbox and rev limiter, so it must be at least 1.
  totalGears = std::clamp(totalGears, 1, kMaxGears);
  if (TheManager::driftMode) {
    highspeedsteerAngle = Mathf::Clamp(highspeedsteerAngle, 40.f, 50.f);
    // Drift tuning raises weak values and keeps strong ones: 1500 becomes 2000, while 2600 stays.
    // It has to happen before Start, which records engineTorque as the value that FixedUpdate
    // restores.
    engineTorque = std::max(engineTorque, 2000.f);
    highspeedsteerAngleAtspeed =
        highspeedsteerAngleAtspeed < 100.f ? 100.f : std::min(highspeedsteerAngleAtspeed, maxspeed);
    antiRollFrontHorizontal = std::max(antiRollFrontHorizontal, 2500.f);
    antiRollRearHorizontal = std::max(antiRollRearHorizontal, 2500.f);
    tractionHelperStrength = Mathf::Clamp(tractionHelperStrength, 0.5f, 1.f);
    gearShiftingDelay = Mathf::Clamp(gearShiftingDelay, 0.f, 0.15f);
    ABS = TCS = ESP = steeringHelper = false;
    tractionHelper = true;
  }
}

void VehicleController::Start() {
  defaultEngineTorque = engineTorque;
  driftEngineTorque = 1.3f * engineTorque;
  steerAngle = orgSteerAngle;
  // Relies on carId and the mesh list or main body being set by now, since the saved damage is
  // looked up by them.
  if (useDamage) LoadBrokenMesh();
}

void VehicleController::Update() {
  engine::Rigidbody* body = rigid.get();
  if (body) speed = SpeedOf(*body);
  // Extra braking that grows with speed: at 100 it pushes back with 1000. It is limited to forward
  // gear because in reverse the same push would speed the car up.
  if (body && _brakeInput() > 0.5f && direction == 1) body->AddRelativeForce({0.f, 0.f, -10.f * speed});
  blowTime += engine::Time::deltaTime();
  // The controls write the inputs every frame, so they are overridden every frame too: no gas, and
  // the handbrake held.
  if (!canControl) {
    gasInput = 0.f;
    brakeInput = 0.f;
    handbrakeInput = 1.f;
    boostInput = 1.f;
  }
  if (repairNow) RepairBody();

  const float dt = engine::Time::deltaTime();
  // On the gas above 22% of top speed the steering limits tighten gradually, and otherwise they
  // relax at the same rates, so the steering never jumps when the pedal changes.
  if (gasInput > 0.f && speed > 0.22f * cacheMaxSpeed) {
    highspeedsteerAngle = std::max(25.f, highspeedsteerAngle - 55.f * dt);
    highspeedsteerAngleAtspeed = std::max(75.f, highspeedsteerAngleAtspeed - 360.f * dt);
  } else {
    highspeedsteerAngle = std::min(55.f, highspeedsteerAngle + 55.f * dt);
    highspeedsteerAngleAtspeed = std::min(360.f, highspeedsteerAngleAtspeed + 360.f * dt);
  }
  // With a base angle of 40 and speed 60, the relaxed limits (55 at 360) give 42.5 degrees, and
  // the tightened ones (25 at 75) give 28.
  steerAngle = Mathf::Lerp(orgSteerAngle, highspeedsteerAngle, speed / highspeedsteerAngleAtspeed);
}

void VehicleController::FixedUpdate() {
  if (TheManager::menu) return;
  engine::Rigidbody* body = rigid.get();
  if (!body) return;
  // Taken again here because physics steps and frames do not run in step, and the gearbox and
  // limiter need the speed of this one.
  speed = SpeedOf(*body);
  const float dt = engine::Time::fixedDeltaTime();

  // Step must run exactly once per physics step, with or without a menu controller, as it also
  // updates the acceleration the camera reads.
  if (const float impact = crash.Step(HorizontalSpeed(body->velocity())); impact > 0.f)
    if (MenuController* menu = TheManager::menuController.get()) menu->CrashedCar(impact);

  totalTireSlip = 0.f;
  if (VehicleWheel* rearLeft = RearLeftWheelCollider.get())
    if (engine::WheelCollider* wheel = rearLeft->wheelCollider()) {
      engine::WheelHit hit;
      if (wheel->GetGroundHit(hit)) totalTireSlip = std::fabs(hit.sidewaysSlip) + std::fabs(hit.forwardSlip);
    }

  Offroad();
  Airborne();

  if (driftingNow && speed < 35.f) engineTorque = driftEngineTorque;
  // Both values are written on every step, so the nitro figures end with the boost. To change the
  // car's normal torque or top speed for good, change defaultEngineTorque or cacheMaxSpeed; a
  // value written straight to engineTorque or maxspeed is replaced here.
  if (TheManager::boosting) {
    engineTorque = nitroMaxEngine;
    maxspeed = nitroMaxSpeed;
  } else {
    engineTorque = defaultEngineTorque;
    maxspeed = cacheMaxSpeed;
  }

  if (canControl) AutomaticGearbox();
  RevLimiter();
  DriveWheels();
  if (useTurbo) Turbo();
  NitroEffects();
  // Burnt after DriveWheels, so this step's push still goes by the tank as it stood.
  if (_boostInput() > 1.5f) NoS = std::max(0.f, NoS - kNitroBurnPerSecond * dt);

  if (TheManager::driftMode) {
    VehicleWheel* rearLeft = RearLeftWheelCollider.get();
    engine::WheelCollider* wheel = rearLeft ? rearLeft->wheelCollider() : nullptr;
    // Drift help needs the rear left wheel on the ground, or the car could be steered in the air.
    // Acceleration mode leaves mass out: full lock at speed 60 adds 2 units forward for a light or
    // a heavy car alike.
    if (wheel && wheel->isGrounded()) {
      body->AddRelativeTorque({0.f, steerInput * _gasInput() * 1.15f, 0.f}, engine::ForceMode::Acceleration);
      body->AddRelativeForce({0.f, 0.f, std::fabs(steerInput) * speed / 30.f}, engine::ForceMode::Acceleration);
    }
  }
  if (engine::GameObject* marker = centerOfMassMarker.get()) {
    // Set only when it moves: the world rebuilds the body's mass frame on a change.
    const Vector3 local = transform()->InverseTransformPoint(marker->transform()->position());
    // Compares squared distance, so 1e-8 stands for a move of 0.0001 units.
    if ((local - body->centerOfMass).sqrMagnitude() > 1e-8f) body->centerOfMass = local;
  }
}

void VehicleController::Offroad() {
  engine::Rigidbody* body = rigid.get();
  engine::AudioSource* sound = TheManager::offroadAudioSource.get();
  if (offroadValue > 0.f || sandValue > 0.f) {
    // An ability of 0 counts as 1, which avoids a division by zero. An offroadValue of 2 adds 0.4
    // drag at ability 1 and 0.2 at ability 2; sand alone adds none.
    const float ability = TheManager::currentOffroadAbility != 0.f ? TheManager::currentOffroadAbility : 1.f;
    body->drag = TheManager::defaultRigidDrag + (offroadValue / 5.f) / ability;
    if (sound) sound->gameObject()->SetActive(true);
    skidColor = {1.f, 0.5f, 0.f, 1.f};
  } else {
    body->drag = TheManager::defaultRigidDrag;
    if (sound) sound->gameObject()->SetActive(false);
    skidColor = {0.f, 0.f, 0.f, 1.f};
  }
  if (engine::Material* skid = TheManager::skidMat) skid->set_color(skidColor);
  const float l = currentLightStrenght;
  // Dust appears on sand only. The light strength darkens its colour, and sandValue sets how
  // opaque it is.
  if (sandValue > 0.f) {
    offroadParticleColor = {l, 0.7f * l, 0.5f * l, Mathf::Clamp01(l * sandValue)};
    offroadMain.set_startColor(offroadParticleColor);
    offroadEmission.set_enabled(true);
  } else {
    offroadEmission.set_enabled(false);
  }
}

void VehicleController::Airborne() {
  CarCollision* ground = TheManager::carCollision.get();
  // Without a CarCollision the car counts as grounded and gets no stabilising.
  if (!ground || ground->grounded) return;
  engine::Rigidbody* body = rigid.get();
  const Vector3 w = body->angularVelocity();
  // Predicts where the car's up axis will point if it keeps turning, then twists it towards world
  // up. The torque is zero for a level car and grows as it leans; with no rotation there is no
  // axis to turn about, so the current up axis is used.
  const float turnDegrees = w.magnitude() * Mathf::Rad2Deg * stability / stabilitySpeed;
  const Vector3 predictedUp =
      w.magnitude() > 0.f ? engine::Quaternion::AngleAxis(turnDegrees, w) * transform()->up() : transform()->up();
  body->AddTorque(Vector3::Cross(predictedUp, Vector3::up()) * stabilitySpeed);
  // Pushes along the car's own down axis, so a tilted car is not pushed straight down. With
  // gravity at -9.81 the force is 5886.
  if (!TheManager::dontApplyDownforce)
    body->AddRelativeForce({0.f, 600.f * engine::Physics::gravity().y, 0.f});
}

void VehicleController::AutomaticGearbox() {
  // One shift at a time: a second routine would overwrite the gear and direction chosen by the
  // first.
  if (changingGear) return;
  // The gears span the car's own top speed; nitro lets the top gear pull on past it.
  const float top = std::max(cacheMaxSpeed, 1.f);
  if (direction == 1) {
    if (brakeInput > 0.1f && gasInput <= 0.1f && speed < kReverseSwitchSpeed) {
      StartCoroutine(ChangingGear(-1));
      return;
    }
    // With a top speed of 180 and six gears, gear index 2 covers 60 to 90: it shifts up above 85.5
    // and down below 48. Index 3 only drops back below 72, and that gap keeps the box from hopping
    // between two gears.
    const float gearTop = top * static_cast<float>(currentGear + 1) / static_cast<float>(totalGears);
    const float gearLow = top * static_cast<float>(currentGear) / static_cast<float>(totalGears);
    if (currentGear < totalGears - 1 && speed > 0.95f * gearTop && _gasInput() > 0.f) {
      StartCoroutine(ChangingGear(currentGear + 1));
    } else if (currentGear > 0 && speed < 0.8f * gearLow) {
      StartCoroutine(ChangingGear(currentGear - 1));
    }
  } else if (gasInput > 0.1f && speed < kReverseSwitchSpeed) {
    StartCoroutine(ChangingGear(0));
  }
}

void VehicleController::RevLimiter() {
  const float top = std::max(cacheMaxSpeed, 1.f);
  const float gearTop = top * static_cast<float>(currentGear + 1) / static_cast<float>(totalGears);
  // Engine speed follows from road speed, not from the wheels: at 45 in a gear that tops out at
  // 90, a range of 1000 to 7000 gives 4000. Reverse reaches the same 4000 at speed 20.
  engineRPM = direction == 1 ? minEngineRPM + (maxEngineRPM - minEngineRPM) * speed / gearTop
                             : minEngineRPM + (maxEngineRPM - minEngineRPM) * speed / kReverseMaxSpeed;
  // Cutting and restoring at different points stops the gas from flickering: with a maximum of
  // 7000 it cuts at 7700 and returns below 7000, and in between the last state holds. Pressing
  // nitro lifts the cut.
  if (!useRevLimiter || NOS::pressed) {
    cutGas = false;
  } else if (engineRPM >= 1.1f * maxEngineRPM) {
    cutGas = true;
  } else if (engineRPM < maxEngineRPM) {
    cutGas = false;
  }
}

void VehicleController::DriveWheels() {
  const std::array<VehicleWheel*, 4> all = wheels();
  // Follows the order of wheels(): front pair, then rear pair. BIASED drives all four with equal
  // shares, just like AWD.
  const bool driven[4] = {wheelTypeChoise != WheelType::RWD, wheelTypeChoise != WheelType::RWD,
                          wheelTypeChoise != WheelType::FWD, wheelTypeChoise != WheelType::FWD};
  const int drivenCount = wheelTypeChoise == WheelType::FWD || wheelTypeChoise == WheelType::RWD ? 2 : 4;
  const float limit = direction == 1 ? maxspeed : kReverseMaxSpeed;
  // At the limit the drive stops but nothing brakes, so a car that is already faster coasts down.
  const float gas = canControl && speed < limit ? _gasInput() : 0.f;
  const float ratio = direction == 1 ? kGearRatios[std::clamp(currentGear, 0, kMaxGears - 1)] : kGearRatios[0];
  // An engine torque of 1000 in first gear at full gas gives 1000 * 3 * 6 / 2 = 9000 for each of
  // two driven wheels, or 4500 for each of four; in reverse the sign is negative.
  const float wheelTorque = engineTorque * gas * ratio * kFinalDrive * static_cast<float>(direction) /
                            static_cast<float>(drivenCount);
  const float brake = brakeTorque * _brakeInput();
  float roadForce = 0.f;  // what the driven wheels on the ground push with, along the car
  for (int i = 0; i < 4; ++i) {
    VehicleWheel* w = all[static_cast<std::size_t>(i)];
    engine::WheelCollider* wheel = w ? w->wheelCollider() : nullptr;
    if (!wheel) continue;
    float torque = driven[i] ? wheelTorque : 0.f;
    engine::WheelHit hit;
    const bool grounded = wheel->GetGroundHit(hit);
    // Traction control keeps the torque within what the tyre can put down; ABS eases a locking brake.
    if (TCS && grounded) {
      const float grip = hit.force * wheel->forwardFriction.extremumValue * wheel->forwardFriction.stiffness *
                         wheel->radius;
      torque = Mathf::Clamp(torque, -grip, grip);
      // Slip is measured in the direction of the drive, so reverse is handled alike. With a peak
      // of 0.4, a slip of 0.6 halves the torque and 0.8 removes it; the floor of 0.05 keeps the
      // division valid.
      const float slip = torque >= 0.f ? hit.forwardSlip : -hit.forwardSlip;
      const float peak = std::max(wheel->forwardFriction.extremumSlip, 0.05f);
      if (slip > peak) torque *= Mathf::Clamp01(1.f - (slip - peak) / peak);
    }
    wheel->motorTorque = torque;
    // Torque over radius is the force at the road. Wheels in the air are left out, so nitro gives
    // no push from them.
    if (grounded && wheel->radius > 0.f) roadForce += torque / wheel->radius;
    float wheelBrake = brake;
    if (ABS && grounded && hit.forwardSlip < -0.35f) wheelBrake *= 0.5f;
    // Applied after ABS and as the stronger of the two brakes, so ABS does not weaken the
    // handbrake. It acts on the rear wheels, with at most half of brakeTorque.
    if (i >= 2 && handbrakeInput > 0.5f) wheelBrake = std::max(wheelBrake, brakeTorque * 0.5f * handbrakeInput);
    wheel->brakeTorque = wheelBrake;
    wheel->steerAngle = i < 2 ? steerAngle * steerInput : 0.f;
  }
  // Burning nitro multiplies the drive by the boost input: the tyres' grip caps what more torque gives,
  // so the extra pull goes to the car itself.
  if (const float boost = _boostInput(); boost > 1.f && roadForce != 0.f)
    if (engine::Rigidbody* body = rigid.get()) body->AddRelativeForce({0.f, 0.f, (boost - 1.f) * roadForce});
  // Judged by the rear left wheel alone; with that wheel in the air the car is not drifting.
  driftingNow = false;
  if (VehicleWheel* rearLeft = RearLeftWheelCollider.get())
    if (engine::WheelCollider* wheel = rearLeft->wheelCollider()) {
      engine::WheelHit hit;
      driftingNow = wheel->GetGroundHit(hit) && std::fabs(hit.sidewaysSlip) > 0.25f;
    }
}

void VehicleController::Turbo() {
  const float dt = engine::Time::fixedDeltaTime();
  const float rpmShare = maxEngineRPM > 0.f ? engineRPM / maxEngineRPM : 0.f;
  // The tenth power keeps the boost low until pedal or revs are nearly full: gas at 0.8 adds only
  // about 3.2 of its 30. Both at full would give 60, hence the clamp.
  const float target = Mathf::Clamp(std::pow(_gasInput(), 10.f) * 30.f + std::pow(rpmShare, 10.f) * 30.f, 0.f, 30.f);
  turboBoost = Mathf::Lerp(turboBoost, target, std::min(1.f, 10.f * dt));
  turboBoost = std::min(turboBoost * std::max(turboLevelMultiplier, 0.f), 99999.f);
  if (turboBoost >= 25.f && blowTime > 5.f) blowTime = 0.f;
}

void VehicleController::NitroEffects() {
  VehicleCamera* camera = TheManager::vehicle_camera();
  if (_boostInput() > 1.5f && _gasInput() >= 0.8f && NoS > 3.f) {
    // nosSet is true while the camera has its normal view limits. ThirdPerson picks its view
    // between these limits, so raising them widens it at any speed.
    if (nosSet) {
      nosSet = false;
      if (camera) {
        camera->TPSMinimumFOV = MenuController::defMinFOV + 7.f;
        camera->TPSMaximumFOV = MenuController::defMaxFOV + 9.f;
      }
    }
  } else if (blowTime > 5.f) {
    blowTime = 0.f;
  }
  if (!(_boostInput() > 1.5f && NoS > 5.f)) {
    if (engine::GameObject* light = TheManager::nosLightEffectParent.get()) light->SetActive(false);
    if (!nosSet) {
      nosSet = true;
      if (camera) {
        camera->TPSMinimumFOV = MenuController::defMinFOV;
        camera->TPSMaximumFOV = MenuController::defMaxFOV;
      }
    }
  }
}

engine::Routine VehicleController::ChangingGear(int gear) {
  // The car may be destroyed during the wait, so after it the routine goes through the weak
  // reference and never through its own members.
  engine::WeakRef<VehicleController> self(this);
  // Until this is cleared, _gasInput gives no gas and the gearbox starts no other shift.
  changingGear = true;
  co_await engine::WaitForSeconds{gearShiftingDelay};
  VehicleController* car = self.get();
  if (!car) co_return;
  if (gear >= 0) {
    car->currentGear = std::clamp(gear, 0, car->totalGears - 1);
    car->direction = 1;
    // Pulling away from reverse happens at low speed, so this switches off the lights that reverse
    // switched on; shifts at higher speed leave them alone.
    if (car->speed < 10.f) {
      TheManager::SetActiveLensFlares(false);
      TheManager::SetBrakeMaterial(TheManager::brakeLightsOnDefaultEmmision);
    }
  } else {
    car->currentGear = 0;
    car->direction = -1;
    TheManager::SetActiveLensFlares(true);
    TheManager::SetBrakeMaterial(1.f);
  }
  car->changingGear = false;
}

// The index is part of the key, so the mesh list must keep its order between saving and loading.
std::string VehicleController::DamageKey(std::size_t i) const { return carId + "_damageMesh_" + std::to_string(i); }

void VehicleController::SaveBrokenMesh() {
  for (std::size_t i = 0; i < deformableMeshFilters.size(); ++i) {
    engine::MeshFilter* filter = deformableMeshFilters[i].get();
    if (!filter || !filter->sharedMesh) continue;
    DamageData data;
    for (const Vector3& v : filter->sharedMesh->vertices) data.vt.push_back({v.x, v.y, v.z});
    engine::PlayerPrefs::SetString(DamageKey(i), tarn::JsonTool::SerializeObject(data));
  }
}

void VehicleController::LoadBrokenMesh() {
  if (deformableMeshFilters.empty())
    if (engine::GameObject* body = mainBody.get())
      for (engine::MeshFilter* filter : body->GetComponentsInChildren<engine::MeshFilter>(true))
        deformableMeshFilters.emplace_back(filter);
  // The whole shape must be recorded before any saved dents are applied, or a repair would restore
  // the dents. A missing mesh gets an empty entry to keep the indices of both lists aligned.
  originalVertices_.clear();
  for (const auto& ref : deformableMeshFilters) {
    engine::MeshFilter* filter = ref.get();
    originalVertices_.push_back(filter && filter->sharedMesh ? filter->sharedMesh->vertices : std::vector<Vector3>{});
  }
  // In this scene the saved dents are not applied, but the recorded shape is there for a repair.
  if (engine::SceneManager::GetActiveScene().name() == "Garage") return;
  for (std::size_t i = 0; i < deformableMeshFilters.size(); ++i) {
    engine::MeshFilter* filter = deformableMeshFilters[i].get();
    const std::string key = DamageKey(i);
    const std::string text = engine::PlayerPrefs::GetString(key, "");
    if (!filter || !filter->sharedMesh || text.empty()) continue;
    std::optional<DamageData> data;
    try {
      data = tarn::JsonTool::DeserializeObject<DamageData>(text);
    } catch (const std::exception&) {
      // Unreadable text then takes the same path as a wrong vertex count: warning, key removed,
      // next mesh.
      data.reset();
    }
    engine::Mesh& mesh = *filter->sharedMesh;
    if (!data || data->vt.size() != mesh.vertices.size()) {
      // Damage saved for another body, or damaged on the way: the body stays whole and the key goes.
      engine::Debug::LogWarning([&] { return "[VehicleController] Ignored the stored body damage " + key; });
      engine::PlayerPrefs::DeleteKey(key);
      continue;
    }
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) mesh.vertices[v] = {data->vt[v].x, data->vt[v].y, data->vt[v].z};
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    repaired = false;
  }
}

void VehicleController::RepairBody() {
  repairNow = false;
  for (std::size_t i = 0; i < deformableMeshFilters.size() && i < originalVertices_.size(); ++i) {
    engine::MeshFilter* filter = deformableMeshFilters[i].get();
    // Restores a mesh only while its vertex count still matches the recorded one, since its
    // triangles refer to vertices by index.
    if (!filter || !filter->sharedMesh || originalVertices_[i].size() != filter->sharedMesh->vertices.size()) continue;
    filter->sharedMesh->vertices = originalVertices_[i];
    filter->sharedMesh->RecalculateNormals();
    filter->sharedMesh->RecalculateBounds();
  }
  // The stored keys are left as they are; SaveBrokenMesh is what writes the repaired shape over
  // them.
  repaired = true;
}

void VehicleController::OnCollisionEnter(const engine::Collision& collision) {
  if (!useDamage || TheManager::menu) return;
  const float impact = collision.relativeVelocity.magnitude();
  if (impact < minimumCollisionForce) return;
  // Dents the body where it was hit: vertices near the contact move inward by a share of the impact.
  if (!collision.contacts.empty()) {
    const engine::ContactPoint& contact = collision.contacts.front();
    for (const auto& ref : deformableMeshFilters) {
      engine::MeshFilter* filter = ref.get();
      if (!filter || !filter->sharedMesh) continue;
      engine::Transform* t = filter->transform();
      // Vertices are in each mesh's own space, so the contact and its normal are converted per
      // mesh; the radius of 0.5 and the dent depth are therefore in local units. An impact of 10
      // moves vertices by 0.05, and from 20 on the depth stays at 0.1.
      const Vector3 local = t->InverseTransformPoint(contact.point);
      const Vector3 push = t->InverseTransformDirection(contact.normal) * std::min(impact * 0.005f, 0.1f);
      for (Vector3& v : filter->sharedMesh->vertices)
        if ((v - local).magnitude() < 0.5f) v += push;
      filter->sharedMesh->RecalculateNormals();
      filter->sharedMesh->RecalculateBounds();
    }
    repaired = false;
  }
  OnImpact(impact);
}

void VehicleController::OnImpact(float impact) {
  // The platform takes amplitudes of 1 to 255 only; a hard hit buzzes at full strength.
  const float raw = impact * 5.f + 25.f;
  // An impact of 10 gives 75, and from 46 on it is 255. The upper limit is tested on the float,
  // before the conversion to an integer.
  const int amplitude = raw >= 255.f ? 255 : std::max(1, engine::text::SaturateToInt(raw));
  // A failing vibrator is only logged, so it cannot break off the collision handling.
  try {
    platform::Vibrator::Current().Vibrate(200, amplitude);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e);
  }
}

}  // namespace game
