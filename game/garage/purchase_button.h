#pragma once
// The garage purchase panels' buttons as scene data binds them: a click of the button on the object
// runs a named operation of the panel it targets.

#include <string>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "engine/core/object.h"

namespace game {

// A panel whose operations a button may run by name.
class IButtonOperations {
 public:
  virtual ~IButtonOperations() = default;
  // Runs the operation; false when the panel has none of that name.
  virtual bool Invoke(std::string_view operation) = 0;
};

// Runs `operation` on every panel on the `target` object when the button on its own object is
// clicked; an unknown name is a warning.
class PurchaseButton : public engine::MonoBehaviour {
 public:
  engine::WeakRef<engine::GameObject> target;
  std::string operation;

  // What a click runs; also for a caller without a button.
  void Run();

 protected:
  void Awake() override;

 private:
  engine::Subscription click_;
};

}  // namespace game
