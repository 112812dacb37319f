#pragma once
// Reverb zones: spheres in which listeners hear the scene with an echo. Headless, nothing is heard; the
// zone's settings are kept as the scene authored them.

#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {

// The reverb kinds the scene data names; the numbers are stored in scene files.
enum class AudioReverbPreset : std::int32_t { Off = 0, Generic = 1, Room = 2, Hallway = 3, Cave = 4, Arena = 5,
                                              Hangar = 6, City = 7, Mountains = 8, Underwater = 9 };

// A sphere of reverb around its object: full inside minDistance, fading out to maxDistance.
class AudioReverbZone : public Behaviour {
 public:
  float minDistance = 10.f;
  float maxDistance = 15.f;
  AudioReverbPreset reverbPreset = AudioReverbPreset::Generic;

  // How much of the reverb a listener at that world position hears, 0 to 1; none while the zone is off.
  float Amount(Vector3 listener) const;
};

}  // namespace engine
