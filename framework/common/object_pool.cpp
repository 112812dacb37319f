/*
 * Keeps copies of one template object in two lists of weak references, free and handed out, and
 * moves them between the two. A new copy joins the free list, leaves from its front when asked for
 * and rejoins at its end when given back, so free objects are reused in the order they became
 * free. Entries can go dead between calls, so Prune runs before a method relies on the front
 * entry.
 */
#include "framework/common/object_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefab.h"

namespace tarn {

namespace {

std::vector<engine::GameObject*> Live(const std::vector<engine::WeakRef<engine::GameObject>>& list) {
  std::vector<engine::GameObject*> out;
  for (const auto& ref : list)
    if (ref) out.push_back(ref.get());
  return out;
}

}  // namespace

ObjectPool::ObjectPool(engine::GameObject* templateObject, engine::Transform* spawnerTrans)
    : template_(templateObject), spawnerTrans_(spawnerTrans) {}

void ObjectPool::Prune() {
  auto dead = [](const engine::WeakRef<engine::GameObject>& r) { return !r; };
  std::erase_if(listCurrent_, dead);
  std::erase_if(listAvailable_, dead);
}

engine::GameObject* ObjectPool::InitantiateObj() {
  engine::GameObject* copy = template_ ? engine::Instantiate(template_.get(), spawnerTrans_.get()) : nullptr;
  if (!copy) {
    engine::Debug::LogError("[ObjectPool] The template cannot be copied: no object made");
    return nullptr;
  }
  listAvailable_.emplace_back(copy);
  return copy;
}

engine::GameObject* ObjectPool::GetObjInPool() {
  // Without this the front entry could be a destroyed object, and the caller would get nullptr
  // although a copy could be made.
  Prune();
  // One attempt at a copy: a template that cannot be copied must not spin here for ever.
  if (listAvailable_.empty() && !InitantiateObj()) return nullptr;
  engine::GameObject* obj = listAvailable_.front().get();
  listAvailable_.erase(listAvailable_.begin());
  listCurrent_.emplace_back(obj);
  return obj;
}

void ObjectPool::RemoveObj(engine::GameObject* obj) {
  if (!obj) return;
  auto it = std::find_if(listCurrent_.begin(), listCurrent_.end(), [obj](const auto& r) { return r.get() == obj; });
  // An object given back twice stops here the second time, so it cannot enter the free list twice.
  if (it == listCurrent_.end()) return;
  listCurrent_.erase(it);
  listAvailable_.emplace_back(obj);
  obj->transform()->SetParent(spawnerTrans_.get());
  // Runs last, so the callback sees the object already free and under the spawner.
  if (OnObjRemoved) OnObjRemoved(obj);
}

void ObjectPool::RemoveAllCurrentObj() {
  Prune();
  while (!listCurrent_.empty()) {
    engine::GameObject* first = listCurrent_.front().get();
    // OnObjRemoved may destroy other handed-out objects; RemoveObj would ignore the null and the
    // loop would never end.
    if (!first) {
      listCurrent_.erase(listCurrent_.begin());
      continue;
    }
    RemoveObj(first);
  }
}

void ObjectPool::DestroyListAvailable() {
  for (auto& ref : listAvailable_)
    if (ref) engine::Object::Destroy(ref.get());
  listAvailable_.clear();
}

std::vector<engine::GameObject*> ObjectPool::ListCurrent() const { return Live(listCurrent_); }
std::vector<engine::GameObject*> ObjectPool::ListAvailable() const { return Live(listAvailable_); }

}  // namespace tarn
