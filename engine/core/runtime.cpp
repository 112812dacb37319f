/*
 * Keeps the game objects in one process-wide Runtime and drives them frame by frame. Step advances
 * the clocks, loads scenes, calls Start, runs fixed steps, Update, routines and LateUpdate, and
 * then frees what Destroy marked. New behaviours wait in newBehaviours_ until they are merged into
 * the sorted behaviours_, from which the per-phase running_ lists are rebuilt when runningStale_
 * is set. User callbacks can create or destroy objects in the middle of a loop, so the code holds
 * WeakRefs across calls, moves queues out before working through them, and nulls list slots that
 * CompactLists erases later. The functions near the end forward to the same instance.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <atomic>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/statics.h"
#include "engine/core/task_loop.h"
#include "engine/core/scheduler.h"
#include "engine/physics/collider.h"

namespace engine {

namespace {
// Atomic so that objects built on different threads get different ids; numbering starts at 1.
std::atomic<int> g_nextInstanceId{1};
}

// ---------------------------------------------------------------------------------------------
// Object

Object::Object() : instanceId_(g_nextInstanceId.fetch_add(1)), lifetime_(std::make_shared<char>(0)) {}
Object::~Object() = default;

void Object::Destroy(Object* obj, float t) { Runtime::Get().Destroy(obj, t); }
void Object::DestroyImmediate(Object* obj) { Runtime::Get().DestroyImmediate(obj); }
void Object::DontDestroyOnLoad(Object* obj) { Runtime::Get().DontDestroyOnLoad(obj); }

// ---------------------------------------------------------------------------------------------
// Runtime

Runtime& Runtime::Get() {
  // Built on first use and never deleted, so it is still there for code that runs during static
  // destruction.
  static Runtime* runtime = [] {
    auto* r = new Runtime();
    Statics::OnReset("engine", [] { Runtime::Get().Reset(); });
    return r;
  }();
  return *runtime;
}

Runtime::Runtime()
    : scheduler(std::make_unique<detail::Scheduler>()), taskLoop(std::make_unique<detail::TaskLoop>()) {
  mainThread = std::this_thread::get_id();
  realStart = std::chrono::steady_clock::now();
  // An untitled scene is active from the start, so objects made before the first load have a scene
  // handle to carry.
  scenes_.push_back({nextSceneHandle_, "Untitled", -1, true});
  activeScene_ = nextSceneHandle_++;
}

Runtime::~Runtime() = default;

// Takes over the transform, which becomes the first component. The returned pointer is not owning;
// objects_ keeps the object.
GameObject* Runtime::NewGameObject(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* go = owned.get();
  go->set_name(std::move(name));
  // While a scene's builder runs, loadingScene_ wins, so a scene loaded beside the active one
  // still gets its own objects.
  go->sceneHandle_ = loadingScene_ != 0 ? loadingScene_ : activeScene_;
  t->gameObject_ = go;
  go->transform_ = t.get();
  go->components_.push_back(std::move(t));
  objects_.push_back(std::move(owned));
  // Objects made during a build are listed for EndBuild to wake; until then inBuild_ holds back
  // Awake and OnEnable.
  if (buildDepth_ > 0) {
    go->inBuild_ = true;
    builtObjects_.push_back(go);
  }
  if (parent) go->transform_->SetParent(parent, false);
  return go;
}

namespace detail {
namespace {
// Rises when a component is attached or something is destroyed. Relaxed ordering keeps the count
// exact but orders no other memory, so another thread can't conclude from a new value that the
// related data is visible to it.
std::atomic<std::uint64_t> hierarchyVersion{0};
}
std::uint64_t HierarchyVersion() { return hierarchyVersion.load(std::memory_order_relaxed); }
void BumpHierarchyVersion() { hierarchyVersion.fetch_add(1, std::memory_order_relaxed); }
}  // namespace detail

// Adds the component and, for a behaviour on an active object outside a build, runs Awake and
// OnEnable before returning. On an inactive or half-built object it is just registered, and
// ActivateComponents wakes it later.
void Runtime::Attach(GameObject* go, std::unique_ptr<Component> component) {
  detail::BumpHierarchyVersion();
  Component* c = component.get();
  c->gameObject_ = go;
  go->components_.push_back(std::move(component));
  go->ForgetFound();
  auto* mb = dynamic_cast<MonoBehaviour*>(c);
  if (!mb) return;
  RegisterBehaviour(mb);
  if (go->inBuild_ || !go->activeInHierarchy()) return;
  // Awake may destroy the behaviour or its object, so both are used afterwards only if ref still
  // holds. awoken_ is set first, so an activation started from inside Awake doesn't call it a
  // second time.
  WeakRef<MonoBehaviour> ref(mb);
  mb->awoken_ = true;
  SafeCall([&] { mb->Awake(); });
  // Awake may have switched the behaviour or the object off, or enabled it already, hence the
  // fresh look at the flags. A disabled behaviour gets Awake but no OnEnable.
  if (ref && mb->enabled_ && !mb->enableCalled_ && go->activeInHierarchy()) EnableBehaviour(mb);
  if (ref) SendInitialPause(mb);
}

void Runtime::SendInitialPause(MonoBehaviour* mb) {
  // As the engine does: every behaviour hears the app's pause state (false: running) once while it
  // initialises, just after Awake.
  if (mb->initialPauseSent_ || paused || !mb->enableCalled_) return;
  mb->initialPauseSent_ = true;
  SafeCall([&] { mb->OnApplicationPause(false); });
}

// seq_ records creation order and breaks ties between equal execution orders. The behaviour goes
// to newBehaviours_ first, since inserting into behaviours_ right away would shift the indexes of
// a phase loop in progress.
void Runtime::RegisterBehaviour(MonoBehaviour* mb) {
  mb->seq_ = nextSeq_++;
  mb->order_ = mb->ExecutionOrder();
  mb->registered_ = true;
  newBehaviours_.push_back(mb);
}

// enableCalled_ is set before the callback, so disabling the behaviour from inside OnEnable still
// gives a matching OnDisable. In that case, or if Start has already run, no Start is queued.
void Runtime::EnableBehaviour(MonoBehaviour* mb) {
  mb->enableCalled_ = true;
  runningStale_ = true;
  WeakRef<MonoBehaviour> ref(mb);
  SafeCall([&] { mb->OnEnable(); });
  if (ref && !mb->started_ && mb->enableCalled_) QueueStart(mb);
}

void Runtime::DisableBehaviour(MonoBehaviour* mb) {
  mb->enableCalled_ = false;
  runningStale_ = true;
  SafeCall([&] { mb->OnDisable(); });
}

void Runtime::QueueStart(MonoBehaviour* mb) {
  // Toggling a behaviour several times before its Start leaves a single entry in the queue.
  if (mb->startQueued_) return;
  mb->startQueued_ = true;
  startQueue_.emplace_back(mb);
}

// The loop goes by index and rereads the size because callbacks can add components. Attach has
// already woken those, so awoken_ and enableCalled_ keep this pass from waking them again.
void Runtime::ActivateComponents(GameObject* go) {
  WeakRef<GameObject> goRef(go);
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    auto* mb = dynamic_cast<MonoBehaviour*>(go->components_[i].get());
    if (!mb || mb->destroyPending()) continue;
    WeakRef<MonoBehaviour> ref(mb);
    bool waking = !mb->awoken_;
    if (waking) {
      mb->awoken_ = true;
      SafeCall([&] { mb->Awake(); });
      // goRef guards the loop itself, which reads go->components_; ref guards just the behaviour
      // at hand.
      if (!goRef) return;
      if (!ref) continue;
    }
    if (go->activeInHierarchy() && mb->enabled_ && !mb->enableCalled_) EnableBehaviour(mb);
    if (!goRef) return;
    if (waking && ref) SendInitialPause(mb);
    if (!goRef) return;
  }
}

void Runtime::DeactivateComponents(GameObject* go) {
  for (std::size_t i = 0; i < go->components_.size(); ++i) {
    auto* mb = dynamic_cast<MonoBehaviour*>(go->components_[i].get());
    if (!mb) continue;
    if (mb->enableCalled_) DisableBehaviour(mb);
    // Called for disabled behaviours too, as they may still have routines: SetEnabled goes through
    // DisableBehaviour, which stops none.
    scheduler->StopAll(mb);
  }
}

// Carries a change of active state down the tree, parents before children. A child whose own flag
// is off is skipped with its subtree, because it was inactive before and stays so.
void Runtime::PropagateActivation(GameObject* go, bool active) {
  if (go->inBuild_) return;
  WeakRef<GameObject> ref(go);
  if (active) {
    // A callback further up may have switched the object off again in the meantime.
    if (!go->activeInHierarchy()) return;
    ActivateComponents(go);
  } else {
    DeactivateComponents(go);
  }
  if (!ref) return;
  // Callbacks can reparent or destroy children, so the walk uses a weak copy of the list and not
  // the live one.
  std::vector<WeakRef<Transform>> children(go->transform_->children().begin(), go->transform_->children().end());
  for (auto& child : children) {
    if (child && child->gameObject()->activeSelf()) PropagateActivation(child->gameObject(), active);
  }
}

void Runtime::SetActive(GameObject* go, bool active) {
  if (go->activeSelf_ == active) return;
  // Callbacks depend on the state in the hierarchy, not on the object's own flag. Under an
  // inactive parent both readings are false: the flag is stored, nothing is called, and it counts
  // once the parent becomes active.
  bool was = go->activeInHierarchy();
  go->activeSelf_ = active;
  go->ForgetActive();
  bool now = go->activeInHierarchy();
  if (was != now) PropagateActivation(go, now);
}

void Runtime::SetEnabled(Behaviour* b, bool enabled) {
  if (b->enabled_ == enabled) return;
  b->enabled_ = enabled;
  auto* mb = dynamic_cast<MonoBehaviour*>(b);
  // During a build or before Awake just the flag is stored; ActivateComponents reads enabled_ when
  // it wakes the behaviour.
  if (!mb || !b->gameObject_ || b->gameObject_->inBuild_ || !mb->awoken_) return;
  if (enabled && !mb->enableCalled_ && b->gameObject_->activeInHierarchy()) {
    EnableBehaviour(mb);
  } else if (!enabled && mb->enableCalled_) {
    DisableBehaviour(mb);
  }
}

// Builds nest. A prefab instantiated inside a scene builder raises the depth to 2, and its objects
// wake with the rest of the scene when the outer EndBuild brings it back to 0.
void Runtime::BeginBuild() { ++buildDepth_; }

void Runtime::EndBuild() {
  if (--buildDepth_ > 0) return;
  std::vector<WeakRef<GameObject>> built;
  built.reserve(builtObjects_.size());
  // inBuild_ is cleared on the whole batch before the first Awake, so an Awake can activate
  // objects later in the batch or add components to them. The list is emptied beforehand too,
  // because those callbacks may begin builds of their own.
  for (GameObject* go : builtObjects_) {
    go->inBuild_ = false;
    built.emplace_back(go);
  }
  builtObjects_.clear();
  for (auto& ref : built) {
    if (ref && ref->activeInHierarchy()) ActivateComponents(ref.get());
  }
}

// Builds the tree with Awake held back, then lets EndBuild wake it. A prefab named Crate gives an
// object named Crate(Clone). The result is null for a null prefab, or if the root was destroyed
// before the build ended.
GameObject* Runtime::InstantiatePrefab(const Prefab* prefab, Transform* parent) {
  if (!prefab) {
    Debug::LogError("The Object you want to instantiate is null.");
    return nullptr;
  }
  BeginBuild();
  std::unique_ptr<Transform> rootTransform = prefab->makeRoot_ ? prefab->makeRoot_() : nullptr;
  if (!rootTransform) rootTransform = std::make_unique<Transform>();
  GameObject* root = NewGameObject(prefab->name() + "(Clone)", parent, std::move(rootTransform));
  root->sourcePrefab_ = prefab;
  WeakRef<GameObject> ref(root);
  SafeCall([&] { prefab->build_(root); });
  EndBuild();
  return ref.get();
}

// Marks the object and leaves the teardown to ProcessDestroys, so callbacks still running can go
// on using it. Marking twice has no further effect. The delay is in scaled time: at time.time 10 a
// delay of 2 falls due at 12, and it doesn't run down while timeScale is 0.
void Runtime::Destroy(Object* obj, float delay) {
  if (!obj) return;
  if (delay > 0.f) {
    delayedDestroy_.push_back({WeakRef<Object>(obj), time.time + delay});
    return;
  }
  if (obj->destroyPending_) return;
  if (dynamic_cast<Transform*>(obj)) {
    Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead.");
    return;
  }
  obj->destroyPending_ = true;
  detail::BumpHierarchyVersion();
  if (auto* c = dynamic_cast<Component*>(obj); c && c->gameObject_) c->gameObject_->ForgetFound();
  pendingDestroy_.emplace_back(obj);
}

// Tears the object down before returning, so a caller must not use its pointer afterwards.
void Runtime::DestroyImmediate(Object* obj) {
  if (!obj) return;
  if (dynamic_cast<Transform*>(obj)) {
    Debug::LogError("Destroying the transform component is not permitted. Destroy the GameObject instead.");
    return;
  }
  DestroyNow(obj);
}

void Runtime::DestroyNow(Object* obj) {
  detail::BumpHierarchyVersion();
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    DestroyGameObjectNow(go);
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    DestroyComponentNow(c);
  }
}

namespace {
// Puts a parent ahead of its children, which lets the teardown go through the list backwards and
// free children first.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

// Works in passes over the whole subtree: OnDisable, then OnDestroy, then the memory. This call
// frees nothing until the callbacks are done, so an OnDestroy can still reach its parent and
// children.
void Runtime::DestroyGameObjectNow(GameObject* go) {
  // An object already on its way out (a callback destroying it again) is left to the first call.
  if (go->dying_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(go, subtree);
  std::vector<WeakRef<GameObject>> refs(subtree.begin(), subtree.end());
  // Marking the subtree up front makes nested destroy calls from the callbacks return early, for
  // these objects and for their components.
  for (GameObject* g : subtree) {
    g->destroyPending_ = true;
    g->dying_ = true;
  }
  for (auto& ref : refs) {
    if (!ref) continue;
    for (std::size_t i = 0; i < ref->components_.size(); ++i) {
      auto* mb = dynamic_cast<MonoBehaviour*>(ref->components_[i].get());
      if (mb && mb->enableCalled_) DisableBehaviour(mb);
      if (!ref) break;
    }
  }
  for (auto& ref : refs) {
    if (!ref) continue;
    for (std::size_t i = 0; i < ref->components_.size(); ++i) {
      auto* mb = dynamic_cast<MonoBehaviour*>(ref->components_[i].get());
      if (!mb) continue;
      scheduler->StopAll(mb);
      // OnDestroy goes only to behaviours that had Awake, and clearing the flag first keeps it to
      // one call.
      if (mb->awoken_) {
        mb->awoken_ = false;
        SafeCall([&] { mb->OnDestroy(); });
      }
      if (mb->destroyCts_) mb->destroyCts_->Cancel();
      if (!ref) break;
    }
  }
  // Just the top object has a parent that survives, so it alone must be taken out of a sibling
  // list; Free clears the links inside the subtree.
  if (refs[0] && refs[0]->transform_->parent_) {
    auto& siblings = refs[0]->transform_->parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), refs[0]->transform_), siblings.end());
    refs[0]->transform_->parent_ = nullptr;
    refs[0]->transform_->MarkWorldStale();
    refs[0]->ForgetActive();
  }
  for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
    if (*it) Free(it->get());
  }
}

// Entries are nulled and not erased, because a phase loop may be walking these lists by index.
// Resetting the slot in objects_ deletes the object together with its components.
void Runtime::Free(GameObject* go) {
  for (const auto& c : go->components_) {
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get())) {
      std::replace(behaviours_.begin(), behaviours_.end(), mb, static_cast<MonoBehaviour*>(nullptr));
      ForgetRunning(mb);
      std::replace(newBehaviours_.begin(), newBehaviours_.end(), mb, static_cast<MonoBehaviour*>(nullptr));
    }
  }
  go->transform_->children_.clear();
  go->transform_->parent_ = nullptr;
  for (auto& slot : objects_) {
    if (slot.get() == go) {
      slot.reset();
      break;
    }
  }
  listsDirty_ = true;
}

// Callbacks come first and the erase from components_ last, as the erase deletes the component.
// ref is checked after them because a callback may have removed it already.
void Runtime::DestroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  // While its object is being torn down the object's own pass destroys the component.
  if (!go || c->dying_ || go->dying_) return;
  WeakRef<Component> ref(c);
  c->destroyPending_ = true;
  c->dying_ = true;
  go->ForgetFound();
  if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
    if (mb->enableCalled_) DisableBehaviour(mb);
    if (!ref) return;
    scheduler->StopAll(mb);
    if (mb->awoken_) {
      mb->awoken_ = false;
      SafeCall([&] { mb->OnDestroy(); });
    }
    if (!ref) return;
    if (mb->destroyCts_) mb->destroyCts_->Cancel();
    std::replace(behaviours_.begin(), behaviours_.end(), mb, static_cast<MonoBehaviour*>(nullptr));
    ForgetRunning(mb);
    std::replace(newBehaviours_.begin(), newBehaviours_.end(), mb, static_cast<MonoBehaviour*>(nullptr));
    listsDirty_ = true;
  }
  auto& list = go->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      list.erase(it);
      break;
    }
  }
}

void Runtime::ProcessDestroys() {
  // An OnDestroy may call Destroy again. Those objects land in the emptied queue and go in the
  // next round; after 64 rounds the rest waits for the next call, so an endless chain can't hang
  // the frame.
  for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
    auto list = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& ref : list) {
      if (Object* obj = ref.get()) {
        DestroyNow(obj);
      }
    }
  }
}

// Destroy without a delay only queues and runs no callbacks, so the loop is not disturbed. Since
// this runs early in a frame, an enabled behaviour whose object falls due still gets that frame's
// Update and LateUpdate.
void Runtime::ProcessDelayedDestroys() {
  if (delayedDestroy_.empty()) return;
  std::vector<DelayedDestroy> keep;
  for (auto& d : delayedDestroy_) {
    if (!d.obj) continue;
    if (time.time >= d.at) {
      Destroy(d.obj.get(), 0.f);
    } else {
      keep.push_back(d);
    }
  }
  delayedDestroy_ = std::move(keep);
}

// Gives a root object a handle that is not in scenes_, so a Single load passes it by. DestroyScene
// looks at the handles of roots, so children stay with it.
void Runtime::DontDestroyOnLoad(Object* obj) {
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  }
  if (!go) return;
  if (go->transform_->parent_) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  go->sceneHandle_ = kDdolHandle;
}

std::vector<GameObject*> Runtime::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}

// Inserts by execution order, then by creation: behaviours with order and seq (10, 2), (0, 7) and
// (0, 4) end up as (0, 4), (0, 7), (10, 2).
void Runtime::MergeNewBehaviours() {
  if (newBehaviours_.empty()) return;
  auto added = std::move(newBehaviours_);
  newBehaviours_.clear();
  auto less = [](const MonoBehaviour* a, const MonoBehaviour* b) {
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->seq_ < b->seq_;
  };
  // Has to come before the search, since destroyed behaviours leave null entries and the
  // comparison dereferences both sides.
  CompactLists();
  for (MonoBehaviour* mb : added) {
    if (!mb) continue;
    auto pos = std::upper_bound(behaviours_.begin(), behaviours_.end(), mb,
                                [&](const MonoBehaviour* a, const MonoBehaviour* b) { return less(a, b); });
    behaviours_.insert(pos, mb);
    runningStale_ = true;
  }
}

void Runtime::CompactLists() {
  if (!listsDirty_) return;
  behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
  runningStale_ = true;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  listsDirty_ = false;
}

// A Start that enables further behaviours queues them for the next round of the same call. After
// 16 rounds the remainder waits for the next frame.
void Runtime::RunStarts() {
  for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
      MonoBehaviour* mb = ref.get();
      if (!mb) continue;
      mb->startQueued_ = false;
      // A behaviour disabled since it was queued is dropped. As startQueued_ is already cleared,
      // enabling it again queues it anew.
      if (mb->started_ || !mb->enableCalled_) continue;
      mb->started_ = true;
      runningStale_ = true;
      SafeCall([&] { mb->Start(); });
    }
  }
}

namespace {
constexpr std::size_t PhaseIndex(std::uint8_t phase) { return phase == 1 ? 0 : phase == 2 ? 1 : 2; }
}  // namespace

void Runtime::ForgetRunning(MonoBehaviour* mb) {
  for (auto& list : running_) std::replace(list.begin(), list.end(), mb, static_cast<MonoBehaviour*>(nullptr));
}

// Calls f on the started, enabled behaviours of one phase. The prefiltered lists leave out
// behaviours whose emptyPhases_ bit is set for that phase, and are rebuilt only after something
// has set runningStale_.
template <class F>
void Runtime::ForEachBehaviourIn(std::uint8_t phase, F&& f) {
  if (runningStale_) {
    for (auto& list : running_) list.clear();
    for (MonoBehaviour* mb : behaviours_) {
      if (!mb || !mb->started_ || !mb->enableCalled_) continue;
      for (std::uint8_t bit : {MonoBehaviour::kEmptyFixedUpdate, MonoBehaviour::kEmptyUpdate,
                               MonoBehaviour::kEmptyLateUpdate})
        if (!(mb->emptyPhases_ & bit)) running_[PhaseIndex(bit)].push_back(mb);
    }
    runningStale_ = false;
  }
  auto& list = running_[PhaseIndex(phase)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    MonoBehaviour* mb = list[i];
    if (!mb || !mb->started_ || !mb->enableCalled_) continue;
    // Copied before the call, since f may free mb. If at is {0, 5}, the loop below goes on with
    // {0, 6} or {10, 1} and passes over {0, 5} and whatever sorts before it.
    const std::pair<int, std::uint64_t> at{mb->order_, mb->seq_};
    SafeCall([&] { f(mb); });
    if (runningStale_) {
      // A call enabled, disabled, added or destroyed behaviours: the rest of the phase goes by the
      // whole list, so one enabled again behind this one still runs in this phase.
      for (std::size_t j = 0; j < behaviours_.size(); ++j) {
        MonoBehaviour* next = behaviours_[j];
        if (!next || std::pair<int, std::uint64_t>{next->order_, next->seq_} <= at) continue;
        if (!next->started_ || !next->enableCalled_ || (next->emptyPhases_ & phase)) continue;
        SafeCall([&] { f(next); });
      }
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Scenes

const SceneRecord* Runtime::FindScene(int handle) const {
  // No entry in scenes_ has the handle of objects kept across loads, so a fixed record answers for
  // it.
  if (handle == kDdolHandle) {
    static const SceneRecord ddol{kDdolHandle, "DontDestroyOnLoad", -1, true};
    return &ddol;
  }
  for (const auto& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

std::vector<const SceneRecord*> Runtime::LoadedScenes() const {
  std::vector<const SceneRecord*> out;
  for (const auto& s : scenes_)
    if (s.loaded) out.push_back(&s);
  return out;
}

void Runtime::DestroyScene(int handle) {
  // Roots are collected first, as weak references, because destroying one runs callbacks that may
  // destroy or create others.
  std::vector<WeakRef<GameObject>> roots;
  for (const auto& o : objects_) {
    if (o && !o->transform_->parent_ && o->sceneHandle_ == handle) roots.emplace_back(o.get());
  }
  for (auto& r : roots)
    if (r) DestroyGameObjectNow(r.get());
  for (auto& s : scenes_) {
    if (s.handle == handle && s.loaded) {
      s.loaded = false;
      Scene scene{handle};
      SafeCall([&] { sceneUnloaded.Invoke(scene); });
    }
  }
}

// Builds a scene and then announces it; a name without a builder is ignored. sceneLoaded is raised
// after EndBuild, so outside an enclosing build listeners find active objects awake, with Start
// still to come.
void Runtime::DoLoad(const std::string& name, LoadSceneMode mode) {
  auto it = sceneBuilders.find(name);
  if (it == sceneBuilders.end()) return;
  int oldActive = activeScene_;
  if (mode == LoadSceneMode::Single) {
    // Handles are copied out because OnDestroy callbacks and sceneUnloaded listeners run while the
    // scenes are being destroyed.
    std::vector<int> handles;
    for (const auto& s : scenes_)
      if (s.loaded) handles.push_back(s.handle);
    for (int h : handles) DestroyScene(h);
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [](const SceneRecord& s) { return !s.loaded; }),
                  scenes_.end());
  }
  int buildIndex = static_cast<int>(std::find(sceneOrder.begin(), sceneOrder.end(), name) - sceneOrder.begin());
  SceneRecord rec{nextSceneHandle_++, name, buildIndex, true};
  scenes_.push_back(rec);
  if (mode == LoadSceneMode::Single || activeScene_ == 0) activeScene_ = rec.handle;
  auto builder = it->second;
  int previousLoading = loadingScene_;
  loadingScene_ = rec.handle;
  BeginBuild();
  SafeCall(builder);
  // Restored before EndBuild, so objects created in Awake go to the active scene, or to an outer
  // one still loading, and not automatically to the new scene.
  loadingScene_ = previousLoading;
  EndBuild();
  Scene scene{rec.handle};
  if (activeScene_ != oldActive) SafeCall([&] { activeSceneChanged.Invoke(Scene{oldActive}, scene); });
  SafeCall([&] { sceneLoaded.Invoke(scene, mode); });
}

void Runtime::ProcessSceneLoads() {
  for (int round = 0; round < 8 && !pendingLoads.empty(); ++round) {
    auto loads = std::move(pendingLoads);
    pendingLoads.clear();
    for (auto& l : loads) DoLoad(l.name, l.mode);
  }
}

void Runtime::AdvanceAsyncLoads() {
  for (std::size_t i = 0; i < asyncLoadInfo.size(); ++i) {
    auto& op = asyncLoadInfo[i].op;
    // With 5 load frames progress goes 0.18, 0.36, 0.54, 0.72, 0.9 and stays there until
    // activation. With 0 frames the first branch is taken and the division is never reached.
    if (op->framesLoaded_ < asyncLoadFrames) ++op->framesLoaded_;
    op->progress_ = op->framesLoaded_ >= asyncLoadFrames
                        ? 0.9f
                        : 0.9f * (static_cast<float>(op->framesLoaded_) / static_cast<float>(asyncLoadFrames));
  }
  // Activation goes in request order: a later load waits for an earlier one.
  while (!asyncLoadInfo.empty()) {
    auto& first = asyncLoadInfo.front();
    if (first.op->progress_ < 0.9f || !first.op->allowActivation_) break;
    // Copied because the erase below ends the entry that first refers to, and the load needs its
    // name, mode and operation after that.
    PendingLoad load = first;
    asyncLoadInfo.erase(asyncLoadInfo.begin());
    DoLoad(load.name, load.mode);
    load.op->progress_ = 1.f;
    load.op->done_ = true;
    AsyncOperation* raw = load.op.get();
    SafeCall([&] { load.op->completed.Invoke(raw); });
  }
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void Runtime::Boot(std::string_view firstScene) {
  booted = true;
  mainThread = std::this_thread::get_id();
  // Hooks run before the scene lookup, so a scene builder they register can be found. Going over a
  // copy lets a hook add another without disturbing the loop.
  auto hooks = startupHooks;
  for (auto& h : hooks) SafeCall(h);
  if (!firstScene.empty()) {
    if (sceneBuilders.count(std::string(firstScene))) {
      DoLoad(std::string(firstScene), LoadSceneMode::Single);
    } else {
      Debug::LogError("Scene '" + std::string(firstScene) +
                      "' couldn't be loaded because it has not been added to the build settings.");
    }
  }
}

void Runtime::AdvanceClocks() {
  double unscaled;
  if (realtimeClock) {
    double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    // The first frame has no earlier one to measure from, so it takes the nominal length.
    unscaled = time.frameCount == 0 ? frameSeconds : std::max(0.0, now - realLastFrame);
    realLastFrame = now;
    time.realtime = now;
  } else {
    unscaled = frameSeconds;
    time.realtime += frameSeconds;
  }
  time.unscaledDeltaTime = unscaled;
  time.unscaledTime += unscaled;
  // The cap comes before the scale: with a maximum of 0.25 and a scale of 2, a frame of 1 s gives
  // unscaledDeltaTime 1 and deltaTime 0.5. A long stall therefore moves game time by a bounded
  // amount.
  time.deltaTime = std::min(unscaled, time.maximumDeltaTime) * time.timeScale;
  time.time += time.deltaTime;
  ++time.frameCount;
}

void Runtime::RunHooks(FramePhase phase) {
  auto it = frameHooks.find(phase);
  if (it == frameHooks.end() || !it->second.HasListeners()) return;
  SafeCall([&] { it->second.Invoke(); });
}

void Runtime::DrainPosted() {
  for (int round = 0; round < 64; ++round) {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(postMutex);
      // Swapped out under the lock and run without it, so posted work can call Post itself without
      // deadlocking.
      work.swap(posted);
    }
    if (work.empty()) return;
    for (auto& w : work) SafeCall(w);
  }
}

// Runs one frame. While paused or after quitting it returns at once, and neither the clocks nor
// frameCount move.
void Runtime::Step() {
  if (hasQuit || paused) return;
  if (time.frameCount == 0) mainThread = std::this_thread::get_id();
  insideFrame = true;
  AdvanceClocks();
  Input::BeginFrame();
  RunHooks(FramePhase::Begin);
  // Loading comes before the merge and the starts, so enabled behaviours of a scene loaded here
  // get Start and their first Update in this frame.
  ProcessSceneLoads();
  ProcessDelayedDestroys();
  MergeNewBehaviours();
  RunStarts();

  // Fixed steps follow scaled time: none while the time scale is 0.
  time.fixedAccumulator += time.deltaTime;
  // Bounds the catching up after a slow frame: a maximum of 0.33 with steps of 0.02 allows 16 + 1
  // = 17 steps. Once the allowance is used up, the time still owed is dropped.
  int maxSteps = static_cast<int>(time.maximumDeltaTime / time.fixedDeltaTime) + 1;
  // A deltaTime of 0.05 with steps of 0.02 runs two steps and carries 0.01 over. The 1e-9 keeps
  // rounding in the sums from pushing a due step into the next frame.
  while (time.fixedAccumulator + 1e-9 >= time.fixedDeltaTime && maxSteps-- > 0) {
    time.fixedAccumulator -= time.fixedDeltaTime;
    time.fixedTime += time.fixedDeltaTime;
    ++time.fixedStepCount;
    time.inFixed = true;
    ForEachBehaviourIn(MonoBehaviour::kEmptyFixedUpdate, [](MonoBehaviour* mb) { mb->FixedUpdate(); });
    Physics::Simulate(static_cast<float>(time.fixedDeltaTime));
    RunHooks(FramePhase::FixedStep);
    scheduler->RunPhase(detail::RoutinePhase::Fixed);
    time.inFixed = false;
  }
  if (maxSteps <= 0) time.fixedAccumulator = 0;

  DrainPosted();
  taskLoop->Poll(false);
  RunHooks(FramePhase::BeforeUpdate);
  ForEachBehaviourIn(MonoBehaviour::kEmptyUpdate, [](MonoBehaviour* mb) { mb->Update(); });
  scheduler->RunPhase(detail::RoutinePhase::Update);
  ForEachBehaviourIn(MonoBehaviour::kEmptyLateUpdate, [](MonoBehaviour* mb) { mb->LateUpdate(); });
  // Frees what was marked up to LateUpdate before end-of-frame routines run. The later calls take
  // what scene loads and end-of-frame code have marked.
  ProcessDestroys();
  ProcessSceneLoads();
  AdvanceAsyncLoads();
  ProcessDestroys();
  scheduler->RunPhase(detail::RoutinePhase::EndOfFrame);
  taskLoop->Poll(true);
  RunHooks(FramePhase::End);
  ProcessDestroys();
  CompactLists();
  insideFrame = false;
  if (quitRequested_) DoQuit();
}

// Enabled behaviours are told in creation order, not execution order: focus goes before pause, and
// on resuming pause ends before focus returns. The merge includes behaviours created since the
// last frame.
void Runtime::SetPaused(bool p) {
  if (paused == p) return;
  paused = p;
  std::vector<WeakRef<MonoBehaviour>> targets;
  MergeNewBehaviours();
  std::vector<MonoBehaviour*> ordered(behaviours_.begin(), behaviours_.end());
  std::sort(ordered.begin(), ordered.end(), [](const MonoBehaviour* a, const MonoBehaviour* b) {
    // Null entries sort to the front and count as equal to each other, which keeps the ordering
    // valid for std::sort.
    if (!a || !b) return b != nullptr;
    return a->seq_ < b->seq_;
  });
  for (MonoBehaviour* mb : ordered)
    if (mb && mb->enableCalled_) targets.emplace_back(mb);
  if (p) {
    for (auto& t : targets)
      if (t) SafeCall([&] { t->OnApplicationFocus(false); });
    for (auto& t : targets)
      if (t) SafeCall([&] { t->OnApplicationPause(true); });
  } else {
    for (auto& t : targets)
      if (t) SafeCall([&] { t->OnApplicationPause(false); });
    for (auto& t : targets)
      if (t) SafeCall([&] { t->OnApplicationFocus(true); });
  }
}

// Moves realtime alone; game time and frameCount stand still. With the real clock nothing is
// added, as AdvanceClocks measures the elapsed time itself.
void Runtime::PassPausedTime(double seconds) {
  if (seconds <= 0) return;
  if (!realtimeClock) time.realtime += seconds;
}

void Runtime::DoQuit() {
  if (hasQuit) return;
  MergeNewBehaviours();
  std::vector<WeakRef<MonoBehaviour>> targets;
  for (MonoBehaviour* mb : behaviours_)
    if (mb && mb->enableCalled_) targets.emplace_back(mb);
  std::sort(targets.begin(), targets.end(), [](const WeakRef<MonoBehaviour>& a, const WeakRef<MonoBehaviour>& b) {
    return a.get()->seq_ < b.get()->seq_;
  });
  for (auto& t : targets)
    if (t) SafeCall([&] { t->OnApplicationQuit(); });
  // Set after the quit callbacks and before the teardown, so OnDestroy already finds it true.
  hasQuit = true;
  DestroyEverything();
  taskLoop->CancelAll();
}

void Runtime::QuitNow() {
  // Inside a frame just the request is stored, and Step quits at its end, when no phase loop is
  // walking the lists any more.
  if (insideFrame) {
    quitRequested_ = true;
    return;
  }
  DoQuit();
}

// Takes every root whatever its scene, including those kept across loads. OnDestroy may create new
// objects, so it repeats until no root is left or eight rounds have passed.
void Runtime::DestroyEverything() {
  for (int round = 0; round < 8; ++round) {
    std::vector<WeakRef<GameObject>> roots;
    for (const auto& o : objects_)
      if (o && !o->transform_->parent_) roots.emplace_back(o.get());
    if (roots.empty()) break;
    for (auto& r : roots)
      if (r) DestroyGameObjectNow(r.get());
    CompactLists();
  }
  pendingDestroy_.clear();
  delayedDestroy_.clear();
}

void Runtime::Reset() {
  // Tasks and routines are cleared before and after the teardown, because OnDestroy callbacks can
  // start new ones.
  taskLoop->CancelAll();
  scheduler->Clear();
  DestroyEverything();
  taskLoop->CancelAll();
  scheduler->Clear();
  objects_.clear();
  behaviours_.clear();
  for (auto& list : running_) list.clear();
  runningStale_ = true;
  newBehaviours_.clear();
  startQueue_.clear();
  builtObjects_.clear();
  buildDepth_ = 0;
  loadingScene_ = 0;
  scenes_.clear();
  // nextSceneHandle_ is not rewound, so a scene handle kept from before the reset doesn't match a
  // scene made after it.
  scenes_.push_back({nextSceneHandle_, "Untitled", -1, true});
  activeScene_ = nextSceneHandle_++;
  startupHooks.clear();
  frameHooks.clear();
  sceneBuilders.clear();
  sceneOrder.clear();
  prefabs.clear();
  asyncLoadFrames = 5;
  sceneLoaded.Clear();
  sceneUnloaded.Clear();
  activeSceneChanged.Clear();
  {
    std::lock_guard lock(postMutex);
    posted.clear();
  }
  pendingLoads.clear();
  asyncLoadInfo.clear();
  time = TimeState{};
  realtimeClock = false;
  frameSeconds = 1.0 / 60.0;
  booted = false;
  paused = false;
  quitRequested_ = false;
  hasQuit = false;
  insideFrame = false;
  mainThread = std::this_thread::get_id();
  realStart = std::chrono::steady_clock::now();
  realLastFrame = 0;
  wallStartMs = 1798761600000;
  wallOffsetMinutes = 420;
  wallSystem = false;
  listsDirty_ = false;
}

// ---------------------------------------------------------------------------------------------
// Public façades

namespace detail {
std::vector<GameObject*> AllGameObjects() { return Runtime::Get().AllObjects(); }
}  // namespace detail

void Engine::UseRealtimeClock(bool realtime) { Runtime::Get().realtimeClock = realtime; }
bool Engine::realtimeClock() { return Runtime::Get().realtimeClock; }
void Engine::SetFrameSeconds(double seconds) {
  // Zero and negative lengths are ignored; RunFor divides by this value.
  if (seconds > 0) Runtime::Get().frameSeconds = seconds;
}
double Engine::frameSeconds() { return Runtime::Get().frameSeconds; }
void Engine::AddStartupHook(std::function<void()> hook) { Runtime::Get().startupHooks.push_back(std::move(hook)); }
void Engine::Boot(std::string_view firstScene) { Runtime::Get().Boot(firstScene); }
bool Engine::booted() { return Runtime::Get().booted; }
void Engine::Step() { Runtime::Get().Step(); }
void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !Runtime::Get().hasQuit; ++i) Runtime::Get().Step();
}

void Engine::RunFor(double seconds) {
  Runtime& rt = Runtime::Get();
  if (!rt.realtimeClock) {
    // Rounds to whole frames: at 1/60 s, 0.5 s is 30 frames and 0.49 s comes to 29.4, so 29.
    // Frames spent paused count as well.
    auto frames = static_cast<long long>(std::llround(seconds / rt.frameSeconds));
    for (long long i = 0; i < frames && !rt.hasQuit; ++i) {
      if (rt.paused) {
        rt.PassPausedTime(rt.frameSeconds);
      } else {
        rt.Step();
      }
    }
    return;
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!rt.hasQuit && std::chrono::steady_clock::now() < end) {
    auto frameStart = std::chrono::steady_clock::now();
    rt.Step();
    // Sleeps for what is left of the frame; after one that overran, the next begins at once.
    std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(rt.frameSeconds));
  }
}

bool Engine::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  Runtime& rt = Runtime::Get();
  double start = rt.time.realtime;
  while (!condition()) {
    // The condition is tried before the first frame and once more when time runs out. The 1e-9
    // allows for rounding, as sixty additions of 1/60 need not give exactly 1.
    if (rt.hasQuit || rt.time.realtime - start >= maxSeconds - 1e-9) return condition();
    if (rt.paused) {
      rt.PassPausedTime(rt.frameSeconds);
    } else {
      rt.Step();
    }
  }
  return true;
}

void Engine::SetPaused(bool paused) { Runtime::Get().SetPaused(paused); }
bool Engine::paused() { return Runtime::Get().paused; }
void Engine::PassPausedTime(double seconds) { Runtime::Get().PassPausedTime(seconds); }
void Engine::RequestQuit() { Runtime::Get().RequestQuit(); }
bool Engine::quitRequested() { return Runtime::Get().quitRequested_; }
bool Engine::hasQuit() { return Runtime::Get().hasQuit; }
void Engine::QuitNow() { Runtime::Get().QuitNow(); }

Subscription Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  return Runtime::Get().frameHooks[phase].Subscribe(std::move(hook));
}

bool Engine::IsMainThread() { return std::this_thread::get_id() == Runtime::Get().mainThread; }
void Engine::Reset() { Runtime::Get().Reset(); }

// Hands work to DrainPosted, which runs it on the stepping thread before Update. An empty function
// is dropped here, since calling one would throw.
void MainThread::Post(std::function<void()> work) {
  if (!work) return;
  Runtime& rt = Runtime::Get();
  std::lock_guard lock(rt.postMutex);
  rt.posted.push_back(std::move(work));
}

std::size_t MainThread::pending() {
  Runtime& rt = Runtime::Get();
  std::lock_guard lock(rt.postMutex);
  return rt.posted.size();
}

// Prefabs

const Prefab* Prefab::Register(std::string name, std::function<void(GameObject* root)> build,
                               RootTransformFactory makeRoot) {
  auto& map = Runtime::Get().prefabs;
  auto owned = std::make_unique<Prefab>(name, std::move(build), std::move(makeRoot));
  const Prefab* raw = owned.get();
  // The map owns the prefab, so the returned pointer holds until the name is registered again or
  // Reset clears the map.
  map[name] = std::move(owned);
  return raw;
}

const Prefab* Prefab::Find(std::string_view name) {
  auto& map = Runtime::Get().prefabs;
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second.get();
}

std::vector<const Prefab*> Prefab::FindAll(std::string_view folder) {
  std::string prefix(folder);
  // The added slash keeps folder "enemy" from matching "enemyship/a". For "enemy", "enemy/orc" is
  // listed but "enemy/boss/orc" is not; an empty folder gives the names without a slash.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<const Prefab*> out;
  for (const auto& [name, prefab] : Runtime::Get().prefabs) {
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.find('/', prefix.size()) == std::string::npos)
      out.push_back(prefab.get());
  }
  return out;  // the map keeps names in order
}

GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
  return Runtime::Get().InstantiatePrefab(prefab, parent);
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
  if (!original || !original->sourcePrefab_) {
    Debug::LogError("Only objects built from a template can be copied.");
    return nullptr;
  }
  // Builds afresh from the template, so changes made to original since then are not carried over.
  // The name is set after the build: copying Crate(Clone) ends as Crate(Clone)(Clone), but outside
  // an enclosing build Awake still sees the name made from the template.
  GameObject* copy = Instantiate(static_cast<const Prefab*>(original->sourcePrefab_), parent);
  if (copy) copy->set_name(original->name() + "(Clone)");
  return copy;
}

}  // namespace engine
