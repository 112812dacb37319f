#pragma once
// Behaviours with the engine's life-cycle callbacks and their timed routines.
//
// Order of callbacks:
// - Awake when the behaviour is added to an active object, or when its object first becomes active;
//   then OnEnable when the behaviour is enabled, then OnApplicationPause(false) once (the app's
//   running state, as the engine tells every behaviour while it initialises). Objects built by a scene or a template wake together
//   once the build returns, in creation order, each behaviour Awake then OnEnable.
// - Start once, at the start of the first frame in which the behaviour is active and enabled, before
//   its first FixedUpdate or Update.
// - Each frame: FixedUpdate per fixed step, then Update, then routines waiting on frames, seconds or
//   conditions, then LateUpdate, then deferred destruction, then routines waiting for the frame's end.
//   Behaviours run in ascending ExecutionOrder(), then in creation order.
// - OnDisable when disabled or deactivated (its object's routines stop on deactivation), OnDestroy when
//   destroyed (after OnDisable), only for behaviours that woke.

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"

namespace engine {

class Collider;
struct Collision;
namespace detail {
class Scheduler;
class PhysicsWorld;
struct PhaseBodies;
}

class MonoBehaviour : public Behaviour {
 public:
  ~MonoBehaviour() override;

  // Lower values run earlier in every phase.
  virtual int ExecutionOrder() const { return 0; }

  // Starts the routine at once; it runs up to its first wait before this returns. Fails (with an
  // error line and an empty handle) when the object is inactive.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

  // Cancelled when this behaviour is destroyed.
  CancellationToken GetCancellationTokenOnDestroy();

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame loop leaves a behaviour out of the phases its type has no body of its own for (the
  // member is still this one), so an override may call these.
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

 private:
  friend class Runtime;
  friend class detail::PhysicsWorld;
  friend class detail::Scheduler;
  friend struct detail::PhaseBodies;
  static constexpr std::uint8_t kEmptyFixedUpdate = 1, kEmptyUpdate = 2, kEmptyLateUpdate = 4;
  std::uint8_t emptyPhases_ = 0;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool initialPauseSent_ = false;
  bool registered_ = false;
  int order_ = 0;
  std::uint64_t seq_ = 0;
  int runningRoutines_ = 0;
  std::unique_ptr<CancellationTokenSource> destroyCts_;
};

namespace detail {

// Which frame phases a behaviour type leaves empty, read from the type when a behaviour is added: a
// phase whose member, as the type names it, is still MonoBehaviour's own. An override anywhere between
// (public or not: a member this class cannot reach is one of the type's own) keeps its phase.
struct PhaseBodies {
  template <class T>
  static constexpr std::uint8_t EmptyOf() {
    std::uint8_t empty = 0;
    if constexpr (requires { &T::FixedUpdate; })
      if (std::is_same_v<decltype(&T::FixedUpdate), void (MonoBehaviour::*)()>) empty |= MonoBehaviour::kEmptyFixedUpdate;
    if constexpr (requires { &T::Update; })
      if (std::is_same_v<decltype(&T::Update), void (MonoBehaviour::*)()>) empty |= MonoBehaviour::kEmptyUpdate;
    if constexpr (requires { &T::LateUpdate; })
      if (std::is_same_v<decltype(&T::LateUpdate), void (MonoBehaviour::*)()>) empty |= MonoBehaviour::kEmptyLateUpdate;
    return empty;
  }
  static void Note(MonoBehaviour& behaviour, std::uint8_t empty) { behaviour.emptyPhases_ = empty; }
};

template <class T>
void NoteEmptyPhases(T& behaviour) {
  PhaseBodies::Note(behaviour, PhaseBodies::EmptyOf<T>());
}

}  // namespace detail
}  // namespace engine
