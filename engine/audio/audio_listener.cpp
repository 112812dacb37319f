/*
 * Holds one master volume and one pause flag for the whole process and works out from them how
 * loud a source is heard. Every accessor goes through State(), so the first use of any of them
 * also registers the reset.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/statics.h"

namespace engine {
namespace {

struct ListenerState {
  float volume = 1.f;
  bool paused = false;
};

ListenerState& State() {
  static ListenerState state;
  // A static initialiser runs once, so the handler is registered a single time; it restores volume
  // 1 and not paused.
  static const bool registered = (Statics::OnReset("engine.audio.listener", [] { state = ListenerState{}; }), true);
  (void)registered;
  return state;
}

}  // namespace

float AudioListener::volume() { return State().volume; }

void AudioListener::set_volume(float value) {
  // A NaN volume would make every source unheard for good; it counts as silence.
  State().volume = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
}

bool AudioListener::pause() { return State().paused; }

void AudioListener::set_pause(bool paused) { State().paused = paused; }

float AudioListener::Heard(float sourceVolume) {
  const ListenerState& state = State();
  // NaN is caught here because std::clamp would let it through.
  if (state.paused || std::isnan(sourceVolume)) return 0.f;
  return std::clamp(sourceVolume, 0.f, 1.f) * state.volume;
}

}  // namespace engine
