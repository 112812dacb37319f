#pragma once
// The splash curtain: a full-screen cover that survives the scene change until the first game scene
// fades it away.

#include "engine/core/mono_behaviour.h"
#include "engine/tween/tween.h"

namespace engine {
class CanvasGroup;
}

namespace launch {

// The persistent curtain. At creation it becomes Instance (replacing one still up from an earlier
// splash), is kept across scene loads and answers the garage's curtain slot (game::SplashCurtain).
class SplashScene : public engine::MonoBehaviour {
 public:
  // The live curtain, or nullptr once it is gone.
  static SplashScene* Instance();

  engine::WeakRef<engine::CanvasGroup> _canvasGroup;

  // Fades the curtain to transparent over seconds; then it stops catching input, Instance is cleared
  // and its object is destroyed.
  void Disable(float seconds);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Finish();
  engine::Tween fade_;
};

}  // namespace launch
