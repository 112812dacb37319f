#pragma once
// Scenes authored as data: a JSON file under the asset folder lists the scene's objects (name,
// transform, tag, layer, active flag, children, template copies) and their components by registered
// type name with their fields. Registering the file's scene name makes the scene manager build it.
//
// "Scenes/<name>.json":
// {"objects": [
//   {"name": "Ground", "position": [0, -0.5, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//    "tag": "road", "layer": 0, "active": true, "ui": false,
//    "components": [{"type": "BoxCollider", "size": [400, 1, 400]}],
//    "children": [...]},
//   {"name": "Pickup", "template": "Misc/Cash", "position": [10, 0, 5]}
// ]}
// "rotation" holds Euler angles in degrees; "ui": true gives the object a layout rectangle. A field that
// names another object holds its path from a root of the same file ("World/StartPoint").

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/json/json_tree.h"
#include "engine/json/json_utility.h"

namespace engine {

namespace scene_detail {
struct Build;
GameObject* Resolve(Build& build, const std::string& path, std::string_view field);
void Defer(Build& build, std::function<void()> step);
void ReadMath(const JsonTree& value, Vector2& out);
void ReadMath(const JsonTree& value, Vector3& out);
void ReadMath(const JsonTree& value, Quaternion& out);
void ReadMath(const JsonTree& value, Color& out);

template <class T>
inline constexpr bool kMath = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                              std::is_same_v<T, Quaternion> || std::is_same_v<T, Color>;

template <class T>
struct IsMathVector : std::false_type {};
template <class T>
struct IsMathVector<std::vector<T>> : std::bool_constant<kMath<T>> {};

template <class T>
void ReadField(const JsonTree& value, T& out) {
  if constexpr (kMath<T>) {
    ReadMath(value, out);
  } else if constexpr (IsMathVector<T>::value) {
    if (!value.is_array()) return;
    out.assign(value.size(), {});
    for (std::size_t i = 0; i < value.size(); ++i) ReadMath(value[i], out[i]);
  } else {
    json_detail::ReadValue(value, out);
  }
}

template <class T>
T* Pick(GameObject* go) {
  if (!go) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>) {
    return go;
  } else if constexpr (std::is_same_v<T, Transform>) {
    return go->transform();
  } else {
    return go->GetComponent<T>();
  }
}
}  // namespace scene_detail

// The fields of one component entry, read into the component's members. Absent fields keep the
// member's value; references are resolved once every object of the file exists.
class SceneFields {
 public:
  SceneFields(const JsonTree& fields, scene_detail::Build& build) : fields_(fields), build_(build) {}

  bool Has(std::string_view name) const { return Find(name) != nullptr; }

  template <class T>
  void Read(std::string_view name, T& field) const {
    if (const JsonTree* value = Find(name)) scene_detail::ReadField(*value, field);
  }

  // A path to an object: the object, its transform or its component of type T.
  template <class T>
  void Ref(std::string_view name, WeakRef<T>& field) const {
    const JsonTree* value = Find(name);
    if (!value || !value->is_string()) return;
    scene_detail::Build& build = build_;
    scene_detail::Defer(build, [&build, &field, path = value->get<std::string>(), key = std::string(name)] {
      field = scene_detail::Pick<T>(scene_detail::Resolve(build, path, key));
    });
  }

  // A path read from inside a nested record of the field `name` (the name only labels errors). The
  // reference must stay where it is until the build has finished.
  template <class T>
  void RefAt(std::string_view name, std::string path, WeakRef<T>& field) const {
    scene_detail::Build& build = build_;
    scene_detail::Defer(build, [&build, &field, path = std::move(path), key = std::string(name)] {
      field = scene_detail::Pick<T>(scene_detail::Resolve(build, path, key));
    });
  }

  // A list of paths; entries that name nothing stay empty references.
  template <class T>
  void Refs(std::string_view name, std::vector<WeakRef<T>>& field) const {
    const JsonTree* value = Find(name);
    if (!value || !value->is_array()) return;
    std::vector<std::string> paths;
    for (const JsonTree& entry : *value) paths.push_back(entry.is_string() ? entry.get<std::string>() : "");
    scene_detail::Build& build = build_;
    scene_detail::Defer(build, [&build, &field, paths = std::move(paths), key = std::string(name)] {
      field.clear();
      for (const std::string& path : paths) field.emplace_back(scene_detail::Pick<T>(scene_detail::Resolve(build, path, key)));
    });
  }

 private:
  const JsonTree* Find(std::string_view name) const;
  const JsonTree& fields_;
  scene_detail::Build& build_;
};

// The component types a scene file may name, each with the reader of its fields.
class SceneComponents {
 public:
  template <class T>
    requires std::is_base_of_v<Component, T>
  static void Register(std::string type, std::function<void(T&, const SceneFields&)> read = {}) {
    Add(std::move(type), [read = std::move(read)](GameObject* go, const SceneFields& fields) -> Component* {
      T* component = go->AddComponent<T>();
      if (read) read(*component, fields);
      return component;
    });
  }
  static bool Has(std::string_view type);
  // The engine's own kinds: colliders, bodies, wheels, cameras, lights and UI pieces.
  static void RegisterEngineTypes();

  using Factory = std::function<Component*(GameObject*, const SceneFields&)>;

 private:
  friend struct scene_detail::Build;
  static void Add(std::string type, Factory factory);
  static const Factory* Find(std::string_view type);
};

class SceneFile {
 public:
  // Registers the scene name with the scene manager; its build reads "Scenes/<name>.json" from the
  // asset folder each time the scene loads. A file that is missing or malformed logs an error and
  // builds nothing; an unknown component type or a path that names nothing logs an error and is skipped.
  static void Register(std::string sceneName);
  // Builds "Scenes/<name>.json" from the asset folder into the scene being built, as a registered
  // scene's load does; a scene built partly in code adds its authored part this way.
  static void BuildFile(const std::string& sceneName);
  // Registers each "<folder>/<name>.json" under the asset folder as the template "<folder>/<name>". The
  // file holds one object entry, as in a scene file; a copy's root takes the entry's transform, tag,
  // layer, components and children, and fields name objects by their path from the entry's name
  // ("TimeTrial_0/Course/Checkpoint 1"). Answers how many templates were registered.
  static int RegisterTemplates(const std::string& folder);
  // Builds the objects a document lists into the scene being built; false (with the reason) when the
  // document is not a scene.
  static bool Build(const JsonTree& document, std::string& error);
};

}  // namespace engine
