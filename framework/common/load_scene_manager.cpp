/*
 * Runs scene changes through one persistent loader and announces their stages. A plain load goes
 * straight to the engine and ends in OnSceneLoaded. An animated one passes from LoadScene through
 * the transition's BeforeLoad into LoadingRoutine, which polls the engine once per frame and hands
 * EndLoad the callback that ends the load. The loading flag, the load type and the events are
 * shared static state, so they can be used before a loader exists; the transitions belong to the
 * loader object.
 */
#include "framework/common/load_scene_manager.h"

#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/statics.h"
#include "engine/ui/canvas.h"
#include "framework/common/ddol.h"
#include "framework/common/load_source.h"

namespace tarn {

namespace {

struct LoaderState {
  engine::WeakRef<LoadSceneManager> instance;
  bool isLoading = false;
  LoadType currentLoadType = LoadType::Default;
  engine::Event<> beforeExitScene;
  engine::Event<> onLoadingScene;
  engine::Event<std::string> onLoadSceneDone;
  engine::Event<std::string> onSceneReady;
};

// The state is made on first use, and the same step registers its reset. The reset empties the
// fields but keeps the object, so references to the events handed out earlier remain valid.
LoaderState& S() {
  static LoaderState* state = [] {
    auto* s = new LoaderState();
    engine::Statics::OnReset("tarn.load_scene_manager", [] {
      LoaderState& r = S();
      r.instance.reset();
      r.isLoading = false;
      r.currentLoadType = LoadType::Default;
      r.beforeExitScene.Clear();
      r.onLoadingScene.Clear();
      r.onLoadSceneDone.Clear();
      r.onSceneReady.Clear();
    });
    return s;
  }();
  return *state;
}

template <class... A>
void Raise(const engine::Event<A...>& event, A... args) {
  if (event.HasListeners()) event.Invoke(args...);
}

}  // namespace

const engine::Prefab* LoadSceneSettings::LoadSceneAnimDefault() const {
  return loadSceneAnimDefault.empty() ? nullptr : engine::Prefab::Find(loadSceneAnimDefault);
}

void LoadSceneSettings::Preload() const { LoadSceneManager::Instance(); }

engine::Event<>& LoadSceneManager::BeforeExitScene() { return S().beforeExitScene; }
engine::Event<>& LoadSceneManager::OnLoadingScene() { return S().onLoadingScene; }
engine::Event<std::string>& LoadSceneManager::OnLoadSceneDone() { return S().onLoadSceneDone; }
engine::Event<std::string>& LoadSceneManager::OnSceneReady() { return S().onSceneReady; }

bool LoadSceneManager::IsLoading() { return S().isLoading; }
void LoadSceneManager::set_IsLoading(bool loading) { S().isLoading = loading; }
LoadType LoadSceneManager::currentLoadType() { return S().currentLoadType; }

const engine::Prefab* LoadSceneManager::RegisterTemplate() {
  return engine::Prefab::Register(std::string(TemplateName), [](engine::GameObject* root) {
    root->AddComponent<engine::Canvas>();
    root->AddComponent<LoadSceneManager>();
  });
}

// The loader is held weakly: once its object has been destroyed, the next call builds and sets up
// a new one.
LoadSceneManager* LoadSceneManager::Instance() {
  if (LoadSceneManager* loader = S().instance.get()) return loader;
  engine::Transform* host = DDOL::Instance()->transform();
  LoadSceneManager* loader = nullptr;
  if (const engine::Prefab* source = engine::Prefab::Find(TemplateName)) {
    engine::GameObject* copy = engine::Instantiate(source, host);
    loader = copy ? copy->GetComponent<LoadSceneManager>() : nullptr;
  }
  // Reached when the template is not registered and also when its copy carries no loader.
  if (!loader) {
    engine::Debug::LogError("[LoadSceneManager] No loader in the template \"Load scene canvas\"; built without it");
    engine::GameObject* bare = engine::GameObject::Create(std::string(TemplateName), host);
    bare->AddComponent<engine::Canvas>();
    loader = bare->AddComponent<LoadSceneManager>();
  }
  // Stored before SetUp, so that a call to Instance made during the set-up, say by a transition
  // waking in Spawn, finds this loader instead of building a second.
  S().instance = loader;
  loader->SetUp();
  return loader;
}

// Missing settings are logged but not fatal: the canvas keeps its order, no default transition is
// made, and animated loads without a template run uncovered.
void LoadSceneManager::SetUp() {
  setting_ = LoadSource::LoadObject<LoadSceneSettings>(LoadSceneSettings::AssetName);
  if (!setting_) engine::Debug::LogError("[LoadSceneManager] Missing asset \"Load scene settings\"");
  SetCanvasOrder();
  animDefault_ = Spawn(setting_ ? setting_->LoadSceneAnimDefault() : nullptr);
  sceneLoaded_ = engine::SceneManager::sceneLoaded().Subscribe(
      [this](engine::Scene scene, engine::LoadSceneMode) { OnSceneLoaded(scene.name()); });
}

void LoadSceneManager::SetCanvasOrder() {
  if (engine::Canvas* canvas = GetComponent<engine::Canvas>(); canvas && setting_)
    canvas->set_sortingOrder(setting_->OrderInLayer());
}

// Copies the template under the loader, so the transition outlives scene changes. A null template
// and one without a transition component end in the same message and nullptr.
AnimLoadSceneBase* LoadSceneManager::Spawn(const engine::Prefab* animTemplate) {
  engine::GameObject* copy = animTemplate ? engine::Instantiate(animTemplate, transform()) : nullptr;
  AnimLoadSceneBase* anim = copy ? copy->GetComponent<AnimLoadSceneBase>() : nullptr;
  if (!anim) {
    engine::Debug::LogError("Cannot spawn anim ");  // the missing component prints as nothing
    return nullptr;
  }
  anim->SetupDefault();
  return anim;
}

// The concrete transition type a template makes, learnt once from a copy that never wakes.
std::type_index LoadSceneManager::TemplateType(const engine::Prefab* animTemplate) {
  for (const auto& [known, type] : templateTypes_)
    if (known == animTemplate) return type;
  engine::GameObject* holder = engine::GameObject::Create("Template probe", transform());
  // Switched off before the probe is made, so the copy is born under an inactive parent and its
  // components do not wake.
  holder->SetActive(false);
  engine::GameObject* probe = engine::Instantiate(animTemplate, holder->transform());
  const AnimLoadSceneBase* anim = probe ? probe->GetComponent<AnimLoadSceneBase>() : nullptr;
  // A template without a transition is remembered as void. No living transition has that type, so
  // GetAnim goes on to Spawn, which logs the problem.
  const std::type_index type = anim ? std::type_index(typeid(*anim)) : std::type_index(typeid(void));
  engine::Object::DestroyImmediate(holder);
  templateTypes_.emplace_back(animTemplate, type);
  return type;
}

// Reuse goes by exact type, not by template: two templates with the same transition class share
// the copy made first, while a derived class gets its own. The default transition is not in the
// list, so naming its template explicitly makes another copy. A failed spawn is not stored and is
// tried again next time.
AnimLoadSceneBase* LoadSceneManager::GetAnim(const engine::Prefab* animTemplate) {
  const std::type_index type = TemplateType(animTemplate);
  for (const auto& anim : listAnim_)
    if (anim && std::type_index(typeid(*anim.get())) == type) return anim.get();
  AnimLoadSceneBase* spawned = Spawn(animTemplate);
  if (spawned) listAnim_.emplace_back(spawned);
  return spawned;
}

std::vector<AnimLoadSceneBase*> LoadSceneManager::listAnim() const {
  std::vector<AnimLoadSceneBase*> alive;
  for (const auto& anim : listAnim_)
    if (anim) alive.push_back(anim.get());
  return alive;
}

// The list is emptied at once although the objects are only queued for destruction. The learnt
// template types stay, as they do not depend on the copies.
void LoadSceneManager::RemoveAllAnimObj() {
  for (const auto& anim : listAnim_)
    if (anim) engine::Object::Destroy(anim->gameObject());
  listAnim_.clear();
}

std::string LoadSceneManager::CurrentScene() const { return engine::SceneManager::GetActiveScene().name(); }

AnimLoadSceneBase* LoadSceneManager::LoadScene(const std::string& sceneName, const engine::Prefab* animTemplate,
                                               std::function<void()> onDone, LoadType loadSceneType) {
  // Set before any event or transition runs, so their handlers already see a load in progress. For
  // a plain load OnSceneLoaded clears it again.
  set_IsLoading(true);
  S().currentLoadType = loadSceneType;
  FreeRAM();
  if (loadSceneType == LoadType::Default) {
    Raise(BeforeExitScene());
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
    // An unknown scene never loads (the engine logs it): the load is over rather than running for ever.
    if (!engine::SceneManager::HasScene(sceneName)) set_IsLoading(false);
    return nullptr;
  }
  AnimLoadSceneBase* anim = animTemplate ? GetAnim(animTemplate) : animDefault();
  engine::WeakRef<LoadSceneManager> self(this);
  engine::WeakRef<AnimLoadSceneBase> transition(anim);
  // The transition may keep this callback and call it many frames later, so loader and transition
  // are held weakly. Until it is called neither BeforeExitScene is raised nor the scene requested.
  auto start = [self, sceneName, transition, onDone = std::move(onDone)] {
    if (LoadSceneManager* loader = self.get()) loader->StartCoroutine(loader->LoadingRoutine(sceneName, transition, onDone));
  };
  if (anim) {
    anim->BeforeLoad(sceneName, start);
  } else {
    start();
  }
  return anim;
}

// The parameters are taken by value because the coroutine goes on after its caller has returned.
engine::Routine LoadSceneManager::LoadingRoutine(std::string sceneName, engine::WeakRef<AnimLoadSceneBase> anim,
                                                 std::function<void()> onDone) {
  if (anim) anim->StartLoad(sceneName);
  // Read before the handlers and the load can change which scene is active.
  std::string active = CurrentScene();
  Raise(BeforeExitScene());
  std::shared_ptr<engine::AsyncOperation> operation =
      engine::SceneManager::LoadSceneAsync(sceneName, engine::LoadSceneMode::Single);
  lastScene_ = active;
  if (!operation) {
    // An unknown scene (the engine logs it): uncover the screen and end the load instead of hanging.
    auto abandon = [] { set_IsLoading(false); };
    if (anim) {
      anim->EndLoad(sceneName, abandon);
    } else {
      abandon();
    }
    co_return;
  }
  bool halfWay = true;
  // A finished operation ends the loop before its progress is passed on, so the last value a
  // transition sees can be well below 1.
  while (!operation->isDone()) {
    const float progress = operation->progress();
    if (anim) anim->UpdateLoad(progress);
    // Raised at most once, at the first polled value above 0.5: with 0.36 and then 0.54 it comes
    // at 0.54. A load that finishes before such a value is polled raises nothing.
    if (halfWay && progress > 0.5f) {
      halfWay = false;
      Raise(OnLoadingScene());
    }
    co_await engine::NextFrame{};
  }
  // Runs while the transition still covers the new scene.
  if (onDone) onDone();
  // The flag is cleared before the event, so a handler that starts the next load does not have its
  // flag wiped afterwards.
  auto finish = [sceneName] {
    set_IsLoading(false);
    Raise(OnSceneReady(), sceneName);
  };
  // The transition decides when the load ends by calling finish. If it was destroyed during the
  // load, finish runs right away.
  if (anim) {
    anim->EndLoad(sceneName, finish);
  } else {
    finish();
  }
}

// Called for scenes loaded by other code as well, judged by the type of the last load made through
// the loader. After an animated load the flag is left for the transition's completion to clear.
void LoadSceneManager::OnSceneLoaded(const std::string& sceneName) {
  if (currentLoadType() == LoadType::Default) set_IsLoading(false);
  SetCanvasOrder();
  Raise(OnLoadSceneDone(), sceneName);
}

}  // namespace tarn
