/*
 * Registers prefabs that build a simple drivable car in code, along with the camera, effect and
 * wheel model templates that go with it. Registration only stores a builder under a name; the
 * builder runs later on an empty root object, so it captures what it needs by value.
 * RegisterCarTemplates is the entry for the whole catalogue: shared templates first, then
 * placeholder wheel models, then a car and a shadow for each catalogue entry. BuildPlainCar does
 * the main work, creating the components on the root first and then filling their references while
 * it adds the child objects.
 */
#include "game/state/car_templates.h"

#include <memory>
#include <string>
#include <type_traits>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "framework/audio/audio_channel_so.h"
#include "game/drive/car_collision.h"
#include "game/drive/speed_booster.h"
#include "game/drive/vehicle_camera.h"
#include "game/drive/vehicle_controller.h"
#include "game/garage/car_health.h"
#include "game/garage/graphic_update.h"
#include "game/save/game_stats.h"
#include "game/state/car_parts.h"
#include "game/state/lens_flare_dimmers.h"
#include "game/state/scene_scripts.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

GameObject* Child(GameObject* parent, std::string name, Vector3 localPosition = {}) {
  GameObject* child = GameObject::Create(std::move(name), parent->transform());
  child->transform()->set_localPosition(localPosition);
  return child;
}

// A light group: an object whose children each carry a flare.
template <class Dimmer>
GameObject* LightGroup(GameObject* parent, const std::string& name, int lights, Vector3 at, float spread) {
  GameObject* group = Child(parent, name, at);
  for (int i = 0; i < lights; ++i) {
    // Spreads the lights evenly from -spread to +spread: four lights with 0.8 sit at about -0.8,
    // -0.27, 0.27 and 0.8. A single light goes in the middle, which also avoids dividing by lights
    // - 1 = 0.
    const float x = lights > 1 ? -spread + 2.f * spread * static_cast<float>(i) / static_cast<float>(lights - 1) : 0.f;
    GameObject* light = Child(group, name + "_" + std::to_string(i), {x, 0.f, 0.f});
    light->AddComponent<engine::LensFlare>();
    // A group made with void gets bare flares that do not fade with camera distance. The flare is
    // added first because the dimmer works on the one beside it.
    if constexpr (!std::is_void_v<Dimmer>) light->AddComponent<Dimmer>();
  }
  return group;
}

// A box of the given size around its centre: the plain car's deformable body.
std::shared_ptr<engine::Mesh> BoxMesh(Vector3 size) {
  auto mesh = std::make_shared<engine::Mesh>();
  const Vector3 h = size * 0.5f;
  // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5 is (+x, -y,
  // +z). The index list below depends on this numbering.
  for (int i = 0; i < 8; ++i)
    mesh->vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  // Two triangles for each of the six sides. The corner order makes the cross product of a
  // triangle's first two edges point out of the box; swapping two indices would turn that triangle
  // inwards.
  mesh->triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                     2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  // The sides share the eight corners, so there is one normal per corner, not one per side.
  // Normals and bounds are derived from the lists above and must be computed after them.
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// Turns an empty root into a complete car. The wheel order of front left, front right, rear left,
// rear right is used by the physics wheels, the controller's slots and the model anchors alike, so
// a change to it has to be made in all of them.
void BuildPlainCar(GameObject* root, const std::string& carId, const PlainCarLayout& layout) {
  root->set_layer(kVehicleLayer);
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->mass = 1350.f;
  auto* controller = root->AddComponent<VehicleController>();
  controller->rigid = body;
  controller->carId = carId;
  controller->wheelTypeChoise = WheelType::AWD;
  root->AddComponent<VehicleCameraConfig>();
  root->AddComponent<CarCollision>();
  auto* keeper = root->AddComponent<CarKeeper>();
  auto* partKeeper = root->AddComponent<PartKeeperSimple>();
  auto* flares = root->AddComponent<LensFlaresArray>();
  root->AddComponent<engine::AudioSource>()->loop = true;  // the engine sound
  controller->boxImpactSound = engine::Resources::Load<tarn::PlayAudioChannelSO>("Audio/Sounds/BoxImpact");

  Child(root, "c", {0.f, 1.f, 0.f});
  controller->chassis = Child(root, "Chassis", {0.f, 0.5f, 0.f});
  // A marker object, so the height the car turns about can be set through the layout without
  // moving the body.
  controller->centerOfMassMarker = Child(root, "COM", {0.f, layout.centerOfMassY, 0.f});
  // The shell sits under the chassis, so its height above the root is 0.5 + 0.1 = 0.6. With the
  // default body height of 0.9 it spans 0.15 to 1.05.
  GameObject* shell = Child(controller->chassis.get(), "Body", {0.f, 0.1f, 0.f});
  // The collider is on this child and not on the root, so the shell needs the vehicle layer as
  // well.
  shell->set_layer(kVehicleLayer);
  shell->AddComponent<engine::MeshFilter>()->sharedMesh = BoxMesh(layout.bodySize);
  shell->AddComponent<engine::MeshRenderer>();
  auto* shape = shell->AddComponent<engine::BoxCollider>();
  shape->size = layout.bodySize;
  controller->mainBody = shell;

  GameObject* wheels = Child(root, "Wheels");
  const struct {
    const char* name;
    float x, z;
  } wheelLayout[4] = {{"FrontLeft", -layout.frontWheelX, layout.frontWheelZ},
                      {"FrontRight", layout.frontWheelX, layout.frontWheelZ},
                      {"RearLeft", -layout.rearWheelX, layout.rearWheelZ},
                      {"RearRight", layout.rearWheelX, layout.rearWheelZ}};
  // Pointers to the controller's four fields, in the same order as wheelLayout, let one loop both
  // build and assign the wheels.
  engine::WeakRef<VehicleWheel>* slots[4] = {&controller->FrontLeftWheelCollider, &controller->FrontRightWheelCollider,
                                             &controller->RearLeftWheelCollider, &controller->RearRightWheelCollider};
  for (int i = 0; i < 4; ++i) {
    GameObject* wheel = Child(wheels, wheelLayout[i].name, {wheelLayout[i].x, layout.wheelY, wheelLayout[i].z});
    auto* collider = wheel->AddComponent<engine::WheelCollider>();
    // The collider gets its size and suspension before the VehicleWheel is added beside it.
    collider->radius = layout.wheelRadius;
    collider->suspensionDistance = layout.suspensionDistance;
    collider->suspensionSpring = layout.suspensionSpring;
    *slots[i] = wheel->AddComponent<VehicleWheel>();
    // Indices 2 and 3 are the rear pair, whose transforms the controller also keeps separately.
    if (i == 2) controller->RearLeftWheelTransform = wheel->transform();
    if (i == 3) controller->RearRightWheelTransform = wheel->transform();
    Child(wheel, "Caliper")->set_tag("caliper");
  }

  GameObject* lights = Child(root, "Lights");
  flares->brakelights = LightGroup<RearLensFlare>(lights, "BrakeLights", layout.brakeLights, {0.f, 0.8f, -2.2f}, 0.6f);
  flares->headlights = LightGroup<FrontLens>(lights, "HeadLights", layout.headLights, {0.f, 0.7f, 2.2f}, 0.6f);
  flares->reverselights = LightGroup<RearLensFlare>(lights, "ReverseLights", 2, {0.f, 0.6f, -2.2f}, 0.4f);
  // Indicators are built with void, unlike the other four groups, so no dimmer changes their
  // brightness.
  flares->indicators = LightGroup<void>(lights, "Indicators", 4, {0.f, 0.7f, 0.f}, 0.8f);
  flares->backlights = LightGroup<RearLensFlare>(lights, "BackLights", 2, {0.f, 0.8f, -2.2f}, 0.6f);

  GameObject* hood = Child(root, "HoodCamera", {0.f, 1.1f, 0.6f});
  hood->AddComponent<engine::ConfigurableJoint>();
  // The hood camera starts switched off; the keeper holds its transform so that it can still be
  // reached.
  hood->SetActive(false);
  keeper->hoodCameraTransform = hood->transform();
  GameObject* interior = Child(root, "Interior");
  GameObject* inside = Child(interior, "InsideCamera", {-0.35f, 1.05f, -0.1f});
  inside->AddComponent<engine::ConfigurableJoint>();
  // Switching off the interior also deactivates the camera and the driver below it, so the parent
  // has to be activated before either can show.
  interior->SetActive(false);
  keeper->insideCameraTransform = inside->transform();
  keeper->driver = Child(interior, "Driver", {-0.35f, 0.6f, -0.1f});

  GameObject* shadow = Child(root, "ShadowProjector", {0.f, 2.f, 0.f});
  shadow->AddComponent<engine::Projector>()->orthographicSize = layout.shadowSize;
  keeper->shadowProjector = shadow;
  GameObject* damage = Child(root, "BrokenEffect", {0.f, 1.f, 1.6f});
  auto* broken = damage->AddComponent<BrokenCarSmk>();
  broken->smkEffect = Child(damage, "Smoke")->AddComponent<engine::ParticleSystem>();
  broken->fireEffect = Child(damage, "Fire")->AddComponent<engine::ParticleSystem>();
  keeper->brokenEffect = broken;
  keeper->updateEnginePitch = layout.updateEnginePitch;
  keeper->enginePitch = layout.enginePitch;

  GameObject* parts = Child(root, "Parts");
  partKeeper->partsParentPosition = parts;
  // The rim and tyre models go on these anchors; the camera views hide them, never the physics wheels.
  for (int i = 0; i < 4; ++i) {
    // These anchors repeat the physics wheels' positions, as the wheels sit directly under an
    // unshifted parent. They are named after them, for example WheelPositionFrontLeft.
    GameObject* models = Child(parts, std::string("WheelPosition") + wheelLayout[i].name,
                               {wheelLayout[i].x, layout.wheelY, wheelLayout[i].z});
    // The same anchor goes into both lists, so the part keeper and the car keeper agree on which
    // index is which wheel.
    partKeeper->wheelPositions.emplace_back(models);
    keeper->wheelTransforms.emplace_back(models);
  }
}

// An empty model under the name, where the real rim or tyre model does not exist yet.
void RegisterPlainWheelModel(const std::string& name) {
  // A name that is already registered is left alone, so a real model registered earlier wins and
  // cars that share a tyre size do not clash. An empty name is ignored.
  if (name.empty() || engine::Prefab::Find(name)) return;
  engine::Prefab::Register(name, [](GameObject*) {});
}

}  // namespace

// The id becomes part of both prefab names: "abc" gives CarTemplates/abc_Car and CarShadows/abc.
// The car builder holds its own copies of the id and layout, since the caller's may be gone when
// it runs.
void RegisterPlainCarTemplate(const std::string& carId, const PlainCarLayout& layout) {
  engine::LayerMask::SetLayerName(kVehicleLayer, "Vehicle");
  engine::Prefab::Register("CarTemplates/" + carId + "_Car",
                           [carId, layout](GameObject* root) { BuildPlainCar(root, carId, layout); });
  engine::Prefab::Register("CarShadows/" + carId, [size = layout.shadowSize](GameObject* root) {
    root->AddComponent<engine::Projector>()->orthographicSize = size;
  });
}

void RegisterSharedCarTemplates() {
  engine::Prefab::Register("VehicleCamera", [](GameObject* root) {
    // The rig sits on the root and the camera on a child, so the camera can move relative to the
    // rig. The rig needs its cam reference to find that child.
    auto* rig = root->AddComponent<VehicleCamera>();
    GameObject* camera = Child(root, "Camera");
    rig->cam = camera->AddComponent<engine::Camera>();
    // Made after the scene's graphics level was applied, so it asks for the level's far clipping.
    camera->AddComponent<CameraRegisterGraphic>();
  });
  engine::Prefab::Register("Misc/OffroadSound",
                           [](GameObject* root) { root->AddComponent<engine::AudioSource>()->loop = true; });
  engine::Prefab::Register("Misc/VehicleWheelSandDefault", [](GameObject* root) {
    root->AddComponent<engine::ParticleSystem>();
    root->AddComponent<engine::ParticleSystemRenderer>();
  });
  engine::Prefab::Register("Misc/NosLightEffect", [](GameObject* root) {
    root->AddComponent<engine::ParticleSystem>();
    root->AddComponent<engine::ParticleSystemRenderer>();
  });
  // A boost pad's push lasts half a second.
  engine::Prefab::Register("Misc/SpeedBooster", [](GameObject* root) {
    root->AddComponent<SpeedBooster>();
    root->AddComponent<TimedDestroyer>(0.5f);
  });
  engine::Prefab::Register("Misc/HeadLight", [](GameObject* root) {
    auto* light = root->AddComponent<engine::Light>();
    light->intensity = 2.f;
    light->range = 40.f;
  });
  engine::Prefab::Register("Misc/CinematicCameraPositions", [](GameObject* root) {
    // Offsets from the root: 5 units ahead, 4 to the right, and 5 behind raised by half a unit.
    Child(root, "Front", {0.f, 0.f, 5.f});
    Child(root, "Side", {4.f, 0.f, 0.f});
    Child(root, "Rear", {0.f, 0.5f, -5.f});
  });
  engine::Prefab::Register("Events/EventsParent", [](GameObject*) {});
}

void RegisterCarTemplates() {
  RegisterSharedCarTemplates();
  // Without a catalogue only the shared templates are registered, so the stats have to exist
  // before this call for any car to be available.
  const GameStats* stats = GameStats::Ins();
  if (!stats) return;
  for (const std::string& rim : stats->rimModelTemplates) RegisterPlainWheelModel(rim);
  // The path is put together from the tyre type and size, as in Wheels/Tires/type/size_Tire. Cars
  // with the same stock tyre produce the same name, and the repeat is ignored.
  for (const GameStats::CarProperties& car : stats->ListCarProperties)
    RegisterPlainWheelModel("Wheels/Tires/" + car.stockTireType + "/" + car.stockTireSizeID + "_Tire");
  for (const GameStats::CarProperties& car : stats->ListCarProperties) {
    // A fresh layout per car, so a width taken from one entry does not carry over to the next.
    PlainCarLayout layout;
    // Zero or a negative value counts as not set and keeps the default, 0.8 in front and 0.82 at
    // the back. Only the right-hand distance is stored; the left wheels use its negative.
    if (car.stockFrontPositionX > 0.f) layout.frontWheelX = car.stockFrontPositionX;
    if (car.stockRearPositionX > 0.f) layout.rearWheelX = car.stockRearPositionX;
    RegisterPlainCarTemplate(car.carID, layout);
  }
}

}  // namespace game
