/*
 * Shows a reward's amount with a short fade and scale, and plays the coin fly when the panel is
 * closed; no currency is paid here.
 */
#include "game/garage/reward_ad_success_panel.h"

#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/common/tween_helper.h"
#include "game/garage/purchase_shared.h"

namespace game {

namespace {
constexpr float kPopDuration = 0.25f;
}  // namespace

void RewardAdSuccessPanel::Start() {
  // A panel shown before its first frame stays up.
  if (!shown_) purchase_detail::SetActive(cvg, false);
}

void RewardAdSuccessPanel::ShowPanel(int value) {
  // Set before the object is switched on, so that a Start which runs only afterwards does not hide
  // the panel again.
  shown_ = true;
  purchase_detail::SetActive(cvg, true);
  if (engine::Text* text = valueText.get()) text->set_text(std::to_string(value));
  if (engine::CanvasGroup* group = cvg.get()) tarn::TweenHelper::TweenChangeAlphaCanvasGroup(group, 0.f, 1.f, kPopDuration);
  if (engine::RectTransform* rect = panel.get()) tarn::TweenHelper::TweenScaleTime(rect, 0.5f, 1.f, kPopDuration);
}

void RewardAdSuccessPanel::ClosePanel() {
  shown_ = false;
  purchase_detail::SetActive(cvg, false);
  purchase_detail::PlayCoinFly();
}

// ClosePanel is the one operation known here; another name returns false and changes nothing.
bool RewardAdSuccessPanel::Invoke(std::string_view operation) {
  if (operation != "ClosePanel") return false;
  ClosePanel();
  return true;
}

}  // namespace game
