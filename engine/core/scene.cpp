/*
 * Answers questions about scenes and takes load requests, keeping all state in the Runtime
 * singleton. A Scene is just a handle whose record is looked up again at each query, so a handle
 * without a record gives an empty name, -1 or false. Both load calls only queue a request after
 * checking that a builder is registered; nothing is built or destroyed before they return.
 */
#include "engine/core/scene.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

std::string Scene::name() const {
  const SceneRecord* r = Runtime::Get().FindScene(handle);
  return r ? r->name : std::string();
}
int Scene::buildIndex() const {
  const SceneRecord* r = Runtime::Get().FindScene(handle);
  return r ? r->buildIndex : -1;
}
bool Scene::isLoaded() const {
  const SceneRecord* r = Runtime::Get().FindScene(handle);
  return r && r->loaded;
}
bool Scene::IsValid() const { return Runtime::Get().FindScene(handle) != nullptr; }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* go : detail::AllGameObjects())
    if (!go->transform()->parent() && go->scene().handle == handle) out.push_back(go);
  return out;
}

void SceneManager::RegisterScene(std::string name, std::function<void()> builder) {
  Runtime& rt = Runtime::Get();
  // Has to run before the assignment below, which adds the name to the map. Registering a name
  // again swaps its builder but keeps its first place in sceneOrder.
  if (!rt.sceneBuilders.count(name)) rt.sceneOrder.push_back(name);
  rt.sceneBuilders[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) { return Runtime::Get().sceneBuilders.count(name) != 0; }

namespace {
bool CheckKnown(std::string_view name) {
  if (SceneManager::HasScene(name)) return true;
  Debug::LogError("Scene '" + std::string(name) +
                  "' couldn't be loaded because it has not been added to the build settings or the AssetBundle "
                  "has not been loaded.");
  return false;
}
}  // namespace

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!CheckKnown(name)) return;
  Runtime::Get().pendingLoads.push_back({std::string(name), mode, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (!CheckKnown(name)) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  // The queue and the caller share op, so the request stands even if the caller drops its copy.
  Runtime::Get().asyncLoadInfo.push_back({std::string(name), mode, op});
  return op;
}

Scene SceneManager::GetActiveScene() { return Scene{Runtime::Get().activeScene()}; }

bool SceneManager::SetActiveScene(Scene scene) {
  if (!scene.isLoaded() || scene.handle == Runtime::kDdolHandle) return false;
  Runtime& rt = Runtime::Get();
  Scene old{rt.activeScene()};
  if (old == scene) return true;
  // Set before the event, so subscribers that call GetActiveScene already see the new scene. What
  // they throw is logged by SafeCall and the result is still true.
  rt.SetActiveSceneHandle(scene.handle);
  SafeCall([&] { rt.activeSceneChanged.Invoke(old, scene); });
  return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  for (const SceneRecord* r : Runtime::Get().LoadedScenes())
    if (r->name == name) return Scene{r->handle};
  return Scene{0};
}

int SceneManager::sceneCount() { return static_cast<int>(Runtime::Get().LoadedScenes().size()); }

Scene SceneManager::GetSceneAt(int index) {
  auto loaded = Runtime::Get().LoadedScenes();
  // index counts loaded scenes and is not a handle: with two loaded, 0 and 1 are taken and 2 gives
  // handle 0.
  if (index < 0 || index >= static_cast<int>(loaded.size())) return Scene{0};
  return Scene{loaded[static_cast<std::size_t>(index)]->handle};
}

void SceneManager::SetAsyncLoadFrames(int frames) { Runtime::Get().asyncLoadFrames = frames < 1 ? 1 : frames; }

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return Runtime::Get().sceneLoaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return Runtime::Get().sceneUnloaded; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return Runtime::Get().activeSceneChanged; }

}  // namespace engine
