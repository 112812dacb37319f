#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/statics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// A pair of shapes found overlapping at the last step.
struct Contact {
  WeakRef<Collider> a;
  WeakRef<Collider> b;
  bool trigger = false;
};

struct ContactState {
  int liveColliders = 0;
  // Keyed by the two shapes' instance ids, lower first.
  std::map<std::pair<int, int>, Contact> contacts;
};

ContactState& S() {
  static ContactState* state = [] {
    auto* s = new ContactState();
    Statics::OnReset("engine.physics.contacts", [] { S().contacts.clear(); });
    return s;
  }();
  return *state;
}

bool Takes(const Collider* c) {
  if (!c || !c->enabled()) return false;
  const GameObject* go = c->gameObject();
  return go && go->activeInHierarchy() && !go->destroyPending();
}

std::pair<int, int> KeyOf(const Collider* a, const Collider* b) {
  const int x = a->GetInstanceID();
  const int y = b->GetInstanceID();
  return x < y ? std::pair{x, y} : std::pair{y, x};
}

enum class Phase { Enter, Stay, Exit };

}  // namespace

// ---- Shapes ----

bool Bounds::Intersects(const Bounds& o) const {
  return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
         max.z >= o.min.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
  return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
}

Collider::Collider() { ++S().liveColliders; }
Collider::~Collider() { --S().liveColliders; }

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(true); }

bool Collider::Overlaps(const Collider& other) const {
  Vector3 c1, c2;
  float r1 = 0.f, r2 = 0.f;
  const bool sphere1 = AsSphere(c1, r1);
  const bool sphere2 = other.AsSphere(c2, r2);
  if (sphere1 && sphere2) return (c1 - c2).sqrMagnitude() <= (r1 + r2) * (r1 + r2);
  if (sphere1) return (other.bounds().ClosestPoint(c1) - c1).sqrMagnitude() <= r1 * r1;
  if (sphere2) return (bounds().ClosestPoint(c2) - c2).sqrMagnitude() <= r2 * r2;
  return bounds().Intersects(other.bounds());
}

Bounds BoxCollider::bounds() const {
  const Transform* t = transform();
  const Vector3 half = size * 0.5f;
  Bounds b{t->TransformPoint(center), t->TransformPoint(center)};
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
    const Vector3 w = t->TransformPoint(center + corner);
    b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
    b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
  }
  return b;
}

bool SphereCollider::AsSphere(Vector3& worldCenter, float& worldRadius) const {
  const Transform* t = transform();
  const Vector3 s = t->lossyScale();
  worldCenter = t->TransformPoint(center);
  worldRadius = radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return true;
}

Bounds SphereCollider::bounds() const {
  Vector3 c;
  float r = 0.f;
  AsSphere(c, r);
  return {c - Vector3(r, r, r), c + Vector3(r, r, r)};
}

// ---- Contacts ----

namespace {

// The behaviours that hear a side of a contact: on the shape's object and on its body's object.
std::vector<WeakRef<MonoBehaviour>> Listeners(Collider* self) {
  std::vector<WeakRef<MonoBehaviour>> out;
  GameObject* own = self->gameObject();
  for (MonoBehaviour* mb : own->GetComponents<MonoBehaviour>()) out.emplace_back(mb);
  if (Rigidbody* body = self->attachedRigidbody(); body && body->gameObject() != own)
    for (MonoBehaviour* mb : body->gameObject()->GetComponents<MonoBehaviour>()) out.emplace_back(mb);
  return out;
}

}  // namespace

void detail::PhysicsWorld::StepContacts() {
  ContactState& s = S();
  if (s.liveColliders == 0 && s.contacts.empty()) return;

  // Tells `self`'s side about `other`, checking before every call that both are still there.
  auto tell = [](const WeakRef<Collider>& self, const WeakRef<Collider>& other, bool trigger, Phase phase) {
    if (!self) return;
    for (const WeakRef<MonoBehaviour>& listener : Listeners(self.get())) {
      MonoBehaviour* mb = listener.get();
      if (!mb) continue;
      try {
        if (trigger) {
          Collider* o = other.get();
          if (phase == Phase::Enter) mb->OnTriggerEnter(o);
          if (phase == Phase::Stay) mb->OnTriggerStay(o);
          if (phase == Phase::Exit) mb->OnTriggerExit(o);
        } else {
          Collision collision;
          if (Collider* o = other.get()) {
            collision.collider = o;
            collision.gameObject = o->gameObject();
            collision.rigidbody = o->attachedRigidbody();
            collision.transform = o->transform();
          }
          if (phase == Phase::Enter) mb->OnCollisionEnter(collision);
          if (phase == Phase::Stay) mb->OnCollisionStay(collision);
          if (phase == Phase::Exit) mb->OnCollisionExit(collision);
        }
      } catch (...) {
        Debug::LogException(std::current_exception());
      }
    }
  };

  struct Shape {
    Collider* collider;
    Rigidbody* body;
  };
  std::vector<Shape> shapes;
  for (Collider* c : FindObjectsOfType<Collider>())
    if (Takes(c)) shapes.push_back({c, c->attachedRigidbody()});

  struct Found {
    std::pair<int, int> key;
    Contact contact;
    bool entered;
  };
  std::vector<Found> found;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    for (std::size_t j = i + 1; j < shapes.size(); ++j) {
      Collider* a = shapes[i].collider;
      Collider* b = shapes[j].collider;
      // Static shapes never meet, and the shapes of one body do not touch each other.
      if ((!shapes[i].body && !shapes[j].body) || shapes[i].body == shapes[j].body) continue;
      if (!a->Overlaps(*b)) continue;
      const auto key = KeyOf(a, b);
      found.push_back({key, {a, b, a->isTrigger || b->isTrigger}, !s.contacts.contains(key)});
    }
  }

  std::map<std::pair<int, int>, Contact> previous = std::move(s.contacts);
  s.contacts.clear();
  for (const Found& f : found) {
    previous.erase(f.key);
    s.contacts.emplace(f.key, f.contact);
  }
  for (const Found& f : found) {
    const Phase phase = f.entered ? Phase::Enter : Phase::Stay;
    tell(f.contact.a, f.contact.b, f.contact.trigger, phase);
    tell(f.contact.b, f.contact.a, f.contact.trigger, phase);
  }
  for (auto& [key, gone] : previous) {
    // A side that was switched off hears nothing more and the other side hears it leave; a shape
    // that was destroyed is no longer there to name, so neither side hears of it.
    if (!gone.a || !gone.b) continue;
    const bool aTakes = Takes(gone.a.get());
    const bool bTakes = Takes(gone.b.get());
    if (aTakes) tell(gone.a, gone.b, gone.trigger, Phase::Exit);
    if (bTakes) tell(gone.b, gone.a, gone.trigger, Phase::Exit);
  }
}

}  // namespace engine
