#pragma once
// Scene objects: game objects with a transform hierarchy, components and active flags.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class MonoBehaviour;
class Transform;
struct Scene;
GameObject* Instantiate(const GameObject* original, Transform* parent);
namespace detail {
// Tells a behaviour, before it is attached, which of its frame phases its type leaves empty (defined
// with MonoBehaviour).
template <class T>
void NoteEmptyPhases(T& behaviour);
// A number that changes whenever the transform's world pose is worked out anew, which happens only
// after a change to it or above it; equal numbers mean the same pose, so the physics can leave a
// shape that did not move alone.
std::uint64_t WorldStamp(const Transform& transform);
// Grows whenever a watched transform's pose, or a watched object's activity or layer, may have
// changed; the physics watches its resting shapes so it need not look at each of them every step.
std::uint64_t WatchedEpoch();
void BumpWatchedEpoch();
void Watch(const Transform& transform);
// One address per type, the key under which an object remembers its component of that type.
template <class T>
inline constexpr char kTypeKey = 0;
}  // namespace detail

// Something attached to a game object.
class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const override;
  void set_name(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

 private:
  friend class Runtime;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
};

// A component that can be switched on and off.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool isActiveAndEnabled() const;

 private:
  friend class Runtime;
  bool enabled_ = true;
};

// Position, rotation and scale of a game object, local to its parent, and the hierarchy itself.
class Transform : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Finds a descendant by a path of child names separated by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;

  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(Vector3 p) { localPosition_ = p; Changed(); }
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(Quaternion q) { localRotation_ = q; Changed(); }
  Vector3 localScale() const { return localScale_; }
  void set_localScale(Vector3 s) { localScale_ = s; Changed(); }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }

  Vector3 position() const { return World().position; }
  void set_position(Vector3 p);
  Quaternion rotation() const { return World().rotation; }
  void set_rotation(Quaternion q);
  Vector3 eulerAngles() const;
  void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
  Vector3 lossyScale() const { return World().scale; }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
  void Translate(Vector3 delta, bool worldSpace = false);
  void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
  void LookAt(Vector3 worldPosition, Vector3 up = Vector3::up());
  void SetPositionAndRotation(Vector3 p, Quaternion q) { set_position(p); set_rotation(q); }

 protected:
  // Lets derived transforms (the UI's rectangles) react to hierarchy and value changes.
  virtual void OnChanged() {}
  virtual void OnParentChanged() {}

 private:
  friend class Runtime;
  friend class GameObject;
  friend std::uint64_t detail::WorldStamp(const Transform& transform);
  friend void detail::Watch(const Transform& transform);
  // The world pose, worked out from the local values up the parent chain when first asked for after a
  // change here or above; a transform that is up to date has an up-to-date parent.
  struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };
  const WorldPose& World() const {
    if (worldStale_) UpdateWorld();
    return world_;
  }
  void UpdateWorld() const;
  // This transform and its descendants are to work their world poses out again.
  void MarkWorldStale();
  void Changed() {
    MarkWorldStale();
    OnChanged();
  }

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable WorldPose world_;
  mutable std::uint64_t worldStamp_ = 0;
  mutable bool worldStale_ = true;
  // The world rotation's angles, kept for the pose they were worked out from.
  mutable Vector3 eulerAngles_;
  mutable std::uint64_t eulerStamp_ = 0;
  mutable bool watched_ = false;
};

// A named object in a scene: a transform, components and an active flag.
class GameObject final : public Object {
 public:
  // Creates an active object in the scene being built or the active scene, under parent when given.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // The same with a derived transform type (a UI rectangle).
  template <class TTransform>
    requires std::is_base_of_v<Transform, TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
    return CreateWithTransform(std::move(name), parent, std::make_unique<TTransform>());
  }

  ~GameObject() override;

  Transform* transform() const { return transform_; }

  template <class T, class... A>
    requires std::is_base_of_v<Component, T>
  T* AddComponent(A&&... args) {
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform");
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = owned.get();
    if constexpr (std::is_base_of_v<MonoBehaviour, T>) detail::NoteEmptyPhases(*raw);
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    const void* key = &detail::kTypeKey<T>;
    for (const auto& [type, found] : found_)
      if (type == key) return static_cast<T*>(found);
    T* out = nullptr;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) {
        out = t;
        break;
      }
    found_.emplace_back(key, const_cast<std::remove_cv_t<T>*>(out));
    return out;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&](const GameObject* go) {
      found = go->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitHierarchy(includeInactive, [&](const GameObject* go) {
      for (T* t : go->GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
      GameObject* go = t->gameObject();
      if (!includeInactive && !go->activeInHierarchy()) continue;
      if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeKnown_ ? activeInHierarchy_ : WorkOutActive(); }

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) {
    layer_ = layer;
    if (watched_) detail::BumpWatchedEpoch();
  }

  Scene scene() const;
  // "Root/Parent/Name".
  std::string path() const;

  // Finds an active object by name, or by a path "A/B/C" from a root.
  static GameObject* Find(std::string_view nameOrPath);
  // Finds an object by path among all loaded objects, inactive ones too.
  static GameObject* FindByPath(std::string_view path);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  // Calls visit for this object and its descendants (depth first) while it answers true.
  template <class F>
  void VisitHierarchy(bool includeInactive, F&& visit) const {
    VisitImpl(this, includeInactive, visit);
  }

 private:
  friend class Runtime;
  friend class Transform;
  friend void detail::Watch(const Transform& transform);
  friend GameObject* Instantiate(const GameObject* original, Transform* parent);
  GameObject() = default;
  static GameObject* CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t);
  void Attach(std::unique_ptr<Component> component);
  // Whether this object and all above it are active, kept until a flag or a parent changes here or above;
  // an object that knows has a parent that knows.
  bool WorkOutActive() const;
  void ForgetActive();

  template <class F>
  static bool VisitImpl(const GameObject* go, bool includeInactive, F& visit) {
    if (!includeInactive && !go->activeInHierarchy()) return true;
    if (!visit(go)) return false;
    for (Transform* child : go->transform_->children())
      if (!VisitImpl(child->gameObject(), includeInactive, visit)) return false;
    return true;
  }

  // The components list changed or one of them is going: answers found by type are asked afresh.
  void ForgetFound() const { found_.clear(); }

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  // What GetComponent answered for each type asked, until the components change.
  mutable std::vector<std::pair<const void*, void*>> found_;
  bool activeSelf_ = true;
  mutable bool activeKnown_ = false;
  mutable bool activeInHierarchy_ = false;
  mutable bool watched_ = false;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int sceneHandle_ = 0;
  bool inBuild_ = false;
  const void* sourcePrefab_ = nullptr;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}

namespace detail {
// Every live game object of the loaded scenes (the surviving scene included), in creation order.
std::vector<GameObject*> AllGameObjects();
// Grows whenever components are added or destroyed or objects change parents, so caches of who
// belongs to whom (a shape's body) know when to look again.
std::uint64_t HierarchyVersion();
void BumpHierarchyVersion();
}  // namespace detail

// The first component of type T among the loaded scenes' objects, in creation order.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* go : detail::AllGameObjects()) {
    if (go->destroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* go : detail::AllGameObjects()) {
    if (go->destroyPending() || (!includeInactive && !go->activeInHierarchy())) continue;
    for (T* c : go->GetComponents<T>()) out.push_back(c);
  }
  return out;
}

}  // namespace engine
