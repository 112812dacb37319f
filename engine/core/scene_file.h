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
// names another object holds its path from a root of the same file ("World/StartPoint"). A value of the
// wrong type keeps the default and is reported, as is everything else a build cannot follow.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/authored_file.h"
#include "engine/assets/resources.h"
#include "engine/core/delegate.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/json/json_tree.h"
#include "engine/json/json_utility.h"

namespace engine {

namespace scene_detail {
struct Build;
// Where a field stands for a report: the object's path and "<component type>.<field>".
struct FieldPlace {
  std::string object;
  std::string field;
};
FieldPlace PlaceOf(const Build& build, std::string_view field);
GameObject* Resolve(Build& build, const std::string& path, const FieldPlace& place);
void Defer(Build& build, std::function<void()> step);
// Reports a field of the component being read whose value is not of the field's type.
void WrongType(Build& build, std::string_view field, std::string_view expected);
// Reports a field of the component being read that names no asset of the kind at path.
void NamesNoAsset(Build& build, std::string_view field, std::string_view kind, std::string_view path);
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

// Whether a value can be read into a field of type T as it stands (a whole number that fits an int
// field, a list of numbers for a vector, every field of a record).
template <class T>
bool Fits(const JsonTree& value) {
  if constexpr (kMath<T>) {
    if (!value.is_array()) return false;
    for (const JsonTree& e : value) {
      float probe = 0;
      if (!json_detail::NumberToFloat(e, probe)) return false;
    }
    return true;
  } else if constexpr (json_detail::kScalar<T>) {
    return json_detail::ScalarFits<T>(value);
  } else if constexpr (json_detail::IsVector<T>::value || json_detail::IsStdArray<T>::value) {
    if (!value.is_array()) return false;
    for (const JsonTree& e : value)
      if (!Fits<typename T::value_type>(e)) return false;
    return true;
  } else if constexpr (json_detail::JsonRecord<T>) {
    if (!value.is_object()) return false;
    T probe{};
    bool fits = true;
    json_detail::VisitFields(probe, [&](std::string_view name, auto& field) {
      auto it = value.find(std::string(name));
      if (it != value.end() && !Fits<std::remove_cvref_t<decltype(field)>>(*it)) fits = false;
    });
    return fits;
  } else {
    return true;
  }
}

// What a field of type T takes, for the report of a value that does not fit.
template <class T>
std::string Expected() {
  if constexpr (kMath<T>) return "a list of numbers";
  else if constexpr (json_detail::kScalar<T>) return json_detail::ScalarExpected<T>();
  else if constexpr (json_detail::IsVector<T>::value || json_detail::IsStdArray<T>::value) return "a list of fitting values";
  else return "an object of fitting fields";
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

  // Reports a value the component cannot take, as a value of the wrong type is: the field must be
  // what `expected` says ("a whole number of at least 1").
  void Reject(std::string_view name, std::string_view expected) const {
    scene_detail::WrongType(build_, name, expected);
  }

  // A value of another type keeps the member's value and is reported.
  template <class T>
  void Read(std::string_view name, T& field) const {
    const JsonTree* value = Find(name);
    if (!value) return;
    if (!scene_detail::Fits<T>(*value)) {
      scene_detail::WrongType(build_, name, scene_detail::Expected<T>());
      return;
    }
    scene_detail::ReadField(*value, field);
  }

  // A number outside lo..hi, like a value of another type, keeps the member's value and is reported.
  template <class T>
    requires std::is_arithmetic_v<T>
  void ReadBetween(std::string_view name, T& field, T lo, T hi) const {
    const JsonTree* value = Find(name);
    if (!value) return;
    T read = field;
    const bool fits = scene_detail::Fits<T>(*value);
    if (fits) scene_detail::ReadField(*value, read);
    if (!fits || read < lo || read > hi) {
      scene_detail::WrongType(build_, name,
                              json_detail::RangeExpected(static_cast<double>(lo), static_cast<double>(hi),
                                                         std::is_integral_v<T>));
      return;
    }
    field = read;
  }

  // The path of a data asset of T's kind, loaded into the field. A path that names no such asset is
  // reported and keeps the field, as does an empty one (unreported).
  template <class T>
    requires DataAsset<std::remove_const_t<T>>
  void Asset(std::string_view name, T*& field) const {
    std::string path;
    if (!AssetPath<std::remove_const_t<T>>(name, path) || path.empty()) return;
    if (T* asset = Resources::Load<std::remove_const_t<T>>(path)) field = asset;
  }

  // The path of a data asset of T's kind kept as text for a later load; false (and the field kept)
  // when the value is no text or names no such asset, which is reported.
  template <DataAsset T>
  bool AssetPath(std::string_view name, std::string& field) const {
    const JsonTree* value = Find(name);
    if (!value) return true;
    if (!value->is_string()) {
      scene_detail::WrongType(build_, name, "the path of an asset");
      return false;
    }
    const std::string& path = value->get_ref<const std::string&>();
    if (!path.empty() && !Resources::Load<T>(path)) {
      scene_detail::NamesNoAsset(build_, name, T::kAssetType, path);
      return false;
    }
    field = path;
    return true;
  }

  // A path to an object: the object, its transform or its component of type T.
  template <class T>
  void Ref(std::string_view name, WeakRef<T>& field) const {
    const JsonTree* value = Find(name);
    if (!value) return;
    if (!value->is_string()) {
      scene_detail::WrongType(build_, name, "the path of an object");
      return;
    }
    scene_detail::Build& build = build_;
    scene_detail::Defer(build, [&build, &field, path = value->get<std::string>(), place = scene_detail::PlaceOf(build, name)] {
      field = scene_detail::Pick<T>(scene_detail::Resolve(build, path, place));
    });
  }

  // A path read from inside a nested record of the field `name` (the name only labels errors). The
  // reference must stay where it is until the build has finished.
  template <class T>
  void RefAt(std::string_view name, std::string path, WeakRef<T>& field) const {
    scene_detail::Build& build = build_;
    scene_detail::Defer(build, [&build, &field, path = std::move(path), place = scene_detail::PlaceOf(build, name)] {
      field = scene_detail::Pick<T>(scene_detail::Resolve(build, path, place));
    });
  }

  // A list of paths; entries that name nothing stay empty references.
  template <class T>
  void Refs(std::string_view name, std::vector<WeakRef<T>>& field) const {
    const JsonTree* value = Find(name);
    if (!value) return;
    if (!scene_detail::Fits<std::vector<std::string>>(*value)) {
      scene_detail::WrongType(build_, name, "a list of object paths");
      return;
    }
    std::vector<std::string> paths;
    for (const JsonTree& entry : *value) paths.push_back(entry.get<std::string>());
    scene_detail::Build& build = build_;
    scene_detail::Defer(build, [&build, &field, paths = std::move(paths), place = scene_detail::PlaceOf(build, name)] {
      field.clear();
      for (const std::string& path : paths) field.emplace_back(scene_detail::Pick<T>(scene_detail::Resolve(build, path, place)));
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
  // document is not a scene. Reports name the document as `file`.
  static bool Build(const JsonTree& document, std::string& error, std::string_view file = "(scene document)");
};

}  // namespace engine
