#pragma once
// Audio sources as data: there is no audio output, the settings and the playing state are kept.

#include "engine/core/game_object.h"

namespace engine {

// A sound emitter on an object.
class AudioSource : public Behaviour {
 public:
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;

  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }

 private:
  bool playing_ = false;
};

}  // namespace engine
