#pragma once
// The lap race's closed route of waypoints and each car's progress along it.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace game::racekit {

// A closed route through scene waypoints, straight or smoothed between them.
class WaypointManager : public engine::MonoBehaviour {
 public:
  // A point of the route and the way it runs there.
  struct RoutePoint {
    engine::Vector3 position;
    engine::Vector3 direction;
  };
  // The waypoints and the route they make.
  struct WaypointNodes {
    std::vector<engine::WeakRef<engine::Transform>> waypoints;
    engine::WeakRef<WaypointManager> track;
  };

  WaypointNodes waypointList;
  bool smoothNodes = true;
  int editorVisualisationSubsteps = 100;
  int numNodes = 0;
  std::vector<engine::Vector3> nodes;  // n + 1: the last is the first again
  std::vector<float> distances;        // cumulative, n + 1

  // The length of one lap of the route.
  float Length() const;
  RoutePoint GetRoutePoint(float distance) const;
  engine::Vector3 GetRoutePosition(float distance) const;
  const std::vector<engine::WeakRef<engine::Transform>>& Waypoints() const { return waypointList.waypoints; }
  // Takes the waypoints' positions now; a route with fewer than two waypoints has no length.
  void CachePositionsAndDistances();

 protected:
  void Awake() override;

 private:
  static engine::Vector3 CatmullRom(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p3,
                                    float t);
};

// Follows one car along the route: its progress, the target its driver aims at, and its lap.
class TrackManager : public engine::MonoBehaviour {
 public:
  // Metres from its progress point beyond which a car has left the route: its progress then waits
  // until it comes back, so a car off the route gains no distance and no laps.
  static constexpr float kNearRouteDistance = 10.f;

  engine::WeakRef<WaypointManager> circuit;
  engine::WeakRef<engine::Transform> target;
  float _lato = 5.f;   // look-ahead of the target's position: offset and speed factor
  float _latf = 0.1f;
  float _laso = 10.f;  // look-ahead of the target's heading
  float _lasf = 0.2f;
  int _startPosition = 1;

  float _progressDistance = 0.f;
  WaypointManager::RoutePoint _targetPoint;
  WaypointManager::RoutePoint _speedPoint;
  WaypointManager::RoutePoint _progressPoint;

  // Laps begin at 1; the lap length is the route's own.
  int CurrentLap() const;
  float speed() const { return speed_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 lastPosition_;
  float speed_ = 0.f;
};

}  // namespace game::racekit
