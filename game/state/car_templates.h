#pragma once
// Plain car templates for the catalogue's cars and the shared templates the car build creates, so a
// drive-scene build runs end to end until the real car models exist.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/wheel_collider.h"

namespace game {

// The geometry of a plain car: a body with four wheels and calipers, light groups, camera anchors,
// a shadow projector and the part anchors the build looks for.
struct PlainCarLayout {
  float frontWheelX = 0.8f;  // right-hand wheels; the left-hand ones mirror them
  float rearWheelX = 0.82f;
  float wheelY = 0.35f;
  float frontWheelZ = 1.35f;
  float rearWheelZ = -1.3f;
  float wheelRadius = 0.34f;
  float suspensionDistance = 0.2f;
  // Stiff enough to hold the car within the short travel the stored suspension height gives.
  engine::JointSpring suspensionSpring{90000.f, 6000.f, 0.f};
  // The body box, above the chassis, and the height the car turns about.
  engine::Vector3 bodySize{1.8f, 0.9f, 4.2f};
  float centerOfMassY = 0.3f;
  int brakeLights = 2;
  int headLights = 2;
  float shadowSize = 2.5f;
  bool updateEnginePitch = false;
  std::vector<float> enginePitch;
};

// The layer of the player's car body, named "Vehicle": world pickups count only what is on it.
inline constexpr int kVehicleLayer = 8;

// Registers "CarTemplates/<carId>_Car" and the car's display shadow "CarShadows/<carId>".
void RegisterPlainCarTemplate(const std::string& carId, const PlainCarLayout& layout = {});
// Registers "VehicleCamera", the "Misc/..." effect templates and "Events/EventsParent".
void RegisterSharedCarTemplates();
// Both, for every car of the catalogue, with the catalogue's stock wheel positions; and empty rim and
// tyre models for the catalogue's rim templates and its cars' stock tyres.
void RegisterCarTemplates();

}  // namespace game
