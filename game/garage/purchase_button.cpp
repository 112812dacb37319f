/*
 * Subscribes to the button on its own object and passes the operation name to the target's panels
 * on each click.
 */
#include "game/garage/purchase_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/selectable.h"

namespace game {

void PurchaseButton::Awake() {
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) {
    engine::Debug::LogWarning([&] { return "[PurchaseButton] No button on " + gameObject()->name(); });
    return;
  }
  // Kept in click_, as the callback captures this.
  click_ = button->onClick().Subscribe([this] { Run(); });
}

void PurchaseButton::Run() {
  // An unset target ends the run silently, without the warning.
  engine::GameObject* panel = target.get();
  if (!panel) return;
  bool ran = false;
  // Invoke stands left of || so that one success never short-circuits the remaining panels.
  for (IButtonOperations* operations : panel->GetComponents<IButtonOperations>()) ran = operations->Invoke(operation) || ran;
  if (!ran) {
    engine::Debug::LogWarning([&] { return "[PurchaseButton] " + panel->name() + " has no operation \"" + operation + "\""; });
  }
}

}  // namespace game
