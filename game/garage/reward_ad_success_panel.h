#pragma once
// The panel that confirms a reward with its amount before the coins fly to the wallet.

#include <string_view>

#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"
#include "game/garage/purchase_button.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// Pops up with the reward's amount; closing it plays the coin fly.
class RewardAdSuccessPanel : public engine::MonoBehaviour, public IButtonOperations {
 public:
  engine::WeakRef<engine::RectTransform> panel;
  engine::WeakRef<engine::CanvasGroup> cvg;
  engine::WeakRef<engine::Text> valueText;

  void ShowPanel(int value);
  void ClosePanel();

  bool Invoke(std::string_view operation) override;

 protected:
  void Start() override;

 private:
  bool shown_ = false;
};

}  // namespace game
