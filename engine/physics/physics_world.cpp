#include "engine/physics/physics_world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/statics.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/renderer.h"

namespace engine::detail {

namespace {

// Pairs closer than this count as touching, so a body resting on the ground stays in contact.
constexpr float kContactOffset = 0.01f;
// Casts of unbounded length stop here, where a float's precision still resolves centimetres.
constexpr float kLongestCast = 5000.f;
// Below this ground speed slips are measured against it, so a standing wheel's grip stays finite.
constexpr float kSlipSpeedFloor = 1.f;
// Each physics step integrates wheel spin in this many parts.
constexpr int kWheelSubsteps = 4;
// A wheel slower than this over fixed ground, along and across, stands still: its tyre's static
// friction holds it where it stopped instead of letting it creep on its slip.
constexpr float kRestSpeed = 0.1f;
// What an unbraked wheel at rest holds along itself, as a share of its load: rolling resistance and
// the drag of a drivetrain at a standstill, enough for the push of a car leaning on its springs. A
// slope of more than about 3 degrees still rolls a car without its brake.
constexpr float kRollingHold = 0.05f;
// How stiffly a standing wheel is held to its spot (radians a second, critically damped), and how far
// from it the wheel may be before the spot is taken afresh (a teleported or woken car).
constexpr float kRestFrequency = 8.f;
constexpr float kRestReach = 0.2f;

enum class Kind : int { Shape = 1, Body = 2 };

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 En(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion En(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
float FiniteOr0(float f) { return std::isfinite(f) ? f : 0.f; }

bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Bit for bit, a number at a time (a zero's sign and a NaN count).
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(const float (&a)[7], const float (&b)[7]) {
  for (int i = 0; i < 7; ++i)
    if (!SameBits(a[i], b[i])) return false;
  return true;
}
// A surface's numbers; none is the default one.
float FrictionOf(const PhysicMaterial* m) { return m ? m->dynamicFriction : 0.6f; }
float RestitutionOf(const PhysicMaterial* m) { return m ? m->bounciness : 0.f; }
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

bool Takes(const Component* c) {
  if (!c) return false;
  const GameObject* go = c->gameObject();
  return go && go->activeInHierarchy() && !go->destroyPending() && !c->destroyPending();
}

// A point and a turn of a descendant, in the (scaled) local space of an ancestor; independent of where
// the ancestor is, so a body's shapes keep their places bit for bit while it moves.
void RelativePose(const Transform* t, const Transform* ancestor, Vector3& point, Quaternion& rotation) {
  for (; t && t != ancestor; t = t->parent()) {
    point = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), point);
    rotation = t->localRotation() * rotation;
  }
}

// What a shape is built from; a change rebuilds it.
struct ShapeKey {
  int type = -1;
  float p[7] = {};
  const Mesh* mesh = nullptr;
  // A number at a time: the parameters were just written one float at a time.
  bool operator==(const ShapeKey& o) const { return type == o.type && mesh == o.mesh && SameBits(p, o.p); }
};

enum class Role { None, Static, BodyTrigger, BodySolid };

// A collider's form, found once: its type never changes.
enum class Form { Unknown = -1, Box = 0, Sphere = 1, Capsule = 2, Mesh = 3, Other = 4 };

Form FormOf(const Collider* c) {
  if (dynamic_cast<const BoxCollider*>(c)) return Form::Box;
  if (dynamic_cast<const SphereCollider*>(c)) return Form::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(c)) return Form::Capsule;
  if (dynamic_cast<const MeshCollider*>(c)) return Form::Mesh;
  return Form::Other;
}

Vector3 CenterOf(const Collider* c, Form form) {
  switch (form) {
    case Form::Box: return static_cast<const BoxCollider*>(c)->center;
    case Form::Sphere: return static_cast<const SphereCollider*>(c)->center;
    case Form::Capsule: return static_cast<const CapsuleCollider*>(c)->center;
    default: return {};
  }
}

// A collider's own numbers as its fields hold them, before any scale: equal numbers and an unmoved
// transform build the same shape in the same place.
struct RawParams {
  float p[7];
  const Mesh* mesh;
  bool trigger;
  bool operator==(const RawParams& o) const { return mesh == o.mesh && trigger == o.trigger && SameBits(p, o.p); }
};

RawParams RawParamsOf(const Collider* c, Form form) {
  RawParams r;
  for (float& f : r.p) f = 0.f;
  r.mesh = nullptr;
  r.trigger = c->isTrigger;
  auto put = [&](Vector3 v, int at) { r.p[at] = v.x, r.p[at + 1] = v.y, r.p[at + 2] = v.z; };
  switch (form) {
    case Form::Box: {
      const auto* box = static_cast<const BoxCollider*>(c);
      put(box->size, 0);
      put(box->center, 3);
      break;
    }
    case Form::Sphere: {
      const auto* sphere = static_cast<const SphereCollider*>(c);
      r.p[0] = sphere->radius;
      put(sphere->center, 3);
      break;
    }
    case Form::Capsule: {
      const auto* capsule = static_cast<const CapsuleCollider*>(c);
      r.p[0] = capsule->radius;
      r.p[1] = capsule->height;
      r.p[2] = static_cast<float>(capsule->direction);
      put(capsule->center, 3);
      break;
    }
    case Form::Mesh:
      r.mesh = static_cast<const MeshCollider*>(c)->sharedMesh.get();
      break;
    default:
      break;
  }
  return r;
}

// Where a kinematic body is to be at the end of the step; the engine derives its velocity from it.
struct KinematicPose : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = pose; }
  void setWorldTransform(const btTransform&) override {}
};

}  // namespace

struct ShapeEntry {
  static ShapeEntry For(Collider* c, std::uint64_t seq) {
    ShapeEntry e;
    e.collider = c;
    e.seq = seq;
    return e;
  }
  // Read at every step, side by side: whether a static shape is as it was.
  Collider* collider = nullptr;
  // The collider's object and transform, which stay its own for its whole life.
  const GameObject* object_ = nullptr;
  const Transform* transform_ = nullptr;
  bool settled = false;
  Form form = Form::Unknown;
  int objectSlot = -1;
  int objectLayer = 0;
  float objectFriction = -1.f;
  float objectRestitution = -1.f;
  // The body found above the shape, looked up again when the hierarchy changes.
  std::uint64_t bodyVersion = ~std::uint64_t{0};
  // The transform's pose the last pose was worked out from.
  std::uint64_t poseStamp = 0;
  // A static shape as it stood after its last full look: while all of it is the same, the look is
  // skipped.
  RawParams settledParams{};

  std::uint64_t seq = 0;
  Role role = Role::None;
  int bodySlot = -1;
  int layer = 0;
  bool warnedMesh = false;
  Rigidbody* body = nullptr;
  ShapeKey key;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  // Statics and triggers on bodies are objects of their own; a body's solid shapes are children of
  // its compound.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  bool objectTrigger = false;
  // What the world object was last given (with the slot, layer and material numbers above), so an
  // unchanged shape leaves it untouched.
  const btCollisionShape* objectShape = nullptr;
  Vector3 lastPosition;
  Quaternion lastRotation;
  bool posed = false;
  // The centre the last pose was worked out from.
  Vector3 poseCenter;
  // In the body's centre-of-mass frame.
  Vector3 localPosition;
  Quaternion localRotation;
};

struct BodyEntry {
  Rigidbody* body = nullptr;
  std::uint64_t seq = 0;
  bool takes = false;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<KinematicPose> motion = std::make_unique<KinematicPose>();
  bool inWorld = false;
  bool kinematic = false;
  int layer = 0;
  float mass = 0.f;
  Vector3 com;  // centre of mass in the object's unscaled frame
  struct Child {
    int slot;
    Vector3 position;
    Quaternion rotation;
    ShapeKey key;
    bool operator==(const Child& o) const {
      return slot == o.slot && Same(position, o.position) && Same(rotation, o.rotation) && key == o.key;
    }
  };
  std::vector<Child> children;
  std::vector<Child> wanted;
  const PhysicMaterial* material = nullptr;
  Vector3 lastPosition;
  Quaternion lastRotation;
  bool posed = false;
  Vector3 velocityBefore;
  bool warnedPose = false;
};

struct WheelEntry {
  WheelCollider* wheel = nullptr;
  Rigidbody* body = nullptr;
  std::uint64_t bodyVersion = ~std::uint64_t{0};
  // At this step: whether it runs, and its ray once worked out.
  bool takes = false;
  bool rayKnown = false;
  btVector3 from, to;
};

// A contact found at this step, from the side of its first shape.
struct Found {
  WeakRef<Collider> a;
  WeakRef<Collider> b;
  bool trigger = false;
  std::vector<ContactPoint> points;  // seen from a
  Vector3 impulse;                   // on a
  Vector3 relativeVelocity;          // of b against a
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  struct Filter : btOverlapFilterCallback {
    PhysicsWorld::Impl* impl = nullptr;
    const unsigned* ignore = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  } filter;

  std::vector<ShapeEntry> shapes;
  std::vector<BodyEntry> bodies;
  std::vector<WheelEntry> wheels;
  std::uint64_t nextSeq = 0;
  bool membershipChanged = true;
  // The watched epoch when the shapes were last looked at, and whether it still stands.
  std::uint64_t syncedEpoch = ~std::uint64_t{0};
  bool watchedSame = false;
  bool matrixChanged = false;
  std::map<std::pair<std::uint64_t, std::uint64_t>, Found> contacts;
  std::vector<int> wheelsOn;  // wheels per body slot at this step
  // Per body slot, the world objects whose boxes meet the box around all its wheels' rays at this
  // step: one broadphase query a car instead of one a wheel.
  std::vector<std::vector<const btCollisionObject*>> wheelGround;
  std::vector<char> wheelGroundFound;
  // Slots left by removed components, until compaction closes them.
  std::size_t shapeHoles = 0, bodyHoles = 0, wheelHoles = 0;
  // The behaviours that hear each collider's contacts, kept until a component or a parent changes.
  std::unordered_map<const Collider*, std::shared_ptr<const std::vector<WeakRef<MonoBehaviour>>>> listeners;
  std::uint64_t listenersVersion = ~std::uint64_t{0};

  Impl(const unsigned* ignoreLayers, Vector3 gravity) {
    filter.impl = this;
    filter.ignore = ignoreLayers;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(Bt(gravity));
    world.setForceUpdateAllAabbs(false);
  }
  ~Impl() {
    for (ShapeEntry& s : shapes) Release(s);
    for (BodyEntry& b : bodies) Release(b);
  }

  void Release(ShapeEntry& s) {
    if (s.inWorld) world.removeCollisionObject(s.object.get());
    s.inWorld = false;
    s.object.reset();
    Retire(s);
    s.key = {};
  }
  void Release(BodyEntry& b) {
    if (b.inWorld) world.removeRigidBody(b.rb.get());
    b.inWorld = false;
    b.rb.reset();
    b.compound.reset();
    b.children.clear();
    b.posed = false;
  }

  // Who a world object stands for: its body slot (-1 static) and layer.
  void Identify(const btCollisionObject* o, int& bodySlot, int& layer) const {
    if (o->getUserIndex2() == static_cast<int>(Kind::Body)) {
      bodySlot = o->getUserIndex();
      layer = bodies[static_cast<std::size_t>(bodySlot)].layer;
    } else {
      const ShapeEntry& s = shapes[static_cast<std::size_t>(o->getUserIndex())];
      bodySlot = s.role == Role::Static ? -1 : s.bodySlot;
      layer = s.objectLayer;
    }
  }
  // The collider a world object (and for a body, its child shape) stands for.
  const ShapeEntry* ShapeOf(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex2() == static_cast<int>(Kind::Body)) {
      const BodyEntry& b = bodies[static_cast<std::size_t>(o->getUserIndex())];
      if (b.children.empty()) return nullptr;
      const std::size_t i = childIndex >= 0 && static_cast<std::size_t>(childIndex) < b.children.size()
                                ? static_cast<std::size_t>(childIndex)
                                : 0;
      return &shapes[static_cast<std::size_t>(b.children[i].slot)];
    }
    return &shapes[static_cast<std::size_t>(o->getUserIndex())];
  }

  // Shapes a body's compound may still point at until it is rebuilt at the next sync.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> retiredMeshes;
  struct Retired {
    std::vector<std::unique_ptr<btCollisionShape>>* shapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>>* meshes;
    void clear() {
      shapes->clear();
      meshes->clear();
    }
  } retired{&retiredShapes, &retiredMeshes};
  void Retire(ShapeEntry& s) {
    if (s.shape) retiredShapes.push_back(std::move(s.shape));
    if (s.meshArray) retiredMeshes.push_back(std::move(s.meshArray));
  }

  void Sync();
  void Compact();
  void SyncShape(ShapeEntry& s, int slot);
  void SyncBody(BodyEntry& b, int slot);
  void SyncObject(ShapeEntry& s, int slot);
  bool Settled(const ShapeEntry& s, int slot) const;
  bool BuildShape(ShapeEntry& s, const Transform* t);
  void RunWheel(WheelEntry& e, float step);
  // Whether the wheel runs at this step, and the ray it casts down from its mount.
  bool WheelTakes(const WheelCollider& w, const Rigidbody* body) const;
  static void WheelRay(const WheelCollider& w, const Rigidbody* body, btVector3& from, btVector3& to);
  void FindWheelGround(const Rigidbody* body);
  void ApplyMotion(BodyEntry& b, float step);
  void ReadBack(BodyEntry& b);
  void ReportContacts();
  const BodyEntry* EntryOf(const Rigidbody* body) const {
    if (!body || body->slot_ < 0 || static_cast<std::size_t>(body->slot_) >= bodies.size()) return nullptr;
    const BodyEntry& b = bodies[static_cast<std::size_t>(body->slot_)];
    return b.body == body ? &b : nullptr;
  }
  BodyEntry* EntryOf(const Rigidbody* body) {
    return const_cast<BodyEntry*>(static_cast<const Impl*>(this)->EntryOf(body));
  }
};

bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  int body0 = -1, body1 = -1, layer0 = 0, layer1 = 0;
  impl->Identify(o0, body0, layer0);
  impl->Identify(o1, body1, layer1);
  if (body0 < 0 && body1 < 0) return false;  // static shapes never meet
  if (body0 == body1) return false;           // nor do a body's own shapes
  return (ignore[layer0 & 31] & (1u << (layer1 & 31))) == 0;
}

// ---- Keeping the world in step with the components ----

bool PhysicsWorld::Impl::BuildShape(ShapeEntry& s, const Transform* t) {
  const Vector3 scale = t->lossyScale();
  const Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
  ShapeKey key;
  Collider* c = s.collider;
  if (s.form == Form::Box) {
    auto* box = static_cast<BoxCollider*>(c);
    key.type = 0;
    const Vector3 size = Vector3::Scale(box->size, absScale);
    key.p[0] = size.x, key.p[1] = size.y, key.p[2] = size.z;
  } else if (s.form == Form::Sphere) {
    auto* sphere = static_cast<SphereCollider*>(c);
    key.type = 1;
    key.p[0] = sphere->radius * std::max({absScale.x, absScale.y, absScale.z});
  } else if (s.form == Form::Capsule) {
    auto* capsule = static_cast<CapsuleCollider*>(c);
    key.type = 2;
    const int axis = std::clamp(capsule->direction, 0, 2);
    const float along = axis == 0 ? absScale.x : axis == 1 ? absScale.y : absScale.z;
    const float across = axis == 0 ? std::max(absScale.y, absScale.z)
                         : axis == 1 ? std::max(absScale.x, absScale.z)
                                     : std::max(absScale.x, absScale.y);
    key.p[0] = capsule->radius * across;
    key.p[1] = capsule->height * along;
    key.p[2] = static_cast<float>(axis);
  } else if (s.form == Form::Mesh) {
    auto* mesh = static_cast<MeshCollider*>(c);
    key.type = 3;
    key.mesh = mesh->sharedMesh.get();
    key.p[0] = scale.x, key.p[1] = scale.y, key.p[2] = scale.z;
  }
  if (key == s.key && s.shape) return false;
  s.key = key;
  Retire(s);
  switch (key.type) {
    case 0: {
      const btVector3 half(std::max(key.p[0], 1e-4f) * 0.5f, std::max(key.p[1], 1e-4f) * 0.5f,
                           std::max(key.p[2], 1e-4f) * 0.5f);
      auto box = std::make_unique<btBoxShape>(half);
      // The margin lies inside the box; a thin box gets a thinner one.
      box->setMargin(std::min(btScalar(0.04), half.minAxis() == 0 ? half.x() : half[half.minAxis()] * 0.5f));
      s.shape = std::move(box);
      break;
    }
    case 1:
      s.shape = std::make_unique<btSphereShape>(std::max(key.p[0], 1e-4f));
      break;
    case 2: {
      const float radius = std::max(key.p[0], 1e-4f);
      const float straight = std::max(key.p[1] - 2.f * radius, 0.f);
      if (key.p[2] == 0.f) s.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
      else if (key.p[2] == 2.f) s.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
      else s.shape = std::make_unique<btCapsuleShape>(radius, straight);
      break;
    }
    case 3: {
      const Mesh* m = key.mesh;
      s.meshVertices.clear();
      s.meshIndices.clear();
      if (m) {
        for (const Vector3& v : m->vertices) {
          s.meshVertices.push_back(v.x * scale.x);
          s.meshVertices.push_back(v.y * scale.y);
          s.meshVertices.push_back(v.z * scale.z);
        }
        const int count = static_cast<int>(m->vertices.size());
        for (std::size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
          const int a = m->triangles[i], b = m->triangles[i + 1], d = m->triangles[i + 2];
          if (a < 0 || b < 0 || d < 0 || a >= count || b >= count || d >= count) continue;  // bad index: left out
          s.meshIndices.insert(s.meshIndices.end(), {a, b, d});
        }
      }
      if (s.meshIndices.empty()) {
        s.shape = std::make_unique<btEmptyShape>();
        break;
      }
      s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(s.meshVertices.size() / 3), s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
      break;
    }
    default:
      s.shape = std::make_unique<btEmptyShape>();
  }
  return true;
}

bool PhysicsWorld::Impl::Settled(const ShapeEntry& s, int slot) const {
  const Collider* c = s.collider;
  if (!s.settled || matrixChanged || s.objectSlot != slot || s.bodyVersion != HierarchyVersion()) return false;
  if (!c->enabled()) return false;
  // Destroying bumps the hierarchy's version; a pose, activity or layer change of a watched shape
  // bumps the watched epoch. Only then are its object and transform looked at.
  if (!watchedSame) {
    const GameObject* go = s.object_;
    if (c->destroyPending() || !go->activeInHierarchy() || go->destroyPending() || go->layer() != s.objectLayer)
      return false;
    if (WorldStamp(*s.transform_) != s.poseStamp) return false;
  }
  return SameBits(FrictionOf(c->sharedMaterial), s.objectFriction) &&
         SameBits(RestitutionOf(c->sharedMaterial), s.objectRestitution) && RawParamsOf(c, s.form) == s.settledParams;
}

void PhysicsWorld::Impl::SyncShape(ShapeEntry& s, int slot) {
  if (Settled(s, slot)) return;
  s.settled = false;
  Collider* c = s.collider;
  if (!s.object_ && c->gameObject()) {
    s.object_ = c->gameObject();
    s.transform_ = c->transform();
  }
  Role role = Role::None;
  int bodySlot = -1;
  if (c && c->enabled() && Takes(c)) {
    if (s.form == Form::Unknown) s.form = FormOf(c);
    if (s.bodyVersion != HierarchyVersion()) {
      s.body = c->attachedRigidbody();
      s.bodyVersion = HierarchyVersion();
    }
    Rigidbody* body = s.body;
    if (BodyEntry* b = EntryOf(body); b && Takes(body)) {
      if (s.form == Form::Mesh) {
        if (!s.warnedMesh) Debug::LogWarning("[Physics] A mesh collider under a body is left out: " + c->name());
        s.warnedMesh = true;
      } else {
        role = c->isTrigger ? Role::BodyTrigger : Role::BodySolid;
        bodySlot = body->slot_;
      }
    } else if (!body) {
      role = Role::Static;
    }
  }
  if (role == Role::None) {
    if (s.inWorld) world.removeCollisionObject(s.object.get());
    s.inWorld = false;
    s.role = role;
    return;
  }
  const Transform* t = c->transform();
  const bool rebuilt = BuildShape(s, t);
  s.layer = c->gameObject()->layer();
  if (role != s.role || bodySlot != s.bodySlot || rebuilt) {
    if (s.inWorld) world.removeCollisionObject(s.object.get());
    s.inWorld = false;
    s.posed = false;
    s.objectShape = nullptr;
  }
  s.role = role;
  s.bodySlot = bodySlot;
  if (role == Role::BodySolid) {
    if (s.inWorld) world.removeCollisionObject(s.object.get());
    s.inWorld = false;
    BodyEntry& b = bodies[static_cast<std::size_t>(bodySlot)];
    Vector3 p = CenterOf(c, s.form);
    Quaternion q;
    RelativePose(t, b.body->transform(), p, q);
    s.localPosition = Vector3::Scale(p, b.body->transform()->lossyScale());
    s.localRotation = q;
    b.wanted.push_back({slot, s.localPosition, s.localRotation, s.key});
  } else {
    SyncObject(s, slot);
    // A static shape that now stands where its transform says is left alone until something changes.
    if (role == Role::Static && s.object_ && s.inWorld && s.posed && s.poseStamp == WorldStamp(*t) &&
        s.bodyVersion == HierarchyVersion()) {
      s.settledParams = RawParamsOf(c, s.form);
      s.settled = true;
      Watch(*t);
    }
  }
}

void PhysicsWorld::Impl::SyncObject(ShapeEntry& s, int slot) {
  Collider* c = s.collider;
  const bool trigger = c->isTrigger || s.role == Role::BodyTrigger;
  if (s.inWorld && (trigger != s.objectTrigger || s.layer != s.objectLayer || matrixChanged)) {
    world.removeCollisionObject(s.object.get());
    s.inWorld = false;
  }
  if (!s.object) {
    s.object = std::make_unique<btCollisionObject>();
    s.objectShape = nullptr;
    s.objectSlot = -1;
    s.objectFriction = s.objectRestitution = -1.f;
    s.object->setUserIndex2(static_cast<int>(Kind::Shape));
  }
  btCollisionObject* o = s.object.get();
  if (s.objectShape != s.shape.get()) {
    o->setCollisionShape(s.shape.get());
    s.objectShape = s.shape.get();
  }
  if (s.objectSlot != slot) {
    o->setUserIndex(slot);
    s.objectSlot = slot;
  }
  const float friction = FrictionOf(c->sharedMaterial);
  const float restitution = RestitutionOf(c->sharedMaterial);
  if (!SameBits(friction, s.objectFriction)) {
    o->setFriction(friction);
    s.objectFriction = friction;
  }
  if (!SameBits(restitution, s.objectRestitution)) {
    o->setRestitution(restitution);
    s.objectRestitution = restitution;
  }

  // A body's trigger follows its transform, which the body's last step has placed. A shape whose
  // transform and centre are as they were at the last look stays where it is.
  const Transform* t = c->transform();
  const Vector3 center = CenterOf(c, s.form);
  const std::uint64_t stamp = WorldStamp(*t);
  bool moved = false;
  Vector3 position;
  Quaternion rotation;
  if (!s.posed || stamp != s.poseStamp || !Same(center, s.poseCenter)) {
    s.poseStamp = stamp;
    s.poseCenter = center;
    position = t->TransformPoint(center);
    rotation = t->rotation();
    // A pose that is not a number keeps the shape where it was.
    moved = (!s.posed || !Same(position, s.lastPosition) || !Same(rotation, s.lastRotation)) && Finite(position) &&
            Finite(rotation);
  }
  if (moved) {
    o->setWorldTransform(btTransform(Bt(rotation), Bt(position)));
    s.lastPosition = position;
    s.lastRotation = rotation;
    s.posed = true;
  }
  if (!s.inWorld) {
    int flags = o->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= s.role == Role::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    s.objectTrigger = trigger;
    s.objectLayer = s.layer;
    world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Statics sleep so the step leaves their boxes alone until they move; a body's trigger moves with it.
    o->forceActivationState(s.role == Role::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    s.inWorld = true;
  } else if (moved) {
    world.updateSingleAabb(o);
  }
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b, int slot) {
  Rigidbody* body = b.body;
  Transform* t = body->transform();
  if (!Finite(t->position()) || !Finite(t->rotation())) {
    // Bad numbers from code would spoil the whole world: the body stays where the last step left it.
    if (!b.warnedPose) Debug::LogWarning("[Physics] A body's pose is not a number and is ignored: " + body->name());
    b.warnedPose = true;
    if (b.rb && b.posed) {
      const btTransform& pose = b.rb->getCenterOfMassTransform();
      const Quaternion rotation = En(pose.getRotation());
      t->SetPositionAndRotation(En(pose.getOrigin()) - rotation * b.com, rotation);
      b.lastPosition = t->position();
      b.lastRotation = t->rotation();
    }
    return;
  }
  const Vector3 scale = t->lossyScale();
  const Vector3 com = Vector3::Scale(body->centerOfMass, scale);
  const float mass = std::max(body->mass, 1e-7f);
  const bool kinematic = body->isKinematic;
  const int layer = body->gameObject()->layer();

  const bool shapesChanged = !b.rb || b.wanted != b.children;
  const bool massChanged = shapesChanged || mass != b.mass || !Same(com, b.com) || kinematic != b.kinematic;
  if ((massChanged || layer != b.layer || matrixChanged) && b.inWorld) {
    world.removeRigidBody(b.rb.get());
    b.inWorld = false;
  }
  if (shapesChanged) {
    b.children = b.wanted;
    b.compound.reset();
    b.material = nullptr;
    if (!b.children.empty()) {
      b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
      for (const BodyEntry::Child& child : b.children) {
        const ShapeEntry& s = shapes[static_cast<std::size_t>(child.slot)];
        b.compound->addChildShape(btTransform(Bt(child.rotation), Bt(child.position - com)), s.shape.get());
        if (!b.material) b.material = s.collider->sharedMaterial;
      }
    } else if (!b.empty) {
      b.empty = std::make_unique<btEmptyShape>();
    }
  } else if (massChanged && b.compound) {
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
      const BodyEntry::Child& child = b.children[static_cast<std::size_t>(i)];
      b.compound->updateChildTransform(i, btTransform(Bt(child.rotation), Bt(child.position - com)), false);
    }
    b.compound->recalculateLocalAabb();
  }
  btCollisionShape* shape = b.compound ? static_cast<btCollisionShape*>(b.compound.get()) : b.empty.get();

  const Vector3 position = t->position();
  const Quaternion rotation = t->rotation();
  const btTransform comPose(Bt(rotation), Bt(position + rotation * com));
  if (!b.rb) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape);
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserIndex(slot);
    b.rb->setUserIndex2(static_cast<int>(Kind::Body));
    b.rb->setDamping(0.f, 0.f);
    b.rb->setWorldTransform(comPose);
    b.rb->setInterpolationWorldTransform(comPose);
    b.rb->setLinearVelocity(Bt(body->velocity_));
    b.rb->setAngularVelocity(Bt(body->angularVelocity_));
    b.posed = false;
  }
  btRigidBody* rb = b.rb.get();
  if (massChanged) {
    rb->setCollisionShape(shape);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
      if (b.compound) b.compound->calculateLocalInertia(mass, inertia);
      else inertia = btVector3(mass / 6.f, mass / 6.f, mass / 6.f);  // a unit box
    }
    rb->setMassProps(kinematic ? 0.f : mass, inertia);
    int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    rb->setMotionState(kinematic ? b.motion.get() : nullptr);
    if (b.posed && !Same(com, b.com)) {
      // The centre moved within the body: the body stays where it is.
      rb->setCenterOfMassTransform(comPose);
    }
    rb->updateInertiaTensor();
    b.mass = mass;
    b.com = com;
    b.kinematic = kinematic;
  }
  const PhysicMaterial* m = b.material;
  rb->setFriction(FrictionOf(m));
  rb->setRestitution(RestitutionOf(m));
  const float sleepSpeed = std::sqrt(2.f * std::max(body->sleepThreshold, 0.f));
  rb->setSleepingThresholds(sleepSpeed, sleepSpeed);

  // A body whose transform code has moved takes up that pose.
  const bool moved = !b.posed || !Same(position, b.lastPosition) || !Same(rotation, b.lastRotation);
  if (kinematic) {
    b.motion->pose = comPose;
    if (!b.posed) {
      rb->setWorldTransform(comPose);
      rb->setInterpolationWorldTransform(comPose);
    }
  } else if (moved) {
    rb->setCenterOfMassTransform(comPose);
    rb->activate(true);
  }
  b.lastPosition = position;
  b.lastRotation = rotation;
  b.posed = true;
  b.layer = layer;

  if (!b.inWorld) {
    world.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.inWorld = true;
  }
  // Gravity after adding: the world sets its own on every body it takes in.
  int flags = rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!body->useGravity) flags |= BT_DISABLE_WORLD_GRAVITY;
  rb->setFlags(flags);
  rb->setGravity(body->useGravity ? world.getGravity() : btVector3(0, 0, 0));

  using RC = RigidbodyConstraints;
  RC frozen = body->constraints;
  if (body->freezeRotation) frozen = frozen | RC::FreezeRotation;
  auto free = [&](RC axis) { return (frozen & axis) == RC::None ? 1.f : 0.f; };
  rb->setLinearFactor(btVector3(free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ)));
  rb->setAngularFactor(btVector3(free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ)));
}

void PhysicsWorld::Impl::Sync() {
  Compact();
  // Changes from here on are seen at the next step.
  const std::uint64_t epoch = WatchedEpoch();
  watchedSame = epoch == syncedEpoch;
  for (BodyEntry& b : bodies) {
    b.wanted.clear();
    b.takes = b.body && Takes(b.body);
    if (!b.takes && b.inWorld) {
      world.removeRigidBody(b.rb.get());
      b.inWorld = false;
    }
  }
  // A resting shape needs a look at its collider (and, after a watched change, at its object and
  // transform), which lie all over the heap: those of a few shapes ahead are fetched meanwhile.
  constexpr std::size_t kAhead = 4;
  auto fetch = [](const void* p) {
    const char* at = static_cast<const char*>(p);
    for (int line = 0; line < 4; ++line) __builtin_prefetch(at + 64 * line);
  };
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (i + kAhead < shapes.size()) {
      const ShapeEntry& next = shapes[i + kAhead];
      if (next.collider) fetch(next.collider);
      if (next.object_ && !watchedSame) {
        fetch(next.object_);
        fetch(next.transform_);
      }
    }
    if (shapes[i].collider) SyncShape(shapes[i], static_cast<int>(i));
  }
  for (std::size_t i = 0; i < bodies.size(); ++i)
    if (bodies[i].takes) SyncBody(bodies[i], static_cast<int>(i));
  retired.clear();
  matrixChanged = false;
  membershipChanged = false;
  syncedEpoch = epoch;
}

void PhysicsWorld::Impl::Compact() {
  // Slots of destroyed components are reused only by compaction, which keeps creation order.
  if (shapeHoles < 64 || shapeHoles * 2 < shapes.size()) {
    if (bodyHoles < 64 || bodyHoles * 2 < bodies.size()) {
      if (wheelHoles < 64 || wheelHoles * 2 < wheels.size()) return;
    }
  }
  std::vector<int> bodyMap(bodies.size(), -1);
  std::vector<BodyEntry> keptBodies;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (!bodies[i].body) continue;
    bodyMap[i] = static_cast<int>(keptBodies.size());
    keptBodies.push_back(std::move(bodies[i]));
  }
  std::vector<int> shapeMap(shapes.size(), -1);
  std::vector<ShapeEntry> keptShapes;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    if (!shapes[i].collider) continue;
    shapeMap[i] = static_cast<int>(keptShapes.size());
    keptShapes.push_back(std::move(shapes[i]));
  }
  for (std::size_t i = 0; i < keptBodies.size(); ++i) {
    BodyEntry& b = keptBodies[i];
    b.body->slot_ = static_cast<int>(i);
    if (b.rb) b.rb->setUserIndex(static_cast<int>(i));
    for (BodyEntry::Child& c : b.children) c.slot = c.slot >= 0 ? shapeMap[static_cast<std::size_t>(c.slot)] : -1;
  }
  for (std::size_t i = 0; i < keptShapes.size(); ++i) {
    ShapeEntry& s = keptShapes[i];
    s.collider->slot_ = static_cast<int>(i);
    if (s.object) s.object->setUserIndex(static_cast<int>(i));
    s.objectSlot = static_cast<int>(i);
    if (s.bodySlot >= 0) s.bodySlot = bodyMap[static_cast<std::size_t>(s.bodySlot)];
  }
  bodies = std::move(keptBodies);
  shapes = std::move(keptShapes);
  shapeHoles = bodyHoles = wheelHoles = 0;
  std::vector<WheelEntry> keptWheels;
  for (WheelEntry& w : wheels)
    if (w.wheel) {
      w.wheel->slot_ = static_cast<int>(keptWheels.size());
      keptWheels.push_back(w);
    }
  wheels = std::move(keptWheels);
}

// ---- Motion ----

void PhysicsWorld::Impl::ApplyMotion(BodyEntry& b, float step) {
  Rigidbody* body = b.body;
  btRigidBody* rb = b.rb.get();
  if (b.kinematic) {
    body->force_ = body->acceleration_ = body->impulse_ = body->velocityChange_ = {};
    body->torque_ = body->angularAcceleration_ = body->angularImpulse_ = body->angularVelocityChange_ = {};
    body->velocitySet_ = body->sleepRequested_ = body->wakeRequested_ = false;
    b.velocityBefore = En(rb->getLinearVelocity());
    return;
  }
  if (body->velocitySet_ && Finite(body->velocity_) && Finite(body->angularVelocity_)) {
    rb->setLinearVelocity(Bt(body->velocity_));
    rb->setAngularVelocity(Bt(body->angularVelocity_));
    rb->activate(true);
  }
  body->velocitySet_ = false;
  const float invMass = 1.f / b.mass;
  const Vector3 dv = body->force_ * (invMass * step) + body->acceleration_ * step + body->impulse_ * invMass +
                     body->velocityChange_;
  const Vector3 angularImpulse = body->torque_ * step + body->angularImpulse_;
  const Vector3 dw = En(rb->getInvInertiaTensorWorld() * Bt(angularImpulse)) + body->angularAcceleration_ * step +
                     body->angularVelocityChange_;
  body->force_ = body->acceleration_ = body->impulse_ = body->velocityChange_ = {};
  body->torque_ = body->angularAcceleration_ = body->angularImpulse_ = body->angularVelocityChange_ = {};
  if (body->wakeRequested_) rb->activate(true);
  body->wakeRequested_ = false;
  if (body->sleepRequested_) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(ISLAND_SLEEPING);
    body->sleepRequested_ = false;
  }
  // Forces that are not numbers are dropped.
  if ((dv.sqrMagnitude() > 0.f || dw.sqrMagnitude() > 0.f) && Finite(dv) && Finite(dw)) {
    rb->activate(true);
    rb->setLinearVelocity(rb->getLinearVelocity() + Bt(dv) * rb->getLinearFactor());
    rb->setAngularVelocity(rb->getAngularVelocity() + Bt(dw) * rb->getAngularFactor());
  }
  if (rb->isActive()) {
    btVector3 v = rb->getLinearVelocity() * std::max(0.f, 1.f - body->drag * step);
    btVector3 w = rb->getAngularVelocity() * std::max(0.f, 1.f - body->angularDrag * step);
    const float limit = std::max(body->maxAngularVelocity, 0.f);
    if (w.length2() > limit * limit) w *= limit / w.length();
    // Frozen axes hold against velocities set directly too.
    rb->setLinearVelocity(v * rb->getLinearFactor());
    rb->setAngularVelocity(w * rb->getAngularFactor());
  }
  b.velocityBefore = En(rb->getLinearVelocity());
}

void PhysicsWorld::Impl::ReadBack(BodyEntry& b) {
  Rigidbody* body = b.body;
  btRigidBody* rb = b.rb.get();
  body->velocity_ = En(rb->getLinearVelocity());
  body->angularVelocity_ = En(rb->getAngularVelocity());
  body->sleeping_ = !b.kinematic && !rb->isActive();
  if (b.kinematic || body->sleeping_) return;
  const btTransform& pose = rb->getCenterOfMassTransform();
  const Quaternion rotation = En(pose.getRotation());
  const Vector3 position = En(pose.getOrigin()) - rotation * b.com;
  Transform* t = body->transform();
  t->SetPositionAndRotation(position, rotation);
  b.lastPosition = t->position();
  b.lastRotation = t->rotation();
}

// ---- Casts ----

namespace {

// Which shapes a cast sees: on layers of its mask, triggers when asked, never those of its own body.
struct CastFilter {
  const PhysicsWorld::Impl* impl;
  int mask;
  bool triggers;
  int ownBody;

  bool Admits(const btCollisionObject* o) const {
    if (o->getUserIndex2() == static_cast<int>(Kind::Body)) return o->getUserIndex() != ownBody;
    const ShapeEntry& s = impl->shapes[static_cast<std::size_t>(o->getUserIndex())];
    if (!s.collider || (s.objectTrigger && !triggers)) return false;
    if (ownBody >= 0 && s.role != Role::Static && s.bodySlot == ownBody) return false;
    return ((static_cast<unsigned>(mask) >> (s.layer & 31)) & 1u) != 0;
  }
  // The collider that was hit, or nullptr when the cast does not see it (a body's child off the mask).
  const ShapeEntry* Resolve(const btCollisionObject* o, int child) const {
    const bool body = o->getUserIndex2() == static_cast<int>(Kind::Body);
    const ShapeEntry* s = impl->ShapeOf(o, body ? child : -1);
    if (!s || !s->collider) return nullptr;
    if (body && ((static_cast<unsigned>(mask) >> (s->layer & 31)) & 1u) == 0) return nullptr;
    return s;
  }
};

struct CastHit {
  float fraction = 1.f;
  Vector3 point;
  Vector3 normal;
  const ShapeEntry* shape = nullptr;
  const btCollisionObject* object = nullptr;
};

// The engine's ray against a convex shape is found by iteration, centimetres off on a long road;
// boxes and spheres get the exact answer. False leaves the engine's.
bool ExactRayHit(const btCollisionShape* shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                 float& fraction, btVector3& normal) {
  const btTransform inverse = pose.inverse();
  const btVector3 a = inverse * from;
  const btVector3 d = inverse * to - a;
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    const auto* box = static_cast<const btBoxShape*>(shape);
    const btVector3 half = box->getHalfExtentsWithMargin();
    float enter = 0.f, leave = 1.f;
    int axis = -1;
    float sign = 0.f;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (a[i] < -half[i] || a[i] > half[i]) return false;
        continue;
      }
      float t1 = (-half[i] - a[i]) / d[i];
      float t2 = (half[i] - a[i]) / d[i];
      float s = -1.f;
      if (t1 > t2) {
        std::swap(t1, t2);
        s = 1.f;
      }
      if (t1 > enter) {
        enter = t1;
        axis = i;
        sign = s;
      }
      leave = std::min(leave, t2);
      if (enter > leave) return false;
    }
    if (axis < 0) return false;  // starts inside
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = enter;
    normal = pose.getBasis() * n;
    return true;
  }
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    const auto* sphere = static_cast<const btSphereShape*>(shape);
    const float r = sphere->getRadius();
    const float qa = d.dot(d), qb = 2.f * a.dot(d), qc = a.dot(a) - r * r;
    const float disc = qb * qb - 4.f * qa * qc;
    if (qa <= 0.f || disc < 0.f || qc < 0.f) return false;
    const float t = (-qb - std::sqrt(disc)) / (2.f * qa);
    if (t < 0.f || t > 1.f) return false;
    fraction = t;
    normal = pose.getBasis() * (a + d * t).normalized();
    return true;
  }
  return false;
}

// The nearest (or every) shape along a ray: candidates from the broadphase, boxes and spheres met
// exactly, other shapes through the engine's own ray test.
struct RayQuery {
  CastFilter filter;
  btVector3 from, to;
  bool collectAll = false;
  CastHit best;
  std::vector<CastHit> all;

  RayQuery(CastFilter f, const btVector3& from_, const btVector3& to_) : filter(f), from(from_), to(to_) {}

  void Offer(const btCollisionObject* o, int child, float fraction, const btVector3& normal) {
    const ShapeEntry* s = filter.Resolve(o, child);
    if (!s || fraction < 0.f || fraction > 1.f) return;
    if (!collectAll && best.shape && fraction >= best.fraction) return;
    CastHit hit;
    hit.fraction = fraction;
    hit.normal = En(normal).normalized();
    hit.point = En(from.lerp(to, fraction));
    hit.shape = s;
    hit.object = o;
    if (collectAll) all.push_back(hit);
    else best = hit;
  }

  // One shape of an object: a child of a body's compound or the object's own.
  void Test(const btCollisionObject* o, int child, const btCollisionShape* shape, const btTransform& pose) {
    float fraction = 1.f;
    btVector3 normal;
    if (ExactRayHit(shape, pose, from, to, fraction, normal)) {
      Offer(o, child, fraction, normal);
      return;
    }
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE || shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) return;
    struct Single : btCollisionWorld::RayResultCallback {
      RayQuery* query;
      const btCollisionObject* object;
      int child;
      btTransform pose;
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : pose.getBasis() * r.m_hitNormalLocal;
        query->Offer(object, child, r.m_hitFraction, n);
        return m_closestHitFraction;
      }
    } single;
    single.query = this;
    single.object = o;
    single.child = child;
    single.pose = pose;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(o),
                                    shape, pose, single);
  }

  // The same answer as Run, from objects an earlier box query found around this ray (in the
  // broadphase's order): those whose boxes the ray meets are tested in that order.
  void RunOver(const std::vector<const btCollisionObject*>& around) {
    btVector3 dir = to - from;
    const btScalar length = dir.length();
    if (length <= 0.f) return;
    dir /= length;
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
      inverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / dir[i];
      signs[i] = inverse[i] < 0.f ? 1u : 0u;
    }
    for (const btCollisionObject* o : around) {
      // The broadphase's own test of the ray against the object's box in the tree.
      const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
      if (!proxy || !proxy->leaf) continue;
      const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
      btScalar tmin = 1.f;
      if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, length)) continue;
      if (!filter.Admits(o)) continue;
      TestObject(o);
    }
  }

  void TestObject(const btCollisionObject* o) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        Test(o, i, compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i));
    } else {
      Test(o, -1, shape, o->getWorldTransform());
    }
  }

  void Run(btBroadphaseInterface& broadphase) {
    struct Candidates : btBroadphaseRayCallback {
      const CastFilter* filter;
      std::vector<const btCollisionObject*> found;
      bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (filter->Admits(o)) found.push_back(o);
        return true;
      }
    } candidates;
    candidates.filter = &filter;
    btVector3 dir = to - from;
    const btScalar length = dir.length();
    if (length <= 0.f) return;
    dir /= length;
    for (int i = 0; i < 3; ++i) {
      candidates.m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / dir[i];
      candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0.f ? 1u : 0u;
    }
    candidates.m_lambda_max = length;
    broadphase.rayTest(from, to, candidates);
    for (const btCollisionObject* o : candidates.found) TestObject(o);
  }
};

struct SweepQuery : btCollisionWorld::ConvexResultCallback {
  CastFilter filter;
  CastHit best;
  explicit SweepQuery(CastFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter.Admits(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // A shape the sphere already overlaps where it starts is not reported.
    if (r.m_hitFraction <= 0.f) return m_closestHitFraction;
    const bool body = r.m_hitCollisionObject->getUserIndex2() == static_cast<int>(Kind::Body);
    const ShapeEntry* s =
        filter.Resolve(r.m_hitCollisionObject, body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!s || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    best.fraction = r.m_hitFraction;
    best.point = En(r.m_hitPointLocal);
    best.normal = En(normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal)
                      .normalized();
    best.shape = s;
    best.object = r.m_hitCollisionObject;
    return m_closestHitFraction;
  }
};

RaycastHit ToHit(const CastHit& c, float length) {
  RaycastHit hit;
  hit.point = c.point;
  hit.normal = c.normal;
  hit.distance = c.fraction * length;
  hit.collider = c.shape->collider;
  return hit;
}

}  // namespace

float CurveValue(const WheelFrictionCurve& c, float slip, float* slope) {
  slip = std::fabs(slip);
  float value = c.asymptoteValue;
  float d = 0.f;
  if (c.extremumSlip > 0.f && slip < c.extremumSlip) {
    const float t = slip / c.extremumSlip;
    value = c.extremumValue * t * (2.f - t);
    d = c.extremumValue * (2.f - 2.f * t) / c.extremumSlip;
  } else if (c.asymptoteSlip > c.extremumSlip && slip < c.asymptoteSlip) {
    const float u = (slip - std::max(c.extremumSlip, 0.f)) / (c.asymptoteSlip - std::max(c.extremumSlip, 0.f));
    value = c.extremumValue + (c.asymptoteValue - c.extremumValue) * u * u * (3.f - 2.f * u);
    d = (c.asymptoteValue - c.extremumValue) * 6.f * u * (1.f - u) / (c.asymptoteSlip - std::max(c.extremumSlip, 0.f));
  }
  if (slope) *slope = d * c.stiffness;
  return value * c.stiffness;
}

namespace {

// A brake or friction torque slows the spin to standing still and no further.
float SlowDown(float omega, float by) {
  if (std::fabs(omega) <= by) return 0.f;
  return omega > 0.f ? omega - by : omega + by;
}

}  // namespace

// ---- Wheels ----

bool PhysicsWorld::Impl::WheelTakes(const WheelCollider& w, const Rigidbody* body) const {
  const BodyEntry* b = EntryOf(body);
  return w.enabled() && Takes(&w) && b && b->inWorld;
}

void PhysicsWorld::Impl::WheelRay(const WheelCollider& w, const Rigidbody* body, btVector3& from, btVector3& to) {
  const Vector3 up = body->transform()->rotation() * Vector3::up();
  // A wheel at its transform's origin is mounted at the transform's (kept) world position.
  const Vector3 mount = w.center == Vector3::zero() ? w.transform()->position() : w.transform()->TransformPoint(w.center);
  const float reach = std::max(FiniteOr0(w.suspensionDistance), 0.f) + std::max(FiniteOr0(w.radius), 1e-3f);
  from = Bt(mount);
  to = Bt(mount - up * reach);
}

void PhysicsWorld::Impl::FindWheelGround(const Rigidbody* body) {
  const auto slot = static_cast<std::size_t>(body->slot_);
  wheelGroundFound[slot] = 1;
  auto& found = wheelGround[slot];
  found.clear();
  btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
  bool any = false;
  for (WheelEntry& e : wheels) {
    if (!e.wheel || e.body != body || !e.takes) continue;
    if (!e.rayKnown) WheelRay(*e.wheel, body, e.from, e.to);
    e.rayKnown = true;
    low.setMin(e.from);
    low.setMin(e.to);
    high.setMax(e.from);
    high.setMax(e.to);
    any = true;
  }
  if (!any) return;
  struct Collect : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
      out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
  } collect;
  collect.out = &found;
  broadphase.aabbTest(low, high, collect);
}

void PhysicsWorld::Impl::RunWheel(WheelEntry& e, float step) {
  WheelCollider& w = *e.wheel;
  Rigidbody* body = e.body;
  BodyEntry* b = EntryOf(body);
  if (!e.takes) {
    w.grounded_ = false;
    w.resting_ = false;
    w.hit_ = {};
    return;
  }
  btRigidBody* rb = b->rb.get();
  const Quaternion bodyRotation = body->transform()->rotation();
  const Vector3 up = bodyRotation * Vector3::up();
  if (!e.rayKnown) WheelRay(w, body, e.from, e.to);
  e.rayKnown = true;
  const btVector3 from = e.from, to = e.to;
  const Vector3 mount = En(from);
  const float travel = std::max(FiniteOr0(w.suspensionDistance), 0.f);
  const float radius = std::max(FiniteOr0(w.radius), 1e-3f);
  const float reach = travel + radius;
  const float inertia = std::max(0.5f * FiniteOr0(w.mass) * radius * radius, 1e-3f);
  const float damping = std::max(FiniteOr0(w.wheelDampingRate), 0.f);
  const Quaternion steer = bodyRotation * Quaternion::AngleAxis(FiniteOr0(w.steerAngle), Vector3::up());
  const float motorTorque = FiniteOr0(w.motorTorque);
  const float brakeTorque = std::max(FiniteOr0(w.brakeTorque), 0.f);
  float omega = w.angularVelocity_;

  // A driven or spinning wheel keeps its body awake; a resting one lets it sleep.
  if (motorTorque != 0.f || std::fabs(omega) > 0.01f) rb->activate(true);

  const unsigned meets = ~filter.ignore[w.gameObject()->layer() & 31];
  RayQuery ray(CastFilter{this, static_cast<int>(meets), false, body->slot_}, from, to);
  if (!wheelGroundFound[static_cast<std::size_t>(body->slot_)]) FindWheelGround(body);
  ray.RunOver(wheelGround[static_cast<std::size_t>(body->slot_)]);

  if (!ray.best.shape) {
    omega = (omega + step * motorTorque / inertia) / (1.f + step * damping / inertia);
    omega = SlowDown(omega, brakeTorque * step / inertia);
    w.grounded_ = false;
    w.resting_ = false;
    w.hit_ = {};
    w.compression_ = 0.f;
  } else {
    const CastHit& ground = ray.best;
    const float distance = ground.fraction * reach;
    const float compression = std::clamp(reach - distance, 0.f, travel);
    const Vector3 normal = ground.normal;
    const Vector3 point = ground.point;
    auto pointVelocity = [](const btRigidBody* r, Vector3 p) {
      return En(r->getVelocityInLocalPoint(Bt(p) - r->getCenterOfMassPosition()));
    };
    const btRigidBody* groundBody = ground.object->getUserIndex2() == static_cast<int>(Kind::Body)
                                        ? btRigidBody::upcast(ground.object)
                                        : nullptr;
    const Vector3 relative = pointVelocity(rb, point) - (groundBody ? pointVelocity(groundBody, point) : Vector3{});

    const JointSpring& spring = w.suspensionSpring;
    const float compressionSpeed = -Vector3::Dot(relative, up);
    const float load = std::max(
        0.f, spring.spring * (compression - spring.targetPosition * travel) + spring.damper * compressionSpeed);

    Vector3 forward = steer * Vector3::forward();
    forward = (forward - normal * Vector3::Dot(forward, normal)).normalized();
    const Vector3 sideways = Vector3::Cross(normal, forward).normalized();
    const float along = Vector3::Dot(relative, forward);
    const float across = Vector3::Dot(relative, sideways);
    const float speedScale = std::max(std::fabs(along), kSlipSpeedFloor);

    // The spin against the ground's grip, implicit in the grip's slope so a stiff tyre stays steady.
    const float h = step / static_cast<float>(kWheelSubsteps);
    const float brakeStep = brakeTorque * h / inertia;
    float forwardForce = 0.f;
    for (int i = 0; i < kWheelSubsteps; ++i) {
      const float slip = (omega * radius - along) / speedScale;
      float slope = 0.f;
      const float grip = CurveValue(w.forwardFriction, slip, &slope) * load;
      const float force = slip >= 0.f ? grip : -grip;
      const float perOmega = std::max(slope, 0.f) * load * radius / speedScale;
      const float torque = motorTorque - force * radius - damping * omega;
      const float dOmega = h * torque / inertia / (1.f + h * (perOmega * radius + damping) / inertia);
      const float before = omega;
      omega = SlowDown(omega + dOmega, brakeStep);
      forwardForce += force + perOmega * (omega - before);
    }
    forwardForce /= static_cast<float>(kWheelSubsteps);
    const float forwardSlip = (omega * radius - along) / speedScale;
    const float sidewaysSlip = across / speedScale;
    float sidewaysForce = -(sidewaysSlip >= 0.f ? 1.f : -1.f) * CurveValue(w.sidewaysFriction, sidewaysSlip, nullptr) * load;

    // No more grip than would stop the slide within the step, so a standing car does not shiver: the
    // body's mass as felt at the contact (turning included), shared among its wheels.
    const float wheelCount = static_cast<float>(std::max(wheelsOn[static_cast<std::size_t>(body->slot_)], 1));
    auto share = [&](Vector3 direction) {
      if (b->kinematic) return 0.f;
      const btVector3 arm = Bt(point) - rb->getCenterOfMassPosition();
      const btVector3 turn = arm.cross(Bt(direction));
      const float inverse = rb->getInvMass() + turn.dot(rb->getInvInertiaTensorWorld() * turn);
      return inverse > 0.f ? 1.f / inverse / wheelCount : 0.f;
    };
    const float stopAcross = share(sideways) * std::fabs(across) / step;
    sidewaysForce = std::clamp(sidewaysForce, -stopAcross, stopAcross);
    const float stopAlong = share(forward) * std::fabs(omega * radius - along) / step + std::fabs(motorTorque) / radius;
    forwardForce = std::clamp(forwardForce, -stopAlong, stopAlong);
    const float maxAlong = w.forwardFriction.extremumValue * w.forwardFriction.stiffness * load;
    const float maxAcross = w.sidewaysFriction.extremumValue * w.sidewaysFriction.stiffness * load;

    // Static friction: a standing wheel is held to the spot where it stopped, along with up to what its
    // brake and rolling resistance hold and across with up to its grip. A drive torque beyond that, a
    // speed beyond kRestSpeed or a push that carries it off the spot lets it slip as usual.
    const float holdAlong = std::min(brakeTorque / radius + kRollingHold * load, std::max(maxAlong, 0.f));
    const float holdAcross = std::max(maxAcross, 0.f);
    const bool standing = !groundBody && !b->kinematic && std::fabs(along) < kRestSpeed &&
                          std::fabs(across) < kRestSpeed && std::fabs(motorTorque) / radius <= holdAlong;
    if (!standing) {
      w.resting_ = false;
    } else {
      if (!w.resting_ || (point - w.restPoint_).magnitude() > kRestReach) w.restPoint_ = point;
      w.resting_ = true;
      const Vector3 offset = point - w.restPoint_;
      const float k = kRestFrequency * kRestFrequency;
      const float c = 2.f * kRestFrequency;
      forwardForce = std::clamp(-share(forward) * (k * Vector3::Dot(offset, forward) + c * along), -holdAlong, holdAlong);
      sidewaysForce =
          std::clamp(-share(sideways) * (k * Vector3::Dot(offset, sideways) + c * across), -holdAcross, holdAcross);
      omega = 0.f;
    }

    // Grip along and across share one budget.
    if (maxAlong > 0.f && maxAcross > 0.f) {
      const float used = (forwardForce / maxAlong) * (forwardForce / maxAlong) +
                         (sidewaysForce / maxAcross) * (sidewaysForce / maxAcross);
      if (used > 1.f) {
        const float k = 1.f / std::sqrt(used);
        forwardForce *= k;
        sidewaysForce *= k;
      }
    }

    const Vector3 force = up * load + forward * forwardForce + sideways * sidewaysForce;
    const Vector3 at = mount - up * (travel - compression + radius - w.forceAppPointDistance);
    if (rb->isActive() && !b->kinematic) body->AddForceAtPosition(force, at);
    if (groundBody && !groundBody->isStaticOrKinematicObject()) {
      auto* other = const_cast<btRigidBody*>(groundBody);
      other->activate(true);
      other->applyImpulse(Bt(-force * step), Bt(point) - other->getCenterOfMassPosition());
    }

    w.grounded_ = true;
    w.compression_ = compression;
    w.hit_.point = point;
    w.hit_.normal = normal;
    w.hit_.forwardDir = forward;
    w.hit_.sidewaysDir = sideways;
    w.hit_.force = load;
    w.hit_.forwardSlip = forwardSlip;
    w.hit_.sidewaysSlip = sidewaysSlip;
    w.hit_.collider = ground.shape->collider;
    w.hit_.surface = ground.shape->collider->sharedMaterial;
  }
  w.angularVelocity_ = omega;
  w.rpm_ = omega * 60.f / (2.f * Mathf::PI);
  w.spinAngle_ = std::fmod(w.spinAngle_ + omega * step * Mathf::Rad2Deg, 360.f);
}

// ---- Contacts ----

namespace {

enum class Phase { Enter, Stay, Exit };

// The behaviours that hear a side of a contact: on the shape's object and on its body's object.
// Looked up again only after the hierarchy changed; a destroyed collider changes it too, so no
// stale address is ever read back.
std::shared_ptr<const std::vector<WeakRef<MonoBehaviour>>> Listeners(PhysicsWorld::Impl& w, Collider* self) {
  if (w.listenersVersion != HierarchyVersion()) {
    w.listeners.clear();
    w.listenersVersion = HierarchyVersion();
  }
  auto [it, fresh] = w.listeners.try_emplace(self);
  if (!fresh) return it->second;
  auto out = std::make_shared<std::vector<WeakRef<MonoBehaviour>>>();
  GameObject* own = self->gameObject();
  for (MonoBehaviour* mb : own->GetComponents<MonoBehaviour>()) out->emplace_back(mb);
  if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject() != own)
    for (MonoBehaviour* mb : body->gameObject()->GetComponents<MonoBehaviour>()) out->emplace_back(mb);
  it->second = out;
  return out;
}

// Tells `self`'s side about `other`, checking before every call that both are still there.
void Tell(PhysicsWorld::Impl& w, const WeakRef<Collider>& self, const WeakRef<Collider>& other, bool trigger, Phase phase,
          const Found* found, bool selfIsA) {
    if (!self) return;
    // A callback may change the hierarchy and so empty the cache: hold on to this list.
    const auto heard = Listeners(w, self.get());
    for (const WeakRef<MonoBehaviour>& listener : *heard) {
      MonoBehaviour* mb = listener.get();
      if (!mb) continue;
      try {
        if (trigger) {
          Collider* o = other.get();
          if (phase == Phase::Enter) PhysicsWorld::TriggerEnter(mb, o);
          if (phase == Phase::Stay) PhysicsWorld::TriggerStay(mb, o);
          if (phase == Phase::Exit) PhysicsWorld::TriggerExit(mb, o);
        } else {
          Collision collision;
          if (Collider* o = other.get()) {
            collision.collider = o;
            collision.gameObject = o->gameObject();
            collision.rigidbody = o->attachedRigidbody();
            collision.transform = o->transform();
          }
          if (found) {
            const float sign = selfIsA ? 1.f : -1.f;
            collision.relativeVelocity = found->relativeVelocity * sign;
            collision.impulse = found->impulse * sign;
            collision.contacts = found->points;
            if (!selfIsA)
              for (ContactPoint& p : collision.contacts) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
              }
          }
          if (phase == Phase::Enter) PhysicsWorld::CollisionEnter(mb, collision);
          if (phase == Phase::Stay) PhysicsWorld::CollisionStay(mb, collision);
          if (phase == Phase::Exit) PhysicsWorld::CollisionExit(mb, collision);
        }
      } catch (...) {
        Debug::LogException(std::current_exception());
      }
    }
}

}  // namespace

void PhysicsWorld::Impl::ReportContacts() {
  std::map<std::pair<std::uint64_t, std::uint64_t>, Found> now;
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kContactOffset) continue;
      const ShapeEntry* s0 = ShapeOf(o0, pt.m_index0);
      const ShapeEntry* s1 = ShapeOf(o1, pt.m_index1);
      if (!s0 || !s1 || s0 == s1 || !s0->collider || !s1->collider) continue;
      const bool flip = s0->seq > s1->seq;
      const ShapeEntry* a = flip ? s1 : s0;
      const ShapeEntry* b = flip ? s0 : s1;
      auto [it, fresh] = now.try_emplace({a->seq, b->seq});
      Found& f = it->second;
      if (fresh) {
        f.a = a->collider;
        f.b = b->collider;
        f.trigger = a->collider->isTrigger || b->collider->isTrigger;
        auto velocity = [&](const ShapeEntry* s) {
          return s->role == Role::Static || s->bodySlot < 0 ? Vector3{}
                                                              : bodies[static_cast<std::size_t>(s->bodySlot)].velocityBefore;
        };
        f.relativeVelocity = velocity(b) - velocity(a);
      }
      // The engine's normal points from the second object toward the first.
      const Vector3 normal = flip ? -En(pt.m_normalWorldOnB) : En(pt.m_normalWorldOnB);
      const Vector3 point = (En(pt.getPositionWorldOnA()) + En(pt.getPositionWorldOnB())) * 0.5f;
      f.points.push_back({point, normal, pt.getDistance(), a->collider, b->collider});
      f.impulse += normal * pt.getAppliedImpulse();
    }
  }

  std::map<std::pair<std::uint64_t, std::uint64_t>, Found> previous = std::move(contacts);
  contacts.clear();
  std::vector<std::pair<const Found*, bool>> told;
  for (auto& [key, f] : now) {
    const bool entered = previous.erase(key) == 0;
    told.emplace_back(&f, entered);
  }
  for (auto [f, entered] : told) {
    const Phase phase = entered ? Phase::Enter : Phase::Stay;
    Tell(*this, f->a, f->b, f->trigger, phase, f, true);
    Tell(*this, f->b, f->a, f->trigger, phase, f, false);
  }
  for (auto& [key, gone] : previous) {
    // A side that was switched off hears nothing more and the other side hears it leave; a shape
    // that was destroyed is no longer there to name, so neither side hears of it.
    if (!gone.a || !gone.b) continue;
    const bool aTakes = gone.a->enabled() && Takes(gone.a.get());
    const bool bTakes = gone.b->enabled() && Takes(gone.b.get());
    if (aTakes) Tell(*this, gone.a, gone.b, gone.trigger, Phase::Exit, nullptr, true);
    if (bTakes) Tell(*this, gone.b, gone.a, gone.trigger, Phase::Exit, nullptr, false);
  }
  for (auto& [key, f] : now) {
    Found kept;
    kept.a = f.a;
    kept.b = f.b;
    kept.trigger = f.trigger;
    contacts.emplace(key, std::move(kept));
  }
}

// ---- The world ----

PhysicsWorld& PhysicsWorld::Get() {
  static PhysicsWorld* world = [] {
    auto* w = new PhysicsWorld();
    Statics::OnReset("engine.physics", [] { Get().Reset(); });
    return w;
  }();
  return *world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(ignoreLayers_, gravity_)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Reset() {
  // A fresh engine world, so a run repeats bit for bit; components still alive are rebuilt into it.
  gravity_ = {0.f, -9.81f, 0.f};
  std::fill(std::begin(ignoreLayers_), std::end(ignoreLayers_), 0u);
  queriesHitTriggers = true;
  auto fresh = std::make_unique<Impl>(ignoreLayers_, gravity_);
  for (ShapeEntry& s : impl_->shapes)
    if (s.collider) fresh->shapes.push_back(ShapeEntry::For(s.collider, fresh->nextSeq++));
  for (BodyEntry& b : impl_->bodies)
    if (b.body) {
      BodyEntry e;
      e.body = b.body;
      e.seq = fresh->nextSeq++;
      fresh->bodies.push_back(std::move(e));
    }
  for (WheelEntry& w : impl_->wheels)
    if (w.wheel) fresh->wheels.push_back(w);
  impl_ = std::move(fresh);
  for (std::size_t i = 0; i < impl_->shapes.size(); ++i) impl_->shapes[i].collider->slot_ = static_cast<int>(i);
  for (std::size_t i = 0; i < impl_->bodies.size(); ++i) impl_->bodies[i].body->slot_ = static_cast<int>(i);
  for (std::size_t i = 0; i < impl_->wheels.size(); ++i) impl_->wheels[i].wheel->slot_ = static_cast<int>(i);
}

void PhysicsWorld::Add(Rigidbody* body) {
  body->slot_ = static_cast<int>(impl_->bodies.size());
  BodyEntry e;
  e.body = body;
  e.seq = impl_->nextSeq++;
  impl_->bodies.push_back(std::move(e));
  impl_->membershipChanged = true;
  BumpHierarchyVersion();  // shapes below it now belong to it
}

void PhysicsWorld::Remove(Rigidbody* body) {
  BodyEntry* b = impl_->EntryOf(body);
  if (!b) return;
  impl_->Release(*b);
  b->body = nullptr;
  ++impl_->bodyHoles;
  body->slot_ = -1;
  impl_->membershipChanged = true;
  BumpHierarchyVersion();
}

void PhysicsWorld::Add(Collider* collider) {
  collider->slot_ = static_cast<int>(impl_->shapes.size());
  impl_->shapes.push_back(ShapeEntry::For(collider, impl_->nextSeq++));
  impl_->membershipChanged = true;
}

void PhysicsWorld::Remove(Collider* collider) {
  const int slot = collider->slot_;
  if (slot < 0 || static_cast<std::size_t>(slot) >= impl_->shapes.size()) return;
  ShapeEntry& s = impl_->shapes[static_cast<std::size_t>(slot)];
  if (s.collider != collider) return;
  impl_->Release(s);
  s.collider = nullptr;
  ++impl_->shapeHoles;
  collider->slot_ = -1;
  impl_->membershipChanged = true;
}

void PhysicsWorld::Add(WheelCollider* wheel) {
  wheel->slot_ = static_cast<int>(impl_->wheels.size());
  WheelEntry entry;
  entry.wheel = wheel;
  impl_->wheels.push_back(entry);
}

void PhysicsWorld::Remove(WheelCollider* wheel) {
  const int slot = wheel->slot_;
  if (slot < 0 || static_cast<std::size_t>(slot) >= impl_->wheels.size()) return;
  if (impl_->wheels[static_cast<std::size_t>(slot)].wheel == wheel) {
    impl_->wheels[static_cast<std::size_t>(slot)].wheel = nullptr;
    ++impl_->wheelHoles;
  }
  wheel->slot_ = -1;
}

void PhysicsWorld::Simulate(float step) {
  Impl& w = *impl_;
  if (!(step > 0.f)) return;
  if (w.shapes.empty() && w.bodies.empty() && w.wheels.empty() && w.contacts.empty()) return;
  w.Sync();

  w.wheelsOn.assign(w.bodies.size(), 0);
  if (w.wheelGround.size() < w.bodies.size()) w.wheelGround.resize(w.bodies.size());
  w.wheelGroundFound.assign(w.bodies.size(), 0);
  for (WheelEntry& e : w.wheels) {
    if (!e.wheel) continue;
    if (e.bodyVersion != HierarchyVersion()) {
      e.body = e.wheel->attachedRigidbody();
      e.bodyVersion = HierarchyVersion();
    }
    if (e.wheel->enabled())
      if (const BodyEntry* b = w.EntryOf(e.body)) ++w.wheelsOn[static_cast<std::size_t>(b->body->slot_)];
    e.takes = w.WheelTakes(*e.wheel, e.body);
    e.rayKnown = false;
  }
  for (WheelEntry& e : w.wheels)
    if (e.wheel) w.RunWheel(e, step);

  for (BodyEntry& b : w.bodies)
    if (b.body && b.inWorld) w.ApplyMotion(b, step);
  w.world.stepSimulation(step, 0, step);
  for (BodyEntry& b : w.bodies)
    if (b.body && b.inWorld) w.ReadBack(b);
  w.ReportContacts();
}

void PhysicsWorld::set_gravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(Bt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  const unsigned bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    ignoreLayers_[a] |= bitB;
    ignoreLayers_[b] |= bitA;
  } else {
    ignoreLayers_[a] &= ~bitB;
    ignoreLayers_[b] &= ~bitA;
  }
  // Pairs already found stay in the engine's cache until the shapes are taken in again.
  impl_->matrixChanged = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (ignoreLayers_[a] & (1u << b)) != 0;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction qti, RaycastHit* hit, std::vector<RaycastHit>* all) {
  Impl& w = *impl_;
  if (w.membershipChanged) w.Sync();
  const Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0.f || !(maxDistance > 0.f)) return false;
  const float length = std::min(maxDistance, kLongestCast);
  const bool triggers = qti == QueryTriggerInteraction::Collide ||
                        (qti == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * length);
  RayQuery q(CastFilter{impl_.get(), layerMask, triggers, -1}, from, to);
  q.collectAll = all != nullptr;
  q.Run(w.broadphase);
  if (all) {
    std::stable_sort(q.all.begin(), q.all.end(),
                     [](const CastHit& a, const CastHit& b) { return a.fraction < b.fraction; });
    for (const CastHit& c : q.all) all->push_back(ToHit(c, length));
    return !q.all.empty();
  }
  if (!q.best.shape) return false;
  if (hit) *hit = ToHit(q.best, length);
  return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction qti, RaycastHit& hit) {
  Impl& w = *impl_;
  if (w.membershipChanged) w.Sync();
  const Vector3 dir = direction.normalized();
  if (dir.sqrMagnitude() == 0.f || !(maxDistance > 0.f) || !(radius > 0.f)) return false;
  const float length = std::min(maxDistance, kLongestCast);
  const bool triggers = qti == QueryTriggerInteraction::Collide ||
                        (qti == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
  btSphereShape sphere(radius);
  SweepQuery q(CastFilter{impl_.get(), layerMask, triggers, -1});
  const btTransform from(btQuaternion::getIdentity(), Bt(origin));
  const btTransform to(btQuaternion::getIdentity(), Bt(origin + dir * length));
  w.world.convexSweepTest(&sphere, from, to, q, 0.f);
  if (!q.best.shape) return false;
  hit = ToHit(q.best, length);
  return true;
}

void PhysicsWorld::SetBodyState(Rigidbody& body, const BodyState& state) {
  body.transform()->SetPositionAndRotation(state.position, state.rotation);
  body.velocity_ = state.velocity;
  body.angularVelocity_ = state.angularVelocity;
  body.velocitySet_ = true;
  body.wakeRequested_ = true;
  if (BodyEntry* b = impl_->EntryOf(&body); b && b->rb) {
    // Taken up at once, so a cast before the next step already sees the body there.
    const btTransform pose(Bt(state.rotation), Bt(state.position + state.rotation * b->com));
    b->rb->setCenterOfMassTransform(pose);
    b->rb->setInterpolationWorldTransform(pose);
    b->rb->setLinearVelocity(Bt(state.velocity));
    b->rb->setAngularVelocity(Bt(state.angularVelocity));
    b->rb->activate(true);
    if (b->kinematic) b->motion->pose = pose;
    b->lastPosition = body.transform()->position();
    b->lastRotation = body.transform()->rotation();
    if (b->inWorld) impl_->world.updateSingleAabb(b->rb.get());
  }
}

void PhysicsWorld::TriggerEnter(MonoBehaviour* mb, Collider* other) { mb->OnTriggerEnter(other); }
void PhysicsWorld::TriggerStay(MonoBehaviour* mb, Collider* other) { mb->OnTriggerStay(other); }
void PhysicsWorld::TriggerExit(MonoBehaviour* mb, Collider* other) { mb->OnTriggerExit(other); }
void PhysicsWorld::CollisionEnter(MonoBehaviour* mb, const Collision& c) { mb->OnCollisionEnter(c); }
void PhysicsWorld::CollisionStay(MonoBehaviour* mb, const Collision& c) { mb->OnCollisionStay(c); }
void PhysicsWorld::CollisionExit(MonoBehaviour* mb, const Collision& c) { mb->OnCollisionExit(c); }

}  // namespace engine::detail
