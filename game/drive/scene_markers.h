#pragma once
// Markers and holders the drive scene carries: challenge markers and their icons, collectibles,
// locked-map signs, destructible props, interactive triggers, the older challenges' timers and menus,
// course checkpoints and the spots a restart zone puts the car back to.

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

class MenuController;

using ObjectRef = engine::WeakRef<engine::GameObject>;
using TextRef = engine::WeakRef<engine::Text>;

// What a challenge marker offers.
class EventProperties : public engine::MonoBehaviour {
 public:
  std::string eventType;
  std::string eventNo;
  int level = 0;
  std::string eventName;
  int cashReward = 0;
  int cupReward = 0;
  float time = 0.f;
  int requiredPointsToComplete = 0;
  bool freeMode = false;
  bool driftCheckpointMode = false;
  ObjectRef cursorForMap;
  ObjectRef cursorForMiniMap;
  int lap = 0;
  int winCash = 0;
};

// The challenge markers of each area, by kind.
class EventKeeper : public engine::MonoBehaviour {
 public:
  int eventLevel = 0;
  ObjectRef cityEventsParent, portEventsParent, airportEventsParent, countrysideEventsParent;
  std::vector<ObjectRef> timeTrials, speedCameras, parkours, streetShows, driftExtremes;
};

// A challenge's cursor on the map.
class CursorProperties : public engine::MonoBehaviour {
 public:
  engine::WeakRef<EventProperties> eventProperties;
  std::string cursorEventName;
  std::string cursorIcon;
  std::vector<ObjectRef> heatBars;
  ObjectRef fullHeatGlow;
};

// The labels of the older challenges' start menu.
class StartEventMenuKeeper : public engine::MonoBehaviour {
 public:
  TextRef title, cashRewardLabel, cupRewardLabel, spRewardLabel, timeLabel, descriptionLabel;
  std::string titleIcon, backIcon;
  ObjectRef timeParent;
  engine::WeakRef<engine::Button> startButton;
  ObjectRef requiredPointsParent;
  TextRef requiredPointsLabel;
};

// The labels of the older challenges' trigger menu.
class TriggerEventMenuKeeper : public engine::MonoBehaviour {
 public:
  TextRef title, cashRewardLabel, cupRewardLabel, spRewardLabel;
  std::string titleIcon;
};

// Marks a challenge menu.
class EventMenuKeeper : public engine::MonoBehaviour {};

// A challenge icon's labels; a speed camera's show the speed it asks for and its cash.
class EventIconKeeper : public engine::MonoBehaviour {
 public:
  TextRef eventNameLabel, eventPurposeLabel, eventCashLabel;

 protected:
  void Start() override;
};

// Turns a floating icon to face the driving camera.
class EventIconRotator : public engine::MonoBehaviour {
 public:
  static inline engine::WeakRef<engine::Transform> ct;

 protected:
  void Update() override;
};

// Creates the icon "Events/Icons/<iconNameToSpawn>" as its child.
class EventIconSpawner : public engine::MonoBehaviour {
 public:
  std::string iconNameToSpawn;

 protected:
  void Awake() override;
};

// The speed a speed camera asks for, lowered by its stored reduction.
class SpeedCameraKeeper : public engine::MonoBehaviour {
 public:
  float requiredSpeed = 0.f;  // km/h

 protected:
  void Start() override;
};

// The needles of a speedometer.
class SpeedometerKeeper : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> speedArrow, rpmArrow;
};

// An older challenge's count-down, shown in the controller's timer label.
class TimerObject : public engine::MonoBehaviour {
 public:
  float time = 0.f;
  engine::WeakRef<MenuController> mc;

 protected:
  void Update() override;
};

// A zone that runs controller operations by name when the car enters and leaves it.
class InteractiveTrigger : public engine::MonoBehaviour {
 public:
  std::string voidEnterName;
  std::string voidExitName;
};

// A collectible item; gone for good once collected.
class ItemProperties : public engine::MonoBehaviour {
 public:
  std::string itemType;
  std::string itemID;

 protected:
  void Awake() override;
};

// A collectible diamond; gone for good once collected.
class DiamondProperties : public engine::MonoBehaviour {
 public:
  std::string diamondID;

 protected:
  void Awake() override;
};

// A sign in front of a locked part of the map.
class LockedMapKeeper : public engine::MonoBehaviour {
 public:
  std::string mapName;
};

// A stunt course's finish and stars.
class ImpossibleKeeper : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> finishTransform;
  std::vector<engine::WeakRef<engine::Transform>> starTransforms;
};

// A prop the car breaks: the template of its broken version, by name, and its bounty.
class DestructibleProp : public engine::MonoBehaviour {
 public:
  std::string objectToInstantiate;
  int bountyPower = 0;
};

// Marks a look-around button.
class LookButton : public engine::MonoBehaviour {};

// Opens the map's challenge panel for the cursor it sits on.
class ChallengeMapInfoButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  engine::WeakRef<CursorProperties> cp;
  void OnClick();
  void OnPointerClick(const engine::PointerEventData&) override { OnClick(); }
};

// Opens a shop's info panel on the map.
class ShopMapInfoButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  ObjectRef infoParent;
  void OnClick();
  void OnPointerClick(const engine::PointerEventData&) override { OnClick(); }
};

// Shows an explanation.
class QuestionMarkButton : public engine::MonoBehaviour, public engine::IPointerClickHandler {
 public:
  std::string explanation;
  ObjectRef questionParent;
  TextRef questionLabel;
  void OnClick();
  void OnPointerClick(const engine::PointerEventData&) override { OnClick(); }
};

// A course's checkpoints in driving order.
class CheckPointKeeper : public engine::MonoBehaviour {
 public:
  std::vector<ObjectRef> checkpoints;
  // A copy of "Events/CheckpointCollider" under each checkpoint.
  void AddCheckPoint();
  // Destroys the first child of each checkpoint at once.
  void DestroyCheckPoint();
};

// Turns a checkpoint to the driving camera's heading.
class CheckpointRotator : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Transform> ct;
  engine::WeakRef<engine::SpriteRenderer> mainSprite;
  ObjectRef panelObject;

 protected:
  void Start() override;
  void Update() override;
};

// The places a restart zone may put the car back to.
class RestartCarPositions : public engine::MonoBehaviour {
 public:
  std::vector<engine::WeakRef<engine::Transform>> restartPositions;
};

}  // namespace game
