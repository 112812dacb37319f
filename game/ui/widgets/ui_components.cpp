/*
 * Small, independent components that share no state and act either from an engine callback or from
 * a direct call such as Toggle, CacheData or UpdateDistanceLabel. AnchorCenter works in two
 * phases: CacheData records a place and size, and Start applies them, so the fields must be filled
 * before the first frame.
 */
#include "game/ui/widgets/ui_components.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/text/numbers.h"
#include "engine/text/rounding.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/common/master.h"
#include "game/state/the_manager.h"

namespace game {

void ImageToggle::Toggle(bool on) {
  if (auto* go = _enable.get()) go->SetActive(on);
  if (auto* go = _disable.get()) go->SetActive(!on);
}

void InvObject::Awake() {
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->set_alpha(1.f);
}

void AnchorCenter::Start() {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return;
  // The anchors go first: moving them shifts the rectangle, and only with both on one point is the
  // size delta the size itself.
  rect->set_anchorMin({0.5f, 0.5f});
  rect->set_anchorMax({0.5f, 0.5f});
  rect->set_localPosition(_cachePosition);
  rect->set_sizeDelta(_cacheSizeDelta);
}

void AnchorCenter::CacheData() {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return;
  _cachePosition = rect->localPosition();
  _cacheSizeDelta = rect->sizeDelta();
  engine::Debug::Log([&] {
    const engine::Vector3 p = rect->position();
    return "[AnchorCenter] (" + engine::text::ToString(p.x, "F2") + ", " + engine::text::ToString(p.y, "F2") + ", " +
           engine::text::ToString(p.z, "F2") + ")";
  });
}

void ScalerBG::Start() {
  const float width = static_cast<float>(engine::Screen::width());
  // A zero width would make the division below meaningless. 1080 by 2400 gives k of about 3.95;
  // 1920 by 1080 gives exactly 1 and changes nothing.
  if (width <= 0.f) return;
  const float k = (static_cast<float>(engine::Screen::height()) / width) / 0.5625f;
  if (k > 1.f) transform()->set_localScale({k, k, 1.f});
}

void SpriteLoopRepeat::Update() {
  if (auto* image = GetComponent<engine::Image>()) {
    engine::Vector2 offset = image->mainTextureOffset();
    offset.y += speed * engine::Time::deltaTime();
    image->set_mainTextureOffset(offset);
  }
}

void StartAlphaFaderUpdate::Awake() {
  widget_ = GetComponent<engine::Graphic>();
  value = 1.f;
}

void StartAlphaFaderUpdate::Update() {
  value -= engine::Time::deltaTime() / duration;
  // The last step can overshoot zero, hence the clamp; with duration 2, value is 0.5 after one
  // second.
  tarn::Master::ChangeAlpha(widget_.get(), std::max(value, 0.f));
  if (value < 0.f) Destroy(gameObject());
}

void PerformanceBars::UpdateDetail() {
  TheManager::GetNormalizedPerformanceValues(false);
  if (auto* bar = accelerationBar.get()) bar->set_fillAmount(TheManager::normalizedTorque);
  if (auto* bar = handlingBar.get()) bar->set_fillAmount(TheManager::normalizedHandling);
  if (auto* bar = offroadBar.get()) bar->set_fillAmount(TheManager::normalizedOffroad);
}

void UIMarkView::UpdateDistanceLabel(float distance) {
  const int metres = engine::text::SaturateToInt(distance);
  // 12.9 followed by 12.2 is 12 both times, so the text is not rebuilt.
  if (metres == lastDistance) return;
  lastDistance = metres;
  if (auto* label = m_DistanceLabel.get()) label->set_text(std::to_string(metres) + " M");
}

}  // namespace game
