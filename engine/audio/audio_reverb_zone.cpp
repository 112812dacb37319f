/*
 * Turns a listener's distance from the zone into a linear reverb share.
 */
#include "engine/audio/audio_reverb_zone.h"

#include <algorithm>

namespace engine {

float AudioReverbZone::Amount(Vector3 listener) const {
  if (!isActiveAndEnabled() || reverbPreset == AudioReverbPreset::Off) return 0.f;
  const float d = Vector3::Distance(transform()->position(), listener);
  if (d <= minDistance) return 1.f;
  if (d >= maxDistance) return 0.f;
  // The distance lies strictly between the radii here, so the divisor is positive; radii 10 and 15
  // at distance 12 give 0.6.
  return 1.f - (d - minDistance) / (maxDistance - minDistance);
}

}  // namespace engine
