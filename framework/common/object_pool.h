#pragma once
// Reuse of copies of one template object: copies are made under a spawner and handed out and back.

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace tarn {

// A plain object, not a scene component. Objects handed out keep their active state; objects given
// back return under the spawner. Objects destroyed behind the pool's back drop out of its lists.
class ObjectPool {
 public:
  // template must be a copyable object (one built from a registered template).
  ObjectPool(engine::GameObject* templateObject, engine::Transform* spawnerTrans);

  // Runs with each object given back.
  std::function<void(engine::GameObject*)> OnObjRemoved;

  // The first free object, made first when none is free; nullptr (with an error) when the template
  // cannot be copied.
  engine::GameObject* GetObjInPool();
  // Makes one more copy under the spawner and adds it to the free list; nullptr when it cannot.
  engine::GameObject* InitantiateObj();
  // Gives a handed-out object back: it goes to the end of the free list and under the spawner. An
  // object the pool did not hand out is left alone.
  void RemoveObj(engine::GameObject* obj);
  void RemoveAllCurrentObj();
  // Destroys every free object; handed-out ones are untouched.
  void DestroyListAvailable();

  std::vector<engine::GameObject*> ListCurrent() const;
  std::vector<engine::GameObject*> ListAvailable() const;

 private:
  void Prune();
  std::vector<engine::WeakRef<engine::GameObject>> listCurrent_;
  std::vector<engine::WeakRef<engine::GameObject>> listAvailable_;
  engine::WeakRef<engine::GameObject> template_;
  engine::WeakRef<engine::Transform> spawnerTrans_;
};

}  // namespace tarn
