#pragma once
// Base of scene objects and components, and weak references that know when their object is gone.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// Anything that lives in a scene and can be destroyed.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  virtual const std::string& name() const { return name_; }
  virtual void set_name(std::string name) { name_ = std::move(name); }
  int GetInstanceID() const { return instanceId_; }

  // True between Destroy() and the end of the frame, when the object really goes.
  bool destroyPending() const { return destroyPending_; }

  // Shared with weak references; expires when the object is freed.
  std::weak_ptr<const void> lifetime() const { return lifetime_; }

  // Destroys the object at the end of the current frame (after t seconds of game time when t > 0).
  static void Destroy(Object* obj, float t = 0.f);
  // Destroys at once, with the same callbacks.
  static void DestroyImmediate(Object* obj);
  // Moves a root object (or the root of a component's object) to the scene that survives loads.
  static void DontDestroyOnLoad(Object* obj);

 protected:

 private:
  friend class Runtime;
  std::string name_;
  int instanceId_;
  bool destroyPending_ = false;
  bool dying_ = false;  // its destroy callbacks are running
  std::shared_ptr<const void> lifetime_;
};

// A reference that reports a destroyed object as gone instead of dangling.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}  // NOLINT
  WeakRef(T* obj) {           // NOLINT: implicit like a plain reference assignment
    if (obj) {
      ptr_ = obj;
      token_ = obj->lifetime();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  WeakRef(const WeakRef<U>& o) : WeakRef(static_cast<T*>(o.get())) {}  // NOLINT

  // The object, or nullptr once it has been destroyed.
  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  bool operator==(const WeakRef& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace engine
