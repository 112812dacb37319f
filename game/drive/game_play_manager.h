#pragma once
// The drive scene's manager: the first of the scene's objects to act. It marks the drive, builds the
// chosen car at the start point, wires the references the rest of the scene reads and starts the
// drive controller; it holds the scene's world areas, pick-up parents, event markers and traffic.

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Material;
}

namespace game {

class CustomizeUpdate;
class EventProperties;
class MenuController;

// The traffic package's player-follow component: the traffic spawns around this transform.
class TrafficPlayerLink : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> player;
};

// Starts the drive and holds the scene's references.
class GamePlayManager : public engine::MonoBehaviour {
 public:
  static GamePlayManager* Ins() { return ins_.get(); }
  static void set_Ins(GamePlayManager* manager) { ins_ = manager; }

  engine::WeakRef<CustomizeUpdate> customizeUpdate;
  engine::WeakRef<MenuController> menuController;
  engine::WeakRef<engine::Transform> carStartPositionMain;
  engine::WeakRef<engine::GameObject> detailAreasParent;
  engine::WeakRef<engine::GameObject> cashParent;
  engine::WeakRef<engine::GameObject> trafficSpawnerObject;
  std::string mainBuildingAtlasDay;  // texture name; "Misc/MainBuildingAtlasDay" when empty
  engine::Material* mainBuildingMaterial = nullptr;
  std::vector<engine::WeakRef<engine::GameObject>> nightObjects;
  engine::WeakRef<engine::GameObject> cityParent, offroadParent, airportParent, portParent;
  engine::WeakRef<engine::GameObject> cityAirportConnection, cityOffroadConnection, airportOffroadConnection,
      portCityConnection;
  engine::WeakRef<engine::GameObject> cityDetailsParent;
  engine::WeakRef<engine::GameObject> trafficManager;
  engine::WeakRef<engine::GameObject> eventsParent;
  engine::WeakRef<engine::GameObject> allGatesLockedParent;
  std::string bgMusic;  // the playlist asset's name
  engine::WeakRef<TrafficPlayerLink> trafficPlayerLink;

  void SetActiveAllDetailAreas(bool active) { (void)active; }
  // The event marker nearest to the car that is not a speed camera.
  EventProperties* GetTargetMissionSignal() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::WeakRef<GamePlayManager> ins_;
};

}  // namespace game
