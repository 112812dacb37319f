#pragma once
// The scene's ear: one master volume over every source, and a pause that silences everything that
// plays until it is lifted. Both are process-wide, as the engine's listener settings are, and last
// across scene loads until someone changes them.

namespace engine {

// The listener's master volume and pause.
class AudioListener {
 public:
  // 0 (silent) to 1 (as the sources say); values outside are clamped. 1 until set.
  static float volume();
  static void set_volume(float value);

  // While paused, every source holds its play where it is and nothing is heard; a source started
  // meanwhile starts held. False until set.
  static bool pause();
  static void set_pause(bool paused);

  // What the listener hears of a source playing at that volume: the source's volume times the
  // listener's, 0 while paused.
  static float Heard(float sourceVolume);
};

}  // namespace engine
