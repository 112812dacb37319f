#include "launch/splash_scene.h"

#include "engine/core/statics.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/canvas_group.h"
#include "game/garage/splash_curtain.h"

namespace launch {

namespace {
engine::WeakRef<SplashScene>& Live() {
  static engine::WeakRef<SplashScene> live;
  static const bool registered = [] {
    engine::Statics::OnReset("launch.SplashScene", [] { Live().reset(); });
    return true;
  }();
  (void)registered;
  return live;
}
}  // namespace

SplashScene* SplashScene::Instance() { return Live().get(); }

void SplashScene::Awake() {
  Live() = this;
  DontDestroyOnLoad(gameObject()->transform()->root()->gameObject());
  // The garage knows the curtain only through its slot.
  game::SplashCurtain::Install({[] { return Instance() != nullptr; },
                                [](float seconds) {
                                  if (SplashScene* curtain = Instance()) curtain->Disable(seconds);
                                }});
}

void SplashScene::Disable(float seconds) {
  engine::CanvasGroup* group = _canvasGroup.get();
  fade_.Kill(false);
  if (!group || seconds <= 0.f) {
    if (group) group->set_alpha(0.f);
    Finish();
    return;
  }
  fade_ = engine::DOFade(group, 0.f, seconds);
  fade_.OnComplete([this] { Finish(); });
}

void SplashScene::Finish() {
  if (engine::CanvasGroup* group = _canvasGroup.get()) group->set_blocksRaycasts(false);
  if (Live() == this) Live().reset();
  Destroy(gameObject());
}

void SplashScene::OnDestroy() {
  fade_.Kill(false);
  if (Live() == this) Live().reset();
}

}  // namespace launch
