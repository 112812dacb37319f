/*
 * Keeps a label in step with one stored currency by listening to inventory changes. Start writes
 * the stored amount; later changes go through OnCurrencyChanged, which writes a loss directly and
 * chains two tweens for a gain, a delay and then a count.
 */
#include "game/ui/widgets/currency_display.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/text/numbers.h"
#include "engine/text/rounding.h"
#include "engine/ui/graphic.h"
#include "framework/common/tween_helper.h"
#include "game/save/user_inventory.h"

namespace game {

namespace {

// The search resumes behind the inserted value, so a value that contains the key is not expanded
// again. The key must not be empty.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

}  // namespace

std::string CurrencyDisplay::FirstDisplayText(int amount) const {
  return Replace(textConvert, "{value}", engine::text::ToString(amount, "n0"));
}

std::string CurrencyDisplay::ChangeText(int amount) const {
  return Replace(textConvert, "{value}", engine::text::ToString(amount, "#,##0,00"));
}

void CurrencyDisplay::Awake() {
  subscription_ = UserInventory::CurrencyChangedHandler().Subscribe(
      [this](CurrencyType type, int before, int change) { OnCurrencyChanged(type, before, change); });
}

void CurrencyDisplay::Start() { Write(FirstDisplayText(UserInventory::GetCurrencyValue(displayCurrency))); }

void CurrencyDisplay::OnDestroy() {
  // The handler captures this, so it must not outlive the component.
  subscription_.Disconnect();
  tarn::TweenHelper::KillTween(_delayTweener);
  tarn::TweenHelper::KillTween(_runTweener);
}

void CurrencyDisplay::Write(const std::string& text) {
  if (engine::Text* label = valueText.get()) label->set_text(text);
}

void CurrencyDisplay::OnCurrencyChanged(CurrencyType type, int before, int change) {
  if (type != displayCurrency) return;
  // Both tweens go, since either may be the pending one. The label keeps its last number through
  // the new delay: a count from 100 to 200 cut off at 150 by a gain of 50 shows 150, then counts
  // from 200 to 250.
  tarn::TweenHelper::KillTween(_delayTweener);
  tarn::TweenHelper::KillTween(_runTweener);
  // Summed wide: the store clamps its amounts, and so does the label.
  const auto wide = static_cast<std::int64_t>(before) + change;
  const int after = static_cast<int>(std::clamp<std::int64_t>(wide, INT32_MIN, INT32_MAX));
  if (change <= 0) {
    Write(ChangeText(after));
    return;
  }
  engine::WeakRef<CurrencyDisplay> self(this);
  _delayTweener = tarn::TweenHelper::TweenDelay(_delayUpdate, [self, before, after] {
    CurrencyDisplay* display = self.get();
    if (!display) return;
    // The count runs on the share of the way done, so large amounts land exactly on the new one.
    display->_runTweener =
        tarn::TweenHelper::TweenFloatTime(0.f, 1.f, display->_runUpdate, [self, before, after](float share) {
          CurrencyDisplay* d = self.get();
          if (!d) return;
          // Computed in double so the difference cannot overflow an int. From 100 to 103, a share
          // of 0.5 gives 101.5, shown as 102.
          const double value = before + (static_cast<double>(after) - before) * share;
          // Whole amounts, rounded half to even as the count-up of integers does.
          d->Write(d->ChangeText(engine::text::RoundToInt(value)));
        });
    display->_runTweener.SetTarget(display);
  });
  _delayTweener.SetTarget(this);
}

}  // namespace game
