/*
 * Implements the object tree: transforms hold the parent and child links, while creation,
 * attachment and activation go through Runtime. World poses and the active state are cached; a
 * change marks the object and its descendants stale, and the value is worked out again when next
 * asked for. That makes the order of steps matter when the tree changes: old values are read
 * first, then the links move, then the caches are dropped. Watched objects also raise a shared
 * counter when a cached value goes stale, so a reader can compare one number instead of looking at
 * each object.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
// Gives name() and tag() something lasting to refer to when a component has no game object.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

// Empty parts are dropped, so "/A//B/" gives "A" and "B". The parts are views into the given path
// and are valid only as long as its text is.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}
}  // namespace

// Component

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : EmptyName(); }
void Component::set_name(std::string name) {
  if (gameObject_) gameObject_->set_name(std::move(name));
}
const std::string& Component::tag() const { return gameObject_ ? gameObject_->tag() : EmptyName(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Behaviour::set_enabled(bool enabled) { Runtime::Get().SetEnabled(this, enabled); }
bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

// Transform

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // A parent taken from this transform's own descendants would close a loop, and walks up to the
  // root would not end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  detail::BumpHierarchyVersion();
  // The world pose and the active state must be read before the links change; afterwards they
  // would be worked out under the new parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  GameObject* go = gameObject();
  bool wasActive = go->activeInHierarchy();
  // An object's scene is read from its root, so a child's own handle may be out of date. The old
  // root's handle is kept for the case where this object becomes a root itself.
  int oldScene = root()->gameObject()->sceneHandle_;
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    go->sceneHandle_ = oldScene;
  }
  MarkWorldStale();
  // Drops the cached state, so that the question further down is answered through the new parent.
  go->ForgetActive();
  if (worldPositionStays) {
    set_position(worldPos);
    set_rotation(worldRot);
    // Dividing by the new parent's world scale keeps the size: a world scale of 6 under a parent
    // of 3 gives a local scale of 2. An axis on which the parent's scale is zero gets 0, as no
    // local value could restore it.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
    MarkWorldStale();
  }
  OnParentChanged();
  bool nowActive = go->activeInHierarchy();
  // Moving an active object under an inactive parent switches it off, and the reverse can switch
  // it on; behaviours are involved only when the outcome differs.
  if (wasActive != nowActive) Runtime::Get().PropagateActivation(go, nowActive);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Takes the first child with a matching name at each step and does not go back to try a later one
// of the same name. Inactive children are found too, and an empty path answers nullptr rather than
// this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  for (std::string_view part : SplitPath(path)) {
    const Transform* next = nullptr;
    for (Transform* c : cur->children_) {
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// A root has no sibling list, so its index is the number of roots that come before it among all
// game objects.
int Transform::GetSiblingIndex() const {
  if (!parent_) {
    int i = 0;
    for (GameObject* go : detail::AllGameObjects()) {
      if (go->transform() == this) return i;
      if (!go->transform()->parent()) ++i;
    }
    return 0;
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // The index counts places after this child is taken out: with A, B, C, moving A to 1 gives B, A,
  // C. Values out of range are clamped to the ends.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  parent_->OnChanged();
}

void Transform::SetAsLastSibling() {
  // The count still includes this child, so it is one too high once the child is taken out; the
  // clamp brings it to the end.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// A transform counts as a child of itself, and a null ancestor answers false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::set_position(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::set_rotation(Quaternion q) {
  // World rotation is parent * local, so the parent's inverse goes on the left to solve for local.
  localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
  Changed();
}

void Transform::UpdateWorld() const {
  if (parent_) {
    // The same products, in the same order, as walking the chain on every call would give.
    const WorldPose& above = parent_->World();
    world_.rotation = above.rotation * localRotation_;
    world_.scale = Vector3::Scale(above.scale, localScale_);
    // Goes up the chain instead of using the combined pose above: with uneven scales under rotated
    // parents, the multiplied scale alone would not put the point in the same place.
    world_.position = parent_->TransformPoint(localPosition_);
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  // One counter serves all transforms, so no two computed poses share a stamp.
  static std::uint64_t lastStamp = 0;
  worldStamp_ = ++lastStamp;
  worldStale_ = false;
}

Vector3 Transform::eulerAngles() const {
  const WorldPose& pose = World();
  // Several readers a frame ask for the same angles; the stamp says whether the pose is the same.
  if (eulerStamp_ != worldStamp_) {
    eulerAngles_ = pose.rotation.eulerAngles();
    eulerStamp_ = worldStamp_;
  }
  return eulerAngles_;
}

std::uint64_t detail::WorldStamp(const Transform& transform) {
  // Called for its effect: a stale pose is worked out and stamped anew before the stamp is read.
  transform.World();
  return transform.worldStamp_;
}

namespace {
std::uint64_t watchedEpoch = 0;
}  // namespace

std::uint64_t detail::WatchedEpoch() { return watchedEpoch; }
void detail::BumpWatchedEpoch() { ++watchedEpoch; }

// Marks the transform for pose changes and its object for activity changes, as the two go stale
// separately.
void detail::Watch(const Transform& transform) {
  transform.watched_ = true;
  if (const GameObject* go = transform.gameObject()) go->watched_ = true;
}

void Transform::MarkWorldStale() {
  // A stale transform's descendants are stale already: they are worked out only after it. A watched
  // one was up to date when it was last looked at, so its first change since is counted here.
  if (worldStale_) return;
  worldStale_ = true;
  if (watched_) detail::BumpWatchedEpoch();
  for (Transform* child : children_) child->MarkWorldStale();
}

// Scales, then rotates, then moves, one level at a time up to the root. Without rotation, x = 1 at
// scale 2 and position 5 becomes 7.
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse: the recursion takes off the outermost ancestor first, then
// this level's position, rotation and scale. With the same numbers, 7 goes back to 1. An axis
// scaled to zero has lost its coordinate and answers 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 q = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  return {localScale_.x != 0 ? q.x / localScale_.x : 0, localScale_.y != 0 ? q.y / localScale_.y : 0,
          localScale_.z != 0 ? q.z / localScale_.z : 0};
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
  set_position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
  Quaternion r = Quaternion::Euler(eulerDegrees);
  if (worldSpace) {
    // Multiplying on the left turns about the world's axes, on the right, as below, about the
    // object's own.
    set_rotation(r * rotation());
  } else {
    set_localRotation(localRotation_ * r);
  }
}

void Transform::LookAt(Vector3 worldPosition, Vector3 up) {
  Vector3 dir = worldPosition - position();
  // A target at the transform's own position gives no direction, so the rotation stays as it is.
  if (dir.sqrMagnitude() > 0) set_rotation(Quaternion::LookRotation(dir, up));
}

// GameObject

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Runtime::Get().NewGameObject(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
  return Runtime::Get().NewGameObject(std::move(name), parent, std::move(t));
}

GameObject::~GameObject() {
  // Components go first (newest first), the transform last, as they were added.
  while (components_.size() > 1) {
    found_.clear();
    components_.pop_back();
  }
  found_.clear();
  components_.clear();
}

void GameObject::Attach(std::unique_ptr<Component> component) { Runtime::Get().Attach(this, std::move(component)); }

void GameObject::SetActive(bool active) { Runtime::Get().SetActive(this, active); }

bool GameObject::WorkOutActive() const {
  // Answers without marking the state as known, so it is worked out properly once there is a
  // transform.
  if (!transform_) return true;
  const Transform* parent = transform_->parent();
  // Asking the parent works out its ancestors in turn, which keeps the rule that a known object
  // has known ancestors; ForgetActive relies on this to stop early.
  activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy());
  activeKnown_ = true;
  return activeInHierarchy_;
}

void GameObject::ForgetActive() {
  // An object that does not know has descendants that do not know either.
  if (!activeKnown_) return;
  activeKnown_ = false;
  // Counted only when a known state is dropped, so several changes between two looks raise the
  // counter once.
  if (watched_) detail::BumpWatchedEpoch();
  if (transform_)
    for (Transform* child : transform_->children()) child->gameObject()->ForgetActive();
}

Scene GameObject::scene() const { return Scene{transform_->root()->gameObject()->sceneHandle_}; }

std::string GameObject::path() const {
  std::string p = name();
  for (const Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
  return p;
}

namespace {
// The first part must name a root. If the rest does not match below it, the search goes on to the
// next root of that name, but within a root only the first matching child is followed. Checking
// activeSelf at each level, root included, amounts to asking whether the found object is active in
// the hierarchy.
GameObject* FindPath(std::string_view path, bool includeInactive) {
  auto parts = SplitPath(path);
  if (parts.empty()) return nullptr;
  for (GameObject* go : detail::AllGameObjects()) {
    if (go->transform()->parent() || go->name() != parts[0] || go->destroyPending()) continue;
    if (!includeInactive && !go->activeSelf()) continue;
    Transform* t = go->transform();
    bool ok = true;
    for (std::size_t i = 1; i < parts.size() && ok; ++i) {
      Transform* next = nullptr;
      for (Transform* c : t->children()) {
        if (c->gameObject()->name() == parts[i] && (includeInactive || c->gameObject()->activeSelf())) {
          next = c;
          break;
        }
      }
      if (next) {
        t = next;
      } else {
        ok = false;
      }
    }
    if (ok) return t->gameObject();
  }
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  // A slash changes the meaning: "Menu" matches at any depth, while "/Menu" matches only a root.
  if (nameOrPath.find('/') != std::string_view::npos) {
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    return FindPath(nameOrPath, false);
  }
  for (GameObject* go : detail::AllGameObjects())
    if (go->name() == nameOrPath && go->activeInHierarchy() && !go->destroyPending()) return go;
  return nullptr;
}

// Finds inactive objects as well. Even a single name without a slash is taken as a path here, so
// it matches only roots.
GameObject* GameObject::FindByPath(std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return FindPath(path, true);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : detail::AllGameObjects())
    if (go->tag_ == tag && go->activeInHierarchy() && !go->destroyPending()) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : detail::AllGameObjects())
    if (go->tag_ == tag && go->activeInHierarchy() && !go->destroyPending()) out.push_back(go);
  return out;
}

}  // namespace engine
