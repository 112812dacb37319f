/*
 * Gives each wheel its grip and shows its drift particles. The curves the scene set are taken once
 * and kept as the way back from drift mode. SetProperBehaviourSettings chooses the shape of the
 * curves, and every physics step then works out their stiffness, and in drift mode their values,
 * in the member curves before copying them to the physics wheel. A change made directly to the
 * physics wheel's curves is therefore overwritten at the next step. The wheels also share the
 * car's sandValue, to which each adds its own part.
 */
#include "game/drive/vehicle_wheel.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "game/drive/menu_controller.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/the_manager.h"

namespace game {

engine::WheelCollider* VehicleWheel::wheelCollider() const {
  if (!collider_) collider_ = GetComponent<engine::WheelCollider>();
  return collider_.get();
}

VehicleController* VehicleWheel::car() const { return GetComponentInParent<VehicleController>(true); }

bool VehicleWheel::isFront() const {
  VehicleController* c = car();
  return c && (c->FrontLeftWheelCollider == this || c->FrontRightWheelCollider == this);
}

void VehicleWheel::Awake() { TakeStartValues(); }

// Runs from Awake and again from SetProperBehaviourSettings, so the start values are taken first
// whichever comes first. The flag is needed because a second reading could take drift curves for
// the start values. Without a physics wheel the flag stays unset and a later call tries again.
void VehicleWheel::TakeStartValues() {
  if (startTaken_) return;
  engine::WheelCollider* wheel = wheelCollider();
  if (!wheel) return;
  startTaken_ = true;
  forwardFrictionCurve = startForwardFrictionCurve = wheel->forwardFriction;
  sidewaysFrictionCurve = startSidewaysFrictionCurve = wheel->sidewaysFriction;
  startForceAppPointDistance = wheel->forceAppPointDistance;
  defaultOrgForwardStiffnes = orgForwardStiffness = wheel->forwardFriction.stiffness;
}

void VehicleWheel::SetProperBehaviourSettings() {
  TakeStartValues();
  engine::WheelCollider* wheel = wheelCollider();
  if (!wheel) return;
  if (TheManager::driftMode) {
    // The order is extremum slip and value, asymptote slip and value, then stiffness. Stiffness is
    // carried over because it belongs to ground and tyre, not to the drift mode.
    forwardFrictionCurve = {0.25f, 1.f, 0.8f, 0.5f, forwardFrictionCurve.stiffness};
    sidewaysFrictionCurve = {0.4f, 1.f, 0.5f, 0.75f, sidewaysFrictionCurve.stiffness};
    wheel->forceAppPointDistance = engine::Mathf::Clamp(wheel->forceAppPointDistance, 0.1f, 1.f);
  } else {
    forwardFrictionCurve = startForwardFrictionCurve;
    sidewaysFrictionCurve = startSidewaysFrictionCurve;
    wheel->forceAppPointDistance = startForceAppPointDistance;
  }
  wheel->forwardFriction = forwardFrictionCurve;
  wheel->sidewaysFriction = sidewaysFrictionCurve;
}

void VehicleWheel::Update() {
  waitTime -= engine::Time::deltaTime();
  // The timer keeps falling below zero, so ap makes the switch-off happen once per showing instead
  // of every frame.
  if (waitTime < 0.f && ap) {
    for (auto& particle : wheelParticles)
      if (engine::GameObject* go = particle.get()) go->SetActive(false);
    ap = false;
  }
  if (!uc) return;
  engine::WheelCollider* wheel = wheelCollider();
  if (engine::GameObject* c = caliper.get(); c && wheel)
    c->transform()->set_localEulerAngles({0.f, wheel->steerAngle, 0.f});
}

void VehicleWheel::FixedUpdate() {
  VehicleController* c = car();
  engine::WheelCollider* wheel = wheelCollider();
  if (!c || !wheel || !c->isActiveAndEnabled()) return;
  // Both ends are excluded: with a default of 1.5, a speed of 20 gives 1, while 16 or 40 gives
  // 1.5.
  orgForwardStiffness = c->speed > 16.f && c->speed < 34.f ? 1.f : defaultOrgForwardStiffnes;
  Frictions(*c, *wheel);
}

void VehicleWheel::Frictions(VehicleController& c, engine::WheelCollider& wheel) {
  if (TheManager::menu) return;
  engine::WheelHit hit;
  const bool grounded = wheel.GetGroundHit(hit);
  MenuController* menu = TheManager::menuController.get();
  const engine::PhysicMaterial* dirt = menu ? menu->dirtRoadMaterial : nullptr;
  const bool onDirt = grounded && dirt && hit.surface == dirt;
  // Acts only when the wheel enters or leaves the dirt; adding at every step would let sandValue
  // grow without end. A wheel in the air counts as off the dirt, and four wheels on it add up to
  // 1.
  if (onDirt && !sandSet) {
    c.sandValue += 0.25f;
    c.onSand = true;
    sandSet = true;
  } else if (!onDirt && sandSet) {
    c.sandValue -= 0.25f;
    sandSet = false;
  }
  wheelSlipAmountForward = grounded ? hit.forwardSlip : 0.f;
  wheelSlipAmountSideways = grounded ? hit.sidewaysSlip : 0.f;

  // The default ground's stiffness is 1 along and across the wheel; a worn tyre takes its share off.
  forwardFrictionCurve.stiffness = orgForwardStiffness * tyreForwardStiffness;
  sidewaysFrictionCurve.stiffness = tractionHelpedSidewaysStiffness * tyreSidewaysStiffness;
  // Has to stand between setting the stiffness and handing over the curves: it multiplies the
  // fresh stiffness, and its results reach the physics wheel only through the two lines below.
  if (TheManager::driftMode) DriftAdaptation(wheel);
  wheel.forwardFriction = forwardFrictionCurve;
  wheel.sidewaysFriction = sidewaysFrictionCurve;

  if ((TheManager::driftMode || TheManager::driftExtremeMode) && grounded) {
    // Signs are dropped so that opposite slips cannot cancel out: -0.15 and 0.12 make 0.27, just
    // over the default limit of 0.25.
    const float slip = std::fabs(hit.sidewaysSlip) + std::fabs(hit.forwardSlip);
    if (slip > groundSlip && !TheManager::burnedTires) {
      for (auto& particle : wheelParticles)
        if (engine::GameObject* go = particle.get()) go->SetActive(true);
      // Each slipping step starts the second anew, so the particles go off one second after the
      // last slip.
      waitTime = 1.f;
      ap = true;
    }
  }
}

// Lowers the grip as the wheel slides sideways faster. In the air, or without a body, the sideways
// speed counts as 0 and the wheel keeps its full values.
void VehicleWheel::DriftAdaptation(engine::WheelCollider& wheel) {
  float sideways = 0.f;
  engine::WheelHit hit;
  if (engine::Rigidbody* body = wheel.attachedRigidbody(); body && wheel.GetGroundHit(hit))
    sideways = engine::Vector3::Dot(body->GetPointVelocity(hit.point), hit.sidewaysDir);
  // Squared, so left and right slides count alike. At a sideways speed of 5, s is 0.25 and the
  // sideways extremum falls to 0.75; at 10, s is 1 and the values rest on their lower limits.
  const float s = sideways * sideways / 100.f;
  const bool front = isFront();
  const float forwardLow = front ? 0.1f : 0.75f;
  const float sidewaysLow = front ? 0.5f : 0.45f;
  forwardFrictionCurve.extremumValue = engine::Mathf::Clamp(1.f - s, forwardLow, maxForwardStiffness);
  // The min field is the upper limit here, because the asymptote starts at 0.75. With the defaults
  // a rear wheel has 0.75 at both ends and stays there, while a front wheel falls to 0.625 at a
  // sideways speed of 5.
  forwardFrictionCurve.asymptoteValue = engine::Mathf::Clamp(0.75f - 0.5f * s, forwardLow, minForwardStiffness);
  sidewaysFrictionCurve.extremumValue = engine::Mathf::Clamp(1.f - s, sidewaysLow, maxSidewaysStiffness);
  sidewaysFrictionCurve.asymptoteValue = engine::Mathf::Clamp(0.75f - 0.5f * s, sidewaysLow, minSidewaysStiffness);
  if (!front) sidewaysFrictionCurve.stiffness *= 0.5f;
}

}  // namespace game
