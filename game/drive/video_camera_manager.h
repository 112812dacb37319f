#pragma once
// Cinematic shots: a virtual camera moved along authored dolly paths while it looks at a target,
// grouped by purpose (challenge start and end, viewing, music). Each path carries a profile that says
// how long its shot takes and how the camera's position along the path evolves.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/render/virtual_camera.h"
#include "engine/tween/animation_curve.h"

namespace engine {
class Camera;
}

namespace game {

// The timing of one path's shot; on the path's object.
class VideoProfileBase : public engine::MonoBehaviour {
 public:
  // DURATION: the duration is the shot's; DURATION_FOR_PATH_LENGTH: it is per waypoint.
  enum class EViewType : std::int32_t { DURATION = 0, DURATION_FOR_PATH_LENGTH = 1 };
  EViewType ViewType = EViewType::DURATION;
  engine::TrackedDolly::CameraUpMode CameraUpModel = engine::TrackedDolly::CameraUpMode::Default;
  engine::WeakRef<engine::Transform> LookAt;
};

// Moves along the whole path in DurationValue seconds, following the manager's curve.
class NormalVideoProfile : public VideoProfileBase {
 public:
  float DurationValue = 1.f;
};

// One stretch of a custom shot: from MinValue to MaxValue along the path in Duration seconds.
struct CustomVideo {
  engine::AnimationCurve Curve;
  float Duration = 0.f;
  float MinValue = 0.f;
  float MaxValue = 0.f;
};

// Moves through its stretches one after the other.
class CustomVideoProfile : public VideoProfileBase {
 public:
  std::vector<CustomVideo> CustomVideos;
};

// The paths of one purpose.
struct VideoGroup {
  enum class EVideoOption : std::int32_t { START = 0, END = 1, VIEW = 2, MUSIC = 3 };
  EVideoOption VideoOption = EVideoOption::START;
  std::vector<engine::WeakRef<engine::SmoothPath>> DollySmoothPaths;
};

// Points the normal profile on its object at the player's car when first active.
class SetTargetProfile : public engine::MonoBehaviour {
 protected:
  void Start() override;
};

// Plays one shot at a time on the rig's virtual camera and the cinematic camera.
class VideoCameraManager : public engine::MonoBehaviour {
 public:
  using EVideoOption = VideoGroup::EVideoOption;

  engine::WeakRef<engine::VirtualCamera> _virtualCamera;
  engine::WeakRef<engine::Camera> _camera;
  // The progress curve of normal profiles: path fraction by time fraction.
  engine::AnimationCurve _curve;
  std::vector<VideoGroup> _videoGroups;
  // The virtual camera's dolly, taken at creation.
  engine::WeakRef<engine::TrackedDolly> _dollyTracked;
  engine::Coroutine _videoRoutine;
  engine::Coroutine _videoViewMapRoutine;

  // Plays path `index` of the group, stopping the shot before; length is the fraction of the shot to
  // play, offCamera switches the cinematic camera off at the end, realTime runs on real time. Answers
  // the shot's routine, which callers await to know when it has ended.
  engine::Coroutine Play(EVideoOption option, std::int32_t index, float length = 1.f, bool offCamera = true,
                         bool realTime = false);
  // Stops the shot; both cameras off.
  void StopVideo();
  // The cinematic camera only.
  void ToggleCamera(bool enable);
  bool HasVideo(EVideoOption option, std::int32_t index) const;
  // Moves the last waypoint of the path to the world position; its roll stays.
  void SetEndPathPosition(EVideoOption option, std::int32_t index, engine::Vector3 worldPosition);
  // The first group of that purpose, or nullptr.
  const VideoGroup* GetVideoGroup(EVideoOption option) const;

 protected:
  void Awake() override;

 private:
  engine::Routine NormalRoutine(engine::WeakRef<engine::SmoothPath> path, engine::WeakRef<NormalVideoProfile> profile,
                                float length, bool offCamera, bool realTime);
  engine::Routine CustomRoutine(engine::WeakRef<engine::SmoothPath> path, engine::WeakRef<CustomVideoProfile> profile,
                                float length, bool offCamera, bool realTime);
  // Waits until the shot's clock has passed `due` (one step after the last), so frames that do not
  // match the step do not stretch the shot.
  engine::Routine WaitStep(double& due, bool realTime);
  void EndShot(bool offCamera);
  engine::SmoothPath* PathOf(EVideoOption option, std::int32_t index) const;
};

// The component types above, for scene files.
void RegisterVideoCameraComponents();

}  // namespace game
