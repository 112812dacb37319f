#include "launch/splash_scene.h"

#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/canvas_group.h"
#include "game/garage/splash_curtain.h"
#include "launch/run_instance.h"

namespace launch {

namespace {
engine::WeakRef<SplashScene>& Live() { return RunInstance<SplashScene>("launch.SplashScene"); }
}  // namespace

SplashScene* SplashScene::Instance() { return Live().get(); }

void SplashScene::Awake() {
  // A splash loaded again brings its own curtain: the one still up from before would never be faded.
  if (SplashScene* earlier = Live().get(); earlier && earlier != this) Destroy(earlier->gameObject());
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
