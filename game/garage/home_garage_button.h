#pragma once
// A garage button's binding: a tap on the button of its object runs one operation of the garage
// controller, by the operation's name, with the step or row value the scene gives it.

#include <string>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace game {

class HomeGarage;

// Binds the button on its object to an operation of the scene's garage controller.
class HomeGarageButton : public engine::MonoBehaviour {
 public:
  engine::WeakRef<HomeGarage> target;  // the scene's garage when not set
  std::string operation;
  int value = 0;

 protected:
  void Awake() override;

 private:
  void Run();
  engine::Subscription click_;
};

}  // namespace game
