#pragma once
// Scene changes: a plain synchronous load, or an asynchronous one behind a transition animation, with
// the stages of each load announced through static events.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/scriptable_object.h"
#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/json/json_fields.h"
#include "framework/common/anim_load_scene_base.h"

namespace engine {
class AsyncOperation;
class Prefab;
}  // namespace engine

namespace tarn {

enum class LoadType : std::int32_t { Default = 0, LoadSceneAnim = 1 };

// The asset "Load scene settings": the loader canvas's drawing order and the default transition.
class LoadSceneSettings : public engine::ScriptableObject {
 public:
  static constexpr std::string_view kAssetType = "LoadSceneSettings";
  static constexpr std::string_view AssetName = "Load scene settings";

  int orderInLayer = 0;
  // The name of the template object that carries the default transition.
  std::string loadSceneAnimDefault;
  TARN_JSON_FIELDS(orderInLayer, loadSceneAnimDefault)

  int OrderInLayer() const { return orderInLayer; }
  // The registered template, or nullptr.
  const engine::Prefab* LoadSceneAnimDefault() const;
  // Makes the loader exist before its first use.
  void Preload() const;
};

// The scene loader, a persistent singleton on a copy of the template "Load scene canvas" under the
// persistent host. Transitions are children of its object and live as long as it does.
class LoadSceneManager : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view TemplateName = "Load scene canvas";

  // The loader; the first access sets it up. Never nullptr: without its template the loader is built
  // bare (an error is logged), so scene changes still work.
  static LoadSceneManager* Instance();
  // Registers the template "Load scene canvas": a screen canvas carrying the loader.
  static const engine::Prefab* RegisterTemplate();

  // Starts a load and answers the transition that runs it (nullptr for a plain load). It does not look
  // at IsLoading: callers that must not overlap loads check it first.
  AnimLoadSceneBase* LoadScene(const std::string& sceneName, const engine::Prefab* animTemplate = nullptr,
                               std::function<void()> onDone = nullptr,
                               LoadType loadSceneType = LoadType::LoadSceneAnim);

  // The name of the engine's active scene.
  std::string CurrentScene() const;
  // Asks the engine to release assets nothing uses and to collect garbage. Headless runs keep no
  // unreferenced assets and have no collector, so there is nothing to release.
  void FreeRAM() const {}
  // Destroys every transition made for an explicit template; the default one stays.
  void RemoveAllAnimObj();
  void Preload() const {}

  // True from the start of a load until it has finished.
  static bool IsLoading();
  static void set_IsLoading(bool loading);
  static LoadType currentLoadType();

  const LoadSceneSettings* setting() const { return setting_; }
  // The scene that was active when the last animated load began; empty until then.
  const std::string& LastScene() const { return lastScene_; }
  AnimLoadSceneBase* animDefault() const { return animDefault_.get(); }
  std::vector<AnimLoadSceneBase*> listAnim() const;

  // Raised on the main thread, in load order.
  static engine::Event<>& BeforeExitScene();
  static engine::Event<>& OnLoadingScene();
  static engine::Event<std::string>& OnLoadSceneDone();
  static engine::Event<std::string>& OnSceneReady();

 private:
  void SetUp();
  void SetCanvasOrder();
  AnimLoadSceneBase* Spawn(const engine::Prefab* animTemplate);
  AnimLoadSceneBase* GetAnim(const engine::Prefab* animTemplate);
  std::type_index TemplateType(const engine::Prefab* animTemplate);
  void OnSceneLoaded(const std::string& sceneName);
  engine::Routine LoadingRoutine(std::string sceneName, engine::WeakRef<AnimLoadSceneBase> anim,
                                 std::function<void()> onDone);

  const LoadSceneSettings* setting_ = nullptr;
  std::string lastScene_;
  engine::WeakRef<AnimLoadSceneBase> animDefault_;
  std::vector<engine::WeakRef<AnimLoadSceneBase>> listAnim_;
  std::vector<std::pair<const engine::Prefab*, std::type_index>> templateTypes_;
  engine::Subscription sceneLoaded_;
};

}  // namespace tarn
