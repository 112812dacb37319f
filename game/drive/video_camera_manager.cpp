/*
 * Plays camera shots along dolly paths and reads their set-up from scene data. Play finds the path
 * by purpose and index, takes the timing profile from the path's own object, points the rig at the
 * target and starts the routine that fits the profile's type. The routine moves the dolly one
 * fixed step at a time and then switches the rig off through EndShot. One coroutine handle and one
 * dolly serve all shots, so a new shot must stop the running one first. The registration at the
 * end turns scene records into these components.
 */
#include "game/drive/video_camera_manager.h"

#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_file.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/state/the_manager.h"

namespace game {

namespace {

// The same clock must serve a shot from its first due time to its last, as the two have different
// readings. Doubles keep small steps exact even after a long session.
double Now(bool realTime) {
  return realTime ? engine::Time::realtimeSinceStartupAsDouble() : engine::Time::timeAsDouble();
}

const char* OptionName(VideoGroup::EVideoOption option) {
  switch (option) {
    case VideoGroup::EVideoOption::START:
      return "START";
    case VideoGroup::EVideoOption::END:
      return "END";
    case VideoGroup::EVideoOption::VIEW:
      return "VIEW";
    case VideoGroup::EVideoOption::MUSIC:
      return "MUSIC";
  }
  // Reached only by a number outside the enum, which a cast or scene data could bring in.
  return "?";
}

// Progress through a stretch of duration d with t seconds left; a stretch of no length is done at once.
float Progress(float t, float d) { return d > 0.f ? 1.f - t / d : 1.f; }

}  // namespace

// Without a car or a normal profile the LookAt from the scene stays as it is.
void SetTargetProfile::Start() {
  NormalVideoProfile* profile = GetComponent<NormalVideoProfile>();
  VehicleController* car = TheManager::vehicle_controller.get();
  if (profile && car) profile->LookAt = car->transform();
}

// Both cameras stay off until the first Play. The dolly is taken only here, so a rig assigned
// later would be switched on but not moved.
void VideoCameraManager::Awake() {
  ToggleCamera(false);
  if (engine::VirtualCamera* rig = _virtualCamera.get()) {
    rig->set_enabled(false);
    _dollyTracked = rig->dolly();
  }
}

const VideoGroup* VideoCameraManager::GetVideoGroup(EVideoOption option) const {
  for (const VideoGroup& group : _videoGroups)
    if (group.VideoOption == option) return &group;
  return nullptr;
}

// Gives null for a missing group, an index outside the group and a path that no longer exists, so
// callers need a single check.
engine::SmoothPath* VideoCameraManager::PathOf(EVideoOption option, std::int32_t index) const {
  const VideoGroup* group = GetVideoGroup(option);
  if (!group || index < 0 || static_cast<std::size_t>(index) >= group->DollySmoothPaths.size()) return nullptr;
  return group->DollySmoothPaths[static_cast<std::size_t>(index)].get();
}

// Looks at the path only; Play also needs a profile on it and can still refuse a path accepted
// here.
bool VideoCameraManager::HasVideo(EVideoOption option, std::int32_t index) const {
  return PathOf(option, index) != nullptr;
}

void VideoCameraManager::SetEndPathPosition(EVideoOption option, std::int32_t index, engine::Vector3 worldPosition) {
  engine::SmoothPath* path = PathOf(option, index);
  if (!path || path->m_Waypoints.empty()) return;
  // Waypoints are kept in the path's own space, hence the conversion. The path itself is changed,
  // so later shots on it end there too.
  path->m_Waypoints.back().position = path->transform()->InverseTransformPoint(worldPosition);
}

void VideoCameraManager::ToggleCamera(bool enable) {
  if (engine::Camera* camera = _camera.get()) camera->set_enabled(enable);
}

void VideoCameraManager::StopVideo() {
  // The routine goes first, so that no further step of it runs once the cameras are off.
  StopCoroutine(_videoRoutine);
  if (engine::VirtualCamera* rig = _virtualCamera.get()) rig->set_enabled(false);
  ToggleCamera(false);
}

engine::Coroutine VideoCameraManager::Play(EVideoOption option, std::int32_t index, float length, bool offCamera,
                                           bool realTime) {
  engine::SmoothPath* path = PathOf(option, index);
  VideoProfileBase* profile = path ? path->GetComponent<VideoProfileBase>() : nullptr;
  if (!profile) {
    // An authoring fault: callers keep within a group with HasVideo.
    engine::Debug::LogError([&] {
      return std::string("[VideoCameraManager] No shot ") + OptionName(option) + " " + std::to_string(index) +
             (path ? " profile" : "");
    });
    // The empty handle is returned before anything is touched, so a failed request leaves a
    // running shot alone.
    return {};
  }
  // Otherwise the old routine would go on moving the shared dolly, and its EndShot would switch
  // the rig off in the middle of the new shot.
  StopCoroutine(_videoRoutine);
  engine::VirtualCamera* rig = _virtualCamera.get();
  if (rig) rig->set_enabled(true);
  ToggleCamera(true);
  if (engine::TrackedDolly* dolly = _dollyTracked.get()) {
    dolly->m_PathPosition = 0.f;
    dolly->m_Path = path;
    dolly->m_CameraUp = profile->CameraUpModel;
  }
  if (rig) rig->LookAt = profile->LookAt;
  // The profile's class picks the routine: one move over the whole path, or a list of stretches.
  if (auto* normal = dynamic_cast<NormalVideoProfile*>(profile)) {
    _videoRoutine = StartCoroutine(NormalRoutine(path, normal, length, offCamera, realTime));
  } else if (auto* custom = dynamic_cast<CustomVideoProfile*>(profile)) {
    _videoRoutine = StartCoroutine(CustomRoutine(path, custom, length, offCamera, realTime));
  }
  return _videoRoutine;
}

engine::Routine VideoCameraManager::WaitStep(double& due, bool realTime) {
  // Counts on from the last due time, not from the present, so lateness does not add up. With
  // steps of 0.02 s and a frame of 0.05 s, the marks at 0.02 and 0.04 are both due in that frame.
  // The reference stays valid because the calling routine holds the variable while it waits.
  due += engine::Time::fixedDeltaTime();
  co_await engine::WaitUntil([&due, realTime] { return Now(realTime) >= due; });
}

engine::Routine VideoCameraManager::NormalRoutine(engine::WeakRef<engine::SmoothPath> path,
                                                  engine::WeakRef<NormalVideoProfile> profile, float length,
                                                  bool offCamera, bool realTime) {
  if (!path || !profile) co_return;
  const int n = path->waypointCount();
  float duration = profile->DurationValue;
  // With 5 waypoints and a DurationValue of 2 the shot lasts 10 seconds instead of 2.
  if (profile->ViewType == VideoProfileBase::EViewType::DURATION_FOR_PATH_LENGTH) duration *= static_cast<float>(n);
  float remaining = duration;
  double due = Now(realTime);
  while (true) {
    // Progress is a share of the time; the curve turns it into a share of the path. With 5
    // waypoints positions run from 0 to 4, so a curve value of 0.5 puts the camera at 2.
    const float progress = Progress(remaining, duration);
    if (engine::TrackedDolly* dolly = _dollyTracked.get())
      dolly->m_PathPosition = _curve.Evaluate(progress) * static_cast<float>(n - 1);
    remaining -= engine::Time::fixedDeltaTime();
    co_await WaitStep(due, realTime);
    // The length is compared with time progress, not with the position: 0.5 stops halfway through
    // the duration wherever the curve has the camera. The second test ends the shot when length is
    // above 1.
    if (progress >= length || remaining < 0.f) break;
  }
  EndShot(offCamera);
}

engine::Routine VideoCameraManager::CustomRoutine(engine::WeakRef<engine::SmoothPath> path,
                                                  engine::WeakRef<CustomVideoProfile> profile, float length,
                                                  bool offCamera, bool realTime) {
  if (!path || !profile) co_return;
  const int n = path->waypointCount();
  // Here the length limits the position on the path, unlike in NormalRoutine: 5 waypoints and a
  // length of 0.5 give 2.
  const float end = static_cast<float>(n - 1) * length;
  const bool perWaypoint = profile->ViewType == VideoProfileBase::EViewType::DURATION_FOR_PATH_LENGTH;
  // The stretches are copied: the profile may go while the shot runs.
  const std::vector<CustomVideo> stretches = profile->CustomVideos;
  // Shared by all stretches, so a late frame at the end of one is made up in the next.
  double due = Now(realTime);
  for (const CustomVideo& stretch : stretches) {
    const float duration = stretch.Duration * (perWaypoint ? static_cast<float>(n) : 1.f);
    float remaining = duration;
    // Zero is included so that a stretch without duration still runs once: its progress is 1,
    // which shows the end of its curve for one step.
    while (remaining >= 0.f) {
      // The curve blends between the two ends: from 1 to 3, a curve value of 0.5 gives position 2.
      // MaxValue may be the smaller one, which moves the camera backwards.
      float position = stretch.MinValue +
                       stretch.Curve.Evaluate(Progress(remaining, duration)) * (stretch.MaxValue - stretch.MinValue);
      if (engine::TrackedDolly* dolly = _dollyTracked.get()) dolly->m_PathPosition = position;
      remaining -= engine::Time::fixedDeltaTime();
      co_await WaitStep(due, realTime);
      if (position >= end) break;
    }
  }
  EndShot(offCamera);
}

void VideoCameraManager::EndShot(bool offCamera) {
  if (engine::VirtualCamera* rig = _virtualCamera.get()) rig->set_enabled(false);
  // Without offCamera the cinematic camera stays on after the shot, until StopVideo or
  // ToggleCamera switches it off.
  if (offCamera) ToggleCamera(false);
}

namespace {

// A curve in scene data: [[time, value, inTangent, outTangent], ...].
using CurveKeys = std::vector<std::array<float, 4>>;

engine::AnimationCurve CurveOf(const CurveKeys& keys) {
  std::vector<engine::Keyframe> frames;
  for (const auto& k : keys) frames.push_back({k[0], k[1], k[2], k[3]});
  return engine::AnimationCurve(std::move(frames));
}

// The stored form of CustomVideo, with the curve as plain keys that CurveOf turns into a real one.
struct CustomVideoRecord {
  CurveKeys Curve;
  float Duration = 0.f;
  float MinValue = 0.f;
  float MaxValue = 0.f;
  TARN_JSON_FIELDS(Curve, Duration, MinValue, MaxValue)
};

struct VideoGroupRecord {
  VideoGroup::EVideoOption VideoOption = VideoGroup::EVideoOption::START;
  // Names as written in the scene; they become references to path objects only during
  // registration.
  std::vector<std::string> DollySmoothPaths;
  TARN_JSON_FIELDS(VideoOption, DollySmoothPaths)
};

void ReadProfile(VideoProfileBase& c, const engine::SceneFields& f) {
  f.Read("ViewType", c.ViewType);
  f.Read("CameraUpModel", c.CameraUpModel);
  f.Ref("LookAt", c.LookAt);
}

}  // namespace

void RegisterVideoCameraComponents() {
  using engine::SceneComponents;
  using engine::SceneFields;
  SceneComponents::Register<VideoCameraManager>("VideoCameraManager", [](VideoCameraManager& c, const SceneFields& f) {
    f.Ref("_virtualCamera", c._virtualCamera);
    f.Ref("_camera", c._camera);
    CurveKeys curve;
    f.Read("_curve", curve);
    // A scene without curve keys keeps the component's default curve instead of getting an empty
    // one.
    if (!curve.empty()) c._curve = CurveOf(curve);
    std::vector<VideoGroupRecord> groups;
    f.Read("_videoGroups", groups);
    // Groups and their path lists get their full size before being filled, so the elements handed
    // to RefAt are not moved by a growing vector.
    c._videoGroups.assign(groups.size(), {});
    for (std::size_t g = 0; g < groups.size(); ++g) {
      VideoGroup& group = c._videoGroups[g];
      group.VideoOption = groups[g].VideoOption;
      group.DollySmoothPaths.assign(groups[g].DollySmoothPaths.size(), {});
      for (std::size_t p = 0; p < groups[g].DollySmoothPaths.size(); ++p)
        f.RefAt("_videoGroups", groups[g].DollySmoothPaths[p], group.DollySmoothPaths[p]);
    }
  });
  SceneComponents::Register<NormalVideoProfile>("NormalVideoProfile", [](NormalVideoProfile& c, const SceneFields& f) {
    ReadProfile(c, f);
    f.Read("DurationValue", c.DurationValue);
  });
  SceneComponents::Register<CustomVideoProfile>("CustomVideoProfile", [](CustomVideoProfile& c, const SceneFields& f) {
    ReadProfile(c, f);
    std::vector<CustomVideoRecord> videos;
    f.Read("CustomVideos", videos);
    // Makes the scene's list replace whatever the component held instead of adding to it.
    c.CustomVideos.clear();
    for (const CustomVideoRecord& v : videos)
      c.CustomVideos.push_back({CurveOf(v.Curve), v.Duration, v.MinValue, v.MaxValue});
  });
  // Has no fields to read, so it is registered by name alone.
  SceneComponents::Register<SetTargetProfile>("SetTargetProfile");
}

}  // namespace game
