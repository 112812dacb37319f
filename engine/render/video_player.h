#pragma once
// Video as a timed stand-in: nothing is decoded or drawn, but a clip keeps its length and a player
// "plays" it on the frame loop, so code waiting for preparation, the end of a clip or a loop runs as it
// would with a real video.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/scriptable_object.h"
#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/json/json_fields.h"

namespace engine {

// A video asset, "assets/<path>.json" with "$type": "VideoClip" and its length in seconds.
class VideoClip : public ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "VideoClip";

  float length = 0.f;
  TARN_JSON_FIELDS(length)

  // A clip made in code rather than loaded (tests).
  static std::unique_ptr<VideoClip> Create(std::string name, float lengthSeconds) {
    auto clip = std::make_unique<VideoClip>();
    clip->set_name(std::move(name));
    clip->length = lengthSeconds;
    return clip;
  }
};

// Which clock moves a playing video: scaled game time (stands still at time scale 0) or unscaled.
enum class VideoTimeUpdateMode : std::int32_t { GameTime = 1, UnscaledGameTime = 2 };

// Plays one clip. Preparing takes one frame; Play on an unprepared player prepares first and starts
// once prepared. A play counts from the frame after the one it starts in. At the clip's end the player
// raises loopPointReached and either wraps round (isLooping) or stops.
class VideoPlayer : public MonoBehaviour {
 public:
  // Starts playing whenever the player is enabled.
  bool playOnAwake = true;
  bool isLooping = false;
  VideoTimeUpdateMode timeUpdateMode = VideoTimeUpdateMode::GameTime;

  const VideoClip* clip() const { return clip_; }
  // A new clip stops the one playing and needs preparing again.
  void set_clip(const VideoClip* clip);

  void Prepare();
  void Play();
  // Holds the play where it is; Play goes on from there.
  void Pause();
  // Stops and rewinds; the clip needs preparing again.
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  // The play position in seconds, and the clip's length (0 without a clip).
  double time() const { return time_; }
  double length() const;
  // Whole loops completed in the current play.
  int completedLoops() const { return loops_; }

  Event<VideoPlayer*> prepareCompleted;
  Event<VideoPlayer*> started;
  Event<VideoPlayer*> loopPointReached;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Begin();

  const VideoClip* clip_ = nullptr;
  bool preparing_ = false;
  bool prepared_ = false;
  bool playWhenPrepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0;
  int loops_ = 0;
  int readyFrame_ = -1;
  int startFrame_ = -1;
};

}  // namespace engine
