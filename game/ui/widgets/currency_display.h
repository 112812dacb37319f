#pragma once
// A currency label that counts up when money arrives and jumps when it is spent.

#include <string>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/save/upgrade_types.h"

namespace engine {
class Text;
}

namespace game {

// Shows the stored amount of one currency. A gain waits _delayUpdate seconds of game time, then counts
// from the old amount to the new one over _runUpdate seconds; a loss (or no change) shows the new
// amount at once. Later changes cancel a pending count-up and start from the amounts they carry.
class CurrencyDisplay : public engine::MonoBehaviour {
 public:
  float _delayUpdate = 0.f;
  float _runUpdate = 0.f;
  CurrencyType displayCurrency = CurrencyType::Cash;
  // "{value}" is replaced by the formatted amount.
  std::string textConvert = "{value}";
  engine::WeakRef<engine::Text> valueText;

  // The label text for an amount: "n0" for the first display, "#,##0,00" (at least three digits) for
  // the amounts after a change.
  std::string FirstDisplayText(int amount) const;
  std::string ChangeText(int amount) const;

 protected:
  void Awake() override;
  // The first display of the stored amount.
  void Start() override;
  void OnDestroy() override;

 private:
  void OnCurrencyChanged(CurrencyType type, int before, int change);
  void Write(const std::string& text);
  engine::Tween _delayTweener;
  engine::Tween _runTweener;
  engine::Subscription subscription_;
};

}  // namespace game
