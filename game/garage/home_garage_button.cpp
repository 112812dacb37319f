/*
 * Listens to the button on its own object from wake on and turns each click into one named garage
 * operation. The garage is looked up at click time, so it need not exist when the button wakes.
 */
#include "game/garage/home_garage_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/selectable.h"
#include "game/garage/home_garage.h"

namespace game {

void HomeGarageButton::Awake() {
  engine::Button* button = gameObject()->GetComponent<engine::Button>();
  if (!button) {
    engine::Debug::LogError([&] { return "[HomeGarageButton] No button on " + gameObject()->path(); });
    return;
  }
  click_ = button->onClick().Subscribe([this] { Run(); });
}

void HomeGarageButton::Run() {
  HomeGarage* garage = target ? target.get() : HomeGarage::Ins();
  if (!garage) {
    engine::Debug::LogWarning([&] { return "[HomeGarageButton] No garage for " + operation; });
    return;
  }
  // False means that the garage knows no operation of that name.
  if (!garage->RunOperation(operation, value))
    engine::Debug::LogError([&] { return "[HomeGarageButton] No garage operation \"" + operation + "\""; });
}

}  // namespace game
