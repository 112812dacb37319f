#pragma once
// Loading overlays by text identifier: each made once from its template and kept across scenes, and
// the two overlay behaviours, a show animation with a fill bar and a fading full-screen image.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/ui/tween_animation/tween_animation_base.h"

namespace engine {
class Image;
}

namespace game {

// The overlay identifiers the game passes.
struct LoadingConst {
  static constexpr std::string_view SPLASH = "SPLASH";
  static constexpr std::string_view SPLASH_FLASH = "SPLASH_FLASH";
};

// An overlay that covers the screen while the game rebuilds what lies behind it. Its object survives
// scene changes.
class LoadingAnimationBase : public engine::MonoBehaviour {
 public:
  // The action (may be empty) runs once the overlay is up.
  virtual void ShowLoading(std::function<void()> action) = 0;
  // The action (may be empty) runs once the overlay is gone.
  virtual void HideLoading(std::function<void()> action) = 0;

 protected:
  void Awake() override;
};

// Plays its show animation, then runs its fill bar to 0.9 (out-quad, game time); hiding empties the
// bar and plays the hide animation.
class LoadingEvent : public LoadingAnimationBase {
 public:
  float duration = 0.25f;
  engine::WeakRef<Kestrum::TweenAnimation::TweenAnimationBase> animation;
  engine::WeakRef<engine::Image> _fillImage;

  void ShowLoading(std::function<void()> action) override;
  void HideLoading(std::function<void()> action) override;
};

// Fades a full-screen image in and out on unscaled time, so it also runs while game time stands still.
class LoadingSplash : public LoadingAnimationBase {
 public:
  float duration = 0.25f;
  engine::WeakRef<engine::Image> _blockImage;

  // Activates the overlay, then fades the image to opaque.
  void ShowLoading(std::function<void()> action) override;
  // Fades the image out, runs the action, then deactivates the overlay.
  void HideLoading(std::function<void()> action) override;
};

// Creates each overlay from its template in the "Loadings" folder of the cached resource loader on its
// first show and keeps it for the rest of the run (made again only if its object was destroyed).
class LoadingManager {
 public:
  // Throws ArgumentException when no template has that name; nothing is cached then.
  static void ShowLoading(const std::string& id, std::function<void()> action = nullptr);
  // An identifier never shown throws ArgumentException with the parameter name "Cant get loading <id>";
  // the action does not run.
  static void HideLoading(const std::string& id, std::function<void()> action = nullptr);
  // The overlay made for the identifier, or nullptr.
  static LoadingAnimationBase* Get(const std::string& id);

  // Registers the game's two overlay templates: "Loadings/SPLASH", a panel that fades in and runs its
  // bar (the drive scene's challenge events), and "Loadings/SPLASH_FLASH", a black full-screen flash
  // (the garage's car changes).
  static void RegisterOverlayTemplates();
};

}  // namespace game
