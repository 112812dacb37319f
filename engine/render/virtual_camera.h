#pragma once
// A virtual camera rig for authored camera moves: a smooth path of waypoints, a dolly body that puts
// the camera at a position along such a path, and the virtual camera that each frame places its
// object there, aimed at a target. A real camera placed under the virtual camera's object shows the
// shot.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {

// A path through waypoints in its object's space, passing through every one of them. Positions along
// it count in waypoints: 0 at the first, n - 1 at the last of n.
class SmoothPath : public Behaviour {
 public:
  struct Waypoint {
    Vector3 position;
    // Degrees about the path's direction.
    float roll = 0.f;
  };
  std::vector<Waypoint> m_Waypoints;

  int waypointCount() const { return static_cast<int>(m_Waypoints.size()); }
  // The highest position: n - 1, or 0 for an empty path.
  float MaxPos() const;
  // The world point at a position along the path, clamped to it; the object's position when empty.
  Vector3 EvaluatePosition(float pos) const;
  // The world direction of travel there (forward when the path cannot tell).
  Vector3 EvaluateTangent(float pos) const;
  // The roll at that position, between the two waypoints it lies between.
  float EvaluateRoll(float pos) const;
};

// The body that puts a virtual camera on a path.
class TrackedDolly : public Behaviour {
 public:
  // Which way is up for the camera: the world's, the path's (with or without its roll), or the
  // look-at target's (with or without its roll).
  enum class CameraUpMode : std::int32_t {
    Default = 0,
    Path = 1,
    PathNoRoll = 2,
    FollowTarget = 3,
    FollowTargetNoRoll = 4
  };
  WeakRef<SmoothPath> m_Path;
  float m_PathPosition = 0.f;
  CameraUpMode m_CameraUp = CameraUpMode::Default;
};

// Places its object, after every frame's updates while enabled, where the dolly on the same object
// says, looking at LookAt when set (else along the path).
class VirtualCamera : public MonoBehaviour {
 public:
  WeakRef<Transform> LookAt;

  // The dolly body on the same object, or nullptr.
  TrackedDolly* dolly() const;
  // Places the object now.
  void UpdatePose();

 protected:
  void LateUpdate() override { UpdatePose(); }
};

}  // namespace engine
