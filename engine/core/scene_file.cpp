/*
 * Builds game objects from JSON documents, for whole scenes and for templates. Entries are read
 * depth first: the object is made, then come its transform, tag and layer, its components from
 * factories looked up by type name, and its children. Objects are filed by path on the way, and
 * steps that need other objects are deferred until the whole document has been read. A bad value
 * is reported and passed over, so the rest still gets built.
 */
#include "engine/core/scene_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/statics.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace scene_detail {

namespace {
// Writes the error line and tells the subscribers.
void Report(const AuthoredFileError& error) { AuthoredFiles::Report("[SceneFile]", error); }
}  // namespace

// One build of a document: the objects made so far by path and the steps left for when all exist.
struct Build {
  std::string file;  // as reports name it: "Scenes/Garage.json"
  // The first object to claim a path keeps it, since entries go in with emplace. Of two siblings
  // named "Wheel" under "Car", "Car/Wheel" means the first.
  std::map<std::string, GameObject*, std::less<>> byPath;
  std::vector<std::function<void()>> deferred;
  // The object and the component type being read, for reports.
  std::string object;
  std::string component;

  void Object(const JsonTree& entry, Transform* parent, const std::string& parentPath);
  // Reads an entry's transform, tag, layer, components and children into an object made for it.
  void Fill(GameObject* go, const JsonTree& entry, const std::string& path);
  void Components(GameObject* go, const JsonTree& list, const std::string& path);
  // A template copy's objects, so fields of the file can name them by their path inside the copy.
  void Index(Transform* t, const std::string& path);
  void Fail(std::string objectPath, std::string field, std::string problem) const {
    Report({file, std::move(objectPath), std::move(field), std::move(problem)});
  }
  // Whether the entry's key is absent or holds a value of type T; a value of another type is reported.
  template <class T>
  bool Holds(const JsonTree& entry, const char* key, const std::string& path, const char* expected) const {
    auto it = entry.find(key);
    if (it == entry.end() || Fits<T>(*it)) return true;
    Fail(path, key, std::string("must be ") + expected);
    return false;
  }
  // Runs the deferred steps; a build ends with this.
  void Finish() {
    // Cleared because the last component read is no longer the one at work. A step therefore has
    // to take its FieldPlace while reading, not when it runs.
    object.clear();
    component.clear();
    // Steps run in the order they were deferred. A step must not call Defer itself: growing the
    // list would invalidate this loop.
    for (auto& step : deferred) step();
  }
};

// Meaningful while a component is being read: with object "Car/Lamp" and component "Light", the
// field "range" gives "Car/Lamp" and "Light.range".
FieldPlace PlaceOf(const Build& build, std::string_view field) {
  return {build.object, build.component.empty() ? std::string(field) : build.component + "." + std::string(field)};
}

// Best called from a deferred step, since a path is found only once its object has been made. An
// empty path means no reference and gives null without a report; an unknown one is reported at
// place and also gives null.
GameObject* Resolve(Build& build, const std::string& path, const FieldPlace& place) {
  if (path.empty()) return nullptr;
  auto it = build.byPath.find(path);
  if (it != build.byPath.end()) return it->second;
  build.Fail(place.object, place.field, "names no object \"" + path + "\"");
  return nullptr;
}

void Defer(Build& build, std::function<void()> step) { build.deferred.push_back(std::move(step)); }

void WrongType(Build& build, std::string_view field, std::string_view expected) {
  FieldPlace place = PlaceOf(build, field);
  build.Fail(std::move(place.object), std::move(place.field), "must be " + std::string(expected));
}

void NamesNoAsset(Build& build, std::string_view field, std::string_view kind, std::string_view path) {
  FieldPlace place = PlaceOf(build, field);
  build.Fail(std::move(place.object), std::move(place.field), AuthoredFiles::NoAsset(kind, path));
}

namespace {
// A missing or non-numeric element falls back to def, so a list [5, 6] read into a Vector3 of (1,
// 2, 3) gives (5, 6, 3).
float At(const JsonTree& value, std::size_t i, float def) {
  if (!value.is_array() || i >= value.size() || !value[i].is_number()) return def;
  return value[i].get<float>();
}
}  // namespace

void ReadMath(const JsonTree& value, Vector2& out) { out = {At(value, 0, out.x), At(value, 1, out.y)}; }
void ReadMath(const JsonTree& value, Vector3& out) {
  out = {At(value, 0, out.x), At(value, 1, out.y), At(value, 2, out.z)};
}
void ReadMath(const JsonTree& value, Quaternion& out) {
  if (!value.is_array()) return;
  // Missing angles count as 0, whereas the vector and color overloads keep the old component.
  out = Quaternion::Euler(At(value, 0, 0.f), At(value, 1, 0.f), At(value, 2, 0.f));
}
void ReadMath(const JsonTree& value, Color& out) {
  out = {At(value, 0, out.r), At(value, 1, out.g), At(value, 2, out.b), At(value, 3, out.a)};
}

void Build::Object(const JsonTree& entry, Transform* parent, const std::string& parentPath) {
  if (!entry.is_object()) {
    Fail(parentPath, parentPath.empty() ? "objects" : "children", "holds an entry that is not a JSON object");
    return;
  }
  // A name of the wrong type is reported under the parent, because the entry has no path yet, and
  // the object is still made as "GameObject". A bad template, by contrast, drops the entry with
  // its children.
  const bool named = Holds<std::string>(entry, "name", parentPath, "a text");
  const std::string name = named ? JsonGetString(entry, "name", "GameObject") : "GameObject";
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  GameObject* go = nullptr;
  if (!Holds<std::string>(entry, "template", path, "the name of a template")) return;
  if (const std::string templateName = JsonGetString(entry, "template"); !templateName.empty()) {
    const Prefab* prefab = Prefab::Find(templateName);
    if (!prefab) {
      Fail(path, "template", "names no template \"" + templateName + "\"");
      return;
    }
    go = Instantiate(prefab, parent);
    go->set_name(name);
    // Done before Fill, so on a clash the copy's own objects keep their paths and a child this
    // file adds under the same name cannot be reached by path.
    for (Transform* child : go->transform()->children()) Index(child, path + "/" + child->gameObject()->name());
  } else if (Holds<bool>(entry, "ui", path, "true or false") && JsonGetBool(entry, "ui")) {
    go = GameObject::CreateWith<RectTransform>(name, parent);
  } else {
    go = GameObject::Create(name, parent);
  }
  Fill(go, entry, path);
}

void Build::Index(Transform* t, const std::string& path) {
  byPath.emplace(path, t->gameObject());
  for (Transform* child : t->children()) Index(child, path + "/" + child->gameObject()->name());
}

void Build::Fill(GameObject* go, const JsonTree& entry, const std::string& path) {
  byPath.emplace(path, go);
  Transform* t = go->transform();
  constexpr const char* kTriple = "a list of numbers [x, y, z]";
  // contains is needed because Holds also accepts an absent key; without it, an entry with no
  // position would overwrite the one its object already has.
  if (entry.contains("position") && Holds<Vector3>(entry, "position", path, kTriple)) {
    Vector3 v;
    ReadMath(entry["position"], v);
    t->set_localPosition(v);
  }
  if (entry.contains("rotation") && Holds<Vector3>(entry, "rotation", path, kTriple)) {
    Quaternion q = Quaternion::identity();
    ReadMath(entry["rotation"], q);
    t->set_localRotation(q);
  }
  if (entry.contains("scale") && Holds<Vector3>(entry, "scale", path, kTriple)) {
    Vector3 s = Vector3::one();
    ReadMath(entry["scale"], s);
    t->set_localScale(s);
  }
  if (entry.contains("tag") && Holds<std::string>(entry, "tag", path, "a text"))
    go->set_tag(JsonGetString(entry, "tag", "Untagged"));
  if (entry.contains("layer") && Holds<int>(entry, "layer", path, "a whole number"))
    go->set_layer(static_cast<int>(JsonGetInt(entry, "layer", 0)));
  if (Holds<std::vector<JsonTree>>(entry, "components", path, "a list of components"))
    Components(go, JsonGetArray(entry, "components"), path);
  if (Holds<std::vector<JsonTree>>(entry, "children", path, "a list of objects"))
    for (const JsonTree& child : JsonGetArray(entry, "children")) Object(child, t, path);
  // Runs last, when components and children are in place. Only false acts: "active": true does not
  // switch on an object that is already off.
  if (Holds<bool>(entry, "active", path, "true or false") && !JsonGetBool(entry, "active", true)) go->SetActive(false);
}

void Build::Components(GameObject* go, const JsonTree& list, const std::string& path) {
  for (const JsonTree& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      Fail(path, "components", "holds an entry without a \"type\" text");
      continue;
    }
    const std::string type = JsonGetString(entry, "type");
    const SceneComponents::Factory* factory = SceneComponents::Find(type);
    if (!factory) {
      Fail(path, "components", "unknown component type \"" + type + "\"");
      continue;
    }
    object = path;
    component = type;
    // Gone at the end of this pass, so a step the factory defers must copy what it needs from
    // fields rather than refer to it.
    SceneFields fields(entry, *this);
    Component* made = (*factory)(go, fields);
    const bool enabledFits = Holds<bool>(entry, "enabled", path, "true or false");
    component.clear();
    if (auto* behaviour = dynamic_cast<Behaviour*>(made);
        behaviour && enabledFits && !JsonGetBool(entry, "enabled", true))
      behaviour->set_enabled(false);
  }
}

}  // namespace scene_detail

const JsonTree* SceneFields::Find(std::string_view name) const {
  auto it = fields_.find(std::string(name));
  return it == fields_.end() ? nullptr : &*it;
}

namespace {

std::map<std::string, SceneComponents::Factory, std::less<>>& Registry() {
  // Allocated once and never freed, so it outlives static destruction. The reset hook empties the
  // map but keeps it, after which component types have to be added again.
  static auto* registry = [] {
    auto* r = new std::map<std::string, SceneComponents::Factory, std::less<>>();
    Statics::OnReset("engine.scene_components", [r] { r->clear(); });
    return r;
  }();
  return *registry;
}

// Scene names become file names: only plain names are taken.
bool PlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

}  // namespace

void SceneComponents::Add(std::string type, Factory factory) { Registry()[std::move(type)] = std::move(factory); }

bool SceneComponents::Has(std::string_view type) { return Find(type) != nullptr; }

const SceneComponents::Factory* SceneComponents::Find(std::string_view type) {
  auto& registry = Registry();
  auto it = registry.find(type);
  return it == registry.end() ? nullptr : &it->second;
}

// False means the document has no "objects" list and nothing was made. Faulty entries inside the
// list are only reported, so the result is still true and error stays as it was.
bool SceneFile::Build(const JsonTree& document, std::string& error, std::string_view file) {
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    error = "a scene file needs an \"objects\" list";
    return false;
  }
  scene_detail::Build build;
  build.file = file;
  for (const JsonTree& entry : document["objects"]) build.Object(entry, nullptr, "");
  build.Finish();
  return true;
}

// Returns how many templates were registered. With folder "Props", the file Lamp.json becomes the
// template "Props/Lamp" and appears in reports as "Props/Lamp.json"; subfolders are not searched.
int SceneFile::RegisterTemplates(const std::string& folder) {
  if (folder.empty() || folder.find("..") != std::string::npos || folder.front() == '/') {
    Debug::LogError([&] { return "[SceneFile] Refused template folder \"" + folder + "\""; });
    return 0;
  }
  std::error_code ec;
  const std::filesystem::path dir = Resources::AssetRoot() / folder;
  std::vector<std::filesystem::path> files;
  for (const auto& item : std::filesystem::directory_iterator(dir, ec))
    if (item.is_regular_file(ec) && item.path().extension() == ".json") files.push_back(item.path());
  // Directory order is unspecified; sorting makes the registration order repeatable.
  std::sort(files.begin(), files.end());
  int count = 0;
  for (const std::filesystem::path& file : files) {
    const std::string name = folder + "/" + file.stem().string();
    const std::string label = folder + "/" + file.filename().string();
    // Read once, at the first copy; a file that cannot be read builds an empty root.
    auto cached = std::make_shared<std::optional<JsonTree>>();
    // Both callbacks below hold this lambda and share cached, so whichever runs first reads the
    // file. A failure is cached too, as an empty object, so it is reported once and the file is
    // not tried again.
    auto entry = [cached, file, label]() -> const JsonTree* {
      if (!cached->has_value()) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        if (in) text << in.rdbuf();
        JsonParseResult parsed = in ? ParseJsonTree(text.str()) : JsonParseResult{{}, "the file cannot be read"};
        if (!parsed.ok() || !parsed.tree.is_object()) {
          scene_detail::Report(
              {label, "", "", "not built: " + (parsed.ok() ? std::string("the file holds no object entry") : parsed.error)});
          *cached = JsonTree::object();
        } else {
          *cached = std::move(parsed.tree);
        }
      }
      return &**cached;
    };
    // The kind of transform must be settled before the root exists, which is too early for Fill,
    // so "ui" is read here.
    RootTransformFactory makeRoot = [entry]() -> std::unique_ptr<Transform> {
      if (JsonGetBool(*entry(), "ui")) return std::make_unique<RectTransform>();
      return nullptr;
    };
    Prefab::Register(
        name,
        [entry, label](GameObject* root) {
          const JsonTree& document = *entry();
          scene_detail::Build build;
          build.file = label;
          // Paths inside the template start at the file's own name, not the copy's: a file named
          // "Car" refers to "Car/Wheel" even when a scene names the copy "Taxi" and reaches the
          // same object as "Taxi/Wheel".
          build.Fill(root, document, JsonGetString(document, "name", "GameObject"));
          build.Finish();
        },
        std::move(makeRoot));
    ++count;
  }
  return count;
}

void SceneFile::Register(std::string sceneName) {
  if (!PlainName(sceneName)) {
    Debug::LogError([&] { return "[SceneFile] Refused scene name \"" + sceneName + "\""; });
    return;
  }
  // Copied first because the order in which arguments are evaluated is unspecified: a lambda
  // capturing sceneName itself could get a string that was already moved from.
  const std::string name = sceneName;
  SceneManager::RegisterScene(std::move(sceneName), [name] { BuildFile(name); });
}

// Reads the file afresh on each build, unlike templates, so changes show at the next load.
// Registering a scene does not check that its file exists; a missing one is reported only here.
void SceneFile::BuildFile(const std::string& sceneName) {
  const std::filesystem::path file = Resources::AssetRoot() / "Scenes" / (sceneName + ".json");
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  JsonParseResult parsed = in ? ParseJsonTree(text.str()) : JsonParseResult{{}, "the file cannot be read"};
  const std::string label = "Scenes/" + sceneName + ".json";
  std::string error = parsed.error;
  if (parsed.ok()) Build(parsed.tree, error, label);
  if (!error.empty()) scene_detail::Report({label, "", "", "not built: " + error});
}

}  // namespace engine
