#pragma once
// The process-wide state of the current car and the drive: which car is current, the scene objects of
// the built car, the drive's modes and the values worked out for the car, with the operations on the
// built car, its build and the performance, league and price formulas.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/save/game_stats.h"

namespace engine {
class AudioSource;
class BlurEffect;
class Camera;
class GameObject;
class Light;
class Material;
class ParticleSystem;
class Text;
class Transform;
}  // namespace engine

namespace game {

class CarCollision;
class CarKeeper;
class CustomizeUpdate;
class MenuController;
class PartKeeperSimple;
class ShopManager;
class VehicleCamera;
class VehicleController;

namespace detail {

// Every field of TheManager with its value at first use; a reset puts this back whole.
struct TheManagerFields {
  // Current car and its scene objects.
  std::string currentCarID;
  engine::WeakRef<engine::GameObject> carObject;
  engine::WeakRef<CarKeeper> carKeeper;
  GameStats::CarProperties* carProperties = nullptr;
  engine::WeakRef<VehicleController> vehicle_controller;
  engine::WeakRef<VehicleCamera> vehicle_camera;
  engine::WeakRef<CarCollision> carCollision;
  engine::WeakRef<PartKeeperSimple> currentPartKeeperSimple;
  engine::WeakRef<engine::GameObject> currentPartsPosition;
  std::vector<engine::WeakRef<engine::GameObject>> currentWheelPositions;
  engine::WeakRef<engine::GameObject> carPartsSimple;
  engine::WeakRef<engine::Transform> carStartTransform;
  bool carInstantiated = false;
  float stockFrontPositionX = 0.f;
  float stockRearPositionX = 0.f;

  // Scene and drive modes.
  std::string currentScene;
  bool menu = false;
  bool trafficMode = false;
  bool driftMode = false;
  bool driftExtremeMode = false;
  bool boosting = false;
  bool dontApplyDownforce = false;
  bool burnedTires = false;
  engine::WeakRef<MenuController> menuController;
  engine::WeakRef<engine::Camera> mainGamePlayCam;
  engine::WeakRef<engine::Transform> cameraPosition;
  engine::WeakRef<ShopManager> shopManager;
  engine::WeakRef<engine::GameObject> currentEventParent;
  // The world map's shared challenge panel and its two labels.
  engine::WeakRef<engine::GameObject> mapChallengeInfoParent;
  engine::WeakRef<engine::Text> mapChallengeBetLabel;
  engine::WeakRef<engine::Text> mapChallengeNameLabel;
  float mileMultiplier = 0.f;
  std::string currentSpeedUnit;
  std::string currentDistanceUnit;
  float noAdTime = 0.f;
  bool rewardedGameplayWatched = false;
  float lastFov = 0.f;
  float lastWatchedRewarded = -1800.f;
  float theGameHour = 0.f;

  // Appearance and part ids of the current car.
  int currentCarLevel = 0;
  std::string currentRimType;
  std::string currentTireSizeID;
  std::string currentTireType;
  std::string currentHoodID;
  std::string currentRoofScoopID;
  std::string currentSpoilerID;
  std::string currentVinylID;
  std::string currentVinylType;
  std::string currentWindowStickerID;
  std::string currentTireSideID;

  // Upgrade levels.
  int currentTopSpeedLevel = 0;
  int currentEngineLevel = 0;
  int currentNitroLevel = 0;
  int currentHandlingLevel = 0;
  int currentTransmissionLevel = 0;
  int currentTurboLevel = 0;
  int currentTireLevel = 0;
  int currentSuspensionLevel = 0;

  // Performance values.
  float engineTorqueToSet = 0.f;
  float maxSpeedToSet = 0.f;
  float nitroToSet = 0.f;
  float handlingToSet = 0.f;
  float nitroMaxSpeedToSet = 0.f;
  float nitroMaxEngineTorqueToSet = 0.f;
  float turboToSet = 0.f;
  float gearDelayToSet = 0.f;
  float steerHelperToSet = 0.f;
  float maxNosTank = 0.f;
  std::string nameCar;
  int countStar = 0;
  float normalizedTorque = 0.f;
  float normalizedHandling = 0.f;
  float normalizedOffroad = 0.f;
  std::string currentCarType;
  std::string currentDriveline;
  std::string currentFuelType;
  float currentWeight = 0.f;
  float maxSpeed = 600.f;
  float transmissionBarMultiplier = 0.f;
  float currentOffroadAbility = 0.f;
  float tireTime = 0.f;
  float durability = 0.f;
  float defaultRigidDrag = 0.1f;

  // Shared car materials.
  engine::Material* carMainMaterial = nullptr;
  engine::Material* hoodMat = nullptr;
  engine::Material* roofMat = nullptr;
  engine::Material* spoilerMat = nullptr;
  engine::Material* windowMat = nullptr;
  engine::Material* sideBackWindowMat = nullptr;
  engine::Material* rimMat = nullptr;
  engine::Material* tireSideMat = nullptr;
  engine::Material* caliperMat = nullptr;
  engine::Material* diskMat = nullptr;
  engine::Material* diskMatDiffuse = nullptr;
  engine::Material* wheelsLOD = nullptr;
  engine::Material* carLedMat = nullptr;
  engine::Material* brakeLightMat = nullptr;
  engine::Material* skidMat = nullptr;
  float softnessMultiplier = 0.92f;
  float brakeLightsOnDefaultEmmision = 0.5f;

  // Lights and effects of the built car.
  engine::WeakRef<engine::GameObject> brakeLensFlares;
  engine::WeakRef<engine::GameObject> backLensFlares;
  engine::WeakRef<engine::GameObject> reverseLensFlares;
  engine::WeakRef<engine::GameObject> headLensFlares;
  engine::WeakRef<engine::GameObject> indicatorLensFlares;
  engine::WeakRef<engine::Light> headLight;
  engine::WeakRef<engine::GameObject> headLightsParent;
  std::vector<engine::WeakRef<engine::ParticleSystem>> nosLights;
  engine::WeakRef<engine::GameObject> nosLightEffectParent;
  engine::WeakRef<engine::GameObject> cinematicCameraPositionsParent;
  engine::WeakRef<engine::AudioSource> offroadAudioSource;
  std::vector<engine::WeakRef<engine::GameObject>> calipers;
  std::array<engine::WeakRef<engine::GameObject>, 4> rims{};
  std::array<engine::WeakRef<engine::GameObject>, 4> tires{};
  float widthFactorForWideBodies = 0.05f;
  float currentWideBodyWidth = 0.f;
  float currentHeadLensFlareStrenght = 0.f;

  // League tables, index = league number.
  std::array<std::string, 11> leagues{"UNRANKED", "NOVICE",   "ROOKIE", "COMPETITOR", "CHALLENGER", "RACER",
                                      "PRO",      "SUPERIOR", "MASTER", "CHAMPION",   "LEGEND"};
  std::array<int, 11> requiredCups{0, 5, 50, 200, 500, 1200, 2000, 3100, 4500, 6000, 7900};
};

}  // namespace detail

// Static state of the current car and the drive; lives for the whole process and is never cleared by
// a scene change (tests reset it through engine::Statics).
class TheManager {
  // The one record behind every field; declared first so that the field references below bind to it.
  static inline detail::TheManagerFields s_{};

 public:
  // Current car and its scene objects.
  static const std::string& currentCarID() { return s_.currentCarID; }
  static void set_currentCarID(std::string carId) { s_.currentCarID = std::move(carId); }
  static engine::GameObject* carObject() { return s_.carObject.get(); }
  static void set_carObject(engine::GameObject* car);
  static CarKeeper* carKeeper() { return s_.carKeeper.get(); }
  static void set_carKeeper(CarKeeper* keeper);
  static VehicleCamera* vehicle_camera() { return s_.vehicle_camera.get(); }
  static void set_vehicle_camera(VehicleCamera* camera);
  static engine::Material* carMainMaterial() { return s_.carMainMaterial; }
  static void set_carMainMaterial(engine::Material* material) { s_.carMainMaterial = material; }

  static inline GameStats::CarProperties*& carProperties = s_.carProperties;
  static inline engine::WeakRef<VehicleController>& vehicle_controller = s_.vehicle_controller;
  static inline engine::WeakRef<CarCollision>& carCollision = s_.carCollision;
  static inline engine::WeakRef<PartKeeperSimple>& currentPartKeeperSimple = s_.currentPartKeeperSimple;
  static inline engine::WeakRef<engine::GameObject>& currentPartsPosition = s_.currentPartsPosition;
  static inline std::vector<engine::WeakRef<engine::GameObject>>& currentWheelPositions = s_.currentWheelPositions;
  static inline engine::WeakRef<engine::GameObject>& carPartsSimple = s_.carPartsSimple;
  static inline bool& carInstantiated = s_.carInstantiated;
  static inline float& stockFrontPositionX = s_.stockFrontPositionX;
  static inline float& stockRearPositionX = s_.stockRearPositionX;

  // Scene and drive modes.
  static inline std::string& currentScene = s_.currentScene;
  static inline bool& menu = s_.menu;
  static inline bool& trafficMode = s_.trafficMode;
  static inline bool& driftMode = s_.driftMode;
  static inline bool& driftExtremeMode = s_.driftExtremeMode;
  static inline bool& boosting = s_.boosting;
  static inline bool& dontApplyDownforce = s_.dontApplyDownforce;
  static inline bool& burnedTires = s_.burnedTires;
  static inline engine::WeakRef<MenuController>& menuController = s_.menuController;
  static inline engine::WeakRef<engine::Camera>& mainGamePlayCam = s_.mainGamePlayCam;
  static inline engine::WeakRef<engine::Transform>& cameraPosition = s_.cameraPosition;
  static inline engine::WeakRef<ShopManager>& shopManager = s_.shopManager;
  static inline engine::WeakRef<engine::GameObject>& currentEventParent = s_.currentEventParent;
  static inline engine::WeakRef<engine::GameObject>& mapChallengeInfoParent = s_.mapChallengeInfoParent;
  static inline engine::WeakRef<engine::Text>& mapChallengeBetLabel = s_.mapChallengeBetLabel;
  static inline engine::WeakRef<engine::Text>& mapChallengeNameLabel = s_.mapChallengeNameLabel;
  static inline float& mileMultiplier = s_.mileMultiplier;
  static inline std::string& currentSpeedUnit = s_.currentSpeedUnit;
  static inline std::string& currentDistanceUnit = s_.currentDistanceUnit;
  static inline float& noAdTime = s_.noAdTime;
  static inline bool& rewardedGameplayWatched = s_.rewardedGameplayWatched;
  static inline float& lastFov = s_.lastFov;
  static inline float& lastWatchedRewarded = s_.lastWatchedRewarded;
  static inline float& theGameHour = s_.theGameHour;

  // Appearance and part ids of the current car.
  static inline int& currentCarLevel = s_.currentCarLevel;
  static inline std::string& currentRimType = s_.currentRimType;
  static inline std::string& currentTireSizeID = s_.currentTireSizeID;
  static inline std::string& currentTireType = s_.currentTireType;
  static inline std::string& currentHoodID = s_.currentHoodID;
  static inline std::string& currentRoofScoopID = s_.currentRoofScoopID;
  static inline std::string& currentSpoilerID = s_.currentSpoilerID;
  static inline std::string& currentVinylID = s_.currentVinylID;
  static inline std::string& currentVinylType = s_.currentVinylType;
  static inline std::string& currentWindowStickerID = s_.currentWindowStickerID;
  static inline std::string& currentTireSideID = s_.currentTireSideID;

  // Upgrade levels.
  static inline int& currentTopSpeedLevel = s_.currentTopSpeedLevel;
  static inline int& currentEngineLevel = s_.currentEngineLevel;
  static inline int& currentNitroLevel = s_.currentNitroLevel;
  static inline int& currentHandlingLevel = s_.currentHandlingLevel;
  static inline int& currentTransmissionLevel = s_.currentTransmissionLevel;
  static inline int& currentTurboLevel = s_.currentTurboLevel;
  static inline int& currentTireLevel = s_.currentTireLevel;
  static inline int& currentSuspensionLevel = s_.currentSuspensionLevel;

  // Performance values.
  static inline float& engineTorqueToSet = s_.engineTorqueToSet;
  static inline float& maxSpeedToSet = s_.maxSpeedToSet;
  static inline float& nitroToSet = s_.nitroToSet;
  static inline float& handlingToSet = s_.handlingToSet;
  static inline float& nitroMaxSpeedToSet = s_.nitroMaxSpeedToSet;
  static inline float& nitroMaxEngineTorqueToSet = s_.nitroMaxEngineTorqueToSet;
  static inline float& turboToSet = s_.turboToSet;
  static inline float& gearDelayToSet = s_.gearDelayToSet;
  static inline float& steerHelperToSet = s_.steerHelperToSet;
  static inline float& maxNosTank = s_.maxNosTank;
  static inline std::string& nameCar = s_.nameCar;
  static inline int& countStar = s_.countStar;
  static inline float& normalizedTorque = s_.normalizedTorque;
  static inline float& normalizedHandling = s_.normalizedHandling;
  static inline float& normalizedOffroad = s_.normalizedOffroad;
  static inline std::string& currentCarType = s_.currentCarType;
  static inline std::string& currentDriveline = s_.currentDriveline;
  static inline std::string& currentFuelType = s_.currentFuelType;
  static inline float& currentWeight = s_.currentWeight;
  static inline float& currentOffroadAbility = s_.currentOffroadAbility;
  static inline float& tireTime = s_.tireTime;
  static inline float& durability = s_.durability;
  static inline float& defaultRigidDrag = s_.defaultRigidDrag;

  // Shared car materials (owned by the resources cache).
  static inline engine::Material*& hoodMat = s_.hoodMat;
  static inline engine::Material*& roofMat = s_.roofMat;
  static inline engine::Material*& spoilerMat = s_.spoilerMat;
  static inline engine::Material*& windowMat = s_.windowMat;
  static inline engine::Material*& sideBackWindowMat = s_.sideBackWindowMat;
  static inline engine::Material*& rimMat = s_.rimMat;
  static inline engine::Material*& tireSideMat = s_.tireSideMat;
  static inline engine::Material*& caliperMat = s_.caliperMat;
  static inline engine::Material*& diskMat = s_.diskMat;
  static inline engine::Material*& diskMatDiffuse = s_.diskMatDiffuse;
  static inline engine::Material*& wheelsLOD = s_.wheelsLOD;
  static inline engine::Material*& carLedMat = s_.carLedMat;
  static inline engine::Material*& brakeLightMat = s_.brakeLightMat;
  static inline engine::Material*& skidMat = s_.skidMat;
  static inline float& softnessMultiplier = s_.softnessMultiplier;
  static inline float& brakeLightsOnDefaultEmmision = s_.brakeLightsOnDefaultEmmision;

  // Lights and effects of the built car.
  static inline engine::WeakRef<engine::GameObject>& brakeLensFlares = s_.brakeLensFlares;
  static inline engine::WeakRef<engine::GameObject>& backLensFlares = s_.backLensFlares;
  static inline engine::WeakRef<engine::GameObject>& reverseLensFlares = s_.reverseLensFlares;
  static inline engine::WeakRef<engine::GameObject>& headLensFlares = s_.headLensFlares;
  static inline engine::WeakRef<engine::GameObject>& indicatorLensFlares = s_.indicatorLensFlares;
  static inline engine::WeakRef<engine::Light>& headLight = s_.headLight;
  static inline engine::WeakRef<engine::GameObject>& headLightsParent = s_.headLightsParent;
  static inline std::vector<engine::WeakRef<engine::ParticleSystem>>& nosLights = s_.nosLights;
  static inline engine::WeakRef<engine::GameObject>& nosLightEffectParent = s_.nosLightEffectParent;
  static inline engine::WeakRef<engine::GameObject>& cinematicCameraPositionsParent = s_.cinematicCameraPositionsParent;
  static inline engine::WeakRef<engine::AudioSource>& offroadAudioSource = s_.offroadAudioSource;
  static inline std::vector<engine::WeakRef<engine::GameObject>>& calipers = s_.calipers;
  static inline std::array<engine::WeakRef<engine::GameObject>, 4>& rims = s_.rims;
  static inline std::array<engine::WeakRef<engine::GameObject>, 4>& tires = s_.tires;
  static inline float& widthFactorForWideBodies = s_.widthFactorForWideBodies;
  static inline float& currentWideBodyWidth = s_.currentWideBodyWidth;
  static inline float& currentHeadLensFlareStrenght = s_.currentHeadLensFlareStrenght;

  // League tables.
  static inline std::array<std::string, 11>& leagues = s_.leagues;
  static inline std::array<int, 11>& requiredCups = s_.requiredCups;

  // Operations on the built car; they expect a built car (controller, car object, light groups).
  static void RepairCarBody();
  static void RefillNOSTank();
  static void SetActiveLensFlares(bool active);
  static void SetBrakeMaterial(float emmissive);
  static void EnableCarSounds(bool enabledSources);
  // Enable the tween component of that kind on the object and restart it from its beginning.
  static void AlphaTweener(engine::GameObject* objectToTween);
  static void ScaleTweener(engine::GameObject* objectToTween);
  static void RotationTweener(engine::GameObject* objectToTween);
  static void PositionTweener(engine::GameObject* objectToTween);
  static void ColorTweener(engine::GameObject* objectToTween);

  // A routine to start on a behaviour: grows the blur to blurSize over time unscaled seconds.
  static engine::Routine IncreaseBlur(float blurSize, float time, engine::BlurEffect* blurEffect);
  static void UpdateGameHour(float timeMinutes);
  static void EventParentInstantiate();
  static void SetControllerType(std::string_view controllerType);
  static void GetControllerType() {}
  static int currentGraphicsLevel();
  static bool shouldRewardedVideoEnabled();
  static void InstantiateCarParts(std::string_view /*carID*/, PartKeeperSimple* /*partKeeper*/) {}

  // The car build for the drive scene, in its fixed order. False (with an error line) when a template,
  // catalogue entry or component it needs is missing; the build stops there.
  static bool CreateCarForGamePlay(engine::Transform* startTransform, CustomizeUpdate* customizeUpdate);
  // Loads the shared car materials; a missing one is logged and left empty.
  static void GetMaterials();
  static void GetCurrentCarValues(std::string_view carId);
  static bool InstantiateVehicleCamera();
  static bool InstantiateCarTemplate(engine::Transform* carPosition);
  static bool InstantiateBodyParts(CustomizeUpdate* customizeUpdate);
  static void SetSuspension(float camberValue, float heightValue);
  static float RimSize(std::string_view tireSizeID);
  // Paint setters; an index outside the catalogue's list, or a material that was not loaded, changes
  // nothing and logs a warning.
  static void SetBodyColor(int colorId);
  static void SetRimColor(int colorId);
  static void SetWindowColor(int colorId, float tint);
  static void SetCaliperColor(int colorId);
  static void SetDecal(int decalId);
  static void SetAllPartSkins();
  static void InstantiateCarPartsSimple(engine::Transform* simplePartPosition);
  static float stockCarViewDistance();

  // Performance of the current car.
  static void GetStockPerformanceValues();
  static void GetCurrentPerformanceValues();
  static void GetPerformanceValues();
  static void SetCarPerformance();
  static void GetNormalizedPerformanceValues(bool getRealStockValues);
  static std::string defaultDrivelineTransmission();

  // Levels and leagues.
  static int currentLevelPoint();
  static int currentLevel();
  static int requiredLevelPointForLevel(int level);
  static int LevelPointDifference();
  static int LevelPointTowardsNextLevel();
  static void AddLevelPoints(float levelPoint);
  static float currentLevelPointMultiplier();
  static float currentCarAttraction();
  static float currentCarPointMultiplier();
  static int currentCup();
  static std::string currentLeague(int cup);
  static int currentEventLevel(std::string_view league = {});
  // Defined for event levels 0 to 9 (0 to 10 for the cups toward the next league); any other level
  // logs a warning and gives 0.
  static int cupDifference();
  static int cupTowardsNextLeague();
  static int cupReward(int leagueNo);
  static int currentBonus(int leagueNo);
  static int bonusCashForLeague(int leagueNo);
  static int bonusSPForLeague(int leagueNo);
  static int bonusCashForLeaguePromotion(int leagueNo);
  static int desiredCashBet();
  static float loseDifficulty();
  static int currentChallengeHeat(int currentCashBet);

  // Prices for the current car level; results beyond the int range are clamped to it.
  static int partPrice(int price);
  static int paintPrice(int price);
  static int performancePackRequiredLevel(int packLevel);

 private:
  // Puts every field back to its first-use value when the engine's statics are reset.
  static const bool resetRegistered_;
  static inline engine::WeakRef<engine::Transform>& carStartTransform = s_.carStartTransform;
  static inline float& maxSpeed = s_.maxSpeed;
  static inline float& transmissionBarMultiplier = s_.transmissionBarMultiplier;
};

}  // namespace game
