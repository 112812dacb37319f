/*
 * Turns a ring of waypoints into a route that gives a position for any distance, and tracks a
 * car's progress along it. WaypointManager stores positions and running distances in Awake, and
 * its queries read only that store, so a waypoint moved later has no effect until
 * CachePositionsAndDistances runs again. On each update TrackManager places its target ahead of
 * the current progress and then advances that progress, from which CurrentLap works out the lap.
 */
#include "game/drive/racekit/race_route.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/text/rounding.h"

namespace game::racekit {

using engine::Vector3;

void WaypointManager::Awake() { CachePositionsAndDistances(); }

void WaypointManager::CachePositionsAndDistances() {
  nodes.clear();
  distances.clear();
  numNodes = 0;
  std::vector<Vector3> points;
  for (const auto& waypoint : waypointList.waypoints)
    if (const engine::Transform* t = waypoint.get()) points.push_back(t->position());
  if (points.size() < 2) return;
  const std::size_t n = points.size();
  float total = 0.f;
  // Running to n inclusive repeats the first point and closes the ring: the corners of a 10 m
  // square give distances 0, 10, 20, 30 and 40.
  for (std::size_t i = 0; i <= n; ++i) {
    const Vector3 p = points[i % n];
    if (i > 0) total += Vector3::Distance(nodes.back(), p);
    nodes.push_back(p);
    distances.push_back(total);
  }
  numNodes = static_cast<int>(n);
}

float WaypointManager::Length() const { return distances.empty() ? 0.f : distances.back(); }

Vector3 WaypointManager::GetRoutePosition(float distance) const {
  const float length = Length();
  if (numNodes < 2) return nodes.empty() ? Vector3{} : nodes.front();
  if (length <= 0.f) return nodes.front();
  // Any distance is wrapped onto one lap, and since fmod keeps the sign, a negative remainder
  // needs the length added. On that square 45 becomes 5, halfway along the first side, and -5
  // becomes 35, halfway from the last corner back to the first.
  float d = std::fmod(distance, length);
  if (d < 0.f) d += length;
  std::size_t point = 0;
  while (point < distances.size() - 1 && distances[point] < d) ++point;
  // A distance of 0 lies at the start of the first segment.
  point = std::max<std::size_t>(point, 1);
  const std::size_t n = static_cast<std::size_t>(numNodes);
  const std::size_t p1 = (point - 1) % n;
  const std::size_t p2 = point % n;
  const float span = distances[point] - distances[point - 1];
  const float t = span > 0.f ? std::clamp((d - distances[point - 1]) / span, 0.f, 1.f) : 0.f;
  if (smoothNodes) {
    const std::size_t p0 = (point + n - 2) % n;
    const std::size_t p3 = (point + 1) % n;
    return CatmullRom(nodes[p0], nodes[p1], nodes[p2], nodes[p3], t);
  }
  return Vector3::LerpUnclamped(nodes[p1], nodes[p2], t);
}

WaypointManager::RoutePoint WaypointManager::GetRoutePoint(float distance) const {
  const Vector3 here = GetRoutePosition(distance);
  // The heading comes from a second sample 0.1 further on. If the two coincide the direction is
  // zero, so callers must test it before turning anything by it.
  const Vector3 delta = GetRoutePosition(distance + 0.1f) - here;
  return {here, delta.magnitude() < 0.00001f ? Vector3{} : delta.normalized()};
}

Vector3 WaypointManager::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  // A t of 0 gives exactly p1 and a t of 1 gives p2, so neighbouring segments meet at their shared
  // waypoint.
  return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

int TrackManager::CurrentLap() const {
  const WaypointManager* route = circuit.get();
  const float length = route ? route->Length() : 0.f;
  if (length <= 0.f) return 1;
  // Progress runs on across laps instead of wrapping: on a 400 m route 399 is lap 1, 400 is lap 2
  // and 850 is lap 3.
  return engine::text::FloorToInt(_progressDistance / length + 1.f);
}

void TrackManager::Start() {
  _progressDistance = 0.f;
  // Without this the first Update would measure movement from a place the car never was.
  lastPosition_ = transform()->position();
}

void TrackManager::Update() {
  const WaypointManager* route = circuit.get();
  if (!route) return;
  const Vector3 position = transform()->position();
  const float dt = engine::Time::deltaTime();
  if (dt > 0.f) {
    const float moved = Vector3::Distance(position, lastPosition_) / engine::Time::fixedDeltaTime();
    speed_ = speed_ + (moved - speed_) * std::clamp(dt, 0.f, 1.f);
  }
  lastPosition_ = position;

  // With the default settings and a speed of 20, the position is taken 5 + 2 = 7 ahead of the
  // progress and the heading 10 + 4 = 14 ahead.
  _targetPoint = route->GetRoutePoint(_progressDistance + _lato + _latf * speed_);
  _speedPoint = route->GetRoutePoint(_progressDistance + _laso + _lasf * speed_);
  if (engine::Transform* aim = target.get()) {
    aim->set_position(_targetPoint.position);
    if (_speedPoint.direction.sqrMagnitude() > 0.f) aim->set_rotation(engine::Quaternion::LookRotation(_speedPoint.direction));
  }

  _progressPoint = route->GetRoutePoint(_progressDistance);
  const Vector3 offset = _progressPoint.position - position;
  // Half the gap is added per update, so the point closes in over several frames: a gap of 4 adds
  // 2. Progress is never reduced, so reversing costs no laps.
  const float gap = offset.magnitude();
  // Passed: the progress point lies behind the car along the route, and the car is still on it.
  if (gap <= kNearRouteDistance && Vector3::Dot(offset, _progressPoint.direction) < 0.f) _progressDistance += gap * 0.5f;
}

}  // namespace game::racekit
