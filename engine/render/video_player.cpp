/*
 * Runs playback as a small state machine that Update moves along once per frame. Play either
 * resumes, starts at once or asks for preparation first; Update then finishes the preparation,
 * begins a waiting play and advances the clock. Events are raised from inside these steps, so
 * state is set before each one.
 */
#include "engine/render/video_player.h"

#include <cmath>

#include "engine/core/time.h"

namespace engine {

void VideoPlayer::set_clip(const VideoClip* clip) {
  // Setting the same clip again leaves a running play untouched.
  if (clip == clip_) return;
  Stop();
  clip_ = clip;
}

double VideoPlayer::length() const { return clip_ ? static_cast<double>(clip_->length) : 0.0; }

void VideoPlayer::Prepare() {
  if (!clip_ || prepared_ || preparing_) return;
  preparing_ = true;
  // Ready on the next frame, as a real decoder answers later, never inside the call.
  readyFrame_ = Time::frameCount();
}

void VideoPlayer::Play() {
  if (!clip_) return;
  if (playing_ && !paused_) return;
  // Resuming keeps the position and raises no second started event.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (!prepared_) {
    playWhenPrepared_ = true;
    Prepare();
    return;
  }
  Begin();
}

void VideoPlayer::Pause() {
  if (playing_) paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  preparing_ = false;
  prepared_ = false;
  playWhenPrepared_ = false;
  time_ = 0;
  loops_ = 0;
}

void VideoPlayer::Begin() {
  playing_ = true;
  paused_ = false;
  time_ = 0;
  loops_ = 0;
  // Update may call this and then carry on, so the frame is noted to keep its delta out of the new
  // play.
  startFrame_ = Time::frameCount();
  started.Invoke(this);
}

void VideoPlayer::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::Update() {
  if (preparing_ && Time::frameCount() != readyFrame_) {
    preparing_ = false;
    prepared_ = true;
    prepareCompleted.Invoke(this);
    // A handler may have stopped the player or started it already.
    if (prepared_ && playWhenPrepared_ && !playing_) {
      playWhenPrepared_ = false;
      Begin();
    }
  }
  if (!playing_ || paused_ || Time::frameCount() == startFrame_) return;
  const double clipLength = length();
  const float delta = timeUpdateMode == VideoTimeUpdateMode::GameTime ? Time::deltaTime() : Time::unscaledDeltaTime();
  time_ += static_cast<double>(delta);
  if (time_ < clipLength) return;
  if (isLooping && clipLength > 0) {
    // The overshoot carries into the next round: 1.02 s of a 1 s clip becomes 0.02 s. A frame
    // longer than several rounds still counts as one loop.
    time_ = std::fmod(time_, clipLength);
    ++loops_;
    loopPointReached.Invoke(this);
  } else {
    // Cleared before the event so that a handler can call Play again; the clip is still prepared,
    // so that play begins at once.
    playing_ = false;
    time_ = clipLength;
    ++loops_;
    loopPointReached.Invoke(this);
  }
}

}  // namespace engine
