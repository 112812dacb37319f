#include "game/state/game_manager.h"

#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/statics.h"
#include "engine/json/json_utility.h"
#include "engine/text/format.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/save/game_stats.h"
#include "game/save/user_inventory.h"

namespace game {

namespace {

engine::WeakRef<GameManager>& Instance() {
  static auto* ins = [] {
    auto* w = new engine::WeakRef<GameManager>();
    engine::Statics::OnReset("game.game_manager", [] { Instance().reset(); });
    return w;
  }();
  return *ins;
}

// Whole seconds counted in a 32-bit integer: every float below 2^31 converts to one.
constexpr float kWholeSecondsBound = 2147483648.f;

// A value the game cannot use goes back to its default, so that its reader keeps its own; logged.
void Refuse(std::string_view field, double value, std::string_view why) {
  engine::Debug::LogWarning([&] {
    return engine::text::Format("[GameManager] custom_config {0} = {1} refused ({2}); the default stays in force",
                                field, value, why);
  });
}

// Checked here, before any reader turns the seconds into an int.
void KeepWholeSeconds(std::string_view field, float& value) {
  if (value < kWholeSecondsBound) return;  // also false for a value that is not a number
  Refuse(field, value, "more seconds than the game counts");
  value = 0.f;
}

void KeepNotNegative(std::string_view field, int& value) {
  if (value >= 0) return;
  Refuse(field, value, "below 0");
  value = 0;
}

// The reader already leaves a number that does not fit its field at the default; these are values that
// fit and still make no sense. Whether the mileage step suits the missions is the missions' own check.
void RefuseNonsense(CustomConfig& c) {
  KeepNotNegative("defaultCash", c.defaultCash);
  KeepNotNegative("defaultDiamond", c.defaultDiamond);
  KeepWholeSeconds("eventPopup_AutoEventTime", c.eventPopup_AutoEventTime);
  KeepWholeSeconds("eventPopup_TimeDisable", c.eventPopup_TimeDisable);
}

}  // namespace

GameManager* GameManager::Ins() { return Instance().get(); }

void GameManager::Awake() {
  if (!Instance()) {
    Instance() = this;
    engine::Object::DontDestroyOnLoad(gameObject());
  } else {
    engine::Object::Destroy(gameObject());
  }
  onAllJsonsComplete_ = tarn::RemoteConfig::OnAllJsonsComplete().Subscribe([this] { Event_OnFirebaseFetchDone(); });
}

void GameManager::OnDestroy() { onAllJsonsComplete_.Disconnect(); }

void GameManager::Event_OnFirebaseFetchDone() {
  const tarn::RemoteConfig* rc = tarn::RemoteConfig::Ins();
  ApplyCustomConfig(rc ? rc->GetCustomRemoteConfigs(CustomConfig::kRemoteKey) : std::string());
}

bool GameManager::ApplyCustomConfig(std::string_view text) {
  if (text.empty()) {
    engine::Debug::LogWarning("[GameManager] custom_config is empty; the defaults stay in force");
    return false;
  }
  CustomConfig parsed;
  try {
    parsed = engine::JsonUtility::FromJson<CustomConfig>(text);
  } catch (const std::exception& e) {
    engine::Debug::LogError([&] {
      return std::string("[GameManager] custom_config could not be read; the defaults stay in force: ") + e.what();
    });
    return false;
  }
  RefuseNonsense(parsed);
  remoteCustomConfig_ = std::move(parsed);
  engine::Debug::Log([&] { return engine::text::Format("SET Rate {0}", remoteCustomConfig_.adsRate); });
  UserInventory::SetDefaultCurrency(remoteCustomConfig_.defaultCash, remoteCustomConfig_.defaultDiamond);
  if (remoteCustomConfig_.unlockAllCar) {
    if (const GameStats* stats = GameStats::Ins()) stats->UnlockAllCar();  // a missing catalogue logs itself
  }
  return true;
}

bool GameManager::TryGetCarUnlockByReward(std::string_view carId,
                                          std::optional<CarUnlockByReward>& carUnlockByReward) const {
  for (const CarUnlockByReward& entry : remoteCustomConfig_.carUnlockByRewards) {
    if (entry.carId == carId) {
      carUnlockByReward = entry;
      return true;
    }
  }
  carUnlockByReward.reset();
  return false;
}

}  // namespace game
