#include "framework/common/anim_load_scene_base.h"

namespace tarn {

void AnimLoadSceneBase::BeforeLoad(const std::string& /*sceneName*/, std::function<void()> onComplete) {
  if (onComplete) onComplete();
}

void AnimLoadSceneBase::UpdateLoad(float /*progress*/) {}

void AnimLoadSceneBase::SetupDefault() { gameObject()->SetActive(false); }

}  // namespace tarn
