#pragma once
// The physics world as game code reaches it: gravity, layer masks and which layers meet, ray and
// sphere casts, and the fixed step that moves bodies, wheels and contacts.

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// The 32 object layers by name, and bit masks of them.
struct LayerMask {
  int value = 0;

  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> layerNames);
  // The layer of that name, or -1.
  static int NameToLayer(std::string_view layerName);
  // The layer's name, or empty.
  static std::string LayerToName(int layer);
  // Names a layer as the project's settings do. Built in: Default 0, TransparentFX 1, Ignore Raycast 2,
  // Water 4, UI 5.
  static void SetLayerName(int layer, std::string name);
};

// Whether a query sees trigger shapes.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// A half-line from an origin along a unit direction.
struct Ray {
  Vector3 origin;
  Vector3 direction;
  Ray() = default;
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Where a cast met a shape. The pointers are valid until objects are next destroyed.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.f;
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

// A body's pose and motion, read and set whole (tests and replays).
struct BodyState {
  Vector3 position;
  Quaternion rotation;
  Vector3 velocity;
  Vector3 angularVelocity;
  bool operator==(const BodyState&) const = default;
};

class Physics {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // (0, -9.81, 0) by default.
  static Vector3 gravity();
  static void set_gravity(Vector3 value);
  // Whether queries with QueryTriggerInteraction::UseGlobal see triggers (true by default).
  static bool queriesHitTriggers();
  static void set_queriesHitTriggers(bool value);

  // The layer-collision matrix: shapes on ignoring layers neither touch nor report contacts.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The nearest shape on a layer of layerMask along the ray, within maxDistance.
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hitInfo, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  // Every shape along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(
      Vector3 origin, Vector3 direction, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
      QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);
  // The first shape a sphere of that radius meets when swept along the ray; shapes the sphere already
  // overlaps at its origin are not reported.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hitInfo,
                         float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction queryTriggerInteraction = QueryTriggerInteraction::UseGlobal);

  // One step of the world, run by the frame loop after the behaviours' FixedUpdate: shapes and bodies
  // take up the poses code gave their transforms, wheels push on their bodies, bodies move, and
  // contacts are reported. Behaviours hear trigger and contact enter / stay / exit: two enabled
  // shapes on active objects, at least one of them on a body, on layers that meet; a pair with a
  // trigger in it reports OnTrigger*, any other pair OnCollision*. Each side's behaviours hear it, on
  // the shape's object and, when different, on its body's object; disabled behaviours too, so that a
  // contact can switch one on. When one side is disabled or deactivated the other hears the exit (a
  // pair with a destroyed shape ends silently). The shapes of one body never meet each other.
  static void Simulate(float step);

  // Puts a body where a test or a replay wants it, with that motion, at once.
  static void SetBodyState(Rigidbody& body, const BodyState& state);
  static BodyState GetBodyState(const Rigidbody& body);
};

}  // namespace engine
