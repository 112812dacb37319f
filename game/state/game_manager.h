#pragma once
// Applies the remote "custom_config" to the game once remote configuration has finished applying:
// starting currency, the unlock-all switch, and the record that the garage and the drive read.
//
// The record holds the defaults from creation, so readers always find one; a "custom_config" that is
// empty or not a JSON object is logged and the record held so far stays in force. A field whose value
// has the wrong type, does not fit or makes no sense keeps its default, with a warning naming it. Main
// thread only.

#include <optional>
#include <string_view>

#include "engine/core/delegate.h"
#include "engine/core/mono_behaviour.h"
#include "game/state/custom_config.h"

namespace game {

// The persistent holder of the game's remote tuning.
class GameManager : public engine::MonoBehaviour {
 public:
  // The live manager (the first one created; later ones destroy their object), or nullptr.
  static GameManager* Ins();

  // The record in force: the defaults until a "custom_config" has been applied.
  const CustomConfig& remoteCustomConfig() const { return remoteCustomConfig_; }

  // The car's entry in carUnlockByRewards; false and none when it has none.
  bool TryGetCarUnlockByReward(std::string_view carId, std::optional<CarUnlockByReward>& carUnlockByReward) const;

  // The handler of remote configuration's completion: applies its "custom_config".
  void Event_OnFirebaseFetchDone();
  // Applies one "custom_config" text; answers whether it was read.
  bool ApplyCustomConfig(std::string_view text);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  CustomConfig remoteCustomConfig_;
  engine::Subscription onAllJsonsComplete_;
};

}  // namespace game
