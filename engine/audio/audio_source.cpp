/*
 * Keeps a clock for a source's play: Play starts it at zero, Update moves it on each frame, and at
 * the clip's length it wraps or stops. Playing and paused are separate flags, so a pause leaves
 * the position alone.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"

namespace engine {

void AudioSource::set_clip(const AudioClip* clip) {
  // Setting the same clip again leaves a running play untouched.
  if (clip == clip_) return;
  Stop();
  clip_ = clip;
}

void AudioSource::set_outputAudioMixerGroup(AudioMixerGroup* group) {
  if (group) {
    output_ = group->weak_from_this();
  } else {
    output_.reset();
  }
}

void AudioSource::Play() {
  if (!clip_) return;
  playing_ = true;
  paused_ = false;
  time_ = 0;
  // The frame that starts a play does not count toward it.
  startFrame_ = Time::frameCount();
  // Raised last, so handlers see the source already playing from zero.
  played().Invoke(*this);
}

Event<const AudioSource&>& AudioSource::played() {
  static Event<const AudioSource&> event;
  return event;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::set_time(float seconds) {
  const double length = clip_ ? clip_->length : 0.0;
  time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  // A paused listener holds every play where it is.
  if (!playing_ || paused_ || AudioListener::pause() || Time::frameCount() == startFrame_) return;
  const double length = clip_ ? clip_->length : 0.0;
  // A negative pitch also moves the clock forward.
  time_ += static_cast<double>(Time::unscaledDeltaTime()) * std::fabs(pitch);
  if (time_ < length) return;
  // A clip of zero length stops even when looping, as fmod by zero gives no number.
  if (loop && length > 0) {
    // Keeps the overshoot: 1.5 s into a 1 s clip becomes 0.5 s.
    time_ = std::fmod(time_, length);
  } else {
    Stop();
  }
}

}  // namespace engine
