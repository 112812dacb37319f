#pragma once
// Holders that car templates and scenes carry: they name a car's parts, anchors and light groups for
// the car build, the drive and the garage.

#include <string>
#include <vector>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace game {

class BrokenCarSmk;

using ObjectRef = engine::WeakRef<engine::GameObject>;
using TransformRef = engine::WeakRef<engine::Transform>;

// The car's anchors, projectors, engine pitches and lens pivots.
class CarKeeper : public engine::MonoBehaviour {
 public:
  ObjectRef driver;
  TransformRef hoodCameraTransform;
  TransformRef insideCameraTransform;
  std::vector<ObjectRef> wheelTransforms;
  ObjectRef shadowProjector;
  ObjectRef ledProjector;
  float skidAudioPitch = 1.f;
  bool updateEnginePitch = false;
  std::vector<float> enginePitch;  // one per engine level
  TransformRef rearLensPivot;
  TransformRef headLensPivot;
  engine::WeakRef<BrokenCarSmk> brokenEffect;
};

// Where a car's body parts and wheels sit: front left, front right, rear left, rear right.
class PartKeeperSimple : public engine::MonoBehaviour {
 public:
  ObjectRef partsParentPosition;
  std::vector<ObjectRef> wheelPositions;
};

// The car's light groups, each an object whose children are the lights.
class LensFlaresArray : public engine::MonoBehaviour {
 public:
  ObjectRef brakelights;
  ObjectRef headlights;
  ObjectRef reverselights;
  ObjectRef indicators;
  ObjectRef backlights;
};

// A part's number, price and display name. Its `name` hides the object's name on purpose, as parts
// are listed by their display name.
class PartProperties : public engine::MonoBehaviour {
 public:
  std::string partNo;
  int price = 0;
  std::string name;
};

// The full part layout of an older car template.
class PartKeeper : public engine::MonoBehaviour {
 public:
  std::string carPartNo;
  ObjectRef partsParent;
  std::vector<ObjectRef> wheelPositions;
  std::vector<ObjectRef> hoods;
  std::vector<ObjectRef> backBumpers;
  std::vector<ObjectRef> frontBumpers;
  std::vector<ObjectRef> sidePanels;
  std::vector<ObjectRef> wideBodies;
  std::vector<ObjectRef> windows;
  ObjectRef roofScoopsParent;
};

// The rim models of one rim type.
class RimKeeper : public engine::MonoBehaviour {
 public:
  std::string rimType;
  std::vector<ObjectRef> rims;
};

// The roof variants of a car.
class RoofController : public engine::MonoBehaviour {
 public:
  std::vector<ObjectRef> roofs;
};

// The spoiler variants of a car.
class SpoilerController : public engine::MonoBehaviour {
 public:
  std::vector<ObjectRef> spoilers;
};

// The front variants of a car.
class FrontController : public engine::MonoBehaviour {
 public:
  std::vector<ObjectRef> fronts;
};

// How much a wide body widens the car.
class WideBodyProperties : public engine::MonoBehaviour {
 public:
  float width = 0.f;
};

// Interior pieces of a car.
class MiscPartKeeper : public engine::MonoBehaviour {
 public:
  ObjectRef steeringWheel;
  ObjectRef speedometerParent;
};

// The labels of the top bar.
class UpBarKeeper : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Text> cashLabel;
  engine::WeakRef<engine::Text> XPLabel;
  engine::WeakRef<engine::Text> diamondLabel;
  engine::WeakRef<engine::Text> title;
  engine::WeakRef<engine::Image> leagueTexture;
  engine::WeakRef<engine::Text> leagueNumber;
};

// The panels of the drive scene's UI root.
class UIRootPartKeeper : public engine::MonoBehaviour {
 public:
  ObjectRef gamePlayParent;
  ObjectRef pauseParent;
  ObjectRef shopEnterParent;
  ObjectRef controllerArrows;
  ObjectRef controllerSteering;
  ObjectRef controllerAccelerometer;
};

// The garage scene's car positions, garages and camera centre.
class GarageObjectKeeper : public engine::MonoBehaviour {
 public:
  ObjectRef carPositionsGarage;
  ObjectRef carPositionsGarage2;
  ObjectRef garageOne;
  ObjectRef garageTwo;
  TransformRef garageCameraCenter;
};

// Names a garage button.
class MainGarageButtonProperties : public engine::MonoBehaviour {
 public:
  std::string buttonName;
};

// The labels and state objects of a performance package entry.
class PerformancePackageProperties : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::Text> packageNumberLabel;
  engine::WeakRef<engine::Text> packageNameLabel;
  ObjectRef lockedParent;
  ObjectRef installedParent;
};

}  // namespace game
