#pragma once
// Template objects registered in code by name, and copies made from them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Makes the root transform of a template's copy (a UI template's root is a layout rectangle).
using RootTransformFactory = std::function<std::unique_ptr<Transform>()>;

// A named builder of an object tree; a copy is a fresh build.
class Prefab {
 public:
  Prefab(std::string name, std::function<void(GameObject* root)> build, RootTransformFactory makeRoot = {})
      : name_(std::move(name)), build_(std::move(build)), makeRoot_(std::move(makeRoot)) {}
  const std::string& name() const { return name_; }

  // Registers a template under its name (replacing one of the same name). Without makeRoot the root
  // of each copy has a plain transform.
  static const Prefab* Register(std::string name, std::function<void(GameObject* root)> build,
                                RootTransformFactory makeRoot = {});
  // The template of that name, or nullptr.
  static const Prefab* Find(std::string_view name);
  // The templates named "<folder>/<name>" directly inside folder, ordered by name.
  static std::vector<const Prefab*> FindAll(std::string_view folder);

 private:
  friend class Runtime;
  std::string name_;
  std::function<void(GameObject* root)> build_;
  RootTransformFactory makeRoot_;
};

// Builds a copy of the template: its objects wake together once built. The copy is named after the
// template with "(Clone)" appended, as the engine does.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
// Copies an object that was built from a template (a fresh build of that template); nullptr otherwise.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace engine
