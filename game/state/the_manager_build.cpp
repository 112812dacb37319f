// The car build for the drive scene and the setters the garage shares with it: suspension, rim sizes,
// paint and the simple parts.

#include <array>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/joint.h"
#include "engine/physics/wheel_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/audio_source.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/drive/car_collision.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/garage/customize_update.h"
#include "game/state/car_parts.h"
#include "game/state/lens_flare_dimmers.h"
#include "game/state/scene_scripts.h"
#include "game/state/template_spawn.h"
#include "game/state/the_manager.h"

namespace game {
namespace {

using engine::Vector3;

// A player who never touched the drive's camera setting has no stored multiplier. Read as 0 it would
// give a negative follow distance (the camera in front of the car); the setting's lowest value, 0.87,
// keeps the car's stock distance instead.
constexpr float kCarViewDistanceUnset = 0.87f;

// A build step stops at the first piece it lacks; this names it.
bool Missing(std::string_view what) {
  // Returning false lets a step report the gap and stop in one statement. CreateCarForGamePlay
  // passes that false on to its caller, so the log names the first missing piece and the later
  // steps do not run.
  engine::Debug::LogError([&] { return "[TheManager] Car build stopped: missing " + std::string(what); });
  return false;
}

// Settings are stored per car, with the suffix directly after the id: for "TestCar" the suffix
// "MainColor" gives "TestCarMainColor". The id is read at call time, so changing the current car
// changes which keys are used.
std::string CarKey(std::string_view suffix) { return TheManager::currentCarID() + std::string(suffix); }

// A material that fails to load is logged and returned as null, but it does not stop the build.
// The paint setters catch that null through MaterialLoaded before they write to the material.
engine::Material* LoadMaterial(const std::string& path) {
  engine::Material* material = engine::Resources::Load<engine::Material>(path);
  if (!material) engine::Debug::LogError([&] { return "[TheManager] Missing material \"" + path + "\""; });
  return material;
}

// The controller's wheels: front left, front right, rear left, rear right; empty when one is missing.
std::array<VehicleWheel*, 4> Wheels() {
  // Callers rely on this order: even indices are left wheels, odd ones are right, and 0 and 1 form
  // the front axle. A missing controller or wheel gives four nulls instead of a partial set, so
  // testing wheels[0] is enough to know that all four are present.
  VehicleController* c = TheManager::vehicle_controller.get();
  if (!c) return {};
  std::array<VehicleWheel*, 4> wheels{c->FrontLeftWheelCollider.get(), c->FrontRightWheelCollider.get(),
                                      c->RearLeftWheelCollider.get(), c->RearRightWheelCollider.get()};
  for (VehicleWheel* w : wheels)
    if (!w) return {};
  return wheels;
}

// The shift is relative, so calling this twice moves the transform twice. The wide-body offsets
// use it because they add to whatever x the template gave the wheel.
void MoveLocalX(engine::Transform* t, float dx) {
  Vector3 p = t->localPosition();
  p.x += dx;
  t->set_localPosition(p);
}

// This x is absolute, so repeating a call has no further effect. SetSuspension depends on that: a
// second camber value replaces the first instead of adding to it.
void SetLocalX(engine::Transform* t, float x) {
  Vector3 p = t->localPosition();
  p.x = x;
  t->set_localPosition(p);
}

// The catalogue's palette entry, or nullptr with a warning when the index is outside it.
template <class T>
const T* PaletteEntry(const std::vector<T>& list, int index, const char* what) {
  // The sign is tested before the cast, since a negative index would become a huge std::size_t. In
  // a list of three, 0 to 2 return an entry, while 3 and -1 give the warning and a null that makes
  // the setters leave the material alone.
  if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(index)];
  engine::Debug::LogWarning(
      [&] { return std::string("[TheManager] No ") + what + " entry " + std::to_string(index) + "; paint kept"; });
  return nullptr;
}

// A setter called before GetMaterials, or after a failed load, returns early on this result
// instead of dereferencing null.
bool MaterialLoaded(engine::Material* material, const char* what) {
  if (material) return true;
  engine::Debug::LogWarning([&] { return std::string("[TheManager] No ") + what + " material loaded; paint kept"; });
  return false;
}

// A copy of the shadow projector's object that carries the LED glow: the projector is what the LED
// needs of it, so that is what is copied.
engine::GameObject* CopyAsLedProjector(engine::GameObject* shadow, engine::Material* ledMaterial) {
  engine::Transform* from = shadow->transform();
  // The copy gets the shadow's own parent, so the local scale copied below yields the same size as
  // on the original.
  engine::GameObject* copy = engine::GameObject::Create(shadow->name() + "(Clone)", from->parent());
  copy->set_tag(shadow->tag());
  copy->set_layer(shadow->layer());
  // The 0.1 drop is along the world's y axis, not the projector's own, so a shadow at height 2
  // gives a glow at height 1.9.
  copy->transform()->SetPositionAndRotation(from->position() - Vector3(0.f, 0.1f, 0.f), from->rotation());
  copy->transform()->set_localScale(from->localScale());
  if (engine::Projector* source = shadow->GetComponent<engine::Projector>()) {
    auto* projector = copy->AddComponent<engine::Projector>();
    projector->set_enabled(source->enabled());
    projector->orthographic = source->orthographic;
    // The glow reaches 15 percent further than the shadow, so it shows beyond the shadow's
    // outline. A shadow object without a projector still gives a copy, just without a projector on
    // it.
    projector->orthographicSize = source->orthographicSize * 1.15f;
    projector->material = ledMaterial;
  }
  copy->SetActive(shadow->activeSelf());
  return copy;
}

}  // namespace

// The steps build on each other through the static fields, so their order matters: the car
// template hands its target to the camera, the body parts need the car's light groups and part
// keeper, and the suspension needs the wheels after their wide-body shift. The first step that
// fails ends the build with false.
bool TheManager::CreateCarForGamePlay(engine::Transform* startTransform, CustomizeUpdate* customizeUpdate) {
  if (!startTransform) return Missing("start transform");
  GetMaterials();
  GetCurrentCarValues(currentCarID());
  if (!InstantiateVehicleCamera()) return false;
  if (!InstantiateCarTemplate(startTransform)) return false;
  if (!InstantiateBodyParts(customizeUpdate)) return false;
  // Performance is set after the body parts, so the customisation call has already run by then.
  SetCarPerformance();

  // The car was spawned unrotated and is turned only now. The earlier steps place the dust and
  // lights by mixing world x, y and z of different objects, which fits the car only while its axes
  // match the world's.
  vehicle_controller->transform()->set_rotation(startTransform->rotation());
  vehicle_camera()->transform()->set_rotation(startTransform->rotation());

  // No null check is needed here, because InstantiateBodyParts has already stopped the build if
  // one of the four wheels was missing.
  const std::array<VehicleWheel*, 4> wheels = Wheels();
  // The right-hand wheels are read because their x is positive; SetSuspension mirrors it for the
  // left. This must come after the wide-body shift and before SetSuspension overwrites x: a wheel
  // at 0.8 shifted by 0.1 gives a stock value of 0.9.
  stockFrontPositionX = wheels[1]->transform()->localPosition().x;
  stockRearPositionX = wheels[3]->transform()->localPosition().x;
  const float camber = engine::PlayerPrefs::GetFloat(CarKey("CurrentCamberValue"), 0.f);
  const float height = engine::PlayerPrefs::GetFloat(CarKey("CurrentSuspensionHeightValue"), 0.f);
  // The clamp also covers a car with no stored height: the missing key reads as 0 and becomes
  // 0.06. A stored 0.8 is cut to 0.5, and 0.3 passes unchanged.
  SetSuspension(camber, engine::Mathf::Clamp(height, 0.06f, 0.5f));

  CarKeeper* keeper = carKeeper();
  engine::Transform* parts = currentPartsPosition ? currentPartsPosition->transform() : nullptr;
  // Both pivots hang from the parts position, 1 up and 4.5 ahead or behind in its local space, so
  // they follow the car. The keeper and the two lens flare classes are then given the same
  // transforms.
  engine::GameObject* head = engine::GameObject::Create("HeadLensPivot", parts);
  head->transform()->set_localPosition({0.f, 1.f, 4.5f});
  engine::GameObject* rear = engine::GameObject::Create("RearLensPivot", parts);
  rear->transform()->set_localPosition({0.f, 1.f, -4.5f});
  keeper->headLensPivot = head->transform();
  keeper->rearLensPivot = rear->transform();
  RearLensFlare::pivot = rear->transform();
  FrontLens::pivot = head->transform();
  return true;
}

void TheManager::GetMaterials() {
  engine::Material* body = LoadMaterial("CarMaterials/car_body");
  // Body, hood and roof share one material object, so a colour or decal set on the body shows on
  // all three.
  set_carMainMaterial(body);
  hoodMat = body;
  roofMat = body;
  spoilerMat = LoadMaterial("CarMaterials/carpaint_spoiler");
  caliperMat = LoadMaterial("CarMaterials/caliper");
  windowMat = LoadMaterial("CarMaterials/carpaint_windows");
  sideBackWindowMat = LoadMaterial("CarMaterials/carpaint_windows_sideback");
  rimMat = LoadMaterial("CarMaterials/rim");
  tireSideMat = LoadMaterial("CarMaterials/tire_side");
  // The brake light material follows the stored car id, not currentCarID(), and the two can
  // differ. StoredCurrentCarID also replaces a stored id that is not in the catalogue, so the path
  // is built from a known car.
  brakeLightMat = LoadMaterial("BrakeLightMaterials/" + GameStats::StoredCurrentCarID());
  diskMat = LoadMaterial("CarMaterials/disk");
  diskMatDiffuse = LoadMaterial("CarMaterials/diskDiffuse");
  wheelsLOD = LoadMaterial("CarMaterials/WheelsLOD");
  carLedMat = LoadMaterial("CarMaterials/carled");
}

void TheManager::GetCurrentCarValues(std::string_view carId) {
  const std::string id(carId);
  // A key that was never written gives an empty string, so the previous car's part ids do not
  // linger in these fields when the car changes.
  auto text = [&](std::string_view suffix) { return engine::PlayerPrefs::GetString(id + std::string(suffix), ""); };
  currentRimType = text("CurrentRimType");
  currentTireSizeID = text("CurrentTireSizeID");
  currentTireType = text("CurrentTireType");
  currentHoodID = text("CurrentHoodID");
  currentRoofScoopID = text("CurrentRoofScoopID");
  currentSpoilerID = text("CurrentSpoilerID");
  // The key ends in "Name" although the field ends in "ID"; code that stores the vinyl has to use
  // the key as spelled here.
  currentVinylID = text("CurrentVinylName");
  currentVinylType = text("CurrentVinylType");
  currentWindowStickerID = text("CurrentWindowStickerID");
  currentTireSideID = text("CurrentTireSideID");
  const GameStats* stats = GameStats::Ins();
  const GameStats::CarProperties* car = stats ? stats->GetCarPropertiesById(id) : nullptr;
  // The level is written only when the car is found, so an unknown or empty id leaves the previous
  // car's level in place.
  if (car) {
    currentCarLevel = car->requiredLevel;
  } else if (stats && !id.empty()) {
    // No id yet is the normal start (the garage picks the car); only a wrong id is an error.
    engine::Debug::LogError([&] { return "[TheManager] Car \"" + id + "\" is not in the catalogue"; });
  }
}

// This has to run before InstantiateCarTemplate, which uses vehicle_camera() without a null check
// to set the followed car, the distance and the height.
bool TheManager::InstantiateVehicleCamera() {
  engine::GameObject* rig = detail::SpawnTemplate("VehicleCamera");
  if (!rig) return false;
  set_vehicle_camera(rig->GetComponentInChildren<VehicleCamera>(true));
  return vehicle_camera() ? true : Missing("VehicleCamera component on the camera template");
}

bool TheManager::InstantiateCarTemplate(engine::Transform* carPosition) {
  const std::string templateName = "CarTemplates/" + currentCarID() + "_Car";
  engine::GameObject* car =
      detail::SpawnTemplate(templateName, carPosition->position(), engine::Quaternion::identity());
  if (!car) return false;
  set_carObject(car);

  // The catalogue entry is kept in carProperties because InstantiateBodyParts later reads the
  // wheel parts from it without another check; stopping here is what makes that possible.
  GameStats* stats = GameStats::Ins();
  carProperties = stats ? stats->GetCarPropertiesById(currentCarID()) : nullptr;
  if (!carProperties) return Missing("catalogue entry of car \"" + currentCarID() + "\"");
  vehicle_controller = car->GetComponentInChildren<VehicleController>(true);
  carCollision = car->GetComponentInChildren<CarCollision>(true);
  set_carKeeper(car->GetComponentInChildren<CarKeeper>(true));
  currentPartKeeperSimple = car->GetComponentInChildren<PartKeeperSimple>(true);
  if (!vehicle_controller) return Missing("VehicleController on " + templateName);
  if (!carCollision) return Missing("CarCollision on " + templateName);
  if (!carKeeper()) return Missing("CarKeeper on " + templateName);
  if (!currentPartKeeperSimple) return Missing("PartKeeperSimple on " + templateName);

  // The camera follows this child rather than the car's root, so a car template must have a direct
  // child with exactly this name.
  engine::Transform* cameraTarget = car->transform()->Find("c");
  if (!cameraTarget) return Missing("child \"c\" of " + templateName);
  vehicle_camera()->SetPlayerCar(cameraTarget->gameObject());

  LensFlaresArray* flares = car->GetComponentInChildren<LensFlaresArray>(true);
  // All five groups are required up front, so the toggles below need no checks.
  // InstantiateBodyParts also reads the children of the brake and head groups to place its
  // effects.
  if (!flares || !flares->brakelights || !flares->backlights || !flares->reverselights || !flares->indicators ||
      !flares->headlights)
    return Missing("light groups (LensFlaresArray) on " + templateName);
  brakeLensFlares = flares->brakelights;
  // Of the five groups, just the back lights start switched on.
  brakeLensFlares->SetActive(false);
  backLensFlares = flares->backlights;
  backLensFlares->SetActive(true);
  reverseLensFlares = flares->reverselights;
  reverseLensFlares->SetActive(false);
  indicatorLensFlares = flares->indicators;
  indicatorLensFlares->SetActive(false);
  headLensFlares = flares->headlights;
  headLensFlares->SetActive(false);

  carStartTransform = carPosition;

  const float m = engine::PlayerPrefs::GetFloat("CarViewDistanceMultiplier", kCarViewDistanceUnset);
  VehicleCamera* camera = vehicle_camera();
  // The setting scales the distance around 0.87, where the factor is 1. With m = 1 it is 0.13 *
  // 1.5 + 1 = 1.195, so a stock distance of 6 becomes 7.17.
  camera->TPSDistance = stockCarViewDistance() * ((m - 0.87f) * 1.5f + 1.f);
  // The height pivots at 0.97 and changes far less: m = 1 gives a factor of 1.006, m = 0.87 gives
  // 0.98. It multiplies the value from the camera template, so it relies on a freshly spawned
  // camera; a second pass over the same one would compound.
  camera->TPSHeight *= (m - 0.97f) * 0.2f + 1.f;

  CarKeeper* keeper = carKeeper();
  engine::Transform* hood = keeper->hoodCameraTransform.get();
  engine::Transform* inside = keeper->insideCameraTransform.get();
  // The parent of the inside anchor is required too, because it is the parent that gets activated
  // below, while the hood anchor is activated itself. Joints on the anchors are optional.
  if (!hood || !inside || !inside->parent()) return Missing("hood or inside camera anchor on " + templateName);
  for (engine::Transform* anchor : {hood, inside})
    if (auto* joint = anchor->GetComponent<engine::ConfigurableJoint>()) joint->autoConfigureConnectedAnchor = true;
  hood->gameObject()->SetActive(true);
  inside->parent()->gameObject()->SetActive(true);

  engine::GameObject* sound =
      detail::SpawnTemplate("Misc/OffroadSound", car->transform()->position(), car->transform());
  if (!sound) return false;
  offroadAudioSource = sound->GetComponentInChildren<engine::AudioSource>(true);
  // The sound object stays inactive after the build, so it is silent until something activates it.
  sound->SetActive(false);

  VehicleController* controller = vehicle_controller.get();
  // This wheel is checked here because the dust needs its position now, before
  // InstantiateBodyParts checks the full set.
  VehicleWheel* rearLeft = controller->RearLeftWheelCollider.get();
  if (!rearLeft) return Missing("rear-left wheel of the VehicleController");
  const Vector3 rl = rearLeft->transform()->position();
  // The dust sits on the car's centre line at the height and length of the rear-left wheel. Taking
  // x from the car and z from the wheel works because the car still has identity rotation.
  engine::GameObject* sand = detail::SpawnTemplate("Misc/VehicleWheelSandDefault",
                                                   {car->transform()->position().x, rl.y, rl.z}, car->transform());
  if (!sand) return false;
  engine::ParticleSystem* dust = sand->GetComponentInChildren<engine::ParticleSystem>(true);
  if (!dust) return Missing("ParticleSystem on Misc/VehicleWheelSandDefault");
  controller->defaultOffroadParticle = sand;
  controller->defaultOffroadParticleSystem = dust;
  // The emission and main modules are stored next to the system they belong to. They must be taken
  // from this same dust object, or changes through them would reach another effect.
  controller->offroadEmission = dust->emission();
  controller->offroadMain = dust->main();
  auto* dustRenderer = dust->GetComponent<engine::ParticleSystemRenderer>();
  controller->defaultParticleMaterial = dustRenderer ? dustRenderer->sharedMaterial : nullptr;

  // A missing skid material is logged, but the step still succeeds.
  skidMat = LoadMaterial("Misc/SkidMat");
  return true;
}

bool TheManager::InstantiateBodyParts(CustomizeUpdate* customizeUpdate) {
  // These pointers come from InstantiateCarTemplate, so this step cannot run first.
  PartKeeperSimple* partKeeper = currentPartKeeperSimple.get();
  VehicleController* controller = vehicle_controller.get();
  if (!partKeeper || !controller) return Missing("built car for its body parts");
  currentPartsPosition = partKeeper->partsParentPosition;
  currentWheelPositions = partKeeper->wheelPositions;
  engine::GameObject* chassis = controller->chassis.get();
  engine::GameObject* partsPosition = currentPartsPosition.get();
  if (!chassis) return Missing("chassis of the VehicleController");
  if (!partsPosition) return Missing("parts position of the PartKeeperSimple");
  // Size and entries are both checked here, because the code below indexes positions 0 to 3
  // directly.
  if (currentWheelPositions.size() < 4) return Missing("four wheel positions of the PartKeeperSimple");
  for (const auto& position : currentWheelPositions)
    if (!position) return Missing("four wheel positions of the PartKeeperSimple");

  engine::GameObject* nosParent = engine::GameObject::Create("NosLightEffectParent");
  nosParent->transform()->SetParent(chassis->transform());
  // The position is set after parenting and in world space, so the parent object lands at the
  // world origin plus 0.2 forward, wherever the chassis is. The effects get their own world
  // positions afterwards and are not shifted by it.
  nosParent->transform()->set_position(Vector3::zero());
  nosLightEffectParent = nosParent;
  nosParent->SetActive(false);
  nosParent->transform()->Translate({0.f, 0.f, 0.2f});
  engine::Transform* brakeGroup = brakeLensFlares->transform();
  // The list is sized to the brake group, so nosLights[i] belongs to brake light i. No brake
  // lights gives an empty list and no error.
  nosLights.assign(static_cast<std::size_t>(brakeGroup->childCount()), {});
  for (int i = 0; i < brakeGroup->childCount(); ++i) {
    engine::GameObject* effect = detail::SpawnTemplate("Misc/NosLightEffect", brakeGroup->GetChild(i)->position(),
                                                       engine::Quaternion::identity(), nosParent->transform());
    if (!effect) return false;
    nosLights[static_cast<std::size_t>(i)] = effect->GetComponentInChildren<engine::ParticleSystem>(true);
  }

  engine::Transform* headGroup = headLensFlares->transform();
  // GetChild(0) below needs at least one head light to take its position from.
  if (headGroup->childCount() == 0) return Missing("head light in the head-light group");
  engine::GameObject* headLightObject = detail::SpawnTemplate("Misc/HeadLight", headGroup->GetChild(0)->position(),
                                                              engine::Quaternion::identity(), chassis->transform());
  if (!headLightObject) return false;
  headLightObject->set_name("HeadLight");
  headLightsParent = headLightObject;
  // The light was spawned at the first head light, which may be off to one side. Setting local x
  // to 0 puts this single light on the chassis centre line and keeps its height and length.
  SetLocalX(headLightObject->transform(), 0.f);

  engine::Transform* parts = partsPosition->transform();
  engine::GameObject* cinematic = detail::SpawnTemplate(
      "Misc/CinematicCameraPositions",
      {parts->position().x, currentWheelPositions[0]->transform()->position().y + 0.5f, parts->position().z},
      parts->rotation(), parts);
  if (!cinematic) return false;
  cinematicCameraPositionsParent = cinematic;

  const Vector3 angles = headLightObject->transform()->localEulerAngles();
  // Only the pitch is replaced, with 10 degrees; yaw and roll stay as they came.
  headLightObject->transform()->set_localEulerAngles({10.f, angles.y, angles.z});
  headLight = headLightObject->GetComponentInChildren<engine::Light>(true);

  if (engine::PlayerPrefs::GetInt(CarKey("CarLedEnabled"), 0) == 1) {
    CarKeeper* keeper = carKeeper();
    engine::GameObject* shadow = keeper->shadowProjector.get();
    if (!shadow) return Missing("shadow projector of the CarKeeper");
    // The copy must be made before the shadow object is destroyed, since it reads the transform
    // and projector settings from it.
    keeper->ledProjector = CopyAsLedProjector(shadow, carLedMat);
    engine::Object::Destroy(shadow);
  }

  // The customisation runs after the lights and LED are in place but before calipers are looked
  // up, so calipers it adds, removes or retags are what the search below sees. Without a
  // customizer the car is still built.
  if (customizeUpdate) {
    customizeUpdate->UpdateCarCustomize(partKeeper);
  } else {
    engine::Debug::LogWarning("[TheManager] No customisation to apply to the built car");
  }

  // The rim list sets the count for both kinds, so tiresFirst, rims and tires must hold at least
  // as many entries.
  for (std::size_t i = 0; i < carProperties->rimsFirst.size(); ++i) {
    rims[i] = carProperties->rimsFirst[i];
    tires[i] = carProperties->tiresFirst[i];
  }

  // The list is rebuilt from a search by tag, and its order decides the pairing: entry i goes to
  // wheel i. The search covers the scene, not just this car.
  calipers.clear();
  for (engine::GameObject* caliper : engine::GameObject::FindGameObjectsWithTag("caliper"))
    calipers.emplace_back(caliper);
  // For example, a width of 2 with a factor of 0.05 moves the wheels 0.1 outwards: -0.1 on the
  // left, +0.1 on the right.
  const float w = currentWideBodyWidth * widthFactorForWideBodies;

  const std::array<VehicleWheel*, 4> wheels = Wheels();
  if (!wheels[0]) return Missing("four wheels of the VehicleController");
  // The drive build moves the wheels themselves and gives them calipers. The display build moves
  // the wheel anchors instead and leaves the wheels and their calipers alone.
  if (!menu) {
    if (calipers.size() < 4) return Missing("four objects tagged \"caliper\"");
    const float offsets[4] = {-w, w, -w, w};
    for (std::size_t i = 0; i < 4; ++i) {
      MoveLocalX(wheels[i]->transform(), offsets[i]);
      wheels[i]->caliper = calipers[i];
      wheels[i]->caliperLeft = i % 2 == 0;
      wheels[i]->uc = true;
    }
    // The right-hand calipers are mirrored by a negative x scale.
    for (std::size_t i : {std::size_t{1}, std::size_t{3}})
      if (calipers[i]) calipers[i]->transform()->set_localScale({-1.f, 1.f, 1.f});
  } else {
    // The result is not tested, so a car without a shadow template still completes its display
    // build.
    detail::SpawnTemplate("CarShadows/" + currentCarID(), partKeeper->transform()->position(),
                          engine::Quaternion::identity(), partKeeper->transform());
    const float offsets[4] = {-w, w, -w, w};
    for (std::size_t i = 0; i < 4; ++i) MoveLocalX(currentWheelPositions[i]->transform(), offsets[i]);
    if (engine::GameObject* simple = carPartsSimple.get()) {
      if (auto* editor = simple->GetComponentInChildren<MeshShadowEditor>(true)) {
        // The editor does its work once and is then removed from the simple parts.
        editor->EditRenderers();
        engine::Object::Destroy(editor);
      }
    }
  }

  engine::WheelCollider* front = wheels[0]->wheelCollider();
  if (!front) return Missing("WheelCollider on the front-left wheel");
  // The front-left wheel's spring and target position are applied to all four wheels with the
  // damper fixed at 3000: 42000, 5000, 0.3 becomes 42000, 3000, 0.3. Differing rear values in the
  // template are overwritten.
  const engine::JointSpring spring{front->suspensionSpring.spring, 3000.f, front->suspensionSpring.targetPosition};
  for (VehicleWheel* wheel : wheels)
    if (engine::WheelCollider* collider = wheel->wheelCollider()) collider->suspensionSpring = spring;

  // This is set at the end of the step, so a build that stops earlier does not raise the flag.
  carInstantiated = true;
  return true;
}

// Positions are computed from the stock values, not the current ones, so repeated calls do not
// drift. The stock fields must be filled first, and the height is applied as given: the caller
// does the clamping.
void TheManager::SetSuspension(float camberValue, float heightValue) {
  const std::array<VehicleWheel*, 4> wheels = Wheels();
  if (!wheels[0]) return;
  for (VehicleWheel* wheel : wheels) wheel->camber = camberValue;
  // Camber pushes the rear wheels out twice as far as the front. With camber 4, a front stock of
  // 0.8 becomes 0.81 (4 / 400) and a rear stock of 0.82 becomes 0.84 (4 / 200); the left wheels
  // get the negated value.
  SetLocalX(wheels[0]->transform(), -(stockFrontPositionX + camberValue / 400.f));
  SetLocalX(wheels[1]->transform(), stockFrontPositionX + camberValue / 400.f);
  SetLocalX(wheels[2]->transform(), -(stockRearPositionX + camberValue / 200.f));
  SetLocalX(wheels[3]->transform(), stockRearPositionX + camberValue / 200.f);
  for (VehicleWheel* wheel : wheels)
    if (engine::WheelCollider* collider = wheel->wheelCollider()) collider->suspensionDistance = heightValue;
}

// Ids are matched as exact text, and higher ids give smaller rims. An empty or unlisted id such as
// "045" falls through to 1, the same as "040".
float TheManager::RimSize(std::string_view tireSizeID) {
  if (tireSizeID == "010") return 1.21f;
  if (tireSizeID == "020") return 1.17f;
  if (tireSizeID == "030") return 1.09f;
  if (tireSizeID == "040") return 1.f;
  if (tireSizeID == "050") return 0.9f;
  if (tireSizeID == "060") return 0.8f;
  if (tireSizeID == "070") return 0.75f;
  return 1.f;
}

void TheManager::SetBodyColor(int colorId) {
  const GameStats* stats = GameStats::Ins();
  // Without a catalogue the setter returns silently; a missing material gives a warning. The other
  // paint setters follow the same pattern.
  if (!stats || !MaterialLoaded(carMainMaterial(), "body")) return;
  if (const engine::Color* c = PaletteEntry(stats->ListMainColors, colorId, "body colour"))
    carMainMaterial()->SetColor("_MainColor1", *c);
}

void TheManager::SetRimColor(int colorId) {
  const GameStats* stats = GameStats::Ins();
  if (!stats || !MaterialLoaded(rimMat, "rim")) return;
  if (const engine::Color* c = PaletteEntry(stats->ListRimColors, colorId, "rim colour")) rimMat->set_color(*c);
}

// The tint replaces the alpha of the palette colour, so a blue entry with tint 0.25 becomes (0, 0,
// 1, 0.25) whatever alpha the catalogue holds.
void TheManager::SetWindowColor(int colorId, float tint) {
  const GameStats* stats = GameStats::Ins();
  if (!stats || !MaterialLoaded(windowMat, "window")) return;
  if (const engine::Color* c = PaletteEntry(stats->ListWindowColors, colorId, "window colour"))
    windowMat->set_color({c->r, c->g, c->b, tint});
}

void TheManager::SetCaliperColor(int colorId) {
  const GameStats* stats = GameStats::Ins();
  if (!stats || !MaterialLoaded(caliperMat, "caliper")) return;
  if (const engine::Color* c = PaletteEntry(stats->ListCaliperColors, colorId, "caliper colour"))
    caliperMat->set_color(*c);
}

// The decal goes into the body material's main texture, separate from the colour that SetBodyColor
// writes, so the two can be changed independently.
void TheManager::SetDecal(int decalId) {
  const GameStats* stats = GameStats::Ins();
  if (!stats || !MaterialLoaded(carMainMaterial(), "body")) return;
  if (const std::string* decal = PaletteEntry(stats->ListDecalTextures, decalId, "decal"))
    carMainMaterial()->SetTexture("_MainTex", *decal);
}

// GetMaterials has to run before this, or the setters below find no material and keep the paint.
void TheManager::SetAllPartSkins() {
  const GameStats* stats = GameStats::Ins();
  const GameStats::CarProperties* car = stats ? stats->GetCarPropertiesById(currentCarID()) : nullptr;
  if (!car) {
    engine::Debug::LogError([] { return "[TheManager] Car \"" + currentCarID() + "\" is not in the catalogue"; });
    return;
  }
  const int main = engine::PlayerPrefs::GetInt(CarKey("MainColor"), car->defaultMainColor);
  const int rim = engine::PlayerPrefs::GetInt(CarKey("RimColor"), car->defaultRimColor);
  const int window = engine::PlayerPrefs::GetInt(CarKey("WindowColor"), car->defaultWindowColor);
  const int caliper = engine::PlayerPrefs::GetInt(CarKey("CaliperColor"), car->defaultCaliperColor);
  const int decal = engine::PlayerPrefs::GetInt(CarKey("MainDecal"), 0);
  // The tint is stored per window colour, so the colour must be known first: colour 2 reads
  // "WindowColorTint2" after the car id. A colour without a stored tint gets 0.4.
  const float tint = engine::PlayerPrefs::GetFloat(CarKey("WindowColorTint") + std::to_string(window), 0.4f);
  SetBodyColor(main);
  SetRimColor(rim);
  SetWindowColor(window, tint);
  SetCaliperColor(caliper);
  SetDecal(decal);
}

void TheManager::InstantiateCarPartsSimple(engine::Transform* simplePartPosition) {
  if (!simplePartPosition) return;
  engine::GameObject* simple = detail::SpawnTemplate("CarPartsSimple/" + currentCarID() + "_PartsSimple",
                                                     simplePartPosition->position(), engine::Quaternion::identity());
  // A failed spawn clears carPartsSimple but keeps the earlier part keeper. A successful one
  // redirects currentPartKeeperSimple to the simple parts, until InstantiateCarTemplate points it
  // at the full car again.
  carPartsSimple = simple;
  if (simple) currentPartKeeperSimple = simple->GetComponentInChildren<PartKeeperSimple>(true);
}

float TheManager::stockCarViewDistance() {
  const GameStats* stats = GameStats::Ins();
  const GameStats::CarProperties* car = stats ? stats->GetCarPropertiesById(currentCarID()) : nullptr;
  // An unknown car gives 0. During a build this is not reached with an unknown car, because
  // InstantiateCarTemplate stops on a missing catalogue entry before asking for the distance.
  return car ? car->stockCarViewDistance : 0.f;
}

}  // namespace game
