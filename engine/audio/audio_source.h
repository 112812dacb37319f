#pragma once
// Audio sources: there is no audio output, but a playing source keeps its clock, so it "plays" a clip
// for the clip's length on the frame loop (in unscaled time, as sound is not slowed by the time scale).

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"

namespace engine {

// A sound emitter on an object.
class AudioSource : public MonoBehaviour {
 public:
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  // Starts the clip whenever the source is enabled.
  bool playOnAwake = true;

  const AudioClip* clip() const { return clip_; }
  // A new clip stops the one playing.
  void set_clip(const AudioClip* clip);

  // The mixer group the source plays into; nullptr when none (or its mixer is gone).
  AudioMixerGroup* outputAudioMixerGroup() const { return output_.lock().get(); }
  void set_outputAudioMixerGroup(AudioMixerGroup* group);

  // Plays the clip from its start; a source without a clip stays silent.
  void Play();
  // Raised on the main thread whenever a source starts its clip: with no sound to hear, this is
  // where a session's trace and tests learn what played.
  static Event<const AudioSource&>& played();
  // Stops and rewinds.
  void Stop();
  // Holds the play where it is; UnPause goes on from there.
  void Pause();
  void UnPause();

  // True while the clip plays (not while it is paused).
  bool isPlaying() const { return playing_ && !paused_; }
  // The play position in seconds.
  float time() const { return static_cast<float>(time_); }
  void set_time(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  const AudioClip* clip_ = nullptr;
  std::weak_ptr<AudioMixerGroup> output_;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  int startFrame_ = -1;
};

}  // namespace engine
