/*
 * Shows and hides full-screen overlays by identifier. The manager looks the identifier up in a
 * shared cache, builds the overlay from its template on the first show, and passes the call and
 * its action on to the overlay. One overlay kind chains a show animation and a fill bar, the other
 * fades a single image; both run the action when their last step completes. The templates have to
 * be registered before the first show, and a hide needs an earlier show of the same identifier.
 */
#include "game/ui/loading/loading_manager.h"

#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/statics.h"
#include "engine/tween/ease.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/common/tween_helper.h"
#include "game/state/resources_warpper.h"
#include "game/ui/screens/ui_errors.h"
#include "game/ui/tween_animation/tween_animation.h"

namespace game {

namespace {

// Holds weak references, so an overlay destroyed elsewhere reads as null instead of dangling. The
// map is allocated once and never freed, which keeps the pointer held by the reset callback valid;
// a reset only empties it.
std::map<std::string, engine::WeakRef<LoadingAnimationBase>>& Cache() {
  static auto* cache = [] {
    auto* c = new std::map<std::string, engine::WeakRef<LoadingAnimationBase>>();
    engine::Statics::OnReset("game.ui.loadings", [c] { c->clear(); });
    return c;
  }();
  return *cache;
}

// Returns the overlay behaviour, which may sit on a child of the new object. Both failures throw
// the same error: no template for the identifier, or a template without an overlay behaviour.
LoadingAnimationBase* CreateOverlay(const std::string& id) {
  const engine::Prefab* prefab = ResourcesWarpper::GetLoadingAnimation(id);
  if (!prefab) throw ArgumentException("The Object you want to instantiate is null.");
  engine::GameObject* go = engine::Instantiate(prefab);
  auto* overlay = go->GetComponentInChildren<LoadingAnimationBase>(true);
  if (!overlay) {
    // The copy already exists at this point, so it is removed before the throw; otherwise it would
    // stay behind with nothing referring to it.
    engine::Object::Destroy(go);
    throw ArgumentException("The Object you want to instantiate is null.");
  }
  // Also for a template made inactive, whose behaviours have not woken yet.
  engine::Object::DontDestroyOnLoad(go);
  return overlay;
}

// Calling an empty std::function throws, and actions are optional, so direct calls go through this
// check.
void Run(const std::function<void()>& action) {
  if (action) action();
}

// Overlays draw above every screen.
constexpr int kOverlaySortingOrder = 100;

// A screen-space canvas over the whole screen, laid out for a 1920 x 1080 landscape screen. Template
// roots have plain transforms, so the canvas is their child.
engine::GameObject* MakeOverlayCanvas(engine::GameObject* root) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Canvas", root->transform());
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->set_sortingOrder(kOverlaySortingOrder);
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->set_referenceResolution({1920.f, 1080.f});
  // Halfway between matching the width and matching the height, so neither alone decides the scale
  // on screens of another shape.
  scaler->set_matchWidthOrHeight(0.5f);
  return go;
}

// Anchors in opposite corners with no extra size make the child as large as its parent, whatever
// the resolution.
engine::RectTransform* FullScreenChild(const char* name, engine::GameObject* parent) {
  auto* rect = static_cast<engine::RectTransform*>(
      engine::GameObject::CreateWith<engine::RectTransform>(name, parent->transform())->transform());
  rect->set_anchorMin({0.f, 0.f});
  rect->set_anchorMax({1.f, 1.f});
  rect->set_sizeDelta({0.f, 0.f});
  return rect;
}

}  // namespace

void LoadingAnimationBase::Awake() { engine::Object::DontDestroyOnLoad(gameObject()); }

// ---- LoadingEvent ----

void LoadingEvent::ShowLoading(std::function<void()> action) {
  // Emptied before the show animation starts, so the 0.9 left by an earlier show is not visible
  // while the panel appears.
  if (engine::Image* fill = _fillImage.get()) fill->set_fillAmount(0.f);
  engine::WeakRef<LoadingEvent> self(this);
  // Runs once the show animation is done, by which time the overlay or its bar may have been
  // destroyed. The action then runs at once, so the caller is not left waiting for a bar that
  // cannot fill.
  auto runBar = [self, action = std::move(action)] {
    LoadingEvent* overlay = self.get();
    engine::Image* fill = overlay ? overlay->_fillImage.get() : nullptr;
    if (!fill) {
      Run(action);
      return;
    }
    // The bar stops short of full: nothing here ever moves it past 0.9.
    tarn::TweenHelper::TweenFillImageTime(fill, 0.9f, overlay->duration, false)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete(action);
  };
  if (auto* anim = animation.get())
    anim->Show(std::move(runBar));
  else
    runBar();
}

void LoadingEvent::HideLoading(std::function<void()> action) {
  if (engine::Image* fill = _fillImage.get()) fill->set_fillAmount(0.f);
  if (auto* anim = animation.get())
    anim->Hide(std::move(action));
  else
    Run(action);
}

// ---- LoadingSplash ----

void LoadingSplash::ShowLoading(std::function<void()> action) {
  // HideLoading leaves the object inactive, so each show has to activate it again.
  gameObject()->SetActive(true);
  engine::Image* image = _blockImage.get();
  if (!image) {
    engine::Debug::LogWarning("[LoadingSplash] No block image; shown at once");
    Run(action);
    return;
  }
  tarn::TweenHelper::TweenChangeAlphaImage(image, 1.f, duration, true).OnComplete(std::move(action));
}

void LoadingSplash::HideLoading(std::function<void()> action) {
  // The action runs before the object is deactivated and might destroy it, so the object is held
  // weakly and looked up again afterwards.
  engine::WeakRef<engine::GameObject> go(gameObject());
  auto finish = [go, action = std::move(action)] {
    Run(action);
    if (engine::GameObject* g = go.get()) g->SetActive(false);
  };
  engine::Image* image = _blockImage.get();
  if (!image) {
    engine::Debug::LogWarning("[LoadingSplash] No block image; hidden at once");
    finish();
    return;
  }
  tarn::TweenHelper::TweenChangeAlphaImage(image, 0.f, duration, true).OnComplete(std::move(finish));
}

// ---- LoadingManager ----

void LoadingManager::ShowLoading(const std::string& id, std::function<void()> action) {
  auto& cache = Cache();
  auto it = cache.find(id);
  LoadingAnimationBase* overlay = it != cache.end() ? it->second.get() : nullptr;
  // Covers both an identifier never shown and one whose overlay has since been destroyed; the
  // assignment below replaces the dead entry in the second case.
  if (!overlay) {
    overlay = CreateOverlay(id);  // throws before anything is cached
    cache[id] = overlay;
  }
  overlay->ShowLoading(std::move(action));
}

void LoadingManager::HideLoading(const std::string& id, std::function<void()> action) {
  auto& cache = Cache();
  auto it = cache.find(id);
  LoadingAnimationBase* overlay = it != cache.end() ? it->second.get() : nullptr;
  // An overlay that was shown but has been destroyed since ends up here too, as its weak reference
  // reads as null.
  if (!overlay) throw ArgumentException("Cant get loading " + id);
  overlay->HideLoading(std::move(action));
}

// The names are built from the resource folder and the identifier constants, so a new overlay
// needs a template registered in the same form. Each builder also fills in the behaviour's
// references, without which the overlay skips its animation.
void LoadingManager::RegisterOverlayTemplates() {
  engine::Prefab::Register(
      std::string(ResourcesWarpper::kLoadingsFolder) + "/" + std::string(LoadingConst::SPLASH),
      [](engine::GameObject* root) {
        engine::RectTransform* panel = FullScreenChild("Panel", MakeOverlayCanvas(root));
        auto* group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
        panel->gameObject()->AddComponent<engine::Image>()->set_color(engine::Color::black());
        auto* fade = panel->gameObject()->AddComponent<Kestrum::TweenAnimation::TweenAnimation>();
        fade->set_animation(Kestrum::TweenAnimation::EAnimation::Fade);
        // LoadingEvent starts this animation itself through Show and Hide.
        fade->set_showOn(Kestrum::TweenAnimation::EShow::None);
        fade->set_canvasGroup(group);
        Kestrum::TweenAnimation::BaseOptions options;
        options.ShowEase = engine::Ease::OutQuad;
        options.HideEase = engine::Ease::InQuad;
        options.Duration = 0.25f;
        fade->set_baseOptions(options);
        auto* bar = engine::GameObject::CreateWith<engine::RectTransform>("Bar", panel)->AddComponent<engine::Image>();
        bar->set_type(engine::Image::Type::Filled);
        bar->set_fillMethod(engine::Image::FillMethod::Horizontal);
        bar->set_fillAmount(0.f);
        auto* overlay = root->AddComponent<LoadingEvent>();
        overlay->animation = fade;
        overlay->_fillImage = bar;
      });
  engine::Prefab::Register(
      std::string(ResourcesWarpper::kLoadingsFolder) + "/" + std::string(LoadingConst::SPLASH_FLASH),
      [](engine::GameObject* root) {
        auto* block = FullScreenChild("Block", MakeOverlayCanvas(root))->gameObject()->AddComponent<engine::Image>();
        // Starts fully transparent, so the first show has an alpha of 0 to fade up from.
        block->set_color(engine::Color::clear());
        auto* overlay = root->AddComponent<LoadingSplash>();
        overlay->_blockImage = block;
      });
}

// Unlike ShowLoading, this creates nothing: an unknown identifier and a destroyed overlay both
// give nullptr.
LoadingAnimationBase* LoadingManager::Get(const std::string& id) {
  auto& cache = Cache();
  auto it = cache.find(id);
  return it != cache.end() ? it->second.get() : nullptr;
}

}  // namespace game
