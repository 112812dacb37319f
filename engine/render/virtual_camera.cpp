/*
 * Places a camera on a smooth path and turns it towards a target or along the path. Path positions
 * are measured in waypoints, so 1.5 is midway in parameter between the second and third, and
 * out-of-range values are held to the ends. The pose is worked out anew from the dolly's position
 * on each update, with nothing kept between calls.
 */
#include "engine/render/virtual_camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Catmull-Rom through the waypoints around segment i, at t in [0, 1].
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  // The curve passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape its direction
  // there.
  const float t2 = t * t;
  const float t3 = t2 * t;
  return (p1 * 2.f + (p2 - p0) * t + (p0 * 2.f - p1 * 5.f + p2 * 4.f - p3) * t2 +
          (p1 * 3.f - p0 - p2 * 3.f + p3) * t3) *
         0.5f;
}

}  // namespace

float SmoothPath::MaxPos() const { return m_Waypoints.empty() ? 0.f : static_cast<float>(m_Waypoints.size() - 1); }

Vector3 SmoothPath::EvaluatePosition(float pos) const {
  // Without waypoints the path shrinks to its own object's position.
  if (m_Waypoints.empty()) return transform()->position();
  const int n = waypointCount();
  pos = std::clamp(pos, 0.f, MaxPos());
  // The index stops at the last segment, so the end is reached with t = 1: four waypoints at
  // position 3 give segment 2.
  const int i = std::min(static_cast<int>(std::floor(pos)), std::max(n - 2, 0));
  const float t = pos - static_cast<float>(i);
  // Neighbours missing beyond either end are replaced by the end waypoint itself.
  auto at = [&](int k) { return m_Waypoints[static_cast<std::size_t>(std::clamp(k, 0, n - 1))].position; };
  const Vector3 local = n == 1 ? at(0) : CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), t);
  return transform()->TransformPoint(local);
}

Vector3 SmoothPath::EvaluateTangent(float pos) const {
  constexpr float kStep = 0.01f;
  // The direction comes from two points close by on either side. At an end one of them is clamped,
  // leaving a one-sided difference; with fewer than two waypoints both coincide and the object's
  // forward is used.
  const float a = std::clamp(pos - kStep, 0.f, MaxPos());
  const float b = std::clamp(pos + kStep, 0.f, MaxPos());
  const Vector3 d = EvaluatePosition(b) - EvaluatePosition(a);
  return d.magnitude() > 1e-6f ? d.normalized() : transform()->forward();
}

float SmoothPath::EvaluateRoll(float pos) const {
  if (m_Waypoints.empty()) return 0.f;
  pos = std::clamp(pos, 0.f, MaxPos());
  const auto i = static_cast<std::size_t>(std::floor(pos));
  // The last waypoint has no successor to blend with.
  if (i + 1 >= m_Waypoints.size()) return m_Waypoints.back().roll;
  return Mathf::Lerp(m_Waypoints[i].roll, m_Waypoints[i + 1].roll, pos - static_cast<float>(i));
}

TrackedDolly* VirtualCamera::dolly() const { return GetComponent<TrackedDolly>(); }

void VirtualCamera::UpdatePose() {
  TrackedDolly* body = dolly();
  SmoothPath* path = body ? body->m_Path.get() : nullptr;
  // Without a dolly or a path the camera keeps its present pose.
  if (!path) return;
  const float pos = body->m_PathPosition;
  const Vector3 where = path->EvaluatePosition(pos);
  const Vector3 along = path->EvaluateTangent(pos);
  Vector3 up = Vector3::up();
  switch (body->m_CameraUp) {
    case TrackedDolly::CameraUpMode::Default:
      break;
    case TrackedDolly::CameraUpMode::Path:
      // Tilts the path's up direction about the direction of travel by the blended roll.
      up = Quaternion::AngleAxis(path->EvaluateRoll(pos), along) * path->transform()->up();
      break;
    case TrackedDolly::CameraUpMode::PathNoRoll:
      up = path->transform()->up();
      break;
    case TrackedDolly::CameraUpMode::FollowTarget:
    case TrackedDolly::CameraUpMode::FollowTargetNoRoll:
      // Both target modes act alike, and without a target the world's up remains.
      if (Transform* target = LookAt.get()) up = target->up();
      break;
  }
  Vector3 aim = along;
  if (Transform* target = LookAt.get()) {
    const Vector3 toTarget = target->position() - where;
    // A target at the camera's own position gives no direction, so the view stays along the path.
    if (toTarget.magnitude() > 1e-6f) aim = toTarget.normalized();
  }
  transform()->SetPositionAndRotation(where, Quaternion::LookRotation(aim, up));
}

}  // namespace engine
